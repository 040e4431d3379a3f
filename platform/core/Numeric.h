#pragma once
// The ways the system turns a computed coordinate into a device int. All saturate at the int
// range, and the double ones send NaN to 0, so no input can make a conversion undefined.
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

}  // namespace netglass
