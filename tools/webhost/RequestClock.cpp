#include "RequestClock.h"

#include <sys/socket.h>

namespace netglass::webhost {
namespace {

// How often the entries are looked at: a late connection is cut within this much past its limit.
constexpr std::chrono::milliseconds kSweepInterval{250};

}  // namespace

RequestClock::RequestClock(RequestLimits limits) : m_limits(limits), m_thread([this] { Run(); }) {}

RequestClock::~RequestClock()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_thread.join();
}

RequestClock::Handle RequestClock::Opened(int fd)
{
    std::lock_guard lock(m_lock);
    const Clock::time_point now = Clock::now();
    return m_entries.insert(m_entries.end(), Entry{fd, now, Phase::Headers, now, 0});
}

void RequestClock::Closed(Handle handle)
{
    std::lock_guard lock(m_lock);
    m_entries.erase(handle);
}

void RequestClock::HeadersIn(Handle handle)
{
    std::lock_guard lock(m_lock);
    handle->phase = Phase::Body;
    handle->bodySince = Clock::now();
    handle->bodyBytes = 0;
}

void RequestClock::BodyBytes(Handle handle, std::uint64_t bytes)
{
    std::lock_guard lock(m_lock);
    handle->bodyBytes += bytes;
}

void RequestClock::RequestIn(Handle handle)
{
    std::lock_guard lock(m_lock);
    handle->phase = Phase::In;
}

void RequestClock::RequestDone(Handle handle)
{
    std::lock_guard lock(m_lock);
    handle->phase = Phase::Headers;
    handle->since = Clock::now();
}

bool RequestClock::Late(const Entry& e, const RequestLimits& limits, Clock::time_point now)
{
    switch (e.phase) {
    case Phase::Headers: return now - e.since >= limits.headers || now - e.since >= limits.whole;
    case Phase::Body: {
        if (now - e.since >= limits.whole)
            return true;
        const auto coming = std::chrono::duration_cast<std::chrono::milliseconds>(now - e.bodySince);
        if (limits.minBodyBytesPerSecond == 0 || coming < kBodyRateGrace)
            return false;
        // Bytes times 1000 against the rate times the milliseconds: no division, no rounding.
        return e.bodyBytes * 1000 < limits.minBodyBytesPerSecond * static_cast<std::uint64_t>(coming.count());
    }
    case Phase::In: break;
    }
    return false;
}

void RequestClock::Run()
{
    std::unique_lock lock(m_lock);
    while (!m_stop.wait_for(lock, kSweepInterval, [this] { return m_stopping; })) {
        const Clock::time_point now = Clock::now();
        for (Entry& e : m_entries) {
            if (Late(e, m_limits, now)) {
                // The daemon reports a connection closed (Closed, under this lock) before it
                // closes the socket: an entry still here names its connection's socket.
                shutdown(e.fd, SHUT_RDWR);
                e.phase = Phase::In;
            }
        }
    }
}

}  // namespace netglass::webhost
