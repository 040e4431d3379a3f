/*
 * Checks how a GVGCompiledPolygon turns float coordinates into integer POINTs, either placed at a
 * position with scale and rotation or stretched into a rectangle. The tests are mostly tables of
 * named cases, and each case fills a polygon, compiles it and compares the buffer with exact
 * pixels. The expected values record truncation toward zero, so even a harmless-looking change in
 * the order of scaling, turning and placing can shift them by a pixel. The order of calls matters
 * too: GetPoints returns the result of the last compile unless the coordinates have changed since.
 */
#include "chart/polygons/CompiledPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Pt {
    int x;
    int y;
};

// The count is compared first because it bounds the indexing into want. A failed ASSERT leaves
// only this helper, so the calling test carries on. A null buffer fails even when no points are
// wanted, so polygons without points need their own check.
void ExpectPoints(const POINT* got, int count, const std::vector<Pt>& want)
{
    ASSERT_EQ(count, static_cast<int>(want.size()));
    ASSERT_NE(got, nullptr);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(got[i].x, want[static_cast<std::size_t>(i)].x) << "point " << i;
        EXPECT_EQ(got[i].y, want[static_cast<std::size_t>(i)].y) << "point " << i;
    }
}

// Appends in list order, which is the order of the compiled points. Existing points stay, so a
// stock shape can be extended.
void AddAll(GVGCompiledPolygon& p, const std::vector<std::pair<float, float>>& points)
{
    for (auto [x, y] : points)
        p.AddPoint(x, y);
}

// Thirteen points for twelve corners: the first is repeated at the end to close the outline.
const std::vector<std::pair<float, float>> kWigetCircle = {{-3, -8}, {3, -8},  {6, -6}, {8, -3}, {8, 3},
                                                           {6, 6},   {3, 8},   {-3, 8}, {-6, 6}, {-8, 3},
                                                           {-8, -3}, {-6, -6}, {-3, -8}};

const std::vector<std::pair<float, float>> kArrowA = {
    {0.00125f, -0.00125f},  {-0.99875f, 0.99875f},  {-0.81375f, 0.09375f}, {-0.99875f, -0.00125f},
    {-0.81375f, -0.09125f}, {-0.99875f, -1.00625f}, {0.00125f, -0.00125f}};

