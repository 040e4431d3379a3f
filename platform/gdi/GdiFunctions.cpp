/*
 * Offers the handle-style GDI calls as thin functions over the drawing classes: a DC handle is
 * used directly as a CDC pointer, and a null one becomes the call's failure value. Palette, region
 * and brush handles are wrapped through FromHandle before they reach the CDC. The DIB functions do
 * more of the work here. Incoming bits are decoded to 32-bit pixels, top row first, and then
 * stretched from a temporary memory DC or copied into a bitmap, while GetDIBits packs a bitmap's
 * pixels back into DIB rows.
 */
#include "gdi/GdiFunctions.h"

#include "gdi/DeviceImpl.h"
#include "gdi/Dib.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

using namespace netglass::gdi;

HDC CreateCompatibleDC(HDC reference)
{
    // Null when memory runs out, as when the device cannot be made.
    std::unique_ptr<CDC> dc(new (std::nothrow) CDC);
    if (!dc || !dc->CreateCompatibleDC(reference))
        return nullptr;
    // Ownership passes to the caller, who ends it with DeleteDC; on the failure path above the
    // unique_ptr frees the half-made DC.
    return dc.release();
}

BOOL DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE;
    delete dc;
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) { return dc ? dc->GetDeviceCaps(index) : 0; }
int SaveDC(HDC dc) { return dc ? dc->SaveDC() : 0; }
BOOL RestoreDC(HDC dc, int saved) { return dc ? dc->RestoreDC(saved) : FALSE; }
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return dc ? dc->SelectObject(object) : nullptr; }

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (!dc)
        return nullptr;
    // The depth comes from the DC itself, so the bitmap matches what that DC reports for
    // BITSPIXEL.
    return CreateBitmap(width, height, 1, static_cast<UINT>(dc->GetDeviceCaps(BITSPIXEL)), nullptr);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground)
{
    if (!dc || !palette)
        return nullptr;
    CPalette* old = dc->SelectPalette(CPalette::FromHandle(palette), forceBackground);
    return old ? static_cast<HPALETTE>(*old) : nullptr;
}

UINT RealizePalette(HDC dc) { return dc ? dc->RealizePalette() : 0; }

int GetClipRgn(HDC dc, HRGN dest)
{
    // The three results are distinct: -1 for unusable arguments, 0 when no clip is set (dest is
    // left as it was), 1 when the clip has been copied to dest.
    if (!dc || !dest || !dc->m_hDC)
        return -1;
    DeviceImpl& d = *netglass::gdi::DeviceAccess::Impl(dc);
    if (!d.state.clip)
        return 0;
    dest->region = *d.state.clip;
    return 1;
}

int SelectClipRgn(HDC dc, HRGN region) { return dc ? dc->SelectClipRgn(CRgn::FromHandle(region)) : ERROR; }

int ExtSelectClipRgn(HDC dc, HRGN region, int mode)
{
    return dc ? dc->SelectClipRgn(region ? CRgn::FromHandle(region) : nullptr, mode) : ERROR;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    return dc && region && brush ? dc->FillRgn(CRgn::FromHandle(region), CBrush::FromHandle(brush)) : FALSE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int w, int h)
{
    return dc && region && brush ? dc->FrameRgn(CRgn::FromHandle(region), CBrush::FromHandle(brush), w, h) : FALSE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size)
{
    if (!dc || !text || !size || count < 0)
        return FALSE;
    *size = dc->GetTextExtent(text, count);
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) { return dc ? dc->GetTextMetrics(metrics) : FALSE; }

namespace {

// The header and colour table of info, sized from the header itself.
std::span<const std::uint8_t> InfoBytes(const BITMAPINFO* info, DibHeader& h)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(info);
    const std::uint32_t size = info->bmiHeader.biSize;
    // Only the header is parsed here, with at least 4 bytes offered so that the size field can be
    // read even when biSize is 0. The span returned afterwards is longer, reaching to the end of
    // the colour table, whose place is known only once h is filled.
    if (!ParseDibHeader({p, std::max<std::size_t>(size, 4)}, h))
        return {};
    // The caller's BITMAPINFO holds the masks and the colour table after the header.
    return {p, h.TableEnd()};
}

// Decodes a caller's BITMAPINFO and bits; false when the header or the bits are unusable. The
// caller's rows are as long as the header says, so run-length rows must have their length.
bool DecodeCallerDib(const BITMAPINFO* info, const void* bits, DibHeader& h, DecodedImage& img)
{
    const auto infoBytes = InfoBytes(info, h);
    // InfoBytes must run first because it fills h, and imageBytes then sets how far the caller's
    // bits are read.
    return !infoBytes.empty() && h.imageBytes != 0 &&
           DecodeDibBits(h, infoBytes, {static_cast<const std::uint8_t*>(bits), h.imageBytes}, img);
}

}  // namespace

