// The pie drawer and its labels on the recording device: which slice covers which point,
// explosion and tilt, the whole ellipse of a single item, the labels beside the slices, and
// the turn to bars over values below zero.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/components/GraphFeedback.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "gdi/RecordingDC.h"
#include "support/DisplayChart.h"

namespace {

// A pie over a fixed data area of 400 x 200 at the origin: radius 60 (0.3 x 200), centre
// (200, 100) for the flat pie.
struct PieChart : DisplayChart {
    explicit PieChart(int graphStyle, int axisStyle = GVGRAPH_AXIS_NONE, RECT area = RECT{0, 0, 400, 200})
        : DisplayChart(graphStyle, axisStyle, area, 0, 0.0, 0.0)
    {
        display->SetFont(10, 0, "Arial");
    }
    // The index of the slice under a point, -1 for none.
    int SliceAt(int x, int y)
    {
        GVGraphFeedback* hit = graph.HitTest(x, y);
        return hit != nullptr ? hit->GetIndex() : -1;
    }
    std::vector<const netglass::gdi::DrawRecord*> Fills() const { return dc->GetLog().Find("Polygon"); }
    std::vector<const netglass::gdi::DrawRecord*> Texts() const { return dc->GetLog().Find("ExtTextOut"); }
};

void SetHighlight(GVGraph& graph, int index, int group, GVHighlight code)
{
    graph.GetData(index, group)->GetStyle()->SetHighlightCode(code);
}

TEST(PieDrawer, SlicesRunClockwiseFromThreeOClock)
{
    struct Probe {
        const char* name;
        int x, y;
        int index;  // -1: no slice
    };
    // Values 1, 1 and 2: a quarter below right, a quarter below left, the upper half.
    const Probe probes[] = {
        {"below right of the centre", 230, 130, 0}, {"below left", 170, 130, 1},    {"above", 200, 60, 2},
        {"right of the rim", 265, 100, -1},         {"above the rim", 200, 35, -1},
    };
    PieChart chart(GVGRAPH_STYLE_PIE);
    chart.Values(0, {1, 1, 2});
    chart.Draw();
    EXPECT_EQ(chart.Fills().size(), 3u) << chart.Dump();
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(chart.SliceAt(p.x, p.y), p.index);
    }
}

TEST(PieDrawer, ItemsWithoutValuesAndGroupsInOrder)
{
    // Two groups, an item without a value between two others: it takes no angle, and the
    // slices follow group by group: (0, g0) 1, (2, g0) 1, (0, g1) 2.
    PieChart chart(GVGRAPH_STYLE_PIE);
    chart.Values(0, {1, NAN, 1});
    chart.Values(1, {2});
    chart.Draw();
    EXPECT_EQ(chart.Fills().size(), 3u);
    const auto slice = [&](int x, int y) {
        GVGraphFeedback* hit = chart.graph.HitTest(x, y);
        return hit != nullptr ? std::pair{hit->GetIndex(), hit->GetGroup()} : std::pair{-1, -1};
    };
    EXPECT_EQ(slice(230, 130), (std::pair{0, 0}));
    EXPECT_EQ(slice(170, 130), (std::pair{2, 0}));
    EXPECT_EQ(slice(200, 60), (std::pair{0, 1}));
    EXPECT_EQ(chart.graph.GetGroup(0, FALSE)->GetItemCount(), 3);
    EXPECT_EQ(chart.graph.GetGroup(1, FALSE)->GetItemCount(), 1);
}

