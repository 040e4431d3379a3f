#pragma once
// Packed device-independent bitmaps: a bitmap file without its 14-byte file header.
//
//   packed DIB:  header (40-byte info or 12-byte core) | colour table | rows
//
//   info header: size 4 @0, width 4 @4, height 4 @8, planes 2 @12, bit count 2 @14,
//                compression 4 @16, ..., colours used 4 @32; table entries B G R 0
//   core header: size 4 @0, width 2 @4, height 2 @6, planes 2 @8, bit count 2 @10;
//                table entries B G R
//
// Rows are bottom-up for a positive height, each padded to 4 bytes. All fields are
// little-endian and may lie at any address.
#include "core/WinTypes.h"

#include <cstddef>

class CFile;
class CPalette;

// The layout of a packed DIB whose every part lies within its bytes.
struct DibLayout {
    DWORD headerSize = 0;  // 40 or 12
    LONG width = 0;
    LONG height = 0;       // negative for top-down rows
    WORD bitCount = 0;
    DWORD colorCount = 0;  // entries in the colour table
    DWORD tableSize = 0;   // bytes of the colour table
    DWORD rowBytes = 0;
    DWORD bitsSize = 0;    // rowBytes times the number of rows
};

// Checks a packed DIB of size bytes: a 40- or 12-byte header, uncompressed rows of 1, 4, 8,
// 16, 24 or 32 bits, a non-zero width and height, and colour table and rows within the
// bytes. False for anything else; nothing outside the bytes is read.
[[nodiscard]] bool MeasurePackedDib(const BYTE* dib, std::size_t size, DibLayout& layout);

// Reads a bitmap file from its start: checks the file header (the letters B and M), reads
// the rest, and returns it as a packed DIB in a block from malloc (the caller frees it) of
// dibSize bytes, with the rows moved to follow the colour table directly. The rows are
// taken from the file header's offset when that lies between the end of the colour table and
// the end of the file, else from just after the colour table. Null for a file that is short,
// not a bitmap, truncated or inconsistent, or that cannot be read.
[[nodiscard]] BYTE* ReadDibFile(CFile& file, DWORD& dibSize);

// The header fields by header kind; dib must hold at least its header.
LONG DibWidth(const BYTE* dib);
LONG DibHeight(const BYTE* dib);
WORD DibBitCount(const BYTE* dib);
DWORD DibHeaderSize(const BYTE* dib);
// The number of colour-table entries: a non-zero colours-used field of an info header
// (modulo 65536), else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
WORD DibNumColors(const BYTE* dib);
// Bytes of the colour table: entries times 4 after an info header, times 3 after a core one.
DWORD PaletteSize(const BYTE* dib);

// Makes a logical palette for a checked packed DIB of size bytes and attaches it to
// palette: its colour table in order, or for 24 bits without a table the colour cube of 8
// reds, 8 greens and 4 blues (red fastest). FALSE for other bitmaps (16 or 32 bits without a
// table), a DIB that does not pass MeasurePackedDib, a null palette or a failed creation.
BOOL CreateDibPalette(const BYTE* dib, DWORD size, CPalette* palette);
