/*
 * Draws charts into a recording device and compares the layout, axis ranges and strokes that
 * result with expected values. The fixture puts a compound display with four axes into a graph,
 * and a test changes settings before it calls Draw, because the layout and the axis ranges are
 * worked out while drawing. A hidden pass measures the axes first and shrinks the area, then a
 * shown pass paints. The probe class copies the numbers of the hidden pass, so that tests can redo
 * the arithmetic after the draw. The last test sends a compound display through an archive and
 * draws the copy.
 */
#include "chart/compound/CompoundDisplay.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/compound/AxisManager.h"
#include "chart/data/Graph.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabel.h"
#include "support/DrawerChart.h"
#include "support/GraphTestSupport.h"
#include "support/TextChart.h"

namespace {

// These numbers index the axes, and with them the compound's position lists, the probe's arrays
// and the expected values in the case tables.
constexpr int kBottom = GVGCompoundDisplay::kBottom;
constexpr int kTop = GVGCompoundDisplay::kTop;
constexpr int kLeft = GVGCompoundDisplay::kLeft;
constexpr int kRight = GVGCompoundDisplay::kRight;
// What a scale's range holds until an axis sets it.
constexpr double kUnset = -7.0;

// A compound display that keeps what its hidden pass measured.
class ProbeDisplay : public GVGCompoundDisplay {
public:
    // Called in the hidden pass and the shown one; only the hidden one is recorded. Axis sizes and
    // label boxes are copied before the base call because they belong to the area before it
    // shrinks, and the base call then changes m_rcArea.
    void FinishLayout() override
    {
        if (!m_drawEnabled) {
            before = m_rcArea;
            for (int k = 0; k < kAxisCount; ++k) {
                widths[k] = GetAxis(k)->GetAxisWidth();
                heights[k] = GetAxis(k)->GetAxisHeight();
                // An axis may have no scale; its box then stays all zero, which the reader of
                // boxes treats as a scale without labels.
                if (GVGraphLabelBlock* scale = GetAxis(k)->GetScale())
                    boxes[k] = scale->GetBoundingRect();
            }
        }
        GVGCompoundDisplay::FinishLayout();
        if (!m_drawEnabled)
            after = m_rcArea;
    }
    // Leaves values alone unless a test turns the hook on. With it on, a primary range of 0..100
    // reaches the secondary axis as 1..101, which no factor setting in the tests gives.
    double TransformSecondY(double v) override { return transform ? v + 1.0 : v; }

    // The area as the hidden pass found it, in device pixels; the expected edges are computed from
    // this.
    RECT before{0, 0, 0, 0};
    // The area as the base class left it at the end of the hidden pass. The shown pass does not
    // overwrite it.
    RECT after{0, 0, 0, 0};
    int widths[kAxisCount] = {};
    int heights[kAxisCount] = {};
    RECT boxes[kAxisCount] = {};
    bool transform = false;
};

// A chart of three series of six values with a compound display over the whole 400 x 300
// device; every axis gets a decimal scale in the test font whose range reads kUnset until an
// axis sets it, and tick marks.
struct CompoundChart : TextChart {
    // A negative displayAxis builds the chart without a graph display, so the display pointer
    // stays null and only the compound and its axes can be tested.
    explicit CompoundChart(int displayAxis = kLeft, int axisStyle = GVGRAPH_AXIS_CLASSIC, RECT rect = {0, 0, 400, 300})
    {
        // Series g holds 10 * (g + 1) + i: the first runs from 10 to 15 and the third from 30 to
        // 35, all inside the fixed Y range of 0 to 100.
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 6; ++i)
                graph.SetValue(i, g, 10.0 * (g + 1) + i, TRUE);
        compound = new ProbeDisplay;
        compound->SetUnits(GVUnits::kPixels);
        compound->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        for (int k = 0; k < GVGCompoundDisplay::kAxisCount; ++k) {
            auto* scale = new GVGDecimalScale;
            scale->SetFont(-12, 0, kTestFace);
            // Both ends get the same marker, so a scale that no axis has set can be told from one
            // that was given a real range.
            scale->SetMinimum(kUnset);
            scale->SetMaximum(kUnset);
            compound->SetAxisScale(k, scale);
            compound->SetAxisTickMarks(k, new GVGTickMarks);
        }
        if (displayAxis >= 0) {
            display = new GVGraphDisplay;
            display->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
            display->SetAxisStyleCode(axisStyle);
            // With the range fixed, Y is 0..100 whatever the data, so expected ranges and pixel
            // heights can be written down in advance.
            display->GetStyle()->SetFlag(GVGRAPH_FLAG_FIXED_RANGE, true);
            display->SetYMinimum(0.0);
            display->SetYMaximum(100.0);
            compound->SetAxisDisplay(displayAxis, display);
        }
        // The fixture allocates the compound and its parts but never deletes them; its pointers
        // only observe what the graph holds.
        graph.AddComponent(compound);
    }
    // The cast holds because the constructor gives each axis a decimal scale. A test that puts
    // another kind of scale on an axis must not use this.
    GVGDecimalScale* Scale(int k) { return static_cast<GVGDecimalScale*>(compound->GetAxis(k)->GetScale()); }
    // Gives an axis range as text, or "-" while both ends still hold the marker. The number format
    // must stay the same as in RangeText, since the two strings are compared.
    std::string Range(int k)
    {
        GVGDecimalScale* s = Scale(k);
        if (s->GetMinimum() == kUnset && s->GetMaximum() == kUnset)
            return "-";
        char text[64];
        std::snprintf(text, sizeof text, "%g..%g", s->GetMinimum(), s->GetMaximum());
        return text;
    }

