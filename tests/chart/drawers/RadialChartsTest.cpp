// The web and polar charts on the recording device: spokes, rings and background, the rim
// labels and the value scale, the corners of each group or pair and their hit-test records.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DecimalScale.h"
#include "gdi/RecordingDC.h"
#include "support/DrawerChart.h"
#include "support/GraphTestSupport.h"

namespace {

// Draws web and polar charts of fixed size into a recording device and compares the logged calls
// with coordinates worked out by hand. Each drawing test fills groups with values, calls Draw, and
// then reads strokes, ellipses, polygons and hits back from that log, so values must be set before
// drawing and the log read after it. Spokes, rings and background sectors are told apart from data
// by pen and brush colour. NaN in a value table stands for an item without a value. One range test
// and two refusal tests call a display method directly instead of using Draw.
constexpr double n = NAN;

// A radial chart over the data area (0, 0)-(300, 200): centre (150, 100), data radius 80,
// label radius 85; the Y range 0..100 is fixed, so a value v lies 0.8 v from the centre.
struct RadialChart : DrawerChart {
    explicit RadialChart(int graphStyle, int flags = 0, int axisStyle = GVGRAPH_AXIS_NONE)
        : DrawerChart(graphStyle, flags, RECT{0, 0, 300, 200})
    {
        display->SetAxisStyleCode(axisStyle);
        // AxisStrokes picks out spokes by this exact pen colour, so a change here must be repeated
        // there and in the ring check.
        display->GetStyle()->m_auxColor = RGB(10, 20, 30);
        display->GetStyle()->m_lineWidth = 1;
        // The sector counts recognise background polygons by this brush colour, which has to
        // differ from the data's own fills.
        display->GetStyle()->m_fillColor = RGB(200, 210, 220);
        if (graphStyle == GVGRAPH_STYLE_POLAR || graphStyle == GVGRAPH_STYLE_POLAR_AREA) {
            display->SetXMinimum(0.0);
            display->SetXMaximum(100.0);
        }
    }
    // The strokes drawn in the spoke and ring pen.
    std::vector<std::string> AxisStrokes() const
    {
        std::vector<std::string> out;
        const auto& records = dc->GetLog().Records();
        // Starts at 1 because each record is compared with the one before it.
        for (size_t i = 1; i < records.size(); ++i) {
            if (records[i].state.pen.color != RGB(10, 20, 30))
                continue;
            const std::vector<int>& ints = records[i].ints;
            // Only a LineTo directly after a MoveTo is taken, so the start point is known. A
            // second LineTo in a chain would not be counted.
            if (records[i].op == "LineTo" && records[i - 1].op == "MoveTo") {
                out.push_back(Stroke(records[i - 1].ints[0], records[i - 1].ints[1], ints[0], ints[1]));
            } else if (records[i].op == "PolyPolyline") {
                // The figure count, each figure's point count, then every point's x and y.
                size_t at = 1 + static_cast<size_t>(ints[0]);
                // With two figures of two points, ints[0] is 2, the counts sit at 1 and 2, and the
                // points start at 3. The first segment reads 3 to 6 and leaves the position at 5,
                // the figure's last point; the step after the inner loop moves it to 7, where the
                // second figure begins.
                for (int f = 0; f < ints[0]; ++f) {
                    const int points = ints[1 + static_cast<size_t>(f)];
                    for (int k = 1; k < points; ++k, at += 2)
                        out.push_back(Stroke(ints[at], ints[at + 1], ints[at + 2], ints[at + 3]));
                    at += 2;
                }
            }
        }
        return out;
    }
    // Returns the integer arguments of each matching call in drawing order, so a test can compare
    // the complete list with literals.
    std::vector<std::vector<int>> Records(const char* op) const
    {
        std::vector<std::vector<int>> out;
        for (const auto* r : dc->GetLog().Find(op))
            out.push_back(r->ints);
        return out;
    }
    // Copies the points out of the display's list. The order is kept: the web test relies on the
    // first tick being the centre and the last the rim.
    std::vector<POINT> YTicks()
    {
        std::vector<POINT> out;
        CPtrList* list = display->GetYTickList();
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
            out.push_back(*static_cast<POINT*>(list->GetNext(pos)));
        return out;
    }
    // Each index of the window with a text of its own.
    void IndexTexts(int count)
    {
        for (int i = 0; i < count; ++i)
            graph.SetItemText(i, 0, ("i" + std::to_string(i)).c_str());
    }
};

// The bounding square of a circle as left, top, right, bottom: Box(150, 100, 80) is {70, 20, 230,
// 180}. A negative radius would swap the sides, which is how a reversed box would show up.
std::vector<int> Box(int cx, int cy, int r) { return {cx - r, cy - r, cx + r, cy + r}; }

// --- web chart ----------------------------------------------------------------------------------

TEST(WebChart, SpokesRingsAndBackground)
{
    struct Case {
        const char* name;
        int flags;
        int indices;
        std::vector<std::string> spokes;
        bool rings;
        size_t sectors;
    };
    // Clockwise from straight up. The bottom spoke ends at 179, not 180, because device
    // coordinates are truncated and the computed end falls just short of 180.
    const std::vector<std::string> four = {Stroke(150, 100, 150, 20), Stroke(150, 100, 230, 100),
                                           Stroke(150, 100, 150, 179), Stroke(150, 100, 70, 100)};
    // The last row also asks for the background fill, which shows that with two indices the
    // sectors are dropped together with the spokes and rings.
    const Case cases[] = {
        {"four indices: 12, 3, 6 and 9 o'clock", 0, 4, four, true, 0},
        {"background sectors", GVGRAPH_FLAG_FILL_DATA_AREA, 4, four, true, 4},
        {"no rings, spokes still in the spoke pen", GVGRAPH_FLAG_NO_Y_GRID, 4, four, false, 0},
        {"no spokes", GVGRAPH_FLAG_NO_X_GRID, 4, {}, true, 0},
        {"two indices draw no axes", GVGRAPH_FLAG_FILL_DATA_AREA, 2, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no graph style the values draw nothing themselves; they only supply the indices
        // that the spokes stand for.
        RadialChart chart(GVGRAPH_STYLE_NONE, c.flags, GVGRAPH_AXIS_WEB);
        chart.Values(0, std::vector<double>(c.indices, 50.0));
        chart.IndexTexts(c.indices);
        chart.Draw();
        EXPECT_EQ(chart.AxisStrokes(), c.spokes) << chart.Dump();
        const auto ellipses = chart.dc->GetLog().Find("Ellipse");
        const std::vector<POINT> ticks = chart.YTicks();
        if (c.rings) {
            // One ring through each value label, its box the right way round.
            ASSERT_EQ(ellipses.size(), ticks.size());
            ASSERT_GE(ticks.size(), 2u);
            // The sizes were asserted equal, so k is valid in both lists. A tick's height above
            // the centre is its ring's radius: a tick at y 60 gives 40 and the box {110, 60, 190,
            // 140}.
            for (size_t k = 0; k < ticks.size(); ++k) {
                EXPECT_EQ(ellipses[k]->ints, Box(150, 100, 100 - ticks[k].y));
                EXPECT_EQ(ellipses[k]->state.pen.color, RGB(10, 20, 30));
                // A ring drawn with a filling brush would paint over the background sectors and
                // the smaller rings.
                EXPECT_EQ(ellipses[k]->state.brush.style, BS_NULL);
            }
            // The outermost ring has the data radius: the maximum lies on it.
            EXPECT_EQ(ticks.back().y, 20);
            // The minimum lies on the centre, so the first ring has radius 0.
            EXPECT_EQ(ticks.front().y, 100);
        } else {
            EXPECT_TRUE(ellipses.empty());
        }
        size_t sectors = 0;
        // Both conditions are needed to identify a sector: the fill colour and the null pen, which
        // keeps sector edges from being drawn over the spokes.
        for (const auto* p : chart.dc->GetLog().Find("Polygon"))
            if (p->state.brush.color == RGB(200, 210, 220) && p->state.pen.style == PS_NULL) {
                ++sectors;
                // Four points of x and y, starting at the centre. The assertion also guards the
                // two index reads that follow.
                ASSERT_EQ(p->ints.size(), 8u);
                EXPECT_EQ(p->ints[0], 150);
                EXPECT_EQ(p->ints[1], 100);
            }
        EXPECT_EQ(sectors, c.sectors);
    }
}

TEST(WebChart, IndexLabelsAndValueScale)
{
    RadialChart chart(GVGRAPH_STYLE_WEB, 0, GVGRAPH_AXIS_WEB);
    chart.Values(0, {10, 20, 30, 40});
    chart.IndexTexts(4);
    chart.Draw();
    GVGraphLabelBlock* labels = chart.display->GetXScale();
    ASSERT_NE(labels, nullptr);
    ASSERT_EQ(labels->GetLabelCount(), 4);
    struct Expected {
        const char* text;
        POINT at;
        // Octants run clockwise on the screen from the right: 0 is right, 2 below, 4 left and 6
        // above.
        int anchor;
    };
    // Label radius 85 from (150, 100), truncated; the anchor is the octant of the spoke's
    // direction, so each label stands clear of the rim on its own side.
    const Expected expected[] = {
        {"i0", {150, 15}, 6}, {"i1", {235, 100}, 0}, {"i2", {150, 184}, 2}, {"i3", {65, 100}, 4}};
    // Label i2 would lie at y 185, but truncation from just under that gives 184, as with the
    // bottom spoke.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        GVGraphLabel* label = labels->GetLabel(i);
        EXPECT_STREQ(label->GetCurrentText().GetString(), expected[i].text);
        EXPECT_EQ(label->m_devicePos.x, expected[i].at.x);
        EXPECT_EQ(label->m_devicePos.y, expected[i].at.y);
        EXPECT_EQ(label->m_anchor, expected[i].anchor);
    }
    // The cast gives null if the value scale is of another type, so the assertion must come before
    // the position checks.
    auto* values = dynamic_cast<GVGDecimalScale*>(chart.display->GetYScale());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->GetStart().x, 150);
    EXPECT_EQ(values->GetStart().y, 100);
    EXPECT_EQ(values->GetEnd().x, 150);
    // The scale runs up the first spoke from the centre and stops at the data radius, 100 - 80 =
    // 20, not at the label radius of 85.
    EXPECT_EQ(values->GetEnd().y, 20);

