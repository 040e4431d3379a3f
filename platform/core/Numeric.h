#pragma once
// The two ways the system turns a computed coordinate into a device int. Both saturate at
// the int range and send NaN to 0, so no input can make a conversion undefined.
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
constexpr int RoundToInt(double v)
{
    return TruncToInt(v + 0.5);
}

}  // namespace netglass
