/*
 * Checks the status text and header lines an extension supplies before they can reach a client.
 * ParseHeaderBlock cuts the block into lines, trims each value and tests the parts with the small
 * helpers, giving up the whole block at the first bad line. No state is kept between calls, and
 * the views point into the caller's text; the returned HeaderLine strings own their copies.
 */
#include "HeaderBlock.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <strings.h>

namespace netglass::webhost {
namespace {

bool IsTokenChar(char c)
{
    // strchr also finds the zero that ends its list, so without the test before it a NUL byte
    // would pass as a token character.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

// A tab may stand inside a value; no other control character may.
bool IsValueChar(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and would fail the 0x20 test without
    // the cast.
    const auto u = static_cast<unsigned char>(c);
    return c == '\t' || (u >= 0x20 && u != 0x7F);
}

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, const char* b)
{
    return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

bool IsToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar); }

unsigned ParseStatusCode(std::string_view status)
{
    if (status.size() < 3 || (status.size() > 3 && status[3] != ' '))
        return 0;
    unsigned code = 0;
    for (int i = 0; i < 3; ++i) {
        if (status[i] < '0' || status[i] > '9')
            return 0;
        code = code * 10 + static_cast<unsigned>(status[i] - '0');
    }
    return code >= 100 && code <= 599 ? code : 0;
}

std::optional<std::vector<HeaderLine>> ParseHeaderBlock(std::string_view block, std::size_t bodyBytes)
{
    std::vector<HeaderLine> lines;
    bool hasLength = false;
    while (!block.empty()) {
        // Only CR LF ends a line; a lone CR or LF stays in it and fails the name or value check.
        const std::size_t end = block.find("\r\n");
        const std::string_view line = block.substr(0, end);
        block = end == std::string_view::npos ? std::string_view() : block.substr(end + 2);
        if (line.empty())
            break;  // the empty line closes the block
        const std::size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        if (!IsToken(name))
            return std::nullopt;
        for (char c : value) {
            if (!IsValueChar(c))
                return std::nullopt;
        }
        if (EqualsNoCase(name, "Content-Length")) {
            std::size_t n = 0;
            const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), n);
            // from_chars stops at the first non-digit, so its end is compared too: "12x" yields 12
            // but is refused even for a 12-byte body.
            if (hasLength || value.empty() || error != std::errc() || at != value.data() + value.size() ||
                n != bodyBytes)
                return std::nullopt;
            hasLength = true;
            continue;
        }
        lines.push_back({std::string(name), std::string(value)});
    }
    return lines;
}

}  // namespace netglass::webhost
