/*
 * Checks GVGAxisManager, which keeps six child parts at fixed places and fills a place without a
 * part with a plain component. The kParts table lets one test body run the same checks on the six
 * kinds of part, and later tests go through layout, measuring, drawing and archiving. Parts are
 * handed over as raw pointers: the axis owns a part once it takes it, and the graph owns an axis
 * added to it. Tests that measure or draw without TextChart::Draw must set the graph's m_pDC
 * themselves and clear it afterwards. The archive tests write records field by field, then check
 * why a record is refused and what the reader still holds.
 */
#include "chart/compound/AxisManager.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "chart/compound/CompoundDisplay.h"
#include "chart/data/Graph.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabel.h"
#include "core/Archive.h"
#include "core/ArchiveException.h"
#include "core/MemFile.h"
#include "core/PtrList.h"
#include "gdi/DC.h"
#include "support/GraphTestSupport.h"
#include "support/TextChart.h"

namespace {

using Place = GVGAxisManager::Place;

// One kind of part: how to make it, install it, read it back and take it out.
struct PartKind {
    const char* name;
    // Index into the axis's child list, used with GetChildAt to look at the place whether a part
    // or a placeholder stands there.
    Place place;
    // Returns a new object that nobody owns yet, so each call must be followed by an install that
    // takes it.
    std::function<GVGraphComponent*()> make;
    // Casts down with static_cast and checks nothing, so pass only a part that came from make of
    // the same row.
    std::function<void(GVGAxisManager&, GVGraphComponent*)> install;
    std::function<GVGraphComponent*(GVGAxisManager&)> get;
    // With FALSE the part goes back to the caller, who must then delete it; with TRUE the axis
    // deletes it and the result is null.
    std::function<GVGraphComponent*(GVGAxisManager&, BOOL)> remove;
    // Gives the address of the axis's own flag, so a read through it shows the value at that
    // moment, before or after an install.
    int* (*flag)(GVGAxisManager&);
};

// The functions in a row must all concern the same place, since the tests mix them freely: they
// install through one, read through another and look at the child list through place.
const PartKind kParts[] = {
    {"scale", GVGAxisManager::kScalePlace, [] { return new GVGDecimalScale; },
     [](GVGAxisManager& a, GVGraphComponent* p) { a.SetScale(static_cast<GVGDecimalScale*>(p)); },
     [](GVGAxisManager& a) -> GVGraphComponent* { return a.GetScale(); },
     [](GVGAxisManager& a, BOOL d) { return a.RemoveScale(d); }, [](GVGAxisManager& a) { return &a.m_bHasScale; }},
    {"tick marks", GVGAxisManager::kTickMarksPlace, [] { return new GVGTickMarks; },
     [](GVGAxisManager& a, GVGraphComponent* p) { a.SetTickMarks(static_cast<GVGTickMarks*>(p)); },
     [](GVGAxisManager& a) -> GVGraphComponent* { return a.GetTickMarks(); },
     [](GVGAxisManager& a, BOOL d) { return a.RemoveTickMarks(d); },
     [](GVGAxisManager& a) { return &a.m_bHasTickMarks; }},
    {"grid lines", GVGAxisManager::kGridLinesPlace, [] { return new GVGGridLines; },
     [](GVGAxisManager& a, GVGraphComponent* p) { a.SetGridLines(static_cast<GVGGridLines*>(p)); },
     [](GVGAxisManager& a) -> GVGraphComponent* { return a.GetGridLines(); },
     [](GVGAxisManager& a, BOOL d) { return a.RemoveGridLines(d); },
     [](GVGAxisManager& a) { return &a.m_bHasGridLines; }},
    {"watcher", GVGAxisManager::kWatcherPlace, [] { return new GVGDataWatcher; },
     [](GVGAxisManager& a, GVGraphComponent* p) { a.SetWatcher(static_cast<GVGDataWatcher*>(p)); },
     [](GVGAxisManager& a) -> GVGraphComponent* { return a.GetWatcher(); },
     [](GVGAxisManager& a, BOOL d) { return a.RemoveWatcher(d); }, [](GVGAxisManager& a) { return &a.m_bHasWatcher; }},
    {"display", GVGAxisManager::kDisplayPlace, [] { return new GVGraphDisplay; },
     [](GVGAxisManager& a, GVGraphComponent* p) { a.SetDisplay(static_cast<GVGraphDisplay*>(p)); },
     [](GVGAxisManager& a) -> GVGraphComponent* { return a.GetDisplay(); },
     [](GVGAxisManager& a, BOOL d) { return a.RemoveDisplay(d); }, [](GVGAxisManager& a) { return &a.m_bHasDisplay; }},
    {"title", GVGAxisManager::kTitlePlace, [] { return new GVGraphLabel; },
     [](GVGAxisManager& a, GVGraphComponent* p) { a.SetAxisTitle(static_cast<GVGraphLabel*>(p)); },
     [](GVGAxisManager& a) -> GVGraphComponent* { return a.GetAxisTitle(); },
     [](GVGAxisManager& a, BOOL d) { return a.RemoveAxisTitle(d); }, [](GVGAxisManager& a) { return &a.m_bHasTitle; }},
};

// Compares the runtime class for equality, so a part of a derived class does not pass as a
// placeholder. The placeholder must also be marked as owned and have no border, shadow or frame
// fill, or an empty place would paint something.
bool IsPlaceholderAt(GVGAxisManager& axis, int place)
{
    GVGraphComponent* c = axis.GetChildAt(place);
    return c != nullptr && c->GetRuntimeClass() == RUNTIME_CLASS(GVGraphComponent) && c->m_managed == 1 &&
           c->GetStyle()->BorderStyle() == GVBorder::kNone && c->GetStyle()->ShadowCode() == GVShadow::kNone &&
           c->GetStyle()->FrameFillKind() == GVFill::kFrameNone;
}

}  // namespace

