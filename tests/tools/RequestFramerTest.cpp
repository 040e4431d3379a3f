#include "tools/webhost/RequestFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace netglass::webhost;

namespace {

constexpr std::size_t kMaxHead = 256;

struct Fed {
    std::size_t passed = 0;
    unsigned refused = 0;  // the status of the first refusal
};

// Feeds the stream in pieces ending at each of `cuts`, as reads from a socket would bring it.
Fed FeedInPieces(const std::string& stream, const std::vector<std::size_t>& cuts)
{
    RequestFramer framer(kMaxHead);
    Fed fed;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        const RequestFramer::Verdict verdict = framer.Feed(std::string_view(stream).substr(from, cut - from));
        fed.passed += verdict.passed;
        if (verdict.refusal && fed.refused == 0)
            fed.refused = verdict.refusal->status;
        from = cut;
    }
    return fed;
}

// The ways to cut a stream: whole, at each byte, and one byte at a time.
std::vector<std::vector<std::size_t>> Cuttings(std::size_t size)
{
    std::vector<std::vector<std::size_t>> cuttings = {{size}};
    std::vector<std::size_t> bytes;
    for (std::size_t at = 1; at <= size; ++at) {
        cuttings.push_back({at, size});
        bytes.push_back(at);
    }
    cuttings.push_back(bytes);
    return cuttings;
}

