#pragma once
// The REGEDIT4 text of a registry subtree, in UTF-8:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Example]      one section per key, parents first
//   @="default value"                          the default value
//   "Text"="with \"quotes\" and \\"            REG_SZ ending in its one NUL
//   "Count"=dword:0000002a                     REG_DWORD of 4 bytes
//   "Blob"=hex:1f,a0,\                         REG_BINARY, continued on the next line
//     00                                       after a trailing backslash
//   "Other"=hex(7):61,00,00                    any other type or form, its code in hex
//
// Lines starting with ';' are comments. Every type, byte and size survives export and import.
#include "registry/Registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regtool {

struct RegValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string bytes;
    std::size_t line = 0;  // the line it was read from; 0 when it was not read from a file
};

struct RegSection {
    HKEY root = nullptr;
    std::string subKey;
    std::vector<RegValue> values;
    std::size_t line = 0;
};

// The lines of one section, its values in the order given.
std::string FormatSection(const std::string& fullPath, const std::vector<RegValue>& values);

// The file's first line.
inline constexpr std::string_view kRegeditHeader = "REGEDIT4";

struct ParseResult {
    std::vector<RegSection> sections;
    std::string error;  // "line N: what is wrong"; empty when the text is whole
};

// Reads a whole REGEDIT4 text; on the first error the sections read so far are dropped. Names
// the registry would refuse (empty, longer than its limit, with a NUL inside, or a path deeper
// than its limit) are errors of the text, so a text that reads whole can be written whole.
ParseResult ParseRegedit(std::string_view text);

}  // namespace regtool
