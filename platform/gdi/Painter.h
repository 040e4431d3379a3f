#pragma once
// Painter: paints spans onto a 32-bit surface, clipped by a region, with a solid colour, an
// 8 x 8 pattern or a hatch (both anchored at the device origin) through a mix mode.
#include "gdi/Region.h"
#include "gdi/Spans.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace netglass::gdi {

// Pixels 0x00RRGGBB, rows top first, `stride` pixels apart.
struct Surface {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool IsValid() const { return pixels != nullptr && width > 0 && height > 0; }
    CRect Bounds() const { return {0, 0, width, height}; }
};

struct Paint {
    enum class Kind { Solid, Pattern, Hatch };
    Kind kind = Kind::Solid;
    std::uint32_t color = 0;
    const std::array<std::uint32_t, 64>* pattern = nullptr;  // Kind::Pattern
    std::uint64_t hatch = 0;                                 // Kind::Hatch: bit y * 8 + x set = line
    bool opaqueBackground = false;                           // hatch gaps painted with background
    std::uint32_t background = 0;
};

// The 8 x 8 bit mask of a hatch style (HS_*); 0 for an unknown style.
std::uint64_t HatchMask(int hatch);

// Mixes pen or brush pixel p into destination d by mix mode rop2 (R2_*).
std::uint32_t Mix(int rop2, std::uint32_t d, std::uint32_t p);

// A clip as a painter reads it: its box, whether it is no more than that box, and its bands.
// The bands belong to the region, which must outlive the view.
struct ClipView {
    explicit ClipView(const Region& clip)
        : box(clip.Box()), simple(clip.IsEmpty() || clip.IsSingleRect()), rects(clip.Rects())
    {
    }
    CRect box;
    bool simple;
    std::span<const pixman_box32_t> rects;
};

class Painter {
public:
    // clip is in device pixels and must lie within the surface.
    Painter(const Surface& surface, const ClipView& clip, const Paint& paint, int rop2)
        : m_surface(surface), m_clipBox(clip.box), m_simpleClip(clip.simple), m_rects(clip.rects), m_paint(paint),
          m_rop2(rop2)
    {
    }
    Painter(const Surface& surface, const Region& clip, const Paint& paint, int rop2)
        : Painter(surface, ClipView(clip), paint, rop2)
    {
    }
    // Paints the spans moved by (dx, dy).
    void Fill(const SpanList& spans, int dx = 0, int dy = 0);
    void FillSpan(int y, int x0, int x1);
    // Blends a solid colour by coverage (0-255) over [x0, x0 + n) of row y; mix mode unused.
    void Blend(int y, int x0, const std::uint8_t* coverage, int n);
    // Calls f(a, b) for each run [a, b) of row y within [x0, x1) that the clip leaves
    // visible, left to right; for a primitive whose pixels are not one paint (a block
    // transfer). Nothing when the row lies outside the clip.
    template <class F> void ForEachVisible(int y, int x0, int x1, F&& f)
    {
        if (y < m_clipBox.top || y >= m_clipBox.bottom)
            return;
        if (m_simpleClip) {
            const int a = std::max(x0, static_cast<int>(m_clipBox.left));
            const int b = std::min(x1, static_cast<int>(m_clipBox.right));
            if (a < b)
                f(a, b);
            return;
        }
        // Bands are sorted by y and share their y1/y2: find the band that holds row y.
        auto it = std::upper_bound(m_rects.begin(), m_rects.end(), y,
                                   [](int row, const pixman_box32_t& b) { return row < b.y2; });
        for (; it != m_rects.end() && it->y1 <= y; ++it) {
            if (it->x1 >= x1)
                break;
            const int a = std::max(x0, it->x1);
            const int b = std::min(x1, it->x2);
            if (a < b)
                f(a, b);
        }
    }

private:
    void PaintRun(int y, int x0, int x1);

    Surface m_surface;
    CRect m_clipBox;
    bool m_simpleClip;
    std::span<const pixman_box32_t> m_rects;
    Paint m_paint;
    int m_rop2;
};

}  // namespace netglass::gdi
