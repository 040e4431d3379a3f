#pragma once
// Checks for misuse by our own code. In builds without NDEBUG a failed ASSERT prints where it
// failed and aborts, and TRACE prints to standard error; otherwise both vanish. VERIFY always
// evaluates its expression and checks it like ASSERT.
#include <cstdio>
#include <cstdlib>

namespace netglass {
[[noreturn]] inline void AssertFailed(const char* expr, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expr);
    std::abort();
}
}  // namespace netglass

#ifndef NDEBUG
#define ASSERT(f) ((f) ? (void)0 : ::netglass::AssertFailed(#f, __FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define TRACE(...) ((void)std::fprintf(stderr, __VA_ARGS__))
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#endif
#define ASSERT_VALID(p) ASSERT((p) != nullptr)
