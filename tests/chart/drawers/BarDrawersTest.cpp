// The bar drawers on the recording device: where each bar and band goes, in which colour, and
// that drawing never adds groups or items to the chart.
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "chart/components/ColorCode.h"
#include "chart/components/GraphFeedback.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "gdi/RecordingDC.h"
#include "support/DisplayChart.h"

namespace {

// A filled shape: its bounding box and the colour it was filled with.
struct Fill {
    int left, top, right, bottom;
    COLORREF colour;
    bool operator==(const Fill&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Fill& f)
{
    return os << "{" << f.left << ", " << f.top << ", " << f.right << ", " << f.bottom << ", 0x" << std::hex << f.colour
              << std::dec << "}";
}

// A display on axis style None over a fixed data area and a fixed Y range, so that the bars'
// places follow from the numbers alone.
struct BarChart : DisplayChart {
    BarChart(int graphStyle, double minimum, double maximum, RECT area, int flags = 0)
        : DisplayChart(graphStyle, GVGRAPH_AXIS_NONE, area, flags, minimum, maximum)
    {
    }
    std::vector<Fill> Fills() const
    {
        std::vector<Fill> out;
        for (const auto* r : dc->GetLog().Find("Polygon")) {
            Fill f{r->ints[0], r->ints[1], r->ints[0], r->ints[1], r->state.brush.color};
            for (size_t i = 0; i + 1 < r->ints.size(); i += 2) {
                f.left = std::min(f.left, r->ints[i]);
                f.right = std::max(f.right, r->ints[i]);
                f.top = std::min(f.top, r->ints[i + 1]);
                f.bottom = std::max(f.bottom, r->ints[i + 1]);
            }
            out.push_back(f);
        }
        return out;
    }
};

COLORREF C(int group) { return ColorCodeColor(group); }

TEST(BarDrawers, TwoGroupsSideBySideInThreeSlots)
{
    // 301 pixels over 3 slots of 2 bars: slot 100.33, bar 301 / 6 x 0.9090909 = 45.61, the
    // pair centred in its slot 4.56 from its edge. Values 0..100 over 100 pixels.
    struct Case {
        const char* name;
        int graphStyle;
        RECT area;
        std::vector<Fill> fills;
    };
    const Case cases[] = {
        {"vertical: slots left to right, values up from the bottom",
         GVGRAPH_STYLE_VBAR,
         RECT{10, 20, 311, 120},
         {{14, 100, 59, 120, C(0)},
          {60, 70, 105, 120, C(1)},
          {114, 80, 159, 120, C(0)},
          {160, 60, 205, 120, C(1)},
          {215, 70, 260, 120, C(0)},
          {260, 30, 305, 120, C(1)}}},
        {"horizontal: slots bottom to top, values right from the left",
         GVGRAPH_STYLE_HBAR,
         RECT{20, 10, 120, 311},
         {{20, 260, 40, 306, C(0)},
          {20, 214, 70, 260, C(1)},
          {20, 160, 60, 206, C(0)},
          {20, 114, 80, 160, C(1)},
          {20, 59, 70, 105, C(0)},
          {20, 14, 110, 60, C(1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarChart chart(c.graphStyle, 0.0, 100.0, c.area);
        chart.Values(0, {20, 40, 50});
        chart.Values(1, {50, 60, 90});
        chart.Draw();
        EXPECT_EQ(chart.Fills(), c.fills) << chart.Dump();
        // Each bar has its hit-test record, in slot order and group order within a slot.
        const CObList* feedback = chart.graph.GetFeedbackList();
        ASSERT_EQ(feedback->GetCount(), 6);
        int k = 0;
        for (POSITION pos = feedback->GetHeadPosition(); pos != nullptr; ++k) {
            const auto* f = static_cast<const GVGraphFeedback*>(feedback->GetNext(pos));
            EXPECT_EQ(f->GetIndex(), k / 2);
            EXPECT_EQ(f->GetGroup(), k % 2);
        }
    }
}

TEST(BarDrawers, BarsShareTheirSlotByGroupCountAndUserWidth)
{
    // 1, 2 and 5 groups over 4 slots of 100 pixels: by default each group's bar is a share
    // of a tenth less than slot / groups, the bars of a slot touching and centred in it;
    // a user width narrower than the share leaves gaps, a wider one fills the slot.
    struct Case {
        const char* name;
        int groups;
        bool userWidth;
        double sizeX;
        double width;  // expected bar width, before truncation
    };
    const Case cases[] = {
        {"one group", 1, false, 0.0, 100 * 0.9090909090909091},
        {"two groups", 2, false, 0.0, 50 * 0.9090909090909091},
        {"five groups", 5, false, 0.0, 20 * 0.9090909090909091},
        {"five groups, user width narrower: gaps", 5, true, 12.0, 12.0},
        {"five groups, user width wider than the share: no gaps", 5, true, 60.0, 20.0},
    };
    for (int vertical = 0; vertical < 2; ++vertical)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " (vertical)" : " (horizontal)"));
            const RECT area = vertical ? RECT{0, 0, 400, 100} : RECT{0, 0, 100, 400};
            BarChart chart(vertical ? GVGRAPH_STYLE_VBAR : GVGRAPH_STYLE_HBAR, 0.0, 100.0, area,
                           c.userWidth ? GVGRAPH_FLAG_USER_SIZES : 0);
            chart.display->GetStyle()->m_sizeX = c.sizeX;
            for (int g = 0; g < c.groups; ++g)
                chart.Values(g, {50, 50, 50, 50});
            chart.Draw();
            const std::vector<Fill> fills = chart.Fills();
            ASSERT_EQ(fills.size(), static_cast<size_t>(4 * c.groups));
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                // Positions along the slots, measured from the slots' start.
                const auto from = [&](const Fill& f) {
                    return vertical ? std::pair{f.left, f.right} : std::pair{400 - f.bottom, 400 - f.top};
                };
                const auto first = from(fills[static_cast<size_t>(i * c.groups)]);
                const auto last = from(fills[static_cast<size_t>(i * c.groups + c.groups - 1)]);
                const double centre = 100.0 * i + 50.0;
                EXPECT_NEAR((first.first + last.second) / 2.0, centre, 1.5);
                for (int g = 0; g < c.groups; ++g) {
                    const auto bar = from(fills[static_cast<size_t>(i * c.groups + g)]);
                    EXPECT_NEAR(bar.second - bar.first, c.width, 1.0);
                    if (g > 0) {
                        EXPECT_NEAR(bar.first, from(fills[static_cast<size_t>(i * c.groups + g - 1)]).second, 1.0);
                    }
                }
                const double gap = 100.0 - c.groups * c.width;
                EXPECT_NEAR(first.first - 100.0 * i, gap / 2, 1.5);
            }
        }
}

TEST(BarDrawers, TheZeroLineByTheRange)
{
    // Data area 100 high from y = 10 to 110 (vertical) or 100 wide from x = 10 (horizontal).
    struct Case {
        const char* name;
        double minimum, maximum;
        double value;
        int valueEdge, rootEdge;  // along the value axis: vertical y, horizontal x
    };
    const Case cases[] = {
        {"a range above zero: bars rise from the bottom", 0, 50, 25, 60, 110},
        {"across zero: bars stand on the zero line", -20, 80, 30, 60, 90},
        {"across zero: a negative bar hangs below it", -20, 80, -10, 100, 90},
        {"all negative: bars hang from the top", -100, 0, -40, 50, 10},
        {"wholly above zero: bars start at the range's minimum", 10, 60, 35, 60, 110},
    };
    for (const Case& c : cases) {
        for (const int style : {GVGRAPH_STYLE_VBAR, GVGRAPH_STYLE_HBAR}) {
            const bool vertical = style == GVGRAPH_STYLE_VBAR;
            SCOPED_TRACE(std::string(c.name) + (vertical ? " (vertical)" : " (horizontal)"));
            BarChart chart(style, c.minimum, c.maximum, vertical ? RECT{0, 10, 100, 110} : RECT{10, 0, 110, 100});
            chart.Values(0, {c.value});
            chart.Draw();
            const std::vector<Fill> fills = chart.Fills();
            ASSERT_EQ(fills.size(), 1u) << chart.Dump();
            const Fill& f = fills[0];
            // On the horizontal axis the value edge mirrors: x = 10 + (110 - y).
            const int value = vertical ? c.valueEdge : 120 - c.valueEdge;
            const int root = vertical ? c.rootEdge : 120 - c.rootEdge;
            const int lo = vertical ? f.top : f.left;
            const int hi = vertical ? f.bottom : f.right;
            EXPECT_EQ(lo, std::min(value, root));
            EXPECT_EQ(hi, std::max(value, root));
        }
    }
}

TEST(BarDrawers, StackedBandsBelongToTheirFarEnd)
{
    // One index, a slot of 100 pixels; values 0..4 or -4..4 over 80 pixels (20 or 10 a unit).
    const double n = NAN;
    struct Band {
        int from, to;  // along the value axis (vertical y)
        int group;
        bool operator==(const Band&) const = default;
    };
    struct Case {
        const char* name;
        double minimum, maximum;
        std::vector<double> values;  // one per group
        std::vector<Band> bands;
    };
    const Case cases[] = {
        {"3, 1, 2 over 0..4: each group the part beyond the next lower",
         0,
         4,
         {3, 1, 2},
         {{100, 80, 1}, {80, 60, 2}, {60, 40, 0}}},
        {"-2 and 3 over -4..4: each side of zero to its own group", -4, 4, {-2, 3}, {{80, 60, 0}, {60, 30, 1}}},
        {"a null item takes no band", 0, 4, {2, n, 3}, {{100, 60, 0}, {60, 40, 2}}},
        {"equal values: an empty band, the groups in their order", 0, 4, {2, 2}, {{100, 60, 0}, {60, 60, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarChart chart(GVGRAPH_STYLE_STACKED_VBAR, c.minimum, c.maximum, RECT{0, 20, 100, 100});
        for (size_t g = 0; g < c.values.size(); ++g)
            chart.Values(static_cast<int>(g), {c.values[g]});
        chart.Draw();
        std::vector<Band> got;
        for (const Fill& f : chart.Fills()) {
            int group = -1;
            for (int g = 0; g < 16; ++g)
                if (C(g) == f.colour)
                    group = g;
            got.push_back({f.bottom, f.top, group});
            // The bar is 0.909 of the slot, centred: x from 4 to 94.
            EXPECT_EQ(f.left, 4);
            EXPECT_EQ(f.right, 94);
        }
        EXPECT_EQ(got.size(), c.bands.size()) << chart.Dump();
        for (size_t k = 0; k < std::min(got.size(), c.bands.size()); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(got[k].from, c.bands[k].from);
            EXPECT_EQ(got[k].to, c.bands[k].to);
            EXPECT_EQ(got[k].group, c.bands[k].group);
        }
    }
}

TEST(BarDrawers, StackedHorizontalBandsRunRightFromTheLeft)
{
    BarChart chart(GVGRAPH_STYLE_STACKED_HBAR, 0.0, 4.0, RECT{20, 0, 100, 100});
    chart.Values(0, {3});
    chart.Values(1, {1});
    chart.Draw();
    const std::vector<Fill> want = {{20, 4, 40, 95, C(1)}, {40, 4, 80, 95, C(0)}};
    EXPECT_EQ(chart.Fills(), want) << chart.Dump();
}

TEST(BarDrawers, RaggedAndMissingDataDrawsWithoutNewItems)
{
    // Groups of 5, 2 and 0 items, a window that asks for more indexes (and, for the vertical
    // drawers, more groups) than exist, and a hidden group: every bar drawer draws what exists
    // and adds nothing to the chart. The horizontal drawers report a group the chart lacks
    // (GraphDisplay.DrawersReportTheGroupsTheChartLacks): their window ends at the last group.
    for (const int style : {GVGRAPH_STYLE_VBAR, GVGRAPH_STYLE_HBAR, GVGRAPH_STYLE_STACKED_VBAR,
                            GVGRAPH_STYLE_STACKED_HBAR, GVGRAPH_STYLE_VBAR_3D, GVGRAPH_STYLE_HBAR_3D}) {
        SCOPED_TRACE(style);
        BarChart chart(style, 0.0, 10.0, RECT{0, 0, 300, 200});
        chart.Values(0, {1, 2, 3, 4, 5});
        chart.Values(1, {6, 7});
        chart.graph.GetGroup(2, TRUE);
        chart.Values(3, {1, 1, 1});
        chart.graph.GetGroup(3, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        const bool horizontal = style == GVGRAPH_STYLE_HBAR || style == GVGRAPH_STYLE_STACKED_HBAR ||
                                style == GVGRAPH_STYLE_HBAR_3D;
        chart.display->SetDataWindow(0, 9, 0, horizontal ? 3 : 6);
        chart.Draw();
        EXPECT_EQ(chart.graph.GetGroupCount(), 4);
        EXPECT_EQ(chart.graph.GetGroup(0, FALSE)->GetItemCount(), 5);
        EXPECT_EQ(chart.graph.GetGroup(1, FALSE)->GetItemCount(), 2);
        EXPECT_EQ(chart.graph.GetGroup(2, FALSE)->GetItemCount(), 0);
        // One hit-test record per drawn bar (three per 3D bar, one per band), none for the
        // missing items and the hidden group.
        const int faces = style == GVGRAPH_STYLE_VBAR_3D || style == GVGRAPH_STYLE_HBAR_3D ? 3 : 1;
        EXPECT_EQ(chart.graph.GetFeedbackList()->GetCount(), 7 * faces) << chart.Dump();
    }
}

TEST(BarDrawers, AnItemWithoutTypeBitsTakesItsGroupStyle)
{
    BarChart chart(GVGRAPH_STYLE_VBAR, 0.0, 10.0, RECT{0, 0, 100, 100});
    chart.Values(0, {5, 5});
    GVGraphStyle* groupStyle = chart.graph.GetGroup(0, FALSE)->GetStyle();
    // The style's own fill colour.
    groupStyle->m_typeWord = GVGraphStyle::ItemTypeWord(GVShape::kIndexWigets, GVFill::kItemSolid, GVLineKind::kSeries);
    groupStyle->m_fillColor = RGB(1, 2, 3);
    // An item without a fill or line of its own takes its group's.
    chart.graph.GetData(1, 0)->GetStyle()->m_typeWord = GVGraphStyle::ItemTypeWord(
        GVShape::kIndexWigets, GVFill::kItemNone, GVLineKind::kNone);
    chart.Draw();
    const std::vector<Fill> fills = chart.Fills();
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].colour, C(0));
    EXPECT_EQ(fills[1].colour, RGB(1, 2, 3));
}

TEST(BarDrawers, NothingToDrawGivesTheNoneBitmap)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        double minimum, maximum;
    };
    const double n = NAN;
    const Case cases[] = {
        {"no items", {}, 0, 10},
        {"only items without values", {n, n}, 0, 10},
    };
    for (const int style : {GVGRAPH_STYLE_VBAR, GVGRAPH_STYLE_HBAR, GVGRAPH_STYLE_STACKED_VBAR})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(style));
            BarChart chart(style, c.minimum, c.maximum, RECT{0, 0, 100, 100}, GVGRAPH_FLAG_NONE_BITMAP);
            chart.Values(0, c.values);
            chart.Draw();
            EXPECT_TRUE(chart.Fills().empty());
        }
}

