/*
 * Checks the arithmetic behind a numeric axis without any scale object: one function picks a
 * readable step for a range and a line length, the other lists the label values for a step. The
 * first test chains them, feeding the chosen step into the list. A step of zero means that none
 * could be chosen, and the list is then empty.
 */
#include "chart/scales/DecimalSteps.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using netglass::ChooseDecimalStep;
using netglass::DecimalLabelValues;
using netglass::DecimalStepInput;

TEST(DecimalSteps, ChoosesAReadableStep)
{
    // The input holds minimum, maximum, user step, font height, line length and the percentage
    // flag, in that order. Labels need 1.2 times the font height: 0..21 on 300 units needs 21 *
    // 14.4 / 300 = 1.008, just too much for a step of 1, so it takes 2 and ends at 20. The
    // percentage case needs 14.4 and goes 5, 10, 15, where other steps grow tenfold.
    struct Case {
        const char* name;
        DecimalStepInput in;
        double step;
        int labels;
        double last;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"0..100 on 400 units", {0, 100, 0, 12, 400, false}, 5, 21, 100},
        {"user step grows by tens", {0, 100, 3, 12, 400, false}, 30, 4, 90},
        {"0..21", {0, 21, 0, 12, 300, false}, 2, 11, 20},
        {"0..1.05", {0, 1.05, 0, 12, 300, false}, 0.1, 11, 1.0},
        {"negative to positive", {-50, 50, 0, 12, 400, false}, 5, 21, 50},
        {"all negative", {-0.3, -0.1, 0, 12, 400, false}, 0.01, 21, -0.1},
        {"tiny", {0, 1e-9, 0, 12, 400, false}, 5e-11, 21, 1e-9},
        {"huge", {0, 1e300, 0, 12, 400, false}, 5e298, 21, 1e300},
        {"web chart below ten", {0, 5, 100, 10, 300, false}, 1, 6, 5},
        {"percent by fives", {0, 100, 5, 12, 400, true}, 5, 21, 100},
        {"percent grows by its step", {0, 100, 5, 12, 100, true}, 15, 7, 90},
        {"font height zero", {0, 100, 0, 0, 400, false}, 0.5, 201, 100},
        // No labels at all for these.
        {"equal ends", {3, 3, 0, 12, 400, false}, 0, 0, 0},
        {"reversed range", {10, 0, 0, 12, 400, false}, 0, 0, 0},
        {"no line", {0, 100, 0, 12, 0, false}, 0, 0, 0},
        {"infinite maximum", {0, inf, 0, 12, 400, false}, 0, 0, 0},
        {"not a number", {std::nan(""), 1, 0, 12, 400, false}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double step = ChooseDecimalStep(c.in);
        // The tolerance is relative because the steps range from 5e-11 to 5e298. For an expected
        // step of 0 it is 0 as well, so the match must be exact.
        EXPECT_NEAR(step, c.step, std::fabs(c.step) * 1e-9);
        const auto values = DecimalLabelValues(c.in.minimum, c.in.maximum, step, true, c.in.lineLength);
        ASSERT_EQ(static_cast<int>(values.size()), c.labels);
        if (!values.empty()) {
            EXPECT_EQ(values.front(), c.in.minimum);
            EXPECT_NEAR(values.back(), c.last, std::fabs(c.last) * 1e-9);
        }
    }
}

TEST(DecimalSteps, ComputesEachValueFromTheStart)
{
    struct Case {
        const char* name;
        double minimum, maximum, step;
        bool fromMinimum;
        int count;
        double last;
    };
    // In binary 0.3 / 0.1 comes out just below 3, so cutting the quotient to a whole number would
    // lose the label at the maximum. A million steps on 400 units are refused rather than thinned
    // out.
    const Case cases[] = {
        {"twentieths reach one", 0, 1, 0.05, true, 21, 1.0},
        {"tenths reach the maximum despite rounding", 0, 0.3, 0.1, true, 4, 0.3},
        {"from the maximum down", 0, 100, 25, false, 5, 0},
        {"from the maximum, no whole step", 0, 10, 4, false, 3, 2},
        // Nothing for these.
        {"zero step", 0, 1, 0, true, 0, 0},
        {"negative step", 0, 1, -0.1, true, 0, 0},
        {"infinite step", 0, 1, std::numeric_limits<double>::infinity(), true, 0, 0},
        {"more labels than units", 0, 1e6, 1, true, 0, 0},
        {"reversed", 1, 0, 0.1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto values = DecimalLabelValues(c.minimum, c.maximum, c.step, c.fromMinimum, 400);
        ASSERT_EQ(static_cast<int>(values.size()), c.count);
        if (!values.empty()) {
            EXPECT_NEAR(values.back(), c.last, 1e-12);
        }
    }
    const auto tenths = DecimalLabelValues(0, 0.3, 0.1, true, 400);
    ASSERT_EQ(tenths.size(), 4u);
    // The product 3 * 0.1 is 0.30000000000000004, slightly above the maximum. The exact match
    // shows that the last value is the start plus a multiple of the step and is not pulled back to
    // 0.3.
    EXPECT_EQ(tenths[3], 3 * 0.1);
}

TEST(DecimalSteps, StepBelowTheResolutionOfTheMinimumIsRaised)
{
    // A minimum of 1e17 cannot move by 1: the step is multiplied by ten once.
    const double step = ChooseDecimalStep({1e17, 1e17 + 64, 0, 12, 400, false});
    // Doubles near 1e17 are 16 apart, so adding less than 8 changes nothing. The range asks for
    // about 64 * 14.4 / 400 = 2.3, and with such a step the labels would all fall on the minimum.
    EXPECT_GT(1e17 + step, 1e17);
}
