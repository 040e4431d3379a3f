/*
 * Holds a picture as a reference-counted vector of constant pixels, so sharing one copies no
 * pixels. SetPixels and Share both clear the image before they check their input, and set the
 * sides and m_pixels together; GetPixel's index relies on the two agreeing. CreateBitmap copies
 * the pixels out into a new bitmap.
 */
#include "image/KitImage.h"

#include "gdi/GdiObjectData.h"

#include <algorithm>

const std::vector<std::uint32_t>& KitImage::Pixels() const
{
    // A static empty vector gives the returned reference something to refer to when there are no
    // pixels.
    static const std::vector<std::uint32_t> kNone;
    return m_pixels ? *m_pixels : kNone;
}

COLORREF KitImage::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || IsEmpty())
        return 0;
    // Rows lie end to end: in an image 3 wide, (1, 2) is element 2 * 3 + 1 = 7.
    return netglass::gdi::ToColor((*m_pixels)[static_cast<std::size_t>(y) * m_width + x]);
}

BOOL KitImage::Share(const KitImage& other)
{
    Clear();
    if (other.IsEmpty())
        return FALSE;
    m_width = other.m_width;
    m_height = other.m_height;
    m_pixels = other.m_pixels;
    return TRUE;
}

BOOL KitImage::SetPixels(int width, int height, std::vector<std::uint32_t> pixels)
{
    Clear();
    if (width < 1 || height < 1 || width > netglass::gdi::kMaxBitmapSide || height > netglass::gdi::kMaxBitmapSide ||
        pixels.size() != static_cast<std::size_t>(width) * height)
        return FALSE;
    m_width = width;
    m_height = height;
    m_pixels = std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels));
    return TRUE;
}

HBITMAP KitImage::CreateBitmap(CDC* dc) const
{
    if (IsEmpty())
        return nullptr;
    HBITMAP b = CreateCompatibleBitmap(dc, m_width, m_height);
    // Falls back to a plain 32-bit bitmap when none can be made for dc.
    if (!b)
        b = ::CreateBitmap(m_width, m_height, 1, 32, nullptr);
    if (b)
        std::copy(m_pixels->begin(), m_pixels->end(), b->pixels.begin());
    return b;
}

void KitImage::Clear()
{
    m_width = m_height = 0;
    m_pixels.reset();
}
