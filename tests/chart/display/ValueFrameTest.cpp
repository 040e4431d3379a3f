/*
 * Checks the arithmetic that turns a data value into a place on an axis, with tables of worked
 * numbers. A value is first put in axis units (its logarithm on a log axis), then measured from a
 * base that Floor derives from the range's minimum, then multiplied by a scale of pixels per unit.
 * Over builds such a frame from a rectangle and Along from a bare length, while SpanOf and Spans
 * measure a range and tell whether it can be drawn. The last tests cover bar widths and rectangle
 * sizes at the ends of int.
 */
#include "chart/display/ValueFrame.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "chart/data/DisplayCodes.h"
#include "chart/data/Scale.h"
#include "core/Geometry.h"
#include "support/GraphTestSupport.h"

namespace {

}  // namespace

TEST(ValueFrame, ValuesOnALogAxisKeepToTheDataArea)
{
    // The floor of a log axis: the logarithm of the range's minimum, -3 for one of 0 or below.
    EXPECT_EQ(ValueFrame::Floor(-5.0, false), -5.0);
    EXPECT_DOUBLE_EQ(ValueFrame::Floor(100.0, true), 2.0);
    EXPECT_EQ(ValueFrame::Floor(0.0, true), -3.0);
    EXPECT_EQ(ValueFrame::Floor(-7.0, true), -3.0);

    struct Case {
        const char* name;
        double v;
        bool log;
        // In axis units: on a log axis a base of 1 is a floor at the value 10.
        double base;
        double want;  // NaN: no place
    };
    const double inf = std::numeric_limits<double>::infinity();
    // On a log axis a value of 0 or below takes the larger of -99 and the base: base -3 gives -3,
    // but base -120 gives -99. Positive values are not raised to the base, so 0.01 stays at -2
    // under a base of 0.
    const Case cases[] = {
        {"a plain value stands where it is", -12.5, false, 0.0, -12.5},
        {"a plain value below the floor too", -12.5, false, 3.0, -12.5},
        {"a logarithm", 1000.0, true, 0.0, 3.0},
        {"a logarithm below the floor stays (the clip cuts it)", 0.01, true, 0.0, -2.0},
        {"0 on a log axis stands at the floor", 0.0, true, 1.0, 1.0},
        {"a value below 0 on a log axis stands at the floor", -5.0, true, -3.0, -3.0},
        {"under a floor below -99, -99 is inside the area", 0.0, true, -120.0, -99.0},
        {"not a number has no place", NAN, false, 0.0, NAN},
        {"nor has an infinite value", inf, true, 0.0, NAN},
        {"nor one below all numbers", -inf, false, 0.0, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double got = ValueFrame::OnAxis(c.v, c.log, c.base);
        // NaN is unequal even to itself, so an equality check would fail on a right answer.
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_DOUBLE_EQ(got, c.want);
    }
}

TEST(ValueFrame, PlacesValuesInItsArea)
{
    struct Case {
        const char* name;
        RECT area;
        bool vertical;
        bool log;
        double minimum;
        double span;
        double v;
        double want;  // the device position; NaN: no place
    };
    // A unit is the area's length along the axis divided by the span. With 200 pixels over 40
    // units from -20, a unit is 5 pixels, so -10 lies 50 above the bottom, at 150. In the
    // horizontal log row -4 floors to -3 and a decade is 2 pixels, so 1 (logarithm 0) lies 6 from
    // the left.
    const Case cases[] = {
        {"the minimum stands on the bottom edge", {0, 0, 100, 200}, true, false, 0.0, 10.0, 0.0, 200.0},
        {"a value climbs from the bottom", {0, 0, 100, 200}, true, false, 0.0, 10.0, 5.0, 100.0},
        {"the far end of the span reaches the top", {0, 20, 100, 220}, true, false, 0.0, 10.0, 10.0, 20.0},
        {"a negative minimum is the base", {0, 0, 100, 200}, true, false, -20.0, 40.0, -10.0, 150.0},
        {"horizontal values run right from the left edge", {10, 0, 110, 50}, false, false, -5.0, 10.0, 0.0, 60.0},
        {"a value past the span lies outside", {0, 0, 100, 100}, true, false, 0.0, 10.0, 20.0, -100.0},
        {"decades on a log axis", {0, 0, 10, 300}, true, true, 1.0, 3.0, 100.0, 100.0},
        {"a log axis from 0 starts at the floor", {0, 0, 10, 500}, true, true, 0.0, 5.0, 0.01, 400.0},
        {"0 on a log axis stands at the floor", {0, 0, 10, 500}, true, true, 0.0, 5.0, 0.0, 500.0},
        {"a negative minimum on a log axis also floors", {0, 0, 10, 500}, false, true, -4.0, 5.0, 1.0, 6.0},
        {"NaN has no place", {0, 0, 10, 500}, true, false, 0.0, 5.0, NAN, NAN},
        {"an area without length puts every value on its origin", {7, 9, 7, 9}, false, false, 0.0, 5.0, 3.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Over takes the raw minimum and floors it itself; passing a logarithm here would apply
        // the logarithm twice.
        const ValueFrame f = ValueFrame::Over(c.area, c.vertical, c.minimum, c.span, c.log);
        const double got = f.Position(c.v);
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_DOUBLE_EQ(got, c.want);
    }
}

TEST(ValueFrame, AlongMeasuresFromAnOriginOfItsOwn)
{
    // A radius of 100 pixels over values 10 to 60.
    const ValueFrame f = ValueFrame::Along(100.0, 10.0, 50.0, false);
    EXPECT_DOUBLE_EQ(f.scale, 2.0);
    // Above answers in axis units, so the caller multiplies by the scale: 35 is 25 above the
    // minimum, at 2 pixels each.
    EXPECT_DOUBLE_EQ(f.Above(35.0) * f.scale, 50.0);
    const ValueFrame logs = ValueFrame::Along(90.0, 0.0, 3.0, true);
    EXPECT_EQ(logs.base, ValueFrame::kLogFloor);
    // 1 has logarithm 0, three decades above the floor at 30 pixels each.
    EXPECT_DOUBLE_EQ(logs.Above(1.0) * logs.scale, 90.0);
}

TEST(ValueFrame, SpanOfARangeOnItsAxis)
{
    struct Case {
        const char* name;
        CScale range;
        bool log;
        double want;
    };
    // The log span is the upper end's logarithm less the floor of the lower end: 0 to 100 gives 2
    // - (-3) = 5.
    const Case cases[] = {
        {"a plain range spans its width", Range(-3.0, 7.0), false, 10.0},
        {"a log range spans its decades", Range(1.0, 1000.0), true, 3.0},
        {"a log range from 0 spans from the floor", Range(0.0, 100.0), true, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ValueFrame::SpanOf(c.range, c.log), c.want);
    }
}

TEST(ValueFrame, NothingToDrawWithoutARangeAndASpan)
{
    // A linear axis spans the difference of its ends, a log axis their ratio: on a log axis a
    // range draws whatever its magnitude, as 1 to 10 does.
    struct Case {
        const char* name;
        CScale range;
        bool log;
        // Tested apart from the range: 0 to 10 is a good range, yet a span of 0, below 0 or NaN
        // draws nothing.
        double span;
        bool want;
    };
    // The axis kinds differ at tiny magnitudes: 1e-300 to 1e-299 is only 9e-300 wide, too little
    // for a linear axis, but its ends are ten to one, a full decade on a log axis.
    const Case cases[] = {
        {"a range with a span", Range(0.0, 10.0), false, 10.0, true},
        {"a range of one value", Range(5.0, 5.0), false, 10.0, false},
        {"a range narrower than the smallest span", Range(1.0, 1.0 + GVGRAPH_MIN_SPAN / 4), false, 1.0, false},
        {"a span of 0 (ranges never rounded)", Range(0.0, 10.0), false, 0.0, false},
        {"a negative span", Range(0.0, 10.0), false, -1.0, false},
        {"a span that is no number", Range(0.0, 10.0), false, NAN, false},
        {"a tiny linear range has no width", Range(1e-300, 1e-299), false, 9e-300, false},
        {"a linear range of 1e-16 to 1e-15", Range(1e-16, 1e-15), false, 9e-16, true},
        {"a log decade", Range(1.0, 10.0), true, 1.0, true},
        {"a log decade of 1e-17", Range(1e-17, 1e-16), true, 1.0, true},
        {"a log decade of 1e-300", Range(1e-300, 1e-299), true, 1.0, true},
        {"a log decade at the smallest normal number", Range(2.2250738585072014e-308, 2.2250738585072014e-307), true,
         1.0, true},
        {"a log range below the smallest normal number", Range(1e-320, 1e-310), true, 10.0, true},
        {"a log decade of 1e300", Range(1e300, 1e301), true, 1.0, true},
        {"a log range of one value", Range(1e-300, 1e-300), true, 1.0, false},
        {"a log range of one value, huge", Range(1e300, 1e300), true, 1.0, false},
        {"a log range narrower than the smallest ratio", Range(1.0, 1.0 + GVGRAPH_MIN_SPAN / 4), true, 1.0, false},
        {"a log range ending at 0", Range(-1.0, 0.0), true, 1.0, false},
        {"a log range that took no value", Range(NAN, NAN), true, 1.0, false},
        {"a log range with a span of 0", Range(1.0, 10.0), true, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValueFrame::Spans(c.range, c.log, c.span), c.want);
    }
}

TEST(ValueFrame, BarShareIsOneInOnePointOne)
{
    // The pictures depend on the share to the last bit.
    EXPECT_EQ(ValueFrame::BarWidth(1.0), 0.9090909090909091);
    // 11 / 1.1 = 10, within a few last bits; the share above is compared exactly.
    EXPECT_DOUBLE_EQ(ValueFrame::BarWidth(11.0), 10.0);
    EXPECT_EQ(ValueFrame::BarWidth(0.0), 0.0);
}

TEST(ValueFrame, SizesOfHugeRectanglesDoNotOverflow)
{
    // Sizes are 64-bit because right less left can exceed int, as INT_MAX - INT_MIN does.
    struct Case {
        const char* name;
        RECT r;
        POINT depth;
        std::int64_t width;
        std::int64_t height;
        RECT lessDepth;
    };
    const Case cases[] = {
        {"an ordinary area", {10, 20, 110, 70}, {8, 6}, 100, 50, {10, 26, 102, 70}},
        {"the whole int range",
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         {0, 0},
         4294967295LL,
         4294967295LL,
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"an inverted area has a negative size", {50, 50, 10, 20}, {0, 0}, -40, -30, {50, 50, 10, 20}},
        {"a depth past the ends saturates",
         {0, INT_MAX - 2, INT_MIN + 3, 0},
         {10, 10},
         INT_MIN + 3LL,
         -(INT_MAX - 2LL),
         {0, INT_MAX, INT_MIN, 0}},
        {"a negative depth saturates the other way",
         {0, INT_MIN + 1, INT_MAX - 1, 0},
         {-5, -5},
         INT_MAX - 1LL,
         -(INT_MIN + 1LL),
         {0, INT_MIN, INT_MAX, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(netglass::RectWidth(c.r), c.width);
        EXPECT_EQ(netglass::RectHeight(c.r), c.height);
        // LessDepth moves the top down by depth.y and the right edge left by depth.x; left and
        // bottom stay. A result past int stops at INT_MAX or INT_MIN, since wrapping would throw
        // the edge to the opposite end.
        const RECT r = ValueFrame::LessDepth(c.r, c.depth);
        EXPECT_EQ(r.left, c.lessDepth.left);
        EXPECT_EQ(r.top, c.lessDepth.top);
        EXPECT_EQ(r.right, c.lessDepth.right);
        EXPECT_EQ(r.bottom, c.lessDepth.bottom);
    }
}
