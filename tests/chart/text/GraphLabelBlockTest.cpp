/*
 * Tests a block that holds text labels and treats them as one: it spaces them along a line, finds
 * them by index, shares its style with them and, when drawing, hides or pushes away labels that
 * overlap earlier ones. Tests of drawing build a TextChart, let AddBlock fill a block, draw onto a
 * recording device and read text points, pens and fonts from its log. Spacing, look-up, style and
 * archive tests use a bare block with no device. A label made with new passes to the block in
 * AddLabel, while a position list belongs either to the block or to its caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chart/text/GraphLabelBlock.h"
#include "core/PtrList.h"
#include "gdi/Rgn.h"
#include "support/GraphTestSupport.h"
#include "support/TextChart.h"

namespace {

using netglass::gdi::DrawRecord;

// A block in the 12-pixel test font holding one label per text, placed at the given points
// (pixel units, anchor 1); "abc" frames as (x - 2, y - 2)-(x + 20, y + 14).
GVGraphLabelBlock* AddBlock(TextChart& chart, const std::vector<const char*>& texts, const std::vector<POINT>& at)
{
    auto* block = new GVGraphLabelBlock;
    chart.graph.AddComponent(block);
    block->SetFont(-12, 0, kTestFace);
    block->SetTextColor(0x00AA00);
    // The vector of points needs an entry for each text, as its size is not checked. AddLabelText
    // appends, so label i exists by the time its position is set.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        block->AddLabelText(texts[i]);
        block->GetLabel(static_cast<int>(i))->SetPosition(at[i].x, at[i].y);
    }
    return block;
}

std::vector<std::vector<int>> TextPoints(const TextChart& chart)
{
    std::vector<std::vector<int>> out;
    for (const DrawRecord* r : chart.Texts())
        out.push_back({r->ints[0], r->ints[1]});
    return out;
}

std::vector<int> Rect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

std::vector<int> Points(const CPtrList& list)
{
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext hands back the current entry and moves pos on, to null after the last. The list
        // holds untyped pointers, so the cast is right only for a list of POINT.
        const auto* p = static_cast<const POINT*>(list.GetNext(pos));
        out.push_back(p->x);
        out.push_back(p->y);
    }
    return out;
}

TEST(GraphLabelBlockTest, SpaceLabelsSpreadsThemEvenly)
{
    struct Case {
        const char* name;
        int count;
        RECT line;
        std::vector<int> points;
    };
    // The RECT carries the two ends of a line, not a box: (left, top) is the start and (right,
    // bottom) the end, so the end may lie above the start.
    const Case cases[] = {
        {"three along x", 3, {0, 0, 100, 0}, {0, 0, 50, 0, 100, 0}},
        {"a single label goes to the end", 1, {0, 0, 100, 0}, {100, 0}},
        // Steps of 10 / 3 are truncated for each label on its own.
        {"four, uneven steps", 4, {0, 30, 10, 0}, {0, 30, 3, 20, 6, 10, 10, 0}},
        {"none", 0, {0, 0, 100, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphLabelBlock block;
        for (int i = 0; i < c.count; ++i)
            block.AddLabelText("x");
        block.SetStorePositions(TRUE);
        // Label i of n goes to start + i * (end - start) / (n - 1), cut to whole pixels. For four
        // labels from x = 0 to 10 that is 0, 3.33, 6.67 and 10, giving 0, 3, 6 and 10; adding up
        // cut steps of 3 would end at 9. A single label would mean dividing by zero, and takes the
        // end instead.
        block.SpaceLabels(c.line.left, c.line.top, c.line.right, c.line.bottom);
        std::vector<int> placed;
        for (int i = 0; i < c.count; ++i) {
            GVGraphLabel* label = block.GetLabel(i);
            placed.push_back(label->m_devicePos.x);
            placed.push_back(label->m_devicePos.y);
            EXPECT_EQ(label->m_x, label->m_devicePos.x);
            EXPECT_EQ(label->m_y, label->m_devicePos.y);
        }
        EXPECT_EQ(placed, c.points);
        // The positions went into the block's own list as well.
        if (c.count > 0) {
            ASSERT_NE(block.GetPositionList(), nullptr);
            EXPECT_EQ(Points(*block.GetPositionList()), c.points);
            EXPECT_TRUE(block.m_ownsPositionList);
        }
    }
}

TEST(GraphLabelBlockTest, GetLabelByIndex)
{
    GVGraphLabelBlock empty;
    EXPECT_EQ(empty.GetLabel(0), nullptr);
    EXPECT_EQ(empty.GetLabel(-1), nullptr);

    GVGraphLabelBlock block;
    for (int i = 0; i < 10; ++i)
        block.AddLabelText(std::to_string(i).c_str());
    struct Case {
        int index;
        const char* text;  // null: no label
    };
    // Walks in every direction from the cursor, from both ends, and single steps.
    const Case cases[] = {{3, "3"},
                          {4, "4"},
                          {2, "2"},
                          {9, "9"},
                          {0, "0"},
                          {5, "5"},
                          {8, "8"},
                          {1, "1"},
                          {7, "7"},
                          {6, "6"},
                          {6, "6"},
                          {-1, "0"},
                          {-2, "9"},
                          {-3, nullptr},
                          // Past the last label there is none.
                          {10, nullptr},
                          {1000, nullptr},
                          {5, "5"}};
    // The rows share one block, so each look-up starts where the one before left the cursor, and
    // changing their order changes the walks tested. -1 finds the first label and -2 the last; the
    // final row shows that a label is still found after a miss.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GVGraphLabel* label = block.GetLabel(c.index);
        if (c.text == nullptr) {
            EXPECT_EQ(label, nullptr);
            continue;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetAnnotation(1), c.text);
    }
}

TEST(GraphLabelBlockTest, DeletingLabelsResetsTheCursor)
{
    GVGraphLabelBlock block;
    for (const char* t : {"a", "b", "c"})
        block.AddLabelText(t);
    ASSERT_NE(block.GetLabel(2), nullptr);  // the cursor rests on the last label
    // The cursor rests on the very label being deleted. Were it kept, the look-up of index 2 after
    // the next label is added could return the deleted c instead of d.
    block.DeleteLastLabel();
    block.AddLabelText("d");
    ASSERT_NE(block.GetLabel(2), nullptr);
    EXPECT_EQ(block.GetLabel(2)->GetAnnotation(1), "d");
    EXPECT_EQ(block.GetLabel(1)->GetAnnotation(1), "b");
    block.DeleteAllLabels();
    EXPECT_EQ(block.GetLabelCount(), 0);
    block.AddLabelText("e");
    EXPECT_EQ(block.GetLabel(0)->GetAnnotation(1), "e");
    block.DeleteLastLabel();
    block.DeleteLastLabel();  // nothing on an empty block
    EXPECT_EQ(block.GetLabelCount(), 0);
}

TEST(GraphLabelBlockTest, SetLabelTextFillsUpToTheIndex)
{
    GVGraphLabelBlock block;
    // The arguments are text, index and id. Index 5 on an empty block makes labels 0 to 5, and the
    // five before the last stay empty.
    block.SetLabelText("x", 5, 1);
    ASSERT_EQ(block.GetLabelCount(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(block.GetLabel(i)->GetAnnotation(1).IsEmpty()) << i;
    EXPECT_EQ(block.GetLabel(5)->GetAnnotation(1), "x");
    // Within the block the text goes in under the given id.
    block.SetLabelText("y", 2, 7);
    EXPECT_EQ(block.GetLabel(2)->GetAnnotation(7), "y");
    EXPECT_EQ(block.GetLabelCount(), 6);
    // Every label made by the block is linked to it and takes its style.
    GVGraphLabel* label = block.GetLabel(3);
    EXPECT_TRUE(label->m_inBlock);
    EXPECT_EQ(label->m_pBlock, &block);
    EXPECT_FALSE(label->m_ownStyle);
    // The style pointers are equal, so one style object is shared: a change made through this
    // label reaches the block and the other labels that share it.
    EXPECT_EQ(label->GetStyle(), block.GetStyle());
}

TEST(GraphLabelBlockTest, SetLabelAngleTurnsEveryLabel)
{
    struct Case {
        const char* name;
        double angle;
        double rotation;
        BOOL quadrant;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An angle ends up from 0 to below 360, as 450 - 360 = 90 and -30 + 360 = 330, and one close
    // to a quarter turn snaps to it. The snap at the top has to wrap: 359.9 becomes 0, not 360. An
    // angle with no finite value counts as 0.
    const Case cases[] = {
        {"quarter turn", 90, 90, TRUE},
        {"free angle", 45, 45, FALSE},
        {"just below a full turn", 359.9, 0, TRUE},
        {"near a quarter snaps to it", 91.5, 90, TRUE},
        {"more than a turn", 450, 90, TRUE},
        {"minus a quarter turns the other way", -90, 270, TRUE},
        {"minus a free angle", -30, 330, FALSE},
        {"not a number", nan, 0, TRUE},
        {"infinite", std::numeric_limits<double>::infinity(), 0, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphLabelBlock block;
        block.AddLabelText("shared");  // takes the block's style
        auto* own = new GVGraphLabel;
        // TRUE lets the label keep its own style, so the angle has to reach two styles: this one
        // and the block's, which the shared label uses.
        block.AddLabel(own, TRUE);
        block.SetLabelAngle(c.angle);
        EXPECT_EQ(own->GetStyle()->m_rotation, c.rotation);
        EXPECT_EQ(own->m_quadrantRotation, c.quadrant);
        EXPECT_EQ(block.GetStyle()->m_rotation, c.rotation);
    }
    GVGraphLabelBlock huge;
    auto* label = new GVGraphLabel;
    huge.AddLabel(label, TRUE);
    // Taking off 360 at a time would never end here, as 1e300 - 360 is 1e300 again in a double.
    // Only the range of the result is checked, not its value.
    huge.SetLabelAngle(1e300);
    EXPECT_GE(label->GetStyle()->m_rotation, 0.0);
    EXPECT_LT(label->GetStyle()->m_rotation, 360.0);
}

TEST(GraphLabelBlockTest, AnchorMoveFactorsAndFontFlagsForAll)
{
    GVGraphLabelBlock block;
    block.AddLabelText("a");
    block.AddLabelText("b");
    block.SetLabelAnchor(6);
    block.SetMoveFactors(0.5, -2);
    for (int i = 0; i < 2; ++i) {
        GVGraphLabel* label = block.GetLabel(i);
        EXPECT_EQ(label->m_anchor, 6);
        EXPECT_EQ(label->m_dirCos, 0.5);
        EXPECT_EQ(label->m_dirSin, -2.0);
        EXPECT_FALSE(label->m_rightAngle);
    }
    // Bit 0x10 is taken out of the flags given, so 0xFF becomes 0xEF, while the other bits stay.
    block.SetFontFlags(0xFF);
    EXPECT_EQ(block.m_fontFlags, 0xEF);  // never auto-fit
    EXPECT_EQ(block.GetKindId(), GVGraphComponent::kLabelBlock);
    EXPECT_EQ(block.GetLabelStyle(), GVLabelStyle::kHideOverlapping);
    EXPECT_EQ(block.AddLabel(nullptr, TRUE), nullptr);
}

// The first label keeps its place and the later one yields. Frames that only touch are clear of
// each other, so a label pushed down from y = 100 by the 16 shared rows stops at 116, where its
// frame starts at 114, the lower edge of the first.
TEST(GraphLabelBlockTest, OverlappingLabelsAreHiddenOrMoved)
{
    struct Case {
        const char* name;
        GVLabelStyle labelStyle;
        POINT second;
        double fx;
        double fy;
        std::vector<std::vector<int>> texts;
        std::vector<int> bounds;
    };
    // For the row that moves up and left, the frames (98, 98)-(120, 114) and (102, 102)-(124, 118)
    // share 18 columns and 12 rows. One push by that much is not enough; the label ends at (78,
    // 84), where its frame (76, 82)-(98, 98) meets the first only at a corner.
    const Case cases[] = {
        // Style 9: the second label is left out and does not count in the bounds.
        {"hidden", GVLabelStyle::kHideOverlapping, {100, 100}, 0, 1, {{100, 100}}, {98, 98, 120, 114}},
        {"apart, both drawn",
         GVLabelStyle::kHideOverlapping,
         {100, 130},
         0,
         1,
         {{100, 100}, {100, 130}},
         {98, 98, 120, 144}},
        // Style 10: pushed down by the overlap's height until clear.
        {"moved down", GVLabelStyle::kMoveOverlapping, {100, 100}, 0, 1, {{100, 100}, {100, 116}}, {98, 98, 120, 130}},
        {"moved down twice",
         GVLabelStyle::kMoveOverlapping,
         {100, 108},
         0,
         1,
         {{100, 100}, {100, 116}},
         {98, 98, 120, 130}},
        {"moved right", GVLabelStyle::kMoveOverlapping, {110, 100}, 1, 0, {{100, 100}, {122, 100}}, {98, 98, 142, 114}},
        // A small factor moves a pixel at a time.
        {"moved right slowly",
         GVLabelStyle::kMoveOverlapping,
         {110, 100},
         0.1,
         0,
         {{100, 100}, {122, 100}},
         {98, 98, 142, 114}},
        {"moved up and left",
         GVLabelStyle::kMoveOverlapping,
         {104, 104},
         -1,
         -1,
         {{100, 100}, {78, 84}},
         {76, 82, 120, 114}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGraphLabelBlock* block = AddBlock(chart, {"abc", "abc"}, {{100, 100}, c.second});
        block->SetLabelStyle(c.labelStyle);
        block->SetMoveFactors(c.fx, c.fy);
        chart.Draw();
        EXPECT_EQ(TextPoints(chart), c.texts) << chart.Dump();
        EXPECT_EQ(Rect(block->GetBoundingRect()), c.bounds);
    }
}

TEST(GraphLabelBlockTest, OverlapCountsOnlyWhereTheDeviceShowsIt)
{
    // The device is 400 x 300. A scale along an area far larger than the device has thousands
    // of labels beyond it; were they held in the overlap test, every label would cost as much
    // as all the labels before it.
    struct Case {
        const char* name;
        GVLabelStyle labelStyle;
        POINT first;
        POINT second;
        std::vector<std::vector<int>> texts;
    };
    // A frame counts only if it reaches the device: y = -499 covers rows -501 to -485 and x = 900
    // starts at column 898, both outside, so these labels stay where they are even on top of each
    // other.
    const Case cases[] = {
        // A position rounds as the engine rounds (half added, then truncated): -500 is -499.
        {"both above the device, hide: both kept",
         GVLabelStyle::kHideOverlapping,
         {100, -500},
         {100, -500},
         {{100, -499}, {100, -499}}},
        {"both above the device, move: neither moves",
         GVLabelStyle::kMoveOverlapping,
         {100, -500},
         {100, -500},
         {{100, -499}, {100, -499}}},
        {"both beyond the right edge",
         GVLabelStyle::kHideOverlapping,
         {900, 100},
         {904, 104},
         {{900, 100}, {904, 104}}},
        // The frames (98,-11)-(120,5) and (98,-9)-(120,7) overlap in rows the device shows.
        {"across the top edge, hide: the second is left out",
         GVLabelStyle::kHideOverlapping,
         {100, -10},
         {100, -8},
         {{100, -9}}},
        // Moved by the overlap inside the device, 5, 5 and 4 rows, until clear of the first.
        {"across the top edge, move: the second is pushed clear",
         GVLabelStyle::kMoveOverlapping,
         {100, -10},
         {100, -8},
         {{100, -9}, {100, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGraphLabelBlock* block = AddBlock(chart, {"abc", "abc"}, {c.first, c.second});
        block->SetLabelStyle(c.labelStyle);
        block->SetMoveFactors(0, 1);
        chart.Draw();
        EXPECT_EQ(TextPoints(chart), c.texts) << chart.Dump();
    }
}

TEST(GraphLabelBlockTest, LabelThatCannotMoveFailsWithCode17)
{
    // A push below one pixel leaves the overlap as it was, and repeating it could go on without
    // end, so the block gives up with an exception. With a factor of 0.1 the 22 shared columns
    // give 2.2 pixels, enough to move.
    struct Case {
        const char* name;
        double fx;
        double fy;
        int code;
    };
    const Case cases[] = {
        {"no direction", 0, 0, 17},
        // 22 pixels of overlap times a thousandth, ten times over, is still below a pixel.
        {"too small a direction", 0.001, 0, 17},
        {"a tenth moves", 0.1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGraphLabelBlock* block = AddBlock(chart, {"abc", "abc"}, {{100, 100}, {100, 100}});
        block->SetLabelStyle(GVLabelStyle::kMoveOverlapping);
        block->SetMoveFactors(c.fx, c.fy);
        // Draw is called directly, without the chart that would switch the block on, so the flag
        // is set by hand. A code of -1 means that nothing was thrown.
        block->m_drawEnabled = TRUE;
        EXPECT_EQ(ChartExceptionCode([&] { block->Draw(&chart.dc, nullptr); }), c.code);
        // The drawing state has to be cleared on both ways out, by return and by exception.
        EXPECT_FALSE(block->IsDrawing());
    }
}

TEST(GraphLabelBlockTest, EmptyTextsAreSkippedButKeepTheirPosition)
{
    TextChart chart;
    GVGraphLabelBlock* block = AddBlock(chart, {"abc", "", "abc"}, {{100, 100}, {100, 100}, {100, 200}});
    block->SetStorePositions(TRUE);
    chart.Draw();
    EXPECT_EQ(TextPoints(chart), (std::vector<std::vector<int>>{{100, 100}, {100, 200}}));
    EXPECT_EQ(Rect(block->GetBoundingRect()), (std::vector<int>{98, 98, 120, 214}));
    // Each stored point is the label's position plus the offset: 100 - 5 = 95 and 100 + 1 = 101.
    // The empty label gets a point too, so entry i of the list still belongs to label i.
    block->StoreLabelPositions(-5, 1);
    EXPECT_EQ(Points(*block->GetPositionList()), (std::vector<int>{95, 101, 95, 101, 95, 201}));
}

TEST(GraphLabelBlockTest, HiddenLabelsAreLaidOutWithoutPaint)
{
    TextChart chart;
    GVGraphLabelBlock* block = AddBlock(chart, {"abc", "abc"}, {{100, 100}, {100, 100}});
    block->SetLabelStyle(GVLabelStyle::kMoveOverlapping);
    block->SetMoveFactors(0, 1);
    // The chart switches every component on before drawing it; a scale's owner switches the
    // labels off afterwards for its measuring pass, as here.
    block->ShowLabels(FALSE);
    // These steps stand in for chart.Draw, which would switch the labels on again. The graph's
    // device pointer is set for the length of the draw and cleared after it, so that it does not
    // outlast the call.
    block->BeginDraw(&chart.dc, nullptr);
    chart.graph.m_pDC = &chart.dc;
    block->Draw(&chart.dc, nullptr);
    chart.graph.m_pDC = nullptr;
    EXPECT_FALSE(block->AreLabelsShown());
    EXPECT_TRUE(chart.Texts().empty());
    // The second label is still pushed from 100 to 116, so the measured bounds match those of the
    // same layout when painted.
    EXPECT_EQ(Rect(block->GetBoundingRect()), (std::vector<int>{98, 98, 120, 130}));
    EXPECT_EQ(block->GetLabel(1)->m_devicePos.y, 116);
}

TEST(GraphLabelBlockTest, MembersTakeTheBlocksFontColourAndNoFrame)
{
    TextChart chart;
    GVGraphLabelBlock* block = AddBlock(chart, {"abc"}, {{100, 100}});
    GVGraphLabel* member = block->GetLabel(0);
    // The block's own style: not drawn for members.
    member->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kMedium,
                                                               GVFill::kFrameSolid);
    member->SetFont(-20, 0, kTestFace);  // a member's own font is not used
    chart.Draw();
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 1u) << chart.Dump();
    EXPECT_EQ(texts[0]->state.font.height, -12);
    EXPECT_EQ(texts[0]->state.textColor, 0x00AA00u);
    // A framed label logs Polygon and LineTo calls, as the next test shows; none here means that
    // the frame set above was passed over.
    EXPECT_EQ(chart.dc.GetLog().Count("Polygon"), 0u);
    EXPECT_EQ(chart.dc.GetLog().Count("LineTo"), 0u);
    EXPECT_EQ(chart.dc.GetLog().Count("FillRgn"), 0u);
}

TEST(GraphLabelBlockTest, MemberWithItsOwnStyleDrawsItsFrameAndFont)
{
    TextChart chart;
    GVGraphLabelBlock* block = AddBlock(chart, {}, {});
    auto* tag = new GVGraphLabel;
    tag->SetFont(-20, 0, kTestFace);
    tag->AddAnnotation(1, "abc");
    tag->SetPosition(50, 50);
    tag->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kNone,
                                                            GVFill::kFrameSolid);  // white box
    block->AddLabel(tag, TRUE);
    chart.Draw();
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 1u) << chart.Dump();
    EXPECT_EQ(texts[0]->state.font.height, -20);
    EXPECT_EQ(texts[0]->state.textColor, 0x00AA00u);  // the colour is the block's
    EXPECT_EQ(chart.dc.GetLog().Count("Polygon"), 1u);
    EXPECT_EQ(chart.dc.GetLog().Count("LineTo"), 4u);
}

TEST(GraphLabelBlockTest, MarkerLeadsFromAMovedLabelBackToItsPoint)
{
    TextChart chart;
    GVGraphLabelBlock* block = AddBlock(chart, {"abc", "abc"}, {{100, 100}, {100, 100}});
    block->SetLabelStyle(GVLabelStyle::kMoveOverlapping);
    block->SetMoveFactors(0, 1);
    block->GetStyle()->SetOption(GVLabelBlockOption::kMarkers, true);
    block->GetStyle()->m_lineColor = 0x0000FF;
    chart.Draw();
    const auto ellipses = chart.dc.GetLog().Find("Ellipse");
    // Both labels get a marker, even the first, which did not move; index 1 is the pushed one.
    ASSERT_EQ(ellipses.size(), 2u) << chart.Dump();
    // The circle runs 4 pixels to each side of (100, 100), the place the label had before the
    // push.
    EXPECT_EQ(ellipses[1]->ints, (std::vector<int>{96, 96, 104, 104}));
    EXPECT_EQ(ellipses[1]->state.pen.width, 3);
    EXPECT_EQ(ellipses[1]->state.pen.color, 0x0000FFu);
    const auto lines = chart.dc.GetLog().Find("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->ints, (std::vector<int>{100, 100}));
    const auto moves = chart.dc.GetLog().Find("MoveTo");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1]->ints, (std::vector<int>{100, 116}));
}

TEST(GraphLabelBlockTest, KeepClearRegionHidesLabelsOverIt)
{
    TextChart chart;
    GVGraphLabelBlock* block = AddBlock(chart, {"in", "out"}, {{100, 100}, {200, 100}});
    auto region = std::make_unique<CRgn>();
    // The circle has its centre at (110, 110) and a radius of 20. The frame of the first label
    // starts at (98, 98), about 17 from the centre and so inside, while that of the second starts
    // at x = 198, well to the right of it.
    ASSERT_TRUE(region->CreateEllipticRgn(90, 90, 130, 130));
    block->SetKeepClearRegion(std::move(region));
    chart.Draw();
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 1u) << chart.Dump();
    EXPECT_EQ(texts[0]->texts[0], "out");
}

TEST(GraphLabelBlockTest, WithoutOverlapHandlingEveryLabelIsDrawn)
{
    TextChart chart;
    GVGraphLabelBlock* block = AddBlock(chart, {"abc", "abc"}, {{100, 100}, {100, 100}});
    // The label style is still to hide overlaps, which would leave one text at this shared point;
    // the switch overrides it.
    block->SetAvoidOverlap(FALSE);
    EXPECT_FALSE(block->GetAvoidOverlap());
    chart.Draw();
    EXPECT_EQ(chart.Texts().size(), 2u);
}

TEST(GraphLabelBlockTest, PositionListIsTheCallersOrTheBlocksNeverBoth)
{
    CPtrList callers;
    CPtrList* own = nullptr;
    {
        GVGraphLabelBlock block;
        block.AddLabelText("a");
        block.AddLabelText("b");
        block.SetStorePositions(TRUE);
        block.SpaceLabels(0, 0, 10, 0);
        own = block.GetPositionList();
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(block.m_ownsPositionList);
        // Handed a list, the block fills that one; its own list stays valid for whoever
        // took it, and is the block's to delete.
        block.SetPositionList(&callers);
        EXPECT_FALSE(block.m_ownsPositionList);
        block.RefreshLabelPositions();
        EXPECT_EQ(Points(callers), (std::vector<int>{0, 0, 10, 0}));
        EXPECT_EQ(Points(*own), (std::vector<int>{0, 0, 10, 0}));
        // Given back no list, the block takes its own again rather than making another.
        block.SetPositionList(nullptr);
        block.StoreLabelPositions(1, 1);
        EXPECT_EQ(block.GetPositionList(), own);
        EXPECT_TRUE(block.m_ownsPositionList);
    }
    // The caller's list and its points outlive the block.
    EXPECT_EQ(Points(callers), (std::vector<int>{0, 0, 10, 0}));
    // The list holds bare pointers and deletes no points, so the caller frees those the block put
    // in.
    while (!callers.IsEmpty())
        delete static_cast<POINT*>(callers.RemoveHead());

    GVGraphLabelBlock quiet;
    quiet.AddLabelText("a");
    quiet.RefreshLabelPositions();  // nothing without stored positions
    EXPECT_EQ(quiet.GetPositionList(), nullptr);
}

TEST(GraphLabelBlockTest, ArchiveRoundTripRestoresTheLabelsAndTheirLinks)
{
    GVGraphLabelBlock written;
    written.AddLabelText("first");
    auto* own = new GVGraphLabel;
    own->AddAnnotation(1, "second");
    written.AddLabel(own, TRUE);
    // Both switches are set against their defaults, overlap handling on and storing off, so a
    // field lost on the way would show.
    written.SetAvoidOverlap(FALSE);
    written.SetStorePositions(TRUE);
    GVGraphLabelBlock read;
    ArchiveRoundTrip(written, read);
    ASSERT_EQ(read.GetLabelCount(), 2);
    EXPECT_EQ(read.GetLabel(0)->GetAnnotation(1), "first");
    EXPECT_EQ(read.GetLabel(1)->GetAnnotation(1), "second");
    EXPECT_FALSE(read.GetLabel(0)->m_ownStyle);
    EXPECT_TRUE(read.GetLabel(1)->m_ownStyle);
    EXPECT_FALSE(read.GetAvoidOverlap());
    EXPECT_TRUE(read.m_storePositions);
    GVGraph graph;
    // Pointers to a block or graph mean nothing in an archive, so they have to be linked anew:
    // after SetGraph each label must point at the block it was read into, not the one written, and
    // at the new graph.
    read.SetGraph(&graph);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read.GetLabel(i)->m_pBlock, &read);
        EXPECT_EQ(read.GetLabel(i)->GetGraph(), &graph);
    }
}

}  // namespace
