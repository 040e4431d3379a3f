#include "tools/reg/RegTree.h"

#include "registry/RegistryStore.h"

#include <algorithm>
#include <deque>
#include <string_view>

namespace regtool {
namespace {

// The number of keys a path below a root names ("" 0, "A\\B" 2).
DWORD DepthOf(const std::string& subKey)
{
    DWORD depth = 0;
    for (std::size_t at = 0; at < subKey.size();) {
        const std::size_t cut = subKey.find('\\', at);
        const std::size_t end = cut == std::string::npos ? subKey.size() : cut;
        depth += end > at ? 1 : 0;
        at = end + 1;
    }
    return depth;
}

// An enumeration's last answer: the end of it is no failure.
LONG Ended(LONG rc) { return rc == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : rc; }

// Runs `body` as one read transaction of the store the environment names, which it does not
// make: kNoStore where there is none.
template <class F> LONG InOneRead(F&& body)
{
    LONG rc = ERROR_SUCCESS;
    const auto store = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kExisting);
    if (!store)
        return rc == ERROR_FILE_NOT_FOUND ? kNoStore : rc;
    return store->Read(body);
}

// kUnfitName, with `fault` telling why, when a key name below `parentPath` cannot stand in the
// text; else ERROR_SUCCESS.
LONG CheckKeyName(const std::string& parentPath, std::string_view name, std::string& fault)
{
    const char* why = KeyNameFault(name);
    if (why == nullptr)
        return ERROR_SUCCESS;
    fault = parentPath + ": the key name " + ShownName(name) + " " + why;
    return kUnfitName;
}

// The section of a key: kUnfitName, with `fault` telling why, when a value name cannot stand
// in the text.
LONG AppendSection(const std::string& path, const std::vector<RegValue>& values, std::string& out, std::string& fault)
{
    if (std::string why = FormatSection(path, values, out); !why.empty()) {
        fault = path + ": " + why;
        return kUnfitName;
    }
    return ERROR_SUCCESS;
}

}  // namespace

LONG ReadValues(HKEY key, std::vector<RegValue>& values)
{
    DWORD maxName = 0;
    DWORD maxData = 0;
    if (const LONG rc = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName,
                                         &maxData, nullptr, nullptr);
        rc != ERROR_SUCCESS)
        return rc;
    std::vector<char> name(maxName + 1);
    std::vector<BYTE> data(maxData > 0 ? maxData : 1);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD size = static_cast<DWORD>(data.size());
        RegValue v;
        if (const LONG rc = RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &v.type, data.data(), &size);
            rc != ERROR_SUCCESS)
            return Ended(rc);
        v.name.assign(name.data(), nameLength);
        v.bytes.assign(reinterpret_cast<const char*>(data.data()), size);
        values.push_back(std::move(v));
    }
}

LONG ReadSubkeys(HKEY key, std::vector<std::string>& names)
{
    char name[kMaxKeyNameLength + 1];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (const LONG rc = RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
            rc != ERROR_SUCCESS)
            return Ended(rc);
        names.emplace_back(name, length);
    }
}

LONG ExportTree(HKEY key, const std::string& fullPath, DWORD depth, std::string& out, std::string& fault)
{
    // One level of the walk: its open key, its subkeys and the next one to visit, and how
    // long the path was before the level's own name was added.
    struct Level {
        OpenKey key;
        std::vector<std::string> subkeys;
        std::size_t next = 0;
        std::size_t pathLength = 0;
    };
    // A key's section, then the names of its subkeys for the walk to visit.
    auto visit = [&out, &fault](HKEY at, const std::string& path, Level& level) -> LONG {
        std::vector<RegValue> values;
        if (const LONG rc = ReadValues(at, values); rc != ERROR_SUCCESS)
            return rc;
        if (const LONG rc = AppendSection(path, values, out, fault); rc != ERROR_SUCCESS)
            return rc;
        level.pathLength = path.size();
        return ReadSubkeys(at, level.subkeys);
    };
    std::string path = fullPath;
    std::deque<Level> levels;
    if (const LONG rc = visit(key, path, levels.emplace_back()); rc != ERROR_SUCCESS)
        return rc;
    auto keyOf = [&](const Level& level) { return &level == &levels.front() ? key : level.key.Get(); };
    while (!levels.empty()) {
        Level& level = levels.back();
        path.resize(level.pathLength);
        if (level.next == level.subkeys.size()) {
            levels.pop_back();
            continue;
        }
        if (depth + levels.size() > kMaxKeyDepth)
            return kTooDeep;
        const std::string& name = level.subkeys[level.next++];
        if (const LONG rc = CheckKeyName(path, name, fault); rc != ERROR_SUCCESS)
            return rc;
        Level& child = levels.emplace_back();
        if (const LONG rc = RegOpenKeyExA(keyOf(level), name.c_str(), 0, KEY_READ, child.key.Out());
            rc != ERROR_SUCCESS)
            return rc;
        path += '\\';
        path += name;
        if (const LONG rc = visit(child.key.Get(), path, child); rc != ERROR_SUCCESS)
            return rc;
    }
    return ERROR_SUCCESS;
}

