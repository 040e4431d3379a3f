#include "RequestHead.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <strings.h>

namespace netglass::webhost {
namespace {

bool SameName(std::string_view a, const char* b)
{
    return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

HostAnswer BadRequest(const char* why) { return TextPage(400, "Bad Request", why); }

// The values of every header line of that name, in order.
std::vector<std::string_view> ValuesOf(const RequestHead& head, const char* name)
{
    std::vector<std::string_view> values;
    for (const HeaderLine& line : head.headers) {
        if (SameName(line.name, name))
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

}  // namespace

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
    if (head.targetCut)
        return BadRequest("The request line holds a NUL character.");
    if (head.version == "HTTP/1.1" && ValuesOf(head, "Host").size() != 1)
        return BadRequest("An HTTP/1.1 request names its host in exactly one Host line.");
    std::optional<std::size_t> length;
    if (auto refused = CheckLength(head, length))
        return refused;
    const std::vector<std::string_view> codings = ValuesOf(head, "Transfer-Encoding");
    if (!codings.empty()) {
        if (length)
            return BadRequest("The request states both a length and a transfer coding.");
        if (codings.size() != 1 || !SameName(codings.front(), "chunked"))
            return TextPage(501, "Not Implemented", "This server takes no transfer coding but chunked.");
    }
    if (length && *length > kMaxRequestBytes)
        return TooLargePage();
    return std::nullopt;
}

}  // namespace netglass::webhost
