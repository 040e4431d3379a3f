// Bubbles and vectors: points that carry more than two values. Bubbles take three consecutive
// groups as (x, y, size), drawn as circles or squares by radius or by area; vectors take four as
// (x, y, a, b): a bearing in degrees (0 up, clockwise) and a length drawn from or about the
// point, or, for the two-point style, the offset (a, b) of the end. A point too small to draw
// becomes a small cross.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "chart/components/DCSelection.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphException.h"
#include "chart/display/GraphDisplay.h"
#include "chart/drawers/CompareValues.h"
#include "core/Geometry.h"
#include "core/Numeric.h"
#include "gdi/Angles.h"
#include "gdi/DC.h"

namespace {

using netglass::ClampToInt;
using netglass::TruncToInt;

constexpr int kTooFewGroups = 21;
constexpr int kLogarithmicAxis = 22;
constexpr int kBubbleWidth = 3;
constexpr int kVectorWidth = 4;
constexpr double kInversePi = 0.31830989161357204;
constexpr double kNoSize = 2.220446049250313e-15;
constexpr double kNoLength = 2.220446049250313e-14;

// The two ends a point takes up on the axes: for a bubble its extent about the centre, for a
// vector its start and end.
struct Extent {
    double x0, y0, x1, y1;
};

// How the display ranges map onto the data area: the frames across (x) and up (y), linear (the
// range computers refuse a logarithmic axis), and the device's scale over the screen (sx, sy).
struct Units {
    ValueFrame x;
    ValueFrame y;
    double sx, sy;
};

// Empty when either display range has no width to scale by: the display then draws what graph
// style None does instead.
std::optional<Units> UnitsOf(GVGraphDisplay& display)
{
    const double xSpan = display.m_xDisplayRange.GetSpan();
    const double ySpan = display.m_yDisplayRange.GetSpan();
    if (display.m_graph == nullptr || !ValueFrame::HasWidth(display.m_yDisplayRange, false) ||
        !ValueFrame::HasWidth(display.m_xDisplayRange, false)) {
        display.DrawNone();
        return std::nullopt;
    }
    const RECT& a = display.m_dataArea;
    return Units{ValueFrame::Over(a, false, display.m_xDisplayRange.m_min, xSpan, false),
                 ValueFrame::Over(a, true, display.m_yDisplayRange.m_min, ySpan, false),
                 display.GetScaleX(display.m_dc), display.GetScaleY(display.m_dc)};
}

// The distance from (x, y) to the corner of the area farthest from it.
double FarthestCorner(const RECT& area, int x, int y)
{
    const double px = x;
    const double py = y;
    const double dx = std::max(std::fabs(px - area.left), std::fabs(px - area.right));
    const double dy = std::max(std::fabs(py - area.top), std::fabs(py - area.bottom));
    return std::hypot(dx, dy);
}

// The radius a size stands for in the range: the size itself, or for bubbles by area the
// radius of a square or circle of that area.
double AreaRadius(double size, bool square) { return square ? std::sqrt(size) : std::sqrt(size * kInversePi); }

}  // namespace

// --- the points of a series -------------------------------------------------------------------------

std::vector<std::pair<int, int>> GVGraphDisplay::ShownSeries(int width)
{
    std::vector<std::pair<int, int>> out;
    if (m_graph == nullptr)
        return out;
    const int series = m_groupCount / width;
    // Series whose x group the chart has.
    const WindowSpan groups = ExistingGroups();
    // Rounded up in 64 bits: a window of groups from far below 0 meets the chart's groups up
    // to the int range's end.
    const auto seriesFrom = [width](int group) { return static_cast<int>(netglass::CeilDiv(group, width)); };
    const int endSeries = std::min(series, seriesFrom(groups.end));
    for (int t = seriesFrom(groups.begin); t < endSeries; ++t) {
        const int first = m_resolvedFirstGroup + t * width;
        bool hidden = false;
        for (int k = 0; k < width; ++k)
            hidden = hidden || IsGroupHidden(first + k);
        if (!hidden)
            out.emplace_back(t, first);
    }
    return out;
}

void GVGraphDisplay::ForEachSeriesPoint(int width, const std::function<void(const SeriesPoint&)>& visit)
{
    const int firstItem = ExistingIndices().begin;
    for (const auto& [t, first] : ShownSeries(width)) {
        // Past the end of the x group every point misses its x.
        const int n = WindowItems(VisibleItemCount(first));
        for (int i = firstItem; i < n; ++i) {
            SeriesPoint point{};
            point.series = t;
            point.offset = i;
            point.index = m_resolvedFirstIndex + i;
            point.group = first;
            bool whole = true;
            for (int k = 0; k < width && whole; ++k) {
                GVGraphData* item = m_graph->GetData(point.index, first + k);
                point.v[k] = item->IsNull() ? NAN : item->GetValue(FALSE);
                // A value that is not finite has no place, as one that is missing.
                whole = std::isfinite(point.v[k]);
                if (k == 0)
                    point.xItem = item;
            }
            if (whole)
                visit(point);
        }
    }
}

