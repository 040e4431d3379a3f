// The geometry of a component: its rectangle and units, the sizes in device pixels, the inner
// rectangle, the data window, the device scale factors and the point arithmetic that the
// drawing code shares.
#include <algorithm>
#include <cmath>

#include "chart/components/DeviceResolution.h"
#include "chart/components/GraphComponent.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "core/Numeric.h"
#include "gdi/Angles.h"
#include "gdi/DC.h"

namespace {

using netglass::kDegreesToRadians;

// Holds a component's rectangle, unit and data window, and converts sizes kept in that unit to
// device pixels. The size getters go through ToDevice only while IsDrawing() holds; outside a draw
// they return the stored number, so one call gives different units at different times. The scale
// factors compare a device with the screen, whose resolution is cached in the component on first
// use. GetInnerRect and DepthOffset build on these values. The point helpers widen to double or 64
// bits before they add or subtract, so extreme coordinates do not overflow int.
constexpr double kMillimetreToInch = 0.03937007933143675;

enum class Axis { Horizontal, Vertical, Both };

}  // namespace

void GVGraphComponent::SetRect(double left, double top, double right, double bottom)
{
    m_rect.SetRect(left, top, right, bottom);
}

void GVGraphComponent::SetUnits(GVUnits units)
{
    m_rect.SetUnits(units);
    // Replaces the element size and both margins with the new unit's defaults, so values stored in
    // them earlier are lost, even if the unit stays the same.
    SetDefaultSizes();
}

void GVGraphComponent::SetDefaultSizes()
{
    switch (m_rect.GetUnits()) {
    case GVUnits::kMillimetres:
        m_elementSize = 2.5;
        m_vertMargin = m_horzMargin = 5.0;
        break;
    case GVUnits::kInches:
        m_elementSize = 0.1;
        m_vertMargin = m_horzMargin = 0.2;
        break;
    case GVUnits::kPercent:
        m_elementSize = 1.25;
        m_vertMargin = m_horzMargin = 2.5;
        break;
    default:
        m_elementSize = 5.0;
        m_vertMargin = m_horzMargin = 10.0;
        break;
    }
}

namespace {

// A stored size in the rectangle's units as device pixels of the current draw.
double ToDevice(GVGraphComponent& c, double v, Axis axis)
{
    // Without a graph there is no DC to ask, and DeviceCaps gets null, as it does where the
    // screen's resolution is read.
    GVGraph* graph = c.m_graph;
    CDC* dc = graph != nullptr ? graph->m_pDC : nullptr;
    auto dpi = [&]() -> double {
        const int x = DeviceCaps(dc, LOGPIXELSX);
        const int y = DeviceCaps(dc, LOGPIXELSY);
        switch (axis) {
        case Axis::Horizontal: return x;
        case Axis::Vertical: return y;
        default: return (x + y) / 2;  // integer arithmetic, as the element size was made
        }
    };
    switch (c.m_rect.GetUnits()) {
    // The default 2.5 mm at 96 dpi gives 2.5 * 96 * 0.03937, about 9.45 pixels. The fraction is
    // kept; callers round or truncate.
    case GVUnits::kMillimetres: return v * dpi() * kMillimetreToInch;
    case GVUnits::kInches: return v * dpi();
    case GVUnits::kPercent: {
        SIZE size{0, 0};
        // Without a graph the size stays 0 by 0, so a percentage comes out as 0 pixels.
        if (graph != nullptr)
            graph->GetDrawingSize(&size);
        // Only the vertical axis measures against the height; the element size (Both) follows the
        // width. 2.5 percent of a drawing 800 wide is 20 pixels.
        return v * 0.01 * (axis == Axis::Vertical ? size.cy : size.cx);
    }
    default:
        // Plain units count as pixels except in print, where the smaller of the two scales applies
        // to both axes, so equal margins stay equal. This case looks at m_dc, not at the graph's
        // DC used above.
        if (c.m_dc != nullptr && c.m_dc->IsPrinting())
            return v * std::min(c.GetScaleX(c.m_dc), c.GetScaleY(c.m_dc));
        return v;
    }
}

}  // namespace

double GVGraphComponent::GetElementSize()
{
    return IsDrawing() ? ToDevice(*this, m_elementSize, Axis::Both) : m_elementSize;
}

double GVGraphComponent::GetHorzMargin()
{
    return IsDrawing() ? ToDevice(*this, m_horzMargin, Axis::Horizontal) : m_horzMargin;
}

double GVGraphComponent::GetVertMargin()
{
    return IsDrawing() ? ToDevice(*this, m_vertMargin, Axis::Vertical) : m_vertMargin;
}

