// Range computation and auto-ranging of the display: value ranges from the data, user
// limits, headroom, and the rounding of ranges by step, date and decade.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/Graph.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DateScale.h"
#include "core/OleDateTime.h"
#include "support/GraphTestSupport.h"

namespace {

// Table-driven tests of how a display turns data and settings into axis ranges. The static
// rounding functions are called directly on a CScale, which they change in place. The tests that
// need data build a chart through Display and read the ranges back through its pointer d. There
// the values, limits, window and hidden flags are set before Prepare, because Prepare already
// computes and rounds the ranges. A test that wants the unrounded ranges calls a range computer
// again after Prepare, which replaces the rounded result.
struct Display {
    Display(int graphStyle, int axisStyle, int flags)
    {
        d = new GVGraphDisplay;
        d->SetGraphStyleCode(graphStyle);
        d->SetAxisStyleCode(axisStyle);
        // This assignment replaces the whole flag word, so a test that passes 0 starts with no
        // flag set, whatever a new style carries.
        d->GetStyle()->m_flagWord = flags;
        graph.AddComponent(d);
    }
    // Values of group g, by index; NAN leaves the item null (created, without a value).
    void Group(int g, const std::vector<double>& values)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            // NAN compares unequal even to itself, so the marker has to be found with isnan. The
            // item is still created for it, so that the index exists and counts towards the length
            // of the group.
            if (std::isnan(values[i]))
                graph.GetDataCreate(static_cast<int>(i), g);
            else
                graph.SetValue(static_cast<int>(i), g, values[i], FALSE);
        }
    }
    GVGraph graph;
    GVGraphDisplay* d;
};