double GVGraphDisplay::LargestInSeries(int width, int k)
{
    double largest = 0.0;
    const int firstItem = ExistingIndices().begin;
    for (const auto& [t, first] : ShownSeries(width)) {
        const int group = first + k;
        const int n = WindowItems(VisibleItemCount(group));
        for (int i = firstItem; i < n; ++i)
            if (GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group); !item->IsNull())
                largest = std::max(largest, std::fabs(item->GetValue(FALSE)));
    }
    return largest;
}

std::vector<GVGraphDisplay::BubbleRecord> GVGraphDisplay::RankedBubbles()
{
    std::vector<BubbleRecord> records;
    const WindowSpan items = ExistingIndices();
    for (const auto& [t, first] : ShownSeries(kBubbleWidth)) {
        for (int i = items.begin; i < items.end; ++i) {
            const int index = m_resolvedFirstIndex + i;
            GVGraphData* size = m_graph->GetData(index, first + 2);
            records.push_back(BubbleRecord{size->IsNull() ? 0.0 : std::fabs(size->GetValue(FALSE)), index, first});
        }
    }
    // Equal sizes keep the order of their series and indices.
    std::stable_sort(records.begin(), records.end(), [](const BubbleRecord& l, const BubbleRecord& r) {
        return CompareDescending(&l.size, &r.size) < 0;
    });
    return records;
}

// --- ranges ------------------------------------------------------------------------------------------

void GVGraphDisplay::ComputeSeriesRange(int width)
{
    if (m_groupCount < width)
        ThrowGraphException(kTooFewGroups);
    if (HasFlag(GVGRAPH_FLAG_LOG))
        ThrowGraphException(kLogarithmicAxis);
    m_yValueRange = CScale();
    m_xValueRange = CScale();
    bool computeX = true;
    bool computeY = true;
    TakeFixedRanges(&computeX, &computeY);
    if (!computeX && !computeY)
        return;
    const bool extent = m_style.HasOption(GVGRAPH_OPTION_EXTENT_RANGES) && !HasFlag(GVGRAPH_FLAG_USER_SIZES);
    const int graphStyle = GetGraphStyleCode();

    ForEachSeriesPoint(width, [&](const SeriesPoint& p) {
        const double x = p.v[0];
        const double y = p.v[1];
        Extent e{x, y, x, y};
        if (width == kBubbleWidth) {
            double r = 0.0;
            if (extent) {
                r = std::fabs(p.v[2]);
                if (graphStyle == GVGRAPH_STYLE_BUBBLE_AREA)
                    r = AreaRadius(r, p.xItem->GetStyle()->ShapeCode() == GVShape::kSquare);
            }
            e = Extent{x - r, y - r, x + r, y + r};
        } else if (graphStyle == GVGRAPH_STYLE_VECTOR_TWO_POINTS) {
            e = Extent{x, y, x + p.v[2], y + p.v[3]};
        } else if (extent) {
            const double theta = (90.0 - p.v[2]) * netglass::kDegreesToRadians;
            const double dx = std::cos(theta) * p.v[3];
            const double dy = std::sin(theta) * p.v[3];
            if (graphStyle == GVGRAPH_STYLE_VECTOR_CENTER)
                e = Extent{x - dx / 2, y - dy / 2, x + dx / 2, y + dy / 2};
            else
                e = Extent{x, y, x + dx, y + dy};
        }
        // Against a fixed axis, only points that reach into its range count.
        const auto overlaps = [](double a, double b, const CScale& range) {
            return std::max(a, b) >= range.m_min && std::min(a, b) <= range.m_max;
        };
        if (computeX && (computeY || overlaps(e.y0, e.y1, m_yValueRange))) {
            m_xValueRange.Update(e.x0);
            m_xValueRange.Update(e.x1);
        }
        if (computeY && (computeX || overlaps(e.x0, e.x1, m_xValueRange))) {
            m_yValueRange.Update(e.y0);
            m_yValueRange.Update(e.y1);
        }
    });

    if (HasFlag(GVGRAPH_FLAG_USER_LIMITS)) {
        if (computeX)
            ApplyUserLimits(&m_xValueRange, m_xMinimum, m_xMaximum);
        if (computeY)
            ApplyUserLimits(&m_yValueRange, m_yMinimum, m_yMaximum);
    }
}

