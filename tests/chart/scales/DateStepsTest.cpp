/*
 * Checks how a date axis is divided: which step and text format suit a time span, and which label
 * values a step leads to between two ends. Dates, spans and steps are doubles counted in days, as
 * in an OLE date. The tests run tables of cases against free functions, so they need neither a
 * scale object nor a drawing. A step of zero or an empty list stands for a request that gives no
 * labels.
 */
#include "chart/scales/DateSteps.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/OleDateTime.h"
#include "support/GraphTestSupport.h"

using netglass::ChooseDateFormat;
using netglass::ChooseDateStep;
using netglass::DateLabelValues;

namespace {

// With days as the unit, a span of 125 minutes is 125 / 1440, about 0.0868.
constexpr double kMinute = 1.0 / 1440;
constexpr double kSecond = 1.0 / 86400;

std::vector<std::string> Texts(const std::vector<double>& values, const char* format)
{
    // Comparing texts keeps the tables readable and hides rounding errors far below the unit
    // shown. Each Format result is copied into a std::string before the temporary it points into
    // goes away.
    std::vector<std::string> out;
    for (double v : values)
        out.push_back(static_cast<const char*>(COleDateTime(v).Format(format)));
    return out;
}

}  // namespace

TEST(DateSteps, ChoosesStepAndFormatBySpan)
{
    struct Case {
        const char* name;
        double span;
        int fit;
        double userStep;
        double step;
        const char* format;
    };
    // The span divided by the number of labels that fit gives the least spacing, and a larger
    // round step is taken: 50 seconds over 12 labels is 4.2 seconds, which becomes 5, and 125
    // minutes over 10 is 12.5 minutes, which becomes 30. The century would need 9131 days but gets
    // 3650. The format follows from the span alone.
    const Case cases[] = {
        {"fifty seconds", 50 * kSecond, 12, 0, 5.787037037035e-05, "%S"},
        {"ten minutes", 10 * kMinute, 12, 0, 0.0006944444444444, "%M:%S"},
        {"two hours five minutes", 125 * kMinute, 10, 0, 0.02083333333333, "%H:%M:%S"},
        {"three days", 3, 10, 0, 0.333333333333, "%x"},
        {"ten years, four labels", 3652.5, 4, 0, 1825, "%x"},
        {"a century", 36525, 4, 0, 3650, "%x"},
        {"below a second", 1e-7, 10, 0, 2.314814814814e-05, "%S"},
        {"a tenth of a day means automatic", 125 * kMinute, 10, 0.1, 0.02083333333333, "%H:%M:%S"},
        {"user step", 125 * kMinute, 10, 0.2, 0.2, "%H:%M:%S"},
        {"no room counts as one label", 1, 0, 0, 1, "%H:%M:%S"},
        // No step at all.
        {"negative user step", 1, 10, -1, 0, "%H:%M:%S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact: automatic steps are decimal constants cut off after some
        // digits, so a step computed as 30.0 / 1440 would not match.
        EXPECT_EQ(ChooseDateStep(c.span, c.fit, c.userStep), c.step);
        EXPECT_STREQ(ChooseDateFormat(c.span), c.format);
    }
}

TEST(DateSteps, WalksByTheStepAndEndsOnTheFarEnd)
{
    struct Case {
        const char* name;
        double minimum, maximum, step;
        bool fromMinimum;
        const char* format;
        std::vector<std::string> texts;
    };
    // Seven minutes past the hour tells steps counted from the end of the range (12:07, 12:37)
    // from steps snapped to the clock (12:30).
    const double noon = Date(2026, 3, 14, 12, 7, 0);
    // The far end is added after the last whole step: 125 minutes by 30 gives 12:07 to 14:07, then
    // 14:12. Steps of 30, 90, 365 and 1825 go by the calendar as one month, three months, one year
    // and five years. January 31 leads to February 29 and then to March 31, so the starting day
    // has to be remembered when a short month cuts it.
    const Case cases[] = {
        {"half hours from the minimum",
         noon,
         noon + 125 * kMinute,
         30 * kMinute,
         true,
         "%H:%M:%S",
         {"12:07:00", "12:37:00", "13:07:00", "13:37:00", "14:07:00", "14:12:00"}},
        {"from the maximum down",
         noon,
         noon + 125 * kMinute,
         60 * kMinute,
         false,
         "%H:%M:%S",
         {"14:12:00", "13:12:00", "12:12:00", "12:07:00"}},
        {"landing on the maximum labels it twice",
         noon,
         noon + 2.0 / 24,
         1.0 / 24,
         true,
         "%H:%M",
         {"12:07", "13:07", "14:07", "14:07"}},
        {"month on the 15th",
         Date(2024, 1, 15),
         Date(2024, 5, 20),
         30,
         true,
         "%x",
         {"01/15/24", "02/15/24", "03/15/24", "04/15/24", "05/15/24", "05/20/24"}},
        {"month on the 31st",
         Date(2024, 1, 31),
         Date(2024, 5, 1),
         30,
         true,
         "%x",
         {"01/31/24", "02/29/24", "03/31/24", "04/30/24", "05/01/24"}},
        {"never before the minimum",
         Date(2024, 1, 15, 6),
         Date(2024, 3, 1),
         30,
         true,
         "%x %H",
         {"01/15/24 06", "02/15/24 00", "03/01/24 00"}},
        {"five years", Date(2000, 6, 1), Date(2010, 6, 1), 1825, true, "%Y", {"2000", "2005", "2010", "2010"}},
        {"years down from the maximum",
         Date(2001, 1, 1),
         Date(2003, 7, 1),
         365,
         false,
         "%Y-%m",
         {"2003-07", "2002-07", "2001-07", "2001-01"}},
        {"quarters", Date(2025, 1, 10), Date(2025, 8, 1), 90, true, "%m-%d", {"01-10", "04-10", "07-10", "08-01"}},
        // steps from an archive beyond any integer are a year's, as every step the table lacks
        {"a step of 1e20",
         Date(2001, 1, 1),
         Date(2003, 7, 1),
         1e20,
         true,
         "%Y-%m",
         {"2001-01", "2002-01", "2003-01", "2003-07"}},
        {"a step of 1e308",
         Date(2001, 1, 1),
         Date(2003, 7, 1),
         1e308,
         false,
         "%Y-%m",
         {"2003-07", "2002-07", "2001-07", "2001-01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Texts(DateLabelValues(c.minimum, c.maximum, c.step, c.fromMinimum, 400), c.format), c.texts);
    }
}

TEST(DateSteps, RefusesStepsThatCannotEnd)
{
    struct Case {
        const char* name;
        double minimum, maximum, step;
    };
    // NAN needs its own case because it compares false with zero either way, so a check for step
    // <= 0 lets it through. The last two cases ask for far more than 400 labels: 1000 days hold
    // 86.4 million seconds.
    const Case cases[] = {
        {"zero step", 0, 1, 0},
        {"negative step", 0, 1, -0.5},
        {"not a number", 0, 1, NAN},
        {"reversed range", 1, 0, 0.1},
        {"a second over a thousand days", 0, 1000, kSecond},
        {"months over ten thousand years", Date(100, 1, 1), Date(9999, 1, 1), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(DateLabelValues(c.minimum, c.maximum, c.step, true, 400).empty());
    }
}
