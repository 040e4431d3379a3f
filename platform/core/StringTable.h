#pragma once
// The module's string table: resources of type "STRINGTABLE", each a UTF-8 text of lines
// "id<TAB>text". Inside a text, \n, \t, \r and \\ stand for a line feed, a tab, a carriage
// return and a backslash. Blank lines and lines starting with '#' are skipped.
#include "core/WinTypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace netglass {

// Adds the entries of one table text to out (a later entry for an id replaces an earlier one).
// Returns false when any line is malformed (no id, an id beyond UINT, no tab, a bad escape);
// the well-formed lines are still added.
bool ParseStringTable(std::string_view text, std::map<UINT, std::string>& out);

// The text of entry id in this module's string tables, or nothing when there is none.
std::optional<std::string_view> FindString(UINT id);

}  // namespace netglass

// Copies entry uID into buffer: at most cchBufferMax - 1 bytes, never cutting a character,
// then a terminating zero. Returns the bytes copied; 0 when the module handle is null, the
// buffer is null or empty, or the entry is missing (an existing buffer then holds "").
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
