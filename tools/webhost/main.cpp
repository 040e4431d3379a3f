// webhost: serves web server extensions (and optionally a folder of static files) over HTTP.
// Binds first, then either serves in this process or runs a web garden of worker processes
// that share the listening socket, each with its own copy of every extension. SIGINT or
// SIGTERM stops it gracefully: no new connections, requests in flight are answered (within
// the stop timeout), then every extension is terminated and unloaded.
#include "Extension.h"
#include "Garden.h"
#include "HostAllocator.h"
#include "HttpHost.h"
#include "Options.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace netglass::webhost;

namespace {

// Descriptors kept free of connections: the extensions' files and stores, the daemon's own.
constexpr rlim_t kReservedDescriptors = 64;

int BindListenSocket(const Options& options, std::string& error)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(options.port));
    if (inet_pton(AF_INET, options.listen.c_str(), &addr.sin_addr) != 1) {
        error = "--listen takes an IPv4 address, not " + options.listen;
        return -1;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, SOMAXCONN) != 0) {
        error = options.listen + ":" + std::to_string(options.port) + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

// Raises the process's descriptor limit as far as it may go; the connections it allows.
unsigned ConnectionLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 256;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    const rlim_t room = limit.rlim_cur > 2 * kReservedDescriptors ? limit.rlim_cur - kReservedDescriptors
                                                                  : limit.rlim_cur / 2;
    return static_cast<unsigned>(std::min<rlim_t>(room, 1u << 20));
}

// Waits for SIGINT or SIGTERM (blocked in every thread, so only this wait takes them).
int WaitForStop(const sigset_t& stopSignals)
{
    int sig = 0;
    while (sigwait(&stopSignals, &sig) != 0) {}
    return sig;
}

// One serving process: loads the extensions, serves until told to stop, then stops
// gracefully and terminates and unloads them. Returns the exit status.
int Serve(const Options& options, int listenSocket, const sigset_t& stopSignals)
{
    BoundAllocator(options.threads);
    std::vector<std::unique_ptr<Extension>> extensions;
    for (const std::string& path : options.extensions) {
        std::string error;
        auto ext = Extension::Load(path, error);
        if (!ext) {
            std::fprintf(stderr, "webhost: %s\n", error.c_str());
            return kExitNotStarted;
        }
        std::fprintf(stderr, "webhost: /%s.dll is %s (%s)\n", ext->Name().c_str(), path.c_str(),
                     ext->Description().c_str());
        extensions.push_back(std::move(ext));
    }
    HostConfig config;
    config.listenSocket = listenSocket;
    config.threads = options.threads;
    config.staticDir = options.staticDir;
    config.limits = options.limits;
    config.connectionLimit = ConnectionLimit();
    HttpHost host(config, std::move(extensions));
    std::string error;
    if (!host.Start(error)) {
        std::fprintf(stderr, "webhost: %s\n", error.c_str());
        return kExitNotStarted;
    }
    WaitForStop(stopSignals);
    const HttpHost::StopOutcome stop = host.Shutdown(std::chrono::seconds(options.stopTimeoutSeconds));
    if (stop.callsRunning != 0) {
        // A call that does not return holds the extension: it cannot be terminated or
        // unloaded under it, so the process ends without either.
        std::fprintf(stderr, "webhost: leaving without unloading the extensions\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The host's destructor terminates and unloads the extensions; a dropped answer is a
    // failure of the stop all the same.
    return stop.dropped == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "webhost: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread or worker exists, so all of them inherit it; SIGCHLD too, so
    // a worker that ends is still seen by the garden's wait.
    sigset_t watched = stopSignals;
    sigaddset(&watched, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &watched, nullptr);

    const int listenSocket = BindListenSocket(options, error);
    if (listenSocket < 0) {
        std::fprintf(stderr, "webhost: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "webhost: serving on %s:%d with %u process(es) of %u thread(s)\n", options.listen.c_str(),
                 options.port, options.processes, options.threads);
    if (options.processes == 1)
        return Serve(options, listenSocket, stopSignals);
    // The parent keeps the socket open to start workers again.
    return RunGarden(
        options.processes, [&] { return Serve(options, listenSocket, stopSignals); }, stopSignals);
}
