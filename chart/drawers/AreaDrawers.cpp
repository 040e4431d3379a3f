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

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphException.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"

using netglass::RoundToInt;

namespace {

// The places of a window of count indices that a strata band needs corners at, in order: each
// index that some group reaches ([begin, end)), and of the runs before and after them, where
// every band lies level, the first and last index only.
std::vector<int> BandPlaces(int count, GVGraphComponent::WindowSpan reached)
{
    std::vector<int> places;
    const auto add = [&](int i) {
        if (i >= 0 && i < count && (places.empty() || places.back() < i))
            places.push_back(i);
    };
    if (reached.begin > 0) {
        add(0);
        add(reached.begin - 1);
    }
    for (int i = reached.begin; i < reached.end; ++i)
        add(i);
    if (reached.end < count) {
        add(reached.end);
        add(count - 1);
    }
    return places;
}

}  // namespace

void GVGraphDisplay::ComputeStrataRange()
{
    if (TakeFixedYRange())
        return;
    m_yValueRange = CScale();
    if (m_graph == nullptr)
        return;
    const WindowSpan groups = ExistingGroups();
    const WindowSpan indices = ExistingIndices();
    std::vector<double> sums(static_cast<size_t>(indices.end - indices.begin), 0.0);
    for (int g = groups.begin; g < groups.end; ++g) {
        const int group = m_resolvedFirstGroup + g;
        const int n = WindowItems(VisibleItemCount(group));
        for (int i = indices.begin; i < n; ++i) {
            GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group);
            // A null item adds nothing to the stack, as it is drawn: the value it still holds
            // (its last, or 0) would set a range the bands never reach.
            const double v = item->IsNull() ? 0.0 : item->GetValue(FALSE);
            if (g == 0)
                m_yValueRange.Update(v);
            double& sum = sums[static_cast<size_t>(i - indices.begin)];
            sum += v;
            m_yValueRange.Update(sum);
        }
    }
    if (HasFlag(GVGRAPH_FLAG_USER_LIMITS))
        ApplyUserLimits(&m_yValueRange, m_yMinimum, m_yMaximum);
}

void GVGraphDisplay::DrawStrata()
{
    if (DrawsNothing())
        return;
    const RECT& a = m_dataArea;
    const ValueFrame values = YFrame(a);
    const double minimum = m_yValueRange.m_min;
    const int count = m_indexCount;
    const double steps = count > 1 ? count - 1 : 1;
    // The edges of a band over the running sum r, in values above the floor.
    const auto lower = [&](double r) { return minimum > r ? 0.0 : values.Above(r); };
    const auto upper = [&](double v, double r) { return values.Above(v + r); };
    // A band with an edge that has no place (a sum past the range of numbers) is not drawn.
    bool placed = true;
    const auto y = [&](double above) {
        const double at = values.At(above);
        placed = placed && std::isfinite(at);
        return RoundToInt(at);
    };

    const std::vector<int> places = BandPlaces(count, ExistingIndices());
    const size_t corners = places.size();
    std::vector<double> sums(corners, 0.0);
    std::vector<POINT> band(2 * corners + 1);
    // The groups are fetched in order: the first the chart lacks fails the draw, the bands
    // below it drawn.
    for (int g = 0; g < m_groupCount; ++g) {
        const int group = m_resolvedFirstGroup + g;
        RequireGroup(group);
        // A hidden group has no items to show: it is left out, not reported, and the groups
        // above it stack on the ones below.
        const int n = WindowItems(VisibleItemCount(group));
        if (n == 0)
            continue;
        m_colorIndex = group;
        placed = true;
        for (size_t k = 0; k < corners; ++k) {
            const int i = places[k];
            const int x = RoundToInt(a.left + static_cast<double>(netglass::RectWidth(a)) * i / steps);
            double& r = sums[k];
            // Past the group's last item the band has no height, at the running sum.
            double v = 0.0;
            GVGraphData* item = nullptr;
            if (i < n) {
                item = m_graph->GetData(m_resolvedFirstIndex + i, group);
                v = item->IsNull() ? (values.log ? 1.0 : 0.0) : item->GetValue(FALSE);
            }
            band[k] = POINT{x, y(lower(r))};
            band[2 * corners - 1 - k] = POINT{x, y(upper(v, r))};
            r += v;
        }
        if (!placed)
            continue;
        for (size_t k = 0; k < corners; ++k) {
            const int i = places[k];
            if (i < n && m_resolvedFirstIndex + i >= 0)
                m_graph->AddFeedbackPoint(band[k].x, band[2 * corners - 1 - k].y, group, m_resolvedFirstIndex + i);
        }
        band.back() = band.front();
        FillPolygon(band.data(), static_cast<int>(band.size()), m_graph->GetGroup(group, FALSE)->GetStyle(),
                    GVFill::kOwn);
    }
}

void GVGraphDisplay::DrawArea()
{
    if (DrawsNothing())
        return;
    const RECT& a = m_dataArea;
    const ValueFrame values = YFrame(a);
    const double dx = static_cast<double>(netglass::RectWidth(a)) / (m_indexCount > 1 ? m_indexCount - 1 : 1);
    const double minimum = m_yValueRange.m_min;
    const double maximum = m_yValueRange.m_max;
    // The polygons close on the zero line when the range crosses it, else on the floor.
    const double zero = !values.log && minimum * maximum < 0.0 ? -minimum * values.scale : 0.0;
    const int zeroY = RoundToInt(a.bottom - zero);

    std::vector<POINT> outline;
    const int firstItem = ExistingIndices().begin;
    // The groups are fetched in the order they are painted, where a group the chart lacks
    // sorts as one of average 0: a place that no group of the chart takes is such a group, and
    // the draw fails when it reaches it, the areas before it drawn.
    int place = 0;
    for (const PaintedGroup& painted : GroupsByAverage()) {
        if (painted.slot != place)
            ThrowGraphException(GVGraphException::kNoSuchGroup);
        ++place;
        const int group = painted.group;
        m_colorIndex = group;
        // A hidden group has no items to show: no polygon, and no report.
        const int n = WindowItems(VisibleItemCount(group));
        outline.clear();
        for (int i = firstItem; i < n; ++i) {
            GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group);
            const double v = item->IsNull() ? NAN : values.Above(item->GetValue(FALSE));
            if (std::isnan(v))
                continue;
            const POINT p{netglass::ClampToInt(static_cast<long long>(a.left) + RoundToInt(i * dx)),
                          RoundToInt(values.At(v))};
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
        FillPolygon(outline.data(), count, style, GVFill::kOwn);
        OutlinePolygon(outline.data(), count, style, GVOutline::kOwn);
    }
    if (place < m_groupCount)
        ThrowGraphException(GVGraphException::kNoSuchGroup);
}
