/*
 * Holds one packed DIB and paints it stretched through its own palette. Load empties the image,
 * reads the file and passes the bytes to SetDib, which checks them, records the size and row
 * offset and stores the palette last. Draw takes a non-null m_palette as the sign that the other
 * fields describe the DIB held, so it must stay unset until every check has passed.
 */
#include "about/DibImage.h"

#include "gdi/DC.h"
#include "gdi/Dib.h"
#include "gdi/GdiFunctions.h"
#include "gdi/Palette.h"
#include "gdi/PictureFile.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

CDibImage::~CDibImage() = default;

BOOL CDibImage::Load(LPCTSTR path)
{
    Free();
    if (path == nullptr)
        return FALSE;
    // Paths made from registry values are written with the old platform's backslashes; the
    // file system here separates with slashes (a doubled separator is harmless).
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    netglass::gdi::FileDib dib;
    if (!netglass::gdi::ReadBmpDib(native.c_str(), dib))
        return FALSE;
    return SetDib(std::move(dib.bytes));
}

BOOL CDibImage::SetDib(std::vector<std::uint8_t> dib)
{
    m_palette.reset();
    m_dib = std::move(dib);
    netglass::gdi::DibLayout layout;
    // CreateDibPalette takes the size as a DWORD, so a larger vector's size would be cut short by
    // the cast below.
    if (m_dib.empty() || m_dib.size() > std::numeric_limits<DWORD>::max() ||
        !netglass::gdi::MeasurePackedDib(m_dib, layout))
        return FALSE;
    if (layout.header.topDown)
        return FALSE;
    m_width = layout.header.width;
    m_height = layout.header.height;
    m_source = RECT{0, 0, m_width, m_height};
    m_bitsAt = layout.bitsAt;
    auto palette = std::make_unique<CPalette>();
    if (!CreateDibPalette(m_dib.data(), static_cast<DWORD>(m_dib.size()), palette.get()))
        return FALSE;
    m_palette = std::move(palette);
    return TRUE;
}

int CDibImage::Draw(CDC* pDC, const RECT& destination)
{
    // Only a DIB that SetDib accepted has a palette; anything else is not drawn.
    if (m_dib.empty() || m_palette == nullptr || pDC == nullptr)
        return 0;
    const BYTE* bits = m_dib.data() + m_bitsAt;
    CPalette* previous = pDC->SelectPalette(m_palette.get(), TRUE);
    if (previous != nullptr)
        pDC->RealizePalette();
    pDC->SetStretchBltMode(COLORONCOLOR);
    const CRect dst(destination);
    const CRect src(m_source);
    const int rows = ::StretchDIBits(pDC->GetSafeHdc(), dst.left, dst.top, dst.Width(), dst.Height(), src.left, src.top,
                                     src.Width(), src.Height(), bits, reinterpret_cast<const BITMAPINFO*>(m_dib.data()),
                                     DIB_RGB_COLORS, SRCCOPY);
    // Takes m_palette out of the device context, so that Free or the destructor does not delete a
    // palette still selected there.
    if (previous != nullptr)
        pDC->SelectPalette(previous, TRUE);
    return rows;
}

// The size and source rectangle keep their last values; a null GetDib is what shows that the image
// is empty.
void CDibImage::Free()
{
    m_dib = {};
    m_palette.reset();
}
