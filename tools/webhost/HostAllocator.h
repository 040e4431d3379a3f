#pragma once
// The web host's allocator settings. Every chart request allocates and frees a few megabytes
// (the chart's bitmap, the copy of its pixels for the encoder). Handed back to the system after
// each request, they must be faulted in again by the next one, which costs more than drawing
// the chart; kept in the process, the next request reuses them.
//
// What is kept is bounded: the allocator makes one arena per thread that allocates for
// requests (the worker pool's, the daemon's and the main thread) and no more, and each arena
// keeps at most kKeptPerArena of free memory; so a process keeps at most (threads + 2) times
// that, however many connections it serves.
#include <algorithm>
#include <malloc.h>

namespace netglass::webhost {

// Enough for the largest chart's bitmap and the copy of its pixels.
constexpr int kKeptPerArena = 8 * 1024 * 1024;

// Call before any thread starts. Allocations up to kKeptPerArena come from the arenas.
inline void BoundAllocator(unsigned poolThreads)
{
    mallopt(M_ARENA_MAX, static_cast<int>(std::min(poolThreads, 1024u)) + 2);
    mallopt(M_MMAP_THRESHOLD, kKeptPerArena);
    mallopt(M_TRIM_THRESHOLD, kKeptPerArena);
}

}  // namespace netglass::webhost
