/*
 * Checks the arithmetic that turns dialog units into pixels, in the order it is used: MulDiv
 * rounds one quotient, BaseUnitsFromMetrics gets the base units from a font's measurements, and
 * MapDialogRect scales a rectangle by them. The expected values are fixed numbers, so no real font
 * is needed.
 */
#include "ui/DialogUnits.h"

#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <climits>

using netglass::ui::BaseUnitsFromMetrics;
using netglass::ui::DialogBaseUnits;
using netglass::ui::MapDialogRect;

namespace {

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero)
{
    struct Case {
        const char* name;
        int a, b, c, expected;
    };
    // The last two rows are the failures, both reported as -1: a zero divisor and a quotient that
    // does not fit an int.
    const Case cases[] = {
        {"exact", 8, 6, 4, 12},
        {"half rounds up", 1, 6, 4, 2},          // 1.5
        {"below half rounds down", 1, 5, 4, 1},  // 1.25
        {"negative half rounds away", -1, 6, 4, -2},
        {"negative divisor", 3, 1, -2, -2},  // -1.5
        {"product beyond 32 bits", 100000, 100000, 100000, 100000},
        {"zero divisor", 1, 1, 0, -1},
        {"result beyond int", INT_MAX, 4, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
    }
}

TEST(DialogUnits, BaseUnitsAverageTheAlphabet)
{
    struct Case {
        const char* name;
        int alphabetWidth, height;
        DialogBaseUnits expected;
    };
    const Case cases[] = {
        {"whole average", 312, 12, {6, 12}},             // 312 / 26 = 12 half-widths
        {"odd half-widths round up", 338, 13, {7, 13}},  // 13 / 2 -> 7
        {"remainder dropped first", 337, 13, {6, 13}},   // 12 / 2 + 1 / 2 -> 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DialogBaseUnits u = BaseUnitsFromMetrics(c.alphabetWidth, c.height);
        EXPECT_EQ(u.cx, c.expected.cx);
        EXPECT_EQ(u.cy, c.expected.cy);
    }
}

TEST(DialogUnits, MapsQuartersAcrossAndEighthsDown)
{
    struct Case {
        const char* name;
        int x, y, cx, cy;
        DialogBaseUnits units;
        CRect expected;
    };
    // Position and size are rounded separately and then added. For the placeholder, 7 * 6 / 4 =
    // 10.5 gives 11 and 169 * 6 / 4 = 253.5 gives 254, so the right edge is 265; scaling 7 + 169
    // in one go would give 264.
    const Case cases[] = {
        {"about box", 0, 0, 183, 269, {6, 12}, CRect(0, 0, 275, 404)},  // 274.5 -> 275, 403.5 -> 404
        {"placeholder", 7, 7, 169, 112, {6, 12}, CRect(11, 11, 265, 179)},
        {"zero size", 5, 5, 0, 0, {6, 12}, CRect(8, 8, 8, 8)},
        {"other font", 65, 245, 50, 14, {7, 15}, CRect(114, 459, 202, 485)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapDialogRect(c.x, c.y, c.cx, c.cy, c.units), c.expected);
    }
}

}  // namespace
