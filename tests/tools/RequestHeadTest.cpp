#include "tools/webhost/RequestHead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace netglass::webhost;

namespace {

// The field lines sent after a request line (from its line end on) as the daemon leaves them
// once it has read them: each line end (CR LF, or a bare LF) as many NULs, and the first colon
// after each line end a NUL.
std::string MarkedAsRead(std::string_view sent)
{
    std::string marked(sent);
    bool colonMarked = false;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == ':' && !colonMarked) {
            marked[i] = '\0';
            colonMarked = true;
        } else if (marked[i] == '\n' || marked.compare(i, 2, "\r\n") == 0) {
            if (marked[i] == '\r')
                marked[i++] = '\0';
            marked[i] = '\0';
            colonMarked = false;
        }
    }
    return marked;
}

// The field lines of a head that the daemon hands on, each sent as "Name: value" with CR LF.
std::string Sent(const std::vector<HeaderLine>& headers)
{
    std::string sent = "\r\n";
    for (const HeaderLine& line : headers)
        sent += line.name + ": " + line.value + "\r\n";
    return sent + "\r\n";
}

TEST(RequestHead, ReadsTheFieldsAsTheDaemonMarksThem)
{
    struct Case {
        const char* name;
        std::string sent;  // from the request line's end
        std::optional<std::vector<HeaderLine>> lines;
    };
    const std::string nul(1, '\0');
    const Case cases[] = {
        {"no field lines", "\r\n\r\n", std::vector<HeaderLine>{}},
        {"no field lines, bare LFs", "\n\n", std::vector<HeaderLine>{}},
        {"no field lines, a bare LF then CR LF", "\n\r\n", std::vector<HeaderLine>{}},
        {"lines ended by CR LF", "\r\nHost: h\r\nAccept: */*\r\n\r\n",
         std::vector<HeaderLine>{{"Host", "h"}, {"Accept", "*/*"}}},
        {"lines ended by bare LFs", "\nHost: h\nAccept: */*\n\n",
         std::vector<HeaderLine>{{"Host", "h"}, {"Accept", "*/*"}}},
        {"both kinds of line end", "\nHost: h\r\nAccept: */*\n\r\n",
         std::vector<HeaderLine>{{"Host", "h"}, {"Accept", "*/*"}}},
        // The daemon skips the blanks after the colon and keeps those at the value's end.
        {"blanks around a value", "\r\nX-Note: \t a b \r\n\r\n", std::vector<HeaderLine>{{"X-Note", "a b "}}},
        {"an empty value", "\r\nX-Note:\r\nHost: h\r\n\r\n", std::vector<HeaderLine>{{"X-Note", ""}, {"Host", "h"}}},
        {"a colon in a value", "\r\nX-Note: a:b\r\n\r\n", std::vector<HeaderLine>{{"X-Note", "a:b"}}},
        // Each row below is no head the daemon read, or holds more than it handed on.
        {"nothing at all", "", std::nullopt},
        {"no line end first", "Host: h\r\n\r\n", std::nullopt},
        {"one line end and nothing more", "\n", std::nullopt},
        {"a line past the end", "\r\nHost: h", std::nullopt},
        {"bytes after the empty line", "\r\n\r\nHost: h", std::nullopt},
        {"a NUL, then more of the value", "\r\nX-Note: a" + nul + "b\r\n\r\n",
         std::vector<HeaderLine>{{"X-Note", "a"}, {"b", ""}}},
        {"a NUL before a CR LF and another line", "\r\nX-Note: a" + nul + "\r\nHost: h\r\n\r\n", std::nullopt},
        {"a folded line", "\r\nX-Note: a\r\n b\r\n\r\n", std::vector<HeaderLine>{{"X-Note", "a"}, {" b", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadMarkedFields(MarkedAsRead(c.sent)), c.lines);
    }
}

TEST(RequestHead, RefusesWhatCouldBeReadTwoWays)
{
    struct Case {
        const char* name;
        RequestHead head;  // with the header lines as the daemon hands them on
        unsigned status;   // 0: taken
        // The field lines as sent, from the request line's end, when they are not the head's
        // own lines.
        std::optional<std::string> sent = std::nullopt;
        // The text between the blank after the method and the last blank of the request line.
        std::string_view target = "/a?b";
    };
    const auto get = [](std::vector<HeaderLine> headers, const char* version = "HTTP/1.1") {
        return RequestHead{"GET", version, {}, false, std::move(headers), {}};
    };
    const auto post = [](std::vector<HeaderLine> headers, const char* version = "HTTP/1.1") {
        headers.insert(headers.begin(), {"Host", "h"});
        return RequestHead{"POST", version, {}, false, std::move(headers), {}};
    };
    const std::string nul(1, '\0');
    const Case cases[] = {
        {"a plain GET", get({{"Host", "h"}}), 0},
        {"HTTP/1.0 needs no Host", get({}, "HTTP/1.0"), 0},
        {"a POST with its length", post({{"Content-Length", "16"}}), 0},
        {"the same length twice", post({{"Content-Length", "16"}, {"content-length", "16"}}), 0},
        {"chunked", post({{"Transfer-Encoding", "Chunked"}}), 0},
        {"the longest body taken", post({{"Content-Length", "65536"}}), 0},
        {"a value with a tab and other controls", get({{"Host", "h"}, {"X-Note", "a\tb\x01\x7f"}}), 0},
        {"lines ended by bare LFs", get({{"Host", "h"}, {"X-Note", "a"}}), 0, "\nHost: h\nX-Note: a\n\n"},
        // Each row below breaks the head in one place.
        {"a method of its own", RequestHead{"PUT", "HTTP/1.1", {}, false, {{"Host", "h"}}, {}}, 405},
        {"a NUL cut the target", get({{"Host", "h"}}), 400, std::nullopt, std::string_view("/a\0b", 4)},
        {"a blank inside the target", get({{"Host", "h"}}), 400, std::nullopt, "/index.html x"},
        {"a tab inside the target", get({{"Host", "h"}}), 400, std::nullopt, "/a\tb"},
        {"two blanks after the method", get({{"Host", "h"}}), 400, std::nullopt, " /a"},
        {"a blank at the target's end", get({{"Host", "h"}}), 400, std::nullopt, "/a "},
        {"no target", get({{"Host", "h"}}), 400, std::nullopt, ""},
        {"HTTP/1.0 with a transfer coding", post({{"Transfer-Encoding", "chunked"}}, "HTTP/1.0"), 400},
        {"HTTP/1.0 with a coding and keep-alive",
         post({{"Connection", "keep-alive"}, {"Transfer-Encoding", "chunked"}}, "HTTP/1.0"), 400},
        {"HTTP/1.0 with a length", post({{"Content-Length", "16"}}, "HTTP/1.0"), 0},
        {"a blank before a colon", post({{"Content-Length ", "16"}}), 400},
        {"a tab before a colon", post({{"Transfer-Encoding\t", "chunked"}}), 400},
        {"a blank inside a name", get({{"Host", "h"}, {"X Note", "a"}}), 400},
        {"a name that is not a token", get({{"Host", "h"}, {"X(Note)", "a"}}), 400},
        {"an empty name", get({{"Host", "h"}, {"", "a"}}), 400},
        {"a bare CR in a name", get({{"Host", "h"}, {"X-\rNote", "a"}}), 400},
        {"a bare CR in a value", get({{"Host", "h"}, {"X-Note", "a\rContent-Length: 5"}}), 400},
        // The daemon ends a value at a NUL and joins a folded line to the line before it; what
        // it hands on is then not what was sent.
        {"a NUL hid a length", post({{"X-Note", "a"}}), 400,
         "\r\nHost: h\r\nX-Note: a" + nul + "Content-Length: 5\r\n\r\n"},
        {"a NUL in a value", get({{"Host", "h"}, {"X-Note", "a"}}), 400,
         "\r\nHost: h\r\nX-Note: a" + nul + "b\r\n\r\n"},
        {"a NUL before a CR LF", get({{"Host", "h"}, {"X-Note", "a"}, {"Accept", "*/*"}}), 400,
         "\r\nHost: h\r\nX-Note: a" + nul + "\r\nAccept: */*\r\n\r\n"},
        {"a folded line", get({{"Host", "h"}, {"X-Noteb", "a"}}), 400, "\r\nHost: h\r\nX-Note: a\r\n b\r\n\r\n"},
        {"a folded length", post({{"Content-Length0", "16"}}), 400, "\r\nHost: h\r\nContent-Length: 16\r\n 0\r\n\r\n"},
        {"no marked fields", get({{"Host", "h"}}), 400, ""},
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
        RequestHead head = c.head;
        const std::string marked = MarkedAsRead(c.sent ? *c.sent : Sent(head.headers));
        head.markedFields = marked;
        // As the daemon reads a line: the target's text ends at a NUL, further blanks after the
        // method are skipped, the last blank is the one before the version.
        head.target = c.target.substr(0, c.target.find('\0'));
        head.targetInPlace = head.target.size() == c.target.size() && !c.target.starts_with(' ');
        const std::optional<HostAnswer> refused = RefuseHead(head);
        EXPECT_EQ(refused ? refused->status : 0u, c.status);
    }
    const std::optional<HostAnswer> method = RefuseHead(RequestHead{"PUT", "HTTP/1.1", {}, false, {}, {}});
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