TEST(AxisManager, StartsWithSixPlaceholders)
{
    GVGAxisManager axis;
    EXPECT_EQ(axis.GetKindId(), GVGraphComponent::kAxisManager);
    EXPECT_EQ(axis.IsTwoPass(), 0);
    // The loop below reads the children by place, so a wrong count has to stop the test here.
    ASSERT_EQ(axis.GetComponentList()->GetCount(), GVGAxisManager::kPlaceCount);
    for (const PartKind& k : kParts) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(IsPlaceholderAt(axis, k.place));
        // The getter hides the placeholder: the child list has an object at this place, yet the
        // caller gets null.
        EXPECT_EQ(k.get(axis), nullptr);
        EXPECT_EQ(*k.flag(axis), 0);
    }
    axis.Layout();  // nothing to lay out without a scale
    EXPECT_EQ(axis.GetAxisWidth(), 0);
    EXPECT_EQ(axis.GetAxisHeight(), 0);
}

TEST(AxisManager, InstallsAndRemovesEachPart)
{
    for (const PartKind& k : kParts) {
        SCOPED_TRACE(k.name);
        // The graph owns the axis and deletes it at the end of each round, so every kind of part
        // starts with a fresh axis. Objects declared further down, such as other and removed, are
        // destroyed before the graph.
        GVGraph graph;
        auto* axis = new GVGAxisManager;
        graph.AddComponent(axis);

        GVGraphComponent* part = k.make();
        // A part with a custom shadow: the axis takes it all the same.
        part->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kLineColor, static_cast<GVShadow>(15),
                                                                 GVFill::kFrameSolid);
        k.install(*axis, part);
        EXPECT_EQ(k.get(*axis), part);
        EXPECT_EQ(axis->GetChildAt(k.place), part);
        EXPECT_EQ(*k.flag(*axis), 1);
        EXPECT_EQ(part->m_managed, 1);
        // The axis was already in the graph when the part came, so installing must pass the graph
        // on to the part.
        EXPECT_EQ(part->GetGraph(), &graph);
        // Installing the part in place keeps it; a second part replaces (and deletes) it.
        k.install(*axis, part);
        // If the axis treated the same pointer as a replacement, it would delete the part it is
        // about to keep, and this getter would return a dangling pointer.
        EXPECT_EQ(k.get(*axis), part);
        GVGraphComponent* second = k.make();
        // From here on part points to a deleted object and must not be used again.
        k.install(*axis, second);
        EXPECT_EQ(k.get(*axis), second);
        // A part that another axis holds stays with it.
        GVGAxisManager other;
        // The refusal matters for ownership: if both axes held second, both destructors would
        // delete it. The getter of other therefore still gives null, and the first axis keeps its
        // six children.
        k.install(other, second);
        EXPECT_EQ(k.get(other), nullptr);
        EXPECT_EQ(axis->GetComponentList()->GetCount(), GVGAxisManager::kPlaceCount);

        // FALSE passes ownership to the test, and the unique_ptr deletes the part at the end of
        // the round.
        std::unique_ptr<GVGraphComponent> removed(k.remove(*axis, FALSE));
        EXPECT_EQ(removed.get(), second);
        // A part that was given back is no longer marked as owned, which is what lets another
        // owner take it.
        EXPECT_EQ(second->m_managed, 0);
        EXPECT_EQ(k.get(*axis), nullptr);
        EXPECT_EQ(*k.flag(*axis), 0);
        EXPECT_TRUE(IsPlaceholderAt(*axis, k.place));
        // The placeholder put in for the removed part must know the graph as well, just as the
        // part did.
        EXPECT_EQ(axis->GetChildAt(k.place)->GetGraph(), &graph);
        EXPECT_EQ(k.remove(*axis, FALSE), nullptr);  // nothing left to take
        // Taken out and deleted at once.
        k.install(*axis, k.make());
        // The part is already deleted when the call returns, so null is the only result that
        // leaves the caller no dangling pointer.
        EXPECT_EQ(k.remove(*axis, TRUE), nullptr);
        EXPECT_EQ(k.get(*axis), nullptr);
        EXPECT_EQ(axis->GetComponentList()->GetCount(), GVGAxisManager::kPlaceCount);
    }
}

