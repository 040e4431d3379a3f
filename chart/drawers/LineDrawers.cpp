// The line, scatter, freestyle and step drawers: values become points inside the data area.
//
// A value v plots at y = bottom - (v - base) * height / span. Points far outside the area are
// left to the clip; a value that cannot be placed (not finite after scaling) is drawn like an
// item without a value.
#include <algorithm>
#include <cmath>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataWalk.h"
#include "chart/data/GraphException.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"

namespace {

constexpr int kFeedbackRadius = 5;

// A trace: the last drawn point and whether the next point starts a new line.
struct Trace {
    int x = 0;
    int y = 0;
    bool fresh = true;
    void MoveTo(int px, int py)
    {
        x = px;
        y = py;
        fresh = false;
    }
};

}  // namespace

void GVGraphDisplay::DrawLine()
{
    if (DrawsNothing())
        return;
    const bool lineOnly = GetGraphStyleCode() == GVGRAPH_STYLE_LINE_ONLY;
    const bool breakAtNull = HasFlag(GVGRAPH_FLAG_BREAK_AT_NULL);

    RECT r = m_dataArea;
    // The points stand on the front face of the upright 3D axes, which keep their depth within
    // the data area.
    if (AxisStyleTraits(GetAxisStyleCode()).depth == GVDepth::Vertical)
        r = ValueFrame::LessDepth(r, GetDepthOffset());

    const ValueFrame values = YFrame(r);
    const int steps = std::max(m_indexCount - 1, 1);
    const double xStep = static_cast<double>(netglass::RectWidth(r)) / steps;
    const long long areaWidth = netglass::RectWidth(m_dataArea);
    const bool feedback = m_graph->IsFeedbackEnabled();
    const WindowSpan groups = ExistingGroups();
    const int firstItem = ExistingIndices().begin;

    for (int g = groups.begin; g < groups.end; ++g) {
        const int group = m_resolvedFirstGroup + g;
        m_colorIndex = group;
        GVGraphDataWalk items(*m_graph, group);
        const int n = WindowItems(VisibleItemCount(group));
        // Thinning keeps about one point per pixel column of the data area.
        int k = 1;
        if (m_style.HasOption(GVGRAPH_OPTION_THIN_POINTS) && areaWidth > 0)
            k = static_cast<int>(std::max<long long>(n / areaWidth, 1));
        Trace trace;
        // The thinned points before the chart's first index are no items: the walk starts at
        // the first of them that can be one (worked out in 64 bits: a window from the int
        // range's start puts that index at the range's end).
        for (long long jj = netglass::CeilDiv(firstItem, k) * k; jj < n; jj += k) {
            const int j = static_cast<int>(jj);
            const int index = m_resolvedFirstIndex + j;
            GVGraphData* item = items.At(index);
            const double yd = item->IsNull() ? NAN : values.Position(item->GetValue(FALSE));
            if (!std::isfinite(yd)) {
                if (breakAtNull)
                    trace.fresh = true;
                continue;
            }
            const int x = netglass::RoundToInt(r.left + j * xStep);
            const int y = netglass::RoundToInt(yd);
            if (feedback)
                m_graph->AddFeedbackPoint(x, y, group, index, kFeedbackRadius);
            GVGraphStyle* style = item->GetStyle();
            if (lineOnly) {
                // The series line kind draws in the colour code's pen rather than the item's own
                // line colour, as the data line does.
                if (!trace.fresh)
                    DrawLineSegment(trace.x, trace.y, x, y, style, m_colorIndex, DataLineKind(style->LineKind()),
                                    nullptr);
                AddTagBlock(x, y, item);
            } else if (style->ShapeCode() != GVShape::kNone) {
                if (trace.fresh)
                    DrawDataLine(x, y, x, y, style, 1, item);
                else
                    DrawDataLine(trace.x, trace.y, x, y, style, 1, item);
            }
            trace.MoveTo(x, y);
        }
    }
}

// A scatter drawer's trace: the frames of both axes, what the flag word asks of it, and where
// it stands.
struct GVGraphDisplay::ScatterTrace {
    ValueFrame x;
    ValueFrame y;
    bool breakAtNull;
    bool feedback;
    Trace at;
};

void GVGraphDisplay::PlotScatterPoint(ScatterTrace& trace, const ScatterPair& pair)
{
    GVGraphData* xItem = pair.x;
    GVGraphData* yItem = pair.y;
    const BOOL xNull = xItem->IsNull();
    if (xNull != yItem->IsNull())
        ThrowGraphException(GVGraphException::kUnevenPair);
    const double px = xNull ? NAN : trace.x.Position(xItem->GetValue(FALSE));
    const double py = xNull ? NAN : trace.y.Position(yItem->GetValue(FALSE));
    if (!std::isfinite(px) || !std::isfinite(py)) {
        if (trace.breakAtNull)
            trace.at.fresh = true;
        return;
    }
    const int x = netglass::RoundToInt(px);
    const int y = netglass::RoundToInt(py);
    if (trace.feedback)
        m_graph->AddFeedbackPoint(x, y, pair.group, pair.index);
    if (trace.at.fresh)
        DrawWiget(x, y, xItem->GetStyle(), nullptr);
    else
        DrawDataLine(trace.at.x, trace.at.y, x, y, xItem->GetStyle(), 1, nullptr);
    trace.at.MoveTo(x, y);
}

