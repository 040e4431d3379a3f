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
constexpr int kBoxShape = 0x600;

bool IsPercent(int graphStyle)
{
    return graphStyle == GVGRAPH_STYLE_STRATA_VBAR_PERCENT || graphStyle == GVGRAPH_STYLE_STRATA_HBAR_PERCENT ||
           graphStyle == GVGRAPH_STYLE_STRATA_VBAR_GROUP_PERCENT || graphStyle == GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT;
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

// One bar: its slot in the row of bars and its segments from the base out.
struct Stack {
    int slot;
    std::vector<Cell> cells;
};

// The bars of the window: one per shown group, or one per index with a segment from each shown
// group that reaches it. Groups that do not exist and items past a group's end are no part of
// any bar, so a short group never stops the chart.
std::vector<Stack> Stacks(const std::vector<std::pair<int, int>>& shown, int firstIndex, int firstGroup, int firstItem,
                          bool barPerGroup)
{
    std::vector<Stack> out;
    if (barPerGroup) {
        for (const auto& [group, n] : shown) {
            Stack stack{group - firstGroup, {}};
            for (int s = firstItem; s < n; ++s)
                stack.cells.push_back({firstIndex + s, group});
            out.push_back(std::move(stack));
        }
        return out;
    }
    int longest = 0;
    for (const auto& shownGroup : shown)
        longest = std::max(longest, shownGroup.second);
    for (int b = firstItem; b < longest; ++b) {
        Stack stack{b, {}};
        for (const auto& [group, n] : shown)
            if (b < n)
                stack.cells.push_back({firstIndex + b, group});
        out.push_back(std::move(stack));
    }
    return out;
}

}  // namespace

std::vector<std::pair<int, int>> GVGraphDisplay::ShownGroups()
{
    std::vector<std::pair<int, int>> out;
    const long long end = m_graph != nullptr ? std::min<long long>(static_cast<long long>(m_resolvedFirstGroup) + m_groupCount,
                                                                   m_graph->GetGroupCount())
                                             : 0;
    for (long long g = std::max(m_resolvedFirstGroup, 0); g < end; ++g) {
        const int n = WindowItems(VisibleItemCount(static_cast<int>(g)));
        if (n > 0)
            out.emplace_back(static_cast<int>(g), n);
    }
    return out;
}

// --- ranges ------------------------------------------------------------------------------------

void GVGraphDisplay::ComputeStrataStackRange(bool barPerGroup)
{
    m_yValueRange = CScale();
    const int firstItem = ExistingIndices().begin;
    const std::vector<Stack> stacks =
        Stacks(ShownGroups(), m_resolvedFirstIndex, m_resolvedFirstGroup, firstItem, barPerGroup);
    for (const Stack& stack : stacks) {
        double sum = 0.0;
        for (const Cell& cell : stack.cells) {
            GVGraphData* item = m_graph->GetData(cell.index, cell.group);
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
        m_style.m_flagWord |= GVGRAPH_FLAG_FIXED_RANGE;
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
        shape = kBoxShape;
    }
    const bool percent = IsPercent(GetGraphStyleCode());
    const ValueFrame values = YFrame(a, !horizontal);
    const double length = horizontal ? static_cast<double>(a.right) - a.left : static_cast<double>(a.bottom) - a.top;
    const double across = horizontal ? static_cast<double>(a.bottom) - a.top : static_cast<double>(a.right) - a.left;
    // In percent a bar's total spans the whole length, whatever the range.
    const double e = percent ? length * 0.01 : values.scale;
    const double slot = across / (barPerGroup ? m_groupCount : m_indexCount);
    double thickness = ValueFrame::BarWidth(slot);
    if (HasFlag(GVGRAPH_FLAG_USER_SIZES))
        thickness = std::min(slot, horizontal ? m_style.m_sizeY : GetScaleX(m_dc) * m_style.m_sizeX);

    const int firstItem = ExistingIndices().begin;
    const std::vector<Stack> stacks =
        Stacks(ShownGroups(), m_resolvedFirstIndex, m_resolvedFirstGroup, firstItem, barPerGroup);
    for (const Stack& stack : stacks) {
        double sum = 0.0;
        if (percent) {
            for (const Cell& cell : stack.cells)
                if (GVGraphData* item = m_graph->GetData(cell.index, cell.group); !item->IsNull())
                    sum += item->GetValue(FALSE);
            if (!(sum > kNoTotal))
                continue;
        }
        // The bar's sides across its axis, and where its first segment starts.
        int sideA = 0;
        int sideB = 0;
        if (horizontal) {
            sideB = TruncToInt(a.bottom - slot * stack.slot - slot * 0.5 + thickness * 0.5);
            sideA = TruncToInt(sideB - thickness);
        } else {
            sideA = TruncToInt(a.left + slot * stack.slot + slot * 0.5 - thickness * 0.5);
            sideB = TruncToInt(sideA + thickness);
        }
        int previous = horizontal ? a.left : a.bottom;
        double total = 0.0;
        for (const Cell& cell : stack.cells) {
            GVGraphData* item = m_graph->GetData(cell.index, cell.group);
            GVGraphStyle* style = item->GetStyle();
            // An item without a style of its own takes its group's, or in a bar per group the
            // display's.
            if ((style->m_typeWord & 0xFF) == 0)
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