TEST(AxisManager, InstalledPartsDrawNoFrameOfTheirOwn)
{
    GVGAxisManager axis;
    auto* scale = new GVGDecimalScale;
    auto* title = new GVGraphLabel;
    auto* display = new GVGraphDisplay;
    // Bits of the frame word beside its three fields: they stay.
    constexpr int kOtherBits = 0x70000000;
    // All three parts start with a border, a shadow and a fill, plus the extra bits, so a field
    // that an install forgets to clear shows up in the comparisons below.
    for (GVGraphComponent* c : {static_cast<GVGraphComponent*>(scale), static_cast<GVGraphComponent*>(title),
                                static_cast<GVGraphComponent*>(display)})
        c->GetStyle()->m_frameStyle = kOtherBits |
                                      GVGraphStyle::FrameWord(GVBorder::kGrooveThick, static_cast<GVShadow>(5),
                                                              GVFill::kFrameHorizontal);
    display->GetStyle()->SetLabelStyle(GVLabelStyle::kMoveOverlapping);
    axis.SetScale(scale);
    axis.SetAxisTitle(title);
    axis.SetDisplay(display);
    // One comparison proves two things: the border, shadow and fill fields went to zero, and the
    // bits 0x70000000 came through. Writing a plain 0 to the word would fail here.
    EXPECT_EQ(scale->GetStyle()->m_frameStyle, kOtherBits);
    EXPECT_EQ(title->GetStyle()->m_frameStyle, kOtherBits);
    EXPECT_EQ(display->GetStyle()->m_frameStyle, kOtherBits);
    // Installing a display also resets the label style that was set on it above.
    EXPECT_EQ(display->GetStyle()->LabelStyle(), GVLabelStyle::kNone);
    // The test sets none of these four flags itself. The display has to carry them once it is
    // installed, because ticks and grid lines are parts of the axis.
    for (int own : {GVGRAPH_FLAG_NO_Y_TICKS, GVGRAPH_FLAG_NO_X_TICKS, GVGRAPH_FLAG_NO_Y_GRID, GVGRAPH_FLAG_NO_X_GRID})
        EXPECT_TRUE(display->GetStyle()->HasFlag(own)) << own;
}

