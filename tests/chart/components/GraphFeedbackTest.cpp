// Hit-test records on their own: what each kind holds and which points it accepts.
#include <gtest/gtest.h>

#include <climits>

#include "chart/components/GraphFeedback.h"

namespace {

TEST(GraphFeedbackTest, RecordsKeepTheirItemAndArea)
{
    // The outline is closed by repeating its first corner, so the count of 4 covers three corners
    // and the repeat.
    const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}, {0, 0}};
    GVGraphFeedback polygon(triangle, 4, 3, 7, nullptr);
    GVGraphFeedback rect(RECT{10, 20, 30, 40}, 1, 2, nullptr);
    GVGraphFeedback point(50, 60, 4, 5, 6, nullptr);

    EXPECT_EQ(polygon.GetKind(), 0);
    EXPECT_EQ(polygon.GetGroup(), 3);
    EXPECT_EQ(polygon.GetIndex(), 7);
    // No radius was passed for the polygon, yet it reports 5.
    EXPECT_EQ(polygon.GetRadius(), 5);
    EXPECT_EQ(rect.GetKind(), 1);
    RECT r{};
    EXPECT_EQ(rect.GetRect(&r), &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 40);
    EXPECT_EQ(point.GetKind(), 2);
    EXPECT_EQ(point.GetRadius(), 4);
    POINT p{};
    point.GetPoint(&p);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 60);
}

TEST(GraphFeedbackTest, HitTestByKind)
{
    // The slanted edge runs along x + y = 20: (3, 3) adds up to 6 and is inside, while (15, 15)
    // adds up to 30 and is outside although the bounding box holds it.
    const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}, {0, 0}};
    GVGraphFeedback polygon(triangle, 4, 0, 0, nullptr);
    GVGraphFeedback rect(RECT{10, 20, 30, 40}, 0, 0, nullptr);
    // The radius is a strict limit on each axis by itself: (54, 56) is 4 away both ways and hits,
    // though its straight distance is about 5.7.
    GVGraphFeedback point(50, 60, 5, 0, 0, nullptr);
    GVGraphFeedback empty(nullptr, 0, 0, 0, nullptr);  // no points: hit nowhere
    // In 32 bits INT_MIN - INT_MAX would wrap to 1 and INT_MAX - INT_MIN to -1, both within the
    // radius of 5, so a plain int difference would report a hit.
    GVGraphFeedback far(INT_MAX, INT_MIN, 5, 0, 0, nullptr);
    struct Case {
        const char* name;
        const GVGraphFeedback* record;
        int x;
        int y;
        BOOL hit;
    };
    const Case cases[] = {
        {"polygon inside", &polygon, 3, 3, TRUE},
        {"polygon beyond its slanted edge", &polygon, 15, 15, FALSE},
        {"rectangle left-top corner is in", &rect, 10, 20, TRUE},
        {"rectangle right edge is out", &rect, 30, 25, FALSE},
        {"rectangle bottom edge is out", &rect, 15, 40, FALSE},
        {"rectangle last pixel", &rect, 29, 39, TRUE},
        {"point 4 away in both axes", &point, 54, 56, TRUE},
        {"point 5 away in x", &point, 55, 60, FALSE},
        {"point 5 away in y", &point, 50, 65, FALSE},
        {"polygon without points", &empty, 0, 0, FALSE},
        // Distances past the int range must not wrap around into a hit.
        {"point at the int limits, far away", &far, INT_MIN, INT_MAX, FALSE},
        {"point at the int limits, near", &far, INT_MAX - 1, INT_MIN + 1, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record->HitTest(c.x, c.y), c.hit);
    }
}

}  // namespace
