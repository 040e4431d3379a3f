/*
 * Checks how a display resolves its data window and ranges, runs the steps of a draw, keeps its
 * scales and stores its settings. StepDisplay swaps the scale, axis and data drawers for recorders
 * but still runs the real AutoRange, and Chart puts one into a graph. A draw prepares the display
 * unless the caller already did, runs the scales, then the axes and data in the order the flags
 * ask for, and finally empties the ranges it filled itself. The recorders copy what they see into
 * the display's members, so a test can check it once the draw is over. Tests that need the real
 * scales, or no drawing at all, use a plain GVGraphDisplay.
 */
#include "chart/display/DisplayBase.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/Graph.h"
#include "chart/display/GraphDisplay.h"
#include "core/StringList.h"
#include "gdi/RecordingDC.h"
#include "support/GraphTestSupport.h"

namespace {

// A display whose scale, axis and data drawers write what they see into a trace; each may
// run an action of the test.
class StepDisplay : public GVGraphDisplay {
public:
    // The action runs inside the scale step, so a change it makes to m_dataArea is in place when
    // the draw decides whether to go on to the axes and data.
    void DrawScales() override
    {
        m_trace.push_back("scales");
        if (m_onScales)
            m_onScales(*this);
    }
    void DrawAxes() override
    {
        m_trace.push_back("axes");
        m_axesDepth = m_graph->GetClipDepth();
    }
    // Everything is recorded before the action runs, so an action that throws still leaves the
    // trace, clip and range of that draw behind. The Y range has to be copied here because an
    // automatic one is emptied again by the end of the draw.
    void DrawData() override
    {
        m_trace.push_back("data");
        m_dataDepth = m_graph->GetClipDepth();
        DrawingDC()->GetClipBox(&m_dataClip);
        m_shownY = m_yDisplayRange;
        if (m_onData)
            m_onData(*this);
    }
    // Unlike the other overrides this one calls the base, so ranges are really computed. It first
    // saves the value range as it stands before rounding, which is the only point where a test can
    // see that range unrounded.
    void AutoRange() override
    {
        m_beforeAutoRangeY = m_yValueRange;
        GVGraphDisplay::AutoRange();
    }

