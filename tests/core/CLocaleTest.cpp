/*
 * Checks number formatting and scanning in the C locale's notation. The scanners take a text and a
 * position, skip leading blanks, and on success move the position past what they used, so calls
 * can be chained. The tables pin the value and the end position together, because a right value
 * with a wrong end would upset the next scan.
 */
#include "core/CLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

TEST(CLocale, Formats)
{
    EXPECT_EQ(netglass::FormatC("%g|%g|%g", 0.5, 1e20, 123456789.0), "0.5|1e+20|1.23457e+08");
    // Both values are exact ties in binary and go to the even digit: 3.5 to 4 and -0.125 to -0.12.
    EXPECT_EQ(netglass::FormatC("%.f|%.2f", 3.5, -0.125), "4|-0.12");
    EXPECT_EQ(netglass::FormatC("%s", std::string(5000, 'q').c_str()).size(), 5000u);
}

TEST(CLocale, ScansIntsBoundedByTheEnd)
{
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        int value;
        std::size_t end;
    };
    // Out-of-range numbers still succeed: the value is clamped and all the digits are consumed.
    // Failed rows leave the position at 0, even after a lone sign.
    const Case cases[] = {
        {"plain", "42 rest", true, 42, 2},
        {"leading space and sign", "  -7\r\n", true, -7, 4},
        {"plus", "+3", true, 3, 2},
        {"stops at a non-digit", "12abc", true, 12, 2},
        {"overflow saturates", "99999999999999999999", true, INT_MAX, 20},
        {"underflow saturates", "-99999999999", true, INT_MIN, 12},
        // bad rows: nothing that is a number
        {"empty", "", false, 0, 0},
        {"sign only", "-", false, 0, 0},
        {"letters", "x1", false, 0, 0},
        // the digits beyond the view's end must not be read
        {"view ends inside digits", std::string("123456", 3), true, 123, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t pos = 0;
        int v = 0;
        EXPECT_EQ(netglass::ScanInt(c.text, pos, v), c.ok);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(pos, c.end);
    }
}

TEST(CLocale, ScansRealsBoundedByTheEnd)
{
    // Declared before the table because one row views its first three characters. Reading past
    // that view would find "e3" and give 1500 instead of 1.5.
    const std::string backing = "1.5e3 junk";
    struct Case {
        const char* name;
        std::string_view text;
        bool ok;
        double value;
        std::size_t end;
    };
    const Case cases[] = {
        {"decimal", "3.25 4", true, 3.25, 4},
        {"exponent", " -1e-2,", true, -0.01, 6},
        {"leading point", ".5", true, 0.5, 2},
        {"plus sign", "+2", true, 2.0, 2},
        {"hex", "0x1p4", true, 16.0, 5},
        {"infinity", "inf", true, INFINITY, 3},
        {"exponent without digits stops before e", "2e", true, 2.0, 1},
        {"overflow is infinite", "1e999", true, INFINITY, 5},
        {"underflow is zero", "1e-999", true, 0.0, 6},
        // bad rows
        {"double sign", "--5", false, 0.0, 0},
        {"point alone", ".", false, 0.0, 0},
        {"empty", "", false, 0.0, 0},
        {"view cut before exponent", std::string_view(backing).substr(0, 3), true, 1.5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t pos = 0;
        double v = 0.0;
        EXPECT_EQ(netglass::ScanDouble(c.text, pos, v), c.ok);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(pos, c.end);
    }
    std::size_t pos = 0;
    float f = 0;
    EXPECT_TRUE(netglass::ScanFloat("0.1", pos, f));
    EXPECT_EQ(f, 0.1f);
}

}  // namespace
