// Data lines, wigets, markers, line ends and shapes: what each shape code draws, where, and
// with which pen and brush.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "chart/components/ColorCode.h"
#include "chart/components/GraphFeedback.h"
#include "chart/data/GraphData.h"
#include "chart/drawers/CompareValues.h"
#include "chart/polygons/PolygonText.h"
#include "support/ActionChart.h"
#include "support/GraphTestSupport.h"
#include "support/OpenedFiles.h"
#include "support/TempFolder.h"

namespace {

using netglass::gdi::DrawRecord;

// Writes points as x, y, x, y, ..., the layout of a polygon's or polyline's ints in the drawing
// log, so that whole outlines compare with one EXPECT_EQ.
std::vector<int> Flat(std::initializer_list<POINT> points)
{
    std::vector<int> out;
    for (const POINT& p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

// Counts what one DrawDataLine call leaves behind for each shape code. With wiget mode 2 a code
// with wigets at both ends gives two polygons, and a name such as TAILA|ARROWA adds one line end
// at each end, making four. The end wiget code draws no line at all, and the circle marker appears
// once although both ends are asked for.
TEST(ComponentSymbolsTest, DataLineDispatchByShapeCode)
{
    struct Case {
        const char* name;
        GVShape shapeCode;
        const char* styleName;
        std::size_t lines;     // LineTo
        std::size_t polygons;  // wigets and line ends
        std::size_t markers;   // Ellipse
        // Entries in the component's m_customSymbols, a list kept beside the drawing log; these
        // cases leave no polygon or ellipse in the log.
        std::size_t customs;
    };
    const Case cases[] = {
        {"0x00 nothing", GVShape::kNone, "", 0, 0, 0, 0},
        {"0x01 line, index wigets at both ends", GVShape::kIndexWigets, "", 1, 2, 0, 0},
        {"0x01 with line ends", GVShape::kIndexWigets, "TAILA|ARROWA", 1, 4, 0, 0},
        {"0x02 wiget at the end only", GVShape::kEndWiget, "", 0, 1, 0, 0},
        {"0x03 named wiget at both ends", GVShape::kNamedWigets, "STAR", 1, 2, 0, 0},
        {"0x04 line, no tag without an item", GVShape::kTaggedLine, "", 1, 0, 0, 0},
        {"0x06 line and custom symbol", GVShape::kBox3D, "", 1, 0, 0, 1},
        {"0x0C line and circle marker", GVShape::kCircleMarker, "", 1, 0, 1, 0},
        {"0x11 line and custom symbol", GVShape::kStockCircle, "", 1, 0, 0, 1},
        {"0x12 line, wigets by the whole name", GVShape::kWholeNameWigets, "HEX", 1, 2, 0, 0},
        // A code without a name.
        {"0x20 any other: custom symbol", static_cast<GVShape>(0x20), "", 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        GVGraphStyle style = ItemStyle(c.shapeCode, c.styleName);
        chart.Draw([&](ActionComponent& comp) { comp.DrawDataLine(20, 30, 80, 30, &style, 2, nullptr); });
        EXPECT_EQ(chart.Find("LineTo").size(), c.lines);
        EXPECT_EQ(chart.Find("Polygon").size(), c.polygons);
        EXPECT_EQ(chart.Find("Ellipse").size(), c.markers);
        EXPECT_EQ(chart.component->m_customSymbols.size(), c.customs);
    }
}

// The mode argument picks the ends: 0 the start at x = 20, 1 the end at x = 80, 2 both in that
// order, and 3 neither. Mode 3 lets other tests look at line ends without wigets among the
// polygons.
TEST(ComponentSymbolsTest, WigetModesPlaceSymbolsAtTheirEnds)
{
    struct Case {
        int mode;
        std::vector<int> centresX;
    };
    const Case cases[] = {{0, {20}}, {1, {80}}, {2, {20, 80}}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ActionChart chart;
        GVGraphStyle style = ItemStyle(GVShape::kNamedWigets, "SQUARE");
        chart.Draw([&](ActionComponent& comp) { comp.DrawDataLine(20, 30, 80, 30, &style, c.mode, nullptr); });
        const auto polygons = chart.Find("Polygon");
        ASSERT_EQ(polygons.size(), c.centresX.size());
        // The first number of a polygon record is the x of its first corner, which lies 5 to the
        // left of the symbol's centre: 15 for the start and 75 for the end.
        for (std::size_t i = 0; i < polygons.size(); ++i)
            EXPECT_EQ(polygons[i]->ints[0], c.centresX[i] - 5);  // SQUARE's -6 rounds to -5
    }
}

// With the index wiget code and no name, m_colorIndex decides both the outline and the fill. Index
// 13 gives a CROSS filled with colour code 1, not 13, and index 3 a CIRCLE with colour code 0.
// Each outline has 12 corners, and the first is repeated at the end to close it.
TEST(ComponentSymbolsTest, IndexWigetByColourCode)
{
    struct Case {
        const char* name;
        int colorIndex;
        std::vector<int> points;
        COLORREF fill;
    };
    const Case cases[] = {
        {"13: CROSS filled in colour code 1", 13,
         Flat({{46, 43},
               {50, 48},
               {55, 43},
               {58, 46},
               {53, 50},
               {58, 55},
               {55, 58},
               {50, 53},
               {46, 58},
               {43, 55},
               {48, 50},
               {43, 46},
               {46, 43}}),
         ColorCodeColor(1)},
        {"3: CIRCLE in colour code 0", 3,
         Flat({{48, 43},
               {53, 43},
               {56, 45},
               {58, 48},
               {58, 53},
               {56, 56},
               {53, 58},
               {48, 58},
               {45, 56},
               {43, 53},
               {43, 48},
               {45, 45},
               {48, 43}}),
         ColorCodeColor(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        chart.component->m_colorIndex = c.colorIndex;
        GVGraphStyle style = ItemStyle(GVShape::kIndexWigets);
        chart.Draw([&](ActionComponent& comp) { comp.DrawWiget(50, 50, &style, nullptr); });
        const auto polygons = chart.Find("Polygon");
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0]->ints, c.points);
        EXPECT_EQ(polygons[0]->state.brush.color, c.fill);
        // The fill has no pen of its own, so the black edge comes entirely from the polyline
        // checked next.
        EXPECT_EQ(polygons[0]->state.pen.style, PS_NULL);
        // Outline kind 2: a black polyline of the line width over the same points (the one
        // before it is the empty background's clip path).
        const auto outlines = chart.Find("Polyline");
        ASSERT_FALSE(outlines.empty());
        EXPECT_EQ(outlines.back()->ints, c.points);
        EXPECT_EQ(outlines.back()->state.pen.color, 0u);
        EXPECT_EQ(outlines.back()->state.pen.style, PS_SOLID);
        EXPECT_EQ(chart.component->m_colorIndex, c.colorIndex);  // given back
    }
}

// User sizes replace the wiget's default size while the centre stays where the caller put it.
TEST(ComponentSymbolsTest, CircleWigetFittedIntoASevenPixelBox)
{
    // User sizes 0.7 make a 7 x 7 box centred on (50, 50); its y axis keeps pointing down.
    ActionChart chart;
    GVGraphStyle style = ItemStyle(GVShape::kEndWiget, "CIRCLE");
    style.SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
    style.m_sizeX = style.m_sizeY = 0.7;
    chart.Draw([&](ActionComponent& comp) { comp.DrawWiget(50, 50, &style, nullptr); });
    const auto polygons = chart.Find("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    // The corners span x 47 to 54 and y 46 to 52, against 43 to 58 both ways for the unscaled
    // CIRCLE of the index wigets. Rounding to whole pixels makes the small circle slightly uneven.
    EXPECT_EQ(polygons[0]->ints, Flat({{49, 46},
                                       {52, 46},
                                       {53, 46},
                                       {54, 47},
                                       {54, 50},
                                       {53, 51},
                                       {52, 52},
                                       {49, 52},
                                       {48, 51},
                                       {47, 50},
                                       {47, 47},
                                       {48, 46},
                                       {49, 46}}));
}

// Which part of the style's name is looked up depends on the shape code. The end wiget code cuts
// the name at the bar, so DIAMOND|ARROWA finds DIAMOND, while the polygon code uses the whole
// text. A bar in first place leaves nothing before it; the lookup then takes the whole text and
// fails.
TEST(ComponentSymbolsTest, WigetNamesFromTheStyle)
{
    struct Case {
        const char* name;
        GVShape shapeCode;
        const char* styleName;
        // A value of -1 marks a case that must raise a chart exception instead of drawing.
        int firstX;  // first point's x at (50, 50)
    };
    const Case cases[] = {
        {"0x02 takes the part before the bar", GVShape::kEndWiget, "DIAMOND|ARROWA", 50},
        {"0x03 with an empty name uses the index name (STAR)", GVShape::kNamedWigets, "", 50},
        {"0x0A takes the whole name", GVShape::kPolygon, "PLUS", 49},
        {"0x02 with the bar first takes the whole text", GVShape::kEndWiget, "|", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        GVGraphStyle style = ItemStyle(c.shapeCode, c.styleName);
        // ChartExceptionCode gives -1 when nothing is thrown. The call is wrapped inside the
        // draw's action, so the exception is caught there and the draw itself runs to its end.
        int code = -1;
        chart.Draw([&](ActionComponent& comp) {
            code = ChartExceptionCode([&] { comp.DrawWiget(50, 50, &style, nullptr); });
        });
        if (c.firstX < 0) {
            EXPECT_EQ(code, 19);  // no wiget is called "|"
            continue;
        }
        EXPECT_EQ(code, -1);
        const auto polygons = chart.Find("Polygon");
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0]->ints[0], c.firstX);
    }
}

// The highlight code replaces the wiget's normal size by a box 30 pixels wide, still centred on
// the point: 50 - 15 = 35 to 50 + 15 = 65.
TEST(ComponentSymbolsTest, HighlightedWigetIsThirtyPixels)
{
    ActionChart chart;
    GVGraphStyle style = ItemStyle(GVShape::kEndWiget, "SQUARE");
    style.SetHighlightCode(GVHighlight::kPulled);
    chart.Draw([&](ActionComponent& comp) { comp.DrawWiget(50, 50, &style, nullptr); });
    const auto polygons = chart.Find("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    // (0, 0, 30, -30) moved by (35, 65); the far edge rounds -29.5 to -29.
    EXPECT_EQ(polygons[0]->ints, Flat({{35, 35}, {65, 35}, {65, 64}, {35, 64}, {35, 35}}));
    EXPECT_FALSE(style.HasFlag(GVGRAPH_FLAG_USER_SIZES));  // the caller's style is left alone
}

// Markers are centred on the point with a half size of 5 by default, giving 15 to 25 around 20. A
// user size is taken as the half size, not the full width: 7 gives 13 to 27, and 1.5 rounds up to
// 2, giving 18 to 22. Pen and brush share one colour, so the outline cannot be told from the fill.
TEST(ComponentSymbolsTest, Markers)
{
    struct Case {
        const char* name;
        GVShape shape;
        GVFill fill;
        double sizeX;  // user size, 0 for none
        const char* op;
        std::vector<int> ints;
        COLORREF color;
    };
    const COLORREF entry6 = ColorCodeColor(6);
    constexpr GVShape kSquare = GVShape::kSquareMarker;
    // Despite its name, this fill kind does not leave a marker hollow: it is painted in the
    // style's fill colour. The automatic kind takes the component's colour code instead, here
    // entry 6.
    constexpr GVFill kNoFill = GVFill::kItemNone;
    const Case cases[] = {
        {"0x0D square", kSquare, kNoFill, 0, "Rectangle", {15, 15, 25, 25}, 0x00AA00},
        {"0x0E triangle", GVShape::kTriangleMarker, kNoFill, 0, "Polygon",
         Flat({{20, 15}, {15, 25}, {25, 25}, {20, 15}}), 0x00AA00},
        {"0x0C circle", GVShape::kCircleMarker, kNoFill, 0, "Ellipse", {15, 15, 25, 25}, 0x00AA00},
        {"colour source 0x10: the colour code",
         GVShape::kCircleMarker,
         GVFill::kItemAutomatic,
         0,
         "Ellipse",
         {15, 15, 25, 25},
         entry6},
        {"user size 1.5 becomes half size 2", kSquare, kNoFill, 1.5, "Rectangle", {18, 18, 22, 22}, 0x00AA00},
        {"user size 7", kSquare, kNoFill, 7, "Rectangle", {13, 13, 27, 27}, 0x00AA00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        chart.component->m_colorIndex = 6;
        // The line kind is none, yet a pen in the fill colour is still expected, so a marker does
        // not take its outline from the style's line.
        GVGraphStyle style = ItemStyle(c.shape, c.fill, GVLineKind::kNone);
        style.m_fillColor = 0x00AA00;
        if (c.sizeX > 0) {
            style.SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
            // Setting the x size alone is enough: the expected boxes are square.
            style.m_sizeX = c.sizeX;
        }
        chart.Draw([&](ActionComponent& comp) { comp.DrawMarker(20, 20, &style, nullptr); });
        const auto records = chart.Find(c.op);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->ints, c.ints);
        EXPECT_EQ(records[0]->state.brush.color, c.color);
        EXPECT_EQ(records[0]->state.pen.color, c.color);
    }
}

// An end symbol has its tip on the given point and its body behind it. Pointing right, the body
// lies at x 41 to 50; turned by 90 degrees it lies below the tip, at y 50 to 59. Angles are in
// degrees and grow counter-clockwise on the screen. End 2 takes the name after the bar.
TEST(ComponentSymbolsTest, LineEndsTurnWithTheSegment)
{
    struct Case {
        const char* name;
        double angle;
        std::vector<int> arrow;
    };
    const Case cases[] = {
        {"pointing right", 0.0, Flat({{50, 50}, {41, 60}, {43, 51}, {41, 50}, {43, 50}, {41, 41}, {50, 50}})},
        {"pointing up the screen", 90.0, Flat({{50, 50}, {59, 59}, {50, 57}, {50, 58}, {50, 56}, {41, 58}, {50, 50}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        GVGraphStyle style = ItemStyle(GVShape::kIndexWigets, "|ARROWA");
        chart.Draw([&](ActionComponent& comp) { comp.DrawLineEnd(50, 50, &style, 2, c.angle); });
        const auto polygons = chart.Find("Polygon");
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0]->ints, c.arrow);
    }

    // A data line turns its ends by the segment's own angle: a segment drawn to the right
    // gives the arrow pointing right, and the empty part before the bar draws no start.
    ActionChart chart;
    GVGraphStyle style = ItemStyle(GVShape::kIndexWigets, "|ARROWA");
    // The segment finishes at (50, 50), the point used in the table, so its arrow must equal the
    // first case corner for corner. Mode 3 keeps wigets out of the polygon count.
    chart.Draw([&](ActionComponent& comp) { comp.DrawDataLine(0, 50, 50, 50, &style, 3, nullptr); });
    const auto polygons = chart.Find("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->ints, cases[0].arrow);

    // Without a bar, or with end 0, there are no line ends.
    style.m_name = "ARROWA";
    // Both calls share one draw: the first has no bar in the name, the second has a bar but asks
    // for end 0. The lambda changes the caller's style between them, which works because it
    // captures by reference.
    chart.Draw([&](ActionComponent& comp) {
        comp.DrawLineEnd(50, 50, &style, 2, 0.0);
        style.m_name = "TAILA|ARROWA";
        comp.DrawLineEnd(50, 50, &style, 0, 0.0);
    });
    // The draw before this one did leave a polygon, so an empty result also relies on the log
    // holding the latest draw alone.
    EXPECT_TRUE(chart.Find("Polygon").empty());
}

// A lineKind argument other than kNone overrides the style's kind, and kColorCode takes dash
// pattern and colour from the colour code passed as 9, while the width still comes from the style.
// A kind that has no pen falls back to the default one, black and 1 wide, and ignores the style's
// colour and width. Kind none draws no line.
TEST(ComponentSymbolsTest, LineKindsChooseThePen)
{
    struct Case {
        const char* name;
        GVLineKind styleKind;  // the style's line kind
        GVLineKind argument;   // lineKind argument, 0 for the style's
        int penStyle;          // -1: no line at all
        COLORREF color;
        int width;
    };
    const Case cases[] = {
        {"argument 1: the colour code's pen (code 9: dashed, entry 9)", GVLineKind::kSolid, GVLineKind::kColorCode,
         PS_DASH, ColorCodeColor(9), 2},
        {"kind 0: no line", GVLineKind::kNone, GVLineKind::kNone, -1, 0, 0},
        {"kind 3: solid in the line colour", GVLineKind::kSolid, GVLineKind::kNone, PS_SOLID, 0x112233, 2},
        {"kind 5: dashed in the line colour", GVLineKind::kDash, GVLineKind::kNone, PS_DASH, 0x112233, 2},
        {"kind 6: dotted", GVLineKind::kDot, GVLineKind::kNone, PS_DOT, 0x112233, 2},
        {"kind 8: dash-dot-dot", GVLineKind::kDashDotDot, GVLineKind::kNone, PS_DASHDOTDOT, 0x112233, 2},
        // A kind without a pen of its own.
        {"kind 9: the default pen", static_cast<GVLineKind>(9), GVLineKind::kNone, PS_SOLID, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        GVGraphStyle style = ItemStyle(GVShape::kIndexWigets, GVFill::kItemNone, c.styleKind);
        style.m_lineColor = 0x112233;
        style.m_lineWidth = 2;
        chart.Draw(
            [&](ActionComponent& comp) { comp.DrawLineSegment(10, 10, 90, 40, &style, 9, c.argument, nullptr); });
        const auto lines = chart.Find("LineTo");
        if (c.penStyle < 0) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->ints, (std::vector<int>{90, 40}));
        EXPECT_EQ(lines[0]->state.pen.style, c.penStyle);
        EXPECT_EQ(lines[0]->state.pen.color, c.color);
        EXPECT_EQ(lines[0]->state.pen.width, c.width);
        // A transparent background leaves the gaps of dashed and dotted pens unpainted, so what
        // lies under the line stays visible.
        EXPECT_EQ(lines[0]->state.bkMode, TRANSPARENT);
    }

    // A data line of line kind 2 draws with the component's colour code.
    ActionChart chart;
    // DrawDataLine has no colour code parameter. For a series line it takes the code from this
    // field, whereas DrawLineSegment is given the code by its caller.
    chart.component->m_colorIndex = 9;
    GVGraphStyle style = ItemStyle(GVShape::kIndexWigets, GVFill::kItemNone, GVLineKind::kSeries);
    style.m_lineColor = 0x112233;
    chart.Draw([&](ActionComponent& comp) { comp.DrawDataLine(10, 10, 90, 40, &style, 3, nullptr); });
    const auto lines = chart.Find("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->state.pen.color, ColorCodeColor(9));

    // Outside a draw nothing is drawn.
    CRecordingDC idle;
    chart.component->DrawLineSegment(0, 0, 10, 10, &style, 0, GVLineKind::kNone, nullptr);
    EXPECT_EQ(idle.GetLog().Size(), 0u);
}

// The segment is swept by the default depth of 10 to the right and 10 up: (10, 50) goes to (20,
// 40) and (60, 50) to (70, 40). The resulting band is filled with the colour code passed in, here
// 4, even though the style's fill kind is none, and no separate line is drawn.
TEST(ComponentSymbolsTest, BandModeDrawsAParallelogram)
{
    ActionChart chart;
    GVGraphStyle style = ItemStyle(GVShape::kBand, GVFill::kItemNone, GVLineKind::kSolid);
    chart.Draw(
        [&](ActionComponent& comp) { comp.DrawLineSegment(10, 50, 60, 50, &style, 4, GVLineKind::kNone, nullptr); });
    EXPECT_TRUE(chart.Find("LineTo").empty());
    const auto polygons = chart.Find("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->ints, Flat({{10, 50}, {20, 40}, {70, 40}, {60, 50}, {10, 50}}));
    EXPECT_EQ(polygons[0]->state.brush.color, ColorCodeColor(4));
}

// Corners may come in either order: (50, 40) and (10, 20) are sorted into the same rectangle as if
// given the usual way round. The shape argument made by ShapeInPlace overrides the shape code in
// the style, while the tests below pass 0 to use the style's own.
TEST(ComponentSymbolsTest, ShapesInTheirRectangle)
{
    struct Case {
        const char* name;
        int shape;
        std::vector<std::vector<int>> polygons;
        // Areas registered for hit testing. The 3D bar registers one for each of its three faces,
        // so a click on its top or side also finds the item.
        std::size_t feedback;
    };
    const std::vector<int> rectangle = Flat({{10, 20}, {50, 20}, {50, 40}, {10, 40}, {10, 20}});
    const Case cases[] = {
        {"0x01 rectangle from swapped corners", GVGraphStyle::ShapeInPlace(GVShape::kIndexWigets), {rectangle}, 1},
        {"0x07 nothing", GVGraphStyle::ShapeInPlace(GVShape::kHidden), {}, 0},
        {"0x06 3D bar: top, side and front",
         GVGraphStyle::ShapeInPlace(GVShape::kBox3D),
         {Flat({{10, 20}, {50, 20}, {60, 10}, {20, 10}, {10, 20}}),
          Flat({{50, 20}, {60, 10}, {60, 30}, {50, 40}, {50, 20}}), rectangle},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        GVGraphStyle style = ItemStyle(GVShape::kIndexWigets);
        chart.Draw([&](ActionComponent& comp) { comp.DrawShape(50, 40, 10, 20, 2, 7, &style, c.shape, nullptr); });
        std::vector<std::vector<int>> polygons;
        for (const DrawRecord* r : chart.Find("Polygon"))
            polygons.push_back(r->ints);
        EXPECT_EQ(polygons, c.polygons);
        EXPECT_EQ(static_cast<std::size_t>(chart.graph.GetFeedbackList()->GetCount()), c.feedback);
        if (c.feedback > 0) {
            // The point lies in the middle of the rectangle. The group 2 and index 7 handed to
            // DrawShape must come back from the hit.
            GVGraphFeedback* hit = chart.graph.HitTest(30, 30);
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->GetGroup(), 2);
            EXPECT_EQ(hit->GetIndex(), 7);
        }
    }
}

// Depth and shading are read from the component's own style, not from the item's style passed to
// DrawShape. A z size of 4 puts the back edge at 50 + 4 = 54 and 20 - 4 = 16. With shading on, the
// top and the side are each drawn a second time over themselves.
TEST(ComponentSymbolsTest, ThreeDBarDepthAndShading)
{
    ActionChart chart;
    GVGraphStyle* own = chart.component->GetStyle();
    // Assigns the whole flag word, so any other flag the component's style had is dropped.
    own->m_flagWord = GVGRAPH_FLAG_USER_SIZES | GVGRAPH_FLAG_SHADE_FACES;
    own->m_sizeZ = 4;
    GVGraphStyle style = ItemStyle(GVShape::kBox3D);
    chart.Draw([&](ActionComponent& comp) { comp.DrawShape(10, 20, 50, 40, 0, 0, &style, 0, nullptr); });
    const auto polygons = chart.Find("Polygon");
    ASSERT_EQ(polygons.size(), 5u);  // top, its shade, side, its shade, front
    EXPECT_EQ(polygons[0]->ints, Flat({{10, 20}, {50, 20}, {54, 16}, {14, 16}, {10, 20}}));
    EXPECT_EQ(polygons[1]->ints, polygons[0]->ints);
    // Merging ORs the pattern into the pixels already there, which can only lighten the top. The
    // side uses R2_MASKPEN, an AND, which can only darken it.
    EXPECT_EQ(polygons[1]->state.rop2, R2_MERGEPEN);
    EXPECT_EQ(polygons[1]->state.brush.style, BS_PATTERN);
    EXPECT_EQ(polygons[3]->ints, polygons[2]->ints);
    EXPECT_EQ(polygons[3]->state.rop2, R2_MASKPEN);
    // The raster operation must be back to plain copying before the front face, or its colour
    // would mix with what is underneath.
    EXPECT_EQ(polygons[4]->state.rop2, R2_COPYPEN);
}

// A thin line runs through the middle of its rectangle, rounded down: (10 + 51) / 2 = 30.5 gives x
// = 30, and (20 + 41) / 2 gives y = 30. The vertical line is drawn from bottom to top and the
// horizontal one from right to left, so the recorded start is the larger coordinate.
TEST(ComponentSymbolsTest, ThinLinesAndStockCircle)
{
    ActionChart chart;
    GVGraphStyle style = ItemStyle(GVShape::kVerticalLine, GVFill::kItemNone, GVLineKind::kSolid);
    chart.Draw([&](ActionComponent& comp) {
        comp.DrawShape(10, 20, 51, 40, 0, 0, &style, 0, nullptr);  // vertical through x = 30
        // Horizontal through y = 30.
        comp.DrawShape(10, 20, 51, 41, 0, 0, &style, GVGraphStyle::ShapeInPlace(GVShape::kHorizontalLine), nullptr);
    });
    const auto moves = chart.Find("MoveTo");
    const auto lines = chart.Find("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(moves[0]->ints, (std::vector<int>{30, 40}));
    EXPECT_EQ(lines[0]->ints, (std::vector<int>{30, 20}));
    EXPECT_EQ(moves[1]->ints, (std::vector<int>{51, 30}));
    EXPECT_EQ(lines[1]->ints, (std::vector<int>{10, 30}));

    // DrawShape renders the stock circle as a polygon, not as an Ellipse call, and each corner
    // must stay within the rectangle, its edges included.
    GVGraphStyle circle = ItemStyle(GVShape::kStockCircle);
    chart.Draw([&](ActionComponent& comp) { comp.DrawShape(0, 0, 36, 36, 0, 0, &circle, 0, nullptr); });
    const auto polygons = chart.Find("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->ints.size(), 2u * 19);  // 18 corners and the closing copy
    for (std::size_t i = 0; i < polygons[0]->ints.size(); ++i) {
        EXPECT_GE(polygons[0]->ints[i], 0);
        EXPECT_LE(polygons[0]->ints[i], 36);
    }
}

// A wiget or polygon that cannot be found raises a chart exception with code 19. The named wiget
// code does not cut its name at the bar, so TAILA|ARROWA is sought as one name and fails, unlike
// under the index wiget code, where it names two line ends.
TEST(ComponentSymbolsTest, MissingPolygonRaisesCode19)
{
    struct Case {
        const char* name;
        GVShape shape;
        const char* styleName;
    };
    const Case cases[] = {
        {"wiget", GVShape::kNamedWigets, "NO_SUCH_WIGET"},
        {"0x03 looks the line-end names up as wigets", GVShape::kNamedWigets, "TAILA|ARROWA"},
        {"named polygon shape", GVShape::kPolygon, "/nonexistent/netglass.polygon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        GVGraphStyle style = ItemStyle(c.shape, c.styleName);
        int code = -1;
        chart.Draw([&](ActionComponent& comp) {
            code = ChartExceptionCode([&] {
                // The polygon code is exercised through DrawShape, the wiget codes through
                // DrawDataLine, so both lookups are covered.
                if (c.shape == GVShape::kPolygon)
                    comp.DrawShape(0, 0, 10, 10, 0, 0, &style, 0, nullptr);
                else
                    comp.DrawDataLine(0, 0, 10, 10, &style, 2, nullptr);
            });
        });
        EXPECT_EQ(code, 19);
        // The exception leaves the drawing method early; each clip pushed before it must still
        // have been popped, or later drawing would stay cut to the symbol's area.
        EXPECT_EQ(chart.graph.GetClipDepth(), 0);
    }
}

// An accepted file is opened once in the first draw and not at all in the second. A refused file
// is not remembered: each draw opens it again.
TEST(ComponentSymbolsTest, WigetsOfAPolygonFileReadItOnceAndDrawNoMoreThanTheMostPoints)
{
    // Every symbol of a chart may name the same polygon file: it is read once, and what each
    // symbol draws is bounded by the points a polygon may have, however many the file holds.
    struct Case {
        const char* name;
        std::size_t points;
        int code;             // of the first draw's wigets
        int opensPerDraw[2];  // of the file, in each of two draws
        // Mode 2 puts a wiget at both ends of each line, so 40 lines give 80 polygons.
        std::size_t drawn;    // polygons of the first draw
    };
    constexpr int kLines = 40;
    const Case cases[] = {
        {"a shipped shape's size", 5, -1, {1, 0}, 2 * kLines},
        {"the most points", kMostPolygonPoints, -1, {1, 0}, 2 * kLines},
        {"one point more than the most", kMostPolygonPoints + 1, 19, {1, 1}, 0},
        {"134086 points in 1 MiB", 134086, 19, {1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const netglass::test::TempFolder folder("netglass-wigets");
        {
            // The inner scope closes the stream, so the complete file is on disk before the chart
            // reads it.
            std::ofstream out(folder.File("shape.txt"), std::ios::binary);
            out << c.points << "\r\n";
            // One x and y pair per line, after the count. The values repeat over a 100 x 100 grid,
            // which keeps coordinates small however many points there are.
            for (std::size_t i = 0; i < c.points; ++i)
                out << i % 100 << ' ' << i / 100 % 100 << "\r\n";
        }
        const std::string path = folder.File("shape.txt");
        // Starts counting after the file is written, so the opening for writing is not included.
        netglass::test::OpenedFiles opened(folder.Path().string());
        ActionChart chart;
        GVGraphStyle style = ItemStyle(GVShape::kNamedWigets, path.c_str());
        int opensBefore = 0;
        for (int draw = 0; draw < 2; ++draw) {
            int code = -1;
            chart.Draw([&](ActionComponent& comp) {
                // The whole loop sits inside one wrapper: the first wiget that raises the
                // exception ends it. That is why a refused file is opened once per draw, not 80
                // times, and no polygon is drawn.
                code = ChartExceptionCode([&] {
                    for (int i = 0; i < kLines; ++i)
                        comp.DrawDataLine(2 * i, 30, 2 * i + 2, 40, &style, 2, nullptr);
                });
            });
            EXPECT_EQ(code, c.code) << "draw " << draw;
            const int opens = opened.Count("shape.txt");
            // The count keeps growing over both draws, so the openings of one draw are the
            // difference from the previous total.
            EXPECT_EQ(opens - opensBefore, c.opensPerDraw[draw]) << "draw " << draw;
            opensBefore = opens;
            if (draw > 0)
                continue;
            const auto polygons = chart.Find("Polygon");
            EXPECT_EQ(polygons.size(), c.drawn);
            // Each point takes two numbers in the record, hence twice the limit.
            for (const netglass::gdi::DrawRecord* p : polygons)
                EXPECT_LE(p->ints.size(), 2 * kMostPolygonPoints);
        }
    }
}

// The functions take pointers, as qsort callbacks do, and return -1, 0 or 1. A NaN on either side
// compares as equal in both directions, since neither less than nor greater than holds for it.
TEST(ComponentSymbolsTest, CompareFunctions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double a;
        double b;
        int ascending;
        int descending;
    };
    const Case cases[] = {
        {1, 2, -1, 1}, {2, 1, 1, -1}, {2, 2, 0, 0}, {2, nan, 0, 0}, {nan, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(CompareAscending(&c.a, &c.b), c.ascending);
        EXPECT_EQ(CompareDescending(&c.a, &c.b), c.descending);
    }
    // The leading numbers rank the other way round (9 against 1), so the expected -1 shows that
    // CompareByOrder goes by the second number, 3 against 5.
    const int first[2] = {9, 3};
    const int second[2] = {1, 5};
    EXPECT_EQ(CompareByOrder(first, second), -1);
    EXPECT_EQ(CompareByOrder(second, first), 1);
    EXPECT_EQ(CompareByOrder(first, first), 0);
}

}  // namespace
