#include "about/DibImage.h"

#include "core/MemFile.h"
#include "core/RegularFile.h"
#include "gdi/DC.h"
#include "gdi/Dib.h"
#include "gdi/GdiFunctions.h"
#include "gdi/GdiObjectData.h"
#include "gdi/Palette.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The largest bitmap file the about box reads: the rows of the largest picture that can be
// drawn at 32 bits a pixel, with a megabyte for its headers, colour table and whatever lies
// between them and the rows.
constexpr std::uint64_t kMostFileBytes = 4 * static_cast<std::uint64_t>(netglass::gdi::kMaxBitmapPixels) + (1U << 20);

}  // namespace

CDibImage::~CDibImage() = default;

BOOL CDibImage::Load(LPCTSTR path)
{
    if (path == nullptr)
        return FALSE;
    // Paths made from registry values are written with the old platform's backslashes; the
    // file system here separates with slashes (a doubled separator is harmless).
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    // Only a regular file, opened without waiting: a named pipe in its place would hold the
    // about box before it ever showed. It is read whole, up to what the largest picture that
    // can be drawn takes, and then read as a bitmap file from memory.
    std::optional<std::vector<std::uint8_t>> bytes = netglass::ReadRegularFile(native.c_str(), kMostFileBytes);
    if (!bytes || bytes->size() > std::numeric_limits<UINT>::max())
        return FALSE;
    CMemFile file(bytes->data(), static_cast<UINT>(bytes->size()));
    DWORD size = 0;
    netglass::MallocBlock dib = ReadDibFile(file, size);
    Free();
    if (dib == nullptr)
        return FALSE;
    return SetDib(std::move(dib), size);
}

BOOL CDibImage::SetDib(netglass::MallocBlock dib, DWORD size)
{
    m_palette.reset();
    m_dib = std::move(dib);
    netglass::gdi::DibLayout layout;
    if (m_dib == nullptr || !netglass::gdi::MeasurePackedDib({m_dib.get(), size}, layout))
        return FALSE;
    if (layout.header.topDown)
        return FALSE;
    m_width = layout.header.width;
    m_height = layout.header.height;
    m_source = RECT{0, 0, m_width, m_height};
    m_bitsAt = layout.bitsAt;
    auto palette = std::make_unique<CPalette>();
    if (!CreateDibPalette(m_dib.get(), size, palette.get()))
        return FALSE;
    m_palette = std::move(palette);
    return TRUE;
}

int CDibImage::Draw(CDC* pDC, const RECT& destination)
{
    // Only a DIB that SetDib accepted has a palette; anything else is not drawn.
    if (m_dib == nullptr || m_palette == nullptr || pDC == nullptr)
        return 0;
    const BYTE* bits = m_dib.get() + m_bitsAt;
    CPalette* previous = pDC->SelectPalette(m_palette.get(), TRUE);
    if (previous != nullptr)
        pDC->RealizePalette();
    pDC->SetStretchBltMode(COLORONCOLOR);
    const CRect dst(destination);
    const CRect src(m_source);
    const int rows = ::StretchDIBits(pDC->GetSafeHdc(), dst.left, dst.top, dst.Width(), dst.Height(), src.left, src.top,
                                     src.Width(), src.Height(), bits, reinterpret_cast<const BITMAPINFO*>(m_dib.get()),
                                     DIB_RGB_COLORS, SRCCOPY);
    if (previous != nullptr)
        pDC->SelectPalette(previous, TRUE);
    return rows;
}

void CDibImage::Free()
{
    m_dib.reset();
    m_palette.reset();
}