TEST(BarDrawers, ThreeDimensionalBarsLeaveRoomForTheirDepth)
{
    // Graph style 15: the default depth of 10 pixels comes off the right and the top; each
    // bar draws its top, side and front faces.
    BarChart chart(GVGRAPH_STYLE_VBAR_3D, 0.0, 90.0, RECT{0, 0, 110, 100});
    chart.Values(0, {90});
    chart.Draw();
    const std::vector<Fill> fills = chart.Fills();
    ASSERT_EQ(fills.size(), 3u) << chart.Dump();
    // The front face: the slot of 100 pixels, the value range over 90 pixels.
    EXPECT_EQ(fills[2], (Fill{4, 10, 94, 100, C(0)}));
    // The top face reaches back by the depth.
    EXPECT_EQ(fills[0], (Fill{4, 0, 104, 10, C(0)}));
}

TEST(BarDrawers, LogarithmicBarsFromTheirFloor)
{
    // A log axis over 1..1000 (three decades on 90 pixels); a value of 0 has no logarithm
    // and nothing of it stands above the floor, nor at an overflowed place.
    BarChart chart(GVGRAPH_STYLE_VBAR, 1.0, 1000.0, RECT{0, 10, 100, 100}, GVGRAPH_FLAG_LOG);
    chart.Values(0, {100, 0});
    chart.Draw();
    const std::vector<Fill> fills = chart.Fills();
    ASSERT_GE(fills.size(), 1u) << chart.Dump();
    EXPECT_EQ(fills[0].top, 40);
    EXPECT_EQ(fills[0].bottom, 100);
    for (size_t k = 1; k < fills.size(); ++k)
        EXPECT_GE(fills[k].top, 100) << k;
}

