/*
 * Checks how a chart rectangle turns its four sides, held in a chosen unit, into device pixels and
 * back. A conversion takes from the chart the area that percentages and edges refer to, and from
 * the device the dots per inch behind inches and millimetres, so its result changes with either
 * while the stored sides stay the same. A side of exactly -1 stands for the matching edge of the
 * area.
 */
#include <gtest/gtest.h>

#include "chart/components/GraphRect.h"
#include "chart/data/Graph.h"
#include "gdi/RecordingDC.h"

namespace {

struct Sides {
    double l, t, r, b;
};

// Percentages scale with the area, so 10 and 90 percent of 400 give 40 and 360. Physical units go
// through the dpi: 10 mm at 300 dpi is 10 / 25.4 * 300 = 118.1, cut to 118.
TEST(GraphRectTest, DeviceRectByUnits)
{
    struct Case {
        const char* name;
        GVUnits units;
        Sides sides;
        int dpi;
        RECT want;
    };
    // The drawing area is 400 x 200 pixels.
    const Case cases[] = {
        {"default sides, pixels", GVUnits::kPixels, {-1, -1, -1, -1}, 96, {0, 0, 400, 200}},
        {"default sides, millimetres", GVUnits::kMillimetres, {-1, -1, -1, -1}, 96, {0, 0, 400, 200}},
        {"default sides, percent", GVUnits::kPercent, {-1, -1, -1, -1}, 96, {0, 0, 400, 200}},
        {"percent", GVUnits::kPercent, {10, 20, 90, 80}, 96, {40, 40, 360, 160}},
        {"one inch in millimetres at 96 dpi", GVUnits::kMillimetres, {0, 0, 25.4, 25.4}, 96, {0, 0, 96, 96}},
        {"millimetres at 300 dpi", GVUnits::kMillimetres, {10, 10, 20, 20}, 300, {118, 118, 236, 236}},
        {"inches", GVUnits::kInches, {0.5, 0.25, 1, 2}, 96, {48, 24, 96, 192}},
        {"pixels truncate toward zero", GVUnits::kPixels, {1.9, -2.9, 100.5, 50.99}, 96, {1, -2, 100, 50}},
        {"only exactly -1 is an edge", GVUnits::kPixels, {-1.5, -0.5, -1, 30}, 96, {-1, 0, 400, 30}},
        {"unknown units count as pixels", static_cast<GVUnits>(9), {5, 6, 7, 8}, 96, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        g.m_drawRect = RECT{0, 0, 400, 200};
        GVGraphRect rect;
        rect.SetGraph(&g);
        rect.SetUnits(c.units);
        rect.SetRect(c.sides.l, c.sides.t, c.sides.r, c.sides.b);
        CRecordingDC dc(400, 200, false, c.dpi);
        RECT out{};
        rect.GetDeviceRect(&out, &dc, nullptr);
        EXPECT_EQ(out.left, c.want.left);
        EXPECT_EQ(out.top, c.want.top);
        EXPECT_EQ(out.right, c.want.right);
        EXPECT_EQ(out.bottom, c.want.bottom);
        // The rectangle also remembers its latest result, which can be read back without a device.
        EXPECT_EQ(rect.GetLastDeviceRect().right, c.want.right);
    }
}

TEST(GraphRectTest, FixedRectangleOffsetsTheResult)
{
    GVGraph g;
    g.m_useFixedRect = TRUE;
    g.m_fixedRect = RECT{100, 50, 500, 350};
    g.m_drawRect = g.m_fixedRect;
    GVGraphRect rect;
    rect.SetGraph(&g);
    CRecordingDC dc;
    RECT out{};
    rect.GetDeviceRect(&out, &dc, nullptr);
    EXPECT_EQ(out.left, 100);
    EXPECT_EQ(out.top, 50);
    EXPECT_EQ(out.right, 500);
    EXPECT_EQ(out.bottom, 350);
    rect.SetUnits(GVUnits::kPercent);
    // Half of the 400 x 300 area is 200 and 150, added to the origin (100, 50) to give (300, 200);
    // the -1 sides land on the area's right and bottom edges.
    rect.SetRect(50, 50, -1, -1);
    rect.GetDeviceRect(&out, &dc, nullptr);
    EXPECT_EQ(out.left, 300);
    EXPECT_EQ(out.top, 200);
    EXPECT_EQ(out.right, 500);
}

TEST(GraphRectTest, WithoutAChartTheAreaIsEmpty)
{
    GVGraphRect rect;
    rect.SetUnits(GVUnits::kPercent);
    rect.SetRect(10, 10, -1, -1);
    RECT out{};
    // With no chart the reference area is empty, so 10 percent and the -1 edge both come to 0.
    // Percentages need no dpi, so the device may be null here.
    rect.GetDeviceRect(&out, nullptr, nullptr);
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.right, 0);
}

TEST(GraphRectTest, FromDeviceRect)
{
    struct Case {
        const char* name;
        GVUnits units;
        RECT device;
        Sides want;
    };
    const Case cases[] = {
        {"millimetres at 96 dpi", GVUnits::kMillimetres, {96, 96, 192, 192}, {25.4, 25.4, 50.8, 50.8}},
        {"inches", GVUnits::kInches, {48, 96, 144, 0}, {0.5, 1.0, 1.5, 0.0}},
        {"pixels", GVUnits::kPixels, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {"percent of the fixed rectangle", GVUnits::kPercent, {40, 20, 200, 100}, {10, 10, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        // The way back measures percentages against the fixed rectangle: 40 of 400 pixels and 20
        // of 200 are both 10 percent.
        g.m_useFixedRect = TRUE;
        g.m_fixedRect = RECT{0, 0, 400, 200};
        GVGraphRect rect;
        rect.SetGraph(&g);
        rect.SetUnits(c.units);
        CRecordingDC dc(400, 200, false, 96);
        rect.SetFromDeviceRect(&c.device, &dc, nullptr);
        // The sides are doubles that come out of divisions, so they are compared with a tolerance.
        EXPECT_NEAR(rect.m_left, c.want.l, 1e-9);
        EXPECT_NEAR(rect.m_top, c.want.t, 1e-9);
        EXPECT_NEAR(rect.m_right, c.want.r, 1e-9);
        EXPECT_NEAR(rect.m_bottom, c.want.b, 1e-9);
    }
    // A reference of no width leaves the sides it measures as they were.
    GVGraph g;
    g.m_useFixedRect = TRUE;
    g.m_fixedRect = RECT{0, 0, 0, 100};
    GVGraphRect rect;
    rect.SetGraph(&g);
    rect.SetUnits(GVUnits::kPercent);
    // The sevens show which sides get written: left and right have no share of a width of 0 and
    // keep 7, while top becomes 10 of 100, or 10 percent.
    rect.SetRect(7, 7, 7, 7);
    const RECT device{10, 10, 20, 20};
    rect.SetFromDeviceRect(&device, nullptr, nullptr);
    EXPECT_EQ(rect.m_left, 7.0);
    EXPECT_EQ(rect.m_right, 7.0);
    EXPECT_EQ(rect.m_top, 10.0);
}

TEST(GraphRectTest, AssignmentCopiesSidesUnitsAndChart)
{
    GVGraph g;
    GVGraphRect a;
    a.SetGraph(&g);
    a.SetUnits(GVUnits::kInches);
    a.SetRect(1, 2, 3, 4);
    GVGraphRect b;
    // The copy refers to the same chart; the chart itself is not duplicated.
    b = a;
    EXPECT_EQ(b.GetGraph(), &g);
    EXPECT_EQ(b.GetUnits(), GVUnits::kInches);
    EXPECT_EQ(b.m_bottom, 4.0);
}

}  // namespace
