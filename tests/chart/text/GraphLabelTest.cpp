/*
 * Drives GVGraphLabel through a recording device context and compares what reaches the device with
 * expected numbers. A typical test adds a label to a TextChart, sets style, anchor or units on it,
 * calls Draw, and then searches the log for ExtTextOut, Polygon, LineTo or FillRgn records.
 * Setters and archiving are tested on labels that belong to no chart. Expected coordinates are
 * device pixels with y growing downward, and they include the rounding of the turned offsets, so a
 * change in rounding shows up as a difference of one pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chart/text/GraphLabel.h"
#include "gdi/Rgn.h"
#include "support/GraphTestSupport.h"
#include "support/TextChart.h"

namespace {

using netglass::gdi::DrawRecord;

// A free label at (100, 100) pixels in the 12-pixel test font, without frame, showing text
// for annotation id 1; "abc" is 18 x 12 pixels.
// A frame of a solid fill, in the style's white fill colour.
constexpr int kWhiteBox = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameSolid);

// The label is handed to the graph as a raw pointer and no test deletes it. The returned pointer
// lets a test change the label further, as long as it does so before Draw. The font height is
// negative, which in Windows asks for a character height of 12 rather than a cell height.
GVGraphLabel* AddLabel(TextChart& chart, const char* text, double rotation, int anchor, int frameStyle = 0)
{
    auto* label = new GVGraphLabel;
    chart.graph.AddComponent(label);
    label->SetFont(-12, 0, kTestFace);
    label->AddAnnotation(1, text);
    label->SetPosition(100, 100);
    label->GetStyle()->m_rotation = rotation;
    label->GetStyle()->m_frameStyle = frameStyle;
    label->m_anchor = anchor;
    return label;
}

std::vector<int> Ints(const DrawRecord& r) { return r.ints; }

TEST(GraphLabelTest, DevicePositionFollowsTheUnits)
{
    struct Case {
        const char* name;
        GVUnits units;
        double x;
        double y;
        POINT want;
    };
    // Results are rounded to the nearest pixel, so 10.6 becomes 11 and 20.4 becomes 20. 10 mm is
    // 10 * 96 / 25.4 = 37.8, hence 38, and 20 mm is 75.6, hence 76. Percentages take x from the
    // width and y from the height: 50 % of 400 is 200 and 10 % of 300 is 30.
    const Case cases[] = {
        {"pixels, rounded", GVUnits::kPixels, 10.6, 20.4, {11, 20}},
        {"millimetres at 96 dpi", GVUnits::kMillimetres, 10, 20, {38, 76}},
        {"inches", GVUnits::kInches, 1, 0.5, {96, 48}},
        {"percent of the 400 x 300 drawing area", GVUnits::kPercent, 50, 10, {200, 30}},
        // An unknown unit code leaves the device position as it was.
        {"unknown units", static_cast<GVUnits>(7), 50, 10, {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        auto* label = new GVGraphLabel;
        chart.graph.AddComponent(label);
        label->GetRect()->SetUnits(c.units);
        // A marker position that none of the conversions yields. It shows whether
        // GetDevicePosition converted m_x and m_y or handed back the stored point.
        label->m_devicePos = POINT{5, 6};
        label->m_x = c.x;
        label->m_y = c.y;
        POINT p{0, 0};
        // Outside a draw the stored device position stands.
        label->GetDevicePosition(&p);
        EXPECT_EQ(p.x, 5);
        EXPECT_EQ(p.y, 6);
        // From here on the same call converts, because the label now has a device context. Without
        // this step the four known units would still give (5, 6).
        label->BeginDraw(&chart.dc, nullptr);
        label->GetDevicePosition(&p);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
    }
}

TEST(GraphLabelTest, SettersOfPositionDirectionAndRotation)
{
    GVGraphLabel label;
    // The setters cut the fraction off toward zero, 12.7 to 12 and -3.2 to -3, while the
    // conversion during a draw rounds.
    label.SetX(12.7);
    label.SetY(-3.2);
    EXPECT_EQ(label.m_devicePos.x, 12);  // pixel units set the device position at once
    EXPECT_EQ(label.m_devicePos.y, -3);

    struct Direction {
        int code;
        double cosine;
        double sine;
        BOOL rightAngle;
    };
    // These codes give exact unit vectors, so the doubles below can be compared with EXPECT_EQ.
    // Angles go through the trigonometric functions and need EXPECT_NEAR.
    const Direction directions[] = {{0, 0, -1, TRUE}, {1, -1, 0, TRUE}, {2, 1, 0, TRUE}, {3, 0, 1, TRUE}};
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.code);
        // Cleared before every code, so that a TRUE afterwards must come from the setter and not
        // from the code before it.
        label.m_rightAngle = FALSE;
        label.SetOffsetDirection(d.code);
        EXPECT_EQ(label.m_dirCos, d.cosine);
        EXPECT_EQ(label.m_dirSin, d.sine);
        EXPECT_EQ(label.m_rightAngle, d.rightAngle);
    }
    // The direction of code 3 stays behind, which is why the sine is still 1 below.
    label.SetOffsetDirection(7);  // only clears the flag
    EXPECT_FALSE(label.m_rightAngle);
    EXPECT_EQ(label.m_dirSin, 1.0);

    label.SetOffsetAngle(45);
    EXPECT_FALSE(label.m_rightAngle);
    EXPECT_NEAR(label.m_dirCos, 0.7071, 1e-4);
    // 270 degrees lies on an axis, so the flag that 45 degrees cleared is set again.
    label.SetOffsetAngle(270);
    EXPECT_TRUE(label.m_rightAngle);
    EXPECT_NEAR(label.m_dirSin, -1.0, 1e-9);

    for (int q = 0; q < 4; ++q) {
        // Reset for the same reason as the flag above: each quadrant must set it by itself.
        label.m_quadrantRotation = FALSE;
        label.SetRotationQuadrant(q);
        EXPECT_EQ(label.GetStyle()->m_rotation, 90.0 * q);
        EXPECT_TRUE(label.m_quadrantRotation);
    }
    // Quadrant 4 is out of range. It clears the flag but leaves the 270 degrees that quadrant 3
    // set.
    label.SetRotationQuadrant(4);
    EXPECT_FALSE(label.m_quadrantRotation);
    EXPECT_EQ(label.GetStyle()->m_rotation, 270.0);
}

TEST(GraphLabelTest, ItemStyleGivesRotationAnchorFrameAndSize)
{
    struct Case {
        const char* name;
        int rotationCode;  // the item style's codes
        int anchorCode;
        GVFrameShape frameShape;
        GVLabelSize sizeCode;
        double rotation;  // what the label takes from them
        int anchor;
        int size;
    };
    // Rotation codes count steps of 45 degrees, so 2 gives 90 and 7 gives 315. The anchor is
    // turned to the opposite side: an item that wants its text to the left of the point gets a
    // label hung from its own right middle. Codes outside the tables fall back to no rotation and
    // the centre. Both small size codes give 8 pixels.
    const Case cases[] = {
        {"rotation 2, anchor 0, size 3", 2, GVAnchor::kLeftMiddle, GVFrameShape::kCircle, GVLabelSize::kDefault, 90,
         GVAnchor::kRightMiddle, 12},
        {"rotation 7, anchor 7, size 2", 7, GVAnchor::kBottomLeft, GVFrameShape::kCircle, GVLabelSize::kMedium, 315,
         GVAnchor::kTopRight, 10},
        // A rotation code of 15 and an anchor code of 9.
        {"codes past the tables", 15, 9, GVFrameShape::kBox, GVLabelSize::kSmallToo, 0, GVAnchor::kCentre, 8},
        {"size code 0", 0, GVAnchor::kLeftMiddle, GVFrameShape::kBox, GVLabelSize::kSmall, 0, GVAnchor::kRightMiddle,
         8},
    };
    // Border, shadow and fill are all set to something other than none, so that losing one of them
    // in the copy would show.
    const int frame = GVGraphStyle::FrameWord(GVBorder::kGroove, GVShadow::kSmall, GVFill::kFrameVertical);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphStyle item;
        item.SetRotationCode(c.rotationCode);
        item.SetAnchorCode(c.anchorCode);
        item.SetFrameShape(c.frameShape);
        item.SetLabelSizeCode(c.sizeCode);
        // The label's fill colour is taken from the item's auxiliary colour, not from a fill
        // colour of the item.
        item.m_auxColor = 0x00123456;
        item.m_frameStyle = frame;
        GVGraphLabel label;
        label.SetFromItemStyle(&item);
        EXPECT_EQ(label.GetStyle()->m_rotation, c.rotation);
        EXPECT_EQ(label.m_anchor, c.anchor);
        EXPECT_EQ(label.GetTextSize(), c.size);
        EXPECT_EQ(label.GetStyle()->m_fillColor, 0x00123456u);
        EXPECT_EQ(label.GetStyle()->m_frameStyle, frame);
        EXPECT_EQ(label.GetStyle()->FrameShape(), c.frameShape);
    }
    // A separate label shows the path for units other than pixels. 3.6 comes back as the whole
    // number 4, and the font height is a value apart from it.
    GVGraphLabel mm;
    mm.SetUnits(GVUnits::kMillimetres);
    mm.SetTextSize(3.6);  // in other units than pixels the size is the element size
    EXPECT_EQ(mm.GetTextSize(), 4);
    EXPECT_EQ(mm.m_fontHeight, 10);
}

TEST(GraphLabelTest, TextStandsAtItsAnchorTurnedWithTheLabel)
{
    struct Case {
        const char* name;
        double rotation;
        int anchor;
        POINT at;
    };
    // The label's point is fixed at (100, 100) and the anchor says which part of the 18 x 12 text
    // lies on it: 0 is the left middle, 1 the top left, and so on clockwise to 7 at the bottom
    // left, with 8 in the centre. Anchor 6, the bottom middle, therefore starts the text at 100 -
    // 9 = 91 and 100 - 12 = 88.
    const Case cases[] = {
        {"0 degrees, anchor 0", 0, 0, {100, 94}},
        {"0 degrees, anchor 1", 0, 1, {100, 100}},
        {"0 degrees, anchor 2", 0, 2, {91, 100}},
        {"0 degrees, anchor 3", 0, 3, {82, 100}},
        {"0 degrees, anchor 4", 0, 4, {82, 94}},
        {"0 degrees, anchor 5", 0, 5, {82, 88}},
        {"0 degrees, anchor 6", 0, 6, {91, 88}},
        {"0 degrees, anchor 7", 0, 7, {100, 88}},
        {"0 degrees, anchor 8", 0, 8, {91, 94}},
        {"0 degrees, anchor 12 is the centre", 0, 12, {91, 94}},
        // Turned a quarter counter-clockwise the text reads upward from the point; the
        // turned offsets are truncated, so 18 pixels up become 17.
        {"90 degrees, anchor 1", 90, 1, {100, 100}},
        {"90 degrees, anchor 3", 90, 3, {100, 117}},
        {"90 degrees, anchor 4", 90, 4, {94, 117}},
        {"90 degrees, anchor 8", 90, 8, {94, 108}},
        {"180 degrees, anchor 3", 180, 3, {117, 100}},
        {"270 degrees, anchor 5", 270, 5, {112, 83}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        AddLabel(chart, "abc", c.rotation, c.anchor);
        chart.Draw();
        const auto texts = chart.Texts();
        ASSERT_EQ(texts.size(), 1u) << chart.Dump();
        // An ExtTextOut record keeps x, y and the option flags as its first three integers.
        EXPECT_EQ(texts[0]->ints[0], c.at.x);
        EXPECT_EQ(texts[0]->ints[1], c.at.y);
        EXPECT_EQ(texts[0]->ints[2], 0);  // unclipped
        // Windows counts the escapement in tenths of a degree, so 90 degrees is 900.
        EXPECT_EQ(texts[0]->state.font.escapement, static_cast<int>(c.rotation * 10));
        // The anchor acts only through the start point. The device alignment depends on the
        // label's m_alignment, which the next test varies.
        EXPECT_EQ(texts[0]->state.textAlign, static_cast<UINT>(TA_LEFT));
    }
}

TEST(GraphLabelTest, LinesAndAlignmentFollowTheRotation)
{
    struct Case {
        const char* name;
        double rotation;
        GVAlignment alignment;
        std::vector<std::vector<int>> lines;  // x, y of each line
        UINT align;
    };
    // "ab\ncd" is 12 x 24; the line pitch is 12, turned down the text (cos and sin of the
    // turned angle truncated, so 12 becomes 11 where the angle is off by the rounding of pi).
    const Case cases[] = {
        {"0 degrees, left", 0, GVAlignment::kLeft, {{100, 100}, {100, 111}}, TA_LEFT},
        {"0 degrees, right", 0, GVAlignment::kRight, {{112, 100}, {112, 111}}, TA_RIGHT},
        {"0 degrees, centre", 0, GVAlignment::kCentre, {{106, 100}, {106, 111}}, TA_CENTER},
        {"90 degrees, left", 90, GVAlignment::kLeft, {{100, 100}, {112, 100}}, TA_LEFT},
        {"90 degrees, right", 90, GVAlignment::kRight, {{100, 89}, {112, 89}}, TA_RIGHT},
        {"270 degrees, left", 270, GVAlignment::kLeft, {{100, 100}, {89, 100}}, TA_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGraphLabel* label = AddLabel(chart, "ab\ncd", c.rotation, 1);
        // The alignment moves the reference point as well as the device setting. With the top left
        // anchor the 12 pixel wide text keeps its place: left lines refer to x = 100, centred ones
        // to 106 and right ones to 112. At 90 degrees the same shift runs up the page, from y =
        // 100 to 89.
        label->m_alignment = c.alignment;
        chart.Draw();
        const auto texts = chart.Texts();
        // This has to be an ASSERT, as the loop indexes c.lines by the number of recorded texts.
        ASSERT_EQ(texts.size(), c.lines.size()) << chart.Dump();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i]->ints[0], c.lines[i][0]);
            EXPECT_EQ(texts[i]->ints[1], c.lines[i][1]);
            EXPECT_EQ(texts[i]->state.textAlign, c.align);
        }
        EXPECT_EQ(texts[0]->texts[0], "ab");
        EXPECT_EQ(texts[1]->texts[0], "cd");
    }
}

TEST(GraphLabelTest, TextComesFromTheAnnotationOfTheChartsId)
{
    TextChart chart;
    GVGraphLabel* label = AddLabel(chart, "one", 0, 1);
    label->AddAnnotation(2, "two");
    // The id is changed after both texts are stored, so the label must look its text up by the
    // chart's id when it draws.
    chart.graph.SetAnnotationId(2);
    chart.Draw();
    auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->texts[0], "two");
    // SetAnnotationText writes under the chart's current id.
    label->SetAnnotationText("zwei");
    EXPECT_EQ(label->GetAnnotation(2), "zwei");
    EXPECT_EQ(label->GetAnnotation(1), "one");
    // Without a chart, id 1.
    GVGraphLabel free;
    free.SetAnnotationText("x");
    EXPECT_EQ(free.GetAnnotation(1), "x");
}

TEST(GraphLabelTest, FrameBoxIsFilledAroundTheText)
{
    struct Case {
        const char* name;
        const char* text;
        double rotation;
        int anchor;
        std::vector<int> points;
    };
    // Polygon points are flat x, y pairs. The outline is closed, so the fifth point repeats the
    // first, and it runs from the bottom left by the bottom right and top right to the top left.
    // For the centred text, which starts at (91, 94), the box reaches from 91 - 2 = 89 to 109 + 2
    // = 111 across and from 92 to 108 down.
    const Case cases[] = {
        // "abc" 18 x 12, inflated by 12 / 6 on every side, moved right and down for anchor 1.
        {"0 degrees", "abc", 0, 1, {98, 114, 120, 114, 120, 98, 98, 98, 98, 114}},
        {"0 degrees, centred", "abc", 0, 8, {89, 108, 111, 108, 111, 92, 89, 92, 89, 108}},
        // The box stands upright around text that reads upward.
        {"90 degrees", "abc", 90, 1, {113, 102, 114, 81, 99, 80, 98, 101, 113, 102}},
        {"180 degrees", "abc", 180, 1, {102, 87, 81, 86, 80, 101, 101, 102, 102, 87}},
        // An empty text still gets its frame: an empty box inflated by the line height / 6.
        {"empty text", "", 0, 1, {98, 102, 102, 102, 102, 98, 98, 98, 98, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        AddLabel(chart, c.text, c.rotation, c.anchor, kWhiteBox);
        chart.Draw();
        const auto polygons = chart.dc.GetLog().Find("Polygon");
        ASSERT_EQ(polygons.size(), 1u) << chart.Dump();
        EXPECT_EQ(Ints(*polygons[0]), c.points);
        EXPECT_EQ(polygons[0]->state.brush.color, 0xFFFFFFu);
        // An empty text leaves no ExtTextOut record at all, although its frame is drawn.
        EXPECT_EQ(chart.Texts().size(), c.text[0] != '\0' ? 1u : 0u);
    }
}

TEST(GraphLabelTest, CircleAndFlashFramesAreLargerShapes)
{
    struct Case {
        const char* name;
        GVFrameShape shape;
        std::size_t points;
    };
    // The number of vertices tells the shapes apart. A shape code without an outline of its own
    // falls back to the closed box of five points.
    const Case cases[] = {{"circle", GVFrameShape::kCircle, 19},
                          {"flash", GVFrameShape::kFlash, 17},
                          {"box for other codes", static_cast<GVFrameShape>(9), 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        // The frame word has a fill but no border or shadow, so exactly one polygon is expected.
        GVGraphLabel* label = AddLabel(chart, "abc", 0, 8, kWhiteBox);
        label->GetStyle()->SetFrameShape(c.shape);
        chart.Draw();
        const auto polygons = chart.dc.GetLog().Find("Polygon");
        ASSERT_EQ(polygons.size(), 1u) << chart.Dump();
        ASSERT_EQ(polygons[0]->ints.size(), 2 * c.points);
        // Start values far outside the area around (100, 100), so that the first vertex replaces
        // both.
        int minX = 1000, maxX = -1000;
        // Steps by two to visit only the x values of the x, y pairs.
        for (std::size_t i = 0; i < polygons[0]->ints.size(); i += 2) {
            minX = std::min(minX, polygons[0]->ints[i]);
            maxX = std::max(maxX, polygons[0]->ints[i]);
        }
        // The box frame spans 18 + 2 * 2 pixels; circle and flash are wider by sqrt 2.
        EXPECT_EQ(maxX - minX, c.points == 5 ? 22 : 28);
    }
}

TEST(GraphLabelTest, BorderEdgesFollowTheRotation)
{
    struct Case {
        const char* name;
        GVBorder border;
        double rotation;
        std::vector<COLORREF> pens;
        int width;
    };
    // A COLORREF holds red in its lowest byte, so the line colour is pure red. It matches none of
    // the three shading colours.
    const COLORREF white = 0xFFFFFF, black = 0x000000, grey = 0xB3B3B3, line = 0x0000FF;
    const Case cases[] = {
        {"raised at 0", GVBorder::kRaised, 0, {white, black, black, white}, 1},
        {"raised at 180", GVBorder::kRaised, 180, {black, white, white, black}, 1},
        {"raised at 45", GVBorder::kRaised, 45, {white, grey, black, grey}, 1},
        // The sunken table index goes below zero at rotation 0 and is taken round the table.
        {"sunken at 0", GVBorder::kSunken, 0, {black, white, white, black}, 1},
        {"sunken at 180", GVBorder::kSunken, 180, {white, black, black, white}, 1},
        {"thick raised", GVBorder::kRaisedThick, 0, {white, black, black, white}, 3},
        {"thick sunken at 90", GVBorder::kSunkenThick, 90, {black, black, white, white}, 3},
        {"line colour", GVBorder::kLineColor, 0, {line, line, line, line}, 1},
        {"groove", GVBorder::kGroove, 0, {line, line, line, line}, 1},
        // A rotation far outside one turn still finds its octant.
        {"raised at 1e300", GVBorder::kRaised, 1e300, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGraphLabel* label = AddLabel(chart, "abc", c.rotation, 1,
                                       GVGraphStyle::FrameWord(c.border, GVShadow::kNone, GVFill::kFrameNone));
        // Set for every case: the raised and sunken borders must ignore it, while the line colour
        // and groove borders draw all four edges with it.
        label->GetStyle()->m_lineColor = line;
        chart.Draw();
        const auto lines = chart.dc.GetLog().Find("LineTo");
        // Each edge is one LineTo whatever the border style, and the pens are compared in drawing
        // order. Turning the label by 180 degrees swaps light and dark, so raised at 180 has the
        // same pens as sunken at 0. At 45 degrees two of the edges become grey.
        ASSERT_EQ(lines.size(), 4u) << chart.Dump();
        // Runs over the expected pens, not the lines. The case at 1e300 lists none, so it only
        // demands that four edges are drawn.
        for (std::size_t i = 0; i < c.pens.size(); ++i) {
            EXPECT_EQ(lines[i]->state.pen.color, c.pens[i]) << "edge " << i;
            EXPECT_EQ(lines[i]->state.pen.width, c.width) << "edge " << i;
        }
    }
}

// Counts the calls to the two drawing hooks. The overrides draw nothing and do not call the base
// class, so a line or fill in the log could only come from the built-in drawing.
class HookedLabel : public GVGraphLabel {
public:
    void DrawCustomFrame() override { ++m_frames; }
    void DrawCustomShadow() override { ++m_shadows; }
    int m_frames = 0;
    int m_shadows = 0;
};

TEST(GraphLabelTest, CustomBorderAndShadowCodesCallTheHooks)
{
    TextChart chart;
    // Built by hand because AddLabel creates a plain GVGraphLabel. Font and position stay at their
    // defaults, as only calls are counted here.
    auto* label = new HookedLabel;
    chart.graph.AddComponent(label);
    label->AddAnnotation(1, "abc");
    // A border style and a shadow code without a drawing of their own.
    label->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(static_cast<GVBorder>(9), static_cast<GVShadow>(5),
                                                              GVFill::kFrameNone);
    chart.Draw();
    EXPECT_EQ(label->m_frames, 4);  // once per edge
    EXPECT_EQ(label->m_shadows, 1);
    // An unknown code must reach the hook alone, with no built-in border or shadow drawn beside
    // it.
    EXPECT_EQ(chart.dc.GetLog().Count("LineTo"), 0u);
    EXPECT_EQ(chart.dc.GetLog().Count("FillRgn"), 0u);
}

TEST(GraphLabelTest, ShadowPaintsOnlyOutsideTheFrame)
{
    struct Case {
        const char* name;
        GVShadow code;
        std::vector<int> box;
    };
    // The frame covers (98, 98)-(120, 114); the shadow is the frame moved by the depth, less
    // the frame itself.
    const Case cases[] = {
        {"small", GVShadow::kSmall, {101, 101, 123, 117}},
        {"medium", GVShadow::kMedium, {106, 106, 128, 122}},
        {"large", GVShadow::kLarge, {114, 114, 136, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        // The expected boxes are the frame moved by 3, 8 and 16 pixels in both directions. For the
        // small shadow 98 + 3 = 101 and 120 + 3 = 123 across, 101 and 114 + 3 = 117 down.
        AddLabel(chart, "abc", 0, 1, GVGraphStyle::FrameWord(GVBorder::kNone, c.code, GVFill::kFrameNone));
        chart.Draw();
        const auto fills = chart.dc.GetLog().Find("FillRgn");
        ASSERT_EQ(fills.size(), 1u) << chart.Dump();
        // With the frame cut out, the shadow is an L along the right and bottom sides. Its
        // bounding box is still that of the whole moved frame, which is what is compared here.
        EXPECT_EQ(Ints(*fills[0]), c.box);
        // R2_MASKPEN combines the brush with the pixels already there by a bitwise AND, so white
        // parts of the pattern leave the background visible.
        EXPECT_EQ(fills[0]->state.rop2, R2_MASKPEN);
        // The shadow is painted last, after the text.
        const auto& records = chart.dc.GetLog().Records();
        std::size_t text = 0, shadow = 0;
        // Keeps the index of the last record of each kind, so the shadow must come after every
        // text output.
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].op == "ExtTextOut")
                text = i;
            if (records[i].op == "FillRgn")
                shadow = i;
        }
        EXPECT_GT(shadow, text);
    }
}

TEST(GraphLabelTest, ShadowLeavesTheFramedAreaUnpainted)
{
    TextChart chart;
    CRecordingDC dc(200, 150, true);
    chart.graph.SetDoubleBuffering(FALSE);
    AddLabel(chart, "abc", 0, 1, GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kMedium, GVFill::kFrameSolid));
    CBrush white(RGB(255, 255, 255));
    RECT all{0, 0, 200, 150};
    // The background must be light before the graph is drawn: a masking shadow can only darken,
    // and on black it would leave no trace.
    dc.FillRect(&all, &white);
    chart.graph.DrawGraph(&dc, nullptr);
    // This point also lies in the moved frame, (106, 106)-(128, 122), so it stays white only
    // because the frame is cut out of the shadow. It is just below the text, which ends at y =
    // 112.
    EXPECT_EQ(dc.GetPixel(110, 112), RGB(255, 255, 255));  // inside the frame
    // Beside the frame the checkerboard darkens every other pixel.
    const COLORREF a = dc.GetPixel(124, 110);
    // Both points lie to the right of the frame's edge at 120 and inside the shadow. As neighbours
    // in a row they fall on different squares of the pattern, and the test accepts either of them
    // as the dark one.
    const COLORREF b = dc.GetPixel(125, 110);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == 0 || b == 0);
}

TEST(GraphLabelTest, ExtentAndFrameRegionTakeTheFirstFivePoints)
{
    TextChart chart;
    GVGraphLabel* label = AddLabel(chart, "abc", 0, 1, kWhiteBox);
    // The extent and the region are built from the outline that drawing leaves in the label, so
    // both calls have to follow a draw.
    chart.Draw();
    SIZE extent{0, 0};
    label->GetExtent(&extent);
    // The outline runs from 98 to 120 across and from 98 to 114 down, which gives 22 x 16.
    EXPECT_EQ(extent.cx, 22);
    EXPECT_EQ(extent.cy, 16);
    std::unique_ptr<CRgn> region = label->CreateFrameRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->PtInRegion(99, 99));
    EXPECT_FALSE(region->PtInRegion(121, 99));
    // A label that was never drawn has no outline, and the result is null instead of an empty
    // region. Callers have to check for it.
    GVGraphLabel bare;
    EXPECT_EQ(bare.CreateFrameRegion(), nullptr);
}

TEST(GraphLabelTest, ArchiveRoundTripKeepsPositionDirectionAndTexts)
{
    GVGraphLabel written;
    written.AddAnnotation(1, "Input");
    written.AddAnnotation(3, "Eingang");
    written.m_x = 12.5;
    written.m_y = -4.0;
    // 0.6 and 0.8 form a unit vector that no direction code produces, so the pair must come from
    // the archive. They differ, so an exchange of the two would show as well.
    written.m_dirCos = 0.6;
    written.m_dirSin = 0.8;
    written.m_anchor = 6;
    written.m_inBlock = TRUE;
    written.m_ownStyle = FALSE;
    written.m_rightAngle = FALSE;
    written.m_quadrantRotation = FALSE;
    // A negative and a larger positive coordinate check that sign and order survive.
    written.m_devicePos = POINT{-7, 300};
    GVGraphLabel read;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.GetAnnotation(1), "Input");
    EXPECT_EQ(read.GetAnnotation(3), "Eingang");
    EXPECT_EQ(read.m_x, 12.5);
    EXPECT_EQ(read.m_y, -4.0);
    EXPECT_EQ(read.m_dirCos, 0.6);
    EXPECT_EQ(read.m_dirSin, 0.8);
    EXPECT_EQ(read.m_anchor, 6);
    EXPECT_TRUE(read.m_inBlock);
    EXPECT_FALSE(read.m_ownStyle);
    EXPECT_FALSE(read.m_rightAngle);
    EXPECT_FALSE(read.m_quadrantRotation);
    EXPECT_EQ(read.m_devicePos.x, -7);
    EXPECT_EQ(read.m_devicePos.y, 300);
    EXPECT_EQ(read.GetKindId(), GVGraphComponent::kLabel);
    // Without its block a label read with the in-block flag draws as a free label.
    EXPECT_EQ(read.GetStyle(), read.GVGraphComponent::GetStyle());
}

}  // namespace
