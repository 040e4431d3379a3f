/*
 * Writes clipped spans and coverage rows into a 32-bit surface. Fill hands each span to FillSpan,
 * ForEachVisible cuts it into the runs the clip shows, and PaintRun writes a run by the paint's
 * kind and the mix mode; a solid copy within a simple clip takes a direct loop instead. Blend
 * shares the clipping but weighs the paint's colour by coverage. The clip is the sole bound on the
 * rows and columns written.
 */
#include "gdi/Painter.h"

#include "gdi/GdiTypes.h"

#include <algorithm>

namespace netglass::gdi {

// Each row takes one byte, row 0 lowest: HS_HORIZONTAL gives 0xFF and HS_VERTICAL gives
// 0x0101010101010101.
std::uint64_t HatchMask(int hatch)
{
    std::uint64_t m = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (hatch) {
            case HS_HORIZONTAL: on = y == 0; break;
            case HS_VERTICAL: on = x == 0; break;
            case HS_FDIAGONAL: on = x == y; break;      // falling left to right
            case HS_BDIAGONAL: on = x + y == 7; break;  // rising left to right
            case HS_CROSS: on = x == 0 || y == 0; break;
            case HS_DIAGCROSS: on = x == y || x + y == 7; break;
            default: break;
            }
            // y * 8 + x reaches 63, so the shifted one has to be 64 bits wide.
            if (on)
                m |= std::uint64_t{1} << (y * 8 + x);
        }
    return m;
}

std::uint32_t Mix(int rop2, std::uint32_t d, std::uint32_t p)
{
    // Inverting sets the unused top byte as well; the mask clears it, so R2_NOTCOPYPEN turns
    // 0x0000FF into 0xFFFF00.
    constexpr std::uint32_t kMask = 0x00FFFFFF;
    switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(d | p) & kMask;
    case R2_MASKNOTPEN: return d & ~p & kMask;
    case R2_NOTCOPYPEN: return ~p & kMask;
    case R2_MASKPENNOT: return p & ~d & kMask;
    case R2_NOT: return ~d & kMask;
    case R2_XORPEN: return (d ^ p) & kMask;
    case R2_NOTMASKPEN: return ~(d & p) & kMask;
    case R2_MASKPEN: return d & p;
    case R2_NOTXORPEN: return ~(d ^ p) & kMask;
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return (d | ~p) & kMask;
    case R2_MERGEPENNOT: return (p | ~d) & kMask;
    case R2_MERGEPEN: return d | p;
    case R2_WHITE: return kMask;
    case R2_COPYPEN:
    default: return p;
    }
}

void Painter::PaintRun(int y, int x0, int x1)
{
    std::uint32_t* row = m_surface.pixels + static_cast<std::ptrdiff_t>(y) * m_surface.stride;
    switch (m_paint.kind) {
    case Paint::Kind::Solid:
        if (m_rop2 == R2_COPYPEN) {
            std::fill(row + x0, row + x1, m_paint.color);
        } else {
            for (int x = x0; x < x1; ++x)
                row[x] = Mix(m_rop2, row[x], m_paint.color);
        }
        break;
    case Paint::Kind::Pattern: {
        // Indexed by device row and column, not by the run's start, so neighbouring runs join
        // without a seam: y = 10 reads entries 16 to 23.
        const std::uint32_t* pat = m_paint.pattern->data() + (y & 7) * 8;
        for (int x = x0; x < x1; ++x)
            row[x] = Mix(m_rop2, row[x], pat[x & 7]);
        break;
    }
    case Paint::Kind::Hatch: {
        const unsigned bits = static_cast<unsigned>((m_paint.hatch >> ((y & 7) * 8)) & 0xFF);
        for (int x = x0; x < x1; ++x) {
            // A gap without an opaque background keeps the destination; with one, the background
            // passes through the mix mode like the lines.
            if (bits & (1u << (x & 7)))
                row[x] = Mix(m_rop2, row[x], m_paint.color);
            else if (m_paint.opaqueBackground)
                row[x] = Mix(m_rop2, row[x], m_paint.background);
        }
        break;
    }
    }
}

void Painter::FillSpan(int y, int x0, int x1)
{
    ForEachVisible(y, x0, x1, [&](int a, int b) { PaintRun(y, a, b); });
}

void Painter::Fill(const SpanList& spans, int dx, int dy)
{
    if (m_simpleClip && m_paint.kind == Paint::Kind::Solid && m_rop2 == R2_COPYPEN) {
        // Nearly every shape: one colour copied within one rectangle. Its spans are short (a
        // symbol's are a few pixels), so the general path's per-run dispatch would cost more
        // than the pixels.
        for (const Span& s : spans) {
            // An empty clip counts as simple too; its box is all zeros, so each row fails the test
            // below.
            const int y = s.y + dy;
            if (y < m_clipBox.top || y >= m_clipBox.bottom)
                continue;
            const int a = std::max(s.x0 + dx, static_cast<int>(m_clipBox.left));
            const int b = std::min(s.x1 + dx, static_cast<int>(m_clipBox.right));
            std::uint32_t* row = m_surface.pixels + static_cast<std::ptrdiff_t>(y) * m_surface.stride;
            for (int x = a; x < b; ++x)
                row[x] = m_paint.color;
        }
        return;
    }
    for (const Span& s : spans)
        FillSpan(s.y + dy, s.x0 + dx, s.x1 + dx);
}

void Painter::Blend(int y, int x0, const std::uint8_t* coverage, int n)
{
    const std::uint32_t c = m_paint.color;
    const int cr = (c >> 16) & 0xFF, cg = (c >> 8) & 0xFF, cb = c & 0xFF;
    ForEachVisible(y, x0, x0 + n, [&](int a, int b) {
        std::uint32_t* row = m_surface.pixels + static_cast<std::ptrdiff_t>(y) * m_surface.stride;
        for (int x = a; x < b; ++x) {
            // coverage[0] belongs to x0 even when the clip starts the run further right, hence x -
            // x0.
            const int k = coverage[x - x0];
            if (k == 0)
                continue;
            if (k == 255) {
                row[x] = c;
                continue;
            }
            const std::uint32_t d = row[x];
            const int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
            // Adding 127 rounds to the nearest: 100 under 200 at k = 66 is 32100 / 255 = 125.9,
            // stored as 126.
            const int r = (dr * (255 - k) + cr * k + 127) / 255;
            const int g = (dg * (255 - k) + cg * k + 127) / 255;
            const int bl = (db * (255 - k) + cb * k + 127) / 255;
            row[x] = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
                     static_cast<std::uint32_t>(bl);
        }
    });
}

}  // namespace netglass::gdi
