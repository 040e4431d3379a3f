#include "FramedReceive.h"

#include "RequestFramer.h"

#include <microhttpd.h>

#include <dlfcn.h>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <unordered_map>

namespace netglass::webhost {
namespace {

struct Framed {
    explicit Framed(std::size_t maxHeadBytes) : framer(maxHeadBytes) {}
    RequestFramer framer;
    std::optional<HostAnswer> refusal;  // sent at the next read, once the answers before it are out
};

using ReceiveFunction = ssize_t (*)(int, void*, std::size_t, int);

ReceiveFunction RealReceive()
{
    static const auto real = reinterpret_cast<ReceiveFunction>(dlsym(RTLD_NEXT, "recv"));
    return real;
}

// A connection's framer is used by the daemon's thread alone, one read at a time; the lock
// keeps the table whole while connections come and go.
std::mutex g_lock;
std::unordered_map<int, std::unique_ptr<Framed>> g_framed;

// Sends the refusal and ends the stream. The daemon reads only between answers, so every answer
// before this one is out. What the client sent after the refused head is read away, so that
// closing the socket does not reset the connection before the client has read the refusal.
ssize_t Refuse(int fd, Framed& framed)
{
    if (framed.refusal) {
        const std::string bytes = WireAnswer(*framed.refusal);
        framed.refusal.reset();
        (void)send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        shutdown(fd, SHUT_WR);
        char away[4096];
        while (RealReceive()(fd, away, sizeof away, MSG_DONTWAIT) > 0) {}
    }
    return 0;
}

}  // namespace

std::string WireAnswer(const HostAnswer& answer)
{
    const char* reason = MHD_get_reason_phrase_for(answer.status);
    return FormatResponse(answer, reason != nullptr ? reason : "");
}

void FrameConnection(int fd, std::size_t maxHeadBytes)
{
    // A connection that cannot be framed is read by the daemon alone, as it would be without the
    // host's framing.
    try {
        auto framed = std::make_unique<Framed>(maxHeadBytes);
        const std::lock_guard lock(g_lock);
        g_framed[fd] = std::move(framed);
    } catch (const std::exception&) {
        ForgetConnection(fd);
    }
}

void ForgetConnection(int fd)
{
    const std::lock_guard lock(g_lock);
    g_framed.erase(fd);
}

}  // namespace netglass::webhost

// Seen by the daemon's library in place of the C library's recv: the tree builds with hidden
// symbols, and only one that is visible is exported for a shared library to bind to.
extern "C" __attribute__((visibility("default"))) ssize_t recv(int fd, void* buffer, std::size_t size, int flags)
{
    using namespace netglass::webhost;
    const ReceiveFunction real = RealReceive();
    std::unique_lock lock(g_lock);
    const auto found = g_framed.find(fd);
    if (found == g_framed.end() || (flags & MSG_PEEK) != 0) {
        lock.unlock();
        return real(fd, buffer, size, flags);
    }
    Framed& framed = *found->second;
    if (framed.framer.Refused())
        return Refuse(fd, framed);
    const ssize_t n = real(fd, buffer, size, flags);
    if (n <= 0)
        return n;
    RequestFramer::Verdict verdict = framed.framer.Feed(
        std::string_view(static_cast<const char*>(buffer), static_cast<std::size_t>(n)));
    if (!verdict.refusal)
        return n;
    framed.refusal = std::move(verdict.refusal);
    // The bytes before the refused head's last one go to the daemon first, with the requests
    // they complete; the refusal goes out at the next read. The daemon takes a read shorter
    // than it asked for as the end of what is there and waits for the socket to change; ending
    // its reading side is such a change (what the client sent stays readable), so the daemon
    // reads again once the answers before the refusal are out.
    if (verdict.passed != 0) {
        shutdown(fd, SHUT_RD);
        return static_cast<ssize_t>(verdict.passed);
    }
    return Refuse(fd, framed);
}