double GVGraphComponent::GetScaleX(CDC* dc)
{
    // Zero or less means not read yet. A failed read leaves it so, and the next call tries again
    // while this one answers 1.0. A 600 dpi printer against a 96 dpi screen gives 6.25.
    if (m_screenDpiX <= 0)
        m_screenDpiX = DeviceCaps(nullptr, LOGPIXELSX);
    if (m_screenDpiX <= 0)
        return 1.0;
    return static_cast<double>(DeviceCaps(dc, LOGPIXELSX)) / m_screenDpiX;
}

RECT GVGraphComponent::MeetCrossedEdges(RECT r)
{
    // Crossed edges collapse onto their midpoint: left 10 and right 5 both become 7. The sum is
    // made in 64 bits because two large ints could overflow.
    if (r.left > r.right)
        r.left = r.right = netglass::ClampToInt((static_cast<long long>(r.left) + r.right) / 2);
    if (r.top > r.bottom)
        r.top = r.bottom = netglass::ClampToInt((static_cast<long long>(r.top) + r.bottom) / 2);
    return r;
}

POINT GVGraphComponent::DepthOffset(CDC* dc, const RECT& within, bool wholePixels)
{
    constexpr double kDefaultDepth = 10.0;
    double depth = m_style.HasFlag(GVGRAPH_FLAG_USER_SIZES) ? m_style.m_sizeZ : kDefaultDepth;
    // The cut comes before the scaling: a depth of 2.9 at scale 6.25 gives 12.5 before rounding
    // instead of 18.125.
    if (wholePixels)
        depth = netglass::TruncToInt(depth);
    // A crossed rectangle counts as empty here, which also keeps the upper bounds of the clamps
    // below from falling under their lower bound of 0.
    const long long width = std::max<long long>(0, netglass::RectWidth(within));
    const long long height = std::max<long long>(0, netglass::RectHeight(within));
    const long long dx = netglass::RoundToInt(GetScaleX(dc) * depth);
    const long long dy = netglass::RoundToInt(GetScaleY(dc) * depth);
    // The offset never leaves the given rectangle, and a negative depth becomes 0.
    return POINT{static_cast<int>(std::clamp(dx, 0LL, width)), static_cast<int>(std::clamp(dy, 0LL, height))};
}

double GVGraphComponent::GetScaleY(CDC* dc)
{
    if (m_screenDpiY <= 0)
        m_screenDpiY = DeviceCaps(nullptr, LOGPIXELSY);
    if (m_screenDpiY <= 0)
        return 1.0;
    return static_cast<double>(DeviceCaps(dc, LOGPIXELSY)) / m_screenDpiY;
}

RECT GVGraphComponent::GetInnerRect(RECT r)
{
    const GVBorder border = m_style.BorderStyle();
    int b = 0;
    // Custom borders must be tested first, or the last branch would give them a width of 1.
    if (border >= GVBorder::kFirstCustom)
        b = GetCustomBorderWidth();
    else if (border == GVBorder::kGroove)
        b = 2;
    else if (border == GVBorder::kRaisedThick || border == GVBorder::kSunkenThick)
        b = 3;
    else if (border == GVBorder::kGrooveThick)
        b = 6;
    else if (border != GVBorder::kNone)
        b = 1;
    // Border and margin are added before the cut, so 3 + 18.9 insets by 21 on both sides.
    const int dx = netglass::TruncToInt(b + GetHorzMargin());
    const int dy = netglass::TruncToInt(b + GetVertMargin());
    r.left = netglass::TruncToInt(static_cast<double>(r.left) + dx);
    r.right = netglass::TruncToInt(static_cast<double>(r.right) - dx);
    r.top = netglass::TruncToInt(static_cast<double>(r.top) + dy);
    r.bottom = netglass::TruncToInt(static_cast<double>(r.bottom) - dy);
    // A rectangle narrower than twice the inset comes back crossed: 0 to 20 with an inset of 15
    // gives 15 to 5. MeetCrossedEdges closes such a result.
    return r;
}

void GVGraphComponent::SetDataWindow(int firstIndex, int lastIndex, int firstGroup, int lastGroup)
{
    // The bounds are stored unchecked. The resolved firsts and counts that ExistingGroups and
    // ExistingIndices read are not updated here.
    m_firstIndex = firstIndex;
    m_lastIndex = lastIndex;
    m_firstGroup = firstGroup;
    m_lastGroup = lastGroup;
    m_modified = TRUE;
}

