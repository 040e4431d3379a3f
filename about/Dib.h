#pragma once
// Packed device-independent bitmaps for the about box: a bitmap file without its 14-byte file
// header, read from a file, and the logical palette made for one. Their headers and layout are
// read by the drawing layer's one DIB reader (gdi/Dib.h), which also draws them.
#include "core/MallocBlock.h"
#include "core/WinTypes.h"

class CFile;
class CPalette;

// Reads a bitmap file from its start: checks the file header (the letters B and M), reads
// the rest, and returns it as a packed DIB of dibSize bytes, with the rows moved to follow the
// colour table directly. The rows are taken from the file header's offset when that lies
// between the end of the colour table and the end of the file, else from just after the
// colour table. Run-length rows whose header gives no image size run to the end of the file,
// and their length is written into the header, where a packed DIB carries it. Null for a file
// that is short, not a bitmap, truncated or inconsistent, or that cannot be read.
[[nodiscard]] netglass::MallocBlock ReadDibFile(CFile& file, DWORD& dibSize);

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
