#include "about/DibImage.h"

#include "core/File.h"
#include "gdi/DC.h"
#include "gdi/GdiFunctions.h"
#include "gdi/Palette.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <limits>

CDibImage::~CDibImage()
{
    Free();
}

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
    BYTE* dib = ReadDibFile(file, size);
    file.Abort();
    Free();
    if (dib == nullptr)
        return FALSE;
    return SetDib(dib, size);
}

BOOL CDibImage::SetDib(BYTE* dib, DWORD size)
{
    delete m_palette;
    m_palette = nullptr;
    if (dib != m_dib) {
        std::free(m_dib);
        m_dib = dib;
        m_dibSize = dib != nullptr ? size : 0;
    }
    DibLayout layout;
    if (dib == nullptr || !MeasurePackedDib(dib, size, layout))
        return FALSE;
    if (static_cast<DWORD>(layout.width) > 0x7FFFFFFF || static_cast<DWORD>(layout.height) > 0x7FFFFFFF)
        return FALSE;
    m_width = layout.width;
    m_height = layout.height;
    m_source = RECT{0, 0, m_width, m_height};
    auto* palette = new CPalette;
    if (!CreateDibPalette(dib, size, palette)) {
        delete palette;
        return FALSE;
    }
    m_palette = palette;
    return TRUE;
}

int CDibImage::Draw(CDC* pDC, const RECT& destination)
{
    // Only a DIB that SetDib accepted has a palette; anything else is not drawn.
    if (m_dib == nullptr || m_palette == nullptr || pDC == nullptr)
        return 0;
    const BYTE* bits = m_dib + DibHeaderSize(m_dib) + PaletteSize(m_dib);
    CPalette* previous = pDC->SelectPalette(m_palette, TRUE);
    if (previous != nullptr)
        pDC->RealizePalette();
    pDC->SetStretchBltMode(COLORONCOLOR);
    const CRect dst(destination);
    const CRect src(m_source);
    const int rows = ::StretchDIBits(pDC->GetSafeHdc(), dst.left, dst.top, dst.Width(), dst.Height(), src.left,
                                     src.top, src.Width(), src.Height(), bits,
                                     reinterpret_cast<const BITMAPINFO*>(m_dib), DIB_RGB_COLORS, SRCCOPY);
    if (previous != nullptr)
        pDC->SelectPalette(previous, TRUE);
    return rows;
}

void CDibImage::Free()
{
    std::free(m_dib);
    m_dib = nullptr;
    m_dibSize = 0;
    delete m_palette;
    m_palette = nullptr;
}
