// The Gantt chart on the recording device: one row of bars per pair of groups, the hit areas
// of both halves of a bar, and the scales that label rows and values.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DateScale.h"
#include "chart/scales/GroupScale.h"
#include "chart/scales/LogScale.h"
#include "gdi/RecordingDC.h"
#include "support/DrawerChart.h"

namespace {

constexpr double n = NAN;

struct Area {
    int left, top, right, bottom, group, index;
    bool operator==(const Area&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Area& a)
{
    return os << "(" << a.left << " " << a.top << " " << a.right << " " << a.bottom << " g" << a.group << " i"
              << a.index << ")";
}

// The Y range 0..100 over the data area (10, 10)-(210, 110): a value v lies at x = 10 + 2 v.
struct GanttChart : DrawerChart {
    GanttChart() : DrawerChart(GVGRAPH_STYLE_GANTT, 0, RECT{10, 10, 210, 110}) {}
    std::vector<Area> Areas()
    {
        std::vector<Area> out;
        for (POSITION pos = graph.GetFeedbackList()->GetHeadPosition(); pos != nullptr;) {
            auto* f = static_cast<GVGraphFeedback*>(graph.GetFeedbackList()->GetNext(pos));
            EXPECT_EQ(f->GetKind(), GVGraphFeedback::kRectangle);
            RECT r{};
            f->GetRect(&r);
            out.push_back({r.left, r.top, r.right, r.bottom, f->GetGroup(), f->GetIndex()});
        }
        return out;
    }
    // The box of each bar drawn: (left, top, right, bottom) of its polygon.
    std::vector<std::vector<int>> Bars() const
    {
        std::vector<std::vector<int>> out;
        for (const auto* p : dc->GetLog().Find("Polygon"))
            out.push_back({p->ints[0], p->ints[1], p->ints[4], p->ints[5]});
        return out;
    }
};

TEST(GanttChart, RowsOfBars)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> groups;
        std::vector<std::vector<int>> bars;
        std::vector<Area> areas;
        int lastGroup = -1;  // the window's last group; -1 the chart's last
    };
    // Rows from the bottom, bars 1 / 1.1 of their height in their middle: one row gives the
    // bar 14-104, two rows 62-107 and 12-57.
    const Case cases[] = {
        {"two pairs, two rows",
         {{10}, {60}, {0}, {100}},
         {{30, 62, 130, 107}, {10, 12, 210, 57}},
         {{30, 62, 80, 107, 0, 0}, {80, 62, 130, 107, 1, 0}, {10, 12, 110, 57, 2, 0}, {110, 12, 210, 57, 3, 0}}},
        {"start after end: the same bar, its left half the end group's",
         {{60}, {10}},
         {{30, 14, 130, 104}},
         {{30, 14, 80, 104, 1, 0}, {80, 14, 130, 104, 0, 0}}},
        {"cut at the data area's edges",
         {{-20}, {150}},
         {{10, 14, 210, 104}},
         {{10, 14, 110, 104, 0, 0}, {110, 14, 210, 104, 1, 0}}},
        {"a start or end without a value draws no bar",
         {{10, n, 20}, {30, 40, n}},
         {{30, 14, 70, 104}},
         {{30, 14, 50, 104, 0, 0}, {50, 14, 70, 104, 1, 0}}},
        // Without its partner in the chart it fails the draw (GraphDisplay's test of code 2).
        {"an unpaired last group whose partner lies past the window is left out",
         {{10}, {20}, {30}, {40}},
         {{30, 14, 50, 104}},
         {{30, 14, 40, 104, 0, 0}, {40, 14, 50, 104, 1, 0}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GanttChart chart;
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        if (c.lastGroup >= 0)
            chart.display->SetDataWindow(-1, -1, 0, c.lastGroup);
        const int groups = chart.graph.GetGroupCount();
        chart.Draw();
        EXPECT_EQ(chart.Bars(), c.bars) << chart.Dump();
        EXPECT_EQ(chart.Areas(), c.areas);
        EXPECT_EQ(chart.graph.GetGroupCount(), groups);
    }
}

TEST(GanttChart, BarsTakeTheColourOfTheirRow)
{
    GanttChart chart;
    chart.Values(0, {10, 20});
    chart.Values(1, {30, 40});
    chart.Values(2, {50, 60});
    chart.Values(3, {70, 80});
    chart.Draw();
    const auto bars = chart.dc->GetLog().Find("Polygon");
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0]->state.brush.color, bars[1]->state.brush.color);
    EXPECT_NE(bars[1]->state.brush.color, bars[2]->state.brush.color);
    EXPECT_EQ(bars[2]->state.brush.color, bars[3]->state.brush.color);
}

