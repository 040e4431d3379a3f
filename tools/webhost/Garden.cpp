#include "Garden.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace netglass::webhost {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kFirstBackOff{250};
constexpr std::chrono::milliseconds kLongestBackOff{30000};

struct Worker {
    pid_t pid = 0;  // 0: not running
    Clock::time_point started;
    unsigned quickDeaths = 0;
    bool restartDue = false;
    Clock::time_point restartAt;
};

// Forks the worker; false when the system refuses, with the worker marked for a retry.
bool StartWorker(Worker& w, std::size_t number, const std::function<int()>& serve, bool restart)
{
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(serve());
    if (pid < 0) {
        std::fprintf(stderr, "webhost: worker %zu cannot be started: fork: %s\n", number, std::strerror(errno));
        return false;
    }
    w.pid = pid;
    w.started = Clock::now();
    w.restartDue = false;
    if (restart)
        std::fprintf(stderr, "webhost: worker %zu restarted as pid %d\n", number, static_cast<int>(pid));
    return true;
}

void ScheduleRestart(Worker& w, Clock::time_point now)
{
    w.restartDue = true;
    w.restartAt = now + RestartDelay(w.quickDeaths);
}

void StopAll(const std::vector<Worker>& workers)
{
    for (const Worker& w : workers) {
        if (w.pid > 0)
            kill(w.pid, SIGTERM);
    }
}

}  // namespace

std::chrono::milliseconds RestartDelay(unsigned quickDeaths)
{
    if (quickDeaths == 0)
        return std::chrono::milliseconds(0);
    std::chrono::milliseconds delay = kFirstBackOff;
    for (unsigned i = 1; i < quickDeaths && delay < kLongestBackOff; ++i)
        delay *= 2;
    return std::min(delay, kLongestBackOff);
}

std::string DescribeExit(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return "exited with status " + std::to_string(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus)) {
        const char* name = strsignal(WTERMSIG(waitStatus));
        return "was killed by signal " + std::to_string(WTERMSIG(waitStatus)) + " (" +
               (name != nullptr ? name : "unknown") + ")";
    }
    return "ended (wait status " + std::to_string(waitStatus) + ")";
}

int RunGarden(unsigned processes, const std::function<int()>& serve, const sigset_t& stopSignals)
{
    sigset_t watched = stopSignals;
    sigaddset(&watched, SIGCHLD);
    std::vector<Worker> workers(processes);
    for (std::size_t i = 0; i < workers.size(); ++i) {
        if (!StartWorker(workers[i], i + 1, serve, false)) {
            StopAll(workers);
            workers.clear();  // nothing to restart: the garden never stood
            return 1;
        }
    }

    int status = 0;
    bool stopping = false;
    const auto running = [&] {
        return std::any_of(workers.begin(), workers.end(), [](const Worker& w) { return w.pid > 0; });
    };
    while (!stopping || running()) {
        // Sleep until a signal, or until the next restart is due.
        Clock::time_point wake = Clock::time_point::max();
        for (const Worker& w : workers) {
            if (!stopping && w.restartDue)
                wake = std::min(wake, w.restartAt);
        }
        int sig = -1;
        if (wake == Clock::time_point::max()) {
            if (sigwait(&watched, &sig) != 0)
                sig = -1;
        } else {
            const auto left = std::max(Clock::duration::zero(), wake - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            sig = sigtimedwait(&watched, nullptr, &timeout);
        }
        if (sig > 0 && sig != SIGCHLD && !stopping) {
            stopping = true;
            StopAll(workers);
        }

        int waitStatus = 0;
        pid_t pid;
        while ((pid = waitpid(-1, &waitStatus, WNOHANG)) > 0) {
            const auto it = std::find_if(workers.begin(), workers.end(), [&](const Worker& w) { return w.pid == pid; });
            if (it == workers.end())
                continue;
            Worker& w = *it;
            const std::size_t number = static_cast<std::size_t>(it - workers.begin()) + 1;
            w.pid = 0;
            const bool clean = WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
            if (stopping) {
                if (!clean) {
                    status = 1;
                    std::fprintf(stderr, "webhost: worker %zu (pid %d) %s while stopping\n", number,
                                 static_cast<int>(pid), DescribeExit(waitStatus).c_str());
                }
                continue;
            }
            if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == kExitNotStarted) {
                std::fprintf(stderr, "webhost: worker %zu (pid %d) could not start; stopping the others\n", number,
                             static_cast<int>(pid));
                status = 1;
                stopping = true;
                StopAll(workers);
                continue;
            }
            const Clock::time_point now = Clock::now();
            w.quickDeaths = now - w.started < kSteadyLife ? w.quickDeaths + 1 : 0;
            ScheduleRestart(w, now);
            const auto delay = RestartDelay(w.quickDeaths);
            const std::string when = delay.count() == 0 ? "" : " in " + std::to_string(delay.count()) + " ms";
            std::fprintf(stderr, "webhost: worker %zu (pid %d) %s; restarting it%s\n", number, static_cast<int>(pid),
                         DescribeExit(waitStatus).c_str(), when.c_str());
        }

        if (stopping)
            continue;
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < workers.size(); ++i) {
            Worker& w = workers[i];
            if (w.restartDue && w.restartAt <= now && !StartWorker(w, i + 1, serve, true)) {
                ++w.quickDeaths;
                ScheduleRestart(w, now);
            }
        }
    }
    return status;
}

}  // namespace netglass::webhost
