/*
 * Drives a CHttpServer subclass through in-memory requests and checks both what its handlers
 * received and what the host was sent. A request's text is matched against the parse map, which
 * picks a handler and converts its arguments; the handler notes them in m_call and writes to the
 * context's stream. The host then gets one status and header block, followed by the body. Later
 * tests call the page and header helpers directly on a context, without a request being
 * dispatched.
 */
#include "isapi/HttpServer.h"

#include "FakeHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

using netglass::test::FakeRequest;

namespace {

// Its handlers leave a trace in m_call, so a test can tell which one ran and with which converted
// arguments.
class CTestServer : public CHttpServer {
public:
    CTestServer() : CHttpServer('&') {}

    std::string m_call;

protected:
    void Show(CHttpServerContext* pCtxt, LPTSTR name, int size, LPTSTR mode)
    {
        // For "Show&name=abc" this gives "Show|abc|3|a b", the last two values coming from the
        // map's defaults.
        m_call = std::string("Show|") + name + "|" + std::to_string(size) + "|" + mode;
        *pCtxt << "body:";
        // Called between two writes on purpose: text already in the stream falls into the header
        // block, and only what follows is body.
        AddHeader(pCtxt, "X-Test: 1\r\nX-Two: 2\r\n");
        *pCtxt << name;
    }
    void Plain(CHttpServerContext*) { m_call = "Plain"; }
    // Records nothing in m_call, so the table expects an empty call for it although it does run.
    void Throw(CHttpServerContext* pCtxt)
    {
        *pCtxt << "half a page";
        // Thrown after some output, so that the test can check that the partial page is dropped in
        // favour of the error page.
        throw std::runtime_error("handler failed");
    }
    void Pair(CHttpServerContext*, int a, int b) { m_call = "Pair|" + std::to_string(a) + "|" + std::to_string(b); }

