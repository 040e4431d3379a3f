#include "core/Geometry.h"

#include <gtest/gtest.h>

namespace {

// Right and bottom edges are exclusive: a 10 x 10 rectangle at the origin holds (9, 9) but
// not (10, 9) or (9, 10), and two rectangles that only touch do not intersect.
TEST(Geometry, RightAndBottomEdgesAreExclusive)
{
    constexpr CRect r(0, 0, 10, 10);
    static_assert(r.Width() == 10 && r.Height() == 10);
    EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(9, 10)));
    CRect i;
    EXPECT_FALSE(i.IntersectRect(r, CRect(10, 0, 20, 10)));
    EXPECT_TRUE(i.IsRectNull());
    EXPECT_TRUE(i.IntersectRect(r, CRect(5, 5, 20, 20)));
    EXPECT_EQ(i, CRect(5, 5, 10, 10));
    CRect u;
    EXPECT_TRUE(u.UnionRect(CRect(), r));
    EXPECT_EQ(u, r);
}

}  // namespace
