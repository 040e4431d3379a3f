#pragma once
// Reading a key's values and subkeys through the registry calls, and the REGEDIT4 text of a
// whole subtree.
#include "registry/Registry.h"
#include "tools/reg/RegeditFormat.h"
#include "tools/reg/RootKeys.h"

#include <string>
#include <string_view>
#include <vector>

namespace regtool {

// An open key, closed on every path.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY* Out() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Appends the values of a key in their stored order to `values`: ERROR_SUCCESS once the last
// one is read, else the first failure, with the values read before it.
[[nodiscard]] LONG ReadValues(HKEY key, std::vector<RegValue>& values);

// Appends the names of a key's subkeys in name order to `names`: ERROR_SUCCESS once the last
// one is read, else the first failure, with the names read before it.
[[nodiscard]] LONG ReadSubkeys(HKEY key, std::vector<std::string>& names);

// Results of the walks below that no registry call answers.
inline constexpr LONG kTooDeep = -1;    // a key lies deeper than kMaxKeyDepth below its root
inline constexpr LONG kUnfitName = -2;  // a name that the text cannot carry
inline constexpr LONG kNoStore = -3;    // there is no store to read

// Appends the sections of `key`, named `fullPath` and `depth` keys below its root, and of every
// key below it to `out`, each parent before its subkeys and subkeys in name order. The walk
// keeps its own stack, so it costs time and memory in proportion to the text it makes.
// ERROR_SUCCESS, or, with `out` as far as it got, the first registry call that failed; or
// kTooDeep at a key deeper than kMaxKeyDepth below its root, which only a store changed behind
// the registry calls can hold: its tree could not be imported again, and its text would grow
// with the square of its depth; or kUnfitName at a key or value whose name the text cannot
// carry (KeyNameFault, ValueNameFault), with `fault` telling the key's path, the name and why.
[[nodiscard]] LONG ExportTree(HKEY key, const std::string& fullPath, DWORD depth, std::string& out, std::string& fault);

// The whole REGEDIT4 text of the key at `path` and of every key below it, read inside one
// read transaction of the store that the environment names, so that a tree that another
// process writes or deletes in one transaction is in the text whole or not at all. The result
// is ExportTree's (a name on `path` itself is checked as those below it are), kNoStore where
// there is no store (none is made), or the failure to open the key or the store.
[[nodiscard]] LONG ExportKey(const KeyPath& path, std::string& text, std::string& fault);

// The values of the key at `path` in their stored order and its subkeys' names in name order,
// read inside one read transaction, as ExportKey reads: what another process changes in one
// transaction meanwhile is seen whole or not at all. kNoStore where there is no store (none is
// made), else ERROR_SUCCESS or the first registry call that failed, with nothing read.
[[nodiscard]] LONG ReadKey(const KeyPath& path, std::vector<RegValue>& values, std::vector<std::string>& subkeys);

// Where an import failed: the line of the file and what it was writing there.
struct ImportFault {
    std::size_t line = 0;
    std::string what;
};

// What takes the keys and values of sections in the order they were read: ERROR_SUCCESS, or a
// failure that ends the walk.
class SectionVisitor {
public:
    virtual ~SectionVisitor() = default;
    virtual LONG Key(HKEY root, std::string_view subKey, std::size_t line) = 0;
    virtual LONG Value(std::string_view name, DWORD type, std::string_view bytes, std::size_t line) = 0;
};

// The keys and values that a reader hands on, packed one after another in blocks that are never
// moved: a value costs a few bytes beside its name and data, which is less than its line of text
// takes, and the blocks grow without a copy of what they hold.
class PackedSections : public RegeditSink {
public:
    void Key(HKEY root, std::string_view subKey, std::size_t line) override;
    void Value(const RegValue& value) override;
    // Hands every key and value to `visitor` in the order read; the first failure it returns ends
    // the walk and is the result.
    [[nodiscard]] LONG Walk(SectionVisitor& visitor) const;

private:
    void Put(std::string_view head, std::string_view a, std::string_view b = {});
    std::vector<std::string> m_blocks;
    std::size_t m_lastLine = 0;
};

// Writes the sections read from a text, each key made from the last one on its path that is
// still open, in one write transaction of the store that the environment names (made when
// there is none): all of them, or, on the first failure, which is the result, none, with
// `fault` telling where.
[[nodiscard]] LONG ImportSections(const std::vector<RegSection>& sections, ImportFault& fault);
[[nodiscard]] LONG ImportSections(const PackedSections& sections, ImportFault& fault);

// Deletes every subkey below `key`, deepest first, walking with a stack of its own, so that a
// tree of any depth costs time and memory in proportion to its keys; ERROR_SUCCESS, or the
// first registry call that failed.
[[nodiscard]] LONG DeleteSubkeys(HKEY key);

}  // namespace regtool
