// The filled-area chart types. A strata graph stacks the groups: each group is a band from the
// running sum of the groups before it up to the running sum with it. An area graph draws each
// group as its own polygon from the curve of its values down to a base line, the groups with
// the larger averages behind the smaller ones. Indices spread evenly across the data area,
// the first on the left edge and the last on the right edge.
//
// A strata band is one polygon: its lower edge left to right, then its upper edge back.
//
//    2I-1 ... I+1  I          upper edge (point 2I-1-i above point i)
//     0   ...  ...  I-1       lower edge; point 2I closes on point 0
#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/Graph.h"
#include "chart/GraphData.h"
#include "chart/GraphDisplay.h"
#include "core/Numeric.h"

using netglass::RoundToInt;

void GVGraphDisplay::ComputeStrataRange()
{
    if (TakeFixedYRange())
        return;
    m_yValueRange = CScale();
    std::vector<double> sums(static_cast<size_t>(std::max(m_indexCount, 0)), 0.0);
    for (int g = 0; g < m_groupCount && m_graph != nullptr; ++g) {
        const int group = m_resolvedFirstGroup + g;
        const int n = WindowItems(VisibleItemCount(group));
        for (int i = 0; i < n; ++i) {
            GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group);
            // A null item adds nothing to the stack, as it is drawn.
            const double v = item->IsNull() ? 0.0 : item->GetValue(FALSE);
            if (g == 0)
                m_yValueRange.Update(v);
            sums[static_cast<size_t>(i)] += v;
            m_yValueRange.Update(sums[static_cast<size_t>(i)]);
        }
    }
    if (HasFlag(GVGRAPH_FLAG_USER_LIMITS))
        ApplyUserLimits(&m_yValueRange, m_yMinimum, m_yMaximum);
}

void GVGraphDisplay::DrawStrata()
{
    if (DrawsNothing())
        return;
    const bool log = HasFlag(GVGRAPH_FLAG_LOG);
    const RECT& a = m_dataArea;
    const double scale = (static_cast<double>(a.bottom) - a.top) / m_ySpan;
    const double base = YBaseline();
    const double minimum = m_yValueRange.m_min;
    const int count = m_indexCount;
    const double steps = count > 1 ? count - 1 : 1;
    // The edges of a band over the running sum r, in values above the floor.
    const auto lower = [&](double r) {
        if (log)
            return r < minimum ? 0.0 : std::log10(r) - base;
        return minimum > r ? 0.0 : r - base;
    };
    const auto upper = [&](double v, double r) {
        if (log)
            return v + r > 0.0 ? std::log10(v + r) - base : lower(r);
        return v + r - base;
    };
    const auto y = [&](double above) { return RoundToInt(a.bottom - above * scale); };

    std::vector<double> sums(static_cast<size_t>(count), 0.0);
    std::vector<POINT> band(2 * static_cast<size_t>(count) + 1);
    for (int g = 0; g < m_groupCount; ++g) {
        const int group = m_resolvedFirstGroup + g;
        const int n = WindowItems(VisibleItemCount(group));
        if (n == 0)
            continue;
        m_colorIndex = group;
        for (int i = 0; i < count; ++i) {
            const int x = RoundToInt(a.left + (static_cast<double>(a.right) - a.left) * i / steps);
            const size_t k = static_cast<size_t>(i);
            double& r = sums[k];
            // Past the group's last item the band has no height, at the running sum.
            double v = 0.0;
            GVGraphData* item = nullptr;
            if (i < n) {
                item = m_graph->GetData(m_resolvedFirstIndex + i, group);
                v = item->IsNull() ? (log ? 1.0 : 0.0) : item->GetValue(FALSE);
            }
            band[k] = POINT{x, y(lower(r))};
            band[2 * static_cast<size_t>(count) - 1 - k] = POINT{x, y(upper(v, r))};
            if (item != nullptr)
                m_graph->AddFeedbackPoint(x, band[2 * static_cast<size_t>(count) - 1 - k].y, group,
                                          m_resolvedFirstIndex + i);
            r += v;
        }
        band.back() = band.front();
        FillPolygon(band.data(), static_cast<int>(band.size()), m_graph->GetGroup(group, FALSE)->GetStyle(), 0);
    }
}

void GVGraphDisplay::DrawArea()
{
    if (DrawsNothing())
        return;
    const bool log = HasFlag(GVGRAPH_FLAG_LOG);
    const RECT& a = m_dataArea;
    const double scale = (static_cast<double>(a.bottom) - a.top) / m_ySpan;
    const double dx = (static_cast<double>(a.right) - a.left) / (m_indexCount > 1 ? m_indexCount - 1 : 1);
    const double minimum = m_yValueRange.m_min;
    const double maximum = m_yValueRange.m_max;
    const double base = YBaseline();
    // The polygons close on the zero line when the range crosses it, else on the floor.
    const double zero = !log && minimum * maximum < 0.0 ? -minimum * scale : 0.0;
    const int zeroY = RoundToInt(a.bottom - zero);

    std::vector<POINT> outline;
    for (const int group : GroupsByAverage()) {
        m_colorIndex = group;
        const int n = WindowItems(VisibleItemCount(group));
        outline.clear();
        for (int i = 0; i < n; ++i) {
            GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group);
            if (item->IsNull())
                continue;
            const POINT p{netglass::ClampToInt(static_cast<long long>(a.left) + RoundToInt(i * dx)),
                          RoundToInt(a.bottom - (item->GetValue(log) - base) * scale)};
            m_graph->AddFeedbackPoint(p.x, p.y, group, m_resolvedFirstIndex + i);
            outline.push_back(p);
        }
        if (outline.empty())
            continue;
        const POINT first = outline.front();
        outline.push_back(POINT{outline.back().x, zeroY});
        outline.push_back(POINT{first.x, zeroY});
        outline.push_back(first);
        GVGraphStyle* style = m_graph->GetGroup(group, FALSE)->GetStyle();
        const int count = static_cast<int>(outline.size());
        FillPolygon(outline.data(), count, style, 0);
        OutlinePolygon(outline.data(), count, style, 0);
    }
}
