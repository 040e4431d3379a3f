/*
 * Checks the grid lines behind a chart by drawing them on a recording device context and reading
 * back the strokes, pens and counts. The grid takes an area, a direction, an axis style and a list
 * of axis points, and Draw runs a line from each point across the area, straight or with a slanted
 * part for depth. An automatic axis style is settled during Draw from the graph style. The last
 * test sends the settings through an archive.
 */
#include "chart/scales/GridLines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/Graph.h"
#include "core/PtrList.h"
#include "gdi/RecordingDC.h"
#include "support/GraphTestSupport.h"
#include "support/PositionList.h"

namespace {

// Each stroke as "x0 y0 x1 y1" (a polyline of MoveTo and LineTos continues from its last end),
// with the colour of the pen that drew it.
std::vector<std::string> Strokes(const CRecordingDC& dc)
{
    std::vector<std::string> out;
    // The current position has to be tracked by hand, because a LineTo record holds just its end
    // point.
    int x = 0, y = 0;
    for (const auto& r : dc.GetLog().Records()) {
        if (r.op == "MoveTo") {
            x = r.ints[0];
            y = r.ints[1];
        } else if (r.op == "LineTo") {
            out.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(r.ints[0]) + " " +
                          std::to_string(r.ints[1]));
            // The end becomes the start of the next LineTo, so a depth line reads "10 120 20 110"
            // and then "20 110 20 20". The texts hold coordinates alone; the pen is checked in a
            // test of its own.
            x = r.ints[0];
            y = r.ints[1];
        }
    }
    return out;
}

// The type word of grid lines serving a display of these codes, the item fields as a new
// style has them.
int AxisStyleWord(int axis, int graph)
{
    // Axis and graph codes share one word with other fields, so a temporary style packs them
    // instead of the tests shifting bits.
    GVGraphStyle style;
    style.SetAxisStyleCode(axis);
    style.SetGraphStyleCode(graph);
    return style.m_typeWord;
}

}  // namespace