TEST(CompiledPolygonTest, CompileAtPlacesScalesAndTurns)
{
    struct Case {
        const char* name;
        const std::vector<std::pair<float, float>>* shape;
        double scale;
        double angle;
        float x;
        float y;
        // One entry per point, the closing copy included, in the order the shape was added.
        std::vector<Pt> want;
    };
    // With a turn, the fraction is cut more than once. The arrow's fifth point scales to (-8.1375,
    // -0.9125); adding 0.5 and truncating gives (-7, 0). Turning by 90 degrees makes y a hair
    // under 7, which truncates to 6 and lands on 56. Rounding only once at the end would give 58.
    const Case cases[] = {
        // -8 + 0.5 truncates toward zero to -7: negative offsets move one pixel toward 0.
        {"circle symbol unscaled",
         &kWigetCircle,
         1.0,
         0.0,
         100,
         100,
         {{98, 93},
          {103, 93},
          {106, 95},
          {108, 98},
          {108, 103},
          {106, 106},
          {103, 108},
          {98, 108},
          {95, 106},
          {93, 103},
          {93, 98},
          {95, 95},
          {98, 93}}},
        {"arrow pointing right",
         &kArrowA,
         10.0,
         0.0,
         50,
         50,
         {{50, 50}, {41, 60}, {43, 51}, {41, 50}, {43, 50}, {41, 41}, {50, 50}}},
        {"arrow turned up the screen",
         &kArrowA,
         10.0,
         90.0,
         50,
         50,
         {{50, 50}, {59, 59}, {50, 57}, {50, 58}, {50, 56}, {41, 58}, {50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGCompiledPolygon p;
        AddAll(p, *c.shape);
        p.SetScaleX(c.scale);
        p.SetScaleY(c.scale);
        // Sets the angle and the rotate flag together, so an angle of 0 leaves the polygon
        // unturned.
        p.SetRotation(c.angle);
        p.CompileAt(c.x, c.y);
        ExpectPoints(p.GetPoints(), p.GetPointCount(), c.want);
    }
}

TEST(CompiledPolygonTest, RotationNeedsBothFlagAndAngle)
{
    GVGCompiledPolygon p;
    p.AddPoint(10, 0);
    p.SetAngle(90.0);  // stored, but the flag is clear: no turn
    p.CompileAt(0, 0);
    ExpectPoints(p.GetPoints(), 1, {{10, 0}});
    // Changing only the flag is enough, as the angle stored earlier now takes effect. Positive
    // angles turn toward negative y, which is up the screen.
    p.SetRotate(TRUE);
    p.CompileAt(0, 0);
    // y turns to -9.99.. and truncates to -9; placing adds 0.5 and truncates again: -8.
    ExpectPoints(p.GetPoints(), 1, {{0, -8}});
    // Must clear the flag as well as the angle, undoing the separate SetAngle and SetRotate calls
    // above.
    p.SetRotation(0.0);
    EXPECT_FALSE(p.IsRotated());
    EXPECT_EQ(p.GetAngle(), 0.0);
}

TEST(CompiledPolygonTest, GetPointsCompilesUnscaledOnlyWhenStale)
{
    GVGCompiledPolygon p;
    EXPECT_EQ(p.GetPoints(), nullptr);  // no coordinates, no points
    p.AddPoint(-2.5f, 2.5f);
    p.AddPoint(1.4f, -0.4f);
    p.SetScaleX(3.0);  // not used by the plain compile
    ExpectPoints(p.GetPoints(), 2, {{-2, 3}, {1, 0}});
    // Here the x scale of 3 does count: -2.5 becomes -7.5, then -7 after adding 0.5 and
    // truncating, and lands on 3. Likewise 1.4 becomes 4.2, then 4, and lands on 14.
    p.CompileAt(10, 10);
    // Nothing changed since: the buffer keeps what the last compile put there.
    ExpectPoints(p.GetPoints(), 2, {{3, 13}, {14, 10}});
}

TEST(CompiledPolygonTest, MakeRegular)
{
    struct Case {
        const char* name;
        int corners;
        int count;
    };
    const Case cases[] = {
        {"hexagon", 6, 7},           {"seven corners step 51 degrees", 7, 8},  // 0, 51, ..., 306, then the closing copy
        {"one corner", 1, 2},        {"full degree circle", 360, 361},        {"no corners", 0, 0},
        {"negative corners", -3, 0}, {"more corners than degrees", 361, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGCompiledPolygon p;
        p.MakeRegular(c.corners);
        ASSERT_EQ(p.GetPointCount(), c.count);
        // Rejected corner counts leave the polygon empty, and the last index would then be -1.
        if (c.count > 0) {
            EXPECT_EQ(p.GetCoordinate(0)->GetX(), p.GetCoordinate(c.count - 1)->GetX());
            EXPECT_EQ(p.GetCoordinate(0)->GetY(), p.GetCoordinate(c.count - 1)->GetY());
        }
    }

    GVGCompiledPolygon hex;
    hex.MakeRegular(6);
    // Corner i lies at 100 * sin(a) - 50 and 100 * cos(a) - 50, with a = 60 * i degrees. For i = 1
    // that is 86.6 - 50 = 36.6 and 50 - 50 = 0.
    const double want[][2] = {{-50, 50}, {36.6, 0}, {36.6, -100}, {-50, -150}, {-136.6, -100}, {-136.6, 0}, {-50, 50}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(hex.GetCoordinate(i)->GetX(), want[i][0], 0.05) << i;
        EXPECT_NEAR(hex.GetCoordinate(i)->GetY(), want[i][1], 0.05) << i;
    }
    GVGCompiledPolygon seven;
    seven.MakeRegular(7);
    // The step is 360 / 7 cut to 51 whole degrees, so the last distinct corner sits at 6 * 51 =
    // 306 and the closing side spans 54 degrees. An even division would put it near 308.6.
    EXPECT_NEAR(seven.GetCoordinate(6)->GetX(), 100.0 * std::sin(306 * 0.017453292222222222) - 50.0, 1e-4);
    EXPECT_NEAR(seven.GetCoordinate(6)->GetY(), 100.0 * std::cos(306 * 0.017453292222222222) - 50.0, 1e-4);
}

TEST(CompiledPolygonTest, CompileInRectStretchesTheBoundingBox)
{
    struct Case {
        const char* name;
        int stockType;
        RECT rect;
        std::vector<Pt> want;
    };
    // With a positive height the shape is flipped: the diamond's first point has the lowest y,
    // -10, and lands on the bottom edge at 20.
    const Case cases[] = {
        {"diamond y up", 6, {0, 0, 20, 20}, {{10, 20}, {20, 10}, {10, 0}, {0, 10}, {10, 20}}},
        {"box into an offset rectangle", 0, {10, 20, 30, 60}, {{10, 60}, {30, 60}, {30, 20}, {10, 20}, {10, 60}}},
        // A negative height keeps the shape's own orientation, y down.
        // The offsets are negative and round toward zero: -10 + 0.5 becomes -9.
        {"diamond negative height", 6, {0, 20, 20, 0}, {{10, 0}, {20, 9}, {10, 19}, {0, 9}, {10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGCompiledPolygon p(c.stockType);
        const POINT* got = p.CompileInRect(&c.rect);
        ExpectPoints(got, p.GetPointCount(), c.want);
    }
}

// A polygon stretched again keeps the offsets of its last stretch; each compile must still
// give what a polygon compiling for the first time gives.
TEST(CompiledPolygonTest, CompileInRectAgainGivesWhatAFirstCompileGives)
{
    struct Case {
        const char* name;
        RECT rect;
        std::pair<float, float> added;  // a point added before this compile; {0, 0}: none
    };
    // Every rectangle but the 9 x 11 one is 7 wide and -7 high, so size alone cannot tell the
    // polygon whether its stored offsets still hold. The last case keeps the size but widens the
    // bounding box to x = 300, which must force a new stretch.
    const Case cases[] = {
        {"a 7 x 7 box", {100, 200, 107, 193}, {0, 0}},
        {"the same size elsewhere", {-40, 13, -33, 6}, {0, 0}},
        {"the same size at the edge of the int range", {2147483640, -2147483640, 2147483647, -2147483647}, {0, 0}},
        {"another size", {0, 0, 9, 11}, {0, 0}},
        {"the first size again", {5, 5, 12, -2}, {0, 0}},
        {"the same size after a point was added", {5, 5, 12, -2}, {300, -80}},
    };
    // Lives across the whole loop on purpose, since each case depends on the state the previous
    // one left.
    GVGCompiledPolygon reused(1);
    std::vector<std::pair<float, float>> added;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.added != std::pair<float, float>{0, 0}) {
            reused.AddPoint(c.added.first, c.added.second);
            added.push_back(c.added);
        }
        // The reference polygon gets every point added so far, in the same order, so the two
        // differ only in their compile history.
        GVGCompiledPolygon first(1);
        AddAll(first, added);
        const POINT* want = first.CompileInRect(&c.rect);
        const POINT* got = reused.CompileInRect(&c.rect);
        ASSERT_NE(want, nullptr);
        std::vector<Pt> wanted;
        for (int i = 0; i < first.GetPointCount(); ++i)
            wanted.push_back({want[i].x, want[i].y});
        ExpectPoints(got, reused.GetPointCount(), wanted);
    }
}

TEST(CompiledPolygonTest, CompileInRectOfAFlatShapeGivesNothing)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> points;
    };
    // A shape without extent in x or y cannot be stretched to the rectangle, and null is the
    // answer, not a buffer of collapsed points.
    const Case cases[] = {
        {"no coordinates", {}},
        {"one point", {{3, 4}}},
        {"horizontal line", {{0, 5}, {10, 5}, {0, 5}}},
        {"vertical line", {{5, 0}, {5, 10}}},
    };
    const RECT r{0, 0, 100, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGCompiledPolygon p;
        AddAll(p, c.points);
        EXPECT_EQ(p.CompileInRect(&r), nullptr);
    }
}

TEST(CompiledPolygonTest, StockShapes)
{
    struct Case {
        const char* name;
        int type;
        int count;
        Pt first;
    };
    const Case cases[] = {
        // Compiled unscaled: -5 + 0.5 truncates to -4.
        {"box", 0, 5, {-4, -4}},
        {"circle", 1, 19, {-49, 50}},
        {"triangle", 2, 4, {0, -49}},
        {"flash", 3, 17, {-24, -9}},
        {"hexagon", 4, 7, {-49, 50}},
        {"pentagon", 5, 6, {-49, 50}},
        {"diamond", 6, 5, {0, -9}},
        {"unknown type 7 is a box", 7, 5, {-4, -4}},
        {"negative type is a box", -1, 5, {-4, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGCompiledPolygon p(c.type);
        ASSERT_EQ(p.GetPointCount(), c.count);
        // Read before GetPoints, so the block is already there without any compile having been
        // asked for.
        EXPECT_EQ(p.GetCapacity(), 128);
        const POINT* pts = p.GetPoints();
        EXPECT_EQ(pts[0].x, c.first.x);
        EXPECT_EQ(pts[0].y, c.first.y);
        // Stock shapes end on a copy of their first point, which is why the hexagon counts 7.
        EXPECT_EQ(pts[c.count - 1].x, pts[0].x);
        EXPECT_EQ(pts[c.count - 1].y, pts[0].y);
    }
}

TEST(CompiledPolygonTest, BufferGrowsInBlocksOf128)
{
    struct Case {
        const char* name;
        int points;
        int capacity;
    };
    // Capacity is the point count rounded up to a multiple of 128: 128 still fits one block, 129
    // needs two. An empty polygon allocates nothing.
    const Case cases[] = {{"empty", 0, 0},
                          {"one", 1, 128},
                          {"exactly a block", 128, 128},
                          {"one over", 129, 256},
                          {"two blocks and one", 257, 384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGCompiledPolygon p;
        for (int i = 0; i < c.points; ++i)
            p.AddPoint(i, -i);
        p.EnsureBuffer();
        EXPECT_EQ(p.GetCapacity(), c.capacity);
        if (c.points > 0) {
            p.CompileAt(0, 0);
            // The last point is the one that would be lost or misplaced if the buffer were a block
            // too small.
            EXPECT_EQ(p.GetPoints()[c.points - 1].x, c.points - 1);
        }
    }
}

TEST(CompiledPolygonTest, PoseGuardPutsThePolygonBack)
{
    GVGCompiledPolygon p(6);
    try {
        // Takes the pose before the setters run and restores it in its destructor. It has to be a
        // named local inside the try block, so that unwinding destroys it before the checks below.
        GVGPolygonPose pose(p);
        p.SetScaleX(4.0);
        p.SetScaleY(2.0);
        p.SetRotation(30.0);
        throw 1;  // a drawing operation that fails half way
    } catch (int) {
    }
    EXPECT_EQ(p.GetScaleX(), 1.0);
    EXPECT_EQ(p.GetScaleY(), 1.0);
    EXPECT_FALSE(p.IsRotated());
    EXPECT_EQ(p.GetAngle(), 0.0);
}

}  // namespace
