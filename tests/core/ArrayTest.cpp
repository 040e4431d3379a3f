/*
 * Checks that the arrays grow, shift and shrink as asked, and that an index outside them ends the
 * process.
 */
#include "core/DWordArray.h"
#include "core/ObArray.h"
#include "core/PtrArray.h"

#include <gtest/gtest.h>

namespace {

TEST(Array, GrowInsertRemove)
{
    CDWordArray a;
    EXPECT_EQ(a.Add(10), 0);
    EXPECT_EQ(a.Add(30), 1);
    a.InsertAt(1, 20);
    a.InsertAt(3, 40, 2);
    EXPECT_EQ(a.GetSize(), 5);
    const DWORD want[] = {10, 20, 30, 40, 40};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a[i], want[i]) << i;
    // Leaves 30, 40, 40. Storing at index 5 then grows the array to six elements, with zeros at 3
    // and 4. The negative size afterwards counts as empty.
    a.RemoveAt(0, 2);
    EXPECT_EQ(a.GetAt(0), 30u);
    a.SetAtGrow(5, 7);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a.GetAt(4), 0u);
    EXPECT_EQ(a.GetUpperBound(), 5);
    a.SetSize(-3);
    EXPECT_TRUE(a.IsEmpty());

    CPtrArray p;
    p.SetSize(2);
    EXPECT_EQ(p[1], nullptr);
    CObArray o;
    o.Add(nullptr);
    EXPECT_EQ(o.GetCount(), 1);
}

TEST(ArrayDeathTest, IndexOutsideStops)
{
    CDWordArray a;
    a.Add(1);
    EXPECT_DEATH((void)a.GetAt(1), "outside the array");
    EXPECT_DEATH(a.RemoveAt(0, 2), "outside the array");
}

}  // namespace
