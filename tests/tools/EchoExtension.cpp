// A small extension for the web host's tests: each command shows one thing the host must do
// with what an extension sends.
#include "isapi/HttpServer.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class CEchoServer : public CHttpServer {
public:
    BOOL GetExtensionVersion(HSE_VERSION_INFO* pVer) override
    {
        CHttpServer::GetExtensionVersion(pVer);
        std::snprintf(pVer->lpszExtensionDesc, sizeof pVer->lpszExtensionDesc, "Echo");
        return std::getenv("ECHO_REFUSE") == nullptr;
    }

    BOOL TerminateExtension(DWORD) override
    {
        if (const char* path = std::getenv("ECHO_TERMINATE_FILE")) {
            if (FILE* f = std::fopen(path, "a")) {
                std::fprintf(f, "terminated %d\n", static_cast<int>(getpid()));
                std::fclose(f);
            }
        }
        return TRUE;
    }

protected:
    void Echo(CHttpServerContext* pCtxt, LPTSTR text)
    {
        AddHeader(pCtxt, "Content-Type: text/plain\r\nX-Echo: yes\r\n");
        *pCtxt << text;
    }
    // Answers "met" once n requests are inside the extension at the same time, "alone" when
    // they do not come together within a generous bound.
    void Meet(CHttpServerContext* pCtxt, int n)
    {
        std::unique_lock lock(m_lock);
        if (++m_inside >= n)
            m_met = true;
        m_changed.notify_all();
        const bool met = m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_met; });
        lock.unlock();
        AddHeader(pCtxt, "Content-Type: text/plain\r\n");
        *pCtxt << (met ? "met" : "alone");
        lock.lock();
        // The last one out resets the meeting for the next round.
        if (--m_inside == 0)
            m_met = false;
    }
    void Length(CHttpServerContext* pCtxt)
    {
        AddHeader(pCtxt, "Content-length: 5\r\n");
        *pCtxt << "exact";
    }
    void WrongLength(CHttpServerContext* pCtxt)
    {
        AddHeader(pCtxt, "Content-Length: 99\r\n");
        *pCtxt << "short";
    }
    void BadHeader(CHttpServerContext* pCtxt)
    {
        AddHeader(pCtxt, "no colon here\r\n");
        *pCtxt << "body";
    }
    void Pid(CHttpServerContext* pCtxt) { *pCtxt << std::to_string(getpid()).c_str(); }
    // A slow call: says it has begun (in the file ECHO_ENTERED_FILE names), then takes ms
    // milliseconds before it answers "slept".
    void Sleep(CHttpServerContext* pCtxt, int ms)
    {
        if (const char* path = std::getenv("ECHO_ENTERED_FILE")) {
            if (FILE* f = std::fopen(path, "a")) {
                std::fprintf(f, "entered\n");
                std::fclose(f);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        AddHeader(pCtxt, "Content-Type: text/plain\r\n");
        *pCtxt << "slept";
    }
    void Default(CHttpServerContext* pCtxt) { *pCtxt << "default"; }

    DECLARE_PARSE_MAP()

    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_inside = 0;
    bool m_met = false;
};

BEGIN_PARSE_MAP(CEchoServer, CHttpServer)
    ON_PARSE_COMMAND(Echo, CEchoServer, ITS_PSTR)
    ON_PARSE_COMMAND_PARAMS("text")
    ON_PARSE_COMMAND(Meet, CEchoServer, ITS_I2)
    ON_PARSE_COMMAND_PARAMS("n")
    ON_PARSE_COMMAND(Sleep, CEchoServer, ITS_I2)
    ON_PARSE_COMMAND_PARAMS("ms")
    ON_PARSE_COMMAND(Length, CEchoServer, ITS_EMPTY)
    ON_PARSE_COMMAND(WrongLength, CEchoServer, ITS_EMPTY)
    ON_PARSE_COMMAND(BadHeader, CEchoServer, ITS_EMPTY)
    ON_PARSE_COMMAND(Pid, CEchoServer, ITS_EMPTY)
    ON_PARSE_COMMAND(Default, CEchoServer, ITS_EMPTY)
    DEFAULT_PARSE_COMMAND(Default, CEchoServer)
END_PARSE_MAP(CEchoServer)

CEchoServer g_server;

}  // namespace

#define ECHO_EXPORT extern "C" __attribute__((visibility("default")))

ECHO_EXPORT BOOL GetExtensionVersion(HSE_VERSION_INFO* pVer) { return g_server.GetExtensionVersion(pVer); }

ECHO_EXPORT DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* pECB) { return g_server.HttpExtensionProc(pECB); }

ECHO_EXPORT BOOL TerminateExtension(DWORD dwFlags) { return g_server.TerminateExtension(dwFlags); }
