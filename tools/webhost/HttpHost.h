#pragma once
// The HTTP side of the web host: a libmicrohttpd daemon in its epoll mode on a socket that is
// already listening, so an idle or slow connection costs no thread. "/NAME.dll" goes to the
// extension of that name, run on a small pool of worker threads while the connection waits
// suspended; anything else goes to the static folder when there is one.
#include "Extension.h"
#include "HostAllocator.h"
#include "RequestClock.h"
#include "RequestHead.h"
#include "WorkerPool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct MHD_Connection;
struct MHD_Daemon;
struct MHD_Response;

namespace netglass::webhost {

// A connection that sends or takes nothing for this long is closed.
constexpr unsigned kConnectionTimeoutSeconds = 30;

struct HostConfig {
    int listenSocket = -1;
    unsigned threads = 4;   // extension calls that run at once
    std::string staticDir;  // empty: no static files
    RequestLimits limits;
    unsigned connectionLimit = 1024;
};

class HttpHost {
public:
    HttpHost(HostConfig config, std::vector<std::unique_ptr<Extension>> extensions);
    // Stops serving; the extensions are terminated after the last call into them has returned.
    ~HttpHost();
    HttpHost(const HttpHost&) = delete;
    HttpHost& operator=(const HttpHost&) = delete;

    // Starts the daemon; false with a message when it cannot start.
    [[nodiscard]] bool Start(std::string& error);
    // What the graceful stop left undone at its deadline.
    struct StopOutcome {
        unsigned callsRunning = 0;  // extension calls that had not returned
        unsigned dropped = 0;       // requests whose answer was not sent
    };
    // The graceful stop: accepts no more connections, lets every request whose headers are in
    // finish and be sent, for at most `deadline`, then closes what is left (logging how many
    // answers that drops). While extension calls are still running at the deadline the daemon
    // is left running, since connections are waiting on those calls, and the extensions
    // cannot be unloaded.
    [[nodiscard]] StopOutcome Shutdown(std::chrono::milliseconds deadline);

    // The daemon's callbacks (internal).
    struct Request;
    struct Callbacks;

private:
    // The handler's steps, by the request's stage; each returns the daemon's MHD_YES or MHD_NO.
    int Handle(Request& request, MHD_Connection* connection, const char* method, const char* version,
               const char* uploadData, size_t* uploadSize);
    // Refuses what the edge does not take (RequestHead.h) before any of the body is read.
    int CheckHeaders(Request& request, MHD_Connection* connection, const char* method, const char* version);
    // Takes in a piece of the body; at its end, gives the request on (Dispatch).
    int ReadBody(Request& request, MHD_Connection* connection, const char* uploadData, size_t* uploadSize);
    // Gives the request to its extension on the pool, or answers it from the static folder.
    int Dispatch(Request& request);
    int SendStaticFile(Request& request);
    // On a pool thread: the extension's call, then the connection is resumed to send its answer.
    void RunExtension(Request& request);
    // Queues a response, taking it over (null: none could be made, the connection is closed).
    int Send(MHD_Connection* connection, unsigned status, MHD_Response* response);
    // Sends a refusal of the request and closes the connection after it, so that nothing the
    // client sent after the refused head is read as a request of its own.
    int Refuse(MHD_Connection* connection, const HostAnswer& page);
    // Sends a known head to the daemon on a connection of the host's own and checks that the
    // daemon leaves it where the host reads it (HttpHost.cpp); false when it does not.
    bool CheckHeadLayout();
    bool IsLayoutProbe(MHD_Connection* connection) const;
    // Checks the probe's head (m_layoutChecked) and answers it.
    int AnswerLayoutProbe(const Request& request, MHD_Connection* connection, const char* method, const char* version,
                          const std::vector<HeaderLine>& headers);
    // Counts a request whose headers are in; false once the host has closed for good.
    bool BeginRequest();
    void EndRequest();

    HostConfig m_config;
    std::vector<std::unique_ptr<Extension>> m_extensions;
    RequestClock m_clock;
    MemoryKeeper m_memory;
    std::unique_ptr<WorkerPool> m_pool;
    MHD_Daemon* m_daemon = nullptr;

    // Requests between their headers and their end, and of them those suspended on an
    // extension call; the graceful stop waits for them.
    std::mutex m_stateLock;
    std::condition_variable m_stateChanged;
    unsigned m_inFlight = 0;
    unsigned m_suspended = 0;
    bool m_stopping = false;  // answers close their connection
    bool m_closed = false;    // no request is taken any more

    std::atomic<bool> m_probeOpen{false};      // the layout probe's connection may be open
    std::atomic<bool> m_layoutChecked{false};  // its head was where the host reads it
};

}  // namespace netglass::webhost
