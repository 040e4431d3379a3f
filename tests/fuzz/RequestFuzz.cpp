// The request cycle of an extension on arbitrary request texts: the query string of a GET and
// the body of a POST, parsed against a command map of the chart extension's shape (a text, five
// numbers with defaults, a quoted default) and a positional command. The same text must get
// the same answer by either method, a number reaches its handler as its low 16 bits, and a
// text reaches it without a cut.
#include "fuzz/FuzzExpect.h"
#include "isapi/FakeHost.h"
#include "isapi/HttpServer.h"

#include <cstdint>
#include <cstring>
#include <string>

using netglass::fuzz::Expect;

namespace {

class CFuzzServer : public CHttpServer {
public:
    CFuzzServer() : CHttpServer('&') {}

    std::string m_call;

protected:
    void Chart(CHttpServerContext* pCtxt, LPTSTR task, int size, int fetch, int plot, int mode, int divisor,
               LPTSTR debug)
    {
        for (const int n : {size, fetch, plot, mode, divisor})
            Expect(n >= 0 && n <= 0xFFFF);
        m_call = std::string("Chart|") + task + "|" + std::to_string(size) + "|" + std::to_string(fetch) + "|" +
                 std::to_string(plot) + "|" + std::to_string(mode) + "|" + std::to_string(divisor) + "|" + debug;
        StartContent(pCtxt);
        *pCtxt << task;
    }
    void Pair(CHttpServerContext*, int a, int b)
    {
        Expect(a >= 0 && a <= 0xFFFF && b >= 0 && b <= 0xFFFF);
        m_call = "Pair|" + std::to_string(a) + "|" + std::to_string(b);
    }
    void Default(CHttpServerContext*) { m_call = "Default"; }

    DECLARE_PARSE_MAP()
};

BEGIN_PARSE_MAP(CFuzzServer, CHttpServer)
    ON_PARSE_COMMAND(Chart, CFuzzServer, ITS_PSTR ITS_I2 ITS_I2 ITS_I2 ITS_I2 ITS_I2 ITS_PSTR)
    ON_PARSE_COMMAND_PARAMS("string inte=3 inte2=20 inte3=20 inte4=0 inte5=1 string2='NODEBUG'")
    ON_PARSE_COMMAND(Pair, CFuzzServer, ITS_I2 ITS_I2)
    ON_PARSE_COMMAND(Default, CFuzzServer, ITS_EMPTY)
    DEFAULT_PARSE_COMMAND(Default, CFuzzServer)
END_PARSE_MAP(CFuzzServer)

struct Answer {
    std::string status;
    std::string call;
};

Answer Run(netglass::test::FakeRequest request)
{
    CFuzzServer server;
    Expect(server.HttpExtensionProc(request.Ecb()) == HSE_STATUS_SUCCESS && request.m_headerCalls == 1);
    const std::string& s = request.m_status;
    const bool known = s == "200 OK" || s == "400 Bad Request" || s == "501 Not Implemented";
    // A handler runs exactly when the answer is 200, and every header block ends in an empty line.
    Expect(known && (s == "200 OK") != server.m_call.empty() && request.m_headers.size() >= 2 &&
           request.m_headers.compare(request.m_headers.size() - 2, 2, "\r\n") == 0);
    return {s, server.m_call};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Answer posted = Run(netglass::test::FakeRequest::Post(text));
    // A query string ends at its first NUL; compare only texts that a URL can carry whole.
    if (std::memchr(text.data(), '\0', text.size()) == nullptr) {
        const Answer got = Run(netglass::test::FakeRequest::Get(text));
        Expect(got.status == posted.status && got.call == posted.call);
    }
    return 0;
}
