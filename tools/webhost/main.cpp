// webhost: serves web server extensions (and optionally a folder of static files) over HTTP.
// Binds first, then either serves in this process or forks worker processes that share the
// listening socket, each with its own copy of every extension. SIGINT or SIGTERM stops it:
// running requests finish, every extension is terminated and unloaded.
#include "Extension.h"
#include "HostAllocator.h"
#include "HttpHost.h"
#include "Options.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace netglass::webhost;

namespace {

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
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 256) != 0) {
        error = options.listen + ":" + std::to_string(options.port) + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

// Waits for SIGINT or SIGTERM (blocked in every thread, so only this wait takes them).
int WaitForStop(const sigset_t& stopSignals)
{
    int sig = 0;
    while (sigwait(&stopSignals, &sig) != 0) {
    }
    return sig;
}

// One serving process: loads the extensions, serves until told to stop, then terminates
// and unloads them. Returns the exit status.
int Serve(const Options& options, int listenSocket, const sigset_t& stopSignals)
{
    std::vector<std::unique_ptr<Extension>> extensions;
    for (const std::string& path : options.extensions) {
        std::string error;
        auto ext = Extension::Load(path, error);
        if (!ext) {
            std::fprintf(stderr, "webhost: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "webhost: /%s.dll is %s (%s)\n", ext->Name().c_str(), path.c_str(),
                     ext->Description().c_str());
        extensions.push_back(std::move(ext));
    }
    HostConfig config;
    config.listenSocket = listenSocket;
    config.threads = options.threads;
    config.staticDir = options.staticDir;
    HttpHost host(config, std::move(extensions));
    std::string error;
    if (!host.Start(error)) {
        std::fprintf(stderr, "webhost: %s\n", error.c_str());
        return 1;
    }
    WaitForStop(stopSignals);
    host.Stop();
    return 0;  // the host's destructor terminates and unloads the extensions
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
    std::signal(SIGPIPE, SIG_IGN);
    KeepFreedMemory();
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread or worker exists, so all of them inherit it; SIGCHLD too, so
    // a worker that ends early is still seen by the parent's wait below.
    sigset_t watched = stopSignals;
    sigaddset(&watched, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &watched, nullptr);

    const int listenSocket = BindListenSocket(options, error);
    if (listenSocket < 0) {
        std::fprintf(stderr, "webhost: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "webhost: serving on %s:%d with %u process(es) of %u thread(s)\n",
                 options.listen.c_str(), options.port, options.processes, options.threads);
    if (options.processes == 1)
        return Serve(options, listenSocket, stopSignals);

    std::vector<pid_t> workers;
    for (unsigned i = 0; i < options.processes; ++i) {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(Serve(options, listenSocket, stopSignals));
        if (pid < 0) {
            std::fprintf(stderr, "webhost: fork: %s\n", std::strerror(errno));
            break;
        }
        workers.push_back(pid);
    }
    close(listenSocket);

    // The parent watches its workers: a stop signal is passed on to all of them; a worker
    // that ends by itself (its extension failed to load, say) stops the others too.
    int status = 0;
    bool stopping = workers.size() != options.processes;
    while (!workers.empty()) {
        if (stopping) {
            for (pid_t pid : workers)
                kill(pid, SIGTERM);
        }
        int sig = 0;
        sigwait(&watched, &sig);
        if (sig != SIGCHLD) {
            stopping = true;
            continue;
        }
        int childStatus = 0;
        pid_t pid;
        while ((pid = waitpid(-1, &childStatus, WNOHANG)) > 0) {
            std::erase(workers, pid);
            if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) {
                status = 1;
                stopping = true;
            }
        }
    }
    return status;
}
