#pragma once
// The web host's allocator settings. Every chart request allocates and frees a few megabytes
// (the chart's bitmap, the copy of its pixels for the encoder). Handed back to the system after
// each request, they must be faulted in again by the next one, which costs more than drawing
// the chart; kept in the process, the next request reuses them.
#include <malloc.h>

namespace netglass::webhost {

// Allocations up to this size come from the heap, and the heap keeps this much free memory.
constexpr int kKeptAllocationBytes = 32 * 1024 * 1024;

inline void KeepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, kKeptAllocationBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptAllocationBytes);
}

}  // namespace netglass::webhost
