// What several data drawers share when they read the series: the order in which they paint
// the groups, the value at the floor of the data area, and
// the switch to vertical bars of the chart types that cannot show data below zero.
#include <algorithm>
#include <cmath>

#include "chart/Graph.h"
#include "chart/GraphData.h"
#include "chart/GraphDisplay.h"

std::vector<int> GVGraphDisplay::GroupsByAverage()
{
    struct Entry {
        double average;
        int group;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(std::max(m_groupCount, 0)));
    for (int g = 0; g < m_groupCount; ++g) {
        const int group = m_resolvedFirstGroup + g;
        // A missing or hidden group has no average to ask for; it sorts as one of 0.
        const double average = VisibleItemCount(group) > 0 && m_graph != nullptr
                                   ? m_graph->GetIndexRangeAverage(m_resolvedFirstIndex, m_resolvedLastIndex, group)
                                   : 0.0;
        entries.push_back({average, group});
    }
    if (!HasFlag(GVGRAPH_FLAG_DATA_ORDER))
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.average > b.average; });
    std::vector<int> groups;
    groups.reserve(entries.size());
    for (const Entry& e : entries)
        groups.push_back(e.group);
    return groups;
}

bool GVGraphDisplay::DrawsNothing()
{
    if (m_graph != nullptr && m_groupCount > 0 && m_indexCount > 0 && m_yValueRange.GetSpan() > GVGRAPH_MIN_SPAN)
        return false;
    DrawNone();
    return true;
}

double GVGraphDisplay::YBaseline() const
{
    const double minimum = m_yValueRange.m_min;
    if (!HasFlag(GVGRAPH_FLAG_LOG))
        return minimum;
    // A minimum without a logarithm gives the floor's -3 rather than an endless height.
    return minimum > 0.0 ? std::log10(minimum) : -3.0;
}

void GVGraphDisplay::FallBackToBars()
{
    SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
    SetGraphStyleCode(GVGRAPH_STYLE_VBAR);
    m_style.m_changed = TRUE;
    m_style.m_options = (m_style.m_options & ~0xFF) | 1;
}
