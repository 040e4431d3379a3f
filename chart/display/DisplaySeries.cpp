// What several data drawers share when they read the series: the order in which they paint
// the groups, the one rule of nothing to plot, the check that a group a drawer reaches is one
// the chart has, the frame of the Y values, and the switch to vertical bars of the chart types
// that cannot show data below zero.
#include <algorithm>
#include <cmath>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphException.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"

double GVGraphDisplay::AverageInOrder(int group)
{
    if (m_graph == nullptr)
        return 0.0;
    // A hidden group sorts by the average it has, so that it keeps the place it takes when
    // shown and hiding it moves no other group. The chart refuses a hidden group to the draw
    // that reads it; this reads no item to draw, only the average, so the refusal is lifted
    // for that one question.
    const bool hidden = IsGroupHidden(group);
    if (!hidden && VisibleItemCount(group) == 0)
        return 0.0;
    const BOOL drawing = m_graph->m_inDraw;
    if (hidden)
        m_graph->m_inDraw = FALSE;
    struct Restore {
        GVGraph& graph;
        BOOL drawing;
        ~Restore() { graph.m_inDraw = drawing; }
    } restore{*m_graph, drawing};
    return m_graph->GetIndexRangeAverage(m_resolvedFirstIndex, m_resolvedLastIndex, group);
}

std::vector<GVGraphDisplay::PaintedGroup> GVGraphDisplay::GroupsByAverage()
{
    struct Entry {
        double average;
        int group;
        int offset;  // in the window
    };
    const WindowSpan shown = ExistingGroups();
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(shown.end - shown.begin));
    for (int g = shown.begin; g < shown.end; ++g) {
        const int group = m_resolvedFirstGroup + g;
        entries.push_back({AverageInOrder(group), group, g});
    }
    const bool dataOrder = HasFlag(GVGRAPH_FLAG_DATA_ORDER);
    if (!dataOrder)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.average > b.average; });
    // The window's groups that the chart lacks are no part of the list, but they keep their
    // places in the order: each sorts as a group of average 0 at its place in the window.
    const int missingBefore = shown.begin;
    const int missingAfter = std::max(m_groupCount, 0) - shown.end;
    std::vector<PaintedGroup> groups;
    groups.reserve(entries.size());
    for (size_t k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        int slot = e.offset;
        if (!dataOrder) {
            const long long missing = e.average < 0.0    ? static_cast<long long>(missingBefore) + missingAfter
                                      : e.average == 0.0 ? missingBefore
                                                         : 0;
            slot = netglass::ClampToInt(static_cast<long long>(k) + missing);
        }
        groups.push_back({e.group, slot});
    }
    return groups;
}

bool GVGraphDisplay::DrawsNothing(const CScale& range)
{
    if (m_graph != nullptr && m_groupCount > 0 && m_indexCount > 0 && ValueFrame::Spans(range, IsYLog(), m_ySpan))
        return false;
    DrawNone();
    return true;
}

void GVGraphDisplay::RequireGroup(long long group)
{
    if (m_graph != nullptr && (group < 0 || group >= m_graph->GetGroupCount()))
        ThrowGraphException(GVGraphException::kNoSuchGroup);
}

ValueFrame GVGraphDisplay::YFrame(const RECT& area, bool vertical) const
{
    return ValueFrame::Over(area, vertical, m_yValueRange.m_min, m_ySpan, HasFlag(GVGRAPH_FLAG_LOG));
}

void GVGraphDisplay::FallBackToBars()
{
    SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
    SetGraphStyleCode(GVGRAPH_STYLE_VBAR);
    m_style.m_changed = TRUE;
    m_style.SetLegendMode(GVLegendMode::kAutomatic);
}
