#pragma once
// The web host's allocator settings. Every chart request allocates and frees a few megabytes
// (the chart's bitmap, the copy of its pixels for the encoder). Handed back to the system after
// each request, they must be faulted in again by the next one, which costs more than drawing
// the chart; kept in the process, the next request reuses them.
//
// What is kept is bounded: the allocator makes one arena per thread that allocates for
// requests (the worker pool's, the daemon's and the main thread) and no more, and each arena
// keeps at most kKeptPerArena of free memory; so a process keeps at most (threads + 2) times
// that, however many connections it serves. The arenas would keep more after a large request
// (a chart of 65,535 polls frees tens of megabytes of small blocks, spread over an arena where
// the system cannot take them back by itself): MemoryKeeper gives that back.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <malloc.h>
#include <mutex>
#include <unistd.h>

namespace netglass::webhost {

// Enough for the largest chart's bitmap and the copy of its pixels.
constexpr int kKeptPerArena = 8 * 1024 * 1024;

// The arenas of a process whose pool has `poolThreads` threads.
constexpr std::size_t ArenasFor(unsigned poolThreads)
{
    return std::min(poolThreads, 1024u) + 2;
}

// Call before any thread starts. Allocations up to kKeptPerArena come from the arenas.
inline void BoundAllocator(unsigned poolThreads)
{
    mallopt(M_ARENA_MAX, static_cast<int>(ArenasFor(poolThreads)));
    mallopt(M_MMAP_THRESHOLD, kKeptPerArena);
    mallopt(M_TRIM_THRESHOLD, kKeptPerArena);
}

// The process's resident memory in bytes; 0 when it cannot be read.
inline std::size_t ResidentBytes()
{
    std::size_t pages = 0;
    std::size_t resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu %zu", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Keeps the promise above after large requests. The process's resident memory after a
// request is held against what it was when memory was last given back: grown by more than
// the arenas may keep, the free memory of every arena goes back to the system. A common
// request finds the memory it needs kept, and costs one read of the process's status.
class MemoryKeeper {
public:
    explicit MemoryKeeper(unsigned poolThreads)
        : m_allowance(ArenasFor(poolThreads) * static_cast<std::size_t>(kKeptPerArena)), m_level(ResidentBytes())
    {
    }

    // Call once a request's memory is freed.
    void AfterRequest()
    {
        if (ResidentBytes() <= m_level.load() + m_allowance)
            return;
        // One thread at a time; the next one looks again, since the memory it freed may have
        // gone back with the other's.
        const std::lock_guard turn(m_giving);
        if (ResidentBytes() <= m_level.load() + m_allowance)
            return;
        malloc_trim(kKeptPerArena);
        m_level = ResidentBytes();
    }

private:
    const std::size_t m_allowance;
    std::atomic<std::size_t> m_level;
    std::mutex m_giving;
};

}  // namespace netglass::webhost
