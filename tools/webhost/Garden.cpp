#include "Garden.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/prctl.h>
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
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A worker ends with the garden: left behind by a parent that was killed, it would
        // keep serving and hold the port, and the garden started again could not bind it.
        // Told to stop, it stops as on any stop signal.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
            _exit(kExitNotStarted);
        _exit(serve());
    }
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

namespace {

// The parent's side of the garden: its workers, and what it does when a signal comes.
class GardenParent {
public:
    GardenParent(unsigned processes, const std::function<int()>& serve) : m_workers(processes), m_serve(serve) {}

    // Starts every worker; false (with those started stopped again) when one cannot be.
    bool StartAll();
    // Waits for a signal or for the next restart that is due; the signal, or -1 for none.
    int Wait(const sigset_t& watched) const;
    // Begins the stop: every worker is asked to stop, none is restarted any more.
    void Stop();
    // Collects every worker that ended, and schedules its restart unless the garden stops.
    void Reap();
    // Starts again every worker whose restart is due.
    void RestartDue();

    bool Stopping() const { return m_stopping; }
    bool Running() const
    {
        return std::any_of(m_workers.begin(), m_workers.end(), [](const Worker& w) { return w.pid > 0; });
    }
    int Status() const { return m_status; }

private:
    void Ended(std::size_t number, pid_t pid, int waitStatus);

    std::vector<Worker> m_workers;
    const std::function<int()>& m_serve;
    bool m_stopping = false;
    int m_status = 0;
};

bool GardenParent::StartAll()
{
    for (std::size_t i = 0; i < m_workers.size(); ++i) {
        if (!StartWorker(m_workers[i], i + 1, m_serve, false)) {
            StopAll(m_workers);
            m_workers.clear();  // nothing to restart: the garden never stood
            return false;
        }
    }
    return true;
}

int GardenParent::Wait(const sigset_t& watched) const
{
    Clock::time_point wake = Clock::time_point::max();
    for (const Worker& w : m_workers) {
        if (!m_stopping && w.restartDue)
            wake = std::min(wake, w.restartAt);
    }
    int sig = -1;
    if (wake == Clock::time_point::max()) {
        if (sigwait(&watched, &sig) != 0)
            sig = -1;
        return sig;
    }
    const auto left = std::max(Clock::duration::zero(), wake - Clock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    return sigtimedwait(&watched, nullptr, &timeout);
}

void GardenParent::Stop()
{
    if (m_stopping)
        return;
    m_stopping = true;
    StopAll(m_workers);
}

void GardenParent::Reap()
{
    int waitStatus = 0;
    pid_t pid;
    while ((pid = waitpid(-1, &waitStatus, WNOHANG)) > 0) {
        const auto it = std::find_if(m_workers.begin(), m_workers.end(), [&](const Worker& w) { return w.pid == pid; });
        if (it == m_workers.end())
            continue;
        it->pid = 0;
        Ended(static_cast<std::size_t>(it - m_workers.begin()) + 1, pid, waitStatus);
    }
}

void GardenParent::Ended(std::size_t number, pid_t pid, int waitStatus)
{
    Worker& w = m_workers[number - 1];
    const bool clean = WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
    if (m_stopping) {
        if (!clean) {
            m_status = 1;
            std::fprintf(stderr, "webhost: worker %zu (pid %d) %s while stopping\n", number, static_cast<int>(pid),
                         DescribeExit(waitStatus).c_str());
        }
        return;
    }
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == kExitNotStarted) {
        std::fprintf(stderr, "webhost: worker %zu (pid %d) could not start; stopping the others\n", number,
                     static_cast<int>(pid));
        m_status = 1;
        Stop();
        return;
    }
    const Clock::time_point now = Clock::now();
    w.quickDeaths = now - w.started < kSteadyLife ? w.quickDeaths + 1 : 0;
    ScheduleRestart(w, now);
    const auto delay = RestartDelay(w.quickDeaths);
    const std::string when = delay.count() == 0 ? "" : " in " + std::to_string(delay.count()) + " ms";
    std::fprintf(stderr, "webhost: worker %zu (pid %d) %s; restarting it%s\n", number, static_cast<int>(pid),
                 DescribeExit(waitStatus).c_str(), when.c_str());
}

void GardenParent::RestartDue()
{
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < m_workers.size(); ++i) {
        Worker& w = m_workers[i];
        if (w.restartDue && w.restartAt <= now && !StartWorker(w, i + 1, m_serve, true)) {
            ++w.quickDeaths;
            ScheduleRestart(w, now);
        }
    }
}

}  // namespace

int RunGarden(unsigned processes, const std::function<int()>& serve, const sigset_t& stopSignals)
{
    sigset_t watched = stopSignals;
    sigaddset(&watched, SIGCHLD);
    GardenParent garden(processes, serve);
    if (!garden.StartAll())
        return 1;
    while (!garden.Stopping() || garden.Running()) {
        const int sig = garden.Wait(watched);
        if (sig > 0 && sig != SIGCHLD)
            garden.Stop();
        garden.Reap();
        if (!garden.Stopping())
            garden.RestartDue();
    }
    return garden.Status();
}

}  // namespace netglass::webhost
