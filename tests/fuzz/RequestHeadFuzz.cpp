// What the web host takes of a request from its head alone. The first byte picks the method,
// the version and whether the target was cut; the rest, as lines "Name: value", are the header
// lines, and as a whole also a request target. A head that is taken is one a strict reader
// reads one way only: GET, HEAD or POST, an intact target, one Host line in HTTP/1.1, at most
// one length (however often stated) within the limit and never beside a transfer coding, and no
// coding but chunked; a target that is taken is within both limits.
#include "fuzz/FuzzExpect.h"
#include "tools/webhost/RequestHead.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <strings.h>

using namespace netglass::webhost;
using netglass::fuzz::Expect;

namespace {

bool Named(const HeaderLine& line, std::string_view name)
{
    return line.name.size() == name.size() && strncasecmp(line.name.data(), name.data(), name.size()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char* const kMethods[] = {"GET", "HEAD", "POST", "PUT"};
    static const char* const kVersions[] = {"HTTP/1.1", "HTTP/1.0"};
    RequestHead head;
    head.method = kMethods[data[0] & 3];
    head.version = kVersions[(data[0] >> 2) & 1];
    head.targetCut = (data[0] & 8) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view whole = rest;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        head.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    }

    if (!RefuseHead(head)) {
        Expect(head.method != "PUT" && !head.targetCut);
        const auto hosts = std::count_if(head.headers.begin(), head.headers.end(),
                                         [](const HeaderLine& l) { return Named(l, "Host"); });
        Expect(head.version != "HTTP/1.1" || hosts == 1);
        const HeaderLine* length = nullptr;
        int codings = 0;
        for (const HeaderLine& line : head.headers) {
            if (Named(line, "Content-Length")) {
                Expect(line.value.find_first_not_of("0123456789") == std::string::npos);
                Expect(std::stoull(line.value) <= kMaxRequestBytes);
                Expect(length == nullptr || std::stoull(length->value) == std::stoull(line.value));
                length = &line;
            }
            if (Named(line, "Transfer-Encoding")) {
                Expect(line.value.size() == 7 && strncasecmp(line.value.data(), "chunked", 7) == 0);
                ++codings;
            }
        }
        Expect(codings <= 1 && (codings == 0 || length == nullptr));
    }
    if (!RefuseTarget(whole)) {
        Expect(whole.size() <= kMaxRequestBytes);
        const std::size_t question = whole.find('?');
        if (question != std::string_view::npos)
            Expect(static_cast<std::size_t>(std::count(whole.begin() + question, whole.end(), '&')) <
                   kMaxQueryParameters);
    }
    return 0;
}
