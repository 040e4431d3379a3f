// Block transfers: BitBlt, StretchBlt and PatBlt with the raster operations the system uses.
#include "gdi/DC.h"

#include "gdi/DeviceImpl.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace netglass::gdi;

namespace {

std::uint32_t Rop3(DWORD rop, std::uint32_t dst, std::uint32_t src, std::uint32_t pat)
{
    switch (rop) {
    case SRCCOPY: return src;
    case SRCPAINT: return dst | src;
    case SRCAND: return dst & src;
    case SRCINVERT: return dst ^ src;
    case PATCOPY: return pat;
    case BLACKNESS: return 0;
    case WHITENESS: return 0x00FFFFFF;
    default: return dst;
    }
}

bool KnownRop(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT || rop == PATCOPY ||
           rop == BLACKNESS || rop == WHITENESS;
}

bool UsesSource(DWORD rop) { return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT; }

}  // namespace

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     DWORD rop)
{
    DeviceImpl& d = *m_impl;
    d.Record("StretchBlt", {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, static_cast<int>(rop)});
    if (!m_hDC || !KnownRop(rop) || width == 0 || height == 0)
        return FALSE;
    const bool needSource = UsesSource(rop);
    if (needSource && (!source || !source->m_hDC || srcWidth == 0 || srcHeight == 0))
        return FALSE;
    if (!d.Draws())
        return TRUE;
    Surface src{};
    CPoint so;
    std::vector<std::uint32_t> copy;
    if (needSource) {
        DeviceImpl& s = *source->m_impl;
        src = s.GetSurface();
        if (!src.IsValid())
            return FALSE;
        so = s.ToDevice(xSrc, ySrc);
        if (source == this) {
            // Overlapping source and destination: read from a copy.
            copy.assign(src.pixels, src.pixels + static_cast<std::size_t>(src.stride) * src.height);
            src.pixels = copy.data();
        }
    }
    Paint pat;
    const bool hasPattern = d.BrushPaint(d.state.brush, pat);
    const Surface dst = d.GetSurface();
    const CPoint o = d.ToDevice(x, y);
    // Destination columns [dx0, dx1) map to source columns by nearest pixel centre; negative
    // sizes mirror.
    const std::int64_t aw = std::llabs(width), ah = std::llabs(height);
    const std::int64_t dx0 = width > 0 ? o.x : static_cast<std::int64_t>(o.x) + width + 1;
    const std::int64_t dy0 = height > 0 ? o.y : static_cast<std::int64_t>(o.y) + height + 1;
    const bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
    const std::int64_t sw = std::llabs(srcWidth), sh = std::llabs(srcHeight);
    const std::int64_t sx0 = srcWidth > 0 ? so.x : static_cast<std::int64_t>(so.x) + srcWidth + 1;
    const std::int64_t sy0 = srcHeight > 0 ? so.y : static_cast<std::int64_t>(so.y) + srcHeight + 1;
    const Region& clip = d.Clip();
    const CRect box = clip.Box();
    const std::int64_t rowBegin = std::max<std::int64_t>(dy0, box.top), rowEnd = std::min<std::int64_t>(dy0 + ah, box.bottom);
    const std::int64_t colBegin = std::max<std::int64_t>(dx0, box.left), colEnd = std::min<std::int64_t>(dx0 + aw, box.right);
    if (colBegin >= colEnd)
        return TRUE;
    // The painter walks the clip's runs; each pixel's value comes from the source and pattern.
    Painter painter(dst, clip, pat, R2_COPYPEN);
    for (std::int64_t py = rowBegin; py < rowEnd; ++py) {
        std::int64_t iy = py - dy0;
        if (mirrorY)
            iy = ah - 1 - iy;
        const std::int64_t sy = sy0 + (needSource ? ((2 * iy + 1) * sh) / (2 * ah) : 0);
        std::uint32_t* row = dst.pixels + py * dst.stride;
        painter.ForEachVisible(static_cast<int>(py), static_cast<int>(colBegin), static_cast<int>(colEnd), [&](int a, int b) {
            for (std::int64_t px = a; px < b; ++px) {
                std::uint32_t s = 0;
                if (needSource) {
                    std::int64_t ix = px - dx0;
                    if (mirrorX)
                        ix = aw - 1 - ix;
                    const std::int64_t sx = sx0 + ((2 * ix + 1) * sw) / (2 * aw);
                    if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height)
                        continue;
                    s = src.pixels[sy * src.stride + sx];
                }
                std::uint32_t p = 0;
                if (rop == PATCOPY) {
                    if (!hasPattern)
                        continue;
                    switch (pat.kind) {
                    case Paint::Kind::Solid: p = pat.color; break;
                    case Paint::Kind::Pattern: p = (*pat.pattern)[static_cast<std::size_t>((py & 7) * 8 + (px & 7))]; break;
                    case Paint::Kind::Hatch:
                        p = ((pat.hatch >> ((py & 7) * 8 + (px & 7))) & 1) ? pat.color : ToPixel(d.state.bkColor);
                        break;
                    }
                }
                row[px] = Rop3(rop, row[px], s, p);
            }
        });
    }
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    DeviceImpl& d = *m_impl;
    d.Record("BitBlt", {x, y, width, height, xSrc, ySrc, static_cast<int>(rop)});
    const RecordingPause pause(d);
    return width > 0 && height > 0 ? StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop) : FALSE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    DeviceImpl& d = *m_impl;
    d.Record("PatBlt", {x, y, width, height, static_cast<int>(rop)});
    if (UsesSource(rop))
        return FALSE;
    const RecordingPause pause(d);
    return StretchBlt(x, y, width, height, nullptr, 0, 0, width, height, rop);
}