TEST(PieDrawer, AnExplodedSliceMovesOutAlongItsMiddle)
{
    struct Case {
        const char* name;
        GVHighlight code;
        int index;  // the slice found just above the pie's rim, -1 for none
    };
    const Case cases[] = {
        {"not exploded", GVHighlight::kNone, -1},
        {"pulled far: a fifth of the radii", GVHighlight::kPulledFar, 2},
        {"pulled: a tenth", GVHighlight::kPulled, 2},
        {"an unknown code: exploded by nothing", static_cast<GVHighlight>(9), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieChart chart(GVGRAPH_STYLE_PIE);
        chart.Values(0, {1, 1, 2});
        SetHighlight(chart.graph, 2, 0, c.code);
        chart.Draw();
        // The upper half's middle points straight up; its slice moves up by 12 or 6 pixels.
        EXPECT_EQ(chart.SliceAt(200, 37), c.index);
        // The other slices stay where they were.
        EXPECT_EQ(chart.SliceAt(230, 130), 0);
    }
}

TEST(PieDrawer, ATiltedPieShowsItsSide)
{
    // View angle 30: the ellipse is half as high as wide (ry 30) and its side 15 x cos 30
    // (13 pixels) deep; pie and side are centred together, so the centre is at y = 93.
    PieChart chart(GVGRAPH_STYLE_PIE_3D);
    chart.Values(0, {1, 1, 2});
    chart.Draw();
    int top = 1000, bottom = -1000;
    for (const auto* f : chart.Fills())
        for (size_t i = 1; i < f->ints.size(); i += 2) {
            top = std::min(top, f->ints[i]);
            bottom = std::max(bottom, f->ints[i]);
        }
    EXPECT_NEAR(top, 93 - 30, 1);
    EXPECT_NEAR(bottom, 93 + 30 + 13, 2);
    // Walls and rims come before the three faces.
    EXPECT_GT(chart.Fills().size(), 3u);
    // The front of the side wall belongs to the slices in front.
    EXPECT_EQ(chart.SliceAt(230, 128), 0);
    EXPECT_EQ(chart.SliceAt(170, 128), 1);
}

TEST(PieDrawer, ASingleItemIsAWholeEllipseWithoutARadius)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        bool radius;
    };
    const Case cases[] = {
        {"one item", {5}, false},
        {"one value among items without", {NAN, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieChart chart(GVGRAPH_STYLE_PIE);
        chart.Values(0, c.values);
        chart.Draw();
        const auto fills = chart.Fills();
        ASSERT_EQ(fills.size(), 1u) << chart.Dump();
        const std::vector<int>& p = fills[0]->ints;
        ASSERT_GE(p.size(), 8u);
        bool centre = false;
        for (size_t i = 0; i + 1 < p.size(); i += 2)
            centre = centre || (p[i] == 200 && p[i + 1] == 100);
        EXPECT_EQ(centre, c.radius);
        // Closed on itself.
        EXPECT_EQ(p[0], p[p.size() - 2]);
        EXPECT_EQ(p[1], p[p.size() - 1]);
    }
}

TEST(PieDrawer, LabelsStandOutsideTheEllipse)
{
    // Radius 120 about (400, 200): the labels stand 1.1 radii and 3 pixels out, beyond the
    // 10 pixels that the block keeps clear around the pie.
    PieChart chart(GVGRAPH_STYLE_PIE, GVGRAPH_AXIS_PIE, RECT{0, 0, 800, 400});
    chart.Values(0, {1, 1, 2});
    for (int i = 0; i < 3; ++i)
        chart.graph.GetData(i, 0)->GetStyle()->SetLabelStyle(GVLabelStyle::kShare);  // the share in percent
    chart.Draw();
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 3u) << chart.Dump();
    const std::string want[] = {"25.00%", "25.00%", "50.00%"};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_FALSE(texts[k]->texts.empty());
        EXPECT_EQ(texts[k]->texts[0], want[k]);
        // No text starts inside the pie.
        const double dx = (texts[k]->ints[0] - 400) / 120.0;
        const double dy = (texts[k]->ints[1] - 200) / 120.0;
        EXPECT_GT(dx * dx + dy * dy, 1.0);
    }
    // The first stands below and right of the centre, the second below and left, the third
    // above the pie.
    EXPECT_GT(texts[0]->ints[0], 400);
    EXPECT_GT(texts[0]->ints[1], 200);
    EXPECT_LT(texts[1]->ints[0], 400);
    EXPECT_GT(texts[1]->ints[1], 200);
    EXPECT_LT(texts[2]->ints[1], 80);
}

TEST(PieDrawer, TheLabelsOfATiltedPieClearItsSide)
{
    // Radius 120 and 60 about (400, 187), the side 26 pixels deep: the label of the first
    // slice (its middle at 45 degrees, in front) moves down below the side, to y = 260.
    PieChart chart(GVGRAPH_STYLE_PIE_3D, GVGRAPH_AXIS_PIE, RECT{0, 0, 800, 400});
    chart.Values(0, {1, 1, 2});
    chart.Draw();
    const auto texts = chart.Texts();
    ASSERT_FALSE(texts.empty()) << chart.Dump();
    EXPECT_GE(texts[0]->ints[1], 260);
    EXPECT_GT(texts[0]->ints[0], 400);
}

TEST(PieDrawer, ALabelShowsItsWholeText)
{
    // A slice's annotation of 700 characters, label style 5 (the annotation alone): the
    // label holds all of it.
    const std::string annotation(700, 'x');
    PieChart chart(GVGRAPH_STYLE_PIE, GVGRAPH_AXIS_PIE, RECT{0, 0, 800, 400});
    chart.Values(0, {1});
    chart.graph.SetItemText(0, 0, annotation.c_str());
    chart.graph.GetData(0, 0)->GetStyle()->SetLabelStyle(GVLabelStyle::kAnnotation);
    chart.Draw();
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 1u) << chart.Dump();
    ASSERT_FALSE(texts[0]->texts.empty());
    EXPECT_EQ(texts[0]->texts[0].size(), annotation.size());
    EXPECT_TRUE(texts[0]->texts[0] == annotation);
}

