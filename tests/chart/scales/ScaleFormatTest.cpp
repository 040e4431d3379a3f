/*
 * Checks three helpers that turn scale values into label text: one prints a double through a
 * printf-style format, one tells whether a format suits a single double, and one shortens the
 * exponent in text already printed. The first two share a rule, since a format unfit for one
 * double gives way to the fallback. Two tests run tables whose row names go into SCOPED_TRACE, so
 * a failure names its row.
 */
#include "chart/scales/ScaleFormat.h"

#include <gtest/gtest.h>

using netglass::FormatScaleValue;
using netglass::IsScaleValueFormat;
using netglass::TidyExponentText;

TEST(ScaleFormat, AppliesOneDoubleWithHalvesAwayFromZero)
{
    struct Case {
        const char* name;
        const char* format;
        double value;
        const char* expected;
    };
    // The rows on halves use values a double holds exactly, such as 2.5 and 0.125. Printing that
    // sends ties to the even digit would give 2 and 0.12, where 3 and 0.13 are expected.
    const Case cases[] = {
        {"plain g with blanks", " %g ", 5.0, " 5 "},
        {"g keeps six digits", "%g", 100000.0, "100000"},
        {"g turns to exponent", "%g", 1e6, "1e+06"},
        {"percent literal", " %.0f%% ", 50.0, " 50% "},
        {"whole numbers", "%.f", 7.0, "7"},
        {"half goes up", "%.0f", 2.5, "3"},
        {"negative half goes down", "%.0f", -2.5, "-3"},
        {"odd half", "%.0f", 3.5, "4"},
        {"half of one", "%.f", 0.5, "1"},
        {"half in the third place", "%.2f", 0.125, "0.13"},
        {"below a half in binary is not a half", "%.1f", 0.15, "0.1"},
        {"half in g", "%.2g", 0.125, "0.13"},
        {"half in e", "%.1e", 2.25, "2.3e+00"},
        {"no conversion", "abc", 4.0, "abc"},
        // Not a one-double format: the fallback is used.
        {"string conversion", "%s", 2.0, "2"},
        {"two conversions", "%g %g", 2.0, "2"},
        {"star width", "%*g", 2.0, "2"},
        {"long double", "%Lg", 2.0, "2"},
        {"integer conversion", "%d", 2.0, "2"},
        {"dangling percent", "abc %", 2.0, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatScaleValue(c.format, c.value, "%g"), c.expected);
    }
}

TEST(ScaleFormat, RecognisesFormatsOfOneDouble)
{
    EXPECT_TRUE(IsScaleValueFormat(" %g "));
    EXPECT_TRUE(IsScaleValueFormat("%-+ #08.3lf"));
    // A format without a conversion passes too, in line with the abc row above, which prints its
    // own text and not the fallback.
    EXPECT_TRUE(IsScaleValueFormat("100%%"));
    EXPECT_FALSE(IsScaleValueFormat("%n"));
    EXPECT_FALSE(IsScaleValueFormat("%.5000f"));  // precision past any label's need
    EXPECT_FALSE(IsScaleValueFormat("%p"));
}

// The plus sign goes only together with leading zeros: 1e+05 becomes 1e5, yet 1e+100 stays whole.
// A minus sign is kept, and an exponent of zeros keeps one digit, so 2e+000 gives 2e0.
TEST(ScaleFormat, TidiesTheExponent)
{
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"two-digit positive", "1e+05", "1e5"},
        {"three-digit positive", "1e+005", "1e5"},
        {"upper case negative", "2.5E-10", "2.5E-10"},
        {"upper case negative, three digits", "2.5E-010", "2.5E-10"},
        {"negative with zero", "1.5e-07", "1.5e-7"},
        {"hundred kept", "1e+100", "1e+100"},
        {"zero exponent", "2e+00", "2e0"},
        {"zero exponent, three digits", "2e+000", "2e0"},
        {"blanks around", " 1e+06 ", " 1e6 "},
        {"no exponent", " 12.5 ", " 12.5 "},
        {"letter without digits", "e+x", "e+x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        TidyExponentText(text);
        EXPECT_EQ(text, c.expected);
    }
}
