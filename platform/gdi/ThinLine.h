#pragma once
// ThinLinePainter: the lines of a solid pen one pixel wide, written straight into the surface.
// A line's pixels (LineSteps' rule) are clipped once per line against each of the clip's
// rectangles that its box meets, which leaves one run of steps per rectangle; the run is
// walked pixel by pixel without a span list, a span fill per row or a clip test per pixel.
// It paints exactly what ScanLine's spans painted by a Painter would: the same pixels, each
// as often (a pixel that two lines of one polyline share is mixed in twice).
#include "gdi/Painter.h"

#include <cstdint>

namespace netglass::gdi {

class LineSteps;

class ThinLinePainter {
public:
    // clip is in device pixels and must lie within the surface; color is mixed in by rop2.
    ThinLinePainter(const Surface& surface, const ClipView& clip, std::uint32_t color, int rop2)
        : m_surface(surface), m_clip(clip), m_color(color), m_rop2(rop2)
    {
    }
    // The line from a towards b, its end pixel left out; nothing for a line of no length.
    void Line(POINT a, POINT b);
    // Each line of the polyline in turn, and the closing one from the last point to the first
    // when closed.
    void Polyline(const POINT* points, int count, bool closed);

private:
    template <class Mixer> void Run(const LineSteps& line, std::int64_t first, std::int64_t last, Mixer mix);
    void PaintWithin(const LineSteps& line, const RECT& r);

    Surface m_surface;
    ClipView m_clip;
    std::uint32_t m_color;
    int m_rop2;
};

}  // namespace netglass::gdi
