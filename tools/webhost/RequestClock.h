#pragma once
// The clock of each request until it is all in: the daemon's own timeout only counts silence,
// so a client sending one byte every few seconds would hold its connection for ever, in its
// headers or in its body. Three limits cut such a connection:
//   - the header timeout: the request's headers must all be in within it;
//   - the request timeout: its headers and its body must all be in within it;
//   - the body rate: a body that, once it has been coming in for kBodyRateGrace, has averaged
//     fewer bytes a second than the minimum rate is too slow to wait for.
// The clock of a connection runs from its opening, and again from the end of each request on
// a kept-alive connection, until the request is all in; it stands still while the request
// runs and its answer is sent.
//
// A thread of the clock looks at the entries a few times a second and shuts down the socket
// of every entry past a limit; the daemon then sees the end of the stream and closes the
// connection as it would for any client that goes away.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>

namespace netglass::webhost {

// How long a body may come in before its rate is held against the minimum (--help says it too).
constexpr std::chrono::seconds kBodyRateGrace{5};

struct RequestLimits {
    std::chrono::seconds headers{10};
    std::chrono::seconds whole{30};
    std::uint64_t minBodyBytesPerSecond = 1024;  // 0: no minimum
};

class RequestClock {
public:
    using Clock = std::chrono::steady_clock;
    enum class Phase { Headers, Body, In };
    struct Entry {
        int fd;
        Clock::time_point since;  // the request's start
        Phase phase;
        Clock::time_point bodySince;  // the end of its headers
        std::uint64_t bodyBytes;
    };
    using Handle = std::list<Entry>::iterator;

    explicit RequestClock(RequestLimits limits);
    // Stops the clock's thread.
    ~RequestClock();
    RequestClock(const RequestClock&) = delete;
    RequestClock& operator=(const RequestClock&) = delete;

    // A connection on socket `fd` opened: its clock starts.
    Handle Opened(int fd);
    // The connection is closed; its socket must still be open when this is called.
    void Closed(Handle handle);
    // The headers of the connection's request are all in; its body, if any, comes next.
    void HeadersIn(Handle handle);
    // `bytes` more of the body came in.
    void BodyBytes(Handle handle, std::uint64_t bytes);
    // The request is all in: its clock stops.
    void RequestIn(Handle handle);
    // The connection's request is done; the clock runs for the next one.
    void RequestDone(Handle handle);

    // Whether an entry is past a limit at `now` (the rule the clock's thread applies).
    static bool Late(const Entry& entry, const RequestLimits& limits, Clock::time_point now);

private:
    void Run();

    const RequestLimits m_limits;
    std::mutex m_lock;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::list<Entry> m_entries;
    std::thread m_thread;
};

}  // namespace netglass::webhost
