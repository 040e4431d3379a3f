#include "about/Dib.h"

#include "core/Exception.h"
#include "core/File.h"
#include "gdi/Palette.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kFileHeaderSize = 14;
constexpr WORD kBitmapType = 0x4D42;  // "BM"

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD ReadDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

struct FreeDeleter {
    void operator()(BYTE* p) const { std::free(p); }
};
using MallocBlock = std::unique_ptr<BYTE, FreeDeleter>;

}  // namespace

DWORD DibHeaderSize(const BYTE* dib)
{
    return ReadDword(dib);
}

LONG DibWidth(const BYTE* dib)
{
    return DibHeaderSize(dib) == kInfoHeaderSize ? static_cast<LONG>(ReadDword(dib + 4)) : ReadWord(dib + 4);
}

LONG DibHeight(const BYTE* dib)
{
    return DibHeaderSize(dib) == kInfoHeaderSize ? static_cast<LONG>(ReadDword(dib + 8)) : ReadWord(dib + 6);
}

WORD DibBitCount(const BYTE* dib)
{
    return DibHeaderSize(dib) == kInfoHeaderSize ? ReadWord(dib + 14) : ReadWord(dib + 10);
}

WORD DibNumColors(const BYTE* dib)
{
    if (DibHeaderSize(dib) == kInfoHeaderSize) {
        const DWORD used = ReadDword(dib + 32);
        if (used != 0)
            return static_cast<WORD>(used & 0xFFFF);
    }
    switch (DibBitCount(dib)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

DWORD PaletteSize(const BYTE* dib)
{
    const DWORD entry = DibHeaderSize(dib) == kInfoHeaderSize ? 4 : 3;
    return static_cast<DWORD>(DibNumColors(dib)) * entry;
}

bool MeasurePackedDib(const BYTE* dib, std::size_t size, DibLayout& layout)
{
    if (dib == nullptr || size < 4)
        return false;
    const DWORD headerSize = DibHeaderSize(dib);
    // Longer info headers than 40 bytes would be misread as core headers; they are refused.
    if ((headerSize != kInfoHeaderSize && headerSize != kCoreHeaderSize) || size < headerSize)
        return false;
    if (headerSize == kInfoHeaderSize && ReadDword(dib + 16) != 0)  // compressed rows
        return false;
    const LONG width = DibWidth(dib);
    const LONG height = DibHeight(dib);
    const WORD bitCount = DibBitCount(dib);
    if (width <= 0 || height == 0 || height == std::numeric_limits<LONG>::min())
        return false;
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    const std::uint64_t tableSize = PaletteSize(dib);
    if (tableSize > size - headerSize)
        return false;
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::uint64_t room = size - headerSize - tableSize;
    if (rowBytes > room || rows > room / rowBytes)
        return false;
    layout.headerSize = headerSize;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    layout.colorCount = DibNumColors(dib);
    layout.tableSize = static_cast<DWORD>(tableSize);
    layout.rowBytes = static_cast<DWORD>(rowBytes);
    layout.bitsSize = static_cast<DWORD>(rowBytes * rows);
    return true;
}

BYTE* ReadDibFile(CFile& file, DWORD& dibSize)
{
    try {
        const ULONGLONG length = file.GetLength();
        BYTE fileHeader[kFileHeaderSize];
        if (file.Read(fileHeader, kFileHeaderSize) < kFileHeaderSize || ReadWord(fileHeader) != kBitmapType)
            return nullptr;
        if (length < kFileHeaderSize || length - kFileHeaderSize > std::numeric_limits<DWORD>::max())
            return nullptr;
        const DWORD rest = static_cast<DWORD>(length - kFileHeaderSize);
        MallocBlock block(static_cast<BYTE*>(std::malloc(rest == 0 ? 1 : rest)));
        if (!block || file.Read(block.get(), rest) < rest)
            return nullptr;

        // The header and table are checked alone first, so that the offset can be judged.
        BYTE* dib = block.get();
        if (rest < 4)
            return nullptr;
        const DWORD headerSize = DibHeaderSize(dib);
        if ((headerSize != kInfoHeaderSize && headerSize != kCoreHeaderSize) || rest < headerSize)
            return nullptr;
        const std::uint64_t tableEnd = static_cast<std::uint64_t>(headerSize) + PaletteSize(dib);
        if (tableEnd > rest)
            return nullptr;
        const DWORD offset = ReadDword(fileHeader + 10);
        std::uint64_t bitsAt = tableEnd;
        if (offset >= kFileHeaderSize && offset - kFileHeaderSize >= tableEnd && offset - kFileHeaderSize < rest)
            bitsAt = offset - kFileHeaderSize;
        if (bitsAt > tableEnd) {
            std::memmove(dib + tableEnd, dib + bitsAt, rest - bitsAt);
        }
        const std::size_t packedSize = static_cast<std::size_t>(rest - (bitsAt - tableEnd));

        DibLayout layout;
        if (!MeasurePackedDib(dib, packedSize, layout))
            return nullptr;
        dibSize = layout.headerSize + layout.tableSize + layout.bitsSize;
        return block.release();
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

BOOL CreateDibPalette(const BYTE* dib, DWORD size, CPalette* palette)
{
    DibLayout layout;
    if (palette == nullptr || !MeasurePackedDib(dib, size, layout))
        return FALSE;
    const bool core = layout.headerSize == kCoreHeaderSize;
    const DWORD n = layout.colorCount;
    DWORD entries = n;
    if (n == 0) {
        if (layout.bitCount != 24)
            return FALSE;
        entries = 256;
    }
    const std::size_t bytes = sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (entries - 1);
    MallocBlock memory(static_cast<BYTE*>(std::malloc(bytes)));
    if (!memory)
        return FALSE;
    auto* lp = reinterpret_cast<LOGPALETTE*>(memory.get());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries);
    PALETTEENTRY* out = lp->palPalEntry;  // entries follow the header in the one block
    if (n > 0) {
        const BYTE* table = dib + layout.headerSize;
        const DWORD step = core ? 3 : 4;
        for (DWORD i = 0; i < n; ++i) {
            const BYTE* e = table + i * step;
            out[i] = PALETTEENTRY{e[2], e[1], e[0], 0};
        }
    } else {
        for (DWORD k = 0; k < 256; ++k)
            out[k] = PALETTEENTRY{static_cast<BYTE>(32 * (k % 8)), static_cast<BYTE>(32 * ((k / 8) % 8)),
                               static_cast<BYTE>(64 * (k / 64)), 0};
    }
    return palette->CreatePalette(lp);
}
