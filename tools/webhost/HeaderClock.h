#pragma once
// The header timeout: a connection whose request headers have not all arrived within the
// limit is closed, however busily it sends. The daemon's own timeout only counts silence, so
// a client sending one byte a second would hold its connection for ever.
//
// Each connection gets an entry when it opens; the clock runs from then, and again from the
// end of each request on a kept-alive connection, until the headers of the next request are
// in. A thread of the clock looks at the entries a few times a second and shuts down the
// socket of every entry past the limit; the daemon then sees the end of the stream and closes
// the connection as it would for any client that goes away.
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace netglass::webhost {

class HeaderClock {
public:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        int fd;
        Clock::time_point since;
        bool waiting;  // for headers
    };
    using Handle = std::list<Entry>::iterator;

    explicit HeaderClock(std::chrono::seconds limit);
    // Stops the clock's thread.
    ~HeaderClock();
    HeaderClock(const HeaderClock&) = delete;
    HeaderClock& operator=(const HeaderClock&) = delete;

    // A connection on socket `fd` opened: its clock starts.
    Handle Opened(int fd);
    // The connection is closed; its socket must still be open when this is called.
    void Closed(Handle handle);
    // The headers of the connection's request are all in: its clock stops.
    void HeadersIn(Handle handle);
    // The connection's request is done; the clock runs for the next one.
    void RequestDone(Handle handle);

private:
    void Run();

    const Clock::duration m_limit;
    std::mutex m_lock;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::list<Entry> m_entries;
    std::thread m_thread;
};

}  // namespace netglass::webhost
