// The strata and area drawers on the recording device: the range of stacked sums, each band's
// and area's corners, the order the areas are painted in, and their hit-test records.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DrawerChart.h"
#include "support/GraphTestSupport.h"

namespace {

// Marks an item without a value; it keeps its index, so later items do not move up.
const double n = NAN;
constexpr RECT kArea{10, 10, 210, 110};  // 200 x 100

// Inner vectors may differ in length, which is how the tables make short groups.
void SetGroups(DrawerChart& chart, const std::vector<std::vector<double>>& groups)
{
    for (size_t g = 0; g < groups.size(); ++g)
        chart.Values(static_cast<int>(g), groups[g]);
}

TEST(AreaDrawers, StrataRange)
{
    struct Case {
        const char* name;
        int flags;
        double userMin, userMax;
        std::vector<std::vector<double>> groups;
        double min, max;
    };
    // Sums run across the groups at each index: {1, 2} and {3, 1} give 1, 2 and then 4, 3, so the
    // range is 1 to 4. A null in place of the 2 starts that index at 0, the new minimum. In the
    // last two rows the sums are 5 and 25: the limits alone cut them to 5 to 10, and with the
    // fixed flag the two ranges join to 0 to 25.
    const Case cases[] = {
        {"the first group's values and every running sum", 0, 0, 0, {{1, 2}, {3, 1}}, 1, 4},
        {"a null item adds nothing", 0, 0, 0, {{1, n}, {3, 1}}, 0, 4},
        {"a short group adds nothing past its end", 0, 0, 0, {{1, 2}, {3}}, 1, 4},
        {"a fixed range is the user limits whatever the data",
         GVGRAPH_FLAG_FIXED_RANGE,
         0,
         10,
         {{1, 2}, {30, 1}},
         0,
         10},
        {"user limits clip the sums", GVGRAPH_FLAG_USER_LIMITS, 0, 10, {{5}, {20}}, 5, 10},
        {"fixed user limits widen the sums",
         GVGRAPH_FLAG_USER_LIMITS | GVGRAPH_FLAG_FIXED_RANGE,
         0,
         10,
         {{5}, {20}},
         0,
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(GVGRAPH_STYLE_STRATA, GVGRAPH_AXIS_NONE, 0, kArea, c.userMin, c.userMax);
        // Replaces the whole flag word, and must do so before the range is computed from it.
        chart.display->GetStyle()->m_flagWord = c.flags;
        SetGroups(chart, c.groups);
        chart.display->Prepare();
        chart.display->ComputeStrataRange();
        EXPECT_EQ(chart.display->m_yValueRange.m_min, c.min);
        EXPECT_EQ(chart.display->m_yValueRange.m_max, c.max);
        // Summing past the end of a short group must not lengthen it: {3} still counts one item.
        EXPECT_EQ(chart.graph.GetItemCount(1, FALSE), static_cast<int>(c.groups.size() > 1 ? c.groups[1].size() : 0));
    }
}

TEST(AreaDrawers, TheStrataRangeTakesNothingFromAnItemWithoutAValue)
{
    // The item at index 1 of group 0 held 9 before it was set null: it adds nothing, as it
    // is drawn, so the range is that of 1, 0 and the sums 4, 1.
    DrawerChart chart(GVGRAPH_STYLE_STRATA, GVGRAPH_AXIS_NONE, 0, kArea, 0, 0);
    chart.display->GetStyle()->m_flagWord = 0;
    SetGroups(chart, {{1, 2}, {3, 1}});
    // Must follow SetGroups, as it replaces the 2 put there. Were the held 9 counted, the second
    // sum would be 10 and so would the maximum.
    chart.NullHolding(1, 0, 9);
    chart.display->Prepare();
    chart.display->ComputeStrataRange();
    EXPECT_EQ(chart.display->m_yValueRange.m_min, 0.0);
    EXPECT_EQ(chart.display->m_yValueRange.m_max, 4.0);
}

TEST(AreaDrawers, StrataBands)
{
    // Y 0..10 over 100 pixels: 10 pixels a unit; indices on the left and right edges.
    struct Case {
        const char* name;
        int flags;
        double yMin, yMax;
        std::vector<std::vector<double>> groups;
        // A band's lower edge from left to right, its upper edge back from right to left, then the
        // first corner again. Each later band's lower edge is the upper edge of the one before.
        std::vector<std::vector<POINT>> bands;
        // Position, group and index, at the top of the band. A null item still has its record, at
        // the running sum.
        std::vector<Hit> hits;
        int lastIndex = -1;  // of the data window; -1: the data's
    };
    // In the first row index 1 sums to 2 and then 3, so its tops are at 110 - 20 = 90 and 110 - 30
    // = 80. In the logarithmic row the null raises 10 to 11, whose logarithm of 1.04 is 52 pixels,
    // hence 58.
    const Case cases[] = {
        {"two groups stacked",
         0,
         0,
         10,
         {{1, 2}, {3, 1}},
         {{{10, 110}, {210, 110}, {210, 90}, {10, 100}, {10, 110}},
          {{10, 100}, {210, 90}, {210, 80}, {10, 70}, {10, 100}}},
         {{10, 100, 0, 0}, {210, 90, 0, 1}, {10, 70, 1, 0}, {210, 80, 1, 1}}},
        {"a null item is a band of no height",
         0,
         0,
         10,
         {{1, n}, {3, 1}},
         {{{10, 110}, {210, 110}, {210, 110}, {10, 100}, {10, 110}},
          {{10, 100}, {210, 110}, {210, 100}, {10, 70}, {10, 100}}},
         {{10, 100, 0, 0}, {210, 110, 0, 1}, {10, 70, 1, 0}, {210, 100, 1, 1}}},
        {"a short group ends at the running sum, without a record there",
         0,
         0,
         10,
         {{1, 2}, {3}},
         {{{10, 110}, {210, 110}, {210, 90}, {10, 100}, {10, 110}},
          {{10, 100}, {210, 90}, {210, 90}, {10, 70}, {10, 100}}},
         {{10, 100, 0, 0}, {210, 90, 0, 1}, {10, 70, 1, 0}}},
        {"one index stands on the left edge", 0, 0, 10, {{5}}, {{{10, 110}, {10, 60}, {10, 110}}}, {{10, 60, 0, 0}}},
        // 1..100 on a log axis: 50 pixels a decade; a null item adds 1 to the sum.
        {"logarithmic",
         GVGRAPH_FLAG_LOG,
         1,
         100,
         {{1, 10}, {9, n}},
         {{{10, 110}, {210, 110}, {210, 60}, {10, 110}, {10, 110}},
          {{10, 110}, {210, 60}, {210, 58}, {10, 60}, {10, 110}}},
         {{10, 110, 0, 0}, {210, 60, 0, 1}, {10, 60, 1, 0}, {210, 58, 1, 1}}},
        // A sum of 0 has no logarithm: the band's top stands at the floor, not -99 decades
        // below the area.
        {"a sum of 0 on a log axis stands at the floor",
         GVGRAPH_FLAG_LOG,
         1,
         100,
         {{10}, {-10}},
         {{{10, 110}, {10, 60}, {10, 110}}, {{10, 60}, {10, 110}, {10, 60}}},
         {{10, 60, 0, 0}, {10, 110, 1, 0}}},
        // Indices 0-4 over 2 items: past the data every band lies level at its running sum,
        // so of those places only the first and the last are corners.
        {"a window wider than the data",
         0,
         0,
         10,
         {{1, 2}, {3, 1}},
         {{{10, 110}, {60, 110}, {110, 110}, {210, 110}, {210, 110}, {110, 110}, {60, 90}, {10, 100}, {10, 110}},
          {{10, 100}, {60, 90}, {110, 110}, {210, 110}, {210, 110}, {110, 110}, {60, 80}, {10, 70}, {10, 100}}},
         {{10, 100, 0, 0}, {60, 90, 0, 1}, {10, 70, 1, 0}, {60, 80, 1, 1}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(GVGRAPH_STYLE_STRATA, GVGRAPH_AXIS_NONE, c.flags, kArea, c.yMin, c.yMax);
        SetGroups(chart, c.groups);
        // Set before drawing because the window fixes the spacing of the indices: ending at 4
        // instead of 1 makes them 50 pixels apart and brings index 1 from x 210 to 60.
        chart.display->SetDataWindow(-1, c.lastIndex, -1, -1);
        chart.Draw();
        EXPECT_EQ(chart.Fills(), c.bands) << chart.Dump();
        EXPECT_EQ(chart.Points(), c.hits);
        // Bands are not outlined.
        EXPECT_EQ(chart.Polygons("Polyline").size(), 0u);
    }
}

TEST(AreaDrawers, Areas)
{
    struct Case {
        const char* name;
        int flags;
        double yMin, yMax;
        std::vector<std::vector<double>> groups;
        // Unlike a strata band, an area gives its value edge first, then closes along a level base
        // at value 0: y 160 for -10 to 30, and the bottom edge for 0 to 40.
        std::vector<std::vector<POINT>> areas;
        // Records follow the painting order, so a group painted first is also recorded first.
        std::vector<Hit> hits;
    };
    // The averages 5 and 10 paint group 1 first, which leaves the lower group 0 visible in front.
    // In {10, n, 20} three indices span the width, so 20 stays at x 210 and the edge runs straight
    // to it from index 0.
    const Case cases[] = {
        // -10..30 over 200 pixels: 5 pixels a unit, the zero line 50 above the bottom.
        {"closed on the zero line",
         0,
         -10,
         30,
         {{10, 20}},
         {{{10, 110}, {210, 60}, {210, 160}, {10, 160}, {10, 110}}},
         {{10, 110, 0, 0}, {210, 60, 0, 1}}},
        {"closed on the floor",
         0,
         0,
         40,
         {{10, 20}},
         {{{10, 160}, {210, 110}, {210, 210}, {10, 210}, {10, 160}}},
         {{10, 160, 0, 0}, {210, 110, 0, 1}}},
        {"the larger average behind",
         0,
         0,
         40,
         {{4, 6}, {8, 12}},
         {{{10, 170}, {210, 150}, {210, 210}, {10, 210}, {10, 170}},
          {{10, 190}, {210, 180}, {210, 210}, {10, 210}, {10, 190}}},
         {{10, 170, 1, 0}, {210, 150, 1, 1}, {10, 190, 0, 0}, {210, 180, 0, 1}}},
        {"data order when the flag word asks for it",
         GVGRAPH_FLAG_DATA_ORDER,
         0,
         40,
         {{4, 6}, {8, 12}},
         {{{10, 190}, {210, 180}, {210, 210}, {10, 210}, {10, 190}},
          {{10, 170}, {210, 150}, {210, 210}, {10, 210}, {10, 170}}},
         {{10, 190, 0, 0}, {210, 180, 0, 1}, {10, 170, 1, 0}, {210, 150, 1, 1}}},
        {"a null item leaves no point; its neighbours keep their places",
         0,
         0,
         40,
         {{10, n, 20}},
         {{{10, 160}, {210, 110}, {210, 210}, {10, 210}, {10, 160}}},
         {{10, 160, 0, 0}, {210, 110, 0, 2}}},
        {"a group of null items draws nothing",
         0,
         0,
         40,
         {{n, n}, {10, 20}},
         {{{10, 160}, {210, 110}, {210, 210}, {10, 210}, {10, 160}}},
         {{10, 160, 1, 0}, {210, 110, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice the height of kArea, so a range of 40 gives a whole 5 pixels a unit and the
        // corners need no rounding.
        DrawerChart chart(GVGRAPH_STYLE_AREA, GVGRAPH_AXIS_NONE, c.flags, RECT{10, 10, 210, 210}, c.yMin, c.yMax);
        SetGroups(chart, c.groups);
        chart.Draw();
        EXPECT_EQ(chart.Fills(), c.areas) << chart.Dump();
        EXPECT_EQ(chart.Points(), c.hits);
        // One outline for each filled area; a group of nulls gets neither.
        EXPECT_EQ(chart.Polygons("Polyline").size(), c.areas.size());
    }
}

TEST(AreaDrawers, AreaOutlineFollowsTheLineStyle)
{
    DrawerChart chart(GVGRAPH_STYLE_AREA, GVGRAPH_AXIS_NONE, 0, kArea, 0, 10);
    chart.Values(0, {1, 2});
    // The line kind governs the outline alone: the fill is still painted.
    chart.graph.GetGroup(0, FALSE)->GetStyle()->SetLineKind(GVLineKind::kNone);
    chart.Draw();
    EXPECT_EQ(chart.Fills().size(), 1u);
    EXPECT_EQ(chart.Polygons("Polyline").size(), 0u);
}

TEST(AreaDrawers, NothingToDrawGivesTheNoneBitmap)
{
    for (int graphStyle : {GVGRAPH_STYLE_STRATA, GVGRAPH_STYLE_AREA}) {
        SCOPED_TRACE(graphStyle);
        // The chart is given no values, so the flag's bitmap is what both styles have to show.
        DrawerChart chart(graphStyle, GVGRAPH_AXIS_NONE, GVGRAPH_FLAG_NONE_BITMAP, kArea, 0, 10);
        chart.Draw();
        EXPECT_EQ(chart.Fills().size(), 0u);
        // A single blit for the whole chart, with no empty polygon filled beside it.
        EXPECT_EQ(chart.dc->GetLog().Count("BitBlt"), 1u) << chart.Dump();
    }
}

}  // namespace
