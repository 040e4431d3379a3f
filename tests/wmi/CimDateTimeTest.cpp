/*
 * Checks the conversion between CIM datetime texts and microseconds since 1970 in UTC, in both
 * directions. Each test walks a table of cases: well-formed texts must give an exact instant,
 * malformed ones an empty optional, and a formatted instant must read back as the same number.
 */
#include "wmi/CimDateTime.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kSecond = 1'000'000;

TEST(CimDateTime, ReadsTheInstantOfValidTexts)
{
    struct Case {
        const char* name;
        const char* text;
        std::int64_t utcMicros;
    };
    // The last field is minutes east of UTC and is taken off the local time: 09:00 at +540 is nine
    // hours ahead, so it gives instant 0, and 19:00 at -300 on the evening before gives 0 too.
    const Case cases[] = {
        {"epoch", "19700101000000.000000+000", 0},
        {"fraction", "19700101000001.250000+000", kSecond + 250'000},
        {"east of UTC", "19700101090000.000000+540", 0},
        {"west of UTC", "19691231190000.000000-300", 0},
        {"leap day", "20240229235959.000000+000", 1709251199 * kSecond},
        {"before 1970", "19691231235959.000000+000", -kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto micros = netglass::CimDateTimeToUtcMicros(c.text);
        // An empty result must end the test here, as the next line dereferences it.
        ASSERT_TRUE(micros.has_value());
        EXPECT_EQ(*micros, c.utcMicros);
    }
}

TEST(CimDateTime, RefusesTextsOfAnotherForm)
{
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty", ""},
        // Only fourteen digits, as a chart label shows them.
        {"no fraction", "20240101120000"},
        {"no sign", "20240101120000.000000 000"},
        {"month 13", "20241301120000.000000+000"},
        {"february 30", "20240230120000.000000+000"},
        {"not a leap year", "20230229120000.000000+000"},
        {"hour 24", "20240101240000.000000+000"},
        {"letter", "2024010112000a.000000+000"},
        {"trailing text", "20240101120000.000000+000 "},
        {"comma for point", "20240101120000,000000+000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(netglass::CimDateTimeToUtcMicros(c.text).has_value());
    }
}

TEST(CimDateTime, FormatsWhatItReads)
{
    // Adding 540 minutes to 23:59:59 on 29 February crosses into March, and the 5 microseconds are
    // padded to 000005.
    const struct {
        std::int64_t micros;
        int offset;
        const char* text;
    } cases[] = {
        {0, 0, "19700101000000.000000+000"},
        {1709251199 * kSecond + 5, 540, "20240301085959.000005+540"},
        {-kSecond, -60, "19691231225959.000000-060"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(netglass::FormatCimDateTime(c.micros, c.offset), c.text);
        EXPECT_EQ(netglass::CimDateTimeToUtcMicros(c.text), c.micros);
    }
}

}  // namespace