TEST(BarDrawers, AValueWithoutALogarithmDrawsNothingAboveTheFloor)
{
    // A log axis from 1e-5 to 10, six decades of 20 pixels; index 0 holds 0, index 1 holds
    // 1e-4, one decade above the floor. The 0 is -99 decades: below the floor, however far
    // down the axis starts, so no bar of it answers a hit above the floor.
    struct Case {
        const char* name;
        int graphStyle;
        RECT area;
        POINT aboveFloorAt0;  // inside index 0's slot, above the floor
        POINT onBarAt1;       // inside index 1's bar
    };
    const Case cases[] = {
        {"vertical bars", GVGRAPH_STYLE_VBAR, RECT{0, 10, 120, 130}, {30, 110}, {90, 120}},
        {"horizontal bars", GVGRAPH_STYLE_HBAR, RECT{10, 0, 130, 120}, {30, 90}, {20, 30}},
        {"stacked vertical bars", GVGRAPH_STYLE_STACKED_VBAR, RECT{0, 10, 120, 130}, {30, 110}, {90, 120}},
        {"stacked horizontal bars", GVGRAPH_STYLE_STACKED_HBAR, RECT{10, 0, 130, 120}, {30, 90}, {20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarChart chart(c.graphStyle, 1e-5, 10.0, c.area, GVGRAPH_FLAG_LOG);
        chart.Values(0, {0, 1e-4});
        chart.Draw();
        EXPECT_EQ(chart.graph.HitTest(c.aboveFloorAt0.x, c.aboveFloorAt0.y), nullptr) << chart.Dump();
        GVGraphFeedback* hit = chart.graph.HitTest(c.onBarAt1.x, c.onBarAt1.y);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetIndex(), 1);
    }
}

}  // namespace