TEST(AxisManager, ForwardsSideRangeAndWindow)
{
    GVGAxisManager axis;
    auto* scale = new GVGIndexScale;
    auto* ticks = new GVGTickMarks;
    axis.SetScale(scale);
    axis.SetTickMarks(ticks);
    axis.SetSide(1);
    // One side value reaches two parts under different names: the scale takes it as its label side
    // and the tick marks as being inverted.
    EXPECT_EQ(scale->GetLabelSide(), 1);
    EXPECT_EQ(ticks->IsInverted(), 1);
    axis.SetMinimum(-3.0);
    axis.SetMaximum(9.0);
    EXPECT_EQ(scale->GetMinimum(), -3.0);
    EXPECT_EQ(scale->GetMaximum(), 9.0);
    // The setters above may have marked the axis as modified. Clearing the mark here makes the
    // check at the end speak for SetDataWindow alone.
    axis.m_modified = FALSE;
    axis.SetDataWindow(2, 7, 1, 3);
    // Only two of the six places hold real parts here, so the loop also shows that placeholders
    // receive the window.
    for (int place = 0; place < GVGAxisManager::kPlaceCount; ++place) {
        SCOPED_TRACE(place);
        // The outputs start at 0, a value none of the checks expects, so a call that writes
        // nothing fails.
        int first = 0, last = 0, firstGroup = 0, lastGroup = 0;
        axis.GetChildAt(place)->GetDataWindow(&first, &last, &firstGroup, &lastGroup);
        EXPECT_EQ(first, 2);
        EXPECT_EQ(last, 7);
        EXPECT_EQ(firstGroup, 1);
        EXPECT_EQ(lastGroup, 3);
    }
    // The window is its parts': the axis keeps none of its own.
    int first = 0, last = 0, firstGroup = 0, lastGroup = 0;
    axis.GetDataWindow(&first, &last, &firstGroup, &lastGroup);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(firstGroup, -1);
    EXPECT_EQ(lastGroup, -1);
    EXPECT_FALSE(axis.m_modified);
    // A plain label block takes no line or range.
    GVGAxisManager plain;
    // SetScale accepts a label block that has no line and no range, so the calls that follow must
    // pass over it without casting it to a scale type it is not.
    plain.SetScale(new GVGraphLabelBlock);
    plain.SetMinimum(1.0);
    plain.SetSide(1);
    plain.Layout();
    POINT start{0, 0};
    // The axis has no point of its own to offer here, so x stays 0.
    EXPECT_EQ(plain.GetStartPoint(&start)->x, 0);
}

