/*
 * Turns a colour code into a colour, pen style and hatch by masking bits into three fixed tables.
 * The masks keep the index inside its table for any int, so higher codes wrap around.
 */
#include "chart/components/ColorCode.h"

namespace {

constexpr COLORREF kColors[16] = {
    0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x000080, 0x008080,
    0x800000, 0x800080, 0x0080FF, 0x80FF00, 0xFF0080, 0xFF8000, 0x8000FF, 0x00FF80,
};

constexpr int kPenStyles[8] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_SOLID, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};

constexpr int kHatches[8] = {-1,           HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS,
                             HS_FDIAGONAL, HS_HORIZONTAL, HS_VERTICAL, HS_DIAGCROSS};

}  // namespace

COLORREF ColorCodeColor(int code) { return kColors[code & 15]; }

// Code 21 gives colour entry 5, pen entry 2 (PS_DOT) and hatch entry 1 (HS_BDIAGONAL).
int ColorCodePenStyle(int code) { return kPenStyles[(code >> 3) & 7]; }

int ColorCodeHatch(int code) { return kHatches[(code >> 4) & 7]; }
