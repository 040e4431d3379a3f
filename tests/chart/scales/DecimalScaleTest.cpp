/*
 * Checks a numeric axis from its settings to the finished labels: their number, text, place,
 * rotation and anchor, and the tick marks that go with them. A bench prepares the scale on a line,
 * the test sets range, step and format, and CreateLabels then builds everything from those
 * settings. Later tests call it again on the same scale to see which labels are reused, removed or
 * left alone. The rest covers helpers that need no drawing, the archive record, and the creation
 * of the derived scales by class name.
 */
#include "chart/scales/DecimalScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chart/scales/DateScale.h"
#include "chart/scales/GroupScale.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/LogScale.h"
#include "support/GraphTestSupport.h"
#include "support/ProbeComponent.h"
#include "support/ScaleBench.h"

namespace {

// The test line is horizontal and 400 pixels long. Screen y grows downward, so a label at y 258
// lies below it.
constexpr POINT kXStart{0, 250};
constexpr POINT kXEnd{400, 250};
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(DecimalScale, ChoosesTheStepAndFormatsTheLabels)
{
    // A range of 100 on 400 pixels needs at least 100 * 14.4 / 400 = 3.6 per label, so the
    // automatic step is 5 and gives 21 labels. A user step of 3 would put labels 12 pixels apart,
    // too close, and becomes 30, which stops at 90 because 120 is past the maximum.
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        double step;
        const char* format;  // null: none set
        int count;
        // The first, second and last texts.
        std::vector<std::string> texts;
    };
    // A 400-pixel line and 12-pixel text: labels at least 14.4 pixels apart.
    const Case cases[] = {
        {"0..100 steps by 5", 0, 100, 0, nullptr, 21, {" 0 ", " 5 ", " 100 "}},
        {"a user step too small for the text grows tenfold", 0, 100, 3, nullptr, 4, {" 0 ", " 30 ", " 90 "}},
        {"0..1 by 0.05 keeps the label at the maximum", 0, 1, 0.05, nullptr, 21, {" 0 ", " 0.05 ", " 1 "}},
        {"0..21 steps by 1", 0, 21, 0, nullptr, 22, {" 0 ", " 1 ", " 21 "}},
        {"0..1.05 steps by 0.05 up to the maximum", 0, 1.05, 0, nullptr, 22, {" 0 ", " 0.05 ", " 1.05 "}},
        {"negative to positive", -50, 50, 0, nullptr, 21, {" -50 ", " -45 ", " 50 "}},
        {"all negative", -1000, -200, 0, nullptr, 17, {" -1000 ", " -950 ", " -200 "}},
        {"tiny range with tidy exponents", 0, 1e-6, 0, nullptr, 21, {" 0 ", " 5e-8 ", " 1e-6 "}},
        {"huge range", 0, 1e300, 0, nullptr, 21, {" 0 ", " 5e+298 ", " 1e+300 "}},
        {"a negative step is chosen as if unset", 0, 100, -7, nullptr, 21, {" 0 ", " 5 ", " 100 "}},
        {"a step that is not a number is chosen", 0, 100, kNaN, nullptr, 21, {" 0 ", " 5 ", " 100 "}},
        {"the caller's format", 0, 2, 1, "%.1f", 3, {"0.0", "1.0", "2.0"}},
        // Two conversions would read a value that was never passed: the scale's own is used.
        {"a format for two values falls back", 0, 2, 1, "%f %f", 3, {" 0 ", " 1 ", " 2 "}},
        // A string conversion would read a pointer that was never passed.
        {"a string conversion falls back", 0, 2, 1, "%s", 3, {" 0 ", " 1 ", " 2 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGDecimalScale scale;
        // Prepare gives the scale its line and leaves it in the drawing state. Without that state
        // CreateLabels changes nothing, as LabelsStayWhenNothingCanBeBuilt shows.
        bench.Prepare(scale, kXStart, kXEnd);
        scale.SetMinimum(c.minimum);
        scale.SetMaximum(c.maximum);
        scale.SetStep(c.step);
        // Without a call to SetFormat the scale keeps " %g ", whose blanks account for the spaces
        // around the expected texts.
        if (c.format != nullptr)
            scale.SetFormat(c.format);
        scale.CreateLabels();
        const std::vector<std::string> texts = LabelTexts(scale);
        // This has to be an ASSERT: the next line indexes the list and calls back(), which a
        // missing label would turn into a read out of bounds.
        ASSERT_EQ(static_cast<int>(texts.size()), c.count);
        EXPECT_EQ((std::vector<std::string>{texts[0], texts[1], texts.back()}), c.texts);
        // The bench returns ticks as a flat list of x and y, hence two numbers for each label.
        EXPECT_EQ(static_cast<int>(bench.Ticks().size()), 2 * c.count);
        // The caller's format is kept even when it cannot be used.
        EXPECT_STREQ(scale.GetFormat(), c.format != nullptr ? c.format : " %g ");
    }
}

TEST(DecimalScale, ValuesThatShouldBeZeroPrintAsZero)
{
    ScaleBench bench;
    GVGDecimalScale scale;
    bench.Prepare(scale, kXStart, kXEnd);
    // -0.3 + 3 x 0.1 is 5.55e-17 in binary floating point.
    scale.SetMinimum(-0.3);
    scale.SetMaximum(0.3);
    scale.SetStep(0.1);
    // Formatted as it stands, the fourth value would read 5.55112e-17, so the scale has to treat a
    // value that is tiny beside the step as zero.
    scale.CreateLabels();
    EXPECT_EQ(LabelTexts(scale),
              (std::vector<std::string>{" -0.3 ", " -0.2 ", " -0.1 ", " 0 ", " 0.1 ", " 0.2 ", " 0.3 "}));
}

TEST(DecimalScale, PlacesLabelsBesideTheLineAndTicksOnIt)
{
    // In these cases the rotation depends on the direction of the line, 90 along x and 0 along y,
    // while the anchor depends on the side, 4 for side 0 and 0 for side 1. Starting from the
    // maximum reverses the texts but moves neither labels nor ticks.
    struct Case {
        const char* name;
        POINT start;
        POINT end;
        int side;
        bool fromMaximum;
        std::vector<std::string> texts;
        std::vector<int> labels;  // x, y of each label
        std::vector<int> ticks;   // x, y of each tick
        double rotation;          // of the labels
        int anchor;
    };
    // 0..100 by 50; labels 8 pixels off the line (7 up or left: the engine's rounding adds
    // 0.5 and truncates toward zero).
    const Case cases[] = {
        {"x axis, labels below",
         kXStart,
         kXEnd,
         0,
         false,
         {" 0 ", " 50 ", " 100 "},
         {0, 258, 200, 258, 400, 258},
         {0, 250, 200, 250, 400, 250},
         90,
         4},
        {"x axis, labels above",
         kXStart,
         kXEnd,
         1,
         false,
         {" 0 ", " 50 ", " 100 "},
         {0, 243, 200, 243, 400, 243},
         {0, 250, 200, 250, 400, 250},
         90,
         0},
        {"y axis, labels left",
         {50, 250},
         {50, 50},
         0,
         false,
         {" 0 ", " 50 ", " 100 "},
         {43, 250, 43, 150, 43, 50},
         {50, 250, 50, 150, 50, 50},
         0,
         4},
        {"y axis, labels right",
         {50, 250},
         {50, 50},
         1,
         false,
         {" 0 ", " 50 ", " 100 "},
         {58, 250, 58, 150, 58, 50},
         {50, 250, 50, 150, 50, 50},
         0,
         0},
        {"the start stands for the maximum",
         {50, 250},
         {50, 50},
         0,
         true,
         {" 100 ", " 50 ", " 0 "},
         {43, 250, 43, 150, 43, 50},
         {50, 250, 50, 150, 50, 50},
         0,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGDecimalScale scale;
        bench.Prepare(scale, c.start, c.end);
        scale.SetMinimum(0);
        scale.SetMaximum(100);
        scale.SetStep(50);
        scale.SetLabelSide(c.side);
        if (c.fromMaximum)
            scale.SetFromMaximum();
        scale.CreateLabels();
        EXPECT_EQ(LabelTexts(scale), c.texts);
        EXPECT_EQ(LabelPoints(scale), c.labels);
        EXPECT_EQ(bench.Ticks(), c.ticks);
        // Labels, expected points and ticks run in the same order, so label i has its x at index 2
        // * i and its y right after it.
        for (int i = 0; i < scale.GetLabelCount(); ++i) {
            GVGraphLabel* label = scale.GetLabel(i);
            EXPECT_EQ(label->GetStyle()->m_rotation, c.rotation);
            EXPECT_EQ(label->m_anchor, c.anchor);
            // A label pushed aside by overlap handling moves away from the line.
            const POINT tick{c.ticks[2 * i], c.ticks[2 * i + 1]};
            const POINT at{c.labels[2 * i], c.labels[2 * i + 1]};
            // The distance is 7 or 8 in these cases and so can be divided by. For a label at (0,
            // 258) and its tick at (0, 250) it is 8, and the expected direction is (0, 1).
            const double away = std::hypot(at.x - tick.x, at.y - tick.y);
            EXPECT_NEAR(label->m_dirCos, (at.x - tick.x) / away, 1e-6);
            EXPECT_NEAR(label->m_dirSin, (at.y - tick.y) / away, 1e-6);
        }
    }
}

TEST(DecimalScale, FixedOrientationKeepsTheStyleRotationAndTheAnchor)
{
    ScaleBench bench;
    GVGDecimalScale scale;
    bench.Prepare(scale, kXStart, kXEnd);
    // Clearing the word first leaves fixed orientation as the one flag set, so no default flag can
    // affect the result.
    scale.GetStyle()->m_flagWord = 0;
    scale.GetStyle()->SetFlag(GVScaleFlag::kFixedOrientation, true);
    scale.GetStyle()->m_rotation = 0.0;
    // Without the flag a horizontal line turns its labels by 90 degrees and picks the anchor by
    // side, 4 or 0. The value here, 2, is neither of these, so finding it on the labels proves
    // that it was copied from the scale.
    scale.m_anchor = GVAnchor::kTopMiddle;
    scale.SetMinimum(0);
    scale.SetMaximum(10);
    scale.CreateLabels();
    // With no labels the loop below would check nothing and still pass.
    ASSERT_GT(scale.GetLabelCount(), 0);
    for (int i = 0; i < scale.GetLabelCount(); ++i) {
        EXPECT_EQ(scale.GetLabel(i)->GetStyle()->m_rotation, 0.0);
        EXPECT_EQ(scale.GetLabel(i)->m_anchor, 2);
    }
}

TEST(DecimalScale, RangesWithoutLabels)
{
    struct Case {
        const char* name;
        double minimum;
        double maximum;
    };
    // Doubles near 5 are about 8.9e-16 apart, so 5 + 1e-15 is the next double after 5. The ends
    // are then unequal but leave no room for a step, and a plain test for equality would miss
    // that.
    const Case cases[] = {
        {"equal ends", 5, 5},          {"ends closer than rounding", 5, 5 + 1e-15},
        {"runs backwards", 10, 0},     {"maximum not a number", 0, kNaN},
        {"maximum infinite", 0, kInf}, {"minimum infinite", -kInf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGDecimalScale scale;
        bench.Prepare(scale, kXStart, kXEnd);
        // A valid range is built first, so that the 21 labels and their ticks have to be removed
        // by the second call. On a fresh scale the test would pass even if nothing were ever
        // cleared.
        scale.SetMinimum(0);
        scale.SetMaximum(100);
        scale.CreateLabels();
        ASSERT_EQ(scale.GetLabelCount(), 21);
        scale.SetMinimum(c.minimum);
        scale.SetMaximum(c.maximum);
        scale.CreateLabels();
        EXPECT_EQ(scale.GetLabelCount(), 0);
        // No tick is left standing where a label used to be.
        EXPECT_TRUE(bench.Ticks().empty());
    }
}

TEST(DecimalScale, LabelsStayWhenNothingCanBeBuilt)
{
    // An unusable range empties the scale, but an unusable line or a scale outside drawing leaves
    // the labels as they were. The two situations must stay apart in CreateLabels.
    struct Case {
        const char* name;
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*change)(GVGDecimalScale&);
    };
    const Case cases[] = {
        {"a line of no length", [](GVGDecimalScale& s) { s.SetEnd(0, 250); }},
        {"the scale is not drawing", [](GVGDecimalScale& s) { s.EndDraw(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGDecimalScale scale;
        bench.Prepare(scale, kXStart, kXEnd);
        scale.SetMinimum(0);
        scale.SetMaximum(100);
        scale.CreateLabels();
        c.change(scale);
        // The new maximum makes a rebuild visible: the last label would then read 50, while the
        // old set still ends with 100 at index 20.
        scale.SetMaximum(50);
        scale.CreateLabels();
        EXPECT_EQ(scale.GetLabelCount(), 21);
        EXPECT_EQ(scale.GetLabel(20)->GetCurrentText(), " 100 ");
    }
}

TEST(DecimalScale, ReusesLabelsAndDropsTheSurplus)
{
    ScaleBench bench;
    GVGDecimalScale scale;
    bench.Prepare(scale, kXStart, kXEnd);
    scale.SetMinimum(0);
    scale.SetMaximum(100);
    scale.CreateLabels();
    // A reused label keeps a text under an id the scale never writes; a new one would not have it.
    constexpr int kMarkId = 4711;
    scale.GetLabel(0)->AddAnnotation(kMarkId, "the first label");
    // The step of 50 needs three labels, so 18 of the 21 go. The ticks checked below must shrink
    // with them, to one x and y pair for each label left.
    scale.SetStep(50);
    scale.CreateLabels();
    EXPECT_EQ(LabelTexts(scale), (std::vector<std::string>{" 0 ", " 50 ", " 100 "}));
    EXPECT_EQ(scale.GetLabel(0)->GetAnnotation(kMarkId), "the first label");
    EXPECT_EQ(bench.Ticks(), (std::vector<int>{0, 250, 200, 250, 400, 250}));
}

TEST(DecimalScale, PercentageDisplaysLabelInPercent)
{
    // Percent texts need a matching pair of kind and graph style: 47 counts for a display and 49
    // for a component. Style 47 on a component prints plain numbers.
    struct Case {
        const char* name;
        int kind;
        int graphStyle;
        const char* first;  // text of the first label
    };
    const Case cases[] = {
        {"percentage display", GVGraphComponent::kDisplay, 47, " 0% "},
        {"stacked percentage component", GVGraphComponent::kComponent, 49, " 0% "},
        {"percentage style on something else", GVGraphComponent::kComponent, 47, " 0 "},
        {"line display", GVGraphComponent::kDisplay, 1, " 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        GVGDecimalScale scale;
        auto* display = new ProbeComponent("display", nullptr);
        display->m_kindId = c.kind;
        display->GetStyle()->m_typeWord = GVGraphStyle::GraphStyleInPlace(c.graphStyle);
        // The scale is not handed the display. Its labels are built inside the display's draw
        // action, so that the scale can find out during the drawing which component it serves.
        display->m_action = [&](ProbeComponent&) {
            bench.Prepare(scale, kXStart, kXEnd);
            scale.SetMinimum(0);
            scale.SetMaximum(100);
            scale.SetStep(5);
            scale.CreateLabels();
        };
        bench.chart.graph.AddComponent(display);
        bench.chart.Draw();
        // A count of 21 also proves that the action ran, since the scale has no labels before it.
        ASSERT_EQ(scale.GetLabelCount(), 21);
        EXPECT_EQ(scale.GetLabel(0)->GetCurrentText(), c.first);
    }
}

TEST(DecimalScale, TickOffsetPointsToTheLabelSide)
{
    // With a margin of 8 the offset is 8 to the right or down, but 7 to the left or up, because -8
    // + 0.5 is cut to -7. On the diagonal each part is 8 * 0.7071 = 5.66, and adding 0.5 and
    // cutting gives 6. No bench is needed, as the offset comes from the margin, the ends and the
    // side.
    struct Case {
        const char* name;
        POINT start;
        POINT end;
        int side;
        POINT offset;
    };
    const Case cases[] = {
        {"left to right, side 0", {0, 0}, {100, 0}, 0, {0, 8}},
        {"left to right, side 1", {0, 0}, {100, 0}, 1, {0, -7}},
        {"bottom to top, side 0", {0, 100}, {0, 0}, 0, {-7, 0}},
        {"bottom to top, side 1", {0, 100}, {0, 0}, 1, {8, 0}},
        {"right to left, side 0", {100, 0}, {0, 0}, 0, {0, -7}},
        {"diagonal down, side 0", {0, 0}, {100, 100}, 0, {6, 6}},
        // A line of no length counts as left to right.
        {"a point", {10, 10}, {10, 10}, 0, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGDecimalScale scale;
        scale.m_horzMargin = 8;
        scale.SetStart(c.start.x, c.start.y);
        scale.SetEnd(c.end.x, c.end.y);
        scale.SetLabelSide(c.side);
        const POINT off = scale.GetTickOffset();
        EXPECT_EQ(off.x, c.offset.x);
        EXPECT_EQ(off.y, c.offset.y);
    }
}

TEST(DecimalScale, TidyExponent)
{
    // A leading zero of the exponent is dropped, together with a plus sign before it, but a minus
    // sign stays: e+05 becomes e5 and e-07 becomes e-7. Exponents without a leading zero, such as
    // e+100 and E-10, are left alone, as are blanks around the number and texts with no exponent.
    struct Case {
        const char* text;
        const char* tidy;
    };
    const Case cases[] = {
        {"1e+05", "1e5"},
        {"2.5E-10", "2.5E-10"},
        {"1.5e-07", "1.5e-7"},
        {" 2e+00 ", " 2e0 "},
        {"1e+100", "1e+100"},
        {"123", "123"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GVGDecimalScale scale;
        CString text(c.text);
        // The text is changed in place, which is why each case is first copied into a CString.
        scale.TidyExponent(text);
        EXPECT_STREQ(text, c.tidy);
    }
}

TEST(DecimalScale, ArchiveRecordKeepsTheSettings)
{
    // Step, format and direction are set to something other than a new scale has (0, " %g " and
    // from the minimum), so a field left out of the record shows up as a difference.
    GVGDecimalScale written;
    written.SetStart(1, 2);
    written.SetEnd(300, 4);
    written.SetMinimum(-2.5);
    written.SetMaximum(7.25);
    written.SetStep(0.5);
    written.SetFormat("%.2f");
    written.SetLabelSide(1);
    written.SetFromMaximum();
    written.AddLabelText("kept");
    GVGDecimalScale read;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.GetStart().x, 1);
    EXPECT_EQ(read.GetStart().y, 2);
    EXPECT_EQ(read.GetEnd().x, 300);
    EXPECT_EQ(read.GetEnd().y, 4);
    EXPECT_EQ(read.GetMinimum(), -2.5);
    EXPECT_EQ(read.GetMaximum(), 7.25);
    EXPECT_EQ(read.GetStep(), 0.5);
    EXPECT_STREQ(read.GetFormat(), "%.2f");
    EXPECT_EQ(read.GetLabelSide(), 1);
    EXPECT_FALSE(read.m_fromMinimum);
    ASSERT_EQ(read.GetLabelCount(), 1);
    // The text given to AddLabelText is stored as annotation 1 of the label, and the label is
    // archived along with the scale.
    EXPECT_EQ(read.GetLabel(0)->GetAnnotation(1), "kept");
}

TEST(DecimalScale, EveryScaleClassIsMadeByName)
{
    struct Case {
        const char* className;
        int kind;
        BOOL avoidOverlap;
        double rotation;
    };
    const Case cases[] = {
        {"GVGDecimalScale", GVGraphComponent::kDecimalScale, FALSE, 0.0},
        // The log scale keeps the decimal scale's kind.
        {"GVGLogScale", GVGraphComponent::kDecimalScale, TRUE, 0.0},
        {"GVGIndexScale", GVGraphComponent::kIndexScale, FALSE, -500.0},
        {"GVGGroupScale", GVGraphComponent::kGroupScale, FALSE, -500.0},
        {"GVGDateScale", GVGraphComponent::kDateScale, TRUE, -500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // An MFC archive also creates the objects it reads from their class names, so each class
        // must stay registered under its exact name. CreateObject returns null for an unknown
        // name.
        std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(c.className));
        ASSERT_NE(object, nullptr);
        // The static_cast below is valid only for a GVGDecimalScale or a class derived from it, so
        // the test stops here for anything else.
        ASSERT_TRUE(object->IsKindOf(RUNTIME_CLASS(GVGDecimalScale)));
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.className);
        auto* scale = static_cast<GVGDecimalScale*>(object.get());
        EXPECT_EQ(scale->GetKindId(), c.kind);
        EXPECT_EQ(scale->GetAvoidOverlap(), c.avoidOverlap);
        EXPECT_EQ(scale->GetStyle()->m_rotation, c.rotation);
        EXPECT_TRUE(scale->m_fromMinimum);
        EXPECT_EQ(scale->GetStep(), 0.0);
    }
}
