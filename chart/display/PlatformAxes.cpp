// The platform and stage axes of the oblique 3D layouts: the floor under the face of the 3D
// bars, and for the stage styles a back wall, a side wall, ticks and grid lines on them.
//
// The face F (from Get3DFaceRect) stands at one end of the data area DA and the floor runs
// from it to the other end along the bottom; south-east layouts put the face at the left and
// the side wall at its right, south-west layouts the other way round:
//
//        F.left   F.right                 F.left   F.right
//         +-------+ wall                  wall +-------+
//         | face  |\                          /| face  |
//         +-------+ \                        / +-------+
//          \  floor  \ DA.bottom   DA.bottom /  floor  /
#include <cstdint>
#include <vector>

#include "chart/components/DCSelection.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

namespace {

constexpr int kDepthGridStep = 10;

using netglass::ClampToInt;

}  // namespace

void GVGraphDisplay::DrawPlatformAxes()
{
    const GVAxisStyleTraits& axis = AxisStyleTraits(GetAxisStyleCode());
    const bool southEast = axis.lean == GVLean::SouthEast;
    const bool southWest = axis.lean == GVLean::SouthWest;
    CDC* dc = DrawingDC();
    if (dc == nullptr || (!southEast && !southWest))
        return;
    const auto at = ClampedPoint;
    const RECT& da = m_dataArea;
    int p = 0;
    const RECT f = PlacedFaceRect(&p);
    const std::int64_t fw = netglass::RectWidth(f);
    const std::int64_t fh = netglass::RectHeight(f);

    CBrush fill;
    GVGSelection select(dc);
    SelectAreaBrush(select, fill);
    CPen* wallPen = GetPen(PS_SOLID, 1, m_style.m_lineColor);
    select.Pen(wallPen);

    // The mirror of one layout in the other: the side of the face that the wall stands on,
    // where the floor meets the data area's bottom, and which way the grid leans.
    const std::int64_t wallX = southEast ? f.right : f.left;
    const std::int64_t farX = southEast ? f.left : f.right;
    const std::int64_t nearX = southEast ? std::int64_t{da.right} - p : std::int64_t{da.left} + p;
    const std::int64_t lean = southEast ? -1 : 1;
    if (axis.stage) {
        dc->Rectangle(f.left, f.top, f.right, f.bottom);
        const POINT wall[5] = {at(wallX, f.top), at(wallX, f.bottom), at(nearX, da.bottom), at(nearX, da.bottom - fh),
                               at(wallX, f.top)};
        dc->Polygon(wall, 5);
        DrawPlatformGrid(f, nearX, wallX, farX, lean);
    }
    const std::int64_t floorStart = southEast ? nearX - fw : nearX;
    const POINT floor[5] = {at(f.right, f.bottom), at(f.left, f.bottom), at(floorStart, da.bottom),
                            at(floorStart + fw, da.bottom), at(f.right, f.bottom)};
    dc->Polygon(floor, 5);
}

void GVGraphDisplay::DrawPlatformGrid(const RECT& f, std::int64_t nearX, std::int64_t wallX, std::int64_t farX,
                                      std::int64_t lean)
{
    CDC* dc = DrawingDC();
    const auto at = ClampedPoint;
    const RECT& da = m_dataArea;
    const std::int64_t e = netglass::TruncToInt(GetElementSize());
    const std::int64_t fw = netglass::RectWidth(f);
    const std::int64_t fh = netglass::RectHeight(f);
    const std::int64_t slant = netglass::RectWidth(da) - fw;
    const std::int64_t rise = std::int64_t{f.bottom} - da.bottom;
    GVGSelection select(dc);
    if (!HasFlag(GVGRAPH_FLAG_NO_Y_TICKS))
        for (const POINT& t : TickPoints(m_yTicks)) {
            dc->MoveTo(at(t.x + e, t.y).x, t.y);
            dc->LineTo(at(t.x - e, t.y).x, t.y);
        }
    select.Pen(GetPen(PS_SOLID, 1, m_style.m_auxColor));
    if (!HasFlag(GVGRAPH_FLAG_NO_Y_GRID))
        for (const POINT& t : TickPoints(m_yTicks)) {
            const POINT line[3] = {at(nearX, t.y), at(wallX, t.y + rise), at(farX, t.y + rise)};
            dc->Polyline(line, 3);
        }
    if (!HasFlag(GVGRAPH_FLAG_NO_X_GRID))
        for (const POINT& t : TickPoints(m_xTicks)) {
            const POINT line[3] = {at(t.x, da.bottom), at(t.x + lean * slant, f.bottom), at(t.x + lean * slant, f.top)};
            dc->Polyline(line, 3);
        }
    if (!HasFlag(GVGRAPH_FLAG_NO_Z_GRID))
        for (const POINT& t : TickPoints(m_zTicks)) {
            const std::int64_t x1 = t.x - lean * kDepthGridStep;
            const std::int64_t x2 = t.x - lean * (fw + kDepthGridStep);
            const POINT line[3] = {at(x1, t.y), at(x2, t.y), at(x2, t.y - fh)};
            dc->Polyline(line, 3);
        }
}