    // Fewer indices later: the labels past them go.
    chart.graph.ClearData();
    chart.Values(0, {10, 20, 30});
    chart.IndexTexts(3);
    chart.Draw();
    EXPECT_EQ(chart.display->GetXScale()->GetLabelCount(), 3);
}

TEST(WebChart, GroupCorners)
{
    struct Case {
        const char* name;
        int graphStyle;
        // Groups may differ in length. In the last case {100, 50} sits in a window of four, so it
        // has one stroke and no closing line, while the four zeros still give four strokes of zero
        // length at the centre.
        std::vector<std::vector<double>> groups;
        // A hit is x, y, group and item. A null item leaves no hit, and the items after it keep
        // their own index.
        std::vector<Hit> hits;
        // A segment needs both of its corners. With item 1 null, segments 0-1 and 1-2 disappear,
        // while 2-3 and the closing 3-0 remain.
        std::vector<std::string> strokes;
    };
    // Corners of 100, 50, 0, 100: up 80, right 40, the centre, left 80.
    const Case cases[] = {
        {"a closed web",
         GVGRAPH_STYLE_WEB,
         {{100, 50, 0, 100}},
         {{150, 20, 0, 0}, {190, 100, 0, 1}, {150, 100, 0, 2}, {70, 100, 0, 3}},
         {Stroke(150, 20, 190, 100), Stroke(190, 100, 150, 100), Stroke(150, 100, 70, 100), Stroke(70, 100, 150, 20)}},
        {"a null item breaks the outline",
         GVGRAPH_STYLE_WEB,
         {{100, n, 0, 100}},
         {{150, 20, 0, 0}, {150, 100, 0, 2}, {70, 100, 0, 3}},
         {Stroke(150, 100, 70, 100), Stroke(70, 100, 150, 20)}},
        {"a short group ends where its items do",
         GVGRAPH_STYLE_WEB,
         {{100, 50}, {0, 0, 0, 0}},
         {{150, 20, 0, 0}, {190, 100, 0, 1}, {150, 100, 1, 0}, {150, 100, 1, 1}, {150, 100, 1, 2}, {150, 100, 1, 3}},
         {Stroke(150, 20, 190, 100), Stroke(150, 100, 150, 100), Stroke(150, 100, 150, 100), Stroke(150, 100, 150, 100),
          Stroke(150, 100, 150, 100)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The axis style stays at none, so no spokes get mixed in with the data strokes.
        RadialChart chart(c.graphStyle);
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        // Counted before drawing because a lookup that filled in missing items, as the short group
        // might tempt it to, would alter the graph unnoticed.
        const int groupsBefore = chart.graph.GetGroupCount();
        const int itemsBefore = chart.graph.GetItemCount(0, FALSE);
        chart.Draw();
        EXPECT_EQ(chart.Hits(), c.hits);
        EXPECT_EQ(chart.Strokes(), c.strokes) << chart.Dump();
        // Drawing made no groups or items.
        EXPECT_EQ(chart.graph.GetGroupCount(), groupsBefore);
        EXPECT_EQ(chart.graph.GetItemCount(0, FALSE), itemsBefore);
    }
}

TEST(WebChart, AWindowOfFarMoreSpokesThanTheRimHasPixels)
{
    // A window of 3 million indices over 4 items: the spokes are drawn as the rim can show
    // them, each end once; the labels stop at the last item, and the corners of the items
    // stand on the first spokes, straight up.
    RadialChart chart(GVGRAPH_STYLE_WEB, GVGRAPH_FLAG_FILL_DATA_AREA, GVGRAPH_AXIS_WEB);
    chart.Values(0, {100, 100, 100, 100});
    chart.IndexTexts(4);
    // The last index is inclusive, hence the - 1 for a window of 3 million.
    chart.display->SetDataWindow(0, 3000000 - 1, -1, -1);
    chart.Draw();
    const std::vector<std::string> spokes = chart.AxisStrokes();
    // The rim is about 502.7 pixels long, which gives 503 here. The spoke count must then lie
    // above 251 and not exceed 4024: dense enough to cover the rim, yet far below 3 million.
    const size_t rimPixels = static_cast<size_t>(2 * 3.1416 * 80) + 1;
    EXPECT_GT(spokes.size(), rimPixels / 2);
    EXPECT_LE(spokes.size(), 8 * rimPixels);
    // Neighbouring spokes that end on the same pixel have to be merged into one.
    for (size_t k = 1; k < spokes.size(); ++k)
        EXPECT_NE(spokes[k], spokes[k - 1]);
    size_t sectors = 0;
    for (const auto* p : chart.dc->GetLog().Find("Polygon"))
        sectors += p->state.brush.color == RGB(200, 210, 220) ? 1 : 0;
    EXPECT_LE(sectors, spokes.size());
    EXPECT_EQ(chart.display->GetXScale()->GetLabelCount(), 4);
    // Spokes are 360 / 3000000 = 0.00012 degrees apart, so even item 3 is displaced by less than a
    // thousandth of a pixel at radius 80. All four corners fall on (150, 20) but keep separate hit
    // records.
    EXPECT_EQ(chart.Hits(), (std::vector<Hit>{{150, 20, 0, 0}, {150, 20, 0, 1}, {150, 20, 0, 2}, {150, 20, 0, 3}}));
}

TEST(WebChart, ShapeCodesChooseSymbolsAndLines)
{
    struct Case {
        const char* name;
        GVShape shape;
        size_t symbols;
        size_t lines;
    };
    const Case cases[] = {
        {"symbols only", GVShape::kEndWiget, 4, 0},
        {"lines only", GVShape::kTaggedLine, 0, 5},  // the closing line back to the first corner too
        {"nothing", GVShape::kNone, 0, 0},
        {"both", GVShape::kIndexWigets, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadialChart chart(GVGRAPH_STYLE_WEB);
        chart.Values(0, {100, 50, 25, 100});
        for (int i = 0; i < 4; ++i) {
            // The shape belongs to each item's style, so it is set on all four, and only after
            // Values has created them.
            chart.graph.GetData(i, 0)->GetStyle()->SetShapeCode(c.shape);
        }
        chart.Draw();
        // This style fills no area and no axis is drawn, so the polygons in the log are the corner
        // symbols.
        EXPECT_EQ(chart.dc->GetLog().Count("Polygon"), c.symbols) << chart.Dump();
        // kTaggedLine draws the segment of corner 0 (from nothing) too: only joined corners count.
        const size_t expectedLines = c.shape == GVShape::kTaggedLine ? 4 : c.lines;
        EXPECT_EQ(chart.Strokes().size(), expectedLines);
    }
}

TEST(WebChart, AreaWebFillsAndOutlinesEachGroup)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        // Each polygon is a flat list of x and y. A whole group repeats its first corner at the
        // end. With item 2 null, only the neighbours 3-0 and 0-1 are both present, and each pair
        // becomes a triangle that starts and ends at the centre.
        std::vector<std::vector<int>> polygons;
    };
    const Case cases[] = {
        {"a whole group is one polygon", {100, 50, 0, 100}, {{150, 20, 190, 100, 150, 100, 70, 100, 150, 20}}},
        {"a null item opens the sectors beside it",
         {100, 50, n, 100},
         {{150, 100, 150, 20, 190, 100, 150, 100}, {150, 100, 70, 100, 150, 20, 150, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadialChart chart(GVGRAPH_STYLE_AREA_WEB);
        chart.Values(0, c.values);
        chart.Draw();
        // All Polygon records are compared, so a corner symbol drawn as a polygon would fail the
        // test too.
        EXPECT_EQ(chart.Records("Polygon"), c.polygons) << chart.Dump();
    }
}

TEST(WebChart, TooFewIndicesOrNoRoom)
{
    {
        RadialChart chart(GVGRAPH_STYLE_WEB);
        chart.Values(0, {1, 2});
        // Prepare, a device and BeginDraw are what DrawWeb needs before it. They are run by hand
        // here so that DrawWeb can be called alone and its exception caught by the helper.
        chart.display->Prepare();
        chart.dc = std::make_unique<CRecordingDC>(400, 300);
        chart.display->BeginDraw(chart.dc.get(), nullptr);
        EXPECT_EQ(ChartExceptionCode([&] { chart.display->DrawWeb(); }), 21);
    }
    // A data area 2 pixels high leaves a radius under one pixel: nothing, and no error.
    RadialChart chart(GVGRAPH_STYLE_WEB, 0, GVGRAPH_AXIS_WEB);
    // The data radius is 0.4 of the shorter side, as 80 is for a height of 200, so a height of 2
    // leaves 0.8 of a pixel.
    chart.display->SetDataArea(0, 0, 300, 2, TRUE);
    chart.Values(0, {1, 2});
    chart.Draw();
    EXPECT_TRUE(chart.Hits().empty());
    EXPECT_TRUE(chart.Strokes().empty());
    EXPECT_EQ(chart.dc->GetLog().Count("Ellipse"), 0u);
}

// --- polar chart --------------------------------------------------------------------------------

TEST(PolarChart, RangeComesFromTheRadiusGroups)
{
    struct Case {
        const char* name;
        int flags;
        double userMin, userMax;
        double min, max;
    };
    // The angles reach 350, so a range that took them in would not end at 7. The user limits 3 to
    // 5 cut the data range 2 to 7 on both sides, while the fixed range ignores the data.
    const Case cases[] = {
        {"radii only, angles left out", 0, 0, 0, 2, 7},
        {"clipped to the user limits", GVGRAPH_FLAG_USER_LIMITS, 3, 5, 3, 5},
        {"fixed user range", GVGRAPH_FLAG_FIXED_RANGE, 0, 50, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        GVGraphDisplay* display = WindowedDisplay(graph, GVGRAPH_STYLE_POLAR, c.flags, 3, 2);
        display->SetYMinimum(c.userMin);
        display->SetYMaximum(c.userMax);
        const double angles[] = {0, 350, 90};
        const double radii[] = {2, 7, n};
        for (int i = 0; i < 3; ++i) {
            graph.SetValue(i, 0, angles[i], FALSE);
            // Creates the item without setting a value. It is the null radius, and it must not
            // affect the minimum or maximum.
            if (std::isnan(radii[i]))
                graph.GetDataCreate(i, 1);
            else
                graph.SetValue(i, 1, radii[i], FALSE);
        }
        // Called directly, without a device: the range depends only on the graph, the flags and
        // the user limits, and is left in m_yValueRange.
        display->ComputePolarRange();
        EXPECT_DOUBLE_EQ(display->m_yValueRange.m_min, c.min);
        EXPECT_DOUBLE_EQ(display->m_yValueRange.m_max, c.max);
    }
}

TEST(PolarChart, PairsBecomeClosedCurves)
{
    struct Case {
        const char* name;
        // Groups are used in pairs: angles in degrees clockwise from straight up in the even
        // group, radii in the odd group after it.
        std::vector<double> angles, radii;
        // A hit names the angle group of its pair, not the radius group, along with the item
        // index.
        std::vector<Hit> hits;
        std::vector<std::string> strokes;
    };
    // The bottom corner lies at y 180, while the bottom spoke of the web ends at 179, so the two
    // sets of expected points are not interchangeable. In the null case only the closing line from
    // item 2 back to item 0 has both ends.
    const Case cases[] = {
        {"a diamond at the full radius",
         {0, 90, 180, 270},
         {100, 100, 100, 100},
         {{150, 20, 0, 0}, {230, 100, 0, 1}, {150, 180, 0, 2}, {70, 100, 0, 3}},
         {Stroke(150, 20, 230, 100), Stroke(230, 100, 150, 180), Stroke(150, 180, 70, 100), Stroke(70, 100, 150, 20)}},
        {"360 lies where 0 does; a triangle closes",
         {360, 90, 180},
         {100, 50, 0},
         {{150, 20, 0, 0}, {190, 100, 0, 1}, {150, 100, 0, 2}},
         {Stroke(150, 20, 190, 100), Stroke(190, 100, 150, 100), Stroke(150, 100, 150, 20)}},
        {"a null radius breaks the curve",
         {0, 90, 180},
         {100, n, 0},
         {{150, 20, 0, 0}, {150, 100, 0, 2}},
         {Stroke(150, 100, 150, 20)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadialChart chart(GVGRAPH_STYLE_POLAR);
        chart.Values(0, c.angles);
        chart.Values(1, c.radii);
        chart.Draw();
        EXPECT_EQ(chart.Hits(), c.hits);
        EXPECT_EQ(chart.Strokes(), c.strokes) << chart.Dump();
    }
}

TEST(PolarChart, AreaIsFilledNotOutlinedAndPairsTakeTheirColour)
{
    RadialChart chart(GVGRAPH_STYLE_POLAR_AREA);
    chart.Values(0, {0, 90, 180, 270});
    chart.Values(1, {100, 100, 100, 100});
    // Three points in a window of four. The first pair closes with four strokes and this one adds
    // only two, which makes the six expected below.
    chart.Values(2, {0, 120, 240});
    chart.Values(3, {50, 50, 50});
    chart.Draw();
    // Records come in drawing order, so the fill of the first pair is at index 0, ahead of the
    // symbols.
    const auto polygons = chart.dc->GetLog().Find("Polygon");
    // Two fills (first pair: 4 corners + closing; second: 3 + the first again), then the
    // symbols of the corners.
    ASSERT_GE(polygons.size(), 2u) << chart.Dump();
    EXPECT_EQ(polygons[0]->ints, (std::vector<int>{150, 20, 230, 100, 150, 180, 70, 100, 150, 20}));
    EXPECT_EQ(chart.Hits().size(), 7u);
    // The first four hits belong to the first pair, so index 4 starts the second: radius 50 is 40
    // pixels up, at y 60, in group 2.
    EXPECT_EQ(chart.Hits()[4], (Hit{150, 60, 2, 0}));
    // No outline: the strokes are the lines of the two curves only, and the second pair, one
    // point short of the window, stays open there.
    EXPECT_EQ(chart.Strokes().size(), 6u) << chart.Dump();
}

TEST(PolarChart, OddGroupCountIsRefused)
{
    RadialChart chart(GVGRAPH_STYLE_POLAR);
    chart.Values(0, {0, 90, 180});
    chart.Values(1, {1, 2, 3});
    // A third group is an angle group with no radii to go with it.
    chart.Values(2, {1, 2, 3});
    chart.display->Prepare();
    chart.dc = std::make_unique<CRecordingDC>(400, 300);
    chart.display->BeginDraw(chart.dc.get(), nullptr);
    // The same code, 21, as a web with too few indices.
    EXPECT_EQ(ChartExceptionCode([&] { chart.display->DrawPolar(); }), 21);
}

TEST(PolarChart, SixteenSpokesAndTheWholeDisc)
{
    RadialChart chart(GVGRAPH_STYLE_NONE, GVGRAPH_FLAG_FILL_DATA_AREA, GVGRAPH_AXIS_POLAR);
    // Replaces the area set by the constructor, so the centre and radius given for the other tests
    // do not apply here.
    chart.display->SetDataArea(0, 0, 500, 300, TRUE);
    chart.Values(0, {0, 90});
    chart.Values(1, {10, 20});
    chart.Draw();
    // Radius 120 about (250, 150), every 22.5 degrees from straight up.
    const std::vector<std::string> spokes = chart.AxisStrokes();
    ASSERT_EQ(spokes.size(), 16u) << chart.Dump();
    // Spoke k points to k times 22.5 degrees, so 4, 8 and 12 are the right, the bottom and the
    // left.
    EXPECT_EQ(spokes[0], Stroke(250, 150, 250, 30));
    EXPECT_EQ(spokes[4], Stroke(250, 150, 370, 150));
    EXPECT_EQ(spokes[8], Stroke(250, 150, 250, 269));  // truncated from just under 270
    EXPECT_EQ(spokes[12], Stroke(250, 150, 130, 150));
    // At 45 degrees both offsets are 120 * 0.7071 = 84.85, so the end (334.85, 65.15) is truncated
    // to (334, 65).
    EXPECT_EQ(spokes[2], Stroke(250, 150, 334, 65));
    size_t sectors = 0;
    for (const auto* p : chart.dc->GetLog().Find("Polygon"))
        if (p->state.brush.color == RGB(200, 210, 220))
            ++sectors;
    // One sector between each spoke and the next, all the way round: 360 / 22.5 = 16.
    EXPECT_EQ(sectors, 16u);
}

TEST(PolarChart, RimLabelsAndRadiusScale)
{
    struct Case {
        const char* name;
        int flags;
        bool angles;
        bool radius;
    };
    const Case cases[] = {
        {"both", 0, true, true},
        {"no angle labels", GVGRAPH_FLAG_NO_X_SCALE, false, true},
        {"no radius scale", GVGRAPH_FLAG_NO_Y_SCALE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadialChart chart(GVGRAPH_STYLE_POLAR, c.flags, GVGRAPH_AXIS_POLAR);
        chart.Values(0, {0, 90, 180});
        chart.Values(1, {10, 20, 30});
        chart.Draw();
        std::vector<std::string> texts;
        for (const auto* r : chart.dc->GetLog().Find("ExtTextOut"))
            texts.push_back(r->texts.empty() ? "" : r->texts[0]);
        // Looks for a substring, so blanks or decimals around the number do not matter.
        const auto has = [&](const std::string& t) {
            for (const std::string& s : texts)
                if (s.find(t) != std::string::npos)
                    return true;
            return false;
        };
        // The last angle, 15 * 22.5, proves the rim labels were drawn. The top radius, 100, proves
        // the same for the scale, since none of the sixteen angle texts contains "100".
        EXPECT_EQ(has("337.50"), c.angles);
        EXPECT_EQ(has("100"), c.radius);
        // Without angle labels there is no block to inspect, so the position of the radius scale
        // is checked only in the first case.
        if (!c.angles)
            continue;
        GVGraphLabelBlock* labels = chart.display->GetXScale();
        ASSERT_EQ(labels->GetLabelCount(), 16);
        EXPECT_STREQ(labels->GetLabel(0)->GetCurrentText().GetString(), "0.00");
        EXPECT_STREQ(labels->GetLabel(1)->GetCurrentText().GetString(), "22.50");
        EXPECT_EQ(labels->GetLabel(0)->m_devicePos.x, 150);
        EXPECT_EQ(labels->GetLabel(0)->m_devicePos.y, 15);
        EXPECT_EQ(labels->GetLabel(0)->m_anchor, 6);
        // Label 4 belongs to the spoke at 90 degrees, 85 pixels to the right of the centre.
        EXPECT_EQ(labels->GetLabel(4)->m_devicePos.x, 235);
        EXPECT_EQ(labels->GetLabel(4)->m_devicePos.y, 100);
        EXPECT_EQ(labels->GetLabel(4)->m_anchor, 0);
        if (c.radius) {
            auto* values = dynamic_cast<GVGDecimalScale*>(chart.display->GetYScale());
            ASSERT_NE(values, nullptr);
            EXPECT_EQ(values->GetStart().y, 100);
            EXPECT_EQ(values->GetEnd().x, 150);
            EXPECT_EQ(values->GetEnd().y, 20);
        }
    }
}

TEST(PolarChart, AngleTextsAreKeptUntilTheDisplayChanges)
{
    RadialChart chart(GVGRAPH_STYLE_POLAR, 0, GVGRAPH_AXIS_POLAR);
    chart.Values(0, {0, 90, 180});
    chart.Values(1, {10, 20, 30});
    chart.Draw();
    GVGraphLabelBlock* labels = chart.display->GetXScale();
    // Changes a text in the display's own block. Drawing again must not write the computed "0.00"
    // back over it.
    labels->SetLabelText("north", 0, 1);
    chart.Draw();
    EXPECT_STREQ(labels->GetLabel(0)->GetCurrentText().GetString(), "north");

    // A block handed in with two labels gets the other fourteen.
    auto* given = new GVGraphLabelBlock;
    given->SetLabelText("a", 0, 1);
    given->SetLabelText("b", 1, 1);
    chart.display->SetXScale(given);
    // With the flag cleared, the next draw sees an unchanged display, so it has to add the absent
    // labels because the count is short, not because of a modification.
    chart.display->m_modified = FALSE;
    chart.Draw();
    // Asserted first because label 15 exists only once the block has been filled up to sixteen.
    ASSERT_EQ(given->GetLabelCount(), 16);
    EXPECT_STREQ(given->GetLabel(15)->GetCurrentText().GetString(), "337.50");
}

}  // namespace
