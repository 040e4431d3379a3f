#include "chart/scales/DateScale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/OleDateTime.h"
#include "support/GraphTestSupport.h"
#include "support/ScaleBench.h"

namespace {

// With the 12-pixel test font a label takes 14 pixels: a line of 14 n pixels fits n labels.
constexpr int kPitch = 14;

}  // namespace

TEST(DateScale, ChoosesStepAndFormatBySpan)
{
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        int fit;             // labels that fit on the line
        double step;         // the scale's step
        const char* format;  // null: chosen
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // 12.5 minutes a label: half-hour steps counted from the minimum, then the maximum.
        {"two hours five minutes",
         Date(2024, 3, 14, 10, 7),
         Date(2024, 3, 14, 12, 12),
         10,
         0,
         nullptr,
         {"10:07:00", "10:37:00", "11:07:00", "11:37:00", "12:07:00", "12:12:00"}},
        {"under a minute shows seconds",
         Date(2024, 3, 14, 10, 7, 0),
         Date(2024, 3, 14, 10, 7, 49),
         5,
         0,
         nullptr,
         {"00", "10", "20", "30", "40", "49"}},
        // Ten minutes a label, but the table's ten minutes lie a rounding below that.
        {"under an hour shows minutes",
         Date(2024, 3, 14, 10, 0),
         Date(2024, 3, 14, 10, 40),
         4,
         0,
         nullptr,
         {"00:00", "30:00", "40:00"}},
        // A step that lands on the maximum gives two labels there; overlap handling hides one.
        {"a step of 0.1 days is chosen", Date(2024, 3, 14), Date(2024, 3, 16), 28, 0.1, "%d %H:%M", {}},
        {"a step of 0.2 days is used",
         Date(2024, 3, 14),
         Date(2024, 3, 15),
         28,
         0.2,
         "%d %H:%M",
         {"14 00:00", "14 04:48", "14 09:36", "14 14:24", "14 19:12", "15 00:00", "15 00:00"}},
        // Five-year steps on the start's day; the first label is the start itself, as its
        // midnight lies before the range.
        {"ten years",
         Date(2000, 6, 15, 12),
         Date(2010, 6, 15, 12),
         4,
         0,
         nullptr,
         {"06/15/00", "06/15/05", "06/15/10", "06/15/10"}},
        {"monthly from the 15th",
         Date(2024, 1, 15),
         Date(2024, 5, 20),
         28,
         30,
         nullptr,
         {"01/15/24", "02/15/24", "03/15/24", "04/15/24", "05/15/24", "05/20/24"}},
        // A month without the start's day takes its last day.
        {"monthly from the 31st",
         Date(2024, 1, 31),
         Date(2024, 4, 30),
         28,
         30,
         nullptr,
         {"01/31/24", "02/29/24", "03/31/24", "04/30/24", "04/30/24"}},
        {"quarterly",
         Date(2023, 2, 1),
         Date(2023, 12, 1),
         28,
         90,
         "%b %Y",
         {"Feb 2023", "May 2023", "Aug 2023", "Nov 2023", "Dec 2023"}},
        {"yearly",
         Date(2019, 7, 4),
         Date(2022, 1, 1),
         28,
         365,
         "%Y-%m-%d",
         {"2019-07-04", "2020-07-04", "2021-07-04", "2022-01-01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGDateScale scale;
        bench.Prepare(scale, {0, 250}, {c.fit * kPitch, 250});
        scale.SetDateMinimum(c.minimum);
        scale.SetDateMaximum(c.maximum);
        scale.SetDateStep(c.step);
        if (c.format != nullptr)
            scale.SetFormat(c.format);
        scale.CreateLabels();
        if (c.texts.empty()) {
            // Automatic: two days, 28 labels: every two hours, and the maximum twice.
            ASSERT_EQ(scale.GetLabelCount(), 26);
            EXPECT_EQ(scale.GetLabel(1)->GetCurrentText(), "14 02:00");
        } else {
            EXPECT_EQ(LabelTexts(scale), c.texts);
        }
        // The automatic format is not kept.
        EXPECT_STREQ(scale.GetFormat(), c.format != nullptr ? c.format : "");
        EXPECT_EQ(static_cast<int>(bench.Ticks().size()), 2 * scale.GetLabelCount());
    }
}

TEST(DateScale, PlacesLabelsByTheirDistanceFromTheStart)
{
    struct Case {
        const char* name;
        bool fromMaximum;
        std::vector<std::string> texts;
        std::vector<int> xs;  // of the ticks
    };
    // 0..140 pixels over 2 hours 5 minutes: 33.6 pixels a half hour, rounded while the scale
    // draws; the last on the end.
    const Case cases[] = {
        {"from the minimum",
         false,
         {"10:07:00", "10:37:00", "11:07:00", "11:37:00", "12:07:00", "12:12:00"},
         {0, 34, 67, 101, 134, 140}},
        {"from the maximum",
         true,
         {"12:12:00", "11:42:00", "11:12:00", "10:42:00", "10:12:00", "10:07:00"},
         {0, 34, 67, 101, 134, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGDateScale scale;
        bench.Prepare(scale, {0, 250}, {140, 250});
        scale.SetMinimum(Date(2024, 3, 14, 10, 7));
        scale.SetMaximum(Date(2024, 3, 14, 12, 12));
        if (c.fromMaximum)
            scale.SetFromMaximum();
        scale.CreateLabels();
        EXPECT_EQ(LabelTexts(scale), c.texts);
        std::vector<int> xs;
        const std::vector<int> ticks = bench.Ticks();
        for (std::size_t i = 0; i < ticks.size(); i += 2) {
            EXPECT_EQ(ticks[i + 1], 250);
            xs.push_back(ticks[i]);
        }
        EXPECT_EQ(xs, c.xs);
        // Labels stand below the line and are turned to read along its normal.
        EXPECT_EQ(scale.GetLabel(0)->m_devicePos.y, 258);
        EXPECT_EQ(scale.GetLabel(0)->GetStyle()->m_rotation, 90.0);
    }
}

TEST(DateScale, OverlappingLabelsAreHidden)
{
    ScaleBench bench;
    GVGDateScale scale;
    bench.Prepare(scale, {0, 250}, {28 * kPitch, 250});
    scale.SetMinimum(Date(2024, 3, 14));
    scale.SetMaximum(Date(2024, 3, 15));
    scale.SetStep(0.2);
    scale.CreateLabels();
    ASSERT_EQ(scale.GetLabelCount(), 7);
    scale.ShowLabels(TRUE);
    bench.chart.dc.ClearLog();
    scale.Draw(&bench.chart.dc, nullptr);
    // The step lands on the maximum: its second label is not drawn over the first.
    EXPECT_EQ(bench.chart.Texts().size(), 6u);
}

TEST(DateScale, StepsAndRangesWithoutLabels)
{
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        double step;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"equal ends", Date(2024, 1, 1), Date(2024, 1, 1), 0},
        {"runs backwards", Date(2024, 1, 2), Date(2024, 1, 1), 0},
        {"a negative step", Date(2024, 1, 1), Date(2024, 1, 2), -0.5},
        {"a step that is not a number", Date(2024, 1, 1), Date(2024, 1, 2), nan},
        {"an infinite step", Date(2024, 1, 1), Date(2024, 1, 2), std::numeric_limits<double>::infinity()},
        // A label every millisecond on a 140-pixel line.
        {"more labels than pixels", Date(2024, 1, 1), Date(2024, 1, 2), 1.0 / 86400000},
        {"a maximum that is not a number", Date(2024, 1, 1), nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGDateScale scale;
        bench.Prepare(scale, {0, 250}, {140, 250});
        scale.SetMinimum(Date(2024, 1, 1));
        scale.SetMaximum(Date(2024, 1, 2));
        scale.CreateLabels();
        ASSERT_GT(scale.GetLabelCount(), 0);
        scale.SetMinimum(c.minimum);
        scale.SetMaximum(c.maximum);
        scale.SetStep(c.step);
        scale.CreateLabels();
        EXPECT_EQ(scale.GetLabelCount(), 0);
        EXPECT_TRUE(bench.Ticks().empty());
    }
}

TEST(DateScale, DatesOutsideTheCalendarGetEmptyLabelsAtTheEnds)
{
    ScaleBench bench;
    GVGDateScale scale;
    bench.Prepare(scale, {0, 250}, {140, 250});
    scale.SetMinimum(1e7);
    scale.SetMaximum(1e7 + 1000);
    scale.CreateLabels();
    EXPECT_EQ(LabelTexts(scale), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(bench.Ticks(), (std::vector<int>{0, 250, 140, 250}));
}

TEST(DateScale, NothingOutsideADraw)
{
    GVGDateScale scale;
    scale.SetStart(0, 0);
    scale.SetEnd(100, 0);
    scale.SetMinimum(Date(2024, 1, 1));
    scale.SetMaximum(Date(2024, 2, 1));
    scale.CreateLabels();
    EXPECT_EQ(scale.GetLabelCount(), 0);
}