    ProbeDisplay* compound = nullptr;
    GVGraphDisplay* display = nullptr;
};

// Applies the factor first and then the addend to both ends: 0..100 with factor 2 gives "0..200",
// and with addend 1 gives "1..101".
std::string RangeText(const CScale& r, double factor = 1.0, double add = 0.0)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g..%g", r.m_min * factor + add, r.m_max * factor + add);
    return text;
}

}  // namespace

TEST(CompoundDisplay, FactoryLayoutShrinksTheAreaForItsAxes)
{
    TextChart chart;
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 0; i < 6; ++i) {
        chart.graph.SetValue(i, 0, 5.0 + i, TRUE);
        chart.graph.SetItemText(i, 0, kDays[i]);
    }
    const RECT whole{0, 0, 400, 300};
    // The factory call builds the axes with their scales, grid lines and display, unlike the
    // fixture, which attaches them by hand. Casting before the null check is harmless, as a null
    // pointer stays null.
    auto* compound = static_cast<GVGCompoundDisplay*>(chart.graph.CreateComponent(
        GVGraphComponent::kCompoundDisplay, GVUnits::kPixels, &whole, 0, 0, 0,
        GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE), GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC)));
    ASSERT_NE(compound, nullptr);
    GVGAxisManager* bottom = compound->GetAxis(kBottom);
    GVGAxisManager* left = compound->GetAxis(kLeft);
    // The font has to be set before the draw, because the size of the labels decides how far the
    // area shrinks. Only these two axes are touched.
    for (GVGAxisManager* axis : {bottom, left})
        static_cast<GVGraphLabel*>(axis->GetScale())->SetFont(-12, 0, kTestFace);
    chart.Draw();

    GVGraphDisplay* display = left->GetDisplay();
    const RECT area = display->GetDataArea();
    // Room is measured from the inner rectangle rather than the whole one, so that space taken by
    // the compound's own border is not counted as axis space.
    const RECT inner = compound->GetInnerRect(whole);
    // The labels, 12 pixels high, and the ticks, 5 long, take room on the left and below.
    EXPECT_GE(area.left - inner.left, 5 + 6);
    EXPECT_GE(inner.bottom - area.bottom, 5 + 12);
    // There are no labels or ticks on the top and right, so those edges must not move at all.
    EXPECT_EQ(area.top, inner.top);
    EXPECT_EQ(area.right, inner.right);
    // The compound hands its computed area to the display as a fixed one, which keeps the display
    // from working out a different area of its own.
    EXPECT_TRUE(display->GetStyle()->HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA));
    for (GVGAxisManager* axis : {bottom, left}) {
        const RECT grid = axis->GetGridLines()->GetArea();
        EXPECT_EQ(grid.left, area.left);
        EXPECT_EQ(grid.bottom, area.bottom);
    }
    EXPECT_TRUE(bottom->GetGridLines()->IsVertical());
    EXPECT_FALSE(left->GetGridLines()->IsVertical());
    POINT p{0, 0};
    EXPECT_EQ(bottom->GetStartPoint(&p)->x, area.left);
    EXPECT_EQ(bottom->GetEndPoint(&p)->x, area.right);
    EXPECT_EQ(left->GetEndPoint(&p)->y, area.top);
    // After the draw the compound's area is its inner rectangle again.
    EXPECT_EQ(compound->m_rcArea.left, inner.left);
    // The series, ticks and grid lines are painted: strokes inside the data area in the
    // series' colour and the grid colour.
    EXPECT_FALSE(StrokesOf(chart.dc, 0x808000).empty()) << chart.Dump();
    EXPECT_GT(chart.Texts().size(), 4u);
    // A depth of 0 shows that each clip region pushed during both passes was popped again.
    EXPECT_EQ(chart.graph.GetClipDepth(), 0);
}

