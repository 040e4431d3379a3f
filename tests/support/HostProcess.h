#pragma once
// Runs the web host as a child process on a free loopback port, and a plain HTTP client for
// it. Every wait is bounded, and the destructor stops the host (SIGTERM, then SIGKILL).
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace netglass::test {

// A port on 127.0.0.1 that nothing listens on right now.
inline int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// A connection to `port` on 127.0.0.1, which the caller closes; -1 when none could be made.
inline int ConnectLoopback(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// Waits (bounded, about twenty seconds) until a server accepts connections on `port` of
// 127.0.0.1; false when `ended()` says the server has ended first, or when none ever does.
template <typename Ended> bool WaitForPort(int port, Ended ended)
{
    for (int i = 0; i < 400; ++i) {
        if (ended())
            return false;
        const int fd = ConnectLoopback(port);
        if (fd >= 0) {
            close(fd);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

struct HttpResponse {
    int status = 0;       // 0: no answer
    std::string headers;  // the header lines after the status line, each ending in "\r\n"
    std::string body;
    bool HasHeader(const std::string& line) const { return headers.find(line + "\r\n") != std::string::npos; }
};

// Sends one raw request and reads the answer until the server closes the connection.
inline HttpResponse SendRaw(int port, const std::string& request)
{
    HttpResponse result;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    timeval timeout{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return result;
    }
    std::size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    std::string raw;
    char buffer[8192];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0)
        raw.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    const std::size_t lineEnd = raw.find("\r\n");
    const std::size_t headEnd = raw.find("\r\n\r\n");
    if (raw.compare(0, 5, "HTTP/") != 0 || lineEnd == std::string::npos || headEnd == std::string::npos)
        return result;
    result.status = std::atoi(raw.c_str() + raw.find(' ') + 1);
    result.headers = raw.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
    result.body = raw.substr(headEnd + 4);
    return result;
}

inline HttpResponse Get(int port, const std::string& target)
{
    return SendRaw(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

inline HttpResponse Post(int port, const std::string& target, const std::string& body)
{
    return SendRaw(port, "POST " + target +
                             " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body);
}

class HostProcess {
public:
    // Starts `webhost --port P args...` with extra environment entries ("NAME=value"), its
    // standard error going to `errorFile` when one is named, and at most `descriptors` open
    // files when that is not 0 (the host takes as many connections as its descriptors allow).
    // `unprivileged` runs it as the user nobody when the test runs as root, so that the
    // permissions of files hold for it as they do for any other user.
    HostProcess(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {}, const std::string& errorFile = {}, rlim_t descriptors = 0,
                bool unprivileged = false)
        : m_port(FreePort())
    {
        std::vector<std::string> argv = {program, "--port", std::to_string(m_port)};
        argv.insert(argv.end(), args.begin(), args.end());
        m_pid = fork();
        if (m_pid == 0) {
            for (const std::string& e : env)
                putenv(const_cast<char*>(e.c_str()));
            if (!errorFile.empty()) {
                const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0)
                    dup2(fd, STDERR_FILENO);
            }
            if (descriptors != 0) {
                const rlimit limit{descriptors, descriptors};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            constexpr uid_t kNobody = 65534;
            if (unprivileged && getuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(126);
            std::vector<char*> p;
            for (std::string& a : argv)
                p.push_back(a.data());
            p.push_back(nullptr);
            execv(program.c_str(), p.data());
            _exit(127);
        }
    }

    ~HostProcess() { Stop(); }

    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }

    // Sends a signal to the host (not to its workers).
    void Signal(int sig) const
    {
        if (m_pid > 0 && !m_exited)
            kill(m_pid, sig);
    }

    // Waits until the host accepts connections; false when it ends first or never does.
    bool WaitReady()
    {
        return WaitForPort(m_port, [this] { return Exited(); });
    }

    // Sends SIGTERM and waits for the host to end; its exit status, or -1 when it had to be
    // killed.
    int Stop()
    {
        if (m_pid <= 0)
            return m_status;
        if (!Exited()) {
            kill(m_pid, SIGTERM);
            for (int i = 0; i < 400 && !Exited(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!Exited()) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                m_status = -1;
            }
        }
        m_pid = 0;
        return m_status;
    }

    // Waits (bounded) for the host to end by itself; its exit status, or -1.
    int WaitExit()
    {
        for (int i = 0; i < 400 && !Exited(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Exited() ? Stop() : -1;
    }

private:
    bool Exited()
    {
        if (m_exited)
            return true;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_exited = true;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return m_exited;
    }

    int m_port;
    pid_t m_pid = 0;
    bool m_exited = false;
    int m_status = -1;
};

}  // namespace netglass::test
