#pragma once
// What an extension hands the host for its response: a status text ("200 OK") and a block of
// header lines. Both are checked here, apart from any I/O, before a byte goes to the client.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netglass::webhost {

struct HeaderLine {
    std::string name;
    std::string value;
    bool operator==(const HeaderLine&) const = default;
};

// Whether text is an HTTP token, as a field name must be: one or more of the letters, digits
// and "!#$%&'*+-.^_`|~". An empty text is none.
bool IsToken(std::string_view text);

// Whether c is a blank of a field line: a space or a tab.
bool IsBlank(char c);

// text without the blanks at its ends.
std::string_view TrimBlanks(std::string_view text);

// Whether a equals b but for the case of ASCII letters, as field names and codings compare.
bool EqualsNoCase(std::string_view a, const char* b);

// The code at the start of a status text ("404 Not Found" -> 404); 0 when the text does not
// start with a three-digit code from 100 to 599 followed by a blank or the end.
unsigned ParseStatusCode(std::string_view status);

// The lines of a header block ("Name: value\r\n" each, up to an empty line or the end), with
// blanks around each value taken off. A Content-Length line must state `bodyBytes` and is
// left out of the result, since the daemon writes the body's length itself and a second
// length line makes clients refuse the answer. nullopt for a line without a name, a name that
// is not an HTTP token, a value holding a control character, or a length that is not the
// body's (or given twice).
std::optional<std::vector<HeaderLine>> ParseHeaderBlock(std::string_view block, std::size_t bodyBytes);

}  // namespace netglass::webhost