void GVGraphDisplay::ComputeBubbleRange() { ComputeSeriesRange(kBubbleWidth); }

void GVGraphDisplay::ComputeVectorRange() { ComputeSeriesRange(kVectorWidth); }

// --- drawers -----------------------------------------------------------------------------------------

void GVGraphDisplay::DrawPointCross(int cx, int cy, int group, int index)
{
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    const double sx = GetScaleX(m_dc);
    const double sy = GetScaleY(m_dc);
    SetPenStyle(m_colorIndex, TruncToInt(2 * sx), 16);
    const auto corner = [&](double fx, double fy) {
        return POINT{ClampToInt(static_cast<long long>(cx) + TruncToInt(fx * sx)),
                     ClampToInt(static_cast<long long>(cy) + TruncToInt(fy * sy))};
    };
    const POINT p1 = corner(-4, -4);
    const POINT p2 = corner(4, -4);
    const POINT p3 = corner(4, 4);
    const POINT p4 = corner(-4, 4);
    const CRect area(m_dataArea);
    if (!area.PtInRect(p1) && !area.PtInRect(p2) && !area.PtInRect(p3) && !area.PtInRect(p4))
        return;
    m_graph->AddFeedbackPoint(cx, cy, group, index);
    GVGSelection select(dc);
    if (m_pen != nullptr)
        select.Pen(m_pen);
    dc->MoveTo(p1.x, p1.y);
    dc->LineTo(p3.x, p3.y);
    dc->MoveTo(p2.x, p2.y);
    dc->LineTo(p4.x, p4.y);
}

void GVGraphDisplay::DrawBubbles()
{
    const std::optional<Units> units = UnitsOf(*this);
    if (!units)
        return;
    const auto& [X, Y, sx, sy] = *units;
    const RECT a = m_dataArea;
    const bool byArea = GetGraphStyleCode() == GVGRAPH_STYLE_BUBBLE_AREA;
    const bool userSizes = HasFlag(GVGRAPH_FLAG_USER_SIZES);
    const double refSize = m_style.m_sizeX > 0.0 ? m_style.m_sizeX : 20.0;

    // Every bubble of the window is ranked, drawn or not: one whose x or y holds no value
    // still takes its place in the colours, and its size still sets the scale.
    const std::vector<BubbleRecord> records = RankedBubbles();
    double maxSize = 0.0;
    for (const BubbleRecord& bubble : records)
        maxSize = std::max(maxSize, bubble.size);

    for (size_t k = 0; k < records.size(); ++k) {
        const BubbleRecord& bubble = records[k];
        GVGraphData* xItem = m_graph->GetData(bubble.index, bubble.group);
        GVGraphData* yItem = m_graph->GetData(bubble.index, bubble.group + 1);
        if (xItem->IsNull() || yItem->IsNull() || m_graph->GetData(bubble.index, bubble.group + 2)->IsNull())
            continue;
        GVGraphStyle* style = xItem->GetStyle();
        const bool square = style->ShapeCode() == GVShape::kSquare;
        double s = bubble.size;
        double maxR = maxSize;
        if (byArea) {
            s = AreaRadius(s, square);
            maxR = AreaRadius(maxSize, square);
        }
        m_colorIndex = static_cast<int>(std::min<size_t>(k, INT_MAX));
        const double cxd = X.Position(xItem->GetValue(FALSE)) + 0.5;
        const double cyd = Y.Position(yItem->GetValue(FALSE)) + 0.5;
        if (!std::isfinite(cxd) || !std::isfinite(cyd))
            continue;
        const int cx = TruncToInt(cxd);
        const int cy = TruncToInt(cyd);
        double rx = 0.0;
        double ry = 0.0;
        bool cross = false;
        if (userSizes) {
            // Sizes relative to the largest bubble, which gets the reference size.
            const double r = s < kNoSize ? 0.0 : s / maxR * refSize;
            cross = !(r >= 1.0);
            rx = ry = r * std::min(sx, sy);
        } else {
            // Sizes in data units: on axes of different scale a bubble is an ellipse.
            rx = s * X.scale;
            ry = s * Y.scale;
            cross = sx > rx || sy > ry;
        }
        if (cross) {
            DrawPointCross(cx, cy, bubble.group, bubble.index);
            continue;
        }
        if (cx - rx > a.right || cx + rx < a.left || cy - ry > a.bottom || cy + ry < a.top || !std::isfinite(rx + ry))
            continue;
        // A bubble reaching twice as far as the data area's farthest corner covers the whole
        // area, as it does at any larger size: it is drawn that large and no larger, so that
        // a size of any magnitude makes a shape within reach of the device.
        const double covering = 2.0 * FarthestCorner(a, cx, cy) + 2.0;
        if (rx > covering && ry > covering)
            rx = ry = covering;
        const int RX = TruncToInt(rx + 0.5);
        const int RY = TruncToInt(ry + 0.5);
        DrawShape(ClampToInt(static_cast<long long>(cx) - RX), ClampToInt(static_cast<long long>(cy) - RY),
                  ClampToInt(static_cast<long long>(cx) + RX), ClampToInt(static_cast<long long>(cy) + RY),
                  bubble.group, bubble.index, style,
                  GVGraphStyle::ShapeInPlace(square ? GVShape::kSquare : GVShape::kStockCircle), nullptr);
    }
}

