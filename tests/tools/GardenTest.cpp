/*
 * Checks how long to wait before restarting a worker that died, and the text that describes its
 * end. The delays come from a plain table, while the exit texts are made from real wait statuses
 * of forked children.
 */
#include "tools/webhost/Garden.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace netglass::webhost;
using std::chrono::milliseconds;

namespace {

TEST(Garden, RestartsBackOffWhileWorkersKeepDying)
{
    struct Case {
        const char* name;
        unsigned quickDeaths;
        milliseconds delay;
    };
    // The delay is 250 ms doubled per further quick death: five give 250 * 16 = 4000. Eight would
    // give 32000, so the 30000 cap applies.
    const Case cases[] = {
        {"a worker that served a while comes back at once", 0, milliseconds(0)},
        {"the first quick death", 1, milliseconds(250)},
        {"doubles", 2, milliseconds(500)},
        {"and doubles", 5, milliseconds(4000)},
        {"up to the longest wait", 8, milliseconds(30000)},
        {"and no further", 1000, milliseconds(30000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RestartDelay(c.quickDeaths), c.delay);
    }
}

// The wait status of a child that ends as `end` says.
template <typename End> int StatusOf(End end)
{
    const pid_t pid = fork();
    if (pid == 0) {
        end();
        // _exit keeps the child from running the test process's exit handlers or flushing its
        // copied output buffers.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(Garden, SaysHowAWorkerEnded)
{
    EXPECT_EQ(DescribeExit(StatusOf([] { _exit(3); })), "exited with status 3");
    EXPECT_EQ(DescribeExit(StatusOf([] { raise(SIGKILL); })), "was killed by signal 9 (Killed)");
}

}  // namespace
