#pragma once
// Memory that runs out on demand, for tests of what code does then. A test binary that
// compiles AllocationFailure.cpp has its global operator new and delete replaced (over malloc
// and free); outside a FailAllocation they only count what this thread allocates and frees.
#include <cstddef>

namespace netglass::test {

// While it lives, one operator new call of this thread throws std::bad_alloc: the one numbered
// `at` (from 0) among those made while when(context) holds (every call without a `when`).
// Every other call succeeds.
class FailAllocation {
public:
    explicit FailAllocation(long long at, bool (*when)(const void*) = nullptr, const void* context = nullptr);
    ~FailAllocation();
    FailAllocation(const FailAllocation&) = delete;
    FailAllocation& operator=(const FailAllocation&) = delete;

    // Whether the call numbered `at` came (and failed).
    bool Failed() const;
    // How many calls were counted so far (those made while `when` held).
    long long Counted() const;
};

// While it lives, the first operator new call of this thread for `bytes` bytes or more throws
// std::bad_alloc, as when memory has room for small blocks but not for a large one (a bitmap's
// pixels). Every other call succeeds.
class FailLargeAllocation {
public:
    explicit FailLargeAllocation(std::size_t bytes);
    ~FailLargeAllocation();
    FailLargeAllocation(const FailLargeAllocation&) = delete;
    FailLargeAllocation& operator=(const FailLargeAllocation&) = delete;

    // Whether such a call came (and failed).
    bool Failed() const;
};

// The blocks that operator new gave this thread since the balance was made, less those that
// operator delete took back on this thread: what a scenario run wholly inside it leaked.
class AllocationBalance {
public:
    AllocationBalance();
    long long Outstanding() const;

private:
    long long m_start;
};

}  // namespace netglass::test
