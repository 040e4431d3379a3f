#include "gdi/ThinLine.h"

#include "gdi/GdiTypes.h"
#include "gdi/LineSteps.h"

#include <algorithm>

namespace netglass::gdi {

// Walks steps [first, last) by their offset into the surface: a step moves one pixel along the
// major axis, and one more along the minor axis whenever the rounding's rest carries over.
template <class Mixer>
void ThinLinePainter::Run(const LineSteps& line, std::int64_t first, std::int64_t last, Mixer mix)
{
    const std::ptrdiff_t stride = m_surface.stride;
    const std::ptrdiff_t alongX = line.StepX(), alongY = line.StepY() * stride;
    const std::ptrdiff_t majorStep = line.XMajor() ? alongX : alongY;
    const std::ptrdiff_t minorStep = line.XMajor() ? alongY : alongX;
    const std::int64_t restStep = line.RestPerStep(), restCarry = line.RestPerMinorStep();
    const LineSteps::Cursor start = line.At(first);
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(start.y) * stride + static_cast<std::ptrdiff_t>(start.x);
    std::int64_t rest = start.rest;
    std::uint32_t* const pixels = m_surface.pixels;
    for (std::int64_t n = last - first; n > 0; --n) {
        pixels[at] = mix(pixels[at]);
        at += majorStep;
        rest += restStep;
        if (rest >= restCarry) {
            rest -= restCarry;
            at += minorStep;
        }
    }
}

void ThinLinePainter::PaintWithin(const LineSteps& line, const RECT& r)
{
    const LineSteps::Range steps = line.Inside(r);
    if (steps.first >= steps.last)
        return;
    const std::uint32_t color = m_color;
    if (m_rop2 == R2_COPYPEN) {
        Run(line, steps.first, steps.last, [color](std::uint32_t) { return color; });
    } else {
        const int rop2 = m_rop2;
        Run(line, steps.first, steps.last, [color, rop2](std::uint32_t d) { return Mix(rop2, d, color); });
    }
}

void ThinLinePainter::Line(POINT a, POINT b)
{
    const LineSteps line(a.x, a.y, b.x, b.y);
    if (line.Steps() == 0 || m_clip.box.IsRectEmpty())
        return;
    if (m_clip.simple) {
        PaintWithin(line, m_clip.box);
        return;
    }
    // The rectangles of the bands that the line's rows cross, and of those only the ones its
    // columns meet; the rectangles do not overlap, so no pixel is painted twice.
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    auto it = std::upper_bound(m_clip.rects.begin(), m_clip.rects.end(), top,
                               [](int row, const pixman_box32_t& box) { return row < box.y2; });
    for (; it != m_clip.rects.end() && it->y1 <= bottom; ++it) {
        if (it->x2 <= left || it->x1 > right)
            continue;
        PaintWithin(line, RECT{it->x1, it->y1, it->x2, it->y2});
    }
}

void ThinLinePainter::Polyline(const POINT* points, int count, bool closed)
{
    const int lines = closed ? count : count - 1;
    for (int s = 0; s < lines; ++s)
        Line(points[s], points[(s + 1) % count]);
}

}  // namespace netglass::gdi