LONG ExportKey(const KeyPath& path, std::string& text, std::string& fault)
{
    // A trailing separator in the given path is not repeated in the sections.
    KeyPath clean = path;
    while (!clean.subKey.empty() && clean.subKey.back() == '\\')
        clean.subKey.pop_back();
    return InOneRead([&]() -> LONG {
        // From the start each time: the store tries the whole read again when it was busy.
        text = std::string(kRegeditHeader) + "\n\n";
        OpenKey key;
        if (const LONG opened = RegOpenKeyExA(path.root, path.subKey.c_str(), 0, KEY_READ, key.Out());
            opened != ERROR_SUCCESS)
            return opened;
        // The key opened, so each name on its path is one of the store's.
        KeyPath above{clean.root, clean.rootName, {}};
        for (std::size_t at = 0; at < clean.subKey.size();) {
            const std::size_t cut = std::min(clean.subKey.find('\\', at), clean.subKey.size());
            if (const LONG rc = CheckKeyName(FullPath(above), std::string_view(clean.subKey).substr(at, cut - at),
                                             fault);
                rc != ERROR_SUCCESS)
                return rc;
            above.subKey = clean.subKey.substr(0, cut);
            at = cut + 1;
        }
        return ExportTree(key.Get(), FullPath(clean), DepthOf(clean.subKey), text, fault);
    });
}

LONG ReadKey(const KeyPath& path, std::vector<RegValue>& values, std::vector<std::string>& subkeys)
{
    return InOneRead([&]() -> LONG {
        values.clear();
        subkeys.clear();
        OpenKey key;
        if (const LONG opened = RegOpenKeyExA(path.root, path.subKey.c_str(), 0, KEY_READ, key.Out());
            opened != ERROR_SUCCESS)
            return opened;
        if (const LONG rc = ReadValues(key.Get(), values); rc != ERROR_SUCCESS)
            return rc;
        return ReadSubkeys(key.Get(), subkeys);
    });
}

LONG ImportSections(const std::vector<RegSection>& sections, ImportFault& fault)
{
    LONG rc = ERROR_SUCCESS;
    const auto store = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kMayCreate);
    if (!store)
        return rc;
    // The keys on the path to the last section stay open, and a section below one of them is
    // made from there: an export lists parents first, so each key is walked to once.
    struct Opened {
        HKEY root = nullptr;
        std::string subKey;
        OpenKey key;
    };
    return store->Write([&]() -> LONG {
        // From the start each time: the store tries the whole write again when it was busy.
        fault = ImportFault();
        std::deque<Opened> path;
        for (const auto& section : sections) {
            std::string subKey = section.subKey;
            if (!subKey.empty() && subKey.back() == '\\')
                subKey.pop_back();
            while (!path.empty() && !(path.back().root == section.root && subKey.size() > path.back().subKey.size() &&
                                      subKey.compare(0, path.back().subKey.size(), path.back().subKey) == 0 &&
                                      subKey[path.back().subKey.size()] == '\\'))
                path.pop_back();
            const HKEY from = path.empty() ? section.root : path.back().key.Get();
            const std::string below = path.empty() ? subKey : subKey.substr(path.back().subKey.size() + 1);
            Opened& opened = path.emplace_back();
            opened.root = section.root;
            opened.subKey = std::move(subKey);
            if (const LONG made = RegCreateKeyExA(from, below.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                  opened.key.Out(), nullptr);
                made != ERROR_SUCCESS) {
                fault = ImportFault{section.line, section.subKey};
                return made;
            }
            const HKEY key = opened.key.Get();
            for (const auto& v : section.values)
                if (const LONG set = RegSetValueExA(key, v.name.c_str(), 0, v.type,
                                                    reinterpret_cast<const BYTE*>(v.bytes.data()),
                                                    static_cast<DWORD>(v.bytes.size()));
                    set != ERROR_SUCCESS) {
                    fault = ImportFault{v.line, section.subKey + ": value " + v.name};
                    return set;
                }
        }
        return ERROR_SUCCESS;
    });
}

LONG DeleteSubkeys(HKEY key)
{
    // One level of the walk: its open key, its name, and the subkeys still to be deleted.
    struct Level {
        OpenKey key;
        std::string name;
        std::vector<std::string> pending;
    };
    std::deque<Level> levels;
    if (const LONG rc = ReadSubkeys(key, levels.emplace_back().pending); rc != ERROR_SUCCESS)
        return rc;
    auto keyOf = [&](const Level& level) { return &level == &levels.front() ? key : level.key.Get(); };
    while (true) {
        Level& level = levels.back();
        if (!level.pending.empty()) {
            Level& child = levels.emplace_back();
            child.name = std::move(level.pending.back());
            level.pending.pop_back();
            if (const LONG rc = RegOpenKeyExA(keyOf(level), child.name.c_str(), 0, KEY_ALL_ACCESS, child.key.Out());
                rc != ERROR_SUCCESS)
                return rc;
            if (const LONG rc = ReadSubkeys(child.key.Get(), child.pending); rc != ERROR_SUCCESS)
                return rc;
            continue;
        }
        if (levels.size() == 1)
            return ERROR_SUCCESS;
        // Its subkeys are gone: the key itself goes, closed first.
        const std::string name = std::move(level.name);
        levels.pop_back();
        if (const LONG rc = RegDeleteKeyA(keyOf(levels.back()), name.c_str()); rc != ERROR_SUCCESS)
            return rc;
    }
}

}  // namespace regtool
