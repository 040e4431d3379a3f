// The Gantt chart: groups in pairs of start and end values, one row per pair counted from the
// bottom, one horizontal bar per index from its start to its end; the rows are labelled by a
// group scale on the left and the values by a scale along the bottom (dates on the Gantt date
// axis style).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "chart/components/FeedbackOff.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/GroupScale.h"
#include "core/Numeric.h"

namespace {

using netglass::ClampToInt;
using netglass::TruncToInt;

}  // namespace

void GVGraphDisplay::DrawGanttScales()
{
    if (!ValueFrame::HasWidth(m_yValueRange, IsYLog()) || !DrawsScales())
        return;
    if (m_pYScale == nullptr)
        SetYScale(NewValueScale(HasFlag(GVGRAPH_FLAG_LOG), GetAxisStyleCode() == GVGRAPH_AXIS_GANTT_DATE));
    if (m_pXScale == nullptr)
        SetXScale(new GVGGroupScale);
    DrawRowScales(GVGRAPH_FLAG_NO_X_SCALE, POINT{0, 0}, false);
}

void GVGraphDisplay::DrawGantt()
{
    if (DrawsNothing())
        return;
    // The pairs are fetched in order, an unpaired last group with the group after the window
    // as its partner: the first group the chart lacks fails the draw, the rows below it drawn.
    const auto requirePair = [this](int startGroup) {
        RequireGroup(startGroup);
        RequireGroup(static_cast<long long>(startGroup) + 1);
    };
    // A window without one whole pair has no row to draw.
    if (m_groupCount < 2) {
        requirePair(m_resolvedFirstGroup);
        DrawNone();
        return;
    }
    const RECT a = m_dataArea;
    const ValueFrame values = YFrame(a, false);
    const double rowHeight = static_cast<double>(netglass::RectHeight(a)) / (m_groupCount / 2);
    double barHeight = ValueFrame::BarWidth(rowHeight);
    if (HasFlag(GVGRAPH_FLAG_USER_SIZES))
        barHeight = std::min(barHeight, m_style.m_sizeX * GetScaleY(m_dc));

    // The rows share the window's whole pairs: an unpaired last group, whose partner the chart
    // has past the window, would stand above the data area, and is left out.
    const int firstItem = ExistingIndices().begin;
    for (int g = 0; g < m_groupCount; g += 2) {
        const int row = g / 2;
        const int startGroup = m_resolvedFirstGroup + g;
        requirePair(startGroup);
        if (g + 1 >= m_groupCount)
            break;
        const int endGroup = startGroup + 1;
        // A pair with a hidden group is left out, not reported as a group the chart lacks.
        const int n = WindowItems(VisibleItemCount(startGroup));
        if (n == 0 || IsGroupHidden(endGroup))
            continue;
        GVGraphStyle* groupStyle = m_graph->GetGroup(startGroup, FALSE)->GetStyle();
        const double top = a.bottom - rowHeight * (row + 0.5) - barHeight * 0.5;
        const int y1 = TruncToInt(top);
        const int y2 = TruncToInt(y1 + barHeight);
        for (int j = firstItem; j < n; ++j) {
            const int index = m_resolvedFirstIndex + j;
            GVGraphData* start = m_graph->GetData(index, startGroup);
            GVGraphData* end = m_graph->GetData(index, endGroup);
            // A start or end without a value draws no bar, rather than one running to whatever
            // value the item still holds (0 for one never set).
            if (start->IsNull() || end->IsNull())
                continue;
            GVGraphStyle* style = start->GetStyle()->HasOwnFillOrLine() ? start->GetStyle() : groupStyle;
            m_colorIndex = row + m_resolvedFirstGroup / 2;
            const double s = values.Above(start->GetValue(FALSE));
            const double e = values.Above(end->GetValue(FALSE));
            const double left = values.At(s) + 0.5;
            const double right = values.At(e) + 0.5;
            if (!std::isfinite(left) || !std::isfinite(right))
                continue;
            int x1 = TruncToInt(left);
            int x2 = TruncToInt(right);
            if (x1 > x2)
                std::swap(x1, x2);
            // The half of the bar at the smaller value belongs to that value's group.
            const int lowGroup = s > e ? endGroup : startGroup;
            const int highGroup = s > e ? startGroup : endGroup;
            x1 = std::clamp(x1, static_cast<int>(a.left), static_cast<int>(a.right));
            x2 = std::clamp(x2, static_cast<int>(a.left), static_cast<int>(a.right));
            const int mid = ClampToInt(x1 + (std::int64_t{x2} - x1) / 2);
            m_graph->AddFeedbackRect(RECT{x1, y2, mid, y1}, lowGroup, index);
            m_graph->AddFeedbackRect(RECT{mid, y2, x2, y1}, highGroup, index);
            GVGFeedbackOff feedback(m_graph);
            DrawShape(x1, y2, x2, y1, startGroup, index, style, 0, nullptr);
        }
    }
}
