// The oblique 3D chart types: blocks (a skyline, one block per item) and ribbons (one per
// group, whose roof follows the values). Both lay out indices x groups in an oblique
// projection: the groups side by side across a front face at the top of the data area, the
// indices receding from that face along a diagonal toward the bottom of the data area.
//
//        SW layouts (Automatic, 5, 7)              SE layouts (4, 6)
//                    +--face--+              +--face--+
//                 i=0 blocks                          i=0 blocks
//              ...  go left and down          go right and down ...
//
// Later groups and later indices are painted over earlier ones. Faces are shaded with 8 x 8
// pattern brushes when the flag word asks for it: a mask mix darkens a face through the
// pattern's black pixels, a merge mix lightens it through its white ones.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

namespace {

using netglass::ClampToInt;
using netglass::TruncToInt;

constexpr UINT kChecker = 21557;         // one pixel in two
constexpr UINT kOneInFourLight = 21558;  // one black pixel in four, for lightening
constexpr UINT kOneInFourDark = 21559;   // the same pattern, for darkening
constexpr UINT kCheckerDark = 21561;     // one pixel in two, for darkening

bool IsObliqueAxis(int axisStyle) { return AxisStyleTraits(axisStyle).oblique; }

POINT At(double x, double y) { return POINT{TruncToInt(x), TruncToInt(y)}; }

// The shading of a roof by its slope: the index step across over the rise between its two
// points, both in pixels. The heights are values already multiplied by the value scale, so the
// rise is taken as it stands: scaling it once more would shade by the data's units instead of
// by the slope the picture shows.
struct Shade {
    UINT pattern;  // 0: not shaded
    int mixMode;
};

Shade RoofShade(double across, double rise)
{
    rise = std::fabs(rise);
    // A level roof is the flattest; the comparison keeps the quotient out of the division.
    if (rise == 0.0 || across >= 2.0 * rise)
        return {kOneInFourLight, R2_MERGEPEN};
    const double r = across / rise;
    if (r < 0.3)
        return {kCheckerDark, R2_MASKPEN};
    if (r < 0.6)
        return {kOneInFourDark, R2_MASKPEN};
    if (r < 1.5)
        return {0, R2_COPYPEN};
    return {kChecker, R2_MERGEPEN};
}

}  // namespace

// What both oblique drawers derive from the display before they draw a group.
struct GVGraphDisplay::ObliqueLayout {
    RECT face;
    bool southEast;
    double step;        // one index along the diagonal, in x
    double width;       // one group across the face
    ValueFrame values;  // up the face
    double depth;       // face bottom to data area bottom

    // How high the item stands above the floor; NaN for one that cannot be placed.
    double Height(GVGraphData* item) const { return values.Above(item->GetValue(FALSE)) * values.scale; }
};

bool GVGraphDisplay::PrepareOblique(bool rooftop, ObliqueLayout* layout)
{
    if (!IsObliqueAxis(GetAxisStyleCode()))
        return false;
    if (DrawsNothing())
        return false;
    if (m_yValueRange.m_min < 0.0 || (rooftop && m_indexCount < 2)) {
        FallBackToBars();
        return false;
    }
    int d0 = 0;
    layout->face = PlacedFaceRect(&d0);
    layout->southEast = IsSouthEastLayout();
    const double w = static_cast<double>(netglass::RectWidth(m_dataArea));
    if (d0 != 0) {
        layout->step = GetScaleX(m_dc) * m_style.m_sizeX;
        layout->width = GetScaleX(m_dc) * m_style.m_sizeZ;
    } else {
        layout->step = 0.6 * w / (rooftop ? m_indexCount - 1 : m_indexCount);
        layout->width = 0.4 * w / m_groupCount;
    }
    layout->values = YFrame(layout->face);
    layout->depth = static_cast<double>(m_dataArea.bottom) - layout->face.bottom;
    return true;
}

void GVGraphDisplay::DrawManhattan()
{
    ObliqueLayout L{};
    if (!PrepareOblique(false, &L))
        return;
    const double bw = L.step;
    const double dd = L.width;
    const double step = L.depth / m_indexCount;
    const int firstItem = ExistingIndices().begin;
    for (const PaintedGroup& painted : GroupsByAverage()) {
        const int group = painted.group;
        const double k = painted.slot;
        m_colorIndex = group;
        const int n = WindowItems(VisibleItemCount(group));
        for (int i = firstItem; i < n; ++i) {
            const int index = m_resolvedFirstIndex + i;
            GVGraphData* item = m_graph->GetData(index, group);
            if (item->IsNull())
                continue;
            const double height = L.Height(item);
            if (std::isnan(height))
                continue;
            GVGraphStyle* style = ShapeStyle(item, group);
            const double xo = TruncToInt((i + 1) * bw);
            const double yb = L.face.bottom + static_cast<double>(TruncToInt((i + 1) * L.depth / m_indexCount));
            double xL = 0;
            double xR = 0;
            if (L.southEast) {
                xR = TruncToInt(L.face.right + xo - k * dd);
                xL = TruncToInt(xR - dd);
            } else {
                xL = TruncToInt(k * dd + L.face.left - xo);
                xR = TruncToInt(xL + dd);
            }
            const double yT = TruncToInt(yb - height);
            POINT front[5] = {At(xL, yT), At(xR, yT), At(xR, yb), At(xL, yb), At(xL, yT)};
            // The side and top faces lean toward the back, on the side the layout shows.
            const double xs = L.southEast ? xL : xR;
            const double back = L.southEast ? -bw : bw;
            const double across = L.southEast ? dd : -dd;
            POINT side[5] = {At(xs, yb), At(xs, yT), At(xs + back, yT - step), At(xs + back, yb - step), At(xs, yb)};
            POINT top[5] = {At(xs, yT), At(xs + back, yT - step), At(xs + back + across, yT - step),
                            At(xs + across, yT), At(xs, yT)};
            // A block of 0 has a front and a side without area: they are drawn all the same, so
            // that every block leaves its three records, and their outlines show as its edge.
            DrawFace(front, 5, group, index, style, GVOutline::kOwn, kOneInFourDark, R2_MASKPEN);
            DrawFace(side, 5, group, index, style, GVOutline::kOwn, 0, R2_COPYPEN);
            DrawFace(top, 5, group, index, style, GVOutline::kOwn, kOneInFourLight, R2_MERGEPEN);
        }
    }
}