TEST(AxisManager, MeasuresTheRoomItNeeds)
{
    struct Case {
        // Parts simply add up. In the first case the labels are 50 - 10 = 40 wide and 114 - 100 =
        // 14 high, and ticks of 5 add to both directions, which gives 45 by 19.
        const char* name;
        RECT labels;     // the scale's bounding rectangle; empty: no scale
        int tickLength;  // 0: no tick marks
        const char* title;
        int width;
        int height;
    };
    // The 12-pixel test font: "Volts" is 5 characters of 6 pixels, 12 high, in a frame of the
    // label's margins.
    const Case cases[] = {
        {"labels 14 high, ticks of 5, no title", {10, 100, 50, 114}, 5, nullptr, 45, 19},
        {"labels only", {0, 0, 30, 20}, 0, nullptr, 30, 20},
        {"ticks only", {0, 0, 0, 0}, 7, nullptr, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGAxisManager axis;
        // A right edge of 0 stands for a case without a scale, so a case with labels needs a
        // nonzero right edge.
        if (c.labels.right != 0) {
            auto* scale = new GVGDecimalScale;
            // The rectangle is set directly, so this part of the test needs no graph, no device
            // context and no earlier draw.
            scale->m_boundingRect = c.labels;
            axis.SetScale(scale);
        }
        if (c.tickLength != 0) {
            auto* ticks = new GVGTickMarks;
            ticks->SetTickLength(c.tickLength);
            axis.SetTickMarks(ticks);
        }
        EXPECT_EQ(axis.GetAxisWidth(), c.width);
        EXPECT_EQ(axis.GetAxisHeight(), c.height);
    }
    // A title adds its frame: its full height, and 6/5 of its width.
    TextChart chart;
    auto* axis = new GVGAxisManager;
    chart.graph.AddComponent(axis);
    auto* title = new GVGraphLabel;
    title->SetFont(-12, 0, kTestFace);
    title->SetAnnotationText("Volts");
    axis->SetAxisTitle(title);
    // Measuring the title needs a device context for its text, and outside a draw the graph has
    // none. It is cleared again as soon as both sizes are known.
    chart.graph.m_pDC = &chart.dc;
    const int width = axis->GetAxisWidth();
    const int height = axis->GetAxisHeight();
    chart.graph.m_pDC = nullptr;
    SIZE extent{0, 0};
    title->GetExtent(&extent);
    // The text alone takes 5 * 6 = 30 pixels, so anything above that comes from the label's
    // margins.
    EXPECT_GT(extent.cx, 30);
    // The product comes before the integer division, and the order matters: a frame 32 wide gives
    // 192 / 5 = 38, while 32 / 5 * 6 would give 36.
    EXPECT_EQ(width, extent.cx * 6 / 5);
    EXPECT_EQ(height, extent.cy);
    // Measuring must not leave the title marked as drawing.
    EXPECT_FALSE(title->IsDrawing());
}

TEST(AxisManager, TickLengthSetsTheLabelGapOnPrinters)
{
    struct Case {
        const char* name;
        // 0 selects the chart's own screen context instead of a printer.
        int dpi;
        POINT end;
        // Tick length times device scale times 1.25. The test never sets a length, so 5 is what
        // new tick marks start with. The scale is the resolution over 96: 600 / 96 = 6.25 gives a
        // margin of 39.0625, and 300 / 96 = 3.125 gives 19.53125.
        double margin;
    };
    const Case cases[] = {
        {"screen", 0, {300, 200}, 5 * 1.25},
        {"600 dpi printer, horizontal axis", 600, {300, 200}, 5 * 6.25 * 1.25},
        {"300 dpi printer, vertical axis", 300, {100, 20}, 5 * 3.125 * 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        // Declared outside the condition because the graph points to it until Layout has returned.
        CDC printer;
        if (c.dpi != 0) {
            ASSERT_TRUE(printer.CreatePrinterDC(c.dpi, 400, 300));
        }
        auto* axis = new GVGAxisManager;
        chart.graph.AddComponent(axis);
        auto* scale = new GVGDecimalScale;
        axis->SetScale(scale);
        axis->SetTickMarks(new GVGTickMarks);
        // The start stays at (100, 200) in every case, so the end point alone decides the
        // direction: (300, 200) is horizontal and (100, 20) vertical.
        axis->SetStartPoint(100, 200);
        axis->SetEndPoint(c.end.x, c.end.y);
        chart.graph.m_pDC = c.dpi != 0 ? &printer : static_cast<CDC*>(&chart.dc);
        // Layout alone has to set the margin and pass the line's end points to the scale; nothing
        // is drawn in this test.
        axis->Layout();
        chart.graph.m_pDC = nullptr;
        EXPECT_DOUBLE_EQ(scale->m_horzMargin, c.margin);
        EXPECT_EQ(scale->GetStart().x, 100);
        EXPECT_EQ(scale->GetEnd().y, c.end.y);
        EXPECT_FALSE(scale->IsDrawing());
    }
}

TEST(AxisManager, TicksAndGridLinesLetGoOfAScaleThatLeaves)
{
    TextChart chart;
    auto* axis = new GVGAxisManager;
    chart.graph.AddComponent(axis);
    auto* scale = new GVGDecimalScale;
    scale->SetFont(-12, 0, kTestFace);
    axis->SetScale(scale);
    axis->SetTickMarks(new GVGTickMarks);
    axis->SetGridLines(new GVGGridLines);
    axis->SetMaximum(10.0);
    axis->SetStartPoint(20, 250);
    axis->SetEndPoint(380, 250);
    // Drawing is what connects the parts: the scale fills its position list, and the axis hands
    // that list to the tick marks and grid lines.
    chart.Draw();
    // The scale kept its own list, which both followed.
    ASSERT_NE(scale->GetPositionList(), nullptr);
    EXPECT_EQ(axis->GetGridLines()->m_pPositions, scale->GetPositionList());
    // The list goes away with the scale, so the axis must clear both borrowed pointers in the same
    // step.
    axis->RemoveScale(TRUE);
    EXPECT_EQ(axis->GetTickMarks()->GetPositionList(), nullptr);
    EXPECT_EQ(axis->GetGridLines()->m_pPositions, nullptr);
    chart.Draw();  // nothing left to read freed points
    // With no positions to follow, neither the tick marks nor the grid lines have a line to draw.
    EXPECT_TRUE(chart.dc.GetLog().Find("LineTo").empty());
}

// Scales measure in the hidden pass and paint in the shown one; tick marks and grid lines
// paint only in the shown pass. One axis is drawn alone in the pass its switch selects.
TEST(AxisManager, PartsMeasureInTheHiddenPassAndPaintInTheShownOne)
{
    struct Case {
        const char* name;
        BOOL drawEnabled;
        bool painted;
    };
    const Case cases[] = {
        {"hidden pass", FALSE, false},
        {"shown pass", TRUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        auto* axis = new GVGAxisManager;
        auto* scale = new GVGDecimalScale;
        scale->SetFont(-12, 0, kTestFace);
        axis->SetScale(scale);
        axis->SetTickMarks(new GVGTickMarks);
        auto* grid = new GVGGridLines;
        // The area's bottom edge, from (50, 250) to (350, 250), is the line given to the axis
        // below.
        grid->SetArea(RECT{50, 50, 350, 250});
        grid->GetStyle()->m_typeWord = GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC);
        axis->SetGridLines(grid);
        axis->SetMinimum(0.0);
        axis->SetMaximum(100.0);
        axis->SetStartPoint(50, 250);
        axis->SetEndPoint(350, 250);
        // The scale is given a list that belongs to the test, so the recorded points can be
        // counted and compared after the draw.
        CPtrList positions;
        scale->SetPositionList(&positions);
        axis->SetUnits(GVUnits::kPixels);
        axis->SetRect(0, 0, 400, 300);
        chart.graph.AddComponent(axis);
        chart.graph.m_pDC = &chart.dc;
        // The axis is not two-pass, so this switch picks the single pass that runs. It is set
        // after AddComponent and the axis is drawn directly, so that the chart's own drawing does
        // not decide it.
        axis->m_drawEnabled = c.drawEnabled;
        axis->Draw(&chart.dc, nullptr);
        chart.graph.m_pDC = nullptr;
        // The scale placed its labels and recorded where they stand either way.
        EXPECT_GT(scale->GetLabelCount(), 1);
        // One point per label: tick marks and grid lines rely on this to stand where the labels
        // are.
        EXPECT_EQ(positions.GetCount(), scale->GetLabelCount());
        EXPECT_EQ(axis->GetTickMarks()->GetPositionList(), &positions);
        // The bounding rectangle must be known after the hidden pass too, since the axis takes its
        // width and height from it.
        const RECT box = scale->GetBoundingRect();
        EXPECT_LT(box.left, box.right);
        // Both sides are negated: the text log must be empty exactly when the case paints nothing.
        EXPECT_EQ(chart.Texts().empty(), !c.painted) << chart.Dump();
        EXPECT_EQ(chart.dc.GetLog().Find("LineTo").empty(), !c.painted) << chart.Dump();
        EXPECT_FALSE(scale->IsDrawing());
        // The list stores bare pointers and does not delete what they point to, so each POINT is
        // freed here by its real type.
        while (!positions.IsEmpty())
            delete static_cast<POINT*>(positions.RemoveHead());
    }
}

TEST(AxisManager, ArchiveRoundTrip)
{
    GVGAxisManager written;
    auto* scale = new GVGDecimalScale;
    scale->SetMaximum(42.0);
    written.SetScale(scale);
    auto* ticks = new GVGTickMarks;
    ticks->SetTickLength(9);
    written.SetTickMarks(ticks);
    auto* title = new GVGraphLabel;
    title->SetAnnotationText("Volts");
    written.SetAxisTitle(title);
    written.SetStartPoint(1, 2);
    written.SetEndPoint(3, 4);
    // Set only to show further down that a rectangle does not travel with the record.
    written.SetRect(5, 6, 7, 8);

    GVGAxisManager read;
    ArchiveRoundTrip(written, read);
    ASSERT_EQ(read.GetComponentList()->GetCount(), GVGAxisManager::kPlaceCount);
    // The archive has to bring back the concrete class; a base class object at the scale's place
    // would lose the range checked next.
    ASSERT_NE(dynamic_cast<GVGDecimalScale*>(read.GetScale()), nullptr);
    EXPECT_EQ(static_cast<GVGDecimalScale*>(read.GetScale())->GetMaximum(), 42.0);
    ASSERT_NE(read.GetTickMarks(), nullptr);
    EXPECT_EQ(read.GetTickMarks()->GetTickLength(), 9);
    ASSERT_NE(read.GetAxisTitle(), nullptr);
    EXPECT_STREQ(read.GetAxisTitle()->GetAnnotation(1).GetString(), "Volts");
    // These three places had no part when written, so they must come back as placeholders and not
    // as null children.
    for (int place : {GVGAxisManager::kGridLinesPlace, GVGAxisManager::kWatcherPlace, GVGAxisManager::kDisplayPlace})
        EXPECT_TRUE(IsPlaceholderAt(read, place));
    EXPECT_EQ(read.GetGridLines(), nullptr);
    POINT p{0, 0};
    EXPECT_EQ(read.GetStartPoint(&p)->y, 2);
    EXPECT_EQ(read.GetEndPoint(&p)->x, 3);
    // Style and rectangle are not part of the record.
    EXPECT_NE(read.GetRect()->m_left, 5.0);
    // Ownership marks have to be set again on loaded children, placeholders included, or another
    // owner could take them.
    for (int place = 0; place < GVGAxisManager::kPlaceCount; ++place)
        EXPECT_EQ(read.GetChildAt(place)->m_managed, 1);
}

namespace {

// Writes a children list of the given objects (null included) into ar.
void WriteList(CArchive& ar, std::initializer_list<CObject*> children)
{
    // The count goes first because the reader learns from it how many objects follow. A null
    // pointer is written as a valid null reference, and an object met a second time becomes a
    // reference to the first.
    ar.WriteCount(children.size());
    for (CObject* c : children)
        ar << c;
}

// The flags follow the list and stand in the order of the places, so the first one speaks for the
// scale. No component record comes first, unlike in the compound record below. The number of
// children and flags is left free so that a case can write a list of the wrong size.
void WriteAxisRecord(CArchive& ar, std::initializer_list<CObject*> children, std::initializer_list<int> flags)
{
    WriteList(ar, children);
    for (int f : flags)
        ar << f;
    // Four ints close the record; only their presence matters for the cases here.
    for (int i = 0; i < 4; ++i)
        ar << i;
}

// A compound record (the component's record, the list, ten ints) and the compound
// display's own fields.
void WriteCompoundDisplayRecord(CArchive& ar, std::initializer_list<CObject*> children)
{
    // A default component supplies the leading record, so the base class decides its exact
    // content.
    GVGraphComponent base;
    base.Serialize(ar);
    WriteList(ar, children);
    for (int i = 0; i < 10; ++i)
        ar << 0;
    // Five ints and two doubles follow the compound's ten ints. The archive holds no field names,
    // so a wrong count or type here would shift everything after it.
    for (int i = 0; i < 5; ++i)
        ar << 1;
    ar << 0.0 << 0.0;
}

// Loads what write puts into an archive into object; the archive error's cause, or -1 when
// it loads.
int LoadCause(CObject& object, const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        // The inner block ends the storing archive before the file is read, so all buffered bytes
        // are in the file by then.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return ArchiveLoadCause(file, object);
}

}  // namespace

TEST(AxisManager, RefusesArchivesThatDoNotFit)
{
    // These objects live on the stack and are only written. A reader creates its own copies from
    // the archive, so it never deletes these.
    GVGraphComponent p0, p1, p2, p3, p4, p5, p6;
    GVGDecimalScale scale;
    GVGTickMarks ticks;
    GVGraphLabel label;
    // An object the archive can store and create again but that is not a component, so the refusal
    // has to come from the axis's class check.
    CScale notAComponent;
    struct Case {
        const char* name;
        std::function<void(CArchive&)> write;
        // Makes a new reader for each case, so one failed load cannot affect the next.
        std::function<CObject*()> reader;  // what reads it
        int cause;
    };
    const auto axisReader = [] { return static_cast<CObject*>(new GVGAxisManager); };
    const auto displayReader = [] { return static_cast<CObject*>(new GVGCompoundDisplay); };
    const Case cases[] = {
        // Five places instead of six.
        {"axis with five places",
         [&](CArchive& ar) {
             // All six flags are present, so the number of children is the only thing wrong.
             WriteAxisRecord(ar, {&p0, &p1, &p2, &p3, &p4}, {0, 0, 0, 0, 0, 0});
         },
         axisReader, CArchiveException::badClass},
        {"axis with seven places",
         [&](CArchive& ar) {
             WriteAxisRecord(ar, {&p0, &p1, &p2, &p3, &p4, &p5, &p6}, {0, 0, 0, 0, 0, 0});
         },
         axisReader, CArchiveException::badClass},
        // Tick marks where the flag says a scale stands.
        {"wrong part at a flagged place",
         [&](CArchive& ar) {
             // The first flag is 1, so place 0 must hold a scale. Tick marks are a component, and
             // only a check against the kind expected at that place can refuse them.
             WriteAxisRecord(ar, {&ticks, &p1, &p2, &p3, &p4, &p5}, {1, 0, 0, 0, 0, 0});
         },
         axisReader, CArchiveException::badClass},
        // A flagged place that holds only a placeholder.
        {"placeholder at a flagged place",
         [&](CArchive& ar) {
             WriteAxisRecord(ar, {&p0, &p1, &p2, &p3, &p4, &p5}, {0, 1, 0, 0, 0, 0});
         },
         axisReader, CArchiveException::badClass},
        // A real part where the flag says there is none: the getters would never see it.
        {"part at an unflagged place",
         [&](CArchive& ar) {
             // The scale at place 0 matches its flag; the only mismatch is the label at place 5,
             // whose flag is 0.
             WriteAxisRecord(ar, {&scale, &p1, &p2, &p3, &p4, &label}, {1, 0, 0, 0, 0, 0});
         },
         axisReader, CArchiveException::badClass},
        {"null child",
         [&](CArchive& ar) {
             // The archive itself reads a null reference without error, so the axis has to notice
             // it.
             WriteAxisRecord(ar, {&p0, nullptr, &p2, &p3, &p4, &p5}, {0, 0, 0, 0, 0, 0});
         },
         axisReader, CArchiveException::badClass},
        {"child that is no component",
         [&](CArchive& ar) {
             WriteAxisRecord(ar, {&p0, &notAComponent, &p2, &p3, &p4, &p5}, {0, 0, 0, 0, 0, 0});
         },
         axisReader, CArchiveException::badClass},
        // The second reference names the first object again: two owners.
        {"one child at two places",
         [&](CArchive& ar) {
             // Loading gives the same pointer for places 0 and 5, and an axis that accepted it
             // would delete the object twice. The cause is badIndex here, unlike the class errors
             // above.
             WriteAxisRecord(ar, {&p0, &p1, &p2, &p3, &p4, &p0}, {0, 0, 0, 0, 0, 0});
         },
         axisReader, CArchiveException::badIndex},
        {"axis record cut short",
         [&](CArchive& ar) {
             // The list is complete and correct, so the error comes only when the reader asks for
             // the first flag.
             WriteList(ar, {&p0, &p1, &p2, &p3, &p4, &p5});
         },
         axisReader, CArchiveException::endOfFile},
        {"compound display with three axes",
         [&](CArchive& ar) {
             GVGAxisManager a0, a1, a2;
             WriteCompoundDisplayRecord(ar, {&a0, &a1, &a2});
         },
         displayReader, CArchiveException::badClass},
        {"compound display with a label among its axes",
         [&](CArchive& ar) {
             // The count of four is right, which leaves the label at index 1 as the sole reason
             // for refusal.
             GVGAxisManager a0, a2, a3;
             WriteCompoundDisplayRecord(ar, {&a0, &label, &a2, &a3});
         },
         displayReader, CArchiveException::badClass},
        {"compound display with two axes",
         [&](CArchive& ar) {
             GVGAxisManager a0, a1;
             WriteCompoundDisplayRecord(ar, {&a0, &a1});
         },
         displayReader, CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CObject> reader(c.reader());
        EXPECT_EQ(LoadCause(*reader, c.write), c.cause);
        // The reader keeps what it held: still whole, and it can be drawn and destroyed.
        if (auto* a = dynamic_cast<GVGAxisManager*>(reader.get())) {
            // Nothing from a refused record may stay behind. The case with a part at an unflagged
            // place contains a valid scale at place 0, yet GetScale must still give null.
            EXPECT_EQ(a->GetComponentList()->GetCount(), GVGAxisManager::kPlaceCount);
            EXPECT_EQ(a->GetScale(), nullptr);
            EXPECT_EQ(a->GetTickMarks(), nullptr);
        }
        if (auto* d = dynamic_cast<GVGCompoundDisplay*>(reader.get())) {
            for (int k = 0; k < GVGCompoundDisplay::kAxisCount; ++k)
                EXPECT_NE(d->GetAxis(k), nullptr);
            TextChart chart;
            // The graph takes ownership in the next line, so the unique_ptr has to let go first or
            // the display would be deleted twice.
            reader.release();
            chart.graph.AddComponent(d);
            chart.Draw();
        }
    }
}
