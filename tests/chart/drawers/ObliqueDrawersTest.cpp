// The 3D bar (skyline), rooftop and ribbon drawers on the recording device: the face they
// stand on, each block's or roof's corners, the order they are painted in, their shading
// and hit-test records, and the switch to vertical bars for data they cannot show.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "support/DrawerChart.h"

namespace {

constexpr RECT kArea{10, 10, 410, 310};  // 400 x 300
const double n = NAN;

// Corners of a closed five-point polygon.
std::vector<POINT> Quad(POINT a, POINT b, POINT c, POINT d) { return {a, b, c, d, a}; }

TEST(ObliqueDrawers, FaceRect)
{
    struct Case {
        const char* name;
        int flags;
        double sizeX, sizeZ;
        RECT face;
        int offset;
    };
    const Case cases[] = {
        {"default sizes: 0.4 of the width, half the height", 0, 1e7, 1e7, {10, 10, 170, 160}, 0},
        {"own sizes: the steps and groups, centred by the offset",
         GVGRAPH_FLAG_USER_SIZES,
         20,
         30,
         {10, 10, 70, 250},
         90},
        // 4 x 100 pixels of index steps do not fit into 0.6 of the width.
        {"own sizes too deep for the area: the default face", GVGRAPH_FLAG_USER_SIZES, 100, 30, {10, 10, 170, 160}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_AUTOMATIC, c.flags | GVGRAPH_FLAG_NO_AXES, kArea, 0,
                          100);
        chart.display->GetStyle()->m_sizeX = c.sizeX;
        chart.display->GetStyle()->m_sizeZ = c.sizeZ;
        chart.Values(0, {10, 20, 30, 40});
        chart.Values(1, {50, 60, 70, 80});
        chart.Draw();
        RECT face{};
        EXPECT_EQ(chart.display->Get3DFaceRect(&face), c.offset);
        EXPECT_EQ(face.left, c.face.left);
        EXPECT_EQ(face.top, c.face.top);
        EXPECT_EQ(face.right, c.face.right);
        EXPECT_EQ(face.bottom, c.face.bottom);
    }
}

TEST(ObliqueDrawers, FirstBlockByLayout)
{
    // The group averaging 65 is drawn first; its block at index 0 holds 50.
    struct Case {
        const char* name;
        int axisStyle;
        int flags;
        std::vector<POINT> front, side, top;
    };
    const Case cases[] = {
        // Face (250, 10)-(410, 160): the block starts 60 pixels left of it and 37 below.
        {"Automatic: the face at the right end, blocks going left and down", GVGRAPH_AXIS_AUTOMATIC, 0,
         Quad({190, 122}, {270, 122}, {270, 197}, {190, 197}), Quad({270, 197}, {270, 122}, {330, 84}, {330, 159}),
         Quad({270, 122}, {330, 84}, {250, 84}, {190, 122})},
        {"south-east platform: the face at the left end, blocks going right and down", GVGRAPH_AXIS_PLATFORM_SE, 0,
         Quad({150, 122}, {230, 122}, {230, 197}, {150, 197}), Quad({150, 197}, {150, 122}, {90, 84}, {90, 159}),
         Quad({150, 122}, {90, 84}, {170, 84}, {230, 122})},
        // Face (10, 10)-(70, 250) moved past the offset and the blocks' depth: (180, 10)-(240, 250);
        // steps of 20, groups 30 wide, 2.4 pixels a unit.
        {"south-west stage with own sizes", GVGRAPH_AXIS_STAGE_SW, GVGRAPH_FLAG_USER_SIZES,
         Quad({160, 145}, {190, 145}, {190, 265}, {160, 265}), Quad({190, 265}, {190, 145}, {210, 130}, {210, 250}),
         Quad({190, 145}, {210, 130}, {180, 130}, {160, 145})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(GVGRAPH_STYLE_MANHATTAN, c.axisStyle, c.flags | GVGRAPH_FLAG_NO_AXES, kArea, 0, 100);
        chart.display->GetStyle()->m_sizeX = 20;
        chart.display->GetStyle()->m_sizeZ = 30;
        chart.Values(0, {10, 20, 30, 40});
        chart.Values(1, {50, 60, 70, 80});
        chart.Draw();
        const auto fills = chart.Fills();
        ASSERT_EQ(fills.size(), 24u) << chart.Dump();
        EXPECT_EQ(fills[0], c.front);
        EXPECT_EQ(fills[1], c.side);
        EXPECT_EQ(fills[2], c.top);
        // Each face is outlined after its fill.
        EXPECT_EQ(chart.Polygons("Polyline").size(), 24u);
    }
}

TEST(ObliqueDrawers, BlocksBackToFront)
{
    struct Case {
        const char* name;
        int flags;
        std::vector<std::vector<double>> groups;
        std::vector<HitRecord> records;  // one per block; each block records its three faces
    };
    const Case cases[] = {
        {"largest average first, then each group from the face outward",
         0,
         {{1, 2}, {5, 6}},
         {{0, 1, 0}, {0, 1, 1}, {0, 0, 0}, {0, 0, 1}}},
        {"data order when the flag word asks for it",
         GVGRAPH_FLAG_DATA_ORDER,
         {{1, 2}, {5, 6}},
         {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}}},
        {"equal averages keep the groups' order",
         0,
         {{1, 2}, {2, 1}, {3, 3}},
         {{0, 2, 0}, {0, 2, 1}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}}},
        {"null items and short groups leave their blocks out", 0, {{5, n, 5}, {1}}, {{0, 0, 0}, {0, 0, 2}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_AUTOMATIC, c.flags | GVGRAPH_FLAG_NO_AXES, kArea, 0,
                          10);
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        std::vector<int> counts;
        for (size_t g = 0; g < c.groups.size(); ++g)
            counts.push_back(chart.graph.GetItemCount(static_cast<int>(g), FALSE));
        chart.Draw();
        std::vector<HitRecord> want;
        for (const HitRecord& r : c.records)
            want.insert(want.end(), 3, r);
        EXPECT_EQ(chart.Records(), want);
        // Drawing reads the data and creates no items.
        for (size_t g = 0; g < c.groups.size(); ++g)
            EXPECT_EQ(chart.graph.GetItemCount(static_cast<int>(g), FALSE), counts[g]);
    }
}

TEST(ObliqueDrawers, GroupsTheChartLacksKeepTheirPlaces)
{
    // A window of groups -2..3 over a chart of two: the four places without a group stand
    // where groups without items would, blocks and ribbons alike, though nothing is made for
    // them. The oracle is a chart whose groups 0, 1, 4 and 5 are empty and whose groups 2
    // and 3 hold the data.
    struct Case {
        const char* name;
        int graphStyle;
        int flags;
    };
    const Case cases[] = {
        {"blocks by average", GVGRAPH_STYLE_MANHATTAN, 0},
        {"blocks in data order", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_FLAG_DATA_ORDER},
        {"ribbons in data order", GVGRAPH_STYLE_RIBBON, GVGRAPH_FLAG_DATA_ORDER},
    };
    const std::vector<double> low{1, 2, 3};
    const std::vector<double> high{5, 6, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart window(c.graphStyle, GVGRAPH_AXIS_AUTOMATIC, c.flags | GVGRAPH_FLAG_NO_AXES, kArea, 0, 10);
        window.Values(0, low);
        window.Values(1, high);
        window.display->SetDataWindow(-1, -1, -2, 3);
        window.Draw();
        DrawerChart oracle(c.graphStyle, GVGRAPH_AXIS_AUTOMATIC, c.flags | GVGRAPH_FLAG_NO_AXES, kArea, 0, 10);
        oracle.Values(2, low);
        oracle.Values(3, high);
        oracle.graph.GetGroup(5, TRUE);
        oracle.Draw();
        EXPECT_FALSE(window.Fills().empty());
        EXPECT_EQ(window.Fills(), oracle.Fills());
        EXPECT_EQ(window.graph.GetGroupCount(), 2);
    }
}

TEST(ObliqueDrawers, BlockShading)
{
    struct Case {
        const char* name;
        int flags;
        std::vector<int> rops;  // each polygon of one block, fills and shades
    };
    const Case cases[] = {
        {"plain faces", 0, {R2_COPYPEN, R2_COPYPEN, R2_COPYPEN}},
        {"shaded: the front darkened, the side plain, the top lightened",
         GVGRAPH_FLAG_SHADE_FACES,
         {R2_COPYPEN, R2_MASKPEN, R2_COPYPEN, R2_COPYPEN, R2_MERGEPEN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_AUTOMATIC, c.flags | GVGRAPH_FLAG_NO_AXES, kArea, 0,
                          10);
        chart.Values(0, {5});
        chart.Draw();
        std::vector<int> rops;
        for (const DrawnPolygon& p : chart.Polygons()) {
            rops.push_back(p.rop2);
            // Shading draws a pattern without an outline.
            if (p.rop2 != R2_COPYPEN) {
                EXPECT_EQ(p.brushStyle, BS_PATTERN);
            }
        }
        EXPECT_EQ(rops, c.rops) << chart.Dump();
        // The device's mix mode is given back.
        EXPECT_EQ(chart.Polygons("Polyline").back().rop2, R2_COPYPEN);
    }
}

TEST(ObliqueDrawers, FacesWithoutAreaAreDrawnAndRecorded)
{
    struct Case {
        const char* name;
        int graphStyle;
        double yMax;
        std::vector<double> values;
        std::vector<HitRecord> records;
    };
    const Case cases[] = {
        // The block of 0 has a front and a side of no height: each still has its record.
        {"a 3D bar of 0",
         GVGRAPH_STYLE_MANHATTAN,
         10,
         {0, 5},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
        // Two indices 150 pixels apart down the diagonal, 100 units rising 150 pixels: the
        // roof between them is level with its width, seen edge on.
        {"a roof seen edge on", GVGRAPH_STYLE_RIBBON, 100, {0, 100}, {{0, 0, 1}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(c.graphStyle, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_NO_AXES, kArea, 0, c.yMax);
        chart.Values(0, c.values);
        chart.Draw();
        EXPECT_EQ(chart.Records(), c.records) << chart.Dump();
        EXPECT_EQ(chart.Fills().size(), c.graphStyle == GVGRAPH_STYLE_MANHATTAN ? 6u : 1u);
    }
}

TEST(ObliqueDrawers, OnlyOverTheirAxisStyles)
{
    for (int axisStyle : {GVGRAPH_AXIS_CLASSIC, GVGRAPH_AXIS_HORIZONTAL, GVGRAPH_AXIS_PIE}) {
        for (int graphStyle : {GVGRAPH_STYLE_MANHATTAN, GVGRAPH_STYLE_ROOFTOP}) {
            SCOPED_TRACE(axisStyle * 100 + graphStyle);
            DrawerChart chart(graphStyle, axisStyle, GVGRAPH_FLAG_NO_AXES | GVGRAPH_FLAG_NONE_BITMAP, kArea, 0, 10);
            chart.Values(0, {1, 2, 3});
            chart.Draw();
            EXPECT_TRUE(chart.Records().empty());
            EXPECT_EQ(chart.dc->GetLog().Count("Polygon"), 0u);
            EXPECT_EQ(chart.dc->GetLog().Count("BitBlt"), 0u);
        }
    }
}

TEST(ObliqueDrawers, DataTheyCannotShowTurnsIntoBars)
{
    struct Case {
        const char* name;
        int graphStyle;
        double yMin;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"3D bars below zero", GVGRAPH_STYLE_MANHATTAN, -10, {-5, 5}},
        {"rooftop below zero", GVGRAPH_STYLE_ROOFTOP, -10, {-5, 5}},
        {"ribbon below zero", GVGRAPH_STYLE_RIBBON, -10, {-5, 5}},
        {"rooftop of one index", GVGRAPH_STYLE_ROOFTOP, 0, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(c.graphStyle, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_NO_AXES, kArea, c.yMin, 10);
        // Options beside the legend mode, which the switch keeps.
        constexpr int kOtherOptions = 0x700;
        chart.display->GetStyle()->m_options = kOtherOptions;
        chart.Values(0, c.values);
        chart.Draw();
        EXPECT_TRUE(chart.Records().empty());
        EXPECT_EQ(chart.dc->GetLog().Count("Polygon"), 0u);
        EXPECT_EQ(chart.display->GetGraphStyleCode(), GVGRAPH_STYLE_VBAR);
        EXPECT_EQ(chart.display->GetAxisStyleCode(), GVGRAPH_AXIS_CLASSIC);
        EXPECT_EQ(chart.display->GetStyle()->m_options, kOtherOptions | static_cast<int>(GVLegendMode::kAutomatic));
        EXPECT_TRUE(chart.display->GetStyle()->m_changed);
    }
}

// One group of four indices over the default face (250, 10)-(410, 160): ribbon 160 wide,
// index steps of 80 across and 50 down, 1.5 pixels a unit.
TEST(ObliqueDrawers, RooftopProfile)
{
    struct Case {
        const char* name;
        int graphStyle;
        std::vector<double> values;
        std::vector<std::vector<POINT>> fills;
        std::vector<HitRecord> records;
    };
    const Case cases[] = {
        {"rooftop: roofs, end cap and profile face",
         GVGRAPH_STYLE_ROOFTOP,
         {20, 40, 40, 100},
         {Quad({330, 150}, {170, 150}, {250, 130}, {410, 130}),
          Quad({250, 200}, {90, 200}, {170, 150}, {330, 150}),
          Quad({170, 160}, {10, 160}, {90, 200}, {250, 200}),
          Quad({170, 160}, {10, 160}, {10, 310}, {170, 310}),
          {{410, 130}, {330, 150}, {250, 200}, {170, 160}, {170, 310}, {410, 160}, {410, 130}}},
         {{0, 0, 1}, {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, 3}, {0, 0, 2}, {0, 0, 3}, {0, 0, -1}}},
        {"ribbon: the roofs only",
         GVGRAPH_STYLE_RIBBON,
         {20, 40, 40, 100},
         {Quad({330, 150}, {170, 150}, {250, 130}, {410, 130}), Quad({250, 200}, {90, 200}, {170, 150}, {330, 150}),
          Quad({170, 160}, {10, 160}, {90, 200}, {250, 200})},
         {{0, 0, 1}, {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, 3}, {0, 0, 2}}},
        // The roof over the null item joins its neighbours; each half answers for its own point.
        {"a null item is joined over",
         GVGRAPH_STYLE_RIBBON,
         {20, n, 40, 100},
         {Quad({250, 200}, {90, 200}, {250, 130}, {410, 130}), Quad({170, 160}, {10, 160}, {90, 200}, {250, 200})},
         {{0, 0, 2}, {0, 0, 0}, {0, 0, 3}, {0, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(c.graphStyle, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_NO_AXES, kArea, 0, 100);
        chart.Values(0, c.values);
        chart.Draw();
        EXPECT_EQ(chart.Fills(), c.fills) << chart.Dump();
        EXPECT_EQ(chart.Records(), c.records);
    }
}

TEST(ObliqueDrawers, ShortAndEmptyRibbons)
{
    // The window is four indices long by the empty group; each ribbon is 80 wide. The
    // group of two items draws its one roof; the group of null items, drawn second, nothing.
    DrawerChart chart(GVGRAPH_STYLE_ROOFTOP, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_NO_AXES, kArea, 0, 100);
    chart.Values(0, {20, 40});
    chart.Values(1, {n, n, n, n});
    chart.Draw();
    const auto fills = chart.Fills();
    ASSERT_EQ(fills.size(), 3u) << chart.Dump();
    EXPECT_EQ(fills[0], Quad({250, 150}, {170, 150}, {250, 130}, {330, 130}));
    EXPECT_EQ(chart.Records(), (std::vector<HitRecord>{{0, 0, 1}, {0, 0, 0}, {0, 0, 1}, {0, 0, -1}}));
    EXPECT_EQ(chart.graph.GetItemCount(0, FALSE), 2);
}

TEST(ObliqueDrawers, RoofHalvesAnswerForTheirPoints)
{
    DrawerChart chart(GVGRAPH_STYLE_RIBBON, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_NO_AXES, kArea, 0, 100);
    chart.Values(0, {20, 40, 40, 100});
    chart.Draw();
    // The first roof runs from (410, 130) to (330, 150), 160 pixels to the left.
    const struct {
        const char* name;
        int x, y, index;
    } probes[] = {{"near the first point", 380, 133, 0}, {"near the second point", 320, 147, 1}};
    for (const auto& p : probes) {
        SCOPED_TRACE(p.name);
        GVGraphFeedback* hit = chart.graph.HitTest(p.x, p.y);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetIndex(), p.index);
    }
}

TEST(ObliqueDrawers, RoofShadingBySlope)
{
    // Six indices over a face 250 pixels high (2.5 pixels a unit), steps of 48 across and 50
    // down: the roofs rise 250, fall 100, fall 50, rise 30 and stay level.
    DrawerChart chart(GVGRAPH_STYLE_RIBBON, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_NO_AXES | GVGRAPH_FLAG_SHADE_FACES,
                      RECT{10, 10, 410, 510}, 0, 100);
    chart.Values(0, {0, 100, 60, 40, 52, 52});
    chart.Draw();
    std::vector<int> rops;
    for (const DrawnPolygon& p : chart.Polygons())
        rops.push_back(p.rop2);
    // Steep roofs are darkened, gentle ones lightened, those in between left plain.
    EXPECT_EQ(rops, (std::vector<int>{R2_COPYPEN, R2_MASKPEN, R2_COPYPEN, R2_MASKPEN, R2_COPYPEN, R2_COPYPEN,
                                      R2_MERGEPEN, R2_COPYPEN, R2_MERGEPEN}))
        << chart.Dump();
}

TEST(ObliqueDrawers, LevelRoofsAreLightest)
{
    DrawerChart chart(GVGRAPH_STYLE_ROOFTOP, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_NO_AXES | GVGRAPH_FLAG_SHADE_FACES,
                      kArea, 0, 100);
    chart.Values(0, {50, 50, 50});
    chart.Draw();
    std::vector<int> rops;
    for (const DrawnPolygon& p : chart.Polygons())
        rops.push_back(p.rop2);
    // Two level roofs, lightened; the end cap darkened; the profile face plain.
    EXPECT_EQ(rops,
              (std::vector<int>{R2_COPYPEN, R2_MERGEPEN, R2_COPYPEN, R2_MERGEPEN, R2_COPYPEN, R2_MASKPEN, R2_COPYPEN}))
        << chart.Dump();
}

}  // namespace