TEST(GanttChart, UserSizesSetTheBarHeight)
{
    GanttChart chart;
    chart.display->GetStyle()->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
    chart.display->GetStyle()->m_sizeX = 4;
    chart.Values(0, {10});
    chart.Values(1, {20});
    chart.Draw();
    // A row of 100 pixels, a bar of 4 in its middle.
    EXPECT_EQ(chart.Bars(), (std::vector<std::vector<int>>{{30, 58, 50, 62}}));
}

TEST(GanttChart, WithoutAPairNothingIsDrawn)
{
    // A window of one group, whose partner the chart has: no whole pair to draw a row of.
    GanttChart chart;
    chart.display->GetStyle()->SetFlag(GVGRAPH_FLAG_NONE_BITMAP, true);
    chart.Values(0, {10, 20});
    chart.Values(1, {30, 40});
    chart.display->SetDataWindow(-1, -1, 0, 0);
    chart.Draw();
    EXPECT_TRUE(chart.Bars().empty());
    EXPECT_TRUE(chart.Areas().empty());
    EXPECT_EQ(chart.dc->GetLog().Count("BitBlt"), 1u);
}

TEST(GanttChart, ScalesLabelRowsAndValues)
{
    struct Case {
        const char* name;
        int axisStyle;
        int flags;
        int valueKind;
    };
    const Case cases[] = {
        {"numbers", GVGRAPH_AXIS_GANTT, 0, GVGraphComponent::kDecimalScale},
        {"dates", GVGRAPH_AXIS_GANTT_DATE, 0, GVGraphComponent::kDateScale},
        // The log scale keeps the decimal scale's kind.
        {"logarithms", GVGRAPH_AXIS_GANTT, GVGRAPH_FLAG_LOG, GVGraphComponent::kDecimalScale},
        {"the automatic axis style", GVGRAPH_AXIS_AUTOMATIC, 0, GVGraphComponent::kDecimalScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        auto* display = new GVGraphDisplay;
        display->SetGraphStyleCode(GVGRAPH_STYLE_GANTT);
        display->SetAxisStyleCode(c.axisStyle);
        display->GetStyle()->m_flagWord = c.flags;
        display->SetRect(RECT{0, 0, 400, 300});
        graph.AddComponent(display);
        graph.SetDoubleBuffering(FALSE);
        const double base = c.axisStyle == GVGRAPH_AXIS_GANTT_DATE ? 45000.0 : 10.0;
        for (int g = 0; g < 4; ++g) {
            graph.SetValue(0, g, base + g, FALSE);
            graph.SetGroupText(g, ("task " + std::to_string(g)).c_str(), FALSE);
        }
        CRecordingDC dc(400, 300);
        graph.DrawGraph(&dc, nullptr);
        ASSERT_NE(display->GetXScale(), nullptr);
        ASSERT_NE(display->GetYScale(), nullptr);
        EXPECT_EQ(display->GetXScale()->GetKindId(), GVGraphComponent::kGroupScale);
        EXPECT_EQ(display->GetYScale()->GetKindId(), c.valueKind);
        EXPECT_EQ(dynamic_cast<GVGLogScale*>(display->GetYScale()) != nullptr, (c.flags & GVGRAPH_FLAG_LOG) != 0);
        // One row label per pair, the text of the pair's first group.
        std::vector<std::string> texts;
        for (const auto* r : dc.GetLog().Find("ExtTextOut"))
            if (!r->texts.empty())
                texts.push_back(r->texts[0]);
        const auto has = [&](const char* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
        EXPECT_TRUE(has("task 0"));
        EXPECT_TRUE(has("task 2"));
        EXPECT_FALSE(has("task 1"));
        // The labels took room: the data area starts right of the row labels and above the
        // value labels.
        const RECT area = display->GetDataArea();
        EXPECT_GT(area.left, 20);
        EXPECT_LT(area.bottom, 280);
        // The rows' ticks stand in the middle of the two rows.
        CPtrList* rows = display->GetYTickList();
        EXPECT_FALSE(rows->IsEmpty());
    }
}

}  // namespace