    std::vector<std::string> m_trace;
    std::function<void(StepDisplay&)> m_onScales;
    std::function<void(StepDisplay&)> m_onData;
    // The start value of -1 cannot be a real depth, so a step that never ran is not mistaken for
    // one that ran with no clip saved.
    INT_PTR m_axesDepth = -1;
    INT_PTR m_dataDepth = -1;
    RECT m_dataClip{0, 0, 0, 0};
    CScale m_shownY;
    CScale m_beforeAutoRangeY;
};

// One StepDisplay of 200 x 100 in a graph. The display is handed over with AddComponent and is not
// deleted here; the pointer is kept only to set it up and read its records, and is good as long as
// the graph lives.
struct Chart {
    explicit Chart(int graphStyle, int axisStyle = GVGRAPH_AXIS_CLASSIC)
    {
        display = new StepDisplay;
        display->SetGraphStyleCode(graphStyle);
        display->SetAxisStyleCode(axisStyle);
        display->SetRect(RECT{0, 0, 200, 100});
        graph.AddComponent(display);
        graph.SetDoubleBuffering(FALSE);
    }
    // The device context lasts for this one call. Whatever a test wants to know about a draw must
    // come from the display or the graph, not from the context. Calling it twice gives two
    // separate draws on the same display.
    void Draw()
    {
        CRecordingDC dc(300, 200);
        graph.DrawGraph(&dc, nullptr);
    }
    GVGraph graph;
    StepDisplay* display;
};

// The no-axes flag drops the scales along with the axes, and data-first swaps only the last two
// steps. Comparing the whole trace also catches a step that runs twice.
TEST(DisplayBase, DrawRunsItsStepsInOrder)
{
    struct Case {
        const char* name;
        int flags;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"axes under the data", 0, {"scales", "axes", "data"}},
        {"data first", GVGRAPH_FLAG_DATA_FIRST, {"scales", "data", "axes"}},
        {"no axes", GVGRAPH_FLAG_NO_AXES, {"data"}},
        {"no axes, data first", GVGRAPH_FLAG_NO_AXES | GVGRAPH_FLAG_DATA_FIRST, {"data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart(GVGRAPH_STYLE_LINE);
        // Assigns the whole flag word instead of adding to it, so no flag set earlier can change
        // the order under test.
        chart.display->GetStyle()->m_flagWord = c.flags;
        chart.graph.SetValue(0, 0, 5.0, FALSE);
        chart.Draw();
        EXPECT_EQ(chart.display->m_trace, c.trace);
        // The data is drawn inside one more saved clip than the frame's, given back after.
        EXPECT_EQ(chart.display->m_dataDepth, 2);
        EXPECT_EQ(chart.graph.GetClipDepth(), 0);
    }
}

// Both cases fit one rule in whole numbers: the left and top edges move out by half the width plus
// 1, the right and bottom by half the width plus 2. For a line of 6 that is 4 and 5, so 10 becomes
// 6 and 110 becomes 115; for a line of 1 it is 1 and 2, giving 9 and 112.
TEST(DisplayBase, DataIsClippedToTheDataAreaWidenedByHalfTheLine)
{
    struct Case {
        const char* name;
        int lineWidth;
        RECT area;
        RECT clip;
    };
    const Case cases[] = {
        {"thin line", 1, {10, 20, 110, 80}, {9, 19, 112, 82}},
        {"line of 6", 6, {10, 20, 110, 80}, {6, 16, 115, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart(GVGRAPH_STYLE_LINE);
        chart.display->GetStyle()->m_lineWidth = c.lineWidth;
        chart.display->SetDataArea(c.area.left, c.area.top, c.area.right, c.area.bottom, TRUE);
        chart.Draw();
        EXPECT_EQ(chart.display->m_dataClip.left, c.clip.left);
        EXPECT_EQ(chart.display->m_dataClip.top, c.clip.top);
        EXPECT_EQ(chart.display->m_dataClip.right, c.clip.right);
        EXPECT_EQ(chart.display->m_dataClip.bottom, c.clip.bottom);
        // A fixed data area is not shrunk by the border and margins.
        EXPECT_EQ(chart.display->GetDataArea().left, c.area.left);
    }
}

// The size is tested twice: before the scales, where a side of 1 leaves the trace empty, and again
// after them, because scales take room from the area. A side of 2 is the smallest that passes. In
// the last case the left edge becomes 150 against a right edge of 100, so a plain width would be
// -50.
TEST(DisplayBase, DataAreaTooSmallDrawsNothingInside)
{
    struct Case {
        const char* name;
        RECT area;
        std::function<void(StepDisplay&)> inScales;  // what the scales do to the area
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"1 wide", {10, 10, 11, 50}, nullptr, {}},
        {"1 high", {10, 10, 50, 11}, nullptr, {}},
        {"2 x 2", {10, 10, 12, 12}, nullptr, {"scales", "axes", "data"}},
        {"scales take it all",
         {10, 10, 100, 100},
         [](StepDisplay& d) { d.m_dataArea.bottom = d.m_dataArea.top + 1; },
         {"scales"}},
        {"scales push the edges past each other",
         {10, 10, 100, 100},
         [](StepDisplay& d) { d.m_dataArea.left = d.m_dataArea.right + 50; },
         {"scales"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart(GVGRAPH_STYLE_SCATTER_INDEX);
        chart.graph.SetValue(0, 0, 1.0, FALSE);
        chart.graph.SetValue(1, 0, 7.0, FALSE);
        chart.display->SetDataArea(c.area.left, c.area.top, c.area.right, c.area.bottom, TRUE);
        // A null action is fine here, since DrawScales tests it before the call.
        chart.display->m_onScales = c.inScales;
        chart.Draw();
        EXPECT_EQ(chart.display->m_trace, c.trace);
        // An area whose edges crossed is left empty where they meet, never inside out.
        const RECT a = chart.display->GetDataArea();
        EXPECT_LE(a.left, a.right);
        EXPECT_LE(a.top, a.bottom);
        EXPECT_EQ(chart.graph.GetClipDepth(), 0);
        // Whatever stopped the draw, the ranges AutoRange filled for it are empty again, so
        // the next draw fills them afresh instead of taking them for ranges the caller set.
        EXPECT_TRUE(chart.display->m_bYRangeAuto);
        EXPECT_TRUE(chart.display->GetYDisplayRange().IsEmpty());
        EXPECT_TRUE(chart.display->GetXDisplayRange().IsEmpty());
    }
}

TEST(DisplayBase, LabelsThatLeaveNoRoomEndTheDraw)
{
    // Index and group texts of 2,000 characters, far wider than the 300 x 200 display: the
    // scales' measuring pass leaves no room for the data, so neither the scales' drawing pass
    // nor the data draw anything, and the data area is left empty, not inside out.
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
    };
    const Case cases[] = {
        {"classic scales", GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_CLASSIC},
        {"horizontal scales", GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_HORIZONTAL},
        {"platform scales", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SW},
        {"stage scales", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_STAGE_SE},
        {"group scales", GVGRAPH_STYLE_STRATA_VBAR_GROUP, GVGRAPH_AXIS_CLASSIC},
        {"Gantt scales", GVGRAPH_STYLE_GANTT, GVGRAPH_AXIS_GANTT},
    };
    const std::string text(2000, 'W');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        graph.SetDoubleBuffering(FALSE);
        for (int group = 0; group < 2; ++group) {
            for (int index = 0; index < 3; ++index)
                graph.SetValue(index, group, 5.0 + group + index, TRUE);
            graph.SetGroupText(group, text.c_str(), TRUE);
        }
        for (int index = 0; index < 3; ++index)
            graph.SetItemText(index, 0, text.c_str());
        // A plain display is needed because StepDisplay would replace the very scales whose
        // measuring is tested.
        auto* display = new GVGraphDisplay;
        display->SetGraphStyleCode(c.graphStyle);
        display->SetAxisStyleCode(c.axisStyle);
        display->SetRect(RECT{0, 0, 300, 200});
        display->SetFont(10, 0, "Arial");
        graph.AddComponent(display);
        CRecordingDC dc(300, 200);
        graph.DrawGraph(&dc, nullptr);
        const RECT a = display->GetDataArea();
        EXPECT_LE(a.left, a.right);
        EXPECT_LE(a.top, a.bottom);
        // Together with the text count below, this shows that the draw ended before any text was
        // put out or any entry was added to the feedback list.
        EXPECT_EQ(graph.GetFeedbackList()->GetCount(), 0);
        EXPECT_EQ(dc.GetLog().Count("ExtTextOut"), 0u);
    }
}

TEST(DisplayBase, AutoFilledRangesLastOneDrawEvenWhenADrawerThrows)
{
    Chart chart(GVGRAPH_STYLE_SCATTER_INDEX);
    chart.graph.SetValue(0, 0, 1.0, FALSE);
    chart.graph.SetValue(1, 0, 7.0, FALSE);
    // Throws from the last step, when the ranges are filled and the clips are saved, so both have
    // to be undone on the way out of the exception.
    chart.display->m_onData = [](StepDisplay&) { ThrowGraphException(7); };
    chart.Draw();  // the drawing cycle reports the exception
    EXPECT_TRUE(chart.display->GetYDisplayRange().IsEmpty());
    EXPECT_TRUE(chart.display->GetXDisplayRange().IsEmpty());
    EXPECT_EQ(chart.graph.GetClipDepth(), 0);

    // The next draw recomputes the Y range from the new data.
    chart.display->m_onData = nullptr;
    // If the range of the failed draw, made for the values 1 and 7, were still in force, the
    // maximum seen by the next draw would stay below 70.
    chart.graph.SetValue(1, 0, 70.0, FALSE);
    chart.Draw();
    EXPECT_GE(chart.display->m_shownY.m_max, 70.0);
}

// Setting a range turns automatic ranging off for that axis alone. X is set and keeps its maximum
// of 10 after the draw, while Y is filled for the draw and then emptied, so only the drawn range
// can still tell what Y was.
TEST(DisplayBase, CallerSetRangeSurvivesTheDrawAndAutoRangeDoesNot)
{
    Chart chart(GVGRAPH_STYLE_SCATTER_INDEX);
    chart.graph.SetValue(0, 0, 1.0, FALSE);
    chart.graph.SetValue(1, 0, 7.0, FALSE);
    chart.display->SetXDisplayRange(Range(0.0, 10.0));
    chart.Draw();
    EXPECT_FALSE(chart.display->GetXRangeAuto());
    EXPECT_TRUE(chart.display->GetYRangeAuto());
    EXPECT_FALSE(chart.display->GetXDisplayRange().IsEmpty());
    EXPECT_EQ(chart.display->GetXDisplayRange().m_max, 10.0);
    EXPECT_TRUE(chart.display->GetYDisplayRange().IsEmpty());
    // The drawn range keeps what the draw showed.
    const CScale drawn = chart.display->GetDrawnYRange();
    EXPECT_FALSE(drawn.IsEmpty());
    EXPECT_EQ(drawn.m_min, chart.display->m_shownY.m_min);
    EXPECT_EQ(drawn.m_max, chart.display->m_shownY.m_max);
}

// A bound of -1 means open: the first becomes 0, the last becomes the end of the data. The count
// is last - first + 1, so 2 to 5 gives 4, and the inverted 5 to 2 gives -2, which makes a counting
// loop run zero times. Bounds given by the caller are kept even past the data, so 0 to 99 counts
// 100 items.
TEST(DisplayBase, PrepareResolvesTheDataWindow)
{
    struct Case {
        const char* name;
        int firstIndex, lastIndex, firstGroup, lastGroup;
        // In the rows below, the resolved last index comes before the resolved first one, while
        // for groups the first comes before the last.
        int indexCount, resolvedLastIndex, resolvedFirstIndex;
        int groupCount, resolvedFirstGroup, resolvedLastGroup;
    };
    const Case cases[] = {
        {"everything", -1, -1, -1, -1, 10, 9, 0, 3, 0, 2},
        {"a window", 2, 5, 1, 1, 4, 5, 2, 1, 1, 1},
        {"from an index on", 7, -1, 2, -1, 3, 9, 7, 1, 2, 2},
        {"window past the data", 0, 99, 0, 9, 100, 99, 0, 10, 0, 9},
        // A last index before the first: an empty window, nothing negative to loop over.
        {"inverted", 5, 2, 0, -1, -2, 2, 5, 3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart(GVGRAPH_STYLE_LINE);
        // Only group 1 has 10 items, the others have 4. The open last index still resolves to 9
        // when the window holds group 2 alone, so it comes from the longest group of the graph and
        // not from the groups watched.
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < (g == 1 ? 10 : 4); ++i)
                chart.graph.SetValue(i, g, i + g, FALSE);
        chart.display->SetDataWindow(c.firstIndex, c.lastIndex, c.firstGroup, c.lastGroup);
        chart.display->Prepare();
        const StepDisplay& d = *chart.display;
        EXPECT_EQ(d.m_indexCount, c.indexCount);
        EXPECT_EQ(d.m_resolvedLastIndex, c.resolvedLastIndex);
        EXPECT_EQ(d.m_resolvedFirstIndex, c.resolvedFirstIndex);
        EXPECT_EQ(d.m_groupCount, c.groupCount);
        EXPECT_EQ(d.m_resolvedFirstGroup, c.resolvedFirstGroup);
        EXPECT_EQ(d.m_resolvedLastGroup, c.resolvedLastGroup);
        EXPECT_TRUE(d.m_bPrepared);
    }
}

// A single value is widened by one hundredth of its size, away from zero: 5 gives 5 to 5.05 and -5
// gives -5.05 to -5. For zero that share would be zero as well, so it gets 0 to 1, the same range
// as a chart without values.
TEST(DisplayBase, ARangeWithoutWidthIsWidenedBeforeRounding)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        double min, max;
    };
    const Case cases[] = {
        {"all 5", {5, 5, 5}, 5.0, 5.05},
        {"all 0", {0, 0}, 0.0, 1.0},
        {"no value", {}, 0.0, 1.0},
        {"all -5", {-5, -5}, -5.05, -5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart(GVGRAPH_STYLE_LINE);
        for (size_t i = 0; i < c.values.size(); ++i)
            chart.graph.SetValue(static_cast<int>(i), 0, c.values[i], FALSE);
        // Prepare alone reaches AutoRange, so the range can be checked without a draw.
        chart.display->Prepare();
        EXPECT_DOUBLE_EQ(chart.display->m_beforeAutoRangeY.m_min, c.min);
        EXPECT_DOUBLE_EQ(chart.display->m_beforeAutoRangeY.m_max, c.max);
    }
}

// A draw uses up the preparation made for it. Data changed between Prepare and the draw is
// therefore not reflected in the ranges until the following draw: the span still fits the value 5
// first, and 500 only after the second draw.
TEST(DisplayBase, CallerPreparedDrawPreparesOnce)
{
    Chart chart(GVGRAPH_STYLE_LINE);
    chart.graph.SetValue(0, 0, 5.0, FALSE);
    chart.display->Prepare();
    chart.graph.SetValue(0, 0, 500.0, FALSE);
    chart.Draw();
    // The draw used the preparation made before the change ...
    EXPECT_LT(chart.display->GetYSpan(), 100.0);
    EXPECT_FALSE(chart.display->m_bPrepared);
    // ... and the next draw prepares afresh.
    chart.Draw();
    EXPECT_GE(chart.display->GetYSpan(), 500.0);
}

// The style carries a changed mark that makes the next draw throw away scales and ticks and is
// then cleared. Setting the code a style already has does not raise it, so scales survive such a
// call.
TEST(DisplayBase, ChangedStyleDeletesTheScales)
{
    struct Case {
        const char* name;
        std::function<void(GVGDisplayBase&)> change;
        bool deleted;
    };
    const Case cases[] = {
        {"no change", [](GVGDisplayBase&) {}, false},
        {"graph style", [](GVGDisplayBase& d) { d.SetGraphStyleCode(GVGRAPH_STYLE_VBAR); }, true},
        {"axis style", [](GVGDisplayBase& d) { d.SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC_3D); }, true},
        {"log flag", [](GVGDisplayBase& d) { d.GetStyle()->SetLogFlag(TRUE); }, true},
        {"same graph style again", [](GVGDisplayBase& d) { d.SetGraphStyleCode(GVGRAPH_STYLE_LINE); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart(GVGRAPH_STYLE_LINE);
        chart.Draw();  // the first draw clears the mark of the new display
        // The scale and the tick are added only after the first draw, which would have deleted
        // them because of the new display's mark. StepDisplay builds no scales of its own, so a
        // null scale later can only mean this one was deleted.
        auto* scale = new GVGraphLabelBlock;
        chart.display->SetYScale(scale);
        chart.display->GetYTickList()->AddTail(new POINT{1, 2});
        c.change(*chart.display);
        chart.Draw();
        EXPECT_EQ(chart.display->GetYScale() == nullptr, c.deleted);
        EXPECT_EQ(chart.display->GetYTickList()->IsEmpty(), c.deleted);
        EXPECT_FALSE(chart.display->GetStyle()->m_changed);
    }
}

// The display takes over the label blocks and tick points given to it as plain pointers. It
// deletes them when they are replaced, in DeleteScales, or at its own end, so a caller must not
// delete them or hand in the same one twice.
TEST(DisplayBase, ScaleOwnershipAndTickLists)
{
    GVGraphDisplay d;
    d.SetXScale(new GVGraphLabelBlock);
    d.SetXScale(new GVGraphLabelBlock);  // the first one is deleted
    d.SetLabelBlock(new GVGraphLabelBlock);
    d.GetXTickList()->AddTail(new POINT{1, 1});
    d.GetZTickList()->AddTail(new POINT{2, 2});
    // Cleared first, so that the flag found set below must come from DeleteScales and not from the
    // setters above.
    d.m_modified = FALSE;
    d.DeleteScales();
    EXPECT_EQ(d.GetXScale(), nullptr);
    EXPECT_EQ(d.GetLabelBlock(), nullptr);
    EXPECT_TRUE(d.GetXTickList()->IsEmpty());
    EXPECT_TRUE(d.GetZTickList()->IsEmpty());
    EXPECT_TRUE(d.m_modified);
    // Freeing a null list is allowed and does nothing.
    d.FreeList(nullptr);
    // What is left at the end is deleted with the display (the sanitizer sees any leak).
    d.SetYScale(new GVGraphLabelBlock);
    d.GetYTickList()->AddTail(new POINT{3, 3});
}

// The last argument drives the flag both ways: TRUE sets it and FALSE takes it off again. The
// rectangle is stored in either case.
TEST(DisplayBase, SetDataAreaSetsTheFixedFlag)
{
    GVGraphDisplay d;
    d.SetDataArea(1, 2, 3, 4, TRUE);
    EXPECT_TRUE(d.HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA));
    EXPECT_EQ(d.GetDataArea().bottom, 4);
    d.SetDataArea(5, 6, 7, 8, FALSE);
    EXPECT_FALSE(d.HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA));
    EXPECT_EQ(d.GetDataArea().left, 5);
}

// The result is minus the height divided by 25 in whole numbers, cut toward zero: 250 gives -10,
// 99 gives -3, and 24 gives 0. In GDI a negative font height asks for a character height and 0 for
// the default size. An inverted area turns the sign round, so -50 gives 2.
TEST(DisplayBase, FontHeightIsATwentyFifthOfTheDataArea)
{
    struct Case {
        const char* name;
        int height;
        int fontHeight;
    };
    const Case cases[] = {{"250 high", 250, -10}, {"24 high", 24, 0}, {"99 high", 99, -3}, {"inverted", -50, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDisplay d;
        d.SetDataArea(0, 0, 100, c.height, TRUE);
        EXPECT_EQ(d.GetFontHeight(), c.fontHeight);
    }
}

TEST(DisplayBase, TickStringsRunFromZeroToTheSpan)
{
    struct Case {
        const char* name;
        double span;
        double step;
        std::vector<std::string> texts;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"steps of 25", 100.0, 25.0, {"0", "25", "50", "75", "100"}},
        {"a step past the span", 0.5, 1.0, {"0"}},
        {"fractions", 1.0, 0.5, {"0", "0.5", "1"}},
        // Bad steps and spans end at once instead of running without end.
        {"zero step", 10.0, 0.0, {}},
        {"negative step", 10.0, -1.0, {}},
        {"infinite span", inf, 1.0, {}},
        {"NaN step", 10.0, std::nan(""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDisplay d;
        d.m_ySpan = c.span;
        CStringList list;
        // Outside a draw the call throws chart exception 18. It must also leave the list empty,
        // because the same list is filled next and compared as a whole.
        EXPECT_EQ(ChartExceptionCode([&] { d.GetTickStrings(c.step, &list); }), 18);  // not drawing
        // Null arguments are enough here: this only puts the display into its drawing state, which
        // GetTickStrings demands.
        d.BeginDraw(nullptr, nullptr);
        d.GetTickStrings(c.step, &list);
        std::vector<std::string> got;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            got.emplace_back(static_cast<LPCSTR>(list.GetNext(pos)));
        EXPECT_EQ(got, c.texts);
    }
    // A step far below the span gives many texts, but a bounded number.
    GVGraphDisplay d;
    // The span divided by the step would be 1e600, beyond the range of a double, so the number of
    // ticks cannot rest on that quotient alone. The test asks for at least one text and fewer than
    // a million.
    d.m_ySpan = 1e300;
    d.BeginDraw(nullptr, nullptr);
    CStringList list;
    d.GetTickStrings(1e-300, &list);
    EXPECT_GT(list.GetCount(), 0);
    EXPECT_LT(list.GetCount(), 1000000);
}

// For a span above 1 the magnitude is a tenth of its leading power of ten: 250 has 100 and gives
// 10. From 1 downward it is a hundredth: 0.5 has 0.1 and gives 0.001. Spans with no leading power
// end at a fixed value, 0.1 for infinity and 0.01 for zero, negative and NaN.
TEST(DisplayBase, TickMagnitude)
{
    struct Case {
        const char* name;
        double span;
        double magnitude;
    };
    const Case cases[] = {
        {"250", 250.0, 10.0},
        {"5", 5.0, 0.1},
        {"0.5", 0.5, 0.001},
        {"10", 10.0, 1.0},
        {"1", 1.0, 0.01},
        {"small", 0.002, 1e-5},
        {"zero ends at once", 0.0, 0.01},
        {"negative ends at once", -3.0, 0.01},
        {"infinite ends at once", std::numeric_limits<double>::infinity(), 0.1},
        {"NaN ends at once", std::nan(""), 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDisplay d;
        d.m_ySpan = c.span;
        // Comparing the quotient with 1 makes the tolerance relative, so 1e-5 is held as tightly
        // as 10.
        EXPECT_NEAR(d.GetTickMagnitude() / c.magnitude, 1.0, 1e-9);
    }
}

// Each limit and edge has its own value, so two fields stored or read in the wrong order would
// show. The Y display range is set before writing; otherwise finding it empty after reading would
// prove nothing.
TEST(DisplayBase, ArchiveRecordKeepsLimitsAndDataArea)
{
    GVGraphDisplay written;
    written.SetYMaximum(80.0);
    written.SetYMinimum(-5.5);
    written.SetXMaximum(3.0);
    written.SetXMinimum(1.0);
    written.SetDataArea(11, 22, 333, 444, FALSE);
    written.SetYDisplayRange(Range(1.0, 2.0));  // not stored
    GVGraphDisplay read;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.GetYMaximum(), 80.0);
    EXPECT_EQ(read.GetYMinimum(), -5.5);
    EXPECT_EQ(read.GetXMaximum(), 3.0);
    EXPECT_EQ(read.GetXMinimum(), 1.0);
    const RECT area = read.GetDataArea();
    EXPECT_EQ(area.left, 11);
    EXPECT_EQ(area.top, 22);
    EXPECT_EQ(area.right, 333);
    EXPECT_EQ(area.bottom, 444);
    EXPECT_TRUE(read.GetYDisplayRange().IsEmpty());
}

TEST(DisplayBase, NoneDrawsThePictureOnlyWhenAsked)
{
    struct Case {
        const char* name;
        int flags;
        size_t blits;
    };
    const Case cases[] = {{"plain", 0, 0}, {"with the picture", GVGRAPH_FLAG_NONE_BITMAP, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        auto* d = new GVGraphDisplay;
        d->SetGraphStyleCode(GVGRAPH_STYLE_NONE);
        d->SetAxisStyleCode(GVGRAPH_AXIS_NONE);
        d->GetStyle()->m_flagWord = c.flags | GVGRAPH_FLAG_FIXED_DATA_AREA;
        // The area is 101 wide and high, so its centre falls on a half pixel and the expected
        // position also pins the rounding down.
        d->SetDataArea(100, 50, 201, 151, TRUE);
        graph.AddComponent(d);
        graph.SetDoubleBuffering(FALSE);
        CRecordingDC dc(300, 200);
        graph.DrawGraph(&dc, nullptr);
        const auto blits = dc.GetLog().Find("BitBlt");
        // This has to stop the test on a mismatch, because the lines below index the first blit.
        ASSERT_EQ(blits.size(), c.blits) << dc.GetLog().Dump();
        if (c.blits != 0) {
            // Centred: 50 + 100 - 24 and 50 + 50 - 24, 48 x 48.
            EXPECT_EQ(blits[0]->ints[0], 126);
            EXPECT_EQ(blits[0]->ints[1], 76);
            EXPECT_EQ(blits[0]->ints[2], 48);
            EXPECT_EQ(blits[0]->ints[3], 48);
        }
    }
}

// The hidden group's 500 would push the span far past 100. The largest value before rounding is 8,
// from the visible group, and all three steps still run, so hiding one group does not stop the
// drawing of the rest.
TEST(DisplayBase, HiddenGroupIsLeftOutOfTheRange)
{
    Chart chart(GVGRAPH_STYLE_LINE);
    chart.graph.SetValue(0, 0, 5.0, FALSE);
    chart.graph.SetValue(1, 0, 8.0, FALSE);
    chart.graph.SetValue(0, 1, 500.0, FALSE);
    chart.graph.GetGroup(1, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
    chart.Draw();
    EXPECT_EQ(chart.display->m_trace, (std::vector<std::string>{"scales", "axes", "data"}));
    EXPECT_LT(chart.display->GetYSpan(), 100.0);
    EXPECT_EQ(chart.display->m_beforeAutoRangeY.m_max, 8.0);
}

}  // namespace

namespace {

// Stores a whole chart, so the display has to be rebuilt from the component list of the graph and
// not read into an object that already exists. The fixed-area flag must come back too, or the next
// draw would not keep the stored area as it is.
TEST(DisplayBase, ChartArchiveKeepsItsDisplay)
{
    GVGraph written;
    auto* display = new GVGraphDisplay;
    display->SetGraphStyleCode(GVGRAPH_STYLE_SCATTER_GROUP);
    display->SetAxisStyleCode(GVGRAPH_AXIS_SCATTER);
    display->SetYMaximum(12.5);
    display->SetDataArea(1, 2, 3, 4, TRUE);
    written.AddComponent(display);
    GVGraph read;
    ArchiveRoundTrip(written, read);
    ASSERT_EQ(read.GetComponentList()->GetCount(), 1);
    // The cast gives null if the component came back as another class, and the assertion after it
    // stops the test before the pointer is used.
    auto* back = dynamic_cast<GVGraphDisplay*>(read.FindComponentByKind(0, GVGraphComponent::kDisplay));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetGraphStyleCode(), GVGRAPH_STYLE_SCATTER_GROUP);
    EXPECT_EQ(back->GetAxisStyleCode(), GVGRAPH_AXIS_SCATTER);
    EXPECT_EQ(back->GetYMaximum(), 12.5);
    EXPECT_TRUE(back->HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA));
    EXPECT_EQ(back->GetDataArea().right, 3);
}

}  // namespace
