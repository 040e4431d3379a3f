#include "RequestHead.h"

#include "HeaderBlock.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <strings.h>

namespace netglass::webhost {
namespace {

HostAnswer BadRequest(const char* why) { return TextPage(400, "Bad Request", why); }

// The values of every header line of that name, in order.
std::vector<std::string_view> ValuesOf(const RequestHead& head, const char* name)
{
    std::vector<std::string_view> values;
    for (const HeaderLine& line : head.headers) {
        if (EqualsNoCase(line.name, name))
            values.push_back(line.value);
    }
    return values;
}

// The refusal of the lengths a request states: every Content-Length line must be digits alone,
// and all of them the same. nullopt when they pass, with the length in `length` (none without
// a length line).
std::optional<HostAnswer> CheckLength(const RequestHead& head, std::optional<std::size_t>& length)
{
    for (const std::string_view value : ValuesOf(head, "Content-Length")) {
        if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
            return BadRequest("The request's length is not a number.");
        std::size_t n = 0;
        // Past the largest number there is, it is past the largest body taken too.
        if (std::from_chars(value.data(), value.data() + value.size(), n).ec != std::errc())
            n = static_cast<std::size_t>(-1);
        if (length && *length != n)
            return BadRequest("The request states two different lengths.");
        length = n;
    }
    return std::nullopt;
}

// Whether a value holds a byte that ends a line or a text: a proxy in front may end the line
// or the value there, or take the byte as it stands, and read what follows another way than
// the host. Other control characters are taken as they come.
bool HoldsLineBreak(std::string_view value)
{
    return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The refusal of field lines that are not what HTTP allows: lines the daemon read otherwise
// than they stand in the head, a name that is not a token, a value holding a line break.
std::optional<HostAnswer> CheckFieldLines(const RequestHead& head)
{
    const std::optional<std::vector<HeaderLine>> asMarked = ReadMarkedFields(head.markedFields);
    if (!asMarked || *asMarked != head.headers)
        return BadRequest("The request's header lines hold a NUL or a line folded onto the one before it.");
    for (const HeaderLine& line : head.headers) {
        if (!IsToken(line.name))
            return BadRequest("A header line's name is not a token, or a blank stands before its colon.");
        if (HoldsLineBreak(line.value))
            return BadRequest("A header line's value holds a CR or a NUL.");
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<HeaderLine>> ReadMarkedFields(std::string_view marked)
{
    std::vector<HeaderLine> lines;
    std::size_t at = 0;  // at a line end: the request line's first
    for (;;) {
        if (at >= marked.size() || marked[at] != '\0')
            return std::nullopt;
        const bool twoNuls = at + 1 < marked.size() && marked[at + 1] == '\0';
        at += twoNuls ? 2 : 1;
        // Two NULs at the end are a bare LF and the empty line's bare LF: the head ends there.
        if (at == marked.size())
            return twoNuls ? std::optional(std::move(lines)) : std::nullopt;
        if (marked[at] == '\0') {  // the empty line, which ends the head
            const std::size_t end = at + 1 < marked.size() && marked[at + 1] == '\0' ? at + 2 : at + 1;
            return end == marked.size() ? std::optional(std::move(lines)) : std::nullopt;
        }
        const std::size_t colon = marked.find('\0', at);
        if (colon == std::string_view::npos)
            return std::nullopt;
        std::size_t value = colon + 1;
        while (value < marked.size() && (marked[value] == ' ' || marked[value] == '\t'))
            ++value;
        const std::size_t end = marked.find('\0', value);
        if (end == std::string_view::npos)
            return std::nullopt;
        lines.push_back({std::string(marked.substr(at, colon - at)), std::string(marked.substr(value, end - value))});
        at = end;
    }
}

bool IsPlainTarget(std::string_view target)
{
    return !target.empty() && target.find_first_of(" \t\v\f\r\n") == std::string_view::npos;
}

HostAnswer TooLargePage()
{
    return TextPage(413, "Content Too Large", "The request is longer than this server takes.");
}

std::optional<HostAnswer> RefuseTarget(std::string_view target)
{
    if (target.size() > kMaxRequestBytes)
        return TooLargePage();
    const std::size_t question = target.find('?');
    if (question != std::string_view::npos) {
        const std::string_view query = target.substr(question + 1);
        const auto parameters = 1 + static_cast<std::size_t>(std::count(query.begin(), query.end(), '&'));
        if (parameters > kMaxQueryParameters)
            return TextPage(414, "URI Too Long", "The address carries more parameters than this server takes.");
    }
    return std::nullopt;
}

std::optional<HostAnswer> RefuseHead(const RequestHead& head)
{
    if (head.method != "GET" && head.method != "HEAD" && head.method != "POST") {
        HostAnswer page = TextPage(405, "Method Not Allowed", "This server takes GET, HEAD and POST.");
        page.headers.push_back({"Allow", "GET, HEAD, POST"});
        return page;
    }
    if (!head.targetInPlace || !IsPlainTarget(head.target))
        return BadRequest("The request line is not a method, a target and a version, one blank apart, or its "
                          "target holds a blank or a NUL.");
    if (auto refused = CheckFieldLines(head))
        return refused;
    if (head.version == "HTTP/1.1" && ValuesOf(head, "Host").size() != 1)
        return BadRequest("An HTTP/1.1 request names its host in exactly one Host line.");
    std::optional<std::size_t> length;
    if (auto refused = CheckLength(head, length))
        return refused;
    const std::vector<std::string_view> codings = ValuesOf(head, "Transfer-Encoding");
    if (!codings.empty()) {
        if (head.version == "HTTP/1.0")
            return BadRequest("An HTTP/1.0 request has no transfer coding.");
        if (length)
            return BadRequest("The request states both a length and a transfer coding.");
        if (codings.size() != 1 || !EqualsNoCase(codings.front(), "chunked"))
            return TextPage(501, "Not Implemented", "This server takes no transfer coding but chunked.");
    }
    if (length && *length > kMaxRequestBytes)
        return TooLargePage();
    return std::nullopt;
}

}  // namespace netglass::webhost