// Decodes the whole DIB into a temporary bitmap and lets StretchBlt do the scaling and the raster
// operation. In a bottom-up DIB of 10 rows, ySrc 2 with srcHeight 3 gives top 10 - 2 - 3 = 5, so
// rows 5 to 7 are taken. Success returns the number of source rows, not of rows drawn.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!dc || !bits || !info || usage != DIB_RGB_COLORS)
        return 0;
    DibHeader h;
    DecodedImage img;
    if (!DecodeCallerDib(info, bits, h, img))
        return 0;
    // The source rectangle of a bottom-up DIB counts its rows from the bottom.
    const int top = h.topDown ? ySrc : h.height - ySrc - srcHeight;
    CDC mem;
    if (!mem.CreateCompatibleDC(dc))
        return 0;
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(img.width, img.height, 1, 32, nullptr))
        return 0;
    // The decoded pixels replace the bitmap's own without a copy; this fits because the bitmap was
    // made with the image's width and height.
    static_cast<HBITMAP>(bitmap)->pixels = std::move(img.pixels);
    // The device lets go of the bitmap on every path, before the bitmap goes.
    const CDCStateGuard selection(&mem);
    mem.SelectObject(&bitmap);
    const BOOL ok = dc->StretchBlt(x, y, width, height, &mem, xSrc, top, srcWidth, srcHeight, rop);
    return ok ? std::abs(srcHeight) : 0;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT count, void* bits, BITMAPINFO* info, UINT usage)
{
    if (!dc || !bitmap || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& hdr = info->bmiHeader;
    if (hdr.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    // Without a buffer this is a size query: the header is filled in, a depth of 0 becomes 32, and
    // the height is returned.
    if (!bits) {
        hdr.biWidth = bitmap->width;
        hdr.biHeight = bitmap->height;
        hdr.biPlanes = 1;
        if (hdr.biBitCount == 0)
            hdr.biBitCount = 32;
        hdr.biCompression = BI_RGB;
        hdr.biSizeImage = static_cast<DWORD>(((static_cast<std::size_t>(bitmap->width) * hdr.biBitCount + 31) / 32) *
                                             4 * static_cast<std::size_t>(bitmap->height));
        return bitmap->height;
    }
    if (hdr.biBitCount != 24 && hdr.biBitCount != 32)
        return 0;
    const bool topDown = hdr.biHeight < 0;
    const int w = bitmap->width, h = bitmap->height;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes. The width is the bitmap's, not the header's, and the caller's buffer must have
    // room for that.
    const std::size_t rowBytes = ((static_cast<std::size_t>(w) * hdr.biBitCount + 31) / 32) * 4;
    const UINT last = std::min<UINT>(start + count, static_cast<UINT>(h));
    auto* out = static_cast<std::uint8_t*>(bits);
    int done = 0;
    for (UINT line = start; line < last; ++line) {
        // DIB line 0 is the bottom row of a bottom-up DIB.
        const int row = topDown ? static_cast<int>(line) : h - 1 - static_cast<int>(line);
        const std::uint32_t* src = bitmap->pixels.data() + static_cast<std::size_t>(row) * w;
        // Output is placed relative to start, so the first line asked for lands at the beginning
        // of the buffer.
        std::uint8_t* dst = out + rowBytes * (line - start);
        // Clears the row padding and, at 32 bits, the fourth byte of each pixel, which the loop
        // below does not write.
        std::memset(dst, 0, rowBytes);
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(x) * (hdr.biBitCount / 8);
            dst[at] = src[x] & 0xFF;
            dst[at + 1] = (src[x] >> 8) & 0xFF;
            dst[at + 2] = (src[x] >> 16) & 0xFF;
        }
        ++done;
    }
    return done;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT count, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (!bitmap || !bits || !info || usage != DIB_RGB_COLORS)
        return 0;
    DibHeader h;
    DecodedImage img;
    if (!DecodeCallerDib(info, bits, h, img))
        return 0;
    const int w = std::min(img.width, bitmap->width);
    int done = 0;
    for (UINT line = start; line < start + count && line < static_cast<UINT>(img.height); ++line) {
        const int srcRow = h.topDown ? static_cast<int>(line) : img.height - 1 - static_cast<int>(line);
        const int dstRow = h.topDown ? static_cast<int>(line) : bitmap->height - 1 - static_cast<int>(line);
        // An image taller than the bitmap has lines with no row to go to; they are skipped and not
        // counted in the result.
        if (dstRow < 0 || dstRow >= bitmap->height)
            continue;
        std::copy_n(img.pixels.data() + static_cast<std::size_t>(srcRow) * img.width, w,
                    bitmap->pixels.data() + static_cast<std::size_t>(dstRow) * bitmap->width);
        ++done;
    }
    return done;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage)
{
    if (!header || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(header->biWidth, height, 1, 32, nullptr))
        return nullptr;
    // Null when memory for the decoded rows runs out, as when they cannot be read.
    try {
        // Every row must be set: a header of height -20 asks for 20 rows, and an info with only 16
        // yields 16 and so null. Without CBM_INIT the bits are not read at all.
        if ((init & CBM_INIT) && SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bits, info, usage) != height)
            return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Detach hands the bitmap to the caller; otherwise the local CBitmap would still own it on
    // return.
    return static_cast<HBITMAP>(bitmap.Detach());
}
