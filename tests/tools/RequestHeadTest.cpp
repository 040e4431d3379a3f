#include "tools/webhost/RequestHead.h"

#include <gtest/gtest.h>

using namespace netglass::webhost;

namespace {

TEST(RequestHead, RefusesWhatCouldBeReadTwoWays)
{
    struct Case {
        const char* name;
        RequestHead head;
        unsigned status;  // 0: taken
    };
    const auto get = [](std::vector<HeaderLine> headers, const char* version = "HTTP/1.1") {
        return RequestHead{"GET", version, false, std::move(headers)};
    };
    const auto post = [](std::vector<HeaderLine> headers) {
        headers.insert(headers.begin(), {"Host", "h"});
        return RequestHead{"POST", "HTTP/1.1", false, std::move(headers)};
    };
    const Case cases[] = {
        {"a plain GET", get({{"Host", "h"}}), 0},
        {"HTTP/1.0 needs no Host", get({}, "HTTP/1.0"), 0},
        {"a POST with its length", post({{"Content-Length", "16"}}), 0},
        {"the same length twice", post({{"Content-Length", "16"}, {"content-length", "16"}}), 0},
        {"chunked", post({{"Transfer-Encoding", "Chunked"}}), 0},
        {"the longest body taken", post({{"Content-Length", "65536"}}), 0},
        // Each row below breaks the head in one place.
        {"a method of its own", RequestHead{"PUT", "HTTP/1.1", false, {{"Host", "h"}}}, 405},
        {"a NUL cut the target", RequestHead{"GET", "HTTP/1.1", true, {{"Host", "h"}}}, 400},
        {"HTTP/1.1 without Host", get({}), 400},
        {"two Host lines", get({{"Host", "h"}, {"HOST", "h"}}), 400},
        {"two different lengths", post({{"Content-Length", "16"}, {"Content-Length", "5"}}), 400},
        {"a length with a sign", post({{"Content-Length", "+16"}}), 400},
        {"a length list", post({{"Content-Length", "16, 16"}}), 400},
        {"an empty length", post({{"Content-Length", ""}}), 400},
        {"a length and a coding", post({{"Content-Length", "5"}, {"Transfer-Encoding", "chunked"}}), 400},
        {"a coding not spoken", post({{"Transfer-Encoding", "gzip"}}), 501},
        {"a coding before chunked", post({{"Transfer-Encoding", "gzip, chunked"}}), 501},
        {"chunked twice", post({{"Transfer-Encoding", "chunked"}, {"Transfer-Encoding", "chunked"}}), 501},
        {"one byte past the longest body", post({{"Content-Length", "65537"}}), 413},
        {"a length past any number", post({{"Content-Length", "99999999999999999999999"}}), 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HostAnswer> refused = RefuseHead(c.head);
        EXPECT_EQ(refused ? refused->status : 0u, c.status);
    }
    const std::optional<HostAnswer> method = RefuseHead(RequestHead{"PUT", "HTTP/1.1", false, {}});
    ASSERT_TRUE(method);
    EXPECT_NE(std::find(method->headers.begin(), method->headers.end(), HeaderLine{"Allow", "GET, HEAD, POST"}),
              method->headers.end());
}

TEST(RequestHead, RefusesTargetsPastTheLimits)
{
    // A target of `parameters` parameters, `length` bytes long.
    const auto target = [](std::size_t parameters, std::size_t length) {
        std::string t = "/x.dll?" + std::string(parameters - 1, '&');
        return t + std::string(length > t.size() ? length - t.size() : 0, 'v');
    };
    struct Case {
        const char* name;
        std::string target;
        unsigned status;  // 0: taken
    };
    const Case cases[] = {
        {"no query", "/x.dll", 0},
        {"the most parameters, as long as taken", target(kMaxQueryParameters, kMaxRequestBytes), 0},
        {"one parameter more", target(kMaxQueryParameters + 1, 100), 414},
        {"one byte longer", target(1, kMaxRequestBytes + 1), 413},
        {"as many parameters as bytes", std::string("/x.dll?") + std::string(70000, '&'), 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HostAnswer> refused = RefuseTarget(c.target);
        EXPECT_EQ(refused ? refused->status : 0u, c.status);
    }
}

}  // namespace
