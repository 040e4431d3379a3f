/*
 * Pins down how a CScale grows from the values it is given, which ratio it reports and what
 * copying carries over. The tests fill scales through Update and then read the bounds and the
 * empty state directly; an empty scale is expected to hold 0 in both bounds.
 */
#include "chart/data/Scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(ScaleTest, UpdateWidensFromEmpty)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        bool empty;
        double min;
        double max;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"nothing taken", {}, true, 0.0, 0.0},
        {"one value is both bounds", {4.0}, false, 4.0, 4.0},
        {"negative first", {-3.0, 2.0, -7.5}, false, -7.5, 2.0},
        {"values inside keep the bounds", {10.0, 0.0, 5.0, 1.0}, false, 0.0, 10.0},
        // Values that are not finite never reach the bounds.
        {"nan on empty", {nan}, true, 0.0, 0.0},
        {"infinities ignored", {1.0, inf, -inf, 2.0}, false, 1.0, 2.0},
        {"nan between", {3.0, nan, -1.0}, false, -1.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScale s;
        for (double v : c.values)
            s.Update(v);
        EXPECT_EQ(s.IsEmpty() != FALSE, c.empty);
        EXPECT_EQ(s.m_min, c.min);
        EXPECT_EQ(s.m_max, c.max);
        EXPECT_EQ(s.GetSpan(), c.max - c.min);
    }
}

TEST(ScaleTest, LogRatio)
{
    struct Case {
        const char* name;
        double min;
        double max;
        double ratio;
    };
    // The ratio is log10(max / min): 1000 / 10 gives 2, and so does 1 / 0.01. A minimum of zero or
    // below has no logarithm, and 1 is expected instead.
    const Case cases[] = {
        {"10 to 1000", 10.0, 1000.0, 2.0}, {"0 to 1000", 0.0, 1000.0, 1.0}, {"negative minimum", -5.0, 100.0, 1.0},
        {"equal bounds", 7.0, 7.0, 0.0},   {"below one", 0.01, 1.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScale s;
        s.Update(c.min);
        s.Update(c.max);
        EXPECT_DOUBLE_EQ(s.GetLogRatio(), c.ratio);
    }
}

TEST(ScaleTest, CopyKeepsAllThreeFields)
{
    CScale a;
    a.Update(2.0);
    a.Update(9.0);
    CScale b(a);
    EXPECT_EQ(b.m_min, 2.0);
    EXPECT_EQ(b.m_max, 9.0);
    EXPECT_FALSE(b.IsEmpty());
    CScale c;
    c.Update(1.0);
    // Assignment must replace the fields, not widen them: the maximum drops from 1 to 0 and the
    // scale counts as empty again.
    c = CScale();
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(c.m_max, 0.0);
}

}  // namespace
