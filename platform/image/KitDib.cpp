/*
 * Loads a picture from a device bitmap or from BMP data, and encodes it back to BMP. Creating from
 * an HBITMAP, Read and ReadFromMemory each empty the picture first and end in SetPixels, so a
 * failed load leaves no old pixels behind. The two readers pass m_error to the decoder for the
 * reason; Create reports only FALSE.
 */
#include "image/KitDib.h"

#include "gdi/Dib.h"
#include "gdi/PictureFile.h"
#include "image/FileBytes.h"

#include <utility>

BOOL KitDib::Create(CBitmap* bitmap, CDC* dc) { return bitmap ? Create(static_cast<HBITMAP>(*bitmap), dc) : FALSE; }

BOOL KitDib::Create(HBITMAP bitmap, CDC* dc)
{
    Clear();
    if (!bitmap || !dc)
        return FALSE;
    BITMAPINFO info{};
    // With no buffer and a bit count of 0, GetDIBits only fills in the header, which gives the
    // size to allocate for.
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    if (!GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS))
        return FALSE;
    const int width = info.bmiHeader.biWidth, height = info.bmiHeader.biHeight;
    if (width < 1 || height < 1)
        return FALSE;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biHeight = -height;  // top-down rows, as the image keeps them
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * height);
    // Fewer rows copied than asked for counts as failure, so a partly filled buffer is never kept.
    if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS) != height)
        return FALSE;
    // The fourth byte of a 32-bit DIB pixel carries no colour; clearing it keeps the 0x00RRGGBB
    // form, as 0xFF123456 becomes 0x00123456.
    for (std::uint32_t& p : rows)
        p &= 0x00FFFFFF;
    return SetPixels(width, height, std::move(rows));
}

int KitDib::Read(LPCSTR path)
{
    Clear();
    netglass::gdi::DecodedImage img;
    if (!netglass::gdi::ReadBmpFile(path, img, &m_error))
        return 0;
    return SetPixels(img.width, img.height, std::move(img.pixels)) ? 1 : 0;
}

BOOL KitDib::ReadFromMemory(std::span<const std::uint8_t> data)
{
    Clear();
    // Refused from its header, before its rows are decoded.
    netglass::gdi::DibHeader header;
    // The DIB header follows the 14-byte file header. The product is taken in 64 bits, since 65536
    // x 65536 would overflow an int. A header that does not parse falls through to DecodeBmpFile.
    if (data.size() > 14 && netglass::gdi::ParseDibHeader(data.subspan(14), header) &&
        std::int64_t{header.width} * header.height > netglass::gdi::kMaxPicturePixels) {
        m_error = "picture too large";
        return FALSE;
    }
    netglass::gdi::DecodedImage img;
    if (!netglass::gdi::DecodeBmpFile(data, img, &m_error))
        return FALSE;
    return SetPixels(img.width, img.height, std::move(img.pixels));
}

BOOL KitDib::Write(CFile* file) const
{
    if (IsEmpty())
        return FALSE;
    const auto bytes = netglass::gdi::EncodeBmpFile(m_width, m_height, Pixels().data());
    return netglass::image::WriteBytes(file, bytes) ? TRUE : FALSE;
}