TEST(DisplayRanges, NiceRangeWidensToSteps)
{
    struct Case {
        const char* name;
        // The headroom is a factor on the width: 1.1 widens the range by a tenth, half of it at
        // each end, and 1.0 adds nothing.
        double lo, hi, headroom;
        double wantLo, wantHi;
    };
    // The wanted ends fit padding first and rounding outwards second. 1234..5678 is 4444 wide, so
    // 222.2 at each end gives 1011.8..5900.2, and the thousands around that are 1000..6000. For
    // 3..7 the padded 2.8..7.2 goes out to 2.5..7.5 in halves. Steps need not be round numbers:
    // 0.945 is 27 steps of 0.035. An end at 0 stays at 0 in spite of the headroom.
    const Case cases[] = {
        {"0..87 with headroom", 0, 87, 1.1, 0, 100},
        {"3..7 with headroom", 3, 7, 1.1, 2.5, 7.5},
        {"1234..5678", 1234, 5678, 1.1, 1000, 6000},
        {"-5..5", -5, 5, 1.1, -6, 6},
        {"-42.5..0", -42.5, 0, 1.1, -50, 0},
        {"0..87 without headroom", 0, 87, 1.0, 0, 90},
        {"0..0.9 in steps of 0.035", 0, 0.9, 1.1, 0, 0.945},
        {"caller's 0..10 stays", 0, 10, 1.0, 0, 10},
        {"caller's 0..9.3", 0, 9.3, 1.0, 0, 10},
        {"tiny span", 1.0, 1.0 + 1e-12, 1.0, 1.0, 1.0 + 1e-12},
        {"no width stays", 5, 5, 1.1, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScale r = Range(c.lo, c.hi);
        GVGDisplayBase::NiceRange(&r, c.headroom);
        // The tolerance grows with the wanted width. The added 1e-15 leaves room for the last bits
        // of numbers near 1.0 in the tiny span, yet is a thousandth of that span, so a widening to
        // a real step would still show.
        EXPECT_NEAR(r.m_min, c.wantLo, 1e-9 * std::fabs(c.wantHi - c.wantLo) + 1e-15);
        EXPECT_NEAR(r.m_max, c.wantHi, 1e-9 * std::fabs(c.wantHi - c.wantLo) + 1e-15);
    }
    // A range whose ends were set the wrong way round is not touched.
    CScale inverted;
    // The fields are written directly and m_empty is cleared, so that the reversed order is what
    // NiceRange meets and not an empty range.
    inverted.m_empty = FALSE;
    inverted.m_min = 5.0;
    inverted.m_max = 1.0;
    GVGDisplayBase::NiceRange(&inverted, 1.1);
    EXPECT_EQ(inverted.m_min, 5.0);
    EXPECT_EQ(inverted.m_max, 1.0);
    // There is no result to compare for a null range: the call has to return without touching it.
    GVGDisplayBase::NiceRange(nullptr, 1.1);
}

TEST(DisplayRanges, LogRangeRoundsToDecadesOrLeadingDigits)
{
    struct Case {
        const char* name;
        double lo, hi;
        BOOL decades;
        double wantLo, wantHi;
    };
    // With decades, 3..870 goes out to powers of ten, 1..1000; without them the upper end goes to
    // the next leading digit, 900. Inside one decade the upper end keeps to the leading digit even
    // when decades are asked for, so 15..45 ends at 50 and not 100. Ends at or below zero have no
    // logarithm: -5..-1 becomes 0.0001 and ten times that.
    const Case cases[] = {
        {"3..870 in decades", 3, 870, TRUE, 1, 1000},
        {"15..45 in one decade", 15, 45, TRUE, 10, 50},
        {"0..50: the low end becomes 0.0001", 0, 50, TRUE, 0.0001, 100},
        {"all below zero", -5, -1, TRUE, 0.0001, 0.001},
        {"3..870 without decades", 3, 870, FALSE, 3, 900},
        {"more than five decades forces them", 1, 1e6, FALSE, 1, 1e6},
        {"1.5..3 fine", 1.5, 3, FALSE, 1.5, 3},
        {"no width: ten times the low end", 20, 20, FALSE, 20, 200},
        {"low end just below a decade", 0.99, 1000, TRUE, 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScale r = Range(c.lo, c.hi);
        GVGDisplayBase::LogRange(&r, c.decades);
        // The ends are compared as ratios because they run from 0.0001 to 1e6: a fixed difference
        // that suits the large ones would let a wrong small one pass.
        EXPECT_NEAR(r.m_min / c.wantLo, 1.0, 1e-9);
        EXPECT_NEAR(r.m_max / c.wantHi, 1.0, 1e-9);
        // A log axis needs a width to divide by, so even 20..20, which comes in with equal ends,
        // has to leave with the upper one larger.
        EXPECT_LT(r.m_min, r.m_max);
    }
}

TEST(DisplayRanges, DateRangeMovesTheLowerEndToWholeUnits)
{
    const double start = COleDateTime(2024, 3, 5, 13, 47, 21).m_dt;
    struct Case {
        const char* name;
        // Dates are doubles that count days, so spans are written as fractions of a day: 3.0 / 24
        // is three hours, 30.0 / 86400 is thirty seconds.
        double span;
        COleDateTime want;
    };
    const Case cases[] = {
        {"10 days: midnight", 10.0, COleDateTime(2024, 3, 5, 0, 0, 0)},
        {"2 days: the hour", 2.0, COleDateTime(2024, 3, 5, 13, 0, 0)},
        {"3 hours: the minute", 3.0 / 24, COleDateTime(2024, 3, 5, 13, 47, 0)},
        {"30 seconds: the second", 30.0 / 86400, COleDateTime(2024, 3, 5, 13, 47, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScale r = Range(start, start + c.span);
        GVGDisplayBase::DateRange(&r, 1.0);
        // 1e-6 of a day is about 0.09 seconds: enough for the error of splitting a date and
        // putting it together again, but too little to hide a slip of one second.
        EXPECT_NEAR(r.m_min, c.want.m_dt, 1e-6);
        // With a headroom of 1.0 the upper end must come through unchanged; rounding applies to
        // the lower end alone.
        EXPECT_DOUBLE_EQ(r.m_max, start + c.span);
    }
    // Five seconds or less: nothing moves, even a fraction of a second.
    CScale shortRange = Range(start + 0.1 / 86400, start + 4.0 / 86400);
    GVGDisplayBase::DateRange(&shortRange, 1.0);
    EXPECT_DOUBLE_EQ(shortRange.m_min, start + 0.1 / 86400);
    // A date the calendar cannot split keeps its range, ordered.
    CScale ancient = Range(-700000.0, -699990.0);
    GVGDisplayBase::DateRange(&ancient, 1.0);
    EXPECT_EQ(ancient.m_min, -700000.0);
    EXPECT_EQ(ancient.m_max, -699990.0);
    // Headroom pads both ends before the rounding.
    CScale padded = Range(start, start + 10.0);
    GVGDisplayBase::DateRange(&padded, 1.1);
    // The width of 10 days grows by a tenth, one day, half of it at each end. The lower end moves
    // from 13:47:21 back to 01:47:21 on the same 5 March, which is why the wanted midnight is
    // still that of 5 March.
    EXPECT_NEAR(padded.m_max, start + 10.5, 1e-9);
    EXPECT_NEAR(padded.m_min, COleDateTime(2024, 3, 5, 0, 0, 0).m_dt, 1e-6);
}

TEST(DisplayRanges, DefaultRangeFromTheShownData)
{
    const double n = NAN;
    struct Case {
        const char* name;
        std::vector<std::vector<double>> groups;
        int flags;
        // The limits are set in every case but count only under a flag. With the fixed-range flag
        // alone they replace the data's range; together with the user-limits flag they are joined
        // with it, so 0..50 and 60..70 give 0..70; the user-limits flag alone clips the data to
        // them.
        double userMin, userMax;
        int firstIndex, lastIndex;
        double wantLo, wantHi;
    };
    const Case cases[] = {
        {"every value", {{12, 40, 87}, {30}}, 0, 0, 0, -1, -1, 12, 87},
        {"null items are left out", {{n, 40, n}, {30}}, 0, 0, 0, -1, -1, 30, 40},
        {"the window's indices", {{12, 40, 87, 5}}, 0, 0, 0, 1, 2, 40, 87},
        {"fixed range takes the user limits", {{60, 70}}, GVGRAPH_FLAG_FIXED_RANGE, 0, 50, -1, -1, 0, 50},
        {"fixed range with user limits grows",
         {{60, 70}},
         GVGRAPH_FLAG_FIXED_RANGE | GVGRAPH_FLAG_USER_LIMITS,
         0,
         50,
         -1,
         -1,
         0,
         70},
        {"user limits clip", {{0, 100}}, GVGRAPH_FLAG_USER_LIMITS, 10, 20, -1, -1, 10, 20},
        {"user limits inside the data keep it", {{12, 15}}, GVGRAPH_FLAG_USER_LIMITS, 10, 20, -1, -1, 12, 15},
        // Data wholly outside the limits: the larger minimum and the smaller maximum make the
        // range, whichever way round they come.
        {"data above the limits", {{30, 40}}, GVGRAPH_FLAG_USER_LIMITS, 10, 20, -1, -1, 20, 30},
        {"data below the limits", {{1, 2}}, GVGRAPH_FLAG_USER_LIMITS, 10, 20, -1, -1, 2, 10},
        // Limits that are not a pair (maximum not above minimum) count for nothing.
        {"limits the wrong way round", {{1, 2}}, GVGRAPH_FLAG_USER_LIMITS, 20, 10, -1, -1, 1, 2},
        {"fixed range without limits reads the data", {{1, 2}}, GVGRAPH_FLAG_FIXED_RANGE, 5, 5, -1, -1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display t(GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_CLASSIC, c.flags);
        for (size_t g = 0; g < c.groups.size(); ++g)
            t.Group(static_cast<int>(g), c.groups[g]);
        t.d->SetYMinimum(c.userMin);
        t.d->SetYMaximum(c.userMax);
        // -1 leaves an end of the window open, so the group bounds are open in every case and the
        // index bounds in all but one. Indices 1 to 2 of {12, 40, 87, 5} leave out both the 12 and
        // the 5.
        t.d->SetDataWindow(c.firstIndex, c.lastIndex, -1, -1);
        t.d->Prepare();
        // Prepare has already left a rounded range, such as 0..100 for a line from 12 to 87.
        // Computing again replaces it with the plain 12..87 that the cases expect.
        t.d->ComputeDefaultRange();
        EXPECT_EQ(t.d->m_yValueRange.m_min, c.wantLo);
        EXPECT_EQ(t.d->m_yValueRange.m_max, c.wantHi);
    }
}

TEST(DisplayRanges, DataOutsideTheUserLimitsByEveryRangeComputer)
{
    // The data's values run from 20 to 25 (in sums where the style stacks), the user limits
    // from 0 to 10: each computer clips the same way, to 10..20.
    struct Case {
        const char* name;
        int graphStyle;
        std::vector<std::vector<double>> groups;
    };
    // The larger minimum is 20 and the smaller maximum is 10, which in order make 10..20. In the
    // strata bar cases the sums run 20, then 25; reading the single values 5 and 20 instead would
    // give 5..10.
    const Case cases[] = {
        {"default", GVGRAPH_STYLE_LINE, {{20, 25}}},
        {"strata", GVGRAPH_STYLE_STRATA, {{20, 25}}},
        {"polar: the radius group", GVGRAPH_STYLE_POLAR, {{0, 90}, {20, 25}}},
        {"strata bars: totals by index", GVGRAPH_STYLE_STRATA_VBAR, {{20}, {5}}},
        {"strata bars: totals by group", GVGRAPH_STYLE_STRATA_VBAR_GROUP, {{20, 5}}},
        {"scatter: the Y values", GVGRAPH_STYLE_SCATTER_ALTERNATE, {{1, 20, 2, 25}}},
        {"bubbles: the Y group", GVGRAPH_STYLE_BUBBLE_RADIUS, {{1, 2}, {20, 25}, {1, 1}}},
        {"vectors: the Y group", GVGRAPH_STYLE_VECTOR_END, {{1, 2}, {20, 25}, {0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display t(c.graphStyle, GVGRAPH_AXIS_CLASSIC, GVGRAPH_FLAG_USER_LIMITS);
        for (size_t g = 0; g < c.groups.size(); ++g)
            t.Group(static_cast<int>(g), c.groups[g]);
        t.d->SetYMinimum(0);
        t.d->SetYMaximum(10);
        t.d->Prepare();
        // ComputeRanges picks the range computer by graph style, so this one call reaches a
        // different computer as the style changes.
        t.d->ComputeRanges();
        EXPECT_EQ(t.d->m_yValueRange.m_min, 10.0);
        EXPECT_EQ(t.d->m_yValueRange.m_max, 20.0);
    }
}

TEST(DisplayRanges, ItemRangesAndHiddenGroups)
{
    Display t(GVGRAPH_STYLE_HILO, GVGRAPH_AXIS_CLASSIC, 0);
    t.Group(0, {10, 20});
    // The item held -5 and 50 before its value of 10.
    GVGraphData* item = t.graph.GetDataCreate(0, 0);
    // The item ends with the value 10 but its own range remembers -5 and 50. Reading plain values
    // would give 10..20 for the group.
    item->SetValue(-5);
    item->SetValue(50);
    item->SetValue(10);
    t.Group(1, {1000});
    // The group has to hold data before its style can be flagged. If its 1000 were read, the upper
    // end would be 1000 and not 50.
    t.graph.GetGroup(1, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
    t.d->Prepare();
    t.d->ComputeRanges();  // hi-lo styles read the item ranges
    EXPECT_EQ(t.d->m_yValueRange.m_min, -5.0);
    EXPECT_EQ(t.d->m_yValueRange.m_max, 50.0);
}

TEST(DisplayRanges, ScatterPairsByLayout)
{
    const double n = NAN;
    struct Case {
        const char* name;
        int graphStyle;
        std::vector<std::vector<double>> groups;
        // The code Prepare is expected to throw, -1 for none. The cases want 23 where items or
        // groups cannot be paired off, and 7 where one half of a pair is null.
        int error;
        double xLo, xHi, yLo, yHi;
    };
    // In group pairs the first group holds X and the second Y: {1, 2, 3} and {10, 20, 30} are the
    // points (1, 10), (2, 20), (3, 30). In the other layouts X and Y alternate along a group. A
    // pair with both halves null is dropped, but its items still count when the pairs are made.
    const Case cases[] = {
        {"alternate: x, y along a group", 19, {{1, 10, 2, 20}, {3, 30, 4, 40}}, -1, 1, 4, 10, 40},
        {"index pairs over groups", 20, {{1, 10}, {5, 50}}, -1, 1, 5, 10, 50},
        {"group pairs", 21, {{1, 2, 3}, {10, 20, 30}}, -1, 1, 3, 10, 30},
        {"group pairs, EX", 34, {{1, 2}, {10, 20}, {7, 8}, {70, 80}}, -1, 1, 8, 10, 80},
        {"both null: skipped", 20, {{1, 10, n, n}, {2, 20, 3, 30}}, -1, 1, 3, 10, 30},
        {"odd group count", 21, {{1}, {2}, {3}}, 23, 0, 0, 0, 0},
        {"odd index count", 20, {{1, 2, 3}}, 23, 0, 0, 0, 0},
        {"odd item total", 19, {{1, 2, 3}}, 23, 0, 0, 0, 0},
        {"a Y without its X", 20, {{n, 10}}, 7, 0, 0, 0, 0},
        {"an X without its Y", 21, {{1, 2}, {10, n}}, 7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display t(c.graphStyle, GVGRAPH_AXIS_SCATTER, 0);
        for (size_t g = 0; g < c.groups.size(); ++g)
            t.Group(static_cast<int>(g), c.groups[g]);
        // Prepare computes the ranges itself, so a bad pairing already surfaces here and the case
        // ends without any ranges to compare.
        const int code = ChartExceptionCode([&] { t.d->Prepare(); });
        EXPECT_EQ(code, c.error);
        if (c.error != -1)
            continue;
        t.d->ComputeScatterRange();
        EXPECT_EQ(t.d->m_xValueRange.m_min, c.xLo);
        EXPECT_EQ(t.d->m_xValueRange.m_max, c.xHi);
        EXPECT_EQ(t.d->m_yValueRange.m_min, c.yLo);
        EXPECT_EQ(t.d->m_yValueRange.m_max, c.yHi);
    }
}

TEST(DisplayRanges, ScatterWithOneAxisFixed)
{
    // Y fixed at 0..25: X takes only the points whose Y lies inside.
    Display t(GVGRAPH_STYLE_SCATTER_INDEX, GVGRAPH_AXIS_SCATTER, GVGRAPH_FLAG_FIXED_RANGE);
    // The points are (1, 10), (5, 50) and (-3, 20). The Y of 50 lies above 25, so its X of 5 is
    // dropped and X runs from -3 to 1, while Y keeps the limits 0..25 and not the data's 10..20.
    t.Group(0, {1, 10});
    t.Group(1, {5, 50});
    t.Group(2, {-3, 20});
    t.d->SetYMinimum(0);
    t.d->SetYMaximum(25);
    t.d->Prepare();
    t.d->ComputeScatterRange();
    EXPECT_EQ(t.d->m_xValueRange.m_min, -3.0);
    EXPECT_EQ(t.d->m_xValueRange.m_max, 1.0);
    EXPECT_EQ(t.d->m_yValueRange.m_min, 0.0);
    EXPECT_EQ(t.d->m_yValueRange.m_max, 25.0);
}

TEST(DisplayRanges, AutoRangeRoundsTheValueRanges)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        int flags;
        std::vector<double> values;
        double wantLo, wantHi, wantSpan;
    };
    // Without the zero-free flag, zero is taken into the range before rounding: 12..87 is rounded
    // as 0..87, -42.5..-3 as -42.5..0, and equal values of 5 as 0..5, which gives them a width. On
    // a log axis the span counts decades, so 1..1000 spans 3.
    const Case cases[] = {
        {"line 12..87", 1, 2, 0, {12, 87}, 0, 100, 100},
        {"zero free 3..7", 1, 2, GVGRAPH_FLAG_ZERO_FREE, {3, 7}, 2.5, 7.5, 5},
        {"negative data", 1, 2, 0, {-42.5, -3}, -50, 0, 50},
        {"log decades, span in decades", 1, 2, GVGRAPH_FLAG_LOG, {3, 870}, 1, 1000, 3},
        {"fixed range is not rounded", 1, 2, GVGRAPH_FLAG_FIXED_RANGE, {12, 87}, 12, 87, 75},
        {"all equal", 1, 2, 0, {5, 5}, 0, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display t(c.graphStyle, c.axisStyle, c.flags);
        t.Group(0, c.values);
        t.d->Prepare();
        EXPECT_NEAR(t.d->m_yValueRange.m_min, c.wantLo, 1e-9);
        EXPECT_NEAR(t.d->m_yValueRange.m_max, c.wantHi, 1e-9);
        EXPECT_NEAR(t.d->GetYSpan(), c.wantSpan, 1e-9);
        // Not an X-Y style: no display range survives AutoRange.
        EXPECT_TRUE(t.d->GetYDisplayRange().IsEmpty());
    }
}

TEST(DisplayRanges, AutoRangeOnADateAxis)
{
    const double start = COleDateTime(2024, 3, 5, 13, 47, 21).m_dt;
    // The zero-free flag lets the range start at the data; on this scale 0 would be a day in 1899.
    Display t(GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_DATE, GVGRAPH_FLAG_ZERO_FREE);
    t.Group(0, {start, start + 2.0});
    t.d->Prepare();
    // No headroom on a date axis; the lower end goes down to the hour.
    EXPECT_NEAR(t.d->m_yValueRange.m_min, COleDateTime(2024, 3, 5, 13, 0, 0).m_dt, 1e-6);
    EXPECT_DOUBLE_EQ(t.d->m_yValueRange.m_max, start + 2.0);
}

TEST(DisplayRanges, XYStylesFillTheDisplayRanges)
{
    Display t(GVGRAPH_STYLE_SCATTER_INDEX, GVGRAPH_AXIS_SCATTER, 0);
    t.Group(0, {1, 12});
    t.Group(1, {9, 87});
    // The caller's range must be in place before Prepare, which then takes it in place of the
    // data's X values 1 and 9.
    t.d->SetXDisplayRange(Range(0, 9.3));
    t.d->Prepare();
    // The caller's X range is rounded without headroom and kept.
    EXPECT_FALSE(t.d->GetXRangeAuto());
    EXPECT_EQ(t.d->GetXDisplayRange().m_min, 0.0);
    EXPECT_EQ(t.d->GetXDisplayRange().m_max, 10.0);
    EXPECT_EQ(t.d->GetXSpan(), 10.0);
    // Y comes from the data, rounded with headroom.
    EXPECT_TRUE(t.d->GetYRangeAuto());
    EXPECT_EQ(t.d->GetYDisplayRange().m_min, 0.0);
    EXPECT_EQ(t.d->GetYDisplayRange().m_max, 100.0);
    EXPECT_EQ(t.d->GetYSpan(), 100.0);
}

TEST(DisplayRanges, Headroom)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        bool dateYScale;
        bool dateXScale;
        // The Y headroom comes first here, the reverse of the X-then-Y order in the scatter cases.
        double y, x;
    };
    // Each axis is judged on its own: a date axis or date scale takes the headroom from its own
    // direction and leaves the other at 1.1. Bubbles and vectors have none in either direction.
    const Case cases[] = {
        {"line on classic axes", 1, 2, false, false, 1.1, 1.1},
        {"date axis", 1, 18, false, false, 1.0, 1.1},
        {"gantt date axis", 30, 25, false, false, 1.0, 1.1},
        {"scatter date y", 19, 27, false, false, 1.0, 1.1},
        {"scatter date x", 19, 26, false, false, 1.1, 1.0},
        {"bubbles", 41, 15, false, false, 1.0, 1.0},
        {"vectors", 45, 15, false, false, 1.0, 1.0},
        {"a date scale on Y", 1, 2, true, false, 1.0, 1.1},
        {"a date scale on X", 19, 15, false, true, 1.1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Headroom follows from the style codes and the scales alone, so the display needs no
        // graph, no data and no Prepare.
        GVGraphDisplay d;
        d.SetGraphStyleCode(c.graphStyle);
        d.SetAxisStyleCode(c.axisStyle);
        if (c.dateYScale)
            d.SetYScale(new GVGDateScale);
        if (c.dateXScale)
            d.SetXScale(new GVGDateScale);
        EXPECT_EQ(d.GetYHeadroom(), c.y);
        EXPECT_EQ(d.GetXHeadroom(), c.x);
    }
}

}  // namespace

namespace {

TEST(DisplayRanges, ScatterLeavesHiddenGroupsOut)
{
    struct Case {
        const char* name;
        int graphStyle;
        // In group pairs, groups 0 and 1 make one pair and 2 and 3 the other, and hiding either
        // half removes the whole pair. With group 1 hidden, X is read from {3, 30} and Y from {4,
        // 40}; with group 2 hidden, from {1, 10} and {2, 20}. In the other layouts a hidden group
        // takes out just its own pair, (2, 20).
        int hiddenGroup;
        double xLo, xHi, yLo, yHi;
    };
    // Groups {1, 10}, {2, 20}, {3, 30}, {4, 40}.
    const Case cases[] = {
        {"alternate pairs: the hidden group's pair", 19, 1, 1, 4, 10, 40},
        {"index pairs: the hidden group's pair", 20, 1, 1, 4, 10, 40},
        {"group pairs: the pair with a hidden Y group", 21, 1, 3, 30, 4, 40},
        {"group pairs: the pair with a hidden X group", 21, 2, 1, 10, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Display t(c.graphStyle, GVGRAPH_AXIS_SCATTER, 0);
        for (int g = 0; g < 4; ++g)
            t.Group(g, {g + 1.0, (g + 1) * 10.0});
        t.graph.GetGroup(c.hiddenGroup, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        t.d->Prepare();
        t.d->ComputeScatterRange();
        EXPECT_EQ(t.d->m_xValueRange.m_min, c.xLo);
        EXPECT_EQ(t.d->m_xValueRange.m_max, c.xHi);
        EXPECT_EQ(t.d->m_yValueRange.m_min, c.yLo);
        EXPECT_EQ(t.d->m_yValueRange.m_max, c.yHi);
    }
}

}  // namespace
