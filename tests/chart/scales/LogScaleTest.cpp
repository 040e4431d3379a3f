#include "chart/scales/LogScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/GraphTestSupport.h"
#include "support/ScaleBench.h"

namespace {

constexpr POINT kXStart{0, 250};
constexpr POINT kXEnd{300, 250};

// The texts of the labels that show one; the others are empty and are not drawn.
std::vector<std::string> ShownTexts(GVGraphLabelBlock& block)
{
    std::vector<std::string> out;
    for (const std::string& t : LabelTexts(block))
        if (!t.empty())
            out.push_back(t);
    return out;
}

}  // namespace

TEST(LogScale, LabelsDecadesAndTheEnds)
{
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        int count;                       // labels, with and without text
        std::vector<std::string> shown;  // the texts shown
    };
    // A 300-pixel line with 12-pixel text: 20 labels fit.
    const Case cases[] = {
        {"three decades", 1, 1000, 28, {"1", "10", "100", "1000"}},
        // Within one decade every step carries its value.
        {"one decade", 10, 100, 10, {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        // Few steps after the first decade: each is labelled.
        {"narrow range", 2, 8, 7, {"2", "3", "4", "5", "6", "7", "8"}},
        {"below one", 0.001, 1, 28, {"0.001", "0.01", "0.1", "1"}},
        {"large values", 1e4, 1e6, 19, {"10000", "100000", "1e6"}},
        // A minimum high in its decade gets no label of its own.
        {"minimum high in its decade", 8, 1000, 21, {"10", "100", "1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGLogScale scale;
        bench.Prepare(scale, kXStart, kXEnd);
        scale.SetMinimum(c.minimum);
        scale.SetMaximum(c.maximum);
        scale.CreateLabels();
        EXPECT_EQ(scale.GetLabelCount(), c.count);
        EXPECT_EQ(ShownTexts(scale), c.shown);
        EXPECT_EQ(static_cast<int>(bench.Ticks().size()), 2 * c.count);
    }
}

TEST(LogScale, PlacesLabelsByTheirLogarithm)
{
    ScaleBench bench;
    GVGLogScale scale;
    bench.Prepare(scale, kXStart, kXEnd);
    scale.SetMinimum(1);
    scale.SetMaximum(1000);
    scale.CreateLabels();
    ASSERT_EQ(scale.GetLabelCount(), 28);
    // 100 pixels a decade; the steps of a decade at log10 of their value.
    const std::vector<int> ticks = bench.Ticks();
    EXPECT_EQ(ticks[0], 0);                                              // 1
    EXPECT_EQ(ticks[2], static_cast<int>(std::log10(2.0) * 100));        // 2
    EXPECT_EQ(ticks[2 * 9], 100);                                        // 10
    EXPECT_EQ(ticks[2 * 10], static_cast<int>(std::log10(20.0) * 100));  // 20
    EXPECT_EQ(ticks[2 * 18], 200);                                       // 100
    EXPECT_EQ(ticks[2 * 27], 300);                                       // 1000, on the end
    for (std::size_t i = 1; i < ticks.size(); i += 2)
        EXPECT_EQ(ticks[i], 250);
    // Labels stand below the line, ticks on it.
    EXPECT_EQ(scale.GetLabel(27)->m_devicePos.x, 300);
    EXPECT_EQ(scale.GetLabel(27)->m_devicePos.y, 258);
}

TEST(LogScale, EveryLabelStandsOnItsLine)
{
    // Minimums at several places in their decade, on a line from x = 20 to 380: every label's
    // tick stands on the line, the first text is the first whole value within the range.
    constexpr POINT kStart{20, 250};
    constexpr POINT kEnd{380, 250};
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        std::string first;  // the first text shown
    };
    const Case cases[] = {
        {"minimum low in its decade", 2.5, 14.136, "2.5"},
        {"minimum high in its decade, rounded up", 7.6, 14.136, "8"},
        {"minimum high in its decade, rounded down", 7.44, 14.136, "8"},
        {"minimum high in a decade of hundreds, rounded down", 740.4, 1200, "840"},
        {"minimum on its decade", 10, 30, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGLogScale scale;
        bench.Prepare(scale, kStart, kEnd);
        scale.SetMinimum(c.minimum);
        scale.SetMaximum(c.maximum);
        scale.CreateLabels();
        ASSERT_GT(scale.GetLabelCount(), 0);
        const std::vector<int> ticks = bench.Ticks();
        for (std::size_t i = 0; i < ticks.size(); i += 2) {
            EXPECT_GE(ticks[i], kStart.x) << LabelTexts(scale)[i / 2];
            EXPECT_LE(ticks[i], kEnd.x) << LabelTexts(scale)[i / 2];
        }
        const std::vector<std::string> shown = ShownTexts(scale);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), c.first);
    }
}

TEST(LogScale, RefusesValuesOfZeroOrLess)
{
    struct Case {
        const char* name;
        double minimum;
        double maximum;
    };
    const Case cases[] = {
        {"minimum zero", 0, 10},
        {"minimum negative", -5, 10},
        {"maximum zero", 1, 0},
        {"maximum negative", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGLogScale scale;
        bench.Prepare(scale, kXStart, kXEnd);
        scale.SetMinimum(1);
        scale.SetMaximum(100);
        scale.CreateLabels();
        const int before = scale.GetLabelCount();
        ASSERT_GT(before, 0);
        scale.SetMinimum(c.minimum);
        scale.SetMaximum(c.maximum);
        EXPECT_EQ(ChartExceptionCode([&] { scale.CreateLabels(); }), 22);
        // The labels are left as they were.
        EXPECT_EQ(scale.GetLabelCount(), before);
    }
}

TEST(LogScale, RangesWithoutLabels)
{
    struct Case {
        const char* name;
        double minimum;
        double maximum;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"equal ends", 10, 10},
        {"runs backwards", 100, 1},
        {"maximum infinite", 1, inf},
        {"maximum not a number", 1, std::numeric_limits<double>::quiet_NaN()},
        // More steps than the line has pixels.
        {"far too many decades", 1e-300, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGLogScale scale;
        bench.Prepare(scale, kXStart, kXEnd);
        scale.SetMinimum(1);
        scale.SetMaximum(100);
        scale.CreateLabels();
        ASSERT_GT(scale.GetLabelCount(), 0);
        scale.SetMinimum(c.minimum);
        scale.SetMaximum(c.maximum);
        scale.CreateLabels();
        EXPECT_EQ(scale.GetLabelCount(), 0);
        EXPECT_TRUE(bench.Ticks().empty());
    }
}

TEST(LogScale, NothingOutsideADrawOrOnAPointLine)
{
    ScaleBench bench;
    GVGLogScale scale;
    bench.Prepare(scale, kXStart, kXStart);
    scale.SetMinimum(1);
    scale.SetMaximum(100);
    scale.CreateLabels();
    EXPECT_EQ(scale.GetLabelCount(), 0);
    scale.SetEnd(kXEnd.x, kXEnd.y);
    scale.EndDraw();
    // Not even the check of the range runs outside a draw.
    scale.SetMinimum(0);
    EXPECT_EQ(ChartExceptionCode([&] { scale.CreateLabels(); }), -1);
    EXPECT_EQ(scale.GetLabelCount(), 0);
}

TEST(LogScale, ArchiveKeepsTheClass)
{
    GVGLogScale written;
    written.SetMinimum(1);
    written.SetMaximum(1e5);
    written.SetFormat("%.0f");
    GVGLogScale read;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.GetMinimum(), 1);
    EXPECT_EQ(read.GetMaximum(), 1e5);
    EXPECT_STREQ(read.GetFormat(), "%.0f");
    EXPECT_EQ(read.GetKindId(), GVGraphComponent::kDecimalScale);
}