void GVGraphComponent::GetDataWindow(int* firstIndex, int* lastIndex, int* firstGroup, int* lastGroup)
{
    if (firstIndex != nullptr)
        *firstIndex = m_firstIndex;
    if (lastIndex != nullptr)
        *lastIndex = m_lastIndex;
    if (firstGroup != nullptr)
        *firstGroup = m_firstGroup;
    if (lastGroup != nullptr)
        *lastGroup = m_lastGroup;
}

BOOL GVGraphComponent::IsInDataWindow(int index, int group)
{
    // Indices open only with both bounds -1; groups open with the last bound -1 alone.
    const bool indexIn = (m_firstIndex == -1 && m_lastIndex == -1) || (m_firstIndex <= index && index <= m_lastIndex);
    // The difference shows with bounds 3 and -1: as groups they admit everything, as indices
    // nothing.
    const bool groupIn = m_lastGroup == -1 || (m_firstGroup <= group && group <= m_lastGroup);
    return indexIn && groupIn;
}

namespace {

// The offsets of a window of count places from first that fall on places 0 .. existing - 1.
GVGraphComponent::WindowSpan MeetWindow(long long first, long long count, long long existing)
{
    count = std::max(count, 0LL);
    // A window may start before place 0: first -2, count 5 and existing 2 give begin 2 and end 4,
    // the offsets that fall on places 0 and 1.
    const long long begin = std::clamp(-first, 0LL, count);
    // Using begin as the lower bound makes a window past the data empty rather than reversed:
    // first 10, count 5, existing 3 gives 0 to 0.
    const long long end = std::clamp(existing - first, begin, count);
    return {static_cast<int>(begin), static_cast<int>(end)};
}

}  // namespace

GVGraphComponent::WindowSpan GVGraphComponent::ExistingGroups() const
{
    const long long groups = m_graph != nullptr ? m_graph->GetGroupCount() : 0;
    return MeetWindow(m_resolvedFirstGroup, m_groupCount, groups);
}

GVGraphComponent::WindowSpan GVGraphComponent::ExistingIndices() const
{
    const long long items = m_graph != nullptr ? m_graph->GetMaxItemCount() : 0;
    return MeetWindow(m_resolvedFirstIndex, m_indexCount, items);
}

POINT* GVGraphComponent::RotatePoint(POINT* out, int x, int y, double angle, BOOL bRadians)
{
    const double a = bRadians ? angle : angle * kDegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Turns about the origin, counter-clockwise on a device whose y grows downwards: (10, 0) at 90
    // degrees becomes (0, -10). Rounding absorbs the tiny error of the cosine.
    out->x = netglass::RoundToInt(x * c + y * s);
    out->y = netglass::RoundToInt(y * c - x * s);
    return out;
}

void GVGraphComponent::OffsetPoints(POINT* points, int count, int dx, int dy)
{
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        points[i].x = netglass::TruncToInt(static_cast<double>(points[i].x) + dx);
        points[i].y = netglass::TruncToInt(static_cast<double>(points[i].y) + dy);
    }
}

double GVGraphComponent::GetLineLength(int x1, int y1, int x2, int y2)
{
    return std::fabs(std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1));
}

double GVGraphComponent::GetLineAngle(int x1, int y1, int x2, int y2)
{
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    // A line without length has no direction and counts as pointing right. Other angles are in
    // radians and negative for a line that rises on the screen.
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    return std::atan2(dy, dx);
}

SIZE* GVGraphComponent::GetPointsExtent(SIZE* out, const POINT* points, int count)
{
    RECT bounds{0, 0, 0, 0};
    GetPointsBounds(&bounds, points, count);
    // The extent is the distance between the outermost points, so x from 2 to 7 gives 5. It can
    // exceed int, hence the clamp.
    out->cx = netglass::ClampToInt(netglass::RectWidth(bounds));
    out->cy = netglass::ClampToInt(netglass::RectHeight(bounds));
    return out;
}

RECT* GVGraphComponent::GetPointsBounds(RECT* out, const POINT* points, int count)
{
    *out = RECT{0, 0, 0, 0};
    if (points == nullptr || count <= 0)
        return out;
    // Right and bottom become the largest coordinates themselves, not one past them, so a single
    // point gives a rectangle of no size.
    CScale xs;
    CScale ys;
    for (int i = 0; i < count; ++i) {
        xs.Update(points[i].x);
        ys.Update(points[i].y);
    }
    *out = RECT{netglass::TruncToInt(xs.m_min), netglass::TruncToInt(ys.m_min), netglass::TruncToInt(xs.m_max),
                netglass::TruncToInt(ys.m_max)};
    return out;
}
