/*
 * Tests the decision whether a request has taken too long to come in, which depends on its phase,
 * its age and the body bytes received so far. Every time is computed back from one fixed instant,
 * so nothing sleeps and the limits can be checked to the millisecond.
 */
#include "tools/webhost/RequestClock.h"

#include <gtest/gtest.h>

using namespace netglass::webhost;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

TEST(RequestClock, WhenARequestIsLate)
{
    using Phase = RequestClock::Phase;
    const RequestLimits limits{seconds(10), seconds(30), 1000};
    struct Case {
        const char* name;
        Phase phase;
        milliseconds sinceStart;  // how long the request has been coming in
        milliseconds sinceBody;   // of which its body
        std::uint64_t bodyBytes;
        bool late;
    };
    // Limits are inclusive: headers are fine at 9999 ms and late at 10000. After the 5 second
    // grace the rate is measured from the body's start, grace included, so 19 seconds need 19000
    // bytes and 18999 is late.
    const Case cases[] = {
        {"headers within their time", Phase::Headers, milliseconds(9999), milliseconds(0), 0, false},
        {"headers past it", Phase::Headers, milliseconds(10000), milliseconds(0), 0, true},
        {"a slow body is given its grace", Phase::Body, milliseconds(6000), milliseconds(4999), 0, false},
        {"then held to the rate", Phase::Body, milliseconds(6000), milliseconds(5000), 4999, true},
        {"a body at the rate", Phase::Body, milliseconds(6000), milliseconds(5000), 5000, false},
        {"a body that keeps the rate over time", Phase::Body, milliseconds(20000), milliseconds(19000), 19000, false},
        {"a body that fell behind", Phase::Body, milliseconds(20000), milliseconds(19000), 18999, true},
        {"a fast body past the whole request's time", Phase::Body, milliseconds(30000), milliseconds(29000), 1000000,
         true},
        {"a request all in never is", Phase::In, milliseconds(100000), milliseconds(100000), 0, false},
    };
    const RequestClock::Clock::time_point now{seconds(1000)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ages are subtracted from the same now, so sinceBody may not exceed sinceStart.
        const RequestClock::Entry entry{-1, now - c.sinceStart, c.phase, now - c.sinceBody, c.bodyBytes};
        EXPECT_EQ(RequestClock::Late(entry, limits, now), c.late);
    }
    // Without a minimum rate only the whole request's time counts.
    const RequestLimits anyRate{seconds(10), seconds(30), 0};
    // No bytes in 28 seconds would fail any positive rate, yet 29 seconds is still under the 30
    // allowed.
    const RequestClock::Entry slow{-1, now - seconds(29), Phase::Body, now - seconds(28), 0};
    EXPECT_FALSE(RequestClock::Late(slow, anyRate, now));
}

}  // namespace