void GVGraphDisplay::DrawVectors()
{
    const std::optional<Units> units = UnitsOf(*this);
    if (!units)
        return;
    const auto& [X, Y, sx, sy] = *units;
    const int graphStyle = GetGraphStyleCode();
    const bool userSizes = HasFlag(GVGRAPH_FLAG_USER_SIZES);

    std::vector<SeriesPoint> points;
    ForEachSeriesPoint(kVectorWidth, [&](const SeriesPoint& p) { points.push_back(p); });
    // With user sizes the longest length of the window gets the reference length, whether
    // its vector is drawn or not (as the largest size sets the scale of the bubbles).
    const double maxLength = LargestInSeries(kVectorWidth, 3);
    const double f = maxLength > 0.0 ? m_style.m_sizeX / maxLength : 0.0;
    const double unitX = userSizes ? sx * f : X.scale;
    const double unitY = userSizes ? sy * f : Y.scale;
    // Ends past the range of numbers stay at the far end of the device (not NaN, as Position
    // would make them). The frames are copied in by name: clang before 16 cannot capture a
    // structured binding.
    const auto toX = [x = X](double v) { return x.At(v - x.base); };
    const auto toY = [y = Y](double v) { return y.At(v - y.base); };
    GVGraphStyle work;

    for (const SeriesPoint& p : points) {
        const double x0 = toX(p.v[0]);
        const double y0 = toY(p.v[1]);
        if (!std::isfinite(x0) || !std::isfinite(y0))
            continue;
        m_colorIndex = ClampToInt(static_cast<long long>(p.series) * m_indexCount + p.offset);
        const POINT origin{TruncToInt(x0), TruncToInt(y0)};
        POINT start = origin;
        POINT end = origin;
        bool cross = false;
        if (graphStyle == GVGRAPH_STYLE_VECTOR_TWO_POINTS) {
            // The end is the point (x + a, y + b), where the range computer put it.
            end = POINT{TruncToInt(toX(p.v[0] + p.v[2])), TruncToInt(toY(p.v[1] + p.v[3]))};
        } else {
            const double b = p.v[3];
            const double theta = (90.0 - p.v[2]) * netglass::kDegreesToRadians;
            cross = !(std::fabs(b) > kNoLength);
            if (graphStyle == GVGRAPH_STYLE_VECTOR_CENTER) {
                const int hx = TruncToInt(std::cos(theta) * b * 0.5 * unitX);
                const int hy = TruncToInt(std::sin(theta) * b * 0.5 * unitY);
                start = POINT{ClampToInt(static_cast<long long>(origin.x) - hx),
                              ClampToInt(static_cast<long long>(origin.y) + hy)};
                end = POINT{ClampToInt(static_cast<long long>(origin.x) + hx),
                            ClampToInt(static_cast<long long>(origin.y) - hy)};
            } else {
                end = POINT{ClampToInt(static_cast<long long>(origin.x) + TruncToInt(std::cos(theta) * b * unitX)),
                            ClampToInt(static_cast<long long>(origin.y) + TruncToInt(-(std::sin(theta) * b * unitY)))};
            }
        }
        if (cross || GetLineLength(start.x, start.y, end.x, end.y) < 3.0 * std::min(sx, sy)) {
            DrawPointCross(origin.x, origin.y, p.group, p.index);
            continue;
        }
        GVGraphStyle* style = p.xItem->GetStyle();
        m_graph->AddFeedbackPoint(origin.x, origin.y, p.group, p.index);
        DrawMarker(origin.x, origin.y, style, nullptr);
        m_graph->AddFeedbackPoint(end.x, end.y, p.group + 2, p.index);
        work.Copy(*style);
        // A line with the line ends that the item's whole name names.
        work.SetShapeCode(GVShape::kWholeNameWigets);
        DrawDataLine(start.x, start.y, end.x, end.y, &work, 8, nullptr);
    }
}