void GVGraphDisplay::DrawScatter()
{
    if (m_graph == nullptr || !ValueFrame::HasWidth(m_yDisplayRange, IsYLog()) ||
        !ValueFrame::HasWidth(m_xDisplayRange, IsXLog()) || m_groupCount <= 0 || m_indexCount <= 0) {
        DrawNone();
        return;
    }
    // Each axis spans its display range, on a logarithmic axis its decades from the floor.
    const bool yLog = IsYLog();
    const bool xLog = IsXLog();
    ScatterTrace trace{
        ValueFrame::Over(m_dataArea, false, m_xDisplayRange.m_min, ValueFrame::SpanOf(m_xDisplayRange, xLog), xLog),
        ValueFrame::Over(m_dataArea, true, m_yDisplayRange.m_min, ValueFrame::SpanOf(m_yDisplayRange, yLog), yLog),
        HasFlag(GVGRAPH_FLAG_BREAK_AT_NULL), m_graph->IsFeedbackEnabled() != FALSE, Trace()};
    WalkScatterPairs(
        [&](int colorCode) {
            m_colorIndex = colorCode;
            trace.at = Trace();
        },
        [&](const ScatterPair& pair) { PlotScatterPoint(trace, pair); });
}

void GVGraphDisplay::DrawFreestyle()
{
    if (DrawsNothing())
        return;
    const RECT& area = m_dataArea;
    const ValueFrame values = YFrame(area);
    const double cell = static_cast<double>(netglass::RectWidth(area)) / m_indexCount;
    const double width = HasFlag(GVGRAPH_FLAG_USER_SIZES) ? std::min(GetScaleX(m_dc) * m_style.m_sizeX, cell)
                                                          : ValueFrame::BarWidth(cell);
    const double minimum = m_yValueRange.m_min;
    const double maximum = m_yValueRange.m_max;
    const double zeroOffset = (!values.log && minimum * maximum < 0.0) ? -minimum * values.scale : 0.0;
    const int y0 = netglass::RoundToInt(area.bottom - zeroOffset);
    const bool feedback = m_graph->IsFeedbackEnabled();
    const WindowSpan groups = ExistingGroups();
    const int firstItem = ExistingIndices().begin;

    for (int g = groups.begin; g < groups.end; ++g) {
        const int group = m_resolvedFirstGroup + g;
        m_colorIndex = group;
        Trace trace;
        GVGraphDataWalk items(*m_graph, group);
        const int n = WindowItems(VisibleItemCount(group));
        for (int j = firstItem; j < n; ++j) {
            const int index = m_resolvedFirstIndex + j;
            GVGraphData* item = items.At(index);
            if (item->IsNull())
                continue;
            const double xd = area.left + j * cell + cell / 2;
            const double yd = values.Position(item->GetValue(FALSE));
            if (!std::isfinite(xd) || !std::isfinite(yd))
                continue;
            const int x = netglass::TruncToInt(xd);
            const int y = netglass::RoundToInt(yd);
            GVGraphStyle* style = item->GetStyle();
            const GVShape code = style->ShapeCode();
            if (IsBarShape(code)) {
                DrawShape(netglass::TruncToInt(x - width / 2), y, netglass::TruncToInt(x + width / 2), y0, group, index,
                          style, GVGraphStyle::ShapeInPlace(GVShape::kNone), item);
            } else if (code == GVShape::kEndWiget || code == GVShape::kNamedWigets || code == GVShape::kTaggedLine ||
                       code == GVShape::kBand) {
                if (!trace.fresh)
                    DrawLineSegment(trace.x, trace.y, x, y, style, group, DataLineKind(style->LineKind()), nullptr);
                if (feedback)
                    m_graph->AddFeedbackPoint(x, y, group, index);
                DrawWiget(x, y, style, nullptr);
            }
            trace.MoveTo(x, y);
        }
    }
}

void GVGraphDisplay::DrawStep()
{
    if (DrawsNothing())
        return;
    const bool lineOnly = GetGraphStyleCode() == GVGRAPH_STYLE_STEP_LINE_ONLY;
    const RECT& area = m_dataArea;
    const ValueFrame values = YFrame(area);
    const double xStep = static_cast<double>(netglass::RectWidth(area)) / std::max(m_indexCount - 1, 1);
    const bool feedback = m_graph->IsFeedbackEnabled();
    const WindowSpan groups = ExistingGroups();
    const int firstItem = ExistingIndices().begin;

    for (int g = groups.begin; g < groups.end; ++g) {
        const int group = m_resolvedFirstGroup + g;
        m_colorIndex = group;
        GVGraphDataWalk items(*m_graph, group);
        const int n = WindowItems(VisibleItemCount(group));
        Trace trace;
        for (int i = firstItem; i < n; ++i) {
            const int index = m_resolvedFirstIndex + i;
            GVGraphData* item = items.At(index);
            // An item without a value is stepped over: the level runs on to the next point.
            if (item->IsNull())
                continue;
            const double yd = values.Position(item->GetValue(FALSE)) + 0.5;
            if (!std::isfinite(yd))
                continue;
            const int x = netglass::ClampToInt(static_cast<long long>(area.left) + netglass::RoundToInt(i * xStep));
            const int y = netglass::TruncToInt(yd);
            if (feedback)
                m_graph->AddFeedbackPoint(x, y, group, index, kFeedbackRadius);
            GVGraphStyle* style = item->GetStyle();
            const GVShape code = style->ShapeCode();
            if (code != GVShape::kNone) {
                if (code == GVShape::kEndWiget || (code != GVShape::kTaggedLine && !lineOnly))
                    DrawWiget(x, y, style, nullptr);
                if (code != GVShape::kEndWiget && !trace.fresh) {
                    const GVLineKind kind = DataLineKind(style->LineKind());
                    DrawLineSegment(trace.x, trace.y, x, trace.y, style, m_colorIndex, kind, nullptr);
                    DrawLineSegment(x, trace.y, x, y, style, m_colorIndex, kind, nullptr);
                }
            }
            trace.MoveTo(x, y);
        }
    }
}
