#pragma once
// Reading a key's values and subkeys through the registry calls, and the REGEDIT4 text of a
// whole subtree.
#include "registry/Registry.h"
#include "tools/reg/RegeditFormat.h"

#include <string>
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

// The values of a key in their stored order; none when the key cannot be read.
std::vector<RegValue> ReadValues(HKEY key);

// The names of a key's subkeys in name order.
std::vector<std::string> ReadSubkeys(HKEY key);

// Appends the sections of `key`, named `fullPath` and `depth` keys below its root, and of every
// key below it to `out`, each parent before its subkeys and subkeys in name order. The walk
// keeps its own stack, so it costs time and memory in proportion to the text it makes. A
// subkey that cannot be opened (deleted meanwhile) is left out. False, with `out` as far as it
// got, at a key deeper than kMaxKeyDepth below its root, which only a store changed behind the
// registry calls can hold: its tree could not be imported again, and its text would grow
// with the square of its depth.
[[nodiscard]] bool ExportTree(HKEY key, const std::string& fullPath, DWORD depth, std::string& out);

// Deletes every subkey below `key`, deepest first, walking with a stack of its own, so that a
// tree of any depth costs time and memory in proportion to its keys; false at the first
// failure.
[[nodiscard]] bool DeleteSubkeys(HKEY key);

}  // namespace regtool
