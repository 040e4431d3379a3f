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

// One axis of a transfer, in device pixels. The destination covers [first, first + size) and
// the source [from, from + span); a negative extent counts back from the pixel it starts at:
//
//   extent 5 at 2:  first 2, size 5          extent -5 at 6:  first 2, size 5
//
// Destination pixel first + i reads source pixel from + (2i + 1) span / (2 size), the one
// whose centre lies nearest under its own; i counts from the far end when exactly one of the
// two extents is negative (a mirror).
struct BlitAxis {
    BlitAxis(int at, int extent, int srcAt, int srcExtent)
        : first(extent > 0 ? at : static_cast<std::int64_t>(at) + extent + 1), size(std::llabs(extent)),
          from(srcExtent > 0 ? srcAt : static_cast<std::int64_t>(srcAt) + srcExtent + 1), span(std::llabs(srcExtent)),
          mirror((extent < 0) != (srcExtent < 0))
    {
    }
    // The source pixel of destination pixel p; the caller gives a p of the destination.
    std::int64_t Source(std::int64_t p) const
    {
        std::int64_t i = p - first;
        if (mirror)
            i = size - 1 - i;
        return from + ((2 * i + 1) * span) / (2 * size);
    }
    std::int64_t first, size, from, span;
    bool mirror;
};

// The brush's pixel at device (x, y), its 8 x 8 cell anchored at the device origin. A hatch's
// gaps take the background colour whatever the background mode.
std::uint32_t BrushPixel(const Paint& brush, std::int64_t x, std::int64_t y)
{
    switch (brush.kind) {
    case Paint::Kind::Solid: return brush.color;
    case Paint::Kind::Pattern: return (*brush.pattern)[static_cast<std::size_t>((y & 7) * 8 + (x & 7))];
    case Paint::Kind::Hatch: return ((brush.hatch >> ((y & 7) * 8 + (x & 7))) & 1) ? brush.color : brush.background;
    }
    return 0;
}

// The source of a transfer: its pixels and the source rectangle's corner in them. A device
// that is its own source is read from a copy taken before any pixel is written.
struct BlitSource {
    Surface surface;
    CPoint origin;
    std::vector<std::uint32_t> copy;
};

// False when the source device has no pixels.
bool ReadSource(DeviceImpl& source, bool isDestination, int xSrc, int ySrc, BlitSource& out)
{
    out.surface = source.GetSurface();
    if (!out.surface.IsValid())
        return false;
    out.origin = source.ToDevice(xSrc, ySrc);
    if (isDestination) {
        const Surface& s = out.surface;
        out.copy.assign(s.pixels, s.pixels + static_cast<std::size_t>(s.stride) * s.height);
        out.surface.pixels = out.copy.data();
    }
    return true;
}

// What a transfer writes: each destination pixel becomes rop of itself, its source pixel and
// the brush's pixel.
struct Blit {
    DWORD rop;
    BlitAxis across;
    BlitAxis down;
    const Surface* source;  // null: rop reads no source
    const Paint* brush;     // null: no brush (PATCOPY then leaves the pixels)
};

// Caller: the rop is known and reads a source exactly when the blit gives one.
void Transfer(const Surface& dst, const Region& clip, const Blit& blit)
{
    const DWORD rop = blit.rop;
    const BlitAxis across = blit.across, down = blit.down;
    const bool needSource = blit.source != nullptr;
    const Surface src = needSource ? *blit.source : Surface{};
    const bool hasPattern = blit.brush != nullptr;
    const Paint pat = hasPattern ? *blit.brush : Paint{};
    const CRect box = clip.Box();
    const std::int64_t rowBegin = std::max<std::int64_t>(down.first, box.top);
    const std::int64_t rowEnd = std::min<std::int64_t>(down.first + down.size, box.bottom);
    const std::int64_t colBegin = std::max<std::int64_t>(across.first, box.left);
    const std::int64_t colEnd = std::min<std::int64_t>(across.first + across.size, box.right);
    if (colBegin >= colEnd)
        return;
    // The painter walks the clip's runs; each pixel's value comes from the source and pattern.
    Painter painter(dst, clip, pat, R2_COPYPEN);
    for (std::int64_t py = rowBegin; py < rowEnd; ++py) {
        const std::int64_t sy = needSource ? down.Source(py) : 0;
        std::uint32_t* row = dst.pixels + py * dst.stride;
        painter.ForEachVisible(static_cast<int>(py), static_cast<int>(colBegin), static_cast<int>(colEnd),
                               [&](int a, int b) {
                                   for (std::int64_t px = a; px < b; ++px) {
                                       std::uint32_t s = 0;
                                       if (needSource) {
                                           const std::int64_t sx = across.Source(px);
                                           if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height)
                                               continue;
                                           s = src.pixels[sy * src.stride + sx];
                                       }
                                       std::uint32_t p = 0;
                                       if (rop == PATCOPY) {
                                           if (!hasPattern)
                                               continue;
                                           p = BrushPixel(pat, px, py);
                                       }
                                       row[px] = Rop3(rop, row[px], s, p);
                                   }
                               });
    }
}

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
    BlitSource src;
    if (needSource && !ReadSource(*source->m_impl, source == this, xSrc, ySrc, src))
        return FALSE;
    Paint brush;
    const bool hasBrush = d.BrushPaint(d.state.brush, brush);
    const CPoint o = d.ToDevice(x, y);
    const Blit blit{rop, BlitAxis(o.x, width, src.origin.x, srcWidth), BlitAxis(o.y, height, src.origin.y, srcHeight),
                    needSource ? &src.surface : nullptr, hasBrush ? &brush : nullptr};
    Transfer(d.GetSurface(), d.Clip(), blit);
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
