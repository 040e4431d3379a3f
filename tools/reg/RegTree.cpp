#include "tools/reg/RegTree.h"

#include "registry/RegistryStore.h"

#include <algorithm>
#include <cstdint>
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

namespace {

// Makes each key from the last one on its path that is still open, and sets its values there:
// an export lists parents first, so each key is walked to once.
class SectionWriter : public SectionVisitor {
public:
    explicit SectionWriter(ImportFault& fault) : m_fault(fault) {}

    LONG Key(HKEY root, std::string_view section, std::size_t line) override
    {
        m_section = section;
        std::string_view subKey = section;
        if (!subKey.empty() && subKey.back() == '\\')
            subKey.remove_suffix(1);
        while (!m_path.empty() && !(m_path.back().root == root && subKey.size() > m_path.back().subKey.size() &&
                                    subKey.substr(0, m_path.back().subKey.size()) == m_path.back().subKey &&
                                    subKey[m_path.back().subKey.size()] == '\\'))
            m_path.pop_back();
        const HKEY from = m_path.empty() ? root : m_path.back().key.Get();
        const std::string below(m_path.empty() ? subKey : subKey.substr(m_path.back().subKey.size() + 1));
        Opened& opened = m_path.emplace_back();
        opened.root = root;
        opened.subKey = subKey;
        if (const LONG made = RegCreateKeyExA(from, below.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                              opened.key.Out(), nullptr);
            made != ERROR_SUCCESS) {
            m_fault = ImportFault{line, m_section};
            return made;
        }
        return ERROR_SUCCESS;
    }

    LONG Value(std::string_view name, DWORD type, std::string_view bytes, std::size_t line) override
    {
        m_name = name;
        if (const LONG set = RegSetValueExA(m_path.back().key.Get(), m_name.c_str(), 0, type,
                                            reinterpret_cast<const BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size()));
            set != ERROR_SUCCESS) {
            m_fault = ImportFault{line, m_section + ": value " + m_name};
            return set;
        }
        return ERROR_SUCCESS;
    }

private:
    // The keys on the path to the last section stay open.
    struct Opened {
        HKEY root = nullptr;
        std::string subKey;
        OpenKey key;
    };
    ImportFault& m_fault;
    std::deque<Opened> m_path;
    std::string m_section;
    std::string m_name;
};

// Runs `walk` on a SectionWriter in one write transaction of the store the environment names,
// made when there is none.
template <class F> LONG WriteSections(ImportFault& fault, F&& walk)
{
    LONG rc = ERROR_SUCCESS;
    const auto store = netglass::registry::Store::Current(rc, netglass::registry::Store::Opening::kMayCreate);
    if (!store)
        return rc;
    return store->Write([&]() -> LONG {
        // From the start each time: the store tries the whole write again when it was busy.
        fault = ImportFault();
        SectionWriter writer(fault);
        return walk(writer);
    });
}

// Records of PackedSections: a kind, then numbers in 7-bit groups, lowest first.
constexpr char kKeyRecord = 'K';
constexpr char kValueRecord = 'V';
// A record larger than this gets a block of its own, so that no block is left much emptier
// than this; smaller ones share blocks of kBlockSize.
constexpr std::size_t kOwnBlock = std::size_t{64} << 10;
constexpr std::size_t kBlockSize = std::size_t{1} << 20;

void PutNumber(std::string& out, std::uint64_t number)
{
    while (number >= 0x80) {
        out += static_cast<char>((number & 0x7F) | 0x80);
        number >>= 7;
    }
    out += static_cast<char>(number);
}

std::uint64_t TakeNumber(const std::string& block, std::size_t& at)
{
    std::uint64_t number = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(block[at++]);
        number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return number;
    }
}

std::string_view TakeText(const std::string& block, std::size_t& at)
{
    const auto size = static_cast<std::size_t>(TakeNumber(block, at));
    const std::string_view text(block.data() + at, size);
    at += size;
    return text;
}

}  // namespace

void PackedSections::Put(std::string_view head, std::string_view a, std::string_view b)
{
    const std::size_t size = head.size() + a.size() + b.size();
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < size) {
        m_blocks.emplace_back().reserve(size > kOwnBlock ? size : kBlockSize);
    }
    std::string& block = m_blocks.back();
    block += head;
    block += a;
    block += b;
}

void PackedSections::Key(HKEY root, std::string_view subKey, std::size_t line)
{
    std::string head(1, kKeyRecord);
    PutNumber(head, line - m_lastLine);
    m_lastLine = line;
    PutNumber(head, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(root)));
    PutNumber(head, subKey.size());
    Put(head, subKey);
}

void PackedSections::Value(const RegValue& value)
{
    std::string head(1, kValueRecord);
    PutNumber(head, value.line - m_lastLine);
    m_lastLine = value.line;
    PutNumber(head, value.type);
    PutNumber(head, value.name.size());
    // The data's size follows the name: it goes in a head of its own between the two.
    std::string middle;
    PutNumber(middle, value.bytes.size());
    Put(head + value.name + middle, value.bytes);
}

LONG PackedSections::Walk(SectionVisitor& visitor) const
{
    std::size_t line = 0;
    for (const std::string& block : m_blocks) {
        for (std::size_t at = 0; at < block.size();) {
            const char kind = block[at++];
            line += static_cast<std::size_t>(TakeNumber(block, at));
            LONG rc = ERROR_SUCCESS;
            if (kind == kKeyRecord) {
                auto* const root = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(TakeNumber(block, at)));
                rc = visitor.Key(root, TakeText(block, at), line);
            } else {
                const auto type = static_cast<DWORD>(TakeNumber(block, at));
                const std::string_view name = TakeText(block, at);
                rc = visitor.Value(name, type, TakeText(block, at), line);
            }
            if (rc != ERROR_SUCCESS)
                return rc;
        }
    }
    return ERROR_SUCCESS;
}

LONG ImportSections(const std::vector<RegSection>& sections, ImportFault& fault)
{
    return WriteSections(fault, [&](SectionWriter& writer) -> LONG {
        for (const auto& section : sections) {
            if (const LONG rc = writer.Key(section.root, section.subKey, section.line); rc != ERROR_SUCCESS)
                return rc;
            for (const auto& v : section.values)
                if (const LONG rc = writer.Value(v.name, v.type, v.bytes, v.line); rc != ERROR_SUCCESS)
                    return rc;
        }
        return ERROR_SUCCESS;
    });
}

LONG ImportSections(const PackedSections& sections, ImportFault& fault)
{
    return WriteSections(fault, [&](SectionWriter& writer) { return sections.Walk(writer); });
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
