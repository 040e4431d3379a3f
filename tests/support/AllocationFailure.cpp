/*
 * Replaces the global operator new and delete with versions over malloc and free that count live
 * blocks per thread and can fail one chosen allocation. The guard classes keep no state
 * themselves: they fill in a thread-local plan that Allocate consults, and their destructors
 * switch it off. A thread has one plan, so guards must not overlap: a second one overwrites the
 * first.
 */
#include "support/AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

// Plain values only: these are read by every allocation, from the first on any thread.
struct Plan {
    bool active = false;
    long long at = 0;
    long long seen = 0;
    bool (*when)(const void*) = nullptr;
    const void* context = nullptr;
    bool failed = false;
    std::size_t atLeast = 0;  // only calls for this many bytes or more count
};

thread_local Plan t_plan;
thread_local long long t_outstanding = 0;

void* Allocate(std::size_t size)
{
    Plan& plan = t_plan;
    // The count comes last, so calls that are too small or rejected by `when` don't advance it.
    // With at = 2 the third counted call throws, and seen then stays at 3. `when` runs inside
    // operator new, so it must not allocate.
    if (plan.active && !plan.failed && size >= plan.atLeast && (plan.when == nullptr || plan.when(plan.context)) &&
        plan.seen++ == plan.at) {
        plan.failed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    ++t_outstanding;
    return block;
}

void* AllocateOrNull(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Free(void* block) noexcept
{
    if (block == nullptr)
        return;
    // Lowers the freeing thread's count, even if another thread allocated the block.
    --t_outstanding;
    std::free(block);
}

}  // namespace

namespace netglass::test {

FailAllocation::FailAllocation(long long at, bool (*when)(const void*), const void* context)
{
    // Also resets seen and failed; atLeast stays 0, so every size counts.
    t_plan = Plan{true, at, 0, when, context, false};
}

FailAllocation::~FailAllocation() { t_plan.active = false; }

bool FailAllocation::Failed() const { return t_plan.failed; }

long long FailAllocation::Counted() const { return t_plan.seen; }

FailLargeAllocation::FailLargeAllocation(std::size_t bytes)
{
    t_plan = Plan{};
    t_plan.active = true;
    t_plan.atLeast = bytes;
}

FailLargeAllocation::~FailLargeAllocation() { t_plan.active = false; }

bool FailLargeAllocation::Failed() const { return t_plan.failed; }

AllocationBalance::AllocationBalance() : m_start(t_outstanding) {}

long long AllocationBalance::Outstanding() const { return t_outstanding - m_start; }

}  // namespace netglass::test

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
