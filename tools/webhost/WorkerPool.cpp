/*
 * Worker threads share one queue under one lock: Post appends a job and wakes one thread, Run
 * takes out the oldest, and the destructor sets the flag that lets the threads end once the queue
 * is empty.
 */
#include "WorkerPool.h"

#include <algorithm>

namespace netglass::webhost {

WorkerPool::WorkerPool(unsigned threads)
{
    m_threads.reserve(std::max(threads, 1u));
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        m_threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void WorkerPool::Post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_one();
}

void WorkerPool::Run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;  // stopping, and nothing left to run
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Called with the lock released, so jobs can run side by side and a job may itself call
        // Post.
        job();
    }
}

}  // namespace netglass::webhost
