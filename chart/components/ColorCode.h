#pragma once
// The colour code that series and components carry: one int selects a fixed colour, a pen
// style and a hatch style at once, so that neighbouring series differ in all three.
//
//   bit   6 5 4 3 2 1 0
//         . . . . c c c c   colour table entry       (code & 15)
//         . . p p p . . .   pen style table entry    ((code >> 3) & 7)
//         h h h . . . . .   hatch table entry 1-7    ((code >> 4) & 7), 0 means solid
//
// The fields overlap on purpose; the symbol code (bits 0-2) reads the same word again.
#include "core/WinTypes.h"
#include "gdi/GdiTypes.h"

// The colour of the code's low four bits (COLORREF, 0x00BBGGRR).
COLORREF ColorCodeColor(int code);
// The pen style (PS_SOLID ... PS_NULL) of bits 3-5.
int ColorCodePenStyle(int code);
// The hatch style (HS_*) of bits 4-6, or -1 for entry 0, which stands for a solid fill.
int ColorCodeHatch(int code);
