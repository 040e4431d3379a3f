#pragma once
// The comparison functions that the drawers hand to qsort. Each returns -1, 0 or 1; values
// that do not compare (a NaN) count as equal, so a sort never sees an inconsistent order.

// Ascending doubles (the stacked bars).
int CompareAscending(const void* a, const void* b);
// Descending doubles (3D bars, rooftops, platform scales, areas, bubbles); equal values
// answer 0.
int CompareDescending(const void* a, const void* b);
// Records whose second int is their drawing order, ascending (the pie's slices).
int CompareByOrder(const void* a, const void* b);
