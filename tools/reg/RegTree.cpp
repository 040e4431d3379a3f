#include "tools/reg/RegTree.h"

#include <deque>

namespace regtool {

std::vector<RegValue> ReadValues(HKEY key)
{
    std::vector<RegValue> values;
    DWORD maxName = 0;
    DWORD maxData = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return values;
    std::vector<char> name(maxName + 1);
    std::vector<BYTE> data(maxData > 0 ? maxData : 1);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD size = static_cast<DWORD>(data.size());
        RegValue v;
        if (RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &v.type, data.data(), &size) != ERROR_SUCCESS)
            break;
        v.name.assign(name.data(), nameLength);
        v.bytes.assign(reinterpret_cast<const char*>(data.data()), size);
        values.push_back(std::move(v));
    }
    return values;
}

std::vector<std::string> ReadSubkeys(HKEY key)
{
    std::vector<std::string> names;
    char name[kMaxKeyNameLength + 1];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

bool ExportTree(HKEY key, const std::string& fullPath, DWORD depth, std::string& out)
{
    // One level of the walk: its open key, its subkeys and the next one to visit, and how
    // long the path was before the level's own name was added.
    struct Level {
        OpenKey key;
        std::vector<std::string> subkeys;
        std::size_t next = 0;
        std::size_t pathLength = 0;
    };
    std::string path = fullPath;
    out += FormatSection(path, ReadValues(key));
    std::deque<Level> levels;
    auto& top = levels.emplace_back();
    top.subkeys = ReadSubkeys(key);
    top.pathLength = path.size();
    auto keyOf = [&](const Level& level) { return &level == &levels.front() ? key : level.key.Get(); };
    while (!levels.empty()) {
        Level& level = levels.back();
        path.resize(level.pathLength);
        if (level.next == level.subkeys.size()) {
            levels.pop_back();
            continue;
        }
        if (depth + levels.size() > kMaxKeyDepth)
            return false;
        const std::string& name = level.subkeys[level.next++];
        Level& child = levels.emplace_back();
        if (RegOpenKeyExA(keyOf(level), name.c_str(), 0, KEY_READ, child.key.Out()) != ERROR_SUCCESS) {
            levels.pop_back();
            continue;
        }
        path += '\\';
        path += name;
        child.pathLength = path.size();
        out += FormatSection(path, ReadValues(child.key.Get()));
        child.subkeys = ReadSubkeys(child.key.Get());
    }
    return true;
}

bool DeleteSubkeys(HKEY key)
{
    // One level of the walk: its open key, its name, and the subkeys still to be deleted.
    struct Level {
        OpenKey key;
        std::string name;
        std::vector<std::string> pending;
    };
    std::deque<Level> levels;
    levels.emplace_back().pending = ReadSubkeys(key);
    auto keyOf = [&](const Level& level) { return &level == &levels.front() ? key : level.key.Get(); };
    while (true) {
        Level& level = levels.back();
        if (!level.pending.empty()) {
            Level& child = levels.emplace_back();
            child.name = std::move(level.pending.back());
            level.pending.pop_back();
            if (RegOpenKeyExA(keyOf(level), child.name.c_str(), 0, KEY_ALL_ACCESS, child.key.Out()) != ERROR_SUCCESS)
                return false;
            child.pending = ReadSubkeys(child.key.Get());
            continue;
        }
        if (levels.size() == 1)
            return true;
        // Its subkeys are gone: the key itself goes, closed first.
        const std::string name = std::move(level.name);
        levels.pop_back();
        if (RegDeleteKeyA(keyOf(levels.back()), name.c_str()) != ERROR_SUCCESS)
            return false;
    }
}

}  // namespace regtool