void GVGraphDisplay::DrawRooftop()
{
    ObliqueLayout L{};
    if (!PrepareOblique(true, &L))
        return;
    const bool ribbon = GetGraphStyleCode() == GVGRAPH_STYLE_RIBBON;
    const double bw = L.step;
    const double dd = L.width;
    // The roof runs from a profile point across the ribbon's width, toward the face's side.
    const double across = L.southEast ? dd : -dd;
    const int firstItem = ExistingIndices().begin;
    struct Corner {
        POINT top;
        int floor;  // y of the floor under it
        int index;
        double height;
    };
    std::vector<Corner> profile;
    std::vector<POINT> outline;
    for (const PaintedGroup& painted : GroupsByAverage()) {
        const int group = painted.group;
        const double k = painted.slot;
        m_colorIndex = group;
        const int n = WindowItems(VisibleItemCount(group));
        if (n == 0)
            continue;
        GVGraphStyle* style = m_graph->GetGroup(group, FALSE)->GetStyle();
        profile.clear();
        for (int i = firstItem; i < n; ++i) {
            GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group);
            if (item->IsNull())
                continue;
            const double xs = TruncToInt(i * bw);
            const double ys = TruncToInt(i * L.depth / (m_indexCount - 1));
            const double height = L.Height(item);
            if (std::isnan(height))
                continue;
            const double x = L.southEast ? L.face.right + xs - (k + 1) * dd : L.face.left + (k + 1) * dd - xs;
            profile.push_back(
                {At(x, L.face.bottom + ys - height), TruncToInt(L.face.bottom + ys), m_resolvedFirstIndex + i, height});
        }
        for (size_t p = 1; p < profile.size(); ++p) {
            const Shade shade = RoofShade(bw, profile[p].height - profile[p - 1].height);
            DrawRoof(profile[p - 1].top, profile[p].top, profile[p - 1].index, profile[p].index, across, group, style,
                     shade.pattern, shade.mixMode);
        }
        if (ribbon || profile.empty())
            continue;
        const Corner& last = profile.back();
        POINT cap[5] = {last.top, At(last.top.x + across, last.top.y), At(last.top.x + across, last.floor),
                        POINT{last.top.x, last.floor}, last.top};
        DrawFace(cap, 5, group, last.index, style, GVOutline::kOwn, kCheckerDark, R2_MASKPEN);
        outline.clear();
        for (const Corner& c : profile)
            outline.push_back(c.top);
        outline.push_back(POINT{last.top.x, last.floor});
        outline.push_back(POINT{profile.front().top.x, profile.front().floor});
        outline.push_back(profile.front().top);
        const int count = static_cast<int>(outline.size());
        m_graph->AddFeedbackPolygon(outline.data(), count, group, -1);
        FillPolygon(outline.data(), count, style, GVFill::kOwn);
        OutlinePolygon(outline.data(), count, style, GVOutline::kOwn);
    }
}

void GVGraphDisplay::DrawRoof(POINT from, POINT to, int fromIndex, int toIndex, double across, int group,
                              GVGraphStyle* style, UINT pattern, int mixMode)
{
    const POINT farTo = At(to.x + across, to.y);
    const POINT farFrom = At(from.x + across, from.y);
    POINT roof[5] = {to, farTo, farFrom, from, to};
    // Each half of the roof answers a hit for the point it touches.
    const POINT mid{ClampToInt((static_cast<long long>(to.x) + from.x) / 2),
                    ClampToInt((static_cast<long long>(to.y) + from.y) / 2)};
    const POINT farMid{ClampToInt((static_cast<long long>(farTo.x) + farFrom.x) / 2),
                       ClampToInt((static_cast<long long>(farTo.y) + farFrom.y) / 2)};
    const POINT nearHalf[5] = {to, farTo, farMid, mid, to};
    const POINT farHalf[5] = {mid, farMid, farFrom, from, mid};
    m_graph->AddFeedbackPolygon(nearHalf, 5, group, toIndex);
    m_graph->AddFeedbackPolygon(farHalf, 5, group, fromIndex);
    PaintFace(roof, 5, style, GVOutline::kOwn, pattern, mixMode);
}
