/*
 * Orders elements for qsort through untyped pointers, so the array's element layout must match
 * what the chosen function casts to.
 */
#include "chart/drawers/CompareValues.h"

int CompareAscending(const void* a, const void* b)
{
    const double x = *static_cast<const double*>(a);
    const double y = *static_cast<const double*>(b);
    // Only a NaN differs from itself, so x != x detects one.
    if (x == y || x != x || y != y)
        return 0;
    return x > y ? 1 : -1;
}

int CompareDescending(const void* a, const void* b)
{
    const double x = *static_cast<const double*>(a);
    const double y = *static_cast<const double*>(b);
    if (x == y || x != x || y != y)
        return 0;
    return x >= y ? -1 : 1;
}

int CompareByOrder(const void* a, const void* b)
{
    // The record's first int is ignored: {9, 2} sorts before {1, 5}.
    const int x = static_cast<const int*>(a)[1];
    const int y = static_cast<const int*>(b)[1];
    if (x == y)
        return 0;
    // Comparing, unlike returning x - y, cannot overflow for ints far apart.
    return x > y ? 1 : -1;
}