TEST(PieDrawer, ASmallPieHidesTheLabelsItsClearZoneCovers)
{
    // A pie of radius 6: every label stands within the 10 pixels the block keeps clear
    // around it. In hide mode that leaves each one out, as the clear zone asks; in move mode
    // they are moved clear and drawn.
    struct Case {
        const char* name;
        int flags;
        size_t texts;
    };
    const Case cases[] = {{"hide mode", 0, 0}, {"move mode", GVGRAPH_FLAG_MOVE_X_LABELS, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieChart chart(GVGRAPH_STYLE_PIE, GVGRAPH_AXIS_PIE, RECT{0, 0, 40, 20});
        chart.display->GetStyle()->SetFlag(c.flags, true);
        chart.Values(0, {1, 1, 2});
        chart.Draw();
        ASSERT_FALSE(chart.Fills().empty()) << chart.Dump();
        EXPECT_EQ(chart.Texts().size(), c.texts) << chart.Dump();
    }
}

TEST(PieDrawer, NoLabelsWithoutTheirStyleOrATotal)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        GVLabelStyle displayLabelStyle;
    };
    const Case cases[] = {
        {"the display's label style 0", {1, 2}, GVLabelStyle::kNone},
        {"all values 0", {0, 0}, GVLabelStyle::kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieChart chart(GVGRAPH_STYLE_PIE, GVGRAPH_AXIS_PIE);
        chart.Values(0, c.values);
        chart.display->GetStyle()->SetLabelStyle(c.displayLabelStyle);
        chart.Draw();
        EXPECT_TRUE(chart.Texts().empty()) << chart.Dump();
    }
}

TEST(PieDrawer, ValuesBelowZeroTurnThePieIntoBars)
{
    for (const int style : {GVGRAPH_STYLE_PIE, GVGRAPH_STYLE_PIE_3D}) {
        SCOPED_TRACE(style);
        PieChart chart(style, GVGRAPH_AXIS_PIE);
        chart.Values(0, {-5, 10, 20});
        chart.Draw();
        // Nothing of the pie, not even its labels, in the draw that gives it up.
        EXPECT_TRUE(chart.Fills().empty()) << chart.Dump();
        EXPECT_TRUE(chart.Texts().empty());
        EXPECT_EQ(chart.display->GetGraphStyleCode(), GVGRAPH_STYLE_VBAR);
        EXPECT_EQ(chart.display->GetAxisStyleCode(), GVGRAPH_AXIS_CLASSIC);
        EXPECT_EQ(chart.display->GetStyle()->LegendMode(), GVLegendMode::kAutomatic);
        // The next draw shows the bars, for good.
        chart.Draw();
        EXPECT_EQ(chart.graph.GetFeedbackList()->GetCount(), 3);
        EXPECT_EQ(chart.display->GetGraphStyleCode(), GVGRAPH_STYLE_VBAR);
    }
}

TEST(PieDrawer, UnderAFixedRangeValuesBelowZeroTakeNoSlice)
{
    // A fixed range from 0 keeps the pie from giving way to bars: the -3 is left out of the
    // total, of the slices and of the labels, so the 1 and the 1 make one turn (below, then
    // above); the 0 keeps its slice of no angle, with a record and a colour of its own.
    PieChart chart(GVGRAPH_STYLE_PIE, GVGRAPH_AXIS_PIE, RECT{0, 0, 800, 400});
    chart.display->GetStyle()->SetFlag(GVGRAPH_FLAG_FIXED_RANGE, true);
    chart.display->SetYMinimum(0.0);
    chart.display->SetYMaximum(10.0);
    chart.Values(0, {1, -3, 0, 1});
    for (int i = 0; i < 4; ++i)
        chart.graph.GetData(i, 0)->GetStyle()->SetLabelStyle(GVLabelStyle::kShare);  // the share in percent
    chart.Draw();
    EXPECT_EQ(chart.display->GetGraphStyleCode(), GVGRAPH_STYLE_PIE);
    EXPECT_EQ(chart.SliceAt(400, 260), 0);  // below the centre
    EXPECT_EQ(chart.SliceAt(400, 140), 3);  // above it
    std::vector<int> recorded;
    CObList* records = chart.graph.GetFeedbackList();
    for (POSITION pos = records->GetHeadPosition(); pos != nullptr;)
        recorded.push_back(static_cast<GVGraphFeedback*>(records->GetNext(pos))->GetIndex());
    EXPECT_EQ(recorded, (std::vector<int>{0, 2, 3}));
    ASSERT_EQ(chart.Fills().size(), 3u) << chart.Dump();
    EXPECT_NE(chart.Fills()[1]->state.brush.color, chart.Fills()[2]->state.brush.color);
    std::vector<std::string> texts;
    for (const auto* t : chart.Texts())
        texts.push_back(t->texts.empty() ? std::string() : t->texts[0]);
    EXPECT_EQ(texts, (std::vector<std::string>{"50.00%", "0.00%", "50.00%"}));
}

TEST(PieDrawer, NothingToShareGivesTheNoneBitmap)
{
    PieChart chart(GVGRAPH_STYLE_PIE);
    chart.display->GetStyle()->SetFlag(GVGRAPH_FLAG_NONE_BITMAP, true);
    chart.Values(0, {0, 0, NAN});
    chart.Draw();
    EXPECT_TRUE(chart.Fills().empty());
    EXPECT_EQ(chart.dc->GetLog().Count("BitBlt"), 1u) << chart.Dump();
}

}  // namespace
