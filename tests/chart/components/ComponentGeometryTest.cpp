/*
 * Checks the size and coordinate arithmetic of GVGraphComponent without looking at what is drawn.
 * Most tests walk a table of cases and build a fresh component for each, so no case inherits
 * units, flags or a cached resolution from the one before. Sizes in real units need a device and a
 * chart rectangle, so that test reads them from inside a draw through a ProbeComponent. The rest
 * call the component directly, several of them after writing its public fields.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "chart/components/GraphComponent.h"
#include "chart/data/Graph.h"
#include "gdi/RecordingDC.h"
#include "support/ProbeComponent.h"

namespace {

// Until SetUnits runs, the vertical margin is 5; choosing pixels raises it to 10, so even the
// pixel case shows that SetUnits rewrites the sizes. A unit value outside the enumeration, here 7,
// gets the pixel sizes.
TEST(ComponentGeometryTest, DefaultSizesByUnits)
{
    struct Case {
        const char* name;
        GVUnits units;
        double element;
        double margin;
    };
    const Case cases[] = {
        {"pixels", GVUnits::kPixels, 5.0, 10.0},
        {"millimetres", GVUnits::kMillimetres, 2.5, 5.0},
        {"inches", GVUnits::kInches, 0.1, 0.2},
        {"percent", GVUnits::kPercent, 1.25, 2.5},
        {"unknown units", static_cast<GVUnits>(7), 5.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphComponent comp;
        EXPECT_EQ(comp.GetElementSize(), 5.0);  // the constructor's values until units are set
        EXPECT_EQ(comp.GetVertMargin(), 5.0);
        comp.SetUnits(c.units);
        EXPECT_EQ(comp.GetElementSize(), c.element);
        EXPECT_EQ(comp.GetHorzMargin(), c.margin);
        EXPECT_EQ(comp.GetVertMargin(), c.margin);
    }
}

// During a draw the getters return device pixels instead of the stored unit values. Inches
// multiply by the dpi: 0.1 * 120 = 12. Percentages of horizontal sizes refer to the width and
// those of vertical sizes to the height, so one stored margin of 2.5 gives 400 * 0.025 = 10 across
// but 200 * 0.025 = 5 down. The element size follows the width: 400 * 0.0125 = 5.
TEST(ComponentGeometryTest, SizesInPixelsWhileDrawing)
{
    struct Case {
        const char* name;
        GVUnits units;
        int dpi;
        double element;
        double horz;
        double vert;
    };
    // The chart draws into a fixed 400 x 200 rectangle.
    const Case cases[] = {
        {"pixels on a screen", GVUnits::kPixels, 96, 5.0, 10.0, 10.0},
        {"millimetres at 96 dpi", GVUnits::kMillimetres, 96, 2.5 * 96 * 0.03937007933143675,
         5.0 * 96 * 0.03937007933143675, 5.0 * 96 * 0.03937007933143675},
        {"inches at 120 dpi", GVUnits::kInches, 120, 12.0, 24.0, 24.0},
        {"percent of 400 x 200", GVUnits::kPercent, 96, 5.0, 10.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        g.m_useFixedRect = TRUE;
        g.m_fixedRect = RECT{0, 0, 400, 200};
        g.SetDoubleBuffering(FALSE);
        auto* p = new ProbeComponent("p", nullptr);
        p->SetUnits(c.units);
        double element = 0, horz = 0, vert = 0;
        // The sizes are captured while the chart is drawing, when the device's dpi and the chart
        // rectangle are known. If the action did not run, the locals would stay 0 and the
        // comparisons below would fail.
        p->m_action = [&](ProbeComponent& self) {
            element = self.GetElementSize();
            horz = self.GetHorzMargin();
            vert = self.GetVertMargin();
        };
        g.AddComponent(p);
        CRecordingDC dc(400, 200, false, c.dpi);
        g.DrawGraph(&dc, nullptr);
        EXPECT_DOUBLE_EQ(element, c.element);
        EXPECT_DOUBLE_EQ(horz, c.horz);
        EXPECT_DOUBLE_EQ(vert, c.vert);
    }
}

// The inner rectangle loses the margin and the border's thickness on each side. A raised border is
// 1 thick, so 10 + 1 = 11 at the left and top, 100 - 11 = 89 at the right and 50 - 11 = 39 at the
// bottom. The thicknesses in the table are 0, 1, 2, 3 and 6, and a border value outside the
// enumeration takes the 6 of the wide groove.
TEST(ComponentGeometryTest, InnerRectLessBorderAndMargins)
{
    struct Case {
        const char* name;
        GVBorder border;
        RECT want;
    };
    // (0, 0, 100, 50) with pixel margins of 10 outside a draw.
    const Case cases[] = {
        {"no border", GVBorder::kNone, {10, 10, 90, 40}},
        {"raised", GVBorder::kRaised, {11, 11, 89, 39}},
        {"groove", GVBorder::kGroove, {12, 12, 88, 38}},
        {"raised thick", GVBorder::kRaisedThick, {13, 13, 87, 37}},
        {"sunken thick", GVBorder::kSunkenThick, {13, 13, 87, 37}},
        {"wide groove", GVBorder::kGrooveThick, {16, 16, 84, 34}},
        {"line colour", GVBorder::kLineColor, {11, 11, 89, 39}},
        {"custom", static_cast<GVBorder>(9), {16, 16, 84, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphComponent comp;
        // Needed for the margins of 10; the constructor's vertical margin is 5.
        comp.SetUnits(GVUnits::kPixels);
        comp.GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(c.border, GVShadow::kNone, GVFill::kFrameNone);
        const RECT r = comp.GetInnerRect(RECT{0, 0, 100, 50});
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
    }
}

// Bounds are inclusive: group 1 lies inside the window 0 to 1. The value -1 opens a range, but by
// different rules for indices and for groups, as the two cases with a first bound set show.
TEST(ComponentGeometryTest, DataWindow)
{
    struct Case {
        const char* name;
        int firstIndex, lastIndex, firstGroup, lastGroup;
        int index, group;
        bool in;
    };
    const Case cases[] = {
        {"all open", -1, -1, -1, -1, 7, 3, true},
        {"inside", 2, 5, 0, 1, 3, 1, true},
        {"index before", 2, 5, 0, 1, 1, 1, false},
        {"index after", 2, 5, 0, 1, 6, 1, false},
        // Indices open only with both bounds -1: no index is <= -1.
        {"first index set, last open", 2, -1, -1, -1, 3, 0, false},
        // Groups open with the last bound -1 alone.
        {"first group set, last open", -1, -1, 4, -1, 0, 0, true},
        {"group after", -1, -1, 0, 2, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphComponent comp;
        // Cleared first so that the check below proves SetDataWindow marks the component as
        // modified.
        comp.m_modified = FALSE;
        comp.SetDataWindow(c.firstIndex, c.lastIndex, c.firstGroup, c.lastGroup);
        EXPECT_TRUE(comp.m_modified);
        EXPECT_EQ(comp.IsInDataWindow(c.index, c.group), c.in ? TRUE : FALSE);
        int fi, li, fg, lg;
        comp.GetDataWindow(&fi, &li, &fg, &lg);
        EXPECT_EQ(fi, c.firstIndex);
        EXPECT_EQ(lg, c.lastGroup);
    }
}

// Spans are half-open. For a window starting at group -2000000000 with 2000000002 places, offset
// 2000000000 is group 0 and the end stops before group 2, because the window itself ends there. A
// window wholly before the data gives an empty span at its own end, and one wholly past the data
// gives {0, 0}. The huge counts catch arithmetic that would overflow an int.
TEST(ComponentGeometryTest, TheResolvedWindowMeetsTheData)
{
    // A chart of 3 groups whose longest holds 5 items. The spans are offsets from the resolved
    // window's first group and first index.
    struct Case {
        const char* name;
        int firstGroup, groupCount, firstIndex, indexCount;
        GVGraphComponent::WindowSpan groups, indices;
    };
    const Case cases[] = {
        {"the whole chart", 0, 3, 0, 5, {0, 3}, {0, 5}},
        {"inside the data", 1, 1, 2, 2, {0, 1}, {0, 2}},
        {"wider than the data", 0, 2000000000, 0, 3000000, {0, 3}, {0, 5}},
        {"starting below 0", -2000000000, 2000000002, -7, 9, {2000000000, 2000000002}, {7, 9}},
        {"wholly past the data", 10, 4, 6, 100, {0, 0}, {0, 0}},
        {"wholly before the data", -9, 4, -30, 20, {4, 4}, {20, 20}},
        {"no places", 0, 0, 0, -3, {0, 0}, {0, 0}},
    };
    GVGraph graph;
    // Group g receives 3 + g items, so the groups differ in length and the index span must follow
    // the longest, the last one.
    for (int group = 0; group < 3; ++group)
        for (int index = 0; index < 3 + group; ++index)
            graph.SetValue(index, group, 1.0, TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphComponent comp;
        comp.SetGraph(&graph);
        // The resolved fields are written directly, so that the spans are tested apart from the
        // code that resolves a window.
        comp.m_resolvedFirstGroup = c.firstGroup;
        comp.m_groupCount = c.groupCount;
        comp.m_resolvedFirstIndex = c.firstIndex;
        comp.m_indexCount = c.indexCount;
        EXPECT_EQ(comp.ExistingGroups().begin, c.groups.begin);
        EXPECT_EQ(comp.ExistingGroups().end, c.groups.end);
        EXPECT_EQ(comp.ExistingIndices().begin, c.indices.begin);
        EXPECT_EQ(comp.ExistingIndices().end, c.indices.end);
    }
    GVGraphComponent alone;  // without a chart there is no data
    alone.m_groupCount = 4;
    alone.m_indexCount = 4;
    EXPECT_EQ(alone.ExistingGroups().end, 0);
    EXPECT_EQ(alone.ExistingIndices().end, 0);
}

// Each axis is treated on its own: crossed edges both move to their midpoint, while an axis in
// order keeps its values. The midpoint truncates toward zero: (37 - 23592) / 2 = -11777.5 becomes
// -11777. INT_MAX + INT_MIN is -1, which halves to 0.
TEST(ComponentGeometryTest, CrossedEdgesMeetInTheMiddle)
{
    struct Case {
        const char* name;
        RECT in, out;
    };
    const Case cases[] = {
        {"not crossed", {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"empty but not crossed", {10, 20, 10, 20}, {10, 20, 10, 20}},
        {"left past right", {37, 5, -23592, 300}, {-11777, 5, -11777, 300}},
        {"top past bottom", {0, 50, 10, 10}, {0, 30, 10, 30}},
        {"both, at the int limits", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = GVGraphComponent::MeetCrossedEdges(c.in);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

// The depth is limited per axis, so 250 stays 250 across the width of 300 but becomes 200 down the
// height. Negative and NaN sizes count as no depth. Whole pixels cut the size before it is scaled:
// 4.7 becomes 4 instead of rounding to 5, yet the default 10 * 600 / 96 = 62.5 on the printer
// still comes out as 63.
TEST(ComponentGeometryTest, DepthKeepsWithinTheAreaItIsDrawnIn)
{
    struct Case {
        const char* name;
        bool userSizes;
        double sizeZ;
        int dpi;
        bool wholePixels;
        POINT want;
    };
    // An area of 300 x 200 device pixels.
    const Case cases[] = {
        {"the default depth", false, 0.0, 96, true, {10, 10}},
        {"a user depth", true, 4.0, 96, true, {4, 4}},
        {"a user depth of a fraction, in whole pixels", true, 4.7, 96, true, {4, 4}},
        {"a user depth of a fraction, as it is", true, 4.7, 96, false, {5, 5}},
        {"the default on a printer", false, 0.0, 600, true, {63, 63}},
        {"deeper than the area", true, 250.0, 96, true, {250, 200}},
        {"of any size", true, 1e300, 96, true, {300, 200}},
        {"below zero", true, -40.0, 96, true, {0, 0}},
        {"not a number", true, NAN, 96, true, {0, 0}},
    };
    const RECT area{50, 50, 350, 250};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphComponent comp;
        CRecordingDC dc(400, 300, false, c.dpi);
        // Fixes the screen resolution that the device's dpi is divided by, so the 600 dpi case
        // scales by 6.25.
        comp.m_screenDpiX = comp.m_screenDpiY = 96;
        if (c.userSizes)
            comp.GetStyle()->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
        comp.GetStyle()->m_sizeZ = c.sizeZ;
        const POINT d = comp.DepthOffset(&dc, area, c.wholePixels);
        EXPECT_EQ(d.x, c.want.x);
        EXPECT_EQ(d.y, c.want.y);
    }
}

// Positive angles turn counter-clockwise as seen on the screen, where y grows downward, so 90
// degrees takes (10, 0) upward. Adding 0.5 and then truncating shifts negative results by one
// toward zero, and even a turn of 0 changes -3 to -2.
TEST(ComponentGeometryTest, PointArithmetic)
{
    struct RotateCase {
        const char* name;
        int x, y;
        double angle;
        BOOL radians;
        POINT want;
    };
    const RotateCase rotations[] = {
        // -10 + 0.5 = -9.5 truncates toward zero to -9.
        {"right to up", 10, 0, 90, FALSE, {0, -9}}, {"down to right", 0, 10, 90, FALSE, {10, 0}},
        {"half turn", 10, 5, 180, FALSE, {-9, -4}}, {"radians", 10, 0, 1.5707963, TRUE, {0, -9}},
        {"no turn", -3, 4, 0, FALSE, {-2, 4}},
    };
    GVGraphComponent comp;
    for (const RotateCase& c : rotations) {
        SCOPED_TRACE(c.name);
        POINT out{};
        EXPECT_EQ(comp.RotatePoint(&out, c.x, c.y, c.angle, c.radians), &out);
        EXPECT_EQ(out.x, c.want.x);
        EXPECT_EQ(out.y, c.want.y);
    }

    EXPECT_EQ(GVGraphComponent::GetLineAngle(0, 0, 0, 0), 0.0);
    // The angle here grows with y: an end point below the start gives a positive quarter turn, the
    // opposite sense to RotatePoint.
    EXPECT_NEAR(GVGraphComponent::GetLineAngle(0, 0, 0, 10), 1.5707963, 1e-6);
    EXPECT_NEAR(GVGraphComponent::GetLineAngle(0, 0, -10, 0), 3.14159265, 1e-6);
    EXPECT_EQ(GVGraphComponent::GetLineLength(1, 1, 4, 5), 5.0);
    EXPECT_EQ(GVGraphComponent::GetLineLength(4, 5, 1, 1), 5.0);

    POINT pts[] = {{3, -2}, {-7, 8}, {10, 4}};
    SIZE extent{};
    comp.GetPointsExtent(&extent, pts, 3);
    // From the smallest to the largest coordinate: 10 - (-7) = 17 across and 8 - (-2) = 10 down.
    EXPECT_EQ(extent.cx, 17);
    EXPECT_EQ(extent.cy, 10);
    RECT bounds{};
    comp.GetPointsBounds(&bounds, pts, 3);
    EXPECT_EQ(bounds.left, -7);
    EXPECT_EQ(bounds.top, -2);
    EXPECT_EQ(bounds.right, 10);
    EXPECT_EQ(bounds.bottom, 8);
    // A count of 0 must still write the result, since extent holds 17 x 10 from the call above.
    comp.GetPointsExtent(&extent, pts, 0);
    EXPECT_EQ(extent.cx, 0);
    EXPECT_EQ(extent.cy, 0);

    comp.OffsetPoints(pts, 2, 5, -5);
    EXPECT_EQ(pts[0].x, 8);
    EXPECT_EQ(pts[1].y, 3);
    EXPECT_EQ(pts[2].x, 10);  // beyond the count: untouched
    // A negative count moves nothing, so the first point keeps the 8 it got from the previous
    // call.
    comp.OffsetPoints(pts, -1, 100, 100);
    EXPECT_EQ(pts[0].x, 8);
}

// A scale factor is the device's dpi divided by the screen's, here 300 / 96 = 3.125. The test
// never sets the screen dpi, so the last check shows that the component obtains it by itself.
TEST(ComponentGeometryTest, ScaleFactorsAgainstTheScreen)
{
    GVGraphComponent comp;
    CRecordingDC screen(100, 100, false, 96);
    CRecordingDC fine(100, 100, false, 300);
    EXPECT_EQ(comp.GetScaleX(&screen), 1.0);
    EXPECT_EQ(comp.GetScaleY(&screen), 1.0);
    EXPECT_DOUBLE_EQ(comp.GetScaleX(&fine), 300.0 / 96.0);
    EXPECT_EQ(comp.m_screenDpiX, 96);
}

}  // namespace
