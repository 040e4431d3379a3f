// The strata bars on the recording device: stacked segments per index or per group, vertical
// and horizontal, in values and in percent, their fall-back to plain bars and their 3D boxes;
// and the group scales that label the grouped forms.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DecimalScale.h"
#include "gdi/RecordingDC.h"
#include "support/DrawerChart.h"
#include "support/GraphTestSupport.h"

namespace {

// Stands in the case tables for an item without a value.
constexpr double n = NAN;

// The box (left, top, right, bottom) of each polygon drawn, and its fill colour.
struct Box {
    // Device pixels, in the order the case tables list them. A segment without height has top
    // equal to bottom, as in {114, 77, 204, 77}.
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this operator through the namespace of Box and prints the edges when a
// comparison fails; without it a mismatch would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "(" << b.left << " " << b.top << " " << b.right << " " << b.bottom << ")";
}

// Over the data area (10, 10)-(210, 110) with the Y range fixed at 0..6 unless a case says
// otherwise.
struct StrataChart : DrawerChart {
    explicit StrataChart(int graphStyle, int flags = 0) : DrawerChart(graphStyle, flags, RECT{10, 10, 210, 110})
    {
        // The totals 1, 2 and 3 of the simplest case add up to 6, so that a full bar just reaches
        // the top of the area, and a value v stands at y = 110 - 100 v / 6.
        display->SetYMaximum(6.0);
    }
    // The recorded integers are x, y pairs, one pair a corner. The first pair is taken as the left
    // top corner and the third (ints[4], ints[5]) as the one opposite, so the result is a true
    // rectangle only for polygons that start at the left top and run round an upright box.
    std::vector<Box> Boxes() const
    {
        std::vector<Box> out;
        for (const auto* p : dc->GetLog().Find("Polygon"))
            out.push_back({p->ints[0], p->ints[1], p->ints[4], p->ints[5]});
        return out;
    }
    // In drawing order, so that entry i is the colour of entry i of Boxes().
    std::vector<COLORREF> Fills() const
    {
        std::vector<COLORREF> out;
        for (const auto* p : dc->GetLog().Find("Polygon"))
            out.push_back(p->state.brush.color);
        return out;
    }
};

// Checks the place of each segment. The bar edges follow from the slot: for two indices a slot is
// 100 wide, the bar 100 / 1.1 = 90.9 and the margin 4.5, hence 14 to 104 and 114 to 204. A segment
// starts where the one before it ended: in the last plain case index 0 holds 1 and 3, which end at
// 93 and, for the total of 4, at 43.
TEST(StrataBars, Segments)
{
    struct Case {
        const char* name;
        int graphStyle;
        // groups[g][i] is the value of group g at index i, whichever of the two the style makes a
        // bar of. Groups may differ in length.
        std::vector<std::vector<double>> groups;
        // Drawn bar by bar, and within a bar from the base outwards. In the horizontal style by
        // group the first group is the lower row (61 to 107) and the second the one above it (11
        // to 57).
        std::vector<Box> boxes;
    };
    // One bar per index over a slot of the whole width: 19..200 wide (1 / 1.1 of the slot).
    // 0..6 over 100 pixels: totals 1, 3, 6 end at 93, 60, 10.
    const Case cases[] = {
        {"vertical: running totals bottom up",
         GVGRAPH_STYLE_STRATA_VBAR,
         {{1}, {2}, {3}},
         {{19, 93, 200, 110}, {19, 60, 200, 93}, {19, 10, 200, 60}}},
        {"a null item adds nothing but keeps its segment",
         GVGRAPH_STYLE_STRATA_VBAR,
         {{1}, {n}, {3}},
         {{19, 93, 200, 110}, {19, 93, 200, 93}, {19, 43, 200, 93}}},
        {"horizontal: left to right in a row",
         GVGRAPH_STYLE_STRATA_HBAR,
         {{1}, {2}, {3}},
         {{10, 14, 43, 105}, {43, 14, 110, 105}, {110, 14, 210, 105}}},
        {"percent: tops at 25, 50 and 100 %",
         GVGRAPH_STYLE_STRATA_VBAR_PERCENT,
         {{1}, {1}, {2}},
         {{19, 85, 200, 110}, {19, 60, 200, 85}, {19, 10, 200, 60}}},
        {"percent: an index of zeros gets no bar",
         GVGRAPH_STYLE_STRATA_VBAR_PERCENT,
         {{1, 0}, {1, 0}, {2, 0}},
         {{14, 85, 104, 110}, {14, 60, 104, 85}, {14, 10, 104, 60}}},
        {"percent horizontal", GVGRAPH_STYLE_STRATA_HBAR_PERCENT, {{1}, {3}}, {{10, 14, 60, 105}, {60, 14, 210, 105}}},
        // The second group ends after its first index: its bar still has the empty segment
        // of index 1, as an item without a value has.
        {"a bar per group, a segment per index",
         GVGRAPH_STYLE_STRATA_VBAR_GROUP,
         {{1, 2}, {3}},
         {{14, 93, 104, 110}, {14, 60, 104, 93}, {114, 60, 204, 110}, {114, 60, 204, 60}}},
        {"a short group keeps an empty segment past its end",
         GVGRAPH_STYLE_STRATA_VBAR,
         {{1, 2}, {3}},
         {{14, 93, 104, 110}, {14, 43, 104, 93}, {114, 77, 204, 110}, {114, 77, 204, 77}}},
        {"a row per group in percent",
         GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT,
         {{1, 1}, {2, 2}},
         {{10, 61, 110, 107}, {110, 61, 210, 107}, {10, 11, 110, 57}, {110, 11, 210, 57}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrataChart chart(c.graphStyle);
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        chart.Draw();
        // Compares number and order as well as edges, so a segment of no height has to be drawn,
        // and the percent index whose values add up to zero must draw nothing at all.
        EXPECT_EQ(chart.Boxes(), c.boxes) << chart.Dump();
    }
}

// Tells an empty group from a hidden one. The empty group 1 draws a flat segment at the running
// total, 93 at index 0 and 77 at index 1. Hiding group 2 takes away its segments and its value:
// the bar of index 0 then ends at 93 instead of 43, and each bar has two segments instead of
// three.
TEST(StrataBars, AGroupWithoutItemsHasSegmentsAndAHiddenOneHasNone)
{
    struct Case {
        const char* name;
        int hidden;  // a group hidden from the draw, or -1
        std::vector<Box> boxes;
    };
    // Groups {1, 2}, {} (made, but holding no item) and {3}: two bars over 0..6.
    const Case cases[] = {
        {"the group without items draws its empty segments",
         -1,
         {{14, 93, 104, 110},
          {14, 93, 104, 93},
          {14, 43, 104, 93},
          {114, 77, 204, 110},
          {114, 77, 204, 77},
          {114, 77, 204, 77}}},
        {"a hidden group has no segment",
         2,
         {{14, 93, 104, 110}, {14, 93, 104, 93}, {114, 77, 204, 110}, {114, 77, 204, 77}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrataChart chart(GVGRAPH_STYLE_STRATA_VBAR);
        chart.Values(0, {1, 2});
        chart.graph.GetGroup(1, TRUE);
        chart.Values(2, {3});
        if (c.hidden >= 0)
            chart.graph.GetGroup(c.hidden, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        chart.Draw();
        EXPECT_EQ(chart.Boxes(), c.boxes) << chart.Dump();
    }
}

// The polygons come as bar 0 segment 0, bar 0 segment 1, bar 1 segment 0, bar 1 segment 1. With
// two groups of two equal values that order holds for both styles, so one set of checks serves
// them.
TEST(StrataBars, SegmentsAreColouredBySeries)
{
    struct Case {
        const char* name;
        int graphStyle;
    };
    // By index: the segments of one bar are the groups; by group: the indices.
    const Case cases[] = {{"by index", GVGRAPH_STYLE_STRATA_VBAR}, {"by group", GVGRAPH_STYLE_STRATA_VBAR_GROUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrataChart chart(c.graphStyle);
        chart.Values(0, {1, 1});
        chart.Values(1, {1, 1});
        chart.Draw();
        const std::vector<COLORREF> fills = chart.Fills();
        // Stops the test here on a wrong count, since the checks below index up to fills[3].
        ASSERT_EQ(fills.size(), 4u);
        // Two bars of two segments each: the first segments match, the second ones match.
        EXPECT_EQ(fills[0], fills[2]);
        EXPECT_EQ(fills[1], fills[3]);
        EXPECT_NE(fills[0], fills[1]);
    }
}

TEST(StrataBars, PercentStylesFixTheirRange)
{
    StrataChart chart(GVGRAPH_STYLE_STRATA_VBAR_PERCENT, 0);
    // Cleared first, so that the flag found after the draw can only have been set by the draw. The
    // maximum of 6 set by StrataChart must likewise give way to 100.
    chart.display->GetStyle()->SetFlag(GVGRAPH_FLAG_FIXED_RANGE, false);
    chart.Values(0, {3, 5});
    chart.Draw();
    EXPECT_TRUE(chart.display->HasFlag(GVGRAPH_FLAG_FIXED_RANGE));
    EXPECT_EQ(chart.display->GetYMinimum(), 0.0);
    EXPECT_EQ(chart.display->GetYMaximum(), 100.0);
}

// The range spans the running totals themselves, not the single values and not the base line: by
// index the totals are 1, 5, 2 and 7, which gives 1 to 7 and not 0 to 7. User limits of 2 to 5 cut
// that down, while fixed limits of 0 to 20 replace it although no total reaches them.
TEST(StrataBars, RangeHoldsEveryRunningTotal)
{
    struct Case {
        const char* name;
        int graphStyle;
        int flags;
        // Without GVGRAPH_FLAG_USER_LIMITS these must have no effect: the first two cases pass 0
        // and 0 and still expect the range of the data.
        double userMin, userMax;
        double min, max;
    };
    const Case cases[] = {
        {"by index: running totals per index", GVGRAPH_STYLE_STRATA_VBAR, 0, 0, 0, 1, 7},
        {"by group: running totals per group", GVGRAPH_STYLE_STRATA_HBAR_GROUP, 0, 0, 0, 1, 9},
        {"clipped to the user limits", GVGRAPH_STYLE_STRATA_VBAR, GVGRAPH_FLAG_USER_LIMITS, 2, 5, 2, 5},
        {"widened to fixed user limits", GVGRAPH_STYLE_STRATA_VBAR, GVGRAPH_FLAG_USER_LIMITS | GVGRAPH_FLAG_FIXED_RANGE,
         0, 20, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        GVGraphDisplay* display = WindowedDisplay(graph, c.graphStyle, c.flags, 2, 2);
        display->SetYMinimum(c.userMin);
        display->SetYMaximum(c.userMax);
        // Groups {1, 2} and {4, 5}: running totals 1, 5 and 2, 7 by index; 1, 3 and 4, 9 by
        // group.
        graph.SetValue(0, 0, 1, FALSE);
        // The index comes before the group: this is index 1 of group 0.
        graph.SetValue(1, 0, 2, FALSE);
        graph.SetValue(0, 1, 4, FALSE);
        graph.SetValue(1, 1, 5, FALSE);
        // Called directly, so the range is checked without a draw.
        display->ComputeRanges();
        EXPECT_DOUBLE_EQ(display->m_yValueRange.m_min, c.min);
        EXPECT_DOUBLE_EQ(display->m_yValueRange.m_max, c.max);
    }
}

TEST(StrataBars, AnItemWithoutAValueAddsNothingToTheRange)
{
    // Groups {1, -} and {4, 5}, the item without a value holding 50: by index the totals are
    // 1, 5 and 5 (not 50, 55).
    GVGraph graph;
    GVGraphDisplay* display = WindowedDisplay(graph, GVGRAPH_STYLE_STRATA_VBAR, 0, 2, 2);
    graph.SetValue(0, 0, 1, FALSE);
    graph.SetValue(1, 0, 50, FALSE);
    // Marked after the value was set, so that a computation reading the number without asking for
    // null would be caught. The item must not count as a total of 0 either, as the minimum would
    // then be 0 instead of 1.
    graph.GetData(1, 0)->SetNull(TRUE);
    graph.SetValue(0, 1, 4, FALSE);
    graph.SetValue(1, 1, 5, FALSE);
    display->ComputeRanges();
    EXPECT_DOUBLE_EQ(display->m_yValueRange.m_min, 1.0);
    EXPECT_DOUBLE_EQ(display->m_yValueRange.m_max, 5.0);
}

// A single negative value changes the display itself: after the draw its style code is that of
// plain bars, and the 3D axis has become the flat classic one. Zero and a missing value leave both
// codes alone.
TEST(StrataBars, NegativeValuesTurnTheDisplayIntoBars)
{
    struct Case {
        const char* name;
        double value;
        bool fallsBack;
    };
    // An item without a value (what a value that is not a number becomes) is not tested.
    const Case cases[] = {{"negative", -1.0, true}, {"without a value", NAN, false}, {"zero", 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrataChart chart(GVGRAPH_STYLE_STRATA_VBAR);
        // A 3D axis is set in each case, so that the change of axis style can be seen along with
        // that of the graph style.
        chart.display->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC_3D);
        chart.graph.SetValue(0, 0, 2.0, FALSE);
        chart.graph.SetValue(0, 1, c.value, FALSE);
        chart.Draw();
        EXPECT_EQ(chart.display->GetGraphStyleCode(), c.fallsBack ? GVGRAPH_STYLE_VBAR : GVGRAPH_STYLE_STRATA_VBAR);
        EXPECT_EQ(chart.display->GetAxisStyleCode(), c.fallsBack ? GVGRAPH_AXIS_CLASSIC : GVGRAPH_AXIS_CLASSIC_3D);
        // Nothing out of range reaches a coordinate.
        for (const auto& r : chart.dc->GetLog().Records())
            for (int v : r.ints) {
                EXPECT_NE(v, INT_MIN) << r.op;
                EXPECT_NE(v, INT_MAX) << r.op;
            }
    }
}

// Beside the room for the depth, this checks the front face, which is drawn last. The plot is 190
// wide, so the bar is 190 / 1.1 = 172.7 with a margin of 8.6: from 18 to 190. The value 6 is the
// maximum and reaches the plot's top at 20.
TEST(StrataBars, ThreeDimensionalBoxesLeaveRoomForTheirDepth)
{
    StrataChart chart(GVGRAPH_STYLE_STRATA_VBAR);
    chart.display->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC_3D);
    // Keeps the axes out of the drawing, so that the polygons counted below are the faces of the
    // box.
    chart.display->GetStyle()->SetFlag(GVGRAPH_FLAG_NO_AXES, true);
    chart.Values(0, {6});
    chart.Draw();
    // A box of three faces; the plot is 10 pixels narrower and lower: (10, 20)-(200, 110).
    const std::vector<Box> boxes = chart.Boxes();
    ASSERT_EQ(boxes.size(), 3u) << chart.Dump();
    EXPECT_EQ(boxes[2], (Box{18, 20, 190, 110}));
}

namespace {

// Three groups of four values, named "team 0" to "team 2", on a 400 x 300 display of one graph and
// axis style, drawn on the recording device.
struct TeamsChart {
    GVGraph graph;
    // Handed to the graph by AddComponent in the constructor and not deleted here; the pointer is
    // kept for the tests to read scales and data area after a draw.
    GVGraphDisplay* display = new GVGraphDisplay;
    CRecordingDC dc{400, 300};

    TeamsChart(int graphStyle, int axisStyle, int flags = 0)
    {
        display->SetGraphStyleCode(graphStyle);
        display->SetAxisStyleCode(axisStyle);
        // Assigns the whole word, so just the flags of the case are set.
        display->GetStyle()->m_flagWord = flags;
        display->SetRect(RECT{0, 0, 400, 300});
        graph.AddComponent(display);
        graph.SetDoubleBuffering(FALSE);
        // Group g holds 1 + g to 4 + g, which makes totals of 10, 14 and 18. No value is negative,
        // as that would turn the strata into plain bars.
        for (int g = 0; g < 3; ++g) {
            for (int i = 0; i < 4; ++i)
                graph.SetValue(i, g, 1.0 + g + i, FALSE);
            graph.SetGroupText(g, ("team " + std::to_string(g)).c_str(), FALSE);
        }
    }
    void Draw() { graph.DrawGraph(&dc, nullptr); }
    // Whether a text the draw wrote holds t.
    bool Drew(const std::string& t) const
    {
        // Looks for t anywhere inside the first string of a text record, so "%" finds a label with
        // a number before it. Records without a string are passed over before texts[0] is read.
        const auto texts = dc.GetLog().Find("ExtTextOut");
        return std::any_of(texts.begin(), texts.end(), [&](const auto* r) {
            return !r->texts.empty() && r->texts[0].find(t) != std::string::npos;
        });
    }
};

}  // namespace

// In both directions the values are read from the Y scale, also where the bars lie flat and the
// groups are labelled down the left side.
TEST(StrataGroupScales, LabelsAndRoom)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        int flags;
        bool groupLabels;
        bool percent;
    };
    const Case cases[] = {
        {"vertical", GVGRAPH_STYLE_STRATA_VBAR_GROUP, GVGRAPH_AXIS_CLASSIC, 0, true, false},
        {"vertical percent", GVGRAPH_STYLE_STRATA_VBAR_GROUP_PERCENT, GVGRAPH_AXIS_AUTOMATIC, 0, true, true},
        {"horizontal", GVGRAPH_STYLE_STRATA_HBAR_GROUP, GVGRAPH_AXIS_HORIZONTAL, 0, true, false},
        {"horizontal percent", GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT, GVGRAPH_AXIS_AUTOMATIC, 0, true, true},
        {"group labels switched off", GVGRAPH_STYLE_STRATA_VBAR_GROUP, GVGRAPH_AXIS_CLASSIC,
         GVGRAPH_FLAG_NO_GROUP_SCALE, false, false},
        {"the X scale switch does not reach them", GVGRAPH_STYLE_STRATA_HBAR_GROUP, GVGRAPH_AXIS_HORIZONTAL,
         GVGRAPH_FLAG_NO_X_SCALE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamsChart chart(c.graphStyle, c.axisStyle, c.flags);
        chart.Draw();
        EXPECT_EQ(chart.Drew("team 0"), c.groupLabels);
        EXPECT_EQ(chart.Drew("team 2"), c.groupLabels);
        EXPECT_EQ(chart.Drew("%"), c.percent);
        auto* values = dynamic_cast<GVGDecimalScale*>(chart.display->GetYScale());
        ASSERT_NE(values, nullptr);
        // The percent scale does not depend on the data: 0 to 100 in steps of 5, though the group
        // totals are 10, 14 and 18.
        if (c.percent) {
            EXPECT_EQ(values->GetMinimum(), 0.0);
            EXPECT_EQ(values->GetMaximum(), 100.0);
            EXPECT_EQ(values->GetStep(), 5.0);
        }
        // Read after the draw, which is when the scales have taken their room. The left edge moves
        // in even with the group labels switched off, because the value scale still stands there;
        // the bottom is checked just for the cases with group labels.
        const RECT area = chart.display->GetDataArea();
        // The labels took room on the left and at the bottom.
        EXPECT_GT(area.left, 10);
        if (c.groupLabels) {
            EXPECT_LT(area.bottom, 290);
        }
    }
}

TEST(StrataGroupScales, AHiddenGroupLeavesItsSlotAndLabelEmpty)
{
    const std::pair<int, int> styles[] = {{GVGRAPH_STYLE_STRATA_VBAR_GROUP, GVGRAPH_AXIS_CLASSIC},
                                          {GVGRAPH_STYLE_STRATA_HBAR_GROUP, GVGRAPH_AXIS_HORIZONTAL},
                                          {GVGRAPH_STYLE_STRATA_VBAR_GROUP_PERCENT, GVGRAPH_AXIS_AUTOMATIC},
                                          {GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT, GVGRAPH_AXIS_AUTOMATIC}};
    for (const auto& [style, axis] : styles) {
        SCOPED_TRACE(style);
        TeamsChart chart(style, axis);
        chart.graph.GetGroup(1, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        // Must exist before the draw, so that messages reported during it are collected.
        ReportedMessages reported;
        chart.Draw();

        // The streamed front() is evaluated only when the check fails, that is, when there is a
        // message to show; it is not called on an empty list.
        EXPECT_TRUE(ReportedMessages::Messages().empty()) << ReportedMessages::Messages().front();
        EXPECT_TRUE(chart.Drew("team 0"));
        EXPECT_FALSE(chart.Drew("team 1"));
        EXPECT_TRUE(chart.Drew("team 2"));
        // The two shown groups draw a segment for each of their four indices.
        EXPECT_GE(chart.dc.GetLog().Find("Polygon").size(), 8u);
    }
}

// A right-handed scale starts at the right edge of the data area, has its labels on side 1 and
// pushes that edge inwards. A fixed data area stays at the edges given, labels or not, and the
// value scale stands on its left edge at x = 50.
TEST(StrataGroupScales, RightHandedValueScaleAndFixedDataArea)
{
    struct Case {
        const char* name;
        int axisStyle;
        bool fixedArea;
    };
    const Case cases[] = {
        {"right-handed", GVGRAPH_AXIS_CLASSIC_RIGHT, false},
        {"fixed data area", GVGRAPH_AXIS_CLASSIC, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        auto* display = new GVGraphDisplay;
        display->SetGraphStyleCode(GVGRAPH_STYLE_STRATA_VBAR_GROUP);
        display->SetAxisStyleCode(c.axisStyle);
        display->SetRect(RECT{0, 0, 400, 300});
        if (c.fixedArea)
            display->SetDataArea(50, 20, 350, 250, TRUE);
        graph.AddComponent(display);
        graph.SetDoubleBuffering(FALSE);
        for (int g = 0; g < 2; ++g)
            graph.SetValue(0, g, 10.0 + g, FALSE);
        CRecordingDC dc(400, 300);
        graph.DrawGraph(&dc, nullptr);
        auto* values = dynamic_cast<GVGDecimalScale*>(display->GetYScale());
        // Ends the test if the Y scale is missing or of another type, before the pointer is used
        // below.
        ASSERT_NE(values, nullptr);
        const RECT area = display->GetDataArea();
        if (c.fixedArea) {
            EXPECT_EQ(area.left, 50);
            EXPECT_EQ(area.right, 350);
            EXPECT_EQ(area.bottom, 250);
            EXPECT_EQ(values->GetStart().x, 50);
        } else {
            EXPECT_EQ(values->GetStart().x, area.right);
            EXPECT_EQ(values->GetLabelSide(), 1);
            EXPECT_LT(area.right, 390);
        }
    }
}

}  // namespace
