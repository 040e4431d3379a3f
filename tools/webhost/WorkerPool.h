#pragma once
// A fixed set of threads that run posted jobs in order of arrival. The web host runs its
// extension calls here, so that however many connections are open, only these threads call
// an extension (and allocate for it).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace netglass::webhost {

class WorkerPool {
public:
    // Starts `threads` threads (at least one).
    explicit WorkerPool(unsigned threads);
    // Runs what is queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues a job; it runs on one of the pool's threads. A job must not throw.
    void Post(std::function<void()> job);

private:
    void Run();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace netglass::webhost