TEST(RequestFramer, FollowsRequestsAndRefusesWhatTheDaemonCannotAnswer)
{
    enum class Then {
        Framed,   // at the start of a head after the stream
        Refused,  // the stream's last byte ended a refused head
        LetGo,    // passing all that follows
    };
    struct Case {
        const char* name;
        std::string stream;
        Then then;
        unsigned status = 0;
    };
    const std::string post = "POST /echo.dll HTTP/1.1\r\nHost: h\r\n";
    // A head the framer refuses wherever it stands at the start of a head.
    const std::string tabbed = "GET\t/index.html\tHTTP/1.1\r\n";
    const Case cases[] = {
        {"a head without a body", "GET / HTTP/1.1\r\nHost: h\r\n\r\n", Then::Framed},
        {"lines ended by bare LFs", "GET / HTTP/1.1\nHost: h\nX-Note: a\n\n", Then::Framed},
        {"empty lines before the request line", "\r\n\nGET / HTTP/1.1\r\nHost: h\r\n\r\n", Then::Framed},
        {"two heads", "GET /a HTTP/1.1\r\nHost: h\r\n\r\nHEAD /b HTTP/1.1\r\nHost: h\r\n\r\n", Then::Framed},
        {"a bare CR inside a value", "GET / HTTP/1.1\r\nX-Note: a\rb\r\n\r\n", Then::Framed},
        {"a body of a stated length holding a head",
         post + "Content-Length: " + std::to_string(tabbed.size()) + "\r\n\r\n" + tabbed, Then::Framed},
        {"blanks before the length", post + "Content-Length: \t 3\r\n\r\nabc", Then::Framed},
        {"a length in any case", post + "content-LENGTH: 3\r\n\r\nabc", Then::Framed},
        {"a length of zero", post + "Content-Length: 0\r\n\r\n", Then::Framed},
        {"two lengths: the first is read", post + "Content-Length: 3\r\nContent-Length: 5\r\n\r\nabc", Then::Framed},
        {"the largest length", post + "Content-Length: 18446744073709551615\r\n\r\n" + tabbed, Then::LetGo},
        {"a chunked body with extensions and trailers",
         post + "Transfer-Encoding: chunked\r\n\r\n" + "1a;name=value;x\r\n" + tabbed + "\r\nA\r\n0123456789\r\n" +
             "0;last\r\nX-Trailer: t\r\nX-Other: u\r\n\r\n",
         Then::Framed},
        {"chunk lines ended by bare LFs", post + "Transfer-Encoding: Chunked\n\n3\nabc\n0\n\n", Then::Framed},
        {"a chunked body without trailers", post + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", Then::Framed},
        // The daemon reads no length beside a coding; the host refuses the two together.
        {"a malformed length beside a coding",
         post + "Content-Length: +5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", Then::Framed},
        // Refused: the daemon's own answer to these is its head twice, or nothing.
        {"a tab between the parts of the request line", tabbed, Then::Refused, 400},
        {"a tab after the version", "GET / HTTP/1.1\t\r\n", Then::Refused, 400},
        {"a vertical tab in the request line", "GET /\v HTTP/1.1\r\n", Then::Refused, 400},
        {"a refused line after a request", "GET / HTTP/1.1\r\nHost: h\r\n\r\n" + tabbed, Then::Refused, 400},
        {"a length with a plus", post + "Content-Length: +5\r\n\r\n", Then::Refused, 400},
        {"a length with a minus", post + "Content-Length: -5\r\n\r\n", Then::Refused, 400},
        {"a hexadecimal length", post + "Content-Length: 0x5\r\n\r\n", Then::Refused, 400},
        {"a list of lengths", post + "Content-Length: 5,5\r\n\r\n", Then::Refused, 400},
        {"a blank after the length", post + "Content-Length: 5 \r\n\r\n", Then::Refused, 400},
        {"a tab after the length", post + "Content-Length: 5\t\r\n\r\n", Then::Refused, 400},
        {"an empty length", post + "Content-Length:\r\n\r\n", Then::Refused, 400},
        {"a length of letters", post + "Content-Length: abc\r\n\r\n", Then::Refused, 400},
        {"a malformed length on GET", "GET / HTTP/1.1\r\nContent-Length: +5\r\n\r\n", Then::Refused, 400},
        {"a malformed length in bare LFs", "GET / HTTP/1.1\nContent-Length: 5 \n\n", Then::Refused, 400},
        {"a malformed first length", post + "Content-Length: +5\r\nContent-Length: 5\r\n\r\n", Then::Refused, 400},
        {"a length past 64 bits", post + "Content-Length: 18446744073709551616\r\n\r\n", Then::Refused, 413},
        {"a length far past 64 bits", post + "Content-Length: 18446744073709551621\r\n\r\n", Then::Refused, 413},
        // What the framer cannot follow it leaves to the daemon and the host's checks.
        {"a chunk size that is not hexadecimal", post + "Transfer-Encoding: chunked\r\n\r\nxyz\r\n", Then::LetGo},
        {"an empty chunk size", post + "Transfer-Encoding: chunked\r\n\r\n\r\n", Then::LetGo},
        {"a chunk without its line end", post + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", Then::LetGo},
        {"a coding other than chunked", post + "Transfer-Encoding: gzip\r\n\r\n", Then::LetGo},
        {"a folded line", post + "X-Note: a\r\n Content-Length: +5\r\n\r\n", Then::LetGo},
        {"a head past the bound", post + "X-Note: " + std::string(kMaxHead, 'a') + "\r\n\r\n", Then::LetGo},
        {"a chunk line past the bound",
         post + "Transfer-Encoding: chunked\r\n\r\n1;" + std::string(kMaxHead, 'a') + "\r\n", Then::LetGo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // After the stream: a head the framer refuses when it knows a head starts there.
        const std::string stream = c.then == Then::Refused ? c.stream + "GET / HTTP/1.1\r\n\r\n" : c.stream + tabbed;
        for (const std::vector<std::size_t>& cuts : Cuttings(stream.size())) {
            SCOPED_TRACE("cut at " + std::to_string(cuts.front()));
            const Fed fed = FeedInPieces(stream, cuts);
            switch (c.then) {
            case Then::Framed:
                EXPECT_EQ(fed.refused, 400u);
                EXPECT_EQ(fed.passed, stream.size() - 1);
                break;
            case Then::Refused:
                EXPECT_EQ(fed.refused, c.status);
                EXPECT_EQ(fed.passed, c.stream.size() - 1);  // all but the head's last byte
                break;
            case Then::LetGo:
                EXPECT_EQ(fed.refused, 0u);
                EXPECT_EQ(fed.passed, stream.size());
                break;
            }
        }
    }
}

}  // namespace
