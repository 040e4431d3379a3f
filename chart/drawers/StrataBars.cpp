// Strata bars: one bar per index (or per group) cut into one segment per group (or index),
// each segment from the running total before it to the running total after it; in the
// percentage styles every bar is scaled to the full length. Negative values cannot be stacked
// this way: the display then turns into a vertical bar chart on classic axes, for good.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"

namespace {

using netglass::TruncToInt;

constexpr double kNoTotal = 1.1102230246251565e-14;

bool IsPercent(int graphStyle)
{
    return graphStyle == GVGRAPH_STYLE_STRATA_VBAR_PERCENT || graphStyle == GVGRAPH_STYLE_STRATA_HBAR_PERCENT ||
           graphStyle == GVGRAPH_STYLE_STRATA_VBAR_GROUP_PERCENT ||
           graphStyle == GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT;
}

bool Has3DBoxes(bool horizontal, int axisStyle)
{
    return AxisStyleTraits(axisStyle).depth == (horizontal ? GVDepth::Horizontal : GVDepth::Vertical);
}

// One segment of a bar: the item at (index, group).
struct Cell {
    int index;
    int group;
};

// The bars of the window: one per shown group with a segment per index, or one per index with a
// segment per shown group. Every bar has the same segments: the window's indices as far as the
// longest group reaches, and its shown groups. An item past a short group's end reads as one
// without a value and draws its empty segment; groups the chart lacks and hidden groups are no
// part of any bar. The segments are named as they are walked, so no bar is ever held in full.
class Stacks {
public:
    Stacks(std::vector<int> groups, int firstIndex, int firstGroup, int firstItem, int endItem, bool barPerGroup)
        : m_groups(std::move(groups)), m_firstIndex(firstIndex), m_firstGroup(firstGroup), m_firstItem(firstItem),
          m_items(std::max(endItem - firstItem, 0)), m_barPerGroup(barPerGroup)
    {
        if (m_groups.empty())
            m_items = 0;
    }
    int Count() const { return m_barPerGroup ? Groups() : m_items; }
    int Segments() const { return m_barPerGroup ? m_items : Groups(); }
    // The bar's place in the row of bars: its group's or its index's offset in the window.
    int Slot(int bar) const
    {
        return m_barPerGroup ? m_groups[static_cast<size_t>(bar)] - m_firstGroup : m_firstItem + bar;
    }
    Cell At(int bar, int segment) const
    {
        const int group = m_barPerGroup ? bar : segment;
        const int item = m_barPerGroup ? segment : bar;
        return {m_firstIndex + m_firstItem + item, m_groups[static_cast<size_t>(group)]};
    }

private:
    int Groups() const { return m_items > 0 ? static_cast<int>(m_groups.size()) : 0; }

    std::vector<int> m_groups;
    int m_firstIndex;
    int m_firstGroup;
    int m_firstItem;
    int m_items;
    bool m_barPerGroup;
};

// The total of a bar's items that hold a value.
double BarTotal(GVGraph& graph, const Stacks& stacks, int bar)
{
    double sum = 0.0;
    for (int segment = 0; segment < stacks.Segments(); ++segment) {
        const Cell cell = stacks.At(bar, segment);
        if (GVGraphData* item = graph.GetData(cell.index, cell.group); !item->IsNull())
            sum += item->GetValue(FALSE);
    }
    return sum;
}

}  // namespace

std::vector<int> GVGraphDisplay::ShownGroups()
{
    std::vector<int> out;
    const WindowSpan groups = ExistingGroups();
    for (int g = groups.begin; g < groups.end; ++g)
        if (!IsGroupHidden(m_resolvedFirstGroup + g))
            out.push_back(m_resolvedFirstGroup + g);
    return out;
}

// --- ranges ------------------------------------------------------------------------------------

void GVGraphDisplay::ComputeStrataStackRange(bool barPerGroup)
{
    m_yValueRange = CScale();
    const WindowSpan items = ExistingIndices();
    const Stacks stacks(ShownGroups(), m_resolvedFirstIndex, m_resolvedFirstGroup, items.begin, items.end, barPerGroup);
    for (int bar = 0; bar < stacks.Count(); ++bar) {
        double sum = 0.0;
        for (int segment = 0; segment < stacks.Segments(); ++segment) {
            const Cell cell = stacks.At(bar, segment);
            GVGraphData* item = m_graph->GetData(cell.index, cell.group);
            // An item without a value adds nothing, whatever value it still holds.
            if (item->IsNull())
                continue;
            const double value = item->GetValue(FALSE);
            if (value < 0.0 || std::isnan(value)) {
                // Kept from the first stacked charts: such data is shown as plain bars.
                SetGraphStyleCode(GVGRAPH_STYLE_VBAR);
                SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
                ComputeDefaultRange();
                return;
            }
            sum += value;
            m_yValueRange.Update(sum);
        }
    }
    if (IsPercent(GetGraphStyleCode())) {
        m_style.SetFlag(GVGRAPH_FLAG_FIXED_RANGE, true);
        m_yMinimum = 0.0;
        m_yMaximum = 100.0;
        m_yValueRange = CScale();
        m_yValueRange.Update(0.0);
        m_yValueRange.Update(100.0);
        return;
    }
    if (HasFlag(GVGRAPH_FLAG_USER_LIMITS))
        ApplyUserLimits(&m_yValueRange, m_yMinimum, m_yMaximum);
    TakeFixedYRange();
}

