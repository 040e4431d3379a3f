/*
 * Checks the arithmetic behind index labels without a chart: how far labels are thinned, which
 * points keep one and where it stands on the line. The thinning function takes plain counts and
 * the planner takes one input struct and returns the slots, so the cases are tables of literals.
 * The last test recomputes the line drawer's formula to hold labels and plotted points together.
 */
#include "chart/scales/IndexSteps.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "core/Numeric.h"

using netglass::IndexLabelInput;
using netglass::PlanIndexLabels;
using netglass::ThinIndexLabels;

TEST(IndexSteps, ThinsToCoarserIntervals)
{
    struct Case {
        const char* name;
        // The raw interval is points / fit rounded up. Up to 5 it stays; above that it moves to
        // the next ten, and above 100 to the next hundred or thousand. So 1000 / 31 gives 33, then
        // 40, while an exact 10 still moves on to 20.
        int points, fit, every;
    };
    const Case cases[] = {
        {"all fit", 12, 28, 1},
        {"five stays", 5, 1, 5},
        {"six becomes ten", 6, 1, 10},
        {"ten becomes twenty", 10, 1, 20},
        {"thirty-three becomes forty", 1000, 31, 40},
        {"hundred becomes one hundred ten", 100, 1, 110},
        {"hundred and one becomes two hundred", 101, 1, 200},
        {"five hundred and one becomes a thousand", 501, 1, 1000},
        {"no fit counts as one", 3, 0, 3},
        {"a step rounded up beyond the int range holds at its end", INT_MAX, 1, INT_MAX},
        {"a step rounded up to the int range's last thousand", INT_MAX - 1000, 1, INT_MAX - 647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThinIndexLabels(c.points, c.fit), c.every);
    }
}

TEST(IndexSteps, PlacesLabelsOnPointsOrInSlots)
{
    struct Case {
        const char* name;
        // Filled in order: point count, line start, line end, aligned, font height, user step,
        // where 0 means an automatic step.
        IndexLabelInput in;
        std::vector<int> points;
        // Twelve centred points on 600 units have slots of 50, so the first label is at 25 and
        // point 9 at 9 x 50 + 25 = 475.
        double firstX, lastX;
    };
    const Case cases[] = {
        {"twelve centred", {12, {0, 0}, {600, 0}, false, 16, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 25, 575},
        {"twelve every third", {12, {0, 0}, {600, 0}, false, 16, 3}, {0, 3, 6, 9}, 25, 475},
        {"one point aligned gives both ends", {1, {10, 0}, {210, 0}, true, 16, 0}, {0, 0}, 10, 210},
        {"one point centred", {1, {10, 0}, {210, 0}, false, 16, 0}, {0}, 110, 110},
        {"two points aligned", {2, {0, 0}, {100, 0}, true, 16, 0}, {0, 1}, 0, 100},
        {"font height zero", {4, {0, 0}, {300, 0}, true, 0, 0}, {0, 1, 2, 3}, 0, 300},
        // More labels than the line has units: none.
        {"user step too fine", {1000, {0, 0}, {100, 0}, true, 16, 1}, {}, 0, 0},
        // Far more points than the line fits: the first and the last.
        {"points to the int range's end", {INT_MAX, {0, 0}, {10, 0}, true, 16, 0}, {0, INT_MAX - 1}, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto slots = PlanIndexLabels(c.in);
        std::vector<int> points;
        for (const auto& s : slots)
            points.push_back(s.point);
        EXPECT_EQ(points, c.points);
        // An empty plan has no front or back to read, so its firstX and lastX are placeholders.
        if (!slots.empty()) {
            EXPECT_EQ(slots.front().x, c.firstX);
            EXPECT_EQ(slots.back().x, c.lastX);
        }
    }
}

TEST(IndexSteps, ThousandPointsCentredEveryFortieth)
{
    const auto slots = PlanIndexLabels({1000, {0, 0}, {600, 0}, false, 16, 0});
    ASSERT_EQ(slots.size(), 25u);
    // The 25th label is point 960; another step would reach 1000, past the last index, 999.
    for (std::size_t k = 0; k < slots.size(); ++k)
        EXPECT_EQ(slots[k].point, static_cast<int>(k) * 40);
}

TEST(IndexSteps, AlignedLabelsStandAtTheLineDrawersPoints)
{
    struct Case {
        const char* name;
        int points;
        int left, right, bottom;
    };
    const Case cases[] = {
        {"20 polls", 20, 37, 611, 250},
        {"1,000 polls", 1000, 52, 787, 400},
        {"1,000 polls on a short axis", 1000, 3, 130, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto slots = PlanIndexLabels({c.points, {c.left, c.bottom}, {c.right, c.bottom}, true, -11, 0});
        ASSERT_FALSE(slots.empty());
        // The line drawer: steps = index count - 1, xStep = width / steps, x = left + j * xStep
        // rounded.
        const double xStep = static_cast<double>(c.right - c.left) / (c.points - 1);
        // Rounding must come after multiplying by the unrounded pitch. With 20 polls the pitch is
        // 574 / 19, about 30.21; adding up a rounded 30 would put point 19 at 607 instead of 611.
        for (const auto& s : slots) {
            const int drawerX = netglass::RoundToInt(c.left + s.point * xStep);
            EXPECT_EQ(s.x, drawerX) << "point " << s.point;
            EXPECT_EQ(s.y, c.bottom);
        }
        EXPECT_EQ(slots.front().x, c.left);
        // The end is compared only if the last point has a label. With 1,000 points the interval
        // is a multiple of ten, so 999 gets none and the line compares right with itself.
        EXPECT_EQ(slots.back().point == c.points - 1 ? slots.back().x : c.right, c.right);
    }
}
