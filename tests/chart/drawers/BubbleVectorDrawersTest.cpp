// The bubble and vector drawers on the recording device: bubble sizes by radius and by area,
// their order and crosses; vector lines with their ends in the three vector modes; and the
// ranges both kinds of point take up.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/components/ColorCode.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "chart/display/GraphDisplay.h"
#include "gdi/RecordingDC.h"
#include "support/DrawerChart.h"
#include "support/GraphTestSupport.h"

namespace {

constexpr double n = NAN;

struct Bubble {
    int cx, cy, rx, ry;
    bool operator==(const Bubble&) const = default;
};

// X and Y ranges fixed at 0..100 over the data area (10, 10)-(210, 110): x = 10 + 2 X and
// y = 110 - Y.
struct PointChart : DrawerChart {
    explicit PointChart(int graphStyle, int flags = 0) : DrawerChart(graphStyle, flags, RECT{10, 10, 210, 110})
    {
        display->SetXMinimum(0.0);
        display->SetXMaximum(100.0);
        // No reference size of its own: user sizes take 20 pixels for the largest bubble.
        display->GetStyle()->m_sizeX = 0.0;
    }
    // The centre, half width and half height of each polygon's box.
    std::vector<Bubble> Shapes() const
    {
        std::vector<Bubble> out;
        for (const auto* p : dc->GetLog().Find("Polygon")) {
            int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
            for (size_t k = 0; k + 1 < p->ints.size(); k += 2) {
                l = std::min(l, p->ints[k]);
                r = std::max(r, p->ints[k]);
                t = std::min(t, p->ints[k + 1]);
                b = std::max(b, p->ints[k + 1]);
            }
            out.push_back({(l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2});
        }
        return out;
    }
    void SetShape(int index, int group, GVShape code)
    {
        graph.GetDataCreate(index, group)->GetStyle()->SetShapeCode(code);
    }
};

std::ostream& operator<<(std::ostream& os, const Bubble& s)
{
    return os << "(" << s.cx << ", " << s.cy << " r " << s.rx << " x " << s.ry << ")";
}

TEST(BubbleDrawer, SizesByRadiusAndByArea)
{
    struct Case {
        const char* name;
        int graphStyle;
        GVShape shape;
        std::vector<Bubble> shapes;  // largest first
    };
    // Sizes 1, 4 and 9 at x = 10, 50, 90 (device 30, 110, 190), y = 50 (device 60), with user
    // sizes: the largest bubble gets 20 pixels.
    const Case cases[] = {
        {"radius",
         GVGRAPH_STYLE_BUBBLE_RADIUS,
         GVShape::kIndexWigets,
         {{190, 60, 20, 20}, {110, 60, 9, 9}, {30, 60, 2, 2}}},
        {"area, circles",
         GVGRAPH_STYLE_BUBBLE_AREA,
         GVShape::kIndexWigets,
         {{190, 60, 20, 20}, {110, 60, 13, 13}, {30, 60, 7, 7}}},
        {"area, squares",
         GVGRAPH_STYLE_BUBBLE_AREA,
         GVShape::kSquare,
         {{190, 60, 20, 20}, {110, 60, 13, 13}, {30, 60, 7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointChart chart(c.graphStyle, GVGRAPH_FLAG_USER_SIZES);
        chart.Values(0, {10, 50, 90});
        chart.Values(1, {50, 50, 50});
        chart.Values(2, {1, 4, 9});
        for (int i = 0; i < 3; ++i)
            chart.SetShape(i, 0, c.shape);
        chart.Draw();
        const auto shapes = chart.Shapes();
        ASSERT_EQ(shapes.size(), 3u) << chart.Dump();
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(shapes[k].cx, c.shapes[k].cx);
            EXPECT_EQ(shapes[k].cy, c.shapes[k].cy);
            EXPECT_NEAR(shapes[k].rx, c.shapes[k].rx, 1);
            EXPECT_NEAR(shapes[k].ry, c.shapes[k].ry, 1);
        }
        // A square is four corners (and the closing one), a circle many.
        const auto polygons = chart.dc->GetLog().Find("Polygon");
        EXPECT_EQ(polygons[0]->ints.size() == 10u, c.shape == GVShape::kSquare);
        // Coloured by size rank: the largest takes colour 0.
        EXPECT_NE(polygons[0]->state.brush.color, polygons[1]->state.brush.color);
    }
}

TEST(BubbleDrawer, EqualSizesKeepTheirOrderAndNullsAreSkipped)
{
    PointChart chart(GVGRAPH_STYLE_BUBBLE_RADIUS, GVGRAPH_FLAG_USER_SIZES);
    chart.Values(0, {10, 50, 90, 30});
    chart.Values(1, {50, 50, 50, n});
    chart.Values(2, {4, 4, 4, 9});
    chart.Draw();
    const auto shapes = chart.Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].cx, 30);
    EXPECT_EQ(shapes[1].cx, 110);
    EXPECT_EQ(shapes[2].cx, 190);
    // The size 9 of the point without y still sets the scale: size 4 is 4 / 9 of 20 pixels.
    EXPECT_NEAR(shapes[0].rx, 9, 1);
    // It also keeps its place in the colour rank: the three drawn are ranks 1 to 3.
    const auto polygons = chart.dc->GetLog().Find("Polygon");
    ASSERT_EQ(polygons.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(polygons[static_cast<size_t>(k)]->state.brush.color, ColorCodeColor(k + 1)) << k;
}

TEST(BubbleDrawer, EveryIndexOfAShownSeriesIsRankedAndNoHiddenOne)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> groups;
        int hidden;              // a group hidden from the draw, or -1
        std::vector<int> ranks;  // the colour indices of the bubbles drawn, in order
        int radius;              // of the first bubble drawn
    };
    const Case cases[] = {
        // The size 9 at index 2 has no x item at all, the x group ending first: it still ranks
        // first and sets the scale, so size 4 is 4 / 9 of 20 pixels.
        {"past the end of the x group", {{10, 50}, {50, 50, 50}, {4, 4, 9}}, -1, {1, 2}, 9},
        // The second series' y group is hidden: its size 9 neither ranks nor sets the scale.
        {"a hidden series", {{10, 50}, {50, 50}, {4, 4}, {90}, {50}, {9}}, 4, {0, 1}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointChart chart(GVGRAPH_STYLE_BUBBLE_RADIUS, GVGRAPH_FLAG_USER_SIZES);
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        if (c.hidden >= 0)
            chart.graph.GetGroup(c.hidden, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        chart.Draw();
        const auto shapes = chart.Shapes();
        ASSERT_EQ(shapes.size(), c.ranks.size()) << chart.Dump();
        EXPECT_EQ(shapes[0].rx, c.radius);
        const auto polygons = chart.dc->GetLog().Find("Polygon");
        for (size_t k = 0; k < c.ranks.size(); ++k)
            EXPECT_EQ(polygons[k]->state.brush.color, ColorCodeColor(c.ranks[k])) << k;
    }
}

TEST(BubbleDrawer, DataUnitsAndCrosses)
{
    struct Case {
        const char* name;
        int flags;
        double size;
        size_t crosses;
        Bubble shape;
    };
    // Without user sizes a size is a radius in data units: 2 pixels a unit across, 1 down.
    const Case cases[] = {
        {"an ellipse on axes of different scale", 0, 10, 0, {110, 60, 20, 10}},
        {"size 0 is a cross", GVGRAPH_FLAG_USER_SIZES, 0, 1, {}},
        {"below a pixel is a cross", 0, 0.5, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointChart chart(GVGRAPH_STYLE_BUBBLE_RADIUS, c.flags);
        chart.Values(0, {50});
        chart.Values(1, {50});
        chart.Values(2, {c.size});
        chart.Draw();
        const auto shapes = chart.Shapes();
        if (c.crosses == 0) {
            ASSERT_EQ(shapes.size(), 1u);
            EXPECT_EQ(shapes[0], c.shape);
            continue;
        }
        EXPECT_TRUE(shapes.empty());
        // An 8 x 8 cross in a pen 2 wide, with a hit-test point at the centre.
        EXPECT_EQ(chart.Strokes(), (std::vector<std::string>{Stroke(106, 56, 114, 64), Stroke(114, 56, 106, 64)}));
        const auto lines = chart.dc->GetLog().Find("LineTo");
        EXPECT_EQ(lines.back()->state.pen.width, 2);
        EXPECT_EQ(chart.Hits(), (std::vector<Hit>{{110, 60, 0, 0}}));
    }
}

TEST(BubbleDrawer, BubblesOutsideTheAreaAreLeftOut)
{
    PointChart chart(GVGRAPH_STYLE_BUBBLE_RADIUS);
    chart.Values(0, {300, -300});
    chart.Values(1, {50, 50});
    chart.Values(2, {5, 0.1});
    chart.Draw();
    EXPECT_TRUE(chart.Shapes().empty());
    EXPECT_TRUE(chart.Strokes().empty());
    EXPECT_TRUE(chart.graph.GetFeedbackList()->IsEmpty());
}

// The range computers on their own, over a window of the first index count indices.
struct RangeCase {
    const char* name;
    int graphStyle;
    int flags;
    int options;
    std::vector<std::vector<double>> groups;
    double xMin, xMax, yMin, yMax;  // user limits
    CScale x, y;                    // expected value ranges
};

TEST(BubbleVectorRanges, PointsTakeUpTheirExtent)
{
    const RangeCase cases[] = {
        {"bubble extent widens by the radius",
         GVGRAPH_STYLE_BUBBLE_RADIUS,
         0,
         GVGRAPH_OPTION_EXTENT_RANGES,
         {{10}, {20}, {4}},
         0,
         0,
         0,
         0,
         Range(6, 14),
         Range(16, 24)},
        {"without extent the centre alone",
         GVGRAPH_STYLE_BUBBLE_RADIUS,
         0,
         0,
         {{10}, {20}, {4}},
         0,
         0,
         0,
         0,
         Range(10, 10),
         Range(20, 20)},
        {"extent by area: radius sqrt(size / pi)",
         GVGRAPH_STYLE_BUBBLE_AREA,
         0,
         GVGRAPH_OPTION_EXTENT_RANGES,
         {{10}, {20}, {M_PI * 4}},
         0,
         0,
         0,
         0,
         Range(8, 12),
         Range(18, 22)},
        {"a fixed X range: points outside it leave Y alone",
         GVGRAPH_STYLE_BUBBLE_RADIUS,
         GVGRAPH_FLAG_FIXED_RANGE,
         0,
         {{5, 12}, {1, 50}, {1, 1}},
         0,
         10,
         0,
         0,
         Range(0, 10),
         Range(1, 1)},
        {"vector end: from the point along the bearing",
         GVGRAPH_STYLE_VECTOR_END,
         0,
         GVGRAPH_OPTION_EXTENT_RANGES,
         {{10}, {20}, {90}, {5}},
         0,
         0,
         0,
         0,
         Range(10, 15),
         Range(20, 20)},
        {"vector centre: both halves",
         GVGRAPH_STYLE_VECTOR_CENTER,
         0,
         GVGRAPH_OPTION_EXTENT_RANGES,
         {{10}, {20}, {0}, {4}},
         0,
         0,
         0,
         0,
         Range(10, 10),
         Range(18, 22)},
        {"two points: the offset end",
         GVGRAPH_STYLE_VECTOR_TWO_POINTS,
         0,
         0,
         {{10}, {20}, {-5}, {7}},
         0,
         0,
         0,
         0,
         Range(5, 10),
         Range(20, 27)},
        {"user limits clip",
         GVGRAPH_STYLE_VECTOR_TWO_POINTS,
         GVGRAPH_FLAG_USER_LIMITS,
         0,
         {{10}, {20}, {-5}, {7}},
         6,
         8,
         0,
         0,
         Range(6, 8),
         Range(20, 27)},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        GVGraphDisplay* display = WindowedDisplay(graph, c.graphStyle, c.flags, static_cast<int>(c.groups[0].size()),
                                                  static_cast<int>(c.groups.size()));
        display->GetStyle()->m_options = c.options;
        display->SetXMinimum(c.xMin);
        display->SetXMaximum(c.xMax);
        display->SetYMinimum(c.yMin);
        display->SetYMaximum(c.yMax);
        for (size_t g = 0; g < c.groups.size(); ++g)
            for (size_t i = 0; i < c.groups[g].size(); ++i)
                graph.SetValue(static_cast<int>(i), static_cast<int>(g), c.groups[g][i], FALSE);
        display->ComputeRanges();
        EXPECT_NEAR(display->m_xValueRange.m_min, c.x.m_min, 1e-6);
        EXPECT_NEAR(display->m_xValueRange.m_max, c.x.m_max, 1e-6);
        EXPECT_NEAR(display->m_yValueRange.m_min, c.y.m_min, 1e-6);
        EXPECT_NEAR(display->m_yValueRange.m_max, c.y.m_max, 1e-6);
    }
}

TEST(BubbleVectorRanges, TooFewGroupsOrALogAxisAreRefused)
{
    struct Case {
        const char* name;
        int graphStyle;
        int groups;
        int flags;
        int code;
    };
    const Case cases[] = {
        {"bubbles from two groups", GVGRAPH_STYLE_BUBBLE_AREA, 2, 0, 21},
        {"vectors from three groups", GVGRAPH_STYLE_VECTOR_END, 3, 0, 21},
        {"bubbles on a log axis", GVGRAPH_STYLE_BUBBLE_RADIUS, 3, GVGRAPH_FLAG_LOG, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        GVGraphDisplay* display = WindowedDisplay(graph, c.graphStyle, c.flags, 1, c.groups);
        for (int g = 0; g < c.groups; ++g)
            graph.SetValue(0, g, 1.0, FALSE);
        EXPECT_EQ(ChartExceptionCode([&] { display->ComputeRanges(); }), c.code);
    }
}

TEST(VectorDrawer, LinesAndTheirEnds)
{
    struct Case {
        const char* name;
        int graphStyle;
        int flags;
        std::vector<double> point;  // x, y, a, b
        std::vector<std::string> strokes;
        std::vector<Hit> hits;
    };
    // (50, 50) is (110, 60) on the device; 2 pixels a unit across, 1 up.
    const Case cases[] = {
        // The sine of the engine's right angle is a hair under 1: 10 units up truncate to 9 pixels.
        {"end: straight up",
         GVGRAPH_STYLE_VECTOR_END,
         0,
         {50, 50, 0, 10},
         {Stroke(110, 60, 110, 51)},
         {{110, 60, 0, 0}, {110, 51, 2, 0}}},
        {"end: to the right",
         GVGRAPH_STYLE_VECTOR_END,
         0,
         {50, 50, 90, 10},
         {Stroke(110, 60, 130, 60)},
         {{110, 60, 0, 0}, {130, 60, 2, 0}}},
        {"centre: the point in the middle",
         GVGRAPH_STYLE_VECTOR_CENTER,
         0,
         {50, 50, 90, 10},
         {Stroke(100, 60, 120, 60)},
         {{110, 60, 0, 0}, {120, 60, 2, 0}}},
        {"two points: to (x + a, y + b)",
         GVGRAPH_STYLE_VECTOR_TWO_POINTS,
         0,
         {50, 50, 10, -20},
         {Stroke(110, 60, 130, 80)},
         {{110, 60, 0, 0}, {130, 80, 2, 0}}},
        {"user sizes: the longest is 20 pixels",
         GVGRAPH_STYLE_VECTOR_END,
         GVGRAPH_FLAG_USER_SIZES,
         {50, 50, 90, 3},
         {Stroke(110, 60, 130, 60)},
         {{110, 60, 0, 0}, {130, 60, 2, 0}}},
        {"length 0 is a cross",
         GVGRAPH_STYLE_VECTOR_END,
         0,
         {50, 50, 45, 0},
         {Stroke(106, 56, 114, 64), Stroke(114, 56, 106, 64)},
         {{110, 60, 0, 0}}},
        {"shorter than 3 pixels is a cross",
         GVGRAPH_STYLE_VECTOR_END,
         0,
         {50, 50, 0, 2},
         {Stroke(106, 56, 114, 64), Stroke(114, 56, 106, 64)},
         {{110, 60, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointChart chart(c.graphStyle, c.flags);
        chart.display->GetStyle()->m_sizeX = 20;
        for (int g = 0; g < 4; ++g)
            chart.Values(g, {c.point[g]});
        chart.Draw();
        EXPECT_EQ(chart.Strokes(), c.strokes) << chart.Dump();
        EXPECT_EQ(chart.Hits(), c.hits);
    }
}

TEST(VectorDrawer, TheLongestLengthCountsEveryLengthThatHoldsAValue)
{
    // With user sizes the longest length of the window is 20 pixels: that is the 2 of the
    // point without x, so the drawn vector of length 1 is 10 pixels long.
    PointChart chart(GVGRAPH_STYLE_VECTOR_END, GVGRAPH_FLAG_USER_SIZES);
    chart.display->GetStyle()->m_sizeX = 20;
    chart.Values(0, {50, n});
    chart.Values(1, {50, 50});
    chart.Values(2, {90, 90});
    chart.Values(3, {1, 2});
    chart.Draw();
    EXPECT_EQ(chart.Strokes(), (std::vector<std::string>{Stroke(110, 60, 120, 60)})) << chart.Dump();
}

TEST(VectorDrawer, TwoPointEndsFollowTheDisplayMinimums)
{
    // X shown from 10 to 110 and Y from 20 to 120: the end (x + a, y + b) = (30, 50) lies at
    // (10 + 2 * 20, 110 - 30) = (50, 80), where the ranges put it.
    PointChart chart(GVGRAPH_STYLE_VECTOR_TWO_POINTS);
    chart.display->SetXMinimum(10.0);
    chart.display->SetXMaximum(110.0);
    chart.display->SetYMinimum(20.0);
    chart.display->SetYMaximum(120.0);
    for (int g = 0; g < 4; ++g)
        chart.Values(g, {std::vector<double>{20, 30, 10, 20}[g]});
    chart.Draw();
    EXPECT_EQ(chart.Strokes(), (std::vector<std::string>{Stroke(30, 100, 50, 80)})) << chart.Dump();
}

TEST(VectorDrawer, SeriesAreNumberedThroughAndIncompletePointsSkipped)
{
    PointChart chart(GVGRAPH_STYLE_VECTOR_END);
    // Two series of two indices; the second point of the first series has no bearing.
    chart.Values(0, {20, 30});
    chart.Values(1, {20, 30});
    chart.Values(2, {90, n});
    chart.Values(3, {10, 10});
    chart.Values(4, {60, 70});
    chart.Values(5, {60, 70});
    chart.Values(6, {90, 90});
    chart.Values(7, {10, 10});
    chart.Draw();
    const std::vector<Hit> hits = chart.Hits();
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_EQ(hits[0].group, 0);
    EXPECT_EQ(hits[2].group, 4);
    EXPECT_EQ(hits[3].group, 6);
    EXPECT_EQ(hits[4].index, 1);
}

}  // namespace