// Recomputes the shrunk area from the sizes the probe recorded and compares it with what the base
// class produced, both in the compound and in the display inside it.
TEST(CompoundDisplay, HiddenPassShrinksTheArea)
{
    struct Case {
        const char* name;
        RECT rect;
        bool fixed;
        bool meetsInTheMiddle;
    };
    const Case cases[] = {
        {"room for all four axes", {0, 0, 400, 300}, false, false},
        // The axes need more than the 40 pixels there are: the edges meet midway.
        {"axes wider than the area", {100, 100, 140, 140}, false, true},
        {"a fixed area stays", {0, 0, 400, 300}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompoundChart chart(kLeft, GVGRAPH_AXIS_CLASSIC, c.rect);
        ProbeDisplay& d = *chart.compound;
        if (c.fixed)
            d.SetDataArea(60, 40, 340, 260, TRUE);
        chart.Draw();
        const RECT& b = d.before;
        // A fixed area skips the arithmetic below: the numbers given to SetDataArea must come
        // through both passes unchanged.
        if (c.fixed) {
            EXPECT_EQ(d.m_rcArea.left, 60);
            EXPECT_EQ(d.m_rcArea.bottom, 260);
            EXPECT_EQ(chart.display->GetDataArea().left, 60);
            EXPECT_EQ(chart.display->GetDataArea().top, 40);
            continue;
        }
        // Labels of the horizontal axes can stick out past the ends of their line. The widest
        // overhang on each side, over bottom and top, competes with the width of the vertical axis
        // there.
        int leftOver = 0, rightOver = 0;
        for (int k : {kBottom, kTop}) {
            const RECT& r = d.boxes[k];
            // A scale without labels (too short a line for one) sticks out nowhere.
            if (r.left == r.right && r.top == r.bottom)
                continue;
            if (r.left < b.left)
                leftOver = std::max<int>(leftOver, b.left - r.left);
            if (r.right > b.right)
                rightOver = std::max<int>(rightOver, r.right - b.right);
        }
        // The larger of the two needs wins; they are not added. With an overhang of 8 and a left
        // axis 30 wide, the left edge moves by 30.
        int l = b.left + std::max(leftOver, d.widths[kLeft]);
        int r = b.right - std::max(rightOver, d.widths[kRight]);
        // Vertically only the axis heights count; no overhang of the left and right labels is
        // considered.
        int bottom = b.bottom - d.heights[kBottom];
        int top = b.top + d.heights[kTop];
        // Checks that the case really reaches the branch it was written for, before the edges are
        // corrected.
        EXPECT_EQ(l > r, c.meetsInTheMiddle);
        // Crossed edges collapse onto their midpoint, leaving an empty area rather than an
        // inverted one. For example, l = 150 and r = 140 both become 145.
        if (l > r)
            l = r = (l + r) / 2;
        // The same rule for the height, decided separately, so one direction may collapse while
        // the other keeps its room.
        if (top > bottom)
            top = bottom = (top + bottom) / 2;
        EXPECT_EQ(d.after.left, l);
        EXPECT_EQ(d.after.right, r);
        EXPECT_EQ(d.after.top, top);
        EXPECT_EQ(d.after.bottom, bottom);
        // Without this, widths of 0 would let the comparisons above pass although nothing had been
        // measured.
        EXPECT_GT(d.widths[kLeft], 5);
        const RECT area = chart.display->GetDataArea();
        EXPECT_EQ(area.left, l);
        EXPECT_EQ(area.bottom, bottom);
    }
}

TEST(CompoundDisplay, SetsUpPrimaryAndSecondaryAxesAroundTheDisplay)
{
    // Each axis's range: "-" untouched, "X" or "Y" the display's range of that direction,
    // "Y*2" twice it, "Y+1" through the transform hook, "X*3" three times X.
    struct Case {
        const char* name;
        int displayAxis;
        // The first of each pair turns the secondary axis on; the second picks its side, 1 for
        // right or top and 0 for left or bottom.
        int secondY, secondYRight, secondX, secondXTop;
        // A factor of 0 means none: the secondary axis then repeats the primary range instead of
        // becoming 0..0.
        double yFactor, xFactor;
        // 1 draws the X axis at the bottom and 0 at the top when the display is on the left.
        int standardCross;
        bool swap;
        bool transform;
        const char* want[4];  // bottom, top, left, right
    };
    const Case cases[] = {
        {"display on the left", kLeft, 0, 1, 0, 1, 0, 0, 1, false, false, {"X", "-", "Y", "-"}},
        {"secondary Y on the right", kLeft, 1, 1, 0, 1, 0, 0, 1, false, false, {"X", "-", "Y", "Y"}},
        {"secondary Y twice the primary", kLeft, 1, 1, 0, 1, 2.0, 0, 1, false, false, {"X", "-", "Y", "Y*2"}},
        {"secondary Y through the transform", kLeft, 1, 1, 0, 1, 0, 0, 1, false, true, {"X", "-", "Y", "Y+1"}},
        // The right axis is the display's own Y axis: no secondary one on it.
        {"display on the right", kRight, 1, 1, 0, 1, 0, 0, 1, false, false, {"-", "X", "-", "Y"}},
        {"display on the right, secondary Y left", kRight, 1, 0, 0, 1, 0, 0, 1, false, false, {"-", "X", "Y", "Y"}},
        {"secondary X on top", kLeft, 0, 1, 1, 1, 0, 0, 1, false, false, {"X", "X", "Y", "-"}},
        {"secondary X three times", kLeft, 0, 1, 1, 1, 0, 3.0, 1, false, false, {"X", "X*3", "Y", "-"}},
        {"all four axes", kLeft, 1, 1, 1, 1, 2.0, 3.0, 1, false, false, {"X", "X*3", "Y", "Y*2"}},
        {"crossed at the top", kLeft, 0, 1, 0, 1, 0, 0, 0, false, false, {"-", "X", "Y", "-"}},
        {"display on the bottom", kBottom, 0, 1, 0, 1, 0, 0, 1, false, false, {"X", "-", "Y", "-"}},
        {"swapped: bottom shows Y, left shows X", kLeft, 0, 1, 0, 1, 0, 0, 1, true, false, {"Y", "-", "X", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompoundChart chart(c.displayAxis);
        ProbeDisplay& d = *chart.compound;
        d.SetSecondY(c.secondY);
        d.SetSecondYRight(c.secondYRight);
        d.SetSecondX(c.secondX);
        d.SetSecondXTop(c.secondXTop);
        d.SetSecondYFactor(c.yFactor);
        d.SetSecondXFactor(c.xFactor);
        d.SetStandardCross(c.standardCross);
        d.transform = c.transform;
        if (c.swap)
            d.GetStyle()->SetOption(GVCompoundOption::kSwapAxes, true);
        chart.Draw();
        // The ranges are read after the draw, because the X range is not set by the fixture.
        const CScale x = chart.display->m_xValueRange;
        const CScale y = chart.display->m_yValueRange;
        // Stops here if Y is not the fixed range, since the expected texts below are built from it
        // and would be wrong in the same way.
        ASSERT_EQ(RangeText(y), "0..100");
        for (int k = 0; k < GVGCompoundDisplay::kAxisCount; ++k) {
            SCOPED_TRACE(k);
            const std::string w = c.want[k];
            std::string want = "-";
            if (w == "X")
                want = RangeText(x);
            else if (w == "Y")
                want = RangeText(y);
            else if (w == "Y*2")
                want = RangeText(y, 2.0);
            else if (w == "Y+1")
                want = RangeText(y, 1.0, 1.0);
            else if (w == "X*3")
                want = RangeText(x, 3.0);
            EXPECT_EQ(chart.Range(k), want);
            // An axis that shows a range must also take over the display's index step, or its
            // labels and ticks would not line up with the data.
            if (w != "-") {
                EXPECT_EQ(chart.compound->GetAxis(k)->GetIndexStep(), chart.display->GetIndexStep());
            }
        }
    }
}

TEST(CompoundDisplay, AxisEndPointsMakeRoomForDepth)
{
    struct Case {
        const char* name;
        int displayAxis;
        int axisStyle;
        int axis;
        POINT start, end;  // relative to the data area: +/-d added to the named edge
        // Offsets in device pixels, where y grows downward: an endDy of 10 puts the end of the
        // left axis 10 pixels below the top edge, and a startDy of -10 lifts its start above the
        // bottom.
        int startDx, startDy, endDx, endDy;
    };
    // d = 10 pixels of depth on the 96-dpi device.
    const Case cases[] = {
        {"flat: bottom axis to the right edge", kLeft, GVGRAPH_AXIS_CLASSIC, kBottom, {}, {}, 0, 0, 0, 0},
        {"3D: bottom axis ends short of the right edge", kLeft, GVGRAPH_AXIS_CLASSIC_3D, kBottom, {}, {}, 0, 0, -10, 0},
        {"3D: left axis ends below the top", kLeft, GVGRAPH_AXIS_CLASSIC_3D, kLeft, {}, {}, 0, 0, 0, 10},
        // A display on the top axis crosses the right one; the left axis keeps the end points
        // that the 3D right-handed style gives it.
        {"3D right-handed on top: left axis starts above the bottom",
         kTop,
         GVGRAPH_AXIS_CLASSIC_3D_RIGHT,
         kLeft,
         {},
         {},
         0,
         -10,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompoundChart chart(c.displayAxis, c.axisStyle);
        chart.Draw();
        const RECT a = chart.display->GetDataArea();
        POINT start{0, 0}, end{0, 0};
        GVGAxisManager* axis = chart.compound->GetAxis(c.axis);
        axis->GetStartPoint(&start);
        axis->GetEndPoint(&end);
        const POINT wantStart = c.axis == kBottom ? POINT{a.left, a.bottom} : POINT{a.left, a.bottom};
        // The bottom axis runs from left to right and the left axis from bottom to top, so their
        // ends lie at opposite corners of the data area.
        const POINT wantEnd = c.axis == kBottom ? POINT{a.right, a.bottom} : POINT{a.left, a.top};
        EXPECT_EQ(start.x, wantStart.x + c.startDx);
        EXPECT_EQ(start.y, wantStart.y + c.startDy);
        EXPECT_EQ(end.x, wantEnd.x + c.endDx);
        EXPECT_EQ(end.y, wantEnd.y + c.endDy);
    }
}

TEST(CompoundDisplay, ADepthOfAnySizeRunsNoAxisBackwards)
{
    // The depth takes at most the whole area: the bottom axis shrinks to its start and the
    // left one to the bottom, and a depth below 0 is none.
    struct Case {
        const char* name;
        double depth;
        bool whole;  // the depth takes the whole area
    };
    // The first depth is far beyond the range of an int and the second fits in one but exceeds the
    // area, so both the conversion and the limit are exercised.
    const Case cases[] = {
        {"a depth of 1e300", 1e300, true},
        {"a depth of 1e9", 1e9, true},
        {"a depth below 0", -40.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompoundChart chart(kLeft, GVGRAPH_AXIS_CLASSIC_3D);
        // The flag goes with m_sizeZ: together they make the depth of the case count in place of
        // the style's usual one.
        chart.compound->GetStyle()->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
        chart.compound->GetStyle()->m_sizeZ = c.depth;
        chart.Draw();
        const RECT a = chart.display->GetDataArea();
        POINT start{0, 0}, end{0, 0};
        chart.compound->GetAxis(kBottom)->GetStartPoint(&start);
        chart.compound->GetAxis(kBottom)->GetEndPoint(&end);
        EXPECT_EQ(start.x, a.left);
        EXPECT_EQ(end.x, c.whole ? a.left : a.right);
        // The end point is reused for the left axis. Its y reaches the bottom when the depth takes
        // the whole area, giving a line of length 0.
        chart.compound->GetAxis(kLeft)->GetEndPoint(&end);
        EXPECT_EQ(end.y, c.whole ? a.bottom : a.top);
    }
}

TEST(CompoundDisplay, WithoutADisplayOnlyTitlesAndListsAreHandled)
{
    // No display here, so chart.display is null and must not be used in this test.
    CompoundChart chart(-1);
    auto* title = new GVGraphLabel;
    title->SetFont(-12, 0, kTestFace);
    title->SetAnnotationText("Volts");
    chart.compound->GetAxis(kLeft)->SetAxisTitle(title);
    chart.compound->GetStyle()->SetBorderStyle(GVBorder::kLineColor);
    chart.Draw();
    // With no display there is no range to pass on, so the markers survive the draw.
    for (int k = 0; k < GVGCompoundDisplay::kAxisCount; ++k)
        EXPECT_EQ(chart.Range(k), "-");
    // The scale and the tick marks of an axis share one position list owned by the compound, which
    // is what keeps labels and ticks at the same places.
    EXPECT_EQ(chart.Scale(kLeft)->GetPositionList(), &chart.compound->m_positions[kLeft]);
    EXPECT_EQ(chart.compound->GetAxis(kBottom)->GetTickMarks()->GetPositionList(),
              &chart.compound->m_positions[kBottom]);
    // The title stands at the area's left edge, turned a quarter, centred on the shrunk area.
    const RECT inner = chart.compound->GetInnerRect(RECT{0, 0, 400, 300});
    EXPECT_EQ(title->m_devicePos.x, inner.left);
    EXPECT_EQ(title->GetStyle()->m_rotation, 90.0);
    EXPECT_EQ(title->m_anchor, 2);
    // The centre comes from the area after the hidden pass, while x above comes from the inner
    // rectangle before any shrinking.
    const RECT& shrunk = chart.compound->after;
    EXPECT_EQ(title->m_devicePos.y, shrunk.top + (shrunk.bottom - shrunk.top) / 2);
    // The frame is drawn; the title is painted.
    const auto texts = chart.Texts();
    // The emptiness check comes first because a record may hold no text, and reading its first
    // entry would then be invalid.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto* r) {
        return !r->texts.empty() && r->texts[0] == "Volts";
    })) << chart.Dump();
}

TEST(CompoundDisplay, FixedAreaPutsTitlesBeyondTheLabels)
{
    CompoundChart chart;
    auto* title = new GVGraphLabel;
    title->SetFont(-12, 0, kTestFace);
    title->SetAnnotationText("Volts");
    chart.compound->GetAxis(kLeft)->SetAxisTitle(title);
    // With a fixed area the axes cannot claim room, so the title is placed outward from the data
    // area's left edge by the width of the labels.
    chart.compound->SetDataArea(80, 40, 360, 240, TRUE);
    chart.Draw();
    const RECT labels = chart.Scale(kLeft)->GetBoundingRect();
    EXPECT_EQ(title->m_devicePos.x, 80 - (labels.right - labels.left));
    // The middle of the fixed area: 40 + (240 - 40) / 2 = 140.
    EXPECT_EQ(title->m_devicePos.y, 140);
    EXPECT_EQ(title->m_anchor, 6);
    // A fixed area is still in place after the draw, where a computed one goes back to the inner
    // rectangle.
    EXPECT_EQ(chart.compound->m_rcArea.left, 80);
}

TEST(CompoundDisplay, WatcherGetsTheAreaAndTheAxisRange)
{
    CompoundChart chart;
    auto* watcher = new GVGDataWatcher;
    // 50 is half of the fixed 0..100 range, which puts the limit line at mid-height of the data
    // area.
    watcher->SetHighLimit(50.0);
    chart.compound->SetAxisWatcher(kLeft, watcher);
    chart.Draw();
    const RECT area = chart.display->GetDataArea();
    const RECT watched = watcher->GetArea();
    EXPECT_EQ(watched.left, area.left);
    EXPECT_EQ(watched.bottom, area.bottom);
    EXPECT_EQ(RangeText(watcher->m_yValueRange), "0..100");
    // The watcher also takes on the graph style of the display it watches.
    EXPECT_EQ(watcher->GetStyle()->GraphStyleCode(), GVGRAPH_STYLE_LINE);
    // Its limit line crosses the data area halfway up, once: in the shown pass only.
    const int y = area.bottom - (area.bottom - area.top) / 2;
    const auto strokes = StrokesOf(chart.dc);
    // Accepts one pixel either way for rounding. The count matters as much as the place: painting
    // in the hidden pass too would give 2.
    const int lines = static_cast<int>(std::count_if(strokes.begin(), strokes.end(), [&](const std::string& s) {
        return s == Stroke(area.left, y, area.right, y) || s == Stroke(area.left, y + 1, area.right, y + 1) ||
               s == Stroke(area.left, y - 1, area.right, y - 1);
    }));
    EXPECT_EQ(lines, 1) << chart.Dump();
}

TEST(CompoundDisplay, ArchiveRoundTrip)
{
    GVGraph source;
    const RECT whole{0, 0, 400, 300};
    auto* written = static_cast<GVGCompoundDisplay*>(source.CreateComponent(
        GVGraphComponent::kCompoundDisplay, GVUnits::kPixels, &whole, 0, 0, 0,
        GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE), GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC)));
    written->SetSecondY(1);
    written->SetSecondX(1);
    written->SetSecondYRight(0);
    written->SetSecondXTop(0);
    written->SetStandardCross(0);
    // 2.5 and 0.5 have exact binary forms, so the factors can be compared for equality after the
    // archive.
    written->SetSecondYFactor(2.5);
    written->SetSecondXFactor(0.5);
    // Put on the top axis, so that a part stored under the wrong axis would be noticed.
    written->GetAxis(kTop)->SetWatcher(new GVGDataWatcher);

    TextChart chart;
    for (int i = 0; i < 6; ++i)
        chart.graph.SetValue(i, 0, 5.0 + i, TRUE);
    // Starts as a bare compound with no parts attached by the test, so the scales, display and
    // watcher found below come from the archive.
    auto* read = new GVGCompoundDisplay;
    ArchiveRoundTrip(*written, *read);
    // Added to the graph only after reading, so the parts restored from the archive must still
    // learn which graph they belong to; the display's graph is checked below.
    chart.graph.AddComponent(read);
    EXPECT_EQ(read->GetSecondY(), 1);
    EXPECT_EQ(read->GetSecondX(), 1);
    EXPECT_EQ(read->GetSecondYRight(), 0);
    EXPECT_EQ(read->GetSecondXTop(), 0);
    EXPECT_EQ(read->GetStandardCross(), 0);
    EXPECT_EQ(read->GetSecondYFactor(), 2.5);
    EXPECT_EQ(read->GetSecondXFactor(), 0.5);
    EXPECT_EQ(read->IsTwoPass(), 1);
    EXPECT_EQ(read->GetDrawDeferred(), 1);
    // One component for each of the four axes. Stops on another count, as the checks below fetch
    // axes by number.
    ASSERT_EQ(read->GetComponentList()->GetCount(), 4);
    EXPECT_NE(dynamic_cast<GVGIndexScale*>(read->GetAxis(kBottom)->GetScale()), nullptr);
    EXPECT_NE(read->GetAxis(kLeft)->GetDisplay(), nullptr);
    EXPECT_NE(read->GetAxis(kLeft)->GetGridLines(), nullptr);
    EXPECT_EQ(read->GetAxis(kLeft)->GetTickMarks()->IsInverted(), 1);
    EXPECT_NE(read->GetAxis(kTop)->GetWatcher(), nullptr);
    // An axis without a scale has to come back without one, not with a default.
    EXPECT_EQ(read->GetAxis(kRight)->GetScale(), nullptr);
    // Positions are worked out while drawing, and this copy has not been drawn yet.
    for (const CPtrList& list : read->m_positions)
        EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(read->GetAxis(kLeft)->GetDisplay()->GetGraph(), &chart.graph);
    // It draws as the one it came from would: data, labels and grid lines.
    chart.Draw();
    EXPECT_FALSE(StrokesOf(chart.dc, 0x808000).empty()) << chart.Dump();
    EXPECT_FALSE(chart.Texts().empty());
}
