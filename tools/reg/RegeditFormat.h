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

// What keeps a name from standing in the text as it is, or null when nothing does. A key name
// must be one name of a path, as the registry keeps it: not empty, at most 255 bytes, without a
// backslash (which would cut it in two) or a NUL. A value name is at most 16383 bytes, without a
// NUL. Neither holds a line break (LF, or CR, which readers of CR LF files take as one): the
// line would end inside the name, and what follows could read as a key or a value of its own.
const char* KeyNameFault(std::string_view name);
const char* ValueNameFault(std::string_view name);

// A name as a message shows it: in double quotes, with backslash, quote, control bytes and line
// breaks written as escapes, so that a name built to look like a path or a line reads as one name.
std::string ShownName(std::string_view name);

// Appends the lines of one section to `out`, its values in the order given. The path is not
// looked at (its names are the caller's to check); a value name that the text cannot carry
// (ValueNameFault) leaves `out` as it was and gives the text that says which and why. An empty
// text when the section was written.
[[nodiscard]] std::string FormatSection(const std::string& fullPath, const std::vector<RegValue>& values,
                                        std::string& out);

// The file's first line.
inline constexpr std::string_view kRegeditHeader = "REGEDIT4";

// What the start of a text tells of its header: blank lines and comments may come before it, and
// a byte order mark before all. kFound once the header line is there whole; kMissing once no
// text that starts so can be a REGEDIT4 text, however it goes on; kUndecided while it might.
// `whole` says that the text ends where it ends; a text that may go on is never kMissing for
// bytes that have not come yet, so that a reader can refuse a stream on its first line.
struct HeaderScan {
    enum State { kFound, kMissing, kUndecided } state = kUndecided;
    std::size_t end = 0;          // kFound: where the line after the header starts
    std::size_t lines = 0;        // kFound: the lines up to and with the header; kMissing: the bad line
    const char* error = nullptr;  // kMissing: what is wrong there
};
HeaderScan ScanHeader(std::string_view text, bool whole);

struct ParseResult {
    std::vector<RegSection> sections;
    std::string error;  // "line N: what is wrong"; empty when the text is whole
};

// What a reader hands on as it reads: each key line, and each value line of the last key.
class RegeditSink {
public:
    virtual ~RegeditSink() = default;
    virtual void Key(HKEY root, std::string_view subKey, std::size_t line) = 0;
    virtual void Value(const RegValue& value) = 0;
};

// Reads a REGEDIT4 text piece by piece as it comes, handing each key and value to the sink
// once its line is whole, so that it holds no more of the text than the line it is inside.
// Names the registry would refuse (empty, longer than its limit, with a NUL inside, or a path
// deeper than its limit) and names that an export could not write again (with a CR inside) are
// errors of the text, so a text that reads whole can be written whole, and exported again. A
// text that ends inside a key or value line is refused: a number or byte list cut short there
// reads as a whole one, and nothing tells the one from the other. Once an error is told, the
// reader takes nothing more, and what it handed on is the caller's to drop.
class RegeditReader {
public:
    explicit RegeditReader(RegeditSink& sink) : m_sink(sink) {}
    // The next piece of the text: "" while the text is good so far, else "line N: what is wrong".
    [[nodiscard]] std::string Feed(std::string_view piece);
    // The text ended: "" when it was whole, else "line N: what is wrong".
    [[nodiscard]] std::string End();
    // Whether the header has come.
    bool HeaderFound() const { return m_headerFound; }

private:
    std::string ReadLines(bool whole);
    std::string ReadLine(const std::string& line, std::size_t number);
    std::string Fail(std::size_t line, const std::string& what);

    RegeditSink& m_sink;
    std::string m_pending;    // the text from the first line not read yet
    std::size_t m_lines = 0;  // the physical lines before m_pending
    bool m_headerFound = false;
    std::size_t m_nextLook = 0;  // the size of m_pending at which the header is looked for again
    bool m_haveKey = false;
    bool m_cutLine = false;          // m_pending goes on with a line that the last piece ended inside:
    std::string m_partial;           // the line as far as it was joined
    std::size_t m_partialFirst = 0;  // and the physical line it starts on
    std::string m_error;
};

// Reads a whole REGEDIT4 text, as RegeditReader does; on the first error the sections read so
// far are dropped.
ParseResult ParseRegedit(std::string_view text);

}  // namespace regtool
