/*
 * Draws tick marks onto a recording device and compares the logged lines, as text, with the
 * expected ones. A test sets the tick properties, then DrawTicks lends the ticks a list of points,
 * draws, and has Ticks turn the log into one string per line. Two further tests need no device:
 * one shifts a line past the ticks, the other sends the properties through an archive.
 */
#include "chart/scales/TickMarks.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PtrList.h"
#include "gdi/RecordingDC.h"
#include "support/GraphTestSupport.h"
#include "support/PositionList.h"

namespace {

// Each tick as "x0 y0 x1 y1 width colour".
std::vector<std::string> Ticks(const CRecordingDC& dc)
{
    std::vector<std::string> out;
    // A LineTo record gives only the end of the line, so the start is kept from the latest MoveTo.
    std::string from;
    for (const auto& r : dc.GetLog().Records()) {
        if (r.op == "MoveTo")
            from = std::to_string(r.ints[0]) + " " + std::to_string(r.ints[1]);
        if (r.op == "LineTo")
            out.push_back(from + " " + std::to_string(r.ints[0]) + " " + std::to_string(r.ints[1]) + " w" +
                          std::to_string(r.state.pen.width) + " c" + std::to_string(r.state.pen.color));
    }
    return out;
}

// The device is new on each call, so the result holds the ticks of this draw alone. The list has
// to live until Draw returns.
std::vector<std::string> DrawTicks(GVGTickMarks& t, CPtrList* list)
{
    CRecordingDC dc(300, 300);
    t.SetPositionList(list);
    t.Draw(&dc, nullptr);
    return Ticks(dc);
}

}  // namespace

TEST(TickMarks, DrawsMajorAndMinorTicksAtRightAngles)
{
    struct Case {
        const char* name;
        std::vector<POINT> points;
        bool inverted;
        int minorCount;
        std::vector<std::string> ticks;
    };
    // The order of the strings counts too: the major ticks come first, then the minor ones from
    // the last point back. Three minor ticks cut the 40 pixels from x = 10 to 50 into four steps
    // of 10, which puts them at 40, 30 and 20.
    const Case cases[] = {
        {"one point points down", {{50, 50}}, false, 0, {"50 50 50 55 w1 c0"}},
        // The engine's rounding adds 0.5 and truncates: -4.9999 (from the short right angle)
        // becomes -4, so ticks pointing up or left come out one unit shorter.
        {"one point inverted points up", {{50, 50}}, true, 0, {"50 50 50 46 w1 c0"}},
        {"x axis with three minor ticks",
         {{10, 100}, {50, 100}},
         false,
         3,
         {"10 100 10 105 w1 c0", "50 100 50 105 w1 c0", "40 100 40 104 w1 c0", "30 100 30 104 w1 c0",
          "20 100 20 104 w1 c0"}},
        {"y axis bottom to top points left",
         {{20, 200}, {20, 100}},
         false,
         0,
         {"20 200 16 200 w1 c0", "20 100 16 100 w1 c0"}},
        {"negative minor count draws none",
         {{10, 100}, {50, 100}},
         false,
         -2,
         {"10 100 10 105 w1 c0", "50 100 50 105 w1 c0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGTickMarks t;
        // No chart is there to switch the component on, so the flag is set by hand; with FALSE,
        // Draw leaves no tick.
        t.m_drawEnabled = TRUE;
        t.SetInverted(c.inverted);
        t.SetMinorTickCount(c.minorCount);
        Positions p(c.points);
        EXPECT_EQ(DrawTicks(t, &p.list), c.ticks);
    }
}

TEST(TickMarks, DrawsNothingWithoutPointsOrWhenDisabled)
{
    GVGTickMarks t;
    t.m_drawEnabled = TRUE;
    EXPECT_TRUE(DrawTicks(t, nullptr).empty());
    CPtrList empty;
    EXPECT_TRUE(DrawTicks(t, &empty).empty());
    Positions p({{5, 5}});
    t.m_drawEnabled = FALSE;
    EXPECT_TRUE(DrawTicks(t, &p.list).empty());
}

TEST(TickMarks, UsesWidthsAndColoursOfEachKind)
{
    GVGTickMarks t;
    t.m_drawEnabled = TRUE;
    t.SetMajorWidth(2);
    t.SetMajorColor(0xFF);
    t.SetMinorWidth(1);
    t.SetMinorColor(0xFF00);
    t.SetMinorTickCount(1);
    t.SetTickLength(8);
    t.SetMinorRatio(0.5);
    Positions p({{0, 10}, {20, 10}});
    // The minor tick stands halfway, at x = 10, and is 8 * 0.5 = 4 long, so it ends at y = 14
    // while the major ones reach 18.
    EXPECT_EQ(DrawTicks(t, &p.list),
              (std::vector<std::string>{"0 10 0 18 w2 c255", "20 10 20 18 w2 c255", "10 10 10 14 w1 c65280"}));
}

TEST(TickMarks, OffsetsALineByTheLongerTick)
{
    struct Case {
        const char* name;
        double ratio;
        bool inverted;
        POINT first, second;
    };
    // No length is set, so the default of 5 applies: at a ratio of 0.75 the minor tick is 3.75 and
    // the major 5 wins, giving 105; at 2.0 the minor tick is 10, giving 110.
    const Case cases[] = {
        {"major is longer", 0.75, false, {0, 105}, {200, 105}},
        {"minor is longer", 2.0, false, {0, 110}, {200, 110}},
        {"inverted goes up, rounded toward the line", 0.75, true, {0, 96}, {200, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGTickMarks t;
        t.SetMinorRatio(c.ratio);
        t.SetInverted(c.inverted);
        POINT a{0, 100};
        POINT b{200, 100};
        t.OffsetLineByTicks(&a, &b);
        EXPECT_EQ(a.x, c.first.x);
        EXPECT_EQ(a.y, c.first.y);
        EXPECT_EQ(b.x, c.second.x);
        EXPECT_EQ(b.y, c.second.y);
    }
}

TEST(TickMarks, ArchiveKeepsEveryField)
{
    GVGTickMarks written;
    written.SetMinorWidth(3);
    written.SetMajorWidth(4);
    written.SetMinorColor(0x123456);
    written.SetMajorColor(0x654321);
    written.SetInverted(1);
    written.SetTickLength(9);
    written.SetMinorRatio(0.4);
    written.SetMinorTickCount(6);
    CPtrList list;
    written.SetPositionList(&list);
    GVGTickMarks read;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.GetMinorWidth(), 3);
    EXPECT_EQ(read.GetMajorWidth(), 4);
    EXPECT_EQ(read.GetMinorColor(), 0x123456u);
    EXPECT_EQ(read.GetMajorColor(), 0x654321u);
    EXPECT_EQ(read.IsInverted(), 1);
    EXPECT_EQ(read.GetTickLength(), 9);
    EXPECT_EQ(read.GetMinorRatio(), 0.4);
    EXPECT_EQ(read.GetMinorTickCount(), 6);
    // The point list does not travel with the archive, so an object read back needs
    // SetPositionList before it can draw ticks.
    EXPECT_EQ(read.GetPositionList(), nullptr);
    EXPECT_EQ(read.GetKindId(), GVGraphComponent::kTickMarks);
}