void GVGraphDisplay::ComputeStrataBarRange() { ComputeStrataStackRange(false); }

void GVGraphDisplay::ComputeStrataGroupRange() { ComputeStrataStackRange(true); }

// --- drawers -----------------------------------------------------------------------------------

void GVGraphDisplay::DrawStrataVBars() { DrawStrataStacks(false, false); }

void GVGraphDisplay::DrawStrataHBars() { DrawStrataStacks(true, false); }

void GVGraphDisplay::DrawStrataVBarGroups() { DrawStrataStacks(false, true); }

void GVGraphDisplay::DrawStrataHBarGroups() { DrawStrataStacks(true, true); }

void GVGraphDisplay::DrawStrataStacks(bool horizontal, bool barPerGroup)
{
    if (DrawsNothing())
        return;
    RECT a = m_dataArea;
    int shape = 0;
    if (Has3DBoxes(horizontal, GetAxisStyleCode())) {
        // The boxes' depth stands out right and up of the bars.
        a = ValueFrame::LessDepth(a, GetDepthOffset());
        shape = GVGraphStyle::ShapeInPlace(GVShape::kBox3D);
    }
    const bool percent = IsPercent(GetGraphStyleCode());
    const ValueFrame values = YFrame(a, !horizontal);
    const double length = static_cast<double>(horizontal ? netglass::RectWidth(a) : netglass::RectHeight(a));
    const double across = static_cast<double>(horizontal ? netglass::RectHeight(a) : netglass::RectWidth(a));
    // In percent a bar's total spans the whole length, whatever the range.
    const double e = percent ? length * 0.01 : values.scale;
    const double slot = across / (barPerGroup ? m_groupCount : m_indexCount);
    double thickness = ValueFrame::BarWidth(slot);
    if (HasFlag(GVGRAPH_FLAG_USER_SIZES))
        thickness = std::min(slot, horizontal ? m_style.m_sizeY : GetScaleX(m_dc) * m_style.m_sizeX);

    const WindowSpan items = ExistingIndices();
    const Stacks stacks(ShownGroups(), m_resolvedFirstIndex, m_resolvedFirstGroup, items.begin, items.end, barPerGroup);
    for (int bar = 0; bar < stacks.Count(); ++bar) {
        double sum = 0.0;
        if (percent) {
            sum = BarTotal(*m_graph, stacks, bar);
            if (!(sum > kNoTotal))
                continue;
        }
        // The bar's sides across its axis, and where its first segment starts.
        const int place = stacks.Slot(bar);
        int sideA = 0;
        int sideB = 0;
        if (horizontal) {
            sideB = TruncToInt(a.bottom - slot * place - slot * 0.5 + thickness * 0.5);
            sideA = TruncToInt(sideB - thickness);
        } else {
            sideA = TruncToInt(a.left + slot * place + slot * 0.5 - thickness * 0.5);
            sideB = TruncToInt(sideA + thickness);
        }
        int previous = horizontal ? a.left : a.bottom;
        double total = 0.0;
        for (int segment = 0; segment < stacks.Segments(); ++segment) {
            const Cell cell = stacks.At(bar, segment);
            GVGraphData* item = m_graph->GetData(cell.index, cell.group);
            GVGraphStyle* style = item->GetStyle();
            // An item without a style of its own takes its group's, or in a bar per group the
            // display's.
            if (!style->HasOwnFillOrLine())
                style = barPerGroup ? &m_style : m_graph->GetGroup(cell.group, FALSE)->GetStyle();
            if (!item->IsNull())
                total += item->GetValue(FALSE);
            double h = values.Above(total) * e;
            if (percent)
                h = h * 100.0 / sum;
            if (!std::isfinite(h))
                continue;
            m_colorIndex = barPerGroup ? cell.index : cell.group;
            if (horizontal) {
                const int end = TruncToInt(h + a.left + 0.5);
                DrawShape(previous, sideA, end, sideB, cell.group, cell.index, style, shape, item);
                previous = end;
            } else {
                const int top = TruncToInt(a.bottom - h + 0.5);
                DrawShape(sideA, top, sideB, previous, cell.group, cell.index, style, shape, item);
                previous = top;
            }
        }
    }
}