TEST(GridLines, DrawsLinesByAxisStyleAndDirection)
{
    // The area spans x 10 to 110 and y 20 to 120. A vertical line from a point on the bottom edge
    // goes up to 20; from any other height it goes down by the area's height, so y 50 leads to
    // 150. Horizontal lines do the same with the left edge. Depth styles use 10 pixels for the
    // slant. A minor line follows the major line that closes its gap, so x 35 comes after x 60.
    struct Case {
        const char* name;
        int axisStyle;
        bool vertical;
        int minorCount;
        std::vector<POINT> points;
        std::vector<std::string> strokes;
    };
    const Case cases[] = {
        {"vertical from the bottom",
         2,
         true,
         0,
         {{10, 120}, {60, 120}, {110, 120}},
         {"10 120 10 20", "60 120 60 20", "110 120 110 20"}},
        {"one minor line between",
         2,
         true,
         1,
         {{10, 120}, {60, 120}, {110, 120}},
         {"10 120 10 20", "60 120 60 20", "35 120 35 20", "110 120 110 20", "85 120 85 20"}},
        {"vertical off the bottom goes down", 2, true, 0, {{60, 50}}, {"60 50 60 150"}},
        {"horizontal from the left", 2, false, 0, {{10, 70}}, {"10 70 110 70"}},
        {"horizontal off the left goes left", 2, false, 0, {{110, 70}}, {"110 70 10 70"}},
        {"depth vertical", 11, true, 0, {{10, 120}}, {"10 120 20 110", "20 110 20 20"}},
        {"depth vertical off the bottom", 11, true, 0, {{60, 50}}, {"60 50 60 140", "60 140 50 150"}},
        {"depth horizontal", 11, false, 0, {{10, 70}}, {"10 70 20 60", "20 60 110 60"}},
        {"depth horizontal off the left", 11, false, 0, {{110, 70}}, {"110 70 20 70", "20 70 10 80"}},
        {"depth-right horizontal off the left", 13, false, 0, {{110, 70}}, {"110 70 10 70", "10 70 10 80"}},
        {"no grid for pie axes", 9, true, 0, {{10, 120}}, {}},
        {"no grid without axes", 0, false, 0, {{10, 70}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        GVGGridLines grid;
        grid.SetGraph(&graph);
        grid.GetStyle()->m_typeWord = AxisStyleWord(c.axisStyle, GVGRAPH_STYLE_LINE);
        grid.SetArea({10, 20, 110, 120});
        grid.SetVertical(c.vertical);
        grid.SetMinorLineCount(c.minorCount);
        Positions p(c.points);
        grid.SetPositionList(&p.list);
        // Draw does nothing while this is FALSE, so the flag has to be set by hand before each
        // drawing.
        grid.m_drawEnabled = TRUE;
        CRecordingDC dc(300, 300);
        grid.Draw(&dc, nullptr);
        EXPECT_EQ(Strokes(dc), c.strokes);
    }
}

TEST(GridLines, DefaultPenIsOneThinSolidTeal)
{
    GVGraph graph;
    GVGGridLines grid;
    grid.SetGraph(&graph);
    grid.GetStyle()->m_typeWord = AxisStyleWord(GVGRAPH_AXIS_CLASSIC, GVGRAPH_STYLE_LINE);
    grid.SetArea({0, 0, 50, 50});
    grid.SetVertical(TRUE);
    Positions p({{25, 50}});
    grid.SetPositionList(&p.list);
    grid.m_drawEnabled = TRUE;
    CRecordingDC dc(100, 100);
    grid.Draw(&dc, nullptr);
    const auto lines = dc.GetLog().Find("LineTo");
    // The record is read by index below, so the test must stop here if no line was drawn.
    ASSERT_EQ(lines.size(), 1u);
    // A COLORREF is laid out as 0x00bbggrr, so this is blue 0x80, green 0x80 and no red.
    EXPECT_EQ(lines[0]->state.pen.color, 0x808000u);
    EXPECT_EQ(lines[0]->state.pen.width, 1);
    EXPECT_EQ(lines[0]->state.pen.style, static_cast<int>(PS_SOLID));
    // In GDI the background mode decides whether the gaps of a broken pen are filled. It makes no
    // difference to the solid default but would for dashed lines.
    EXPECT_EQ(lines[0]->state.bkMode, TRANSPARENT);
}

TEST(GridLines, ResolvesTheAutomaticAxisStyleOnce)
{
    struct Case {
        const char* name;
        int graphStyle;
        int resolved;  // -1: stays automatic
        std::size_t lines;
    };
    // One point gives one stroke for a plain line and two for a depth line, the slanted part and
    // the upright part. In the last two cases the code stays at 1, the automatic one, and a plain
    // line is still drawn.
    const Case cases[] = {
        {"line chart gets classic", 1, 2, 1},
        {"pie gets no grid", 4, 9, 0},
        {"3D bars get depth lines", 15, 11, 2},
        {"web gets none", 18, 14, 0},
        {"no graph style stays automatic and plain", 0, 1, 1},
        {"unknown graph style stays automatic", 77, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        GVGGridLines grid;
        grid.SetGraph(&graph);
        grid.GetStyle()->m_typeWord = AxisStyleWord(GVGRAPH_AXIS_AUTOMATIC, c.graphStyle);
        grid.SetArea({0, 0, 50, 50});
        grid.SetVertical(TRUE);
        Positions p({{25, 50}});
        grid.SetPositionList(&p.list);
        grid.m_drawEnabled = TRUE;
        CRecordingDC dc(100, 100);
        grid.Draw(&dc, nullptr);
        // Draw writes the code it settled on back into the style, so the grid's own style changes
        // as a side effect of drawing.
        EXPECT_EQ(grid.GetStyle()->AxisStyleCode(), c.resolved);
        EXPECT_EQ(dc.GetLog().Count("LineTo"), c.lines);
    }
}

TEST(GridLines, DrawsNothingWithoutPointsOrWhenDisabled)
{
    GVGraph graph;
    GVGGridLines grid;
    grid.SetGraph(&graph);
    grid.GetStyle()->m_typeWord = AxisStyleWord(GVGRAPH_AXIS_CLASSIC, GVGRAPH_STYLE_LINE);
    // Drawing is enabled for the first two calls, so the missing list and then the empty one are
    // the sole reasons for drawing nothing. The third call has a point but is disabled.
    grid.m_drawEnabled = TRUE;
    CRecordingDC dc(100, 100);
    grid.Draw(&dc, nullptr);
    CPtrList empty;
    grid.SetPositionList(&empty);
    grid.Draw(&dc, nullptr);
    Positions p({{1, 1}});
    grid.SetPositionList(&p.list);
    grid.m_drawEnabled = FALSE;
    grid.Draw(&dc, nullptr);
    // The three calls share one device context, so a single count covers them all.
    EXPECT_EQ(dc.GetLog().Count("LineTo"), 0u);
}

TEST(GridLines, ArchiveKeepsItsFields)
{
    // The fields get different values, so two that are swapped between writing and reading would
    // be noticed. The three bytes of each colour differ for the same reason.
    GVGGridLines written;
    written.SetMajorStyle(2);
    written.SetMinorStyle(3);
    written.SetMajorWidth(4);
    written.SetMinorWidth(5);
    written.SetMajorColor(0x010203);
    written.SetMinorColor(0x040506);
    written.SetVertical(1);
    written.SetMinorLineCount(7);
    GVGGridLines read;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.GetMajorStyle(), 2);
    EXPECT_EQ(read.GetMinorStyle(), 3);
    EXPECT_EQ(read.GetMajorWidth(), 4);
    EXPECT_EQ(read.GetMinorWidth(), 5);
    EXPECT_EQ(read.GetMajorColor(), 0x010203u);
    EXPECT_EQ(read.GetMinorColor(), 0x040506u);
    EXPECT_EQ(read.IsVertical(), 1);
    EXPECT_EQ(read.GetMinorLineCount(), 7);
    // The test never sets the stamp; 2.0 is what the object holds after being read back.
    EXPECT_EQ(read.GetVersionStamp().m_min, 2.0);
}
