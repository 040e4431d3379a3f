#pragma once
// The ways the system turns a computed coordinate into a device int. All saturate at the int
// range, and the double ones send NaN to 0, so no input can make a conversion undefined. And
// the one rounding up of a division, done without a sum that could overflow.
#include <climits>

namespace netglass {

// Truncation toward zero: 2.7 -> 2, -2.7 -> -2.
constexpr int TruncToInt(double v)
{
    if (v != v)
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(v);
}

// Adds 0.5, then truncates toward zero, negative values included: 2.5 -> 3, -9.5 -> -9,
// -9.7 -> -9, -0.7 -> 0. This is what the drawing code calls rounding.
constexpr int RoundToInt(double v) { return TruncToInt(v + 0.5); }

// Integer arithmetic done wide (sums and products of device coordinates), narrowed back to
// an int at the int range.
constexpr int ClampToInt(long long v)
{
    if (v >= INT_MAX)
        return INT_MAX;
    if (v <= INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// A device coordinate moved by a wide offset, narrowed back at the int range.
constexpr int SatAdd(int a, long long b) { return ClampToInt(a + b); }

// The ceiling of a / b for b > 0, of any sign of a: the first step of b at or past a, counted
// in steps (a window walked by a step from its start, a crossing rounded toward the next row).
constexpr long long CeilDiv(long long a, long long b) { return a / b + (a % b > 0 ? 1 : 0); }

}  // namespace netglass
