#include "about/DibImage.h"

#include "core/File.h"
#include "gdi/DC.h"
#include "gdi/Dib.h"
#include "gdi/GdiFunctions.h"
#include "gdi/Palette.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

CDibImage::~CDibImage() = default;

BOOL CDibImage::Load(LPCTSTR path)
{
    if (path == nullptr)
        return FALSE;
    // Paths made from registry values are written with the old platform's backslashes; the
    // file system here separates with slashes (a doubled separator is harmless).
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    CFile file;
    if (!file.Open(native.c_str(), CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    DWORD size = 0;
    netglass::MallocBlock dib = ReadDibFile(file, size);
    file.Abort();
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
