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
// (the largest chart a URL asks for, 8 variables x 65,535 polls, frees some 200 MB of small
// blocks, spread over an arena where the system cannot take them back by itself):
// MemoryKeeper gives that back. It can give back only what the request no longer uses, so an
// extension keeps nothing of a request beyond what the next one reuses, at a bounded size
// (Graphlet's chart object keeps the items of a chart of a few thousand at most).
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
constexpr std::size_t ArenasFor(unsigned poolThreads) { return std::min(poolThreads, 1024u) + 2; }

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

// The bytes the allocator has handed out and not had back, mapped blocks included.
inline std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Gives the free memory of every arena back to the system, but for kKeptPerArena at the top of
// the main one.
inline void GiveBackFreeMemory() { malloc_trim(kKeptPerArena); }

// Keeps the promise above after large requests. The process's resident memory after a
// request is held against its level: what it was right after memory was last given back.
// Grown by more than the arenas may keep, the free memory of every arena goes back to the
// system. A common request finds the memory it needs kept, and costs one read of the
// process's status.
//
// A give-back made while other requests run cannot give back what they still use, and their
// memory then counts in the level, though it becomes free memory as they end. Such a level
// is provisional when the memory in use at the time exceeded what is in use with no request
// running by more than the arenas may keep: until the next give-back, each request's end
// also asks the allocator how much is in use, and once that has fallen by more than the
// arenas may keep, the freed memory goes back too. So a give-back during a large request
// does not stop the one that its end needs.
class MemoryKeeper {
public:
    // What the keeper reads and does: the process's own, unless a test stands in for them.
    struct Probes {
        std::size_t (*resident)();
        std::size_t (*inUse)();
        void (*giveBack)();
    };
    static constexpr Probes kProcess{&ResidentBytes, &HeapInUse, &GiveBackFreeMemory};

    explicit MemoryKeeper(unsigned poolThreads, Probes probes = kProcess)
        : m_probes(probes), m_allowance(ArenasFor(poolThreads) * static_cast<std::size_t>(kKeptPerArena)),
          m_level(probes.resident()), m_quietInUse(probes.inUse())
    {
    }
    MemoryKeeper(const MemoryKeeper&) = delete;
    MemoryKeeper& operator=(const MemoryKeeper&) = delete;

    // One request's run, from before it allocates to after its memory is freed, when the
    // keeper looks at the process's memory.
    class Call {
    public:
        explicit Call(MemoryKeeper& keeper) : m_keeper(keeper) { ++keeper.m_running; }
        ~Call() { m_keeper.Finished(); }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        MemoryKeeper& m_keeper;
    };

private:
    void Finished()
    {
        --m_running;
        if (!m_provisional.load() && m_probes.resident() <= m_level.load() + m_allowance)
            return;
        // One thread at a time; the next one looks again, since the memory it freed may have
        // gone back with the other's.
        const std::lock_guard turn(m_giving);
        if (!MemoryToGiveBack())
            return;
        m_probes.giveBack();
        m_level = m_probes.resident();
        m_inUseAtLevel = m_probes.inUse();
        if (m_running.load() == 0) {
            m_quietInUse = m_inUseAtLevel;
            m_provisional = false;
        } else {
            m_provisional = m_inUseAtLevel > m_quietInUse + m_allowance;
        }
    }

    // Called with m_giving held.
    bool MemoryToGiveBack() const
    {
        if (m_probes.resident() > m_level.load() + m_allowance)
            return true;
        return m_provisional.load() && m_probes.inUse() + m_allowance < m_inUseAtLevel;
    }

    const Probes m_probes;
    const std::size_t m_allowance;
    std::atomic<std::size_t> m_level;
    std::atomic<bool> m_provisional{false};
    std::atomic<unsigned> m_running{0};
    std::mutex m_giving;
    // Guarded by m_giving: the bytes in use at the last give-back, and at the last one made
    // while no request ran.
    std::size_t m_inUseAtLevel = 0;
    std::size_t m_quietInUse;
};

}  // namespace netglass::webhost
