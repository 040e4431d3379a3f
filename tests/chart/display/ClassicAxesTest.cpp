/*
 * Draws charts onto a recording device context and checks the axes by what comes out: tick points,
 * data area, scale classes, label texts and recorded strokes. DisplayChart plots six evenly rising
 * values over their index, while ScatterChart plots pairs of values with a value scale on both
 * axes. Ticks, scales and the final data area are results of drawing, so the tests set styles,
 * flags and areas first, draw, and only then read them. Some scatter tests skip the full draw and
 * call one axis step themselves after BeginDraw. Small helpers turn point lists and draw records
 * into vectors and strings that compare as a whole.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "chart/display/GraphDisplay.h"
#include "chart/scales/DateScale.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/LogScale.h"
#include "support/GraphTestSupport.h"
#include "support/TextChart.h"

namespace {

using netglass::gdi::DrawRecord;

// The two colours must differ, because the tests tell ticks and frames from grid lines by the pen
// colour alone.
constexpr COLORREF kLineColor = 0x123456;
constexpr COLORREF kGridColor = 0x00A0B0;
// The area is 300 wide and 230 high, so six points stand 60 pixels apart and 0..100 by 10 steps 23
// pixels. The expected positions are therefore whole numbers.
constexpr RECT kArea{60, 20, 360, 250};

// A 400 x 300 chart with one display of the codes over six points, its Y range fixed to
// low..high, in the 12-pixel test font.
struct DisplayChart {
    DisplayChart(int graphStyle, int axisStyle, int flags = 0, double low = 0, double high = 100)
    {
        display = AddTestDisplay(chart.graph, graphStyle, axisStyle, flags, low, high);
        GVGraphStyle* style = display->GetStyle();
        style->m_lineColor = kLineColor;
        style->m_auxColor = kGridColor;
        for (int i = 0; i < 6; ++i) {
            // The values rise evenly from low to high, so 0..100 gives 0, 20, 40, 60, 80 and 100.
            // The texts p0 to p5 set below are what the X labels show.
            chart.graph.SetValue(i, 0, low + (high - low) * i / 5, FALSE);
            chart.graph.SetItemText(i, 0, ("p" + std::to_string(i)).c_str());
        }
    }
    void Draw() { chart.Draw(); }
    // A missing scale yields the text "none", so a string comparison fails with a readable name
    // instead of running into a null pointer.
    const char* YScaleClass() const
    {
        return display->GetYScale() != nullptr ? display->GetYScale()->GetRuntimeClass()->m_lpszClassName : "none";
    }
    // The cast gives null when there is no scale or it is of an unrelated class. Tests also reach
    // index, date and logarithmic scales through these two accessors and use the result unchecked,
    // so those classes have to stay derived from GVGDecimalScale.
    GVGDecimalScale* XScale() const { return dynamic_cast<GVGDecimalScale*>(display->GetXScale()); }
    GVGDecimalScale* YScale() const { return dynamic_cast<GVGDecimalScale*>(display->GetYScale()); }

    TextChart chart;
    // Set by the constructor from AddTestDisplay; this struct never deletes it.
    GVGraphDisplay* display = nullptr;
};

// The list stores untyped pointers, so its elements must be POINTs. GetNext returns the current
// element and moves pos on, leaving it null after the last one. The points are copied, so the
// result does not depend on the list staying unchanged.
std::vector<POINT> Points(const CPtrList& list)
{
    std::vector<POINT> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(*static_cast<const POINT*>(list.GetNext(pos)));
    return out;
}

// List order is kept, so comparing the result also fixes the order of the ticks: Y ticks run from
// the bottom up, 250 first and 20 last.
std::vector<int> Ys(const CPtrList& list)
{
    std::vector<int> out;
    for (const POINT& p : Points(list))
        out.push_back(p.y);
    return out;
}

std::vector<int> Xs(const CPtrList& list)
{
    std::vector<int> out;
    for (const POINT& p : Points(list))
        out.push_back(p.x);
    return out;
}

// Each straight stroke in one colour as "x0 y0 x1 y1", from MoveTo/LineTo pairs.
std::vector<std::string> Strokes(const CRecordingDC& dc, COLORREF color)
{
    std::vector<std::string> out;
    std::string from;
    // The start is the latest MoveTo whatever its pen, and the colour is taken from the LineTo,
    // which does the painting. A LineTo does not move the start on, so this reads strokes of a
    // single segment.
    for (const DrawRecord& r : dc.GetLog().Records()) {
        if (r.op == "MoveTo")
            from = std::to_string(r.ints[0]) + " " + std::to_string(r.ints[1]);
        else if (r.op == "LineTo" && r.state.pen.color == color)
            out.push_back(from + " " + std::to_string(r.ints[0]) + " " + std::to_string(r.ints[1]));
    }
    return out;
}

// Looks for an exact text, so direction matters: "60 250 60 20" does not match "60 20 60 250".
// Position in the list and repeated strokes make no difference, which is why some tests compare
// the number of strokes as well.
bool Contains(const std::vector<std::string>& strokes, const std::string& s)
{
    for (const std::string& t : strokes)
        if (t == s)
            return true;
    return false;
}

std::vector<std::string> LabelTextsOf(GVGraphLabelBlock& block)
{
    std::vector<std::string> out;
    for (int i = 0; i < block.GetLabelCount(); ++i)
        out.push_back(block.GetLabel(i)->GetCurrentText().GetString());
    return out;
}

// The data area a display gets when it draws no scales at all.
RECT AreaWithoutScales()
{
    // Without axes no labels take room, so this area is the baseline against which other tests
    // measure how far the scales push the edges in.
    DisplayChart plain(1, 2, GVGRAPH_FLAG_NO_AXES);
    plain.Draw();
    return plain.display->GetDataArea();
}

}  // namespace

TEST(ClassicAxes, FrameGridAndTicksStandOnTheScalePositions)
{
    DisplayChart c(1, 2);
    // An area set this way is still in force after Draw, as the positions expected below show.
    // Label widths therefore cannot shift the numbers.
    c.display->SetDataArea(kArea.left, kArea.top, kArea.right, kArea.bottom, TRUE);
    c.Draw();
    // 0..100 by 10 over 230 pixels, and six points from edge to edge.
    EXPECT_EQ(Ys(c.display->m_yTicks), (std::vector<int>{250, 227, 204, 181, 158, 135, 112, 89, 66, 43, 20}));
    EXPECT_EQ(Xs(c.display->m_xTicks), (std::vector<int>{60, 120, 180, 240, 300, 360}));

    const auto frames = c.chart.dc.GetLog().Find("Rectangle");
    ASSERT_FALSE(frames.empty()) << c.chart.Dump();
    const DrawRecord* frame = frames.front();
    // GDI's Rectangle leaves out its right and bottom edges, so 361 and 251 put the frame's last
    // pixels on 360 and 250.
    EXPECT_EQ(frame->ints, (std::vector<int>{60, 20, 361, 251}));
    EXPECT_EQ(frame->state.pen.color, kLineColor);
    EXPECT_EQ(frame->state.brush.style, BS_NULL);

    const std::vector<std::string> grid = Strokes(c.chart.dc, kGridColor);
    const std::vector<std::string> ticks = Strokes(c.chart.dc, kLineColor);
    // One horizontal line for each of the 11 Y ticks and one vertical line for each of the 6
    // points.
    EXPECT_EQ(grid.size(), 11u + 6u);
    for (const POINT& p : Points(c.display->m_yTicks)) {
        SCOPED_TRACE(p.y);
        EXPECT_TRUE(Contains(grid, Stroke(60, p.y, 360, p.y)));
        // Ticks point left, away from the data; the engine's rounding makes them one short.
        EXPECT_TRUE(Contains(ticks, Stroke(60, p.y, 56, p.y)));
    }
    for (const POINT& p : Points(c.display->m_xTicks)) {
        SCOPED_TRACE(p.x);
        EXPECT_TRUE(Contains(grid, Stroke(p.x, 250, p.x, 20)));
        // X ticks point down, away from the data, over the full 5 pixels from 250 to 255; the Y
        // ticks above end at 56 instead of 55.
        EXPECT_TRUE(Contains(ticks, Stroke(p.x, 250, p.x, 255)));
    }
    // Zero means that each clip set during the draw was taken back.
    EXPECT_EQ(c.chart.graph.GetClipDepth(), 0);
}

TEST(ClassicAxes, FlagsLeaveOutTicksGridAndFill)
{
    struct Case {
        const char* name;
        int flags;
        std::size_t grid;
        std::size_t ticks;
        int brush;
    };
    const Case cases[] = {
        {"everything", 0, 17, 17, BS_NULL},
        {"no y grid", GVGRAPH_FLAG_NO_Y_GRID, 6, 17, BS_NULL},
        {"no x grid", GVGRAPH_FLAG_NO_X_GRID, 11, 17, BS_NULL},
        {"no y ticks", GVGRAPH_FLAG_NO_Y_TICKS, 17, 6, BS_NULL},
        {"no x ticks", GVGRAPH_FLAG_NO_X_TICKS, 17, 11, BS_NULL},
        {"filled data area", GVGRAPH_FLAG_FILL_DATA_AREA, 17, 17, BS_SOLID},
    };
    // The full count of 17 is 11 for Y plus 6 for X, so dropping the Y part leaves 6 and dropping
    // the X part leaves 11. Grid and ticks are counted by colour, which shows that a flag for one
    // leaves the other alone.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisplayChart c(1, 2, k.flags);
        // The fill colour is set in each case, so the unfilled ones prove that the flag and not
        // the colour decides about the brush.
        c.display->GetStyle()->m_fillColor = 0x0000EE;
        c.display->SetDataArea(kArea.left, kArea.top, kArea.right, kArea.bottom, TRUE);
        c.Draw();
        EXPECT_EQ(Strokes(c.chart.dc, kGridColor).size(), k.grid);
        EXPECT_EQ(Strokes(c.chart.dc, kLineColor).size(), k.ticks);
        const auto frames = c.chart.dc.GetLog().Find("Rectangle");
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front()->state.brush.style, k.brush);
        if (k.brush == BS_SOLID) {
            EXPECT_EQ(frames.front()->state.brush.color, 0x0000EEu);
        }
    }
}

TEST(ClassicAxes, ScalesShrinkTheDataAreaForTheirLabels)
{
    const RECT inner = AreaWithoutScales();
    DisplayChart c(1, 2);
    c.Draw();
    const RECT a = c.display->GetDataArea();
    // X labels need height and Y labels need width, so bottom and left must really move in. The
    // right edge may move in or stay.
    EXPECT_LT(a.bottom, inner.bottom);
    EXPECT_GT(a.left, inner.left);
    EXPECT_LE(a.right, inner.right);
    // The ticks stand on the shrunk area's edges.
    for (const POINT& p : Points(c.display->m_xTicks))
        EXPECT_EQ(p.y, a.bottom);
    const std::vector<POINT> y = Points(c.display->m_yTicks);
    ASSERT_FALSE(y.empty());
    for (const POINT& p : y)
        EXPECT_EQ(p.x, a.left);
    // Y ticks are listed from the minimum upwards, so the first stands on the bottom edge and the
    // last on the top edge.
    EXPECT_EQ(y.front().y, a.bottom);
    EXPECT_EQ(y.back().y, a.top);
    // The labels are painted in the second pass only, each once.
    EXPECT_EQ(c.chart.Texts().size(), 6u + y.size());
    // Every Y label lies left of the area, every X label below it.
    const RECT yr = c.YScale()->GetBoundingRect();
    EXPECT_LE(yr.right, a.left);
    const RECT xr = c.XScale()->GetBoundingRect();
    EXPECT_GE(xr.top, a.bottom);
}

TEST(ClassicAxes, ScaleClassesFollowTheLogFlagAndTheAxisStyle)
{
    struct Case {
        const char* name;
        int axisStyle;
        int flags;
        double low;
        double high;
        const char* yClass;
    };
    const Case cases[] = {
        {"classic", 2, 0, 0, 100, "GVGDecimalScale"},
        {"logarithmic", 2, GVGRAPH_FLAG_LOG, 1, 1000, "GVGLogScale"},
        {"date", 18, 0, 45000, 45010, "GVGDateScale"},
        {"date, right", 19, 0, 45000, 45010, "GVGDateScale"},
        {"date, 3D right", 21, 0, 45000, 45010, "GVGDateScale"},
        // The log flag wins over the date axis.
        {"logarithmic date axis", 18, GVGRAPH_FLAG_LOG, 1, 1000, "GVGLogScale"},
        {"classic 3D", 11, 0, 0, 100, "GVGDecimalScale"},
    };
    // The logarithmic cases run from 1 to 1000 because a logarithm needs bounds above zero; the 0
    // to 100 of the plain cases would not do.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisplayChart c(1, k.axisStyle, k.flags, k.low, k.high);
        c.Draw();
        // Comparing class names demands the exact class. A dynamic_cast to GVGDecimalScale would
        // also accept the date and logarithmic scales.
        EXPECT_STREQ(c.YScaleClass(), k.yClass);
        ASSERT_NE(c.display->GetXScale(), nullptr);
        // The X axis counts points here, so neither the log flag nor a date style changes its
        // class.
        EXPECT_STREQ(c.display->GetXScale()->GetRuntimeClass()->m_lpszClassName, "GVGIndexScale");
        EXPECT_GT(c.YScale()->GetLabelCount(), 1);
    }
}

TEST(ClassicAxes, ScalesAreMadeAgainAfterAStyleChange)
{
    DisplayChart c(1, 2, 0, 45000, 45010);
    c.Draw();
    EXPECT_STREQ(c.YScaleClass(), "GVGDecimalScale");
    // The first Draw has already made a decimal scale. If the new style code did not cause it to
    // be replaced, the second Draw would keep using it and the class would not change.
    c.display->SetAxisStyleCode(18);
    c.Draw();
    EXPECT_STREQ(c.YScaleClass(), "GVGDateScale");
    // A scale the caller handed over stays while the style does not change.
    auto* own = new GVGDecimalScale;
    // The style code is still 18, so a scale made again by Draw would be a GVGDateScale at another
    // address. The same pointer afterwards proves the caller's scale was kept, and its label count
    // proves it was filled.
    c.display->SetYScale(own);
    c.Draw();
    EXPECT_EQ(c.display->GetYScale(), own);
    EXPECT_GT(own->GetLabelCount(), 1);
}

TEST(ClassicAxes, WhatTheFlagsAndStylesDoToTheScales)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        int flags;
        GVLabelStyle labelStyle;
        bool xTicks;
        bool yTicks;
        bool pointAligned;
    };
    const Case cases[] = {
        {"line chart", 1, 2, 0, GVLabelStyle::kDefault, true, true, true},
        {"bar chart labels slots", 3, 2, 0, GVLabelStyle::kDefault, true, true, false},
        {"step chart", 35, 2, 0, GVLabelStyle::kDefault, true, true, true},
        {"label style 0 draws no scales", 1, 2, 0, GVLabelStyle::kNone, false, false, false},
        {"no x scale", 1, 2, GVGRAPH_FLAG_NO_X_SCALE, GVLabelStyle::kDefault, false, true, false},
        {"no y scale", 1, 2, GVGRAPH_FLAG_NO_Y_SCALE, GVLabelStyle::kDefault, true, false, true},
    };
    const RECT inner = AreaWithoutScales();
    // pointAligned is compared only where X ticks are expected, so its value in the two cases
    // without them plays no part. Bars occupy slots between positions, so their X scale is not
    // aligned to points, while line and step charts are.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisplayChart c(k.graphStyle, k.axisStyle, k.flags);
        c.display->GetStyle()->SetLabelStyle(k.labelStyle);
        c.Draw();
        EXPECT_EQ(!c.display->m_xTicks.IsEmpty(), k.xTicks);
        EXPECT_EQ(!c.display->m_yTicks.IsEmpty(), k.yTicks);
        const RECT a = c.display->GetDataArea();
        // Without an X scale the bottom stays; without a Y scale the left side does.
        EXPECT_EQ(a.bottom == inner.bottom, !k.xTicks);
        if (!k.yTicks && !k.xTicks) {
            EXPECT_EQ(a.left, inner.left);
        }
        if (auto* index = dynamic_cast<GVGIndexScale*>(c.display->GetXScale()); index != nullptr && k.xTicks) {
            EXPECT_EQ(index->GetPointAligned() != FALSE, k.pointAligned);
        }
        // Label style 0 must leave no scale object behind at all, not just an empty one, and no
        // text may be painted.
        if (k.labelStyle == GVLabelStyle::kNone) {
            EXPECT_EQ(c.display->GetXScale(), nullptr);
            EXPECT_TRUE(c.chart.Texts().empty());
        }
    }
}

TEST(ClassicAxes, OverlappingLabelsMoveOrHideByTheFlags)
{
    struct Case {
        const char* name;
        int flags;
        GVLabelStyle xStyle;
        GVLabelStyle yStyle;
    };
    const Case cases[] = {
        {"hidden", 0, GVLabelStyle::kHideOverlapping, GVLabelStyle::kHideOverlapping},
        {"x labels move", GVGRAPH_FLAG_MOVE_X_LABELS, GVLabelStyle::kMoveOverlapping, GVLabelStyle::kHideOverlapping},
        {"y labels move", GVGRAPH_FLAG_MOVE_Y_LABELS, GVLabelStyle::kHideOverlapping, GVLabelStyle::kMoveOverlapping},
    };
    // Each flag acts on its own axis: while the labels of one axis move, those of the other must
    // still hide when they overlap.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisplayChart c(1, 2, k.flags);
        c.Draw();
        EXPECT_EQ(c.XScale()->GetLabelStyle(), k.xStyle);
        EXPECT_EQ(c.YScale()->GetLabelStyle(), k.yStyle);
    }
}

TEST(ClassicAxes, ScalesShowTheDisplaysWindowWhenAsked)
{
    struct Case {
        const char* name;
        bool shareWindow;
        int yFirstIndex;
    };
    const Case cases[] = {
        {"the whole data", false, -1},
        {"the display's window", true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisplayChart c(1, 2);
        // The window covers points 1 to 3. Without the option the Y scale keeps -1 as its first
        // index and covers the whole data; with it the scale takes over the window's first index,
        // 1. The option has to be set before Draw, which fills the scales.
        c.display->SetDataWindow(1, 3, -1, -1);
        if (k.shareWindow)
            c.display->GetStyle()->SetOption(GVGRAPH_OPTION_SCALE_WINDOW, true);
        c.Draw();
        EXPECT_EQ(c.YScale()->m_firstIndex, k.yFirstIndex);
        // The X labels always follow the points the display plots.
        EXPECT_EQ(LabelTextsOf(*c.XScale()), (std::vector<std::string>{"p1", "p2", "p3"}));
    }
}

TEST(ClassicAxes, RightHandedStylesPutTheValuesOnTheRight)
{
    struct Case {
        const char* name;
        int axisStyle;
        bool right;
    };
    const Case cases[] = {
        {"classic", 2, false},
        {"classic, right", 12, true},
        {"classic 3D, right", 13, true},
        {"date, right", 19, true},
    };
    const RECT inner = AreaWithoutScales();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The same values are used in all cases, so only the axis style can move the scale to the
        // other side.
        DisplayChart c(3, k.axisStyle, 0, 45000, 45010);
        c.Draw();
        const RECT a = c.display->GetDataArea();
        // Side 1 is the right and side 0 the left. Ticks, labels and the edge that gives way must
        // agree on it: on the right, the area's right edge moves in and the labels start at or
        // beyond it.
        EXPECT_EQ(c.YScale()->GetLabelSide(), k.right ? 1 : 0);
        for (const POINT& p : Points(c.display->m_yTicks))
            EXPECT_EQ(p.x, k.right ? a.right : a.left);
        const RECT r = c.YScale()->GetBoundingRect();
        if (k.right) {
            EXPECT_LT(a.right, inner.right);
            EXPECT_GE(r.left, a.right);
        } else {
            EXPECT_LE(r.right, a.left);
        }
    }
}

TEST(ClassicAxes, DepthShortensTheScales)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        int depth;
    };
    const Case cases[] = {
        {"classic 3D", 1, 11, 10},
        {"3D bars on classic axes", 15, 2, 10},
        {"date 3D", 1, 20, 10},
        {"flat", 1, 2, 0},
    };
    // Depth can come from the axis style, as with 11 and 20, or from a 3D graph style on flat
    // axes, as with 15 on 2. Either way it is 10 pixels.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisplayChart c(k.graphStyle, k.axisStyle);
        c.display->SetDataArea(kArea.left, kArea.top, kArea.right, kArea.bottom, TRUE);
        c.Draw();
        // Depth is taken off the far end of both scales to leave room for the back wall. With 10
        // pixels the X scale ends at 350 and the Y scale at 30, while the Y scale still starts at
        // the bottom, 250.
        EXPECT_EQ(c.XScale()->GetEnd().x, kArea.right - k.depth);
        EXPECT_EQ(c.YScale()->GetEnd().y, kArea.top + k.depth);
        EXPECT_EQ(c.YScale()->GetStart().y, kArea.bottom);
    }
}

TEST(ClassicAxes, PercentChartsLabelZeroToHundred)
{
    // Whatever the data: 0 to 100 by 5, grown to 10 as labels 5 apart would not fit this
    // data area's height.
    DisplayChart c(47, 2, 0, 3, 7);
    c.Draw();
    GVGDecimalScale* y = c.YScale();
    ASSERT_NE(y, nullptr);
    // GetStep still reports the 5 that was asked for although the labels use the grown distance: 0
    // to 100 by 10 makes 11 labels, where steps of 5 would make 21.
    EXPECT_EQ(y->GetStep(), 5.0);
    ASSERT_EQ(y->GetLabelCount(), 11);
    EXPECT_EQ(y->GetLabel(0)->GetCurrentText(), " 0% ");
    EXPECT_EQ(y->GetLabel(1)->GetCurrentText(), " 10% ");
    EXPECT_EQ(y->GetLabel(10)->GetCurrentText(), " 100% ");
}

TEST(ClassicAxes, UprightXLabelsUnlessTheScalesTurnThem)
{
    struct Case {
        const char* name;
        bool freeLabels;
        double rotation;
    };
    const Case cases[] = {
        {"upright", false, 0.0},
        {"turned along the axis", true, 90.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisplayChart c(1, 2);
        if (k.freeLabels)
            c.display->GetStyle()->SetOption(GVGRAPH_OPTION_FREE_LABELS, true);
        c.Draw();
        GVGDecimalScale* x = c.XScale();
        ASSERT_GT(x->GetLabelCount(), 0);
        EXPECT_EQ(x->GetLabel(0)->GetStyle()->m_rotation, k.rotation);
        // Overlap avoidance goes with upright labels. Once the scale is free to turn them, they
        // stand at 90 degrees and avoidance is off.
        EXPECT_EQ(x->GetAvoidOverlap() != FALSE, !k.freeLabels);
    }
}

TEST(ClassicAxes, ThreeDimensionalAxesDrawWallsOverTheGrid)
{
    DisplayChart c(1, 11);
    c.display->SetDataArea(kArea.left, kArea.top, kArea.right, kArea.bottom, TRUE);
    c.Draw();
    const CRecordingDC& dc = c.chart.dc;
    // The front face is (60, 30)-(350, 250); the back wall 10 pixels behind it.
    const auto walls = dc.GetLog().Find("Rectangle");
    ASSERT_FALSE(walls.empty()) << c.chart.Dump();
    // The back wall is the front face moved 10 to the right and 10 up, giving (70, 20)-(360, 240);
    // Rectangle again needs one more on the right and bottom. It must be the last rectangle drawn.
    EXPECT_EQ(walls.back()->ints, (std::vector<int>{70, 20, 361, 241}));
    std::vector<const DrawRecord*> polygons;
    for (const DrawRecord* r : dc.GetLog().Find("Polygon"))
        if (r->state.pen.color == kLineColor)
            polygons.push_back(r);
    ASSERT_EQ(polygons.size(), 2u) << c.chart.Dump();
    // Both walls are closed outlines whose fifth point repeats the first. This one is the left
    // side, joining x 60 in front to x 70 behind; the next is the floor, joining y 250 to y 240.
    EXPECT_EQ(polygons[0]->ints, (std::vector<int>{60, 30, 70, 20, 70, 240, 60, 250, 60, 30}));
    EXPECT_EQ(polygons[1]->ints, (std::vector<int>{60, 250, 70, 240, 360, 240, 350, 250, 60, 250}));

    // Y ticks out to the left of the front face, X ticks below it.
    const std::vector<std::string> ticks = Strokes(dc, kLineColor);
    for (const POINT& p : Points(c.display->m_yTicks))
        EXPECT_TRUE(Contains(ticks, Stroke(60, p.y, 55, p.y))) << p.y;
    for (const POINT& p : Points(c.display->m_xTicks))
        EXPECT_TRUE(Contains(ticks, Stroke(p.x, 250, p.x, 255))) << p.x;
    // Grid lines run back and across, before the walls.
    std::vector<const DrawRecord*> lines;
    for (const DrawRecord* r : dc.GetLog().Find("Polyline"))
        if (r->state.pen.color == kGridColor)
            lines.push_back(r);
    ASSERT_EQ(lines.size(), c.display->m_yTicks.GetCount() + c.display->m_xTicks.GetCount());
    const POINT y0 = Points(c.display->m_yTicks).front();
    // A Y grid line starts at its tick on the front edge, runs back by 10 right and 10 up, then
    // crosses the back wall to 360.
    EXPECT_EQ(lines[0]->ints, (std::vector<int>{60, y0.y, 70, y0.y - 10, 360, y0.y - 10}));
    EXPECT_EQ(lines[0]->state.pen.color, kGridColor);
    const POINT x0 = Points(c.display->m_xTicks).front();
    // Y grid lines are drawn before X grid lines, one polyline per tick, so the number of Y ticks
    // is the index of the first X line. That line runs back along the floor and then up the back
    // wall to 20.
    const std::size_t firstX = c.display->m_yTicks.GetCount();
    EXPECT_EQ(lines[firstX]->ints, (std::vector<int>{x0.x, 250, x0.x + 10, 240, x0.x + 10, 20}));
    // Clipped around the face while drawing; the clip is given back.
    EXPECT_TRUE(polygons[0]->state.clipped);
    // The clip reaches 6 pixels past the area on the left, right and bottom, enough for ticks that
    // run out to 55 and 255, and 1 pixel above the top. A tighter box would cut the ticks off.
    EXPECT_EQ(polygons[0]->state.clipBox, CRect(54, 19, 366, 256));
    EXPECT_EQ(c.chart.graph.GetClipDepth(), 0);
}

TEST(ClassicAxes, RightHanded3DAxesTickAndGridOnTheBackRight)
{
    DisplayChart c(1, 13);
    c.display->SetDataArea(kArea.left, kArea.top, kArea.right, kArea.bottom, TRUE);
    c.Draw();
    const std::vector<std::string> ticks = Strokes(c.chart.dc, kLineColor);
    const std::vector<POINT> ys = Points(c.display->m_yTicks);
    ASSERT_FALSE(ys.empty());
    for (const POINT& p : ys)
        EXPECT_TRUE(Contains(ticks, Stroke(360, p.y, 365, p.y))) << p.y;
    std::vector<const DrawRecord*> lines;
    for (const DrawRecord* r : c.chart.dc.GetLog().Find("Polyline"))
        if (r->state.pen.color == kGridColor)
            lines.push_back(r);
    ASSERT_FALSE(lines.empty());
    // With the values on the right the path is reversed: it starts at the tick on the back wall,
    // runs left to 70 and comes forward to 60, which lies 10 lower. The tick's own y is therefore
    // the height on the back wall, not on the front face.
    EXPECT_EQ(lines[0]->ints, (std::vector<int>{360, ys[0].y, 70, ys[0].y, 60, ys[0].y + 10}));
}

TEST(ClassicAxes, UserDepthStaysWithinTheDataArea)
{
    struct Case {
        const char* name;
        double depth;
        int dx;  // the X scale ends this far short of the right edge
        int dy;  // the Y scale this far below the top
    };
    // The data area is 300 x 230 on a screen device.
    const Case cases[] = {
        {"a user depth", 25, 25, 25},
        {"deeper than the area is high", 260, 260, 230},
        {"far beyond the device", 1e300, 300, 230},
        {"negative", -40, 0, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    // Width and height limit the depth separately: 260 fits into 300 but not into 230, so the
    // scales lose 260 and 230 pixels, and 1e300 runs into both limits. Negative depths count as 0.
    // NaN must end up there too, although each ordered comparison with it is false, so the form of
    // the range check matters.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DisplayChart c(1, 11, GVGRAPH_FLAG_USER_SIZES);
        c.display->GetStyle()->m_sizeZ = k.depth;
        c.display->SetDataArea(kArea.left, kArea.top, kArea.right, kArea.bottom, TRUE);
        c.Draw();
        EXPECT_EQ(c.XScale()->GetEnd().x, kArea.right - k.dx);
        EXPECT_EQ(c.YScale()->GetEnd().y, kArea.top + k.dy);
        // The clip must be given back even when the depth uses up the whole area and the front
        // face has no size left.
        EXPECT_EQ(c.chart.graph.GetClipDepth(), 0);
    }
}

namespace {

// A scatter display over the pairs (x, y) of one group: x at even, y at odd indices.
struct ScatterChart {
    ScatterChart(int graphStyle, int axisStyle, int flags = 0, int options = 0)
    {
        // The display is handed to the graph by AddComponent below and is not deleted by this
        // struct.
        display = new GVGraphDisplay;
        display->SetGraphStyleCode(graphStyle);
        display->SetAxisStyleCode(axisStyle);
        display->SetUnits(GVUnits::kPixels);
        display->SetRect(0, 0, 400, 300);
        display->SetFont(-12, 0, kTestFace);
        display->GetStyle()->SetFlag(flags, true);
        display->GetStyle()->SetOption(options, true);
        chart.graph.AddComponent(display);
        // All values are above zero, so the same points serve logarithmic scales as well. The
        // running index lays the pairs out one after another: 1 goes to index 0, 2 to index 1, 10
        // to index 2, which makes eight values in all.
        const double pairs[][2] = {{1, 2}, {10, 50}, {100, 700}, {1000, 40}};
        int i = 0;
        for (const auto& p : pairs) {
            chart.graph.SetValue(i++, 0, p[0], FALSE);
            chart.graph.SetValue(i++, 0, p[1], FALSE);
        }
    }
    static const char* ClassOf(GVGraphLabelBlock* scale)
    {
        return scale != nullptr ? scale->GetRuntimeClass()->m_lpszClassName : "none";
    }

    TextChart chart;
    GVGraphDisplay* display = nullptr;
};

}  // namespace

TEST(ScatterAxes, ScaleClassesFollowTheStyles)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        int flags;
        int options;
        const char* xClass;
        const char* yClass;
    };
    const Case cases[] = {
        {"plain", 19, 15, 0, 0, "GVGDecimalScale", "GVGDecimalScale"},
        {"dates along x", 19, 26, 0, 0, "GVGDateScale", "GVGDecimalScale"},
        {"dates up y", 19, 27, 0, 0, "GVGDecimalScale", "GVGDateScale"},
        {"logarithmic", 19, 15, GVGRAPH_FLAG_LOG, 0, "GVGLogScale", "GVGLogScale"},
        // The extended styles take a logarithmic X axis from their options only.
        {"extended, log x", 32, 15, 0, GVGRAPH_OPTION_LOG_X, "GVGLogScale", "GVGDecimalScale"},
        {"extended, log y", 32, 15, GVGRAPH_FLAG_LOG, 0, "GVGDecimalScale", "GVGLogScale"},
        {"automatic axes", 20, 1, 0, 0, "GVGDecimalScale", "GVGDecimalScale"},
    };
    // With graph style 19 the log flag makes both axes logarithmic, while with style 32 it acts on
    // Y alone. Axis styles 26 and 27 each put dates on just one axis, leaving the other decimal.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScatterChart c(k.graphStyle, k.axisStyle, k.flags, k.options);
        c.chart.Draw();
        EXPECT_STREQ(ScatterChart::ClassOf(c.display->GetXScale()), k.xClass);
        EXPECT_STREQ(ScatterChart::ClassOf(c.display->GetYScale()), k.yClass);
    }
}

TEST(ScatterAxes, BothScalesStandOnTheShrunkArea)
{
    ScatterChart c(19, 15);
    c.chart.Draw();
    const RECT a = c.display->GetDataArea();
    const std::vector<POINT> xs = Points(c.display->m_xTicks);
    const std::vector<POINT> ys = Points(c.display->m_yTicks);
    ASSERT_GT(xs.size(), 1u);
    ASSERT_GT(ys.size(), 1u);
    for (const POINT& p : xs)
        EXPECT_EQ(p.y, a.bottom);
    for (const POINT& p : ys)
        EXPECT_EQ(p.x, a.left);
    // Both scales begin at the lower left corner, so the first tick of each must sit exactly on
    // it.
    EXPECT_EQ(xs.front().x, a.left);
    EXPECT_EQ(ys.front().y, a.bottom);
    // The X range starts at its display minimum on the left.
    auto* x = dynamic_cast<GVGDecimalScale*>(c.display->GetXScale());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetMinimum(), c.display->GetDrawnXRange().m_min);
    EXPECT_LE(c.display->GetYScale()->GetBoundingRect().right, a.left);
    EXPECT_EQ(c.chart.graph.GetClipDepth(), 0);
}

TEST(ScatterAxes, EqualScaleGivesBothAxesTheSameValuesPerInch)
{
    struct Case {
        const char* name;
        RECT area;
        bool fixedRange;
        RECT areaAfter;
        double xMaximum;
        double yMaximum;
    };
    // Both ranges span 10 at 96 dots per inch.
    const Case cases[] = {
        // Wider than high: the X axis shows too little per inch.
        {"wide area, the x range grows", {0, 0, 200, 100}, false, {0, 0, 200, 100}, 20, 10},
        {"wide area, the width shrinks", {0, 0, 200, 100}, true, {50, 0, 150, 100}, 10, 10},
        {"tall area, the y range grows", {0, 0, 100, 200}, false, {0, 0, 100, 200}, 10, 20},
        {"tall area, the height shrinks", {0, 0, 100, 200}, true, {0, 50, 100, 150}, 10, 10},
        {"already equal", {0, 0, 100, 100}, false, {0, 0, 100, 100}, 10, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Leaving out both scales keeps labels from taking room, so a change of the area can only
        // come from making the axes equal.
        ScatterChart c(19, 15,
                       GVGRAPH_FLAG_EQUAL_SCALE | GVGRAPH_FLAG_NO_X_SCALE | GVGRAPH_FLAG_NO_Y_SCALE |
                           (k.fixedRange ? GVGRAPH_FLAG_FIXED_RANGE : 0));
        CScale range;
        range.Update(0);
        range.Update(10);
        c.display->SetXDisplayRange(range);
        c.display->SetYDisplayRange(range);
        c.display->SetDataArea(k.area.left, k.area.top, k.area.right, k.area.bottom, FALSE);
        c.display->BeginDraw(&c.chart.dc, nullptr);
        // In the wide area Y shows 10 over 100 pixels, so X must show 20 over its 200. With a
        // fixed range both stay at 10 and the width is cut to 100 instead, centred from 50 to 150.
        // The tall cases do the same with the axes swapped.
        c.display->DrawScatterScales();
        const RECT a = c.display->GetDataArea();
        EXPECT_EQ((std::vector<int>{a.left, a.top, a.right, a.bottom}),
                  (std::vector<int>{k.areaAfter.left, k.areaAfter.top, k.areaAfter.right, k.areaAfter.bottom}));
        EXPECT_DOUBLE_EQ(c.display->GetXDisplayRange().m_max, k.xMaximum);
        EXPECT_DOUBLE_EQ(c.display->GetYDisplayRange().m_max, k.yMaximum);
        // Only the maximum grows; the minimum stays in place, so the axis still starts at 0.
        EXPECT_EQ(c.display->GetXDisplayRange().m_min, 0);
    }
}

TEST(ScatterAxes, NoScalesWithoutRangesOrLabels)
{
    struct Case {
        const char* name;
        double xSpan;
        double ySpan;
        GVLabelStyle labelStyle;
        bool scales;
    };
    const Case cases[] = {
        {"both ranges", 10, 10, GVLabelStyle::kDefault, true},
        {"only x has width", 10, 0, GVLabelStyle::kDefault, true},
        {"neither has width", 0, 0, GVLabelStyle::kDefault, false},
        {"label style 0", 10, 10, GVLabelStyle::kNone, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScatterChart c(19, 15);
        c.display->GetStyle()->SetLabelStyle(k.labelStyle);
        CScale x;
        x.Update(5);
        // Two updates with the same value leave a scale that is not empty but has a span of 0, so
        // these cases test for missing width and not for missing values. Width on one axis is
        // enough to get scales.
        x.Update(5 + k.xSpan);
        CScale y;
        y.Update(1);
        y.Update(1 + k.ySpan);
        c.display->SetXDisplayRange(x);
        c.display->SetYDisplayRange(y);
        c.display->SetDataArea(50, 20, 350, 250, FALSE);
        // BeginDraw has to come first, since it passes in the device context that the axis step
        // works with.
        c.display->BeginDraw(&c.chart.dc, nullptr);
        c.display->DrawScatterScales();
        EXPECT_EQ(c.display->GetXScale() != nullptr, k.scales);
    }
}

TEST(ScatterAxes, AxesNeedWidthOnBothValueRanges)
{
    struct Case {
        const char* name;
        double xSpan;
        double ySpan;
        bool frame;
    };
    const Case cases[] = {
        {"both", 4, 4, true},
        // Every point has the same X value.
        {"constant x", 0, 4, false},
        {"constant y", 4, 0, false},
    };
    // Axes are stricter than scales: DrawScatterAxes needs width in both value ranges, where
    // DrawScatterScales made do with one.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScatterChart c(19, 15);
        // Update only ever widens a range, so a fresh scale is assigned first to drop whatever the
        // range held.
        c.display->m_xValueRange = CScale();
        c.display->m_xValueRange.Update(2);
        c.display->m_xValueRange.Update(2 + k.xSpan);
        c.display->m_yValueRange = CScale();
        c.display->m_yValueRange.Update(3);
        c.display->m_yValueRange.Update(3 + k.ySpan);
        c.display->SetDataArea(50, 20, 350, 250, TRUE);
        c.display->BeginDraw(&c.chart.dc, nullptr);
        // The log is cleared after BeginDraw, so a rectangle counted below can only come from
        // DrawScatterAxes. The frame stands for the axes as a whole here.
        c.chart.dc.ClearLog();
        c.display->DrawScatterAxes();
        EXPECT_EQ(c.chart.dc.GetLog().Count("Rectangle"), k.frame ? 1u : 0u);
    }
}
