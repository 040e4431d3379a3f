#pragma once
// The HTTP side of the web host: a libmicrohttpd daemon with a thread pool on a socket that is
// already listening. "/NAME.dll" goes to the extension of that name, anything else to the
// static folder when there is one.
#include "Extension.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct MHD_Daemon;

namespace netglass::webhost {

// Longest URL and longest request body the host takes; past them it answers 413.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// A connection that sends or takes nothing for this long is closed.
constexpr unsigned kConnectionTimeoutSeconds = 30;
// Connections served at once by one process; more wait in the listen queue.
constexpr unsigned kMaxConnections = 256;

struct HostConfig {
    int listenSocket = -1;
    unsigned threads = 4;  // extension calls that run at once
    std::string staticDir;  // empty: no static files
};

class HttpHost {
public:
    HttpHost(HostConfig config, std::vector<std::unique_ptr<Extension>> extensions);
    // Stops serving (running requests finish) before the extensions are terminated.
    ~HttpHost();
    HttpHost(const HttpHost&) = delete;
    HttpHost& operator=(const HttpHost&) = delete;

    // Starts the thread pool; false with a message when the daemon cannot start.
    [[nodiscard]] bool Start(std::string& error);
    void Stop();

    // One request, as the daemon's callback hands it over (internal).
    struct Request;
    void Dispatch(Request& request) const;

private:
    HostConfig m_config;
    std::vector<std::unique_ptr<Extension>> m_extensions;
    MHD_Daemon* m_daemon = nullptr;
    // Extension calls running now, at most m_config.threads.
    mutable std::mutex m_slotLock;
    mutable std::condition_variable m_slotFree;
    mutable unsigned m_busySlots = 0;
};

}  // namespace netglass::webhost
