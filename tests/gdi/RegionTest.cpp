// Regions as pixel sets: creation, combine, offset, box, point test, frame and fill.
#include "Canvas.h"

#include "gdi/Region.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using netglass::gdi::Region;
using netglass::test::Canvas;

TEST(Region, CombineOffsetBoxAndPointTest)
{
    // Each point is paired with whether the result must contain it. Right and bottom edges are
    // exclusive, so for "and" (9, 9) is in and (10, 9) is out.
    struct Case {
        const char* name;
        int mode;
        int expectedKind;
        CRect expectedBox;
        std::vector<std::pair<POINT, bool>> points;
    };
    // a = [0, 10) x [0, 10), b = [5, 15) x [5, 15)
    const Case cases[] = {
        {"and", RGN_AND, SIMPLEREGION, CRect(5, 5, 10, 10), {{{5, 5}, true}, {{9, 9}, true}, {{10, 9}, false}}},
        {"or", RGN_OR, COMPLEXREGION, CRect(0, 0, 15, 15), {{{0, 0}, true}, {{14, 14}, true}, {{14, 0}, false}}},
        {"xor", RGN_XOR, COMPLEXREGION, CRect(0, 0, 15, 15), {{{0, 0}, true}, {{7, 7}, false}, {{12, 12}, true}}},
        {"diff", RGN_DIFF, COMPLEXREGION, CRect(0, 0, 10, 10), {{{0, 0}, true}, {{7, 7}, false}, {{12, 12}, false}}},
        {"copy", RGN_COPY, SIMPLEREGION, CRect(0, 0, 10, 10), {{{7, 7}, true}, {{12, 12}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRgn a, b, r;
        ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
        ASSERT_TRUE(b.CreateRectRgn(5, 5, 15, 15));
        // CombineRgn writes into a region that already exists, so the destination is first made as
        // an empty one.
        ASSERT_TRUE(r.CreateRectRgn(0, 0, 0, 0));
        // Only "and" and "copy" leave a single rectangle, hence SIMPLEREGION. "diff" leaves an L,
        // which is complex although its box is still that of a.
        EXPECT_EQ(r.CombineRgn(&a, &b, c.mode), c.expectedKind);
        CRect box;
        EXPECT_EQ(r.GetRgnBox(&box), c.expectedKind);
        EXPECT_EQ(box, c.expectedBox);
        for (const auto& [p, inside] : c.points)
            EXPECT_EQ(r.PtInRegion(p) != FALSE, inside) << p.x << "," << p.y;
        // Moving must keep the kind and shift only the box: for "and", (5, 5, 10, 10) becomes
        // (105, 2, 110, 7).
        EXPECT_EQ(r.OffsetRgn(100, -3), c.expectedKind);
        r.GetRgnBox(&box);
        CRect moved = c.expectedBox;
        moved.OffsetRect(100, -3);
        EXPECT_EQ(box, moved);
    }
}

TEST(Region, EmptyAndBadInput)
{
    CRgn empty;
    ASSERT_TRUE(empty.CreateRectRgn(5, 5, 5, 9));  // no width
    // The box starts with other values so that the check below proves GetRgnBox wrote a null
    // rectangle for the empty region.
    CRect box(1, 2, 3, 4);
    EXPECT_EQ(empty.GetRgnBox(&box), NULLREGION);
    EXPECT_TRUE(box.IsRectNull());
    CRgn inverted;
    ASSERT_TRUE(inverted.CreateRectRgn(10, 10, 0, 0));  // corners swapped: normalised
    EXPECT_EQ(inverted.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 10, 10));
    CRgn poly;
    // The failed call must leave the object free, because the next creation uses the same poly.
    EXPECT_FALSE(poly.CreatePolygonRgn(nullptr, 0, ALTERNATE));
    const POINT line[] = {{0, 0}, {10, 10}};
    ASSERT_TRUE(poly.CreatePolygonRgn(line, 2, ALTERNATE));  // a polygon without area
    EXPECT_EQ(poly.GetRgnBox(&box), NULLREGION);
    CRgn dest;
    ASSERT_TRUE(dest.CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(dest.CombineRgn(&poly, nullptr, RGN_AND), ERROR);  // second operand missing
    EXPECT_EQ(dest.CombineRgn(&poly, &inverted, 99), ERROR);     // unknown mode
}

// A polygon region filled with a brush must cover the same pixels as Polygon does with that
// colour. The ellipse is checked against a picture written out by hand.
TEST(Region, PolygonAndEllipseRegionsMatchTheirFills)
{
    const POINT tri[] = {{0, 0}, {6, 0}, {0, 6}};
    CRgn polygon;
    ASSERT_TRUE(polygon.CreatePolygonRgn(tri, 3, ALTERNATE));
    Canvas filled(8, 8);
    // Without the null pen the outline would add pixels that the region does not have.
    filled.dc().SelectStockObject(NULL_PEN);
    filled.dc().SelectStockObject(BLACK_BRUSH);
    filled.dc().Polygon(tri, 3);
    Canvas region(8, 8);
    CBrush black(RGB(0, 0, 0));
    region.dc().FillRgn(&polygon, &black);
    EXPECT_EQ(region.Rows(), filled.Rows());

    CRgn ellipse;
    ASSERT_TRUE(ellipse.CreateEllipticRgn(0, 0, 5, 5));
    Canvas ring(6, 6);
    ring.dc().FillRgn(&ellipse, &black);
    // The box (0, 0, 5, 5) excludes its right and bottom edges, so column 5 and row 5 stay blank,
    // and the ellipse loses only the four corner pixels.
    const std::vector<std::string> expected{".###..", "#####.", "#####.", "#####.", ".###..", "......"};
    EXPECT_EQ(ring.Rows(), expected);
}

TEST(Region, ShapesMadeWithinARectangleKeepOnlyItsPixels)
{
    // The same shape made over all of the pixels looked at, (-2, -2)-(12, 12), and made within
    // (2, 1)-(7, 5): the second is the first cut to the rectangle, however far the shape
    // reaches past it.
    const RECT looked{-2, -2, 12, 12};
    const RECT within{2, 1, 7, 5};
    struct Case {
        const char* name;
        std::vector<POINT> polygon;  // empty: the ellipse in box
        RECT box;
        bool reaches;  // the shape has pixels in the rectangle
    };
    // This is 268435456, far enough that walking the rows of a shape one by one from its top would
    // take very long, yet twice the value still fits an int.
    constexpr int kFar = 1 << 28;
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const Case cases[] = {
        {"a triangle across the rectangle", {{0, 0}, {9, 0}, {0, 9}}, {}, true},
        {"a bar hundreds of millions of rows tall", {{3, 6}, {5, 6}, {5, -kFar}, {3, -kFar}}, {}, true},
        {"a slanted face reaching far right and up", {{1, 4}, {kFar, -kFar}, {kFar, 4}}, {}, true},
        {"a polygon wholly outside", {{20, 20}, {30, 20}, {30, 30}}, {}, false},
        // Rows and columns both four billion apart: their product outgrows 64 bits.
        {"a triangle between the ends of an int", {{kMin, kMin}, {kMax, kMax}, {kMin, kMax}}, {}, true},
        {"an ellipse in the rectangle's corner", {}, {0, 0, 6, 6}, true},
        {"an ellipse far larger than the rectangle", {}, {-kFar, -kFar, kFar, kFar}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRgn bounded;
        // The reference shape is made through Region directly and limited to the looked-at square,
        // so even the huge shapes stay small enough to compare pixel by pixel.
        Region whole;
        // An empty point list selects the ellipse, so a polygon case leaves its box zeroed and
        // unused.
        if (c.polygon.empty()) {
            ASSERT_TRUE(bounded.CreateEllipticRgnIndirect(&c.box, within));
            whole = Region::FromEllipse(c.box, looked);
        } else {
            const int n = static_cast<int>(c.polygon.size());
            ASSERT_TRUE(bounded.CreatePolygonRgn(c.polygon.data(), n, ALTERNATE, within));
            // The second argument holds the point count of each polygon. Here there is one polygon
            // with all n points.
            whole = Region::FromPolygons(c.polygon, std::vector<int>{n}, ALTERNATE, looked);
        }
        for (int y = looked.top; y < looked.bottom; ++y)
            for (int x = looked.left; x < looked.right; ++x) {
                // The walk covers more than the rectangle on purpose: a pixel of the shape outside
                // it, such as (0, 0) of the first triangle, must be missing from the bounded
                // region.
                const bool inside = x >= within.left && x < within.right && y >= within.top && y < within.bottom;
                EXPECT_EQ(bounded.PtInRegion(x, y) != FALSE, inside && whole.Contains(x, y)) << x << "," << y;
            }
        CRect box;
        // This guards against a case that passes the loop only because both regions are empty
        // where it should have pixels.
        EXPECT_EQ(bounded.GetRgnBox(&box) != NULLREGION, c.reaches);
    }
    // Bad input makes no region, as for the unbounded forms.
    CRgn none;
    EXPECT_FALSE(none.CreatePolygonRgn(nullptr, 0, ALTERNATE, within));
    EXPECT_FALSE(none.CreateEllipticRgnIndirect(nullptr, within));
}

TEST(Region, FrameRgnPaintsTheBorderBand)
{
    // w is the thickness of the band along the left and right edges, h along the top and bottom.
    // The square is 4 pixels wide, so w = 1 leaves a 2 x 2 hole, while w = 2 covers columns 1-2
    // and 3-4 and closes it.
    struct Case {
        const char* name;
        int w, h;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}},
        {"two across, one down", 2, 1, {"......", ".####.", ".####.", ".####.", ".####.", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRgn r;
        ASSERT_TRUE(r.CreateRectRgn(1, 1, 5, 5));
        Canvas canvas(6, 6);
        CBrush black(RGB(0, 0, 0));
        EXPECT_TRUE(canvas.dc().FrameRgn(&r, &black, c.w, c.h));
        EXPECT_EQ(canvas.Rows(), c.expected);
    }
}

// A region built by repeated combines equals one built at once from the same pixels.
TEST(Region, RepeatedUnionEqualsOneBuild)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(7);
    // Both ends are included, so an edge can be 40, the exclusive end of the 40 x 40 grid. Two
    // equal edges give an empty rectangle, which must add nothing to the union.
    std::uniform_int_distribution<int> coord(0, 40);
    for (int round = 0; round < 20; ++round) {
        Region built;
        std::vector<std::vector<bool>> pixels(40, std::vector<bool>(40, false));
        for (int k = 0; k < 8; ++k) {
            int l = coord(rng), t = coord(rng), r = coord(rng), b = coord(rng);
            // The corners are put in order so that the pixel loops below, which run from low to
            // high, cover the same area as the rectangle.
            if (l > r)
                std::swap(l, r);
            if (t > b)
                std::swap(t, b);
            built.Unite(Region(CRect(l, t, r, b)));
            for (int y = t; y < b && y < 40; ++y)
                for (int x = l; x < r && x < 40; ++x)
                    pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
        }
        // The inner structure is checked before the comparison, so that a broken region is
        // reported as such.
        ASSERT_TRUE(built.Validate());
        std::vector<int> x0, x1;
        // The second region is united one pixel at a time, row by row, while the first grew from
        // up to eight overlapping rectangles. Equality must not depend on the order or the size of
        // the pieces.
        Region rows;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                    rows.Unite(Region(CRect(x, y, x + 1, y + 1)));
        EXPECT_TRUE(built == rows) << "round " << round;
    }
}

}  // namespace
