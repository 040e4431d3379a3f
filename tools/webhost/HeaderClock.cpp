#include "HeaderClock.h"

#include <sys/socket.h>

namespace netglass::webhost {
namespace {

// How often the entries are looked at: a late connection is cut within this much past its limit.
constexpr std::chrono::milliseconds kSweepInterval{250};

}  // namespace

HeaderClock::HeaderClock(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { Run(); }) {}

HeaderClock::~HeaderClock()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_thread.join();
}

HeaderClock::Handle HeaderClock::Opened(int fd)
{
    std::lock_guard lock(m_lock);
    return m_entries.insert(m_entries.end(), Entry{fd, Clock::now(), true});
}

void HeaderClock::Closed(Handle handle)
{
    std::lock_guard lock(m_lock);
    m_entries.erase(handle);
}

void HeaderClock::HeadersIn(Handle handle)
{
    std::lock_guard lock(m_lock);
    handle->waiting = false;
}

void HeaderClock::RequestDone(Handle handle)
{
    std::lock_guard lock(m_lock);
    handle->waiting = true;
    handle->since = Clock::now();
}

void HeaderClock::Run()
{
    std::unique_lock lock(m_lock);
    while (!m_stop.wait_for(lock, kSweepInterval, [this] { return m_stopping; })) {
        const Clock::time_point now = Clock::now();
        for (Entry& e : m_entries) {
            if (e.waiting && now - e.since >= m_limit) {
                // The daemon reports a connection closed (Closed, under this lock) before it
                // closes the socket: an entry still here names its connection's socket.
                shutdown(e.fd, SHUT_RDWR);
                e.waiting = false;
            }
        }
    }
}

}  // namespace netglass::webhost
