#pragma once
// Packed device-independent bitmaps for the about box (a bitmap file without its 14-byte file
// header, as the drawing layer's picture reader reads one): the logical palette made for one
// and its measures. Their headers and layout are read by the drawing layer's one DIB reader
// (gdi/Dib.h), which also draws them.
#include "core/WinTypes.h"

class CPalette;

// Makes a logical palette for a packed DIB of size bytes and attaches it to palette: its
// colour table in order, or for 24 bits without a table the colour cube of 8 reds, 8 greens
// and 4 blues (red fastest). FALSE for other bitmaps (16 or 32 bits without a table), a DIB
// that does not measure within its bytes, a null palette or a failed creation.
BOOL CreateDibPalette(const BYTE* dib, DWORD size, CPalette* palette);

// The measures of a packed DIB of size bytes, read from its header: its width and height (the
// height always positive), the entries of its colour table (the colours-used field when set,
// else 2, 16 or 256 for 1, 4 or 8 bits, else 0) and the table's size in bytes (4 an entry after
// an info header, 3 after a core header). Each is 0 for a null, short or refused header; the
// size is taken so that no header is read beyond the bytes that hold it.
LONG DibWidth(const BYTE* dib, DWORD size);
LONG DibHeight(const BYTE* dib, DWORD size);
WORD DibNumColors(const BYTE* dib, DWORD size);
DWORD PaletteSize(const BYTE* dib, DWORD size);