    DECLARE_PARSE_MAP()
};

// A parameter line belongs to the command just above it. In Show's, name has no default and so is
// required, while size and mode may be left out; the quotes let mode's default hold a blank. Pair
// has no such line, so its values come by position and both must be given.
BEGIN_PARSE_MAP(CTestServer, CHttpServer)
    ON_PARSE_COMMAND(Show, CTestServer, ITS_PSTR ITS_I2 ITS_PSTR)
    ON_PARSE_COMMAND_PARAMS("name size=3 mode='a b'")
    ON_PARSE_COMMAND(Plain, CTestServer, ITS_EMPTY)
    ON_PARSE_COMMAND(Throw, CTestServer, ITS_EMPTY)
    ON_PARSE_COMMAND(Pair, CTestServer, ITS_I2 ITS_I2)
    DEFAULT_PARSE_COMMAND(Plain, CTestServer)
END_PARSE_MAP(CTestServer)

class CNoStreamServer : public CTestServer {
public:
    // With no stream to write to, the request must be answered before a handler is called.
    CHtmlStream* ConstructStream() override { return nullptr; }
};

TEST(HttpServer, ParsesRequestsAgainstTheCommandMap)
{
    struct Case {
        const char* name;
        const char* query;
        const char* status;  // the status text the host receives
        const char* call;    // what the handler saw; "" when no handler ran
    };
    // The ITS_I2 results are the low 16 bits of an int: -1 is 0xFFFFFFFF and gives 65535, 70000 -
    // 65536 gives 4464, and the oversized number, held at 0x7FFFFFFF, gives 65535 again.
    const Case cases[] = {
        {"empty query runs the default command", "", "200 OK", "Plain"},
        {"named parameter, defaults for the rest", "Show&name=abc", "200 OK", "Show|abc|3|a b"},
        {"parameters by position", "Show&abc&9&zz", "200 OK", "Show|abc|9|zz"},
        {"position then name", "Show&abc&mode=m", "200 OK", "Show|abc|3|m"},
        {"url-decoded text", "Show&name=a+b%21%e3%81%82", "200 OK", "Show|a b!\xe3\x81\x82|3|a b"},
        {"-1 arrives as its low 16 bits", "Show&size=-1&name=x", "200 OK", "Show|x|65535|a b"},
        {"70000 keeps its low 16 bits", "Show&name=x&size=70000", "200 OK", "Show|x|4464|a b"},
        {"a number beyond int is held at its limit", "Show&name=x&size=99999999999999", "200 OK", "Show|x|65535|a b"},
        {"command and names compare without case", "show&NAME=x", "200 OK", "Show|x|3|a b"},
        {"command as a parameter", "MfcISAPICommand=Show&name=x", "200 OK", "Show|x|3|a b"},
        {"command parameter after others", "name=x&MfcISAPICommand=Show", "200 OK", "Show|x|3|a b"},
        {"trailing blanks, CR and LF are cut", "Show&name=x \r\n", "200 OK", "Show|x|3|a b"},
        {"empty elements are skipped", "Show&&name=x&", "200 OK", "Show|x|3|a b"},
        {"an empty text value is a value", "Show&name=", "200 OK", "Show||3|a b"},
        {"positional only, all given", "Pair&1&2", "200 OK", "Pair|1|2"},
        // Bad requests: no handler runs.
        {"required parameter missing", "Show", "400 Bad Request", ""},
        {"unknown parameter name", "Show&name=x&bogus=1", "400 Bad Request", ""},
        {"more values than parameters", "Show&a&1&m&extra", "400 Bad Request", ""},
        {"a parameter given twice", "Show&name=x&name=y", "400 Bad Request", ""},
        {"a number that is not one", "Show&name=x&size=abc", "400 Bad Request", ""},
        {"a number with trailing text", "Show&name=x&size=12px", "400 Bad Request", ""},
        {"a percent sign without two hex digits", "Show&name=%zz", "400 Bad Request", ""},
        {"a percent sign at the end", "Show&name=x%4", "400 Bad Request", ""},
        {"an encoded NUL would cut the text", "Show&name=a%00b", "400 Bad Request", ""},
        {"a pair without a name", "Show&=x", "400 Bad Request", ""},
        {"positional command misses a value", "Pair&1", "400 Bad Request", ""},
        {"the default command takes no parameter", "a=1", "400 Bad Request", ""},
        {"unknown command", "Nope&x=1", "501 Not Implemented", ""},
        {"a handler that throws", "Throw", "500 Internal Server Error", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so that a call noted by an earlier one can't be mistaken for
        // this one's.
        CTestServer server;
        FakeRequest request = FakeRequest::Get(c.query);
        const DWORD result = server.HttpExtensionProc(request.Ecb());
        // The return value is success even for refused requests; the failure shows only in the
        // HTTP status text.
        EXPECT_EQ(result, HSE_STATUS_SUCCESS);
        EXPECT_EQ(request.m_status, c.status);
        // Exactly one header goes out, also when the handler throws: a 200 sent before the handler
        // finished would make this two.
        EXPECT_EQ(request.m_headerCalls, 1);
        EXPECT_EQ(server.m_call, c.call);
        if (std::string(c.status) != "200 OK") {
            EXPECT_EQ(request.m_headers, "Content-Type: text/html; charset=utf-8\r\n\r\n");
            EXPECT_NE(request.m_body.find("<html>"), std::string::npos);
            EXPECT_EQ(request.m_body.find("half a page"), std::string::npos);
        }
    }
}

TEST(HttpServer, SendsHeaderBlockThenBody)
{
    CTestServer server;
    FakeRequest request = FakeRequest::Get("Show&name=abc");
    server.HttpExtensionProc(request.Ecb());
    EXPECT_EQ(request.m_status, "200 OK");
    // Everything up to the end of the last AddHeader is the header block.
    EXPECT_EQ(request.m_headers, "body:X-Test: 1\r\nX-Two: 2\r\n\r\n");
    // The stream held "body:", 21 bytes of headers and "abc"; the cut falls at offset 26, and a
    // blank line is added to close the header block.
    EXPECT_EQ(request.m_body, "abc");
}

TEST(HttpServer, WithoutHeadersEverythingIsBody)
{
    CTestServer server;
    FakeRequest request = FakeRequest::Get("Plain");
    server.HttpExtensionProc(request.Ecb());
    EXPECT_EQ(request.m_status, "200 OK");
    // Even without headers the blank line that ends the block is sent.
    EXPECT_EQ(request.m_headers, "\r\n");
    EXPECT_EQ(request.m_body, "");
}

TEST(HttpServer, PostBodyIsTheRequestText)
{
    CTestServer server;
    // Half of the body comes with the control block, the rest through ReadClient.
    FakeRequest request = FakeRequest::Post("Show&name=posted+text&size=12\r\n");
    // The text is 31 bytes: 15 come with the block and 16 through ReadClient, so the split falls
    // inside "posted" and a lost or repeated byte would show in the name.
    server.HttpExtensionProc(request.Ecb());
    EXPECT_EQ(server.m_call, "Show|posted text|12|a b");
}

TEST(HttpServer, NoResponseStreamAnswers204)
{
    CNoStreamServer server;
    FakeRequest request = FakeRequest::Get("Show&name=abc");
    server.HttpExtensionProc(request.Ecb());
    EXPECT_EQ(request.m_status, "204 No Content");
    EXPECT_EQ(server.m_call, "");
    EXPECT_EQ(request.m_body, "");
}

TEST(HttpServer, VersionIsFourZeroWithEmptyDescription)
{
    CTestServer server;
    HSE_VERSION_INFO info;
    // Filled with junk first, so that the version and the description's terminating NUL must
    // really be written by the call.
    std::memset(&info, 'x', sizeof info);
    EXPECT_TRUE(server.GetExtensionVersion(&info));
    // The major version is in the high 16 bits, the minor in the low: 4 and 0.
    EXPECT_EQ(info.dwExtensionVersion, 0x00040000u);
    EXPECT_STREQ(info.lpszExtensionDesc, "");
    EXPECT_TRUE(server.TerminateExtension(HSE_TERM_MUST_UNLOAD));
}

TEST(HttpServer, PageFrame)
{
    CTestServer server;
    FakeRequest request = FakeRequest::Get("");
    CHttpServerContext ctxt(request.Ecb());
    CHtmlStream stream;
    // HttpExtensionProc is not used here, so the test supplies the stream itself before anything
    // is written.
    ctxt.m_pStream = &stream;
    server.StartContent(&ctxt);
    server.WriteTitle(&ctxt);
    ctxt << "text";
    server.EndContent(&ctxt);
    const std::string all(reinterpret_cast<const char*>(stream.GetData()), stream.GetStreamSize());
    // m_dwEndOfHeaders is an offset into the one stream that holds both parts: the 40 header bytes
    // come before it, the page from it on.
    EXPECT_EQ(all.substr(0, ctxt.m_dwEndOfHeaders), "Content-Type: text/html; charset=utf-8\r\n");
    EXPECT_EQ(all.substr(ctxt.m_dwEndOfHeaders),
              "<html><head><title>Default MFC Web Server Extension</title></head><body>text</body></html>");
}

TEST(HttpServer, ContextWithoutStreamWritesNothing)
{
    FakeRequest request = FakeRequest::Get("");
    CHttpServerContext ctxt(request.Ecb());
    CTestServer server;
    // With no stream set, both writes must be harmless and the header offset must stay at 0.
    server.AddHeader(&ctxt, "X: 1\r\n");
    ctxt << "text";
    EXPECT_EQ(ctxt.m_dwEndOfHeaders, 0u);
}

}  // namespace

namespace {

TEST(HttpServer, MalformedQueriesFromTheDataFolder)
{
    std::ifstream in(std::string(NETGLASS_TEST_DATA) + "/malformed/queries.txt");
    // Without this a missing file would give no lines, and the test would pass having checked
    // nothing.
    ASSERT_TRUE(in.is_open());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // A line is the expected status code, a tab and the query; only the first tab separates,
        // so later ones stay in the query.
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string expected = line.substr(0, tab);
        const std::string query = line.substr(tab + 1);
        SCOPED_TRACE(query);
        CTestServer server;
        FakeRequest request = FakeRequest::Get(query);
        EXPECT_EQ(server.HttpExtensionProc(request.Ecb()), HSE_STATUS_SUCCESS);
        // Only the code is compared: "400 Bad Request" is cut to "400".
        EXPECT_EQ(request.m_status.substr(0, 3), expected);
        // Holds for each line of the file, so a query that reaches Show, Plain or Pair doesn't
        // belong in it.
        EXPECT_EQ(server.m_call, "");
    }
}

}  // namespace
