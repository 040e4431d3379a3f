/*
 * Turns a packed DIB's header and colour table into a logical palette or a single measure.
 * Building a palette measures the whole DIB first, then fills one heap block from the table or a
 * computed colour cube and hands it to the caller's CPalette. The measuring functions parse only
 * the header, afresh on each call, and keep no state.
 */
#include "about/Dib.h"

#include "core/MallocBlock.h"
#include "gdi/Dib.h"
#include "gdi/Palette.h"

#include <cstddef>
#include <cstdlib>

using netglass::MallocBlock;
using netglass::gdi::DibLayout;

BOOL CreateDibPalette(const BYTE* dib, DWORD size, CPalette* palette)
{
    DibLayout layout;
    if (palette == nullptr || dib == nullptr || !netglass::gdi::MeasurePackedDib({dib, size}, layout))
        return FALSE;
    const netglass::gdi::DibHeader& h = layout.header;
    const DWORD n = static_cast<DWORD>(h.colorCount);
    DWORD entries = n;
    if (n == 0) {
        if (h.bitCount != 24)
            return FALSE;
        entries = 256;
    }
    // LOGPALETTE already holds one entry, hence entries - 1: 16 colours take 8 + 4 * 15 = 68
    // bytes.
    const std::size_t bytes = sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (entries - 1);
    MallocBlock memory(static_cast<BYTE*>(std::malloc(bytes)));
    if (!memory)
        return FALSE;
    auto* lp = reinterpret_cast<LOGPALETTE*>(memory.get());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries);
    PALETTEENTRY* out = lp->palPalEntry;  // entries follow the header in the one block
    if (n > 0) {
        const BYTE* table = dib + h.ColorTableAt();
        for (DWORD i = 0; i < n; ++i) {
            // The table stores blue, green, red, so the bytes are swapped into the palette's
            // red-first order.
            const BYTE* e = table + i * static_cast<DWORD>(h.colorEntrySize);
            out[i] = PALETTEENTRY{e[2], e[1], e[0], 0};
        }
    } else {
        // Entry 77, for example, gets red 32 * 5 = 160, green 32 * 1 = 32 and blue 64 * 1 = 64.
        for (DWORD k = 0; k < 256; ++k)
            out[k] = PALETTEENTRY{static_cast<BYTE>(32 * (k % 8)), static_cast<BYTE>(32 * ((k / 8) % 8)),
                                  static_cast<BYTE>(64 * (k / 64)), 0};
    }
    return palette->CreatePalette(lp);
}

namespace {

// The header of a packed DIB, or nothing when there is none to read.
bool ReadHeader(const BYTE* dib, DWORD size, netglass::gdi::DibHeader& header)
{
    return dib != nullptr && netglass::gdi::ParseDibHeader({dib, size}, header);
}

}  // namespace

LONG DibWidth(const BYTE* dib, DWORD size)
{
    netglass::gdi::DibHeader header;
    return ReadHeader(dib, size, header) ? header.width : 0;
}

LONG DibHeight(const BYTE* dib, DWORD size)
{
    netglass::gdi::DibHeader header;
    return ReadHeader(dib, size, header) ? header.height : 0;
}

WORD DibNumColors(const BYTE* dib, DWORD size)
{
    netglass::gdi::DibHeader header;
    // 0 stands both for a bitmap without a table and for a refused header.
    return ReadHeader(dib, size, header) ? static_cast<WORD>(header.colorCount) : 0;
}

DWORD PaletteSize(const BYTE* dib, DWORD size)
{
    netglass::gdi::DibHeader header;
    return ReadHeader(dib, size, header) ? static_cast<DWORD>(header.colorCount * header.colorEntrySize) : 0;
}
