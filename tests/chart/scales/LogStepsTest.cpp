#include "chart/scales/LogSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using netglass::PlanLogLabels;

namespace {

std::vector<double> Texts(const std::vector<netglass::LogLabel>& labels)
{
    std::vector<double> out;
    for (const auto& l : labels)
        if (l.text)
            out.push_back(l.value);
    return out;
}

}  // namespace

TEST(LogSteps, LabelsDecadesAndSteps)
{
    struct Case {
        const char* name;
        double minimum, maximum;
        std::size_t count;
        std::vector<double> texts;
    };
    const Case cases[] = {
        {"three decades", 1, 1000, 28, {1, 10, 100, 1000}},
        {"one decade labels every step", 2, 8, 7, {2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto labels = PlanLogLabels(c.minimum, c.maximum, 26, 400);
        EXPECT_EQ(labels.size(), c.count);
        EXPECT_EQ(Texts(labels), c.texts);
    }
}

TEST(LogSteps, LabelsStandWithinTheRange)
{
    // Ranges within a part of their decade step by tenths of it, and by whole decade steps
    // where the line has no room for every tenth.
    struct Case {
        const char* name;
        double minimum, maximum;
        int fit;
        std::vector<double> texts;
    };
    const Case cases[] = {
        {"room for every unit", 23, 44, 26, {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                                             34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44}},
        {"no room for every unit: tens within the range", 23, 44, 10, {30, 44}},
        {"no room for every tenth below ten", 7.2, 9.5, 10, {8, 9.5}},
        {"no room for every unit from a power of ten", 10, 30, 10, {10, 20, 30}},
        // The step, cut to a tenth and grown again, comes out a rounding short of the minimum.
        {"no room from a power of ten that rounding misses", 1e36, 3e36, 10, {1e36, 2e36, 3e36}},
        // A minimum 7 or more steps up its decade has no label of its own, and the walk starts
        // on it; rounded to a whole value, the first step can fall below it and is left out.
        {"minimum high in its decade, rounded down", 7.44, 14.136, 24, {8, 9, 10, 11, 12, 13, 14.136}},
        {"minimum high in its decade, rounded up", 7.6, 14.136, 24, {8, 9, 10, 11, 12, 13, 14.136}},
        {"minimum just above the step before its decade", 9.01, 40, 24, {10, 20, 30, 40}},
        {"minimum high in a decade of hundreds, rounded down", 740.4, 1200, 24, {840, 940, 1040, 1140, 1200}},
        {"minimum high in a decade of hundreds, rounded up", 740.5, 1200, 24, {741, 841, 941, 1041, 1141, 1200}},
        {"minimum high in its decade over decades", 7.2, 1000, 26, {10, 100, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto labels = PlanLogLabels(c.minimum, c.maximum, c.fit, 400);
        for (const auto& l : labels) {
            EXPECT_GE(l.position, -1e-12) << l.value;
            EXPECT_LE(l.value, c.maximum);
        }
        const std::vector<double> texts = Texts(labels);
        EXPECT_EQ(texts.size(), c.texts.size());
        for (std::size_t i = 0; i < std::min(texts.size(), c.texts.size()); ++i)
            EXPECT_NEAR(texts[i], c.texts[i], c.texts[i] * 1e-12) << i;
    }
}

TEST(LogSteps, RefusesRangesThatAreNotPositive)
{
    struct Case {
        const char* name;
        double minimum, maximum;
    };
    const Case cases[] = {
        {"zero minimum", 0, 10},           {"negative maximum", 1, -10}, {"equal ends", 10, 10},
        {"infinite maximum", 1, INFINITY}, {"not a number", NAN, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(PlanLogLabels(c.minimum, c.maximum, 26, 400).empty());
    }
}

TEST(LogSteps, MinimumHighInItsDecadeGetsNoLabelOfItsOwn)
{
    const auto labels = PlanLogLabels(8, 1000, 26, 400);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().value, 8);
    EXPECT_FALSE(labels.front().text);
    EXPECT_EQ(Texts(labels), (std::vector<double>{10, 100, 1000}));
    EXPECT_NEAR(labels.back().position, std::log10(1000.0) - std::log10(8.0), 1e-12);
}

TEST(LogSteps, PositionsAreLogarithmsFromTheMinimum)
{
    const auto labels = PlanLogLabels(1, 1000, 26, 400);
    ASSERT_EQ(labels.size(), 28u);
    for (const auto& l : labels)
        EXPECT_NEAR(l.position, std::log10(l.value), 1e-12);
}

TEST(LogSteps, BelowOneStepsByTheDecadeBelow)
{
    const auto labels = PlanLogLabels(0.01, 1, 26, 400);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().value, 0.01);
    EXPECT_TRUE(labels.front().text);
    EXPECT_EQ(labels.back().value, 1);
    EXPECT_TRUE(labels.back().text);
}

TEST(LogSteps, EveryLabelOfManyPlansStandsWithinItsRange)
{
    // Plans over many magnitudes, with the minimum at every kind of place in its decade: low,
    // high (7 and more steps up), on a whole step and just off one, on the decade itself.
    // A failing plan is printed as a row for the table above.
    std::mt19937 rng(6011);
    const auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int failing = 0;
    int highInDecade = 0;
    for (int plan = 0; plan < 40000; ++plan) {
        const int decade = pick(-40, 40) + (pick(0, 9) == 0 ? pick(-260, 260) : 0);
        double mantissa = 0.0;
        switch (pick(0, 4)) {
        case 0: mantissa = uniform(1.0, 10.0); break;
        case 1: mantissa = uniform(7.0, 10.0); break;
        case 2: mantissa = pick(1, 9); break;
        case 3: mantissa = pick(1, 9) + uniform(-1e-6, 1e-6); break;
        default: mantissa = 1.0; break;
        }
        const double minimum = mantissa * std::pow(10.0, decade);
        const double maximum = minimum * std::pow(10.0, uniform(1e-4, 1.0) * (pick(0, 2) == 0 ? 8.0 : 1.5));
        const int fit = pick(1, 80);
        if (!std::isfinite(maximum) || !(minimum > 0.0) || !(maximum > minimum))
            continue;
        highInDecade += mantissa >= 7.0 ? 1 : 0;
        const double ldiff = std::log10(maximum) - std::log10(minimum);
        for (const auto& l : PlanLogLabels(minimum, maximum, fit, 400)) {
            const bool within = l.value >= minimum * (1 - 1e-9) && l.value <= maximum * (1 + 1e-9) &&
                                l.position >= -1e-9 && l.position <= ldiff + 1e-9;
            if (within)
                continue;
            if (++failing <= 20)
                std::printf("        {\"plan %d: label %.17g\", %.17g, %.17g, %d, {}},\n", plan, l.value, minimum,
                            maximum, fit);
            break;
        }
    }
    // The sweep reaches the high places it is meant to check.
    EXPECT_GT(highInDecade, 5000);
    EXPECT_EQ(failing, 0);
}
