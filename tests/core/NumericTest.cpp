/*
 * Tables of edge values for the conversions from double and long long to int, and for division
 * rounded up. Values beyond the int range are expected to stop at INT_MIN or INT_MAX instead of
 * wrapping, and NaN becomes 0. Results are compared as exact integers, without a tolerance.
 */
#include "core/Numeric.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

TEST(Numeric, TruncAndRoundSaturate)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double v;
        int trunc;
        // Half is added and the sum is cut toward zero: 2.5 gives 3.0 and then 3, while -2.7 gives
        // -2.2 and then -2. For the int minimum the sum is -2147483647.5, which ends one above
        // INT_MIN.
        int round;
    };
    const Case cases[] = {
        {"positive fraction", 2.7, 2, 3},
        {"positive half", 2.5, 2, 3},
        {"below half", 2.49, 2, 2},
        {"negative fraction", -2.7, -2, -2},
        {"negative half goes up", -9.5, -9, -9},
        // -9.4 + 0.5 = -8.9, truncated toward zero: the engine's rule, not nearest.
        {"negative below half", -9.4, -9, -8},
        {"small negative", -0.7, 0, 0},
        {"zero", 0.0, 0, 0},
        {"int max", 2147483647.0, INT_MAX, INT_MAX},
        {"huge", 1e300, INT_MAX, INT_MAX},
        {"int min", -2147483648.0, INT_MIN, -2147483647},
        {"just above int min", -2147483647.9, -2147483647, -2147483647},
        {"huge negative", -1e300, INT_MIN, INT_MIN},
        {"infinity", kInf, INT_MAX, INT_MAX},
        {"minus infinity", -kInf, INT_MIN, INT_MIN},
        {"nan", kNaN, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(netglass::TruncToInt(c.v), c.trunc);
        EXPECT_EQ(netglass::RoundToInt(c.v), c.round);
    }
    // Compiles only while RoundToInt can be evaluated at compile time.
    static_assert(netglass::RoundToInt(-9.5) == -9);
}

TEST(Numeric, WideIntegersSaturate)
{
    struct Case {
        const char* name;
        // Wider than int, so the rows just outside its range can be written: 1LL + INT_MAX is
        // added in 64 bits, where INT_MAX + 1 would overflow.
        long long v;
        int clamped;
    };
    const Case cases[] = {
        {"inside", -12345, -12345},
        {"int max", INT_MAX, INT_MAX},
        {"just above int max", 1LL + INT_MAX, INT_MAX},
        {"int min", INT_MIN, INT_MIN},
        {"just below int min", -1LL + INT_MIN, INT_MIN},
        {"long long max", LLONG_MAX, INT_MAX},
        {"long long min", LLONG_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(netglass::ClampToInt(c.v), c.clamped);
    }
}

TEST(Numeric, CeilDivRoundsUpForEitherSign)
{
    struct Case {
        const char* name;
        long long a;
        long long b;
        // The quotient rounded toward plus infinity: 7 / 3 is 2.33 and gives 3, while -7 / 3 is
        // -2.33 and gives -2.
        long long ceiling;
    };
    const Case cases[] = {
        {"zero", 0, 3, 0},
        {"a whole step", 6, 3, 2},
        {"past a step", 7, 3, 3},
        {"below a step", -7, 3, -2},
        {"a whole step below", -6, 3, -2},
        {"a step of one", -5, 1, -5},
        // a window's first offset at the int range's end, stepped by one and by two
        {"int max by one", INT_MAX, 1, INT_MAX},
        {"int max by two", INT_MAX, 2, 1LL + INT_MAX / 2},
        // no sum that could leave 64 bits
        {"long long max", LLONG_MAX, 2, LLONG_MAX / 2 + 1},
        {"long long min", LLONG_MIN, 2, LLONG_MIN / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(netglass::CeilDiv(c.a, c.b), c.ceiling);
    }
}

}  // namespace
