#pragma once
// The web garden: a parent process that keeps N worker processes serving on one listening
// socket. A worker that dies is started again (after a back-off when workers keep dying soon
// after their start), and the parent says which one died, how, and that it was restarted. A
// stop signal to the parent is passed on to every worker, which stops gracefully; a parent that
// dies without one (killed) has the system send it to every worker.
#include <chrono>
#include <functional>
#include <signal.h>
#include <string>

namespace netglass::webhost {

// The exit status of a worker that could not start serving (its extension did not load, say):
// starting it again would fail the same way, so the garden stops instead.
constexpr int kExitNotStarted = 1;

// A worker that served at least this long before it died is restarted at once.
constexpr std::chrono::seconds kSteadyLife{10};

// How long to wait before restarting a worker whose last `quickDeaths` deaths each came
// within kSteadyLife of its start: none for 0, then 250 ms doubling with each further quick
// death, at most 30 s.
std::chrono::milliseconds RestartDelay(unsigned quickDeaths);

// How a process ended, from its wait status: "exited with status 3", "was killed by signal 9
// (Killed)".
std::string DescribeExit(int waitStatus);

// Runs `processes` workers, each forked to return `serve()` as its exit status, until one of
// `stopSignals` arrives (they and SIGCHLD must be blocked in the calling thread). Returns 0
// when every worker stopped cleanly, 1 otherwise or when a worker could not start.
int RunGarden(unsigned processes, const std::function<int()>& serve, const sigset_t& stopSignals);

}  // namespace netglass::webhost
