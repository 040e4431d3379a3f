// Gradient fills: bands of three pixels down or across, angled bands with their fall-backs
// to the straight gradients, and the clip of a polygon fill.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart/components/ColorCode.h"
#include "support/ActionChart.h"

namespace {

TEST(ComponentGradientTest, VerticalGradientBandsOfThreePixels)
{
    // Black to white over 100 pixels: m = 2.55, step 1, bands of 3, each 7.65 units lighter.
    ActionChart chart(200, 150);
    GVGraphStyle* s = chart.component->GetStyle();
    s->m_fillColor = 0x000000;
    s->m_fillColor2 = 0xFFFFFF;
    FillBox(chart, RECT{10, 10, 110, 110}, GVFill::kFrameVertical);
    const auto bands = chart.Ints("FillRect");
    ASSERT_EQ(bands.size(), 34u);  // y = 10, 13, ..., 109
    EXPECT_EQ(bands[0], (std::vector<int>{10, 10, 110, 13}));
    EXPECT_EQ(bands[33], (std::vector<int>{10, 109, 110, 112}));
    struct Case {
        int band;
        int grey;
    };
    const Case cases[] = {{0, 0}, {1, 7}, {2, 15}, {10, 76}, {33, 252}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        EXPECT_EQ(chart.dc.GetPixel(50, 10 + 3 * c.band), RGB(c.grey, c.grey, c.grey));
    }
    // The region clips the last band at the bottom edge: the page stays white there.
    EXPECT_EQ(chart.dc.GetPixel(50, 109), RGB(252, 252, 252));
    EXPECT_EQ(chart.dc.GetPixel(50, 110), 0xFFFFFFu);
}

TEST(ComponentGradientTest, HorizontalGradientOfEqualColoursIsOneWideBand)
{
    ActionChart chart;
    GVGraphStyle* s = chart.component->GetStyle();
    s->m_fillColor = s->m_fillColor2 = 0x336699;
    FillBox(chart, RECT{0, 0, 50, 20}, GVFill::kFrameHorizontal);
    EXPECT_EQ(chart.Ints("FillRect"), (std::vector<std::vector<int>>{{0, 0, 150, 20}}));
    EXPECT_EQ(chart.dc.GetPixel(49, 19), 0x336699u);
}

TEST(ComponentGradientTest, AngledGradientFallsBackToTheStraightOnes)
{
    const RECT box{0, 0, 120, 80};
    auto bandsOf = [&](GVFill kind, double angle, RECT r) {
        ActionChart chart;
        GVGraphStyle* s = chart.component->GetStyle();
        s->m_fillColor = 0x000000;
        s->m_fillColor2 = 0xFF8040;
        s->m_gradientAngle = angle;
        FillBox(chart, r, kind);
        return chart.Ints("FillRect");
    };
    const auto horizontal = bandsOf(GVFill::kFrameHorizontal, 0, box);
    const auto vertical = bandsOf(GVFill::kFrameVertical, 0, box);
    ASSERT_NE(horizontal, vertical);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double angle;
        bool isVertical;
    };
    const Case cases[] = {
        {"0 degrees", 0, false},
        {"3 degrees", 3, false},
        {"90 folds onto 0", 90, false},
        {"180 folds onto 0", 180, false},
        {"87 degrees", 87, true},
        {"-87 degrees", -87, true},
        {"not a number counts as 0", nan, false},
        {"infinity counts as 0", inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bandsOf(GVFill::kFrameAngled, c.angle, box), c.isVertical ? vertical : horizontal);
    }
    // A rectangle one pixel high leaves no room for slanted bands.
    EXPECT_EQ(bandsOf(GVFill::kFrameAngled, 45, RECT{0, 0, 120, 1}),
              bandsOf(GVFill::kFrameHorizontal, 0, RECT{0, 0, 120, 1}));
    // 45 and 135 degrees draw the same bands.
    EXPECT_EQ(bandsOf(GVFill::kFrameAngled, 45, box), bandsOf(GVFill::kFrameAngled, 135, box));
}

TEST(ComponentGradientTest, AngledGradientRunsAlongTheDiagonal)
{
    ActionChart chart;
    GVGraphStyle* s = chart.component->GetStyle();
    s->m_fillColor = 0x000000;
    s->m_fillColor2 = 0xFFFFFF;
    s->m_gradientAngle = 45;
    FillBox(chart, RECT{0, 0, 100, 100}, GVFill::kFrameAngled);
    EXPECT_EQ(chart.dc.GetPixel(0, 0), 0u);  // the first colour at the top-left corner
    const int corner = GetRValue(chart.dc.GetPixel(99, 99));
    const int middle = GetRValue(chart.dc.GetPixel(50, 50));
    EXPECT_GT(middle, 0);
    EXPECT_GT(corner, middle);
    // At 45 degrees the bands slope up to the right: one colour along each anti-diagonal
    // cell by cell (the cells are square, 2 pixels along the gradient).
    const int sx = chart.Find("FillRect")[0]->ints[2] - chart.Find("FillRect")[0]->ints[0];
    ASSERT_GT(sx, 0);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(chart.dc.GetPixel(k * sx, 60 - k * sx), chart.dc.GetPixel(0, 60)) << k;
}

TEST(ComponentGradientTest, AngledGradientOfNearlyEqualColoursIsOneRectangle)
{
    ActionChart chart;
    GVGraphStyle* s = chart.component->GetStyle();
    s->m_fillColor = 0x000000;
    s->m_fillColor2 = 0x010101;
    s->m_gradientAngle = 45;
    FillBox(chart, RECT{0, 0, 100, 100}, GVFill::kFrameAngled);
    EXPECT_EQ(chart.Ints("FillRect"), (std::vector<std::vector<int>>{{0, 0, 100, 100}}));
}

TEST(ComponentGradientTest, PolygonFillsClipTheEngineToThePolygon)
{
    ActionChart chart;
    GVGraphStyle style(*chart.component->GetStyle());
    style.m_fillColor = 0x000000;
    style.m_fillColor2 = 0xFFFFFF;
    // FillPolygon hands the engine the style's own kind.
    style.m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameVertical);
    chart.Draw([&](ActionComponent& c) {
        POINT triangle[4] = {{10, 10}, {60, 10}, {10, 60}, {10, 10}};
        c.FillPolygon(triangle, 4, &style, GVFill::kOwn);
    });
    const auto bands = chart.Find("FillRect");
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands[0]->ints, (std::vector<int>{10, 10, 60, 13}));
    EXPECT_TRUE(bands[0]->state.clipped);
    EXPECT_EQ(chart.dc.GetPixel(12, 12), 0u);
    EXPECT_EQ(chart.dc.GetPixel(55, 55), 0xFFFFFFu);  // outside the triangle: untouched page
    EXPECT_EQ(chart.graph.GetClipDepth(), 0);
}

}  // namespace
