/*
 * Each test builds a chart of numbered groups, lets the scale create its labels, then compares the
 * label texts with literal lists. The table test also compares the tick points that the bench
 * recorded. Label creation reads what was set before it, so the graph is filled and the line,
 * window and alignment are set first.
 */
#include "chart/scales/GroupScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GraphTestSupport.h"
#include "support/ProbeComponent.h"
#include "support/ScaleBench.h"

namespace {

// A level line of 500 pixels, so five groups give 100-pixel slots when centred and a pitch of 500
// / 4 = 125 when aligned.
constexpr POINT kStart{0, 250};
constexpr POINT kEnd{500, 250};

// Groups 0..count-1 with the texts "g0", "g1", ... and one item each.
void AddGroups(GVGraph& graph, int count)
{
    for (int g = 0; g < count; ++g) {
        graph.SetValue(0, g, g, FALSE);
        graph.SetGroupText(g, ("g" + std::to_string(g)).c_str(), TRUE);
    }
}

}  // namespace

TEST(GroupScale, LabelsGroupsWithTheirOwnTexts)
{
    struct Case {
        const char* name;
        // Inclusive bounds; -1 leaves that end open.
        int firstGroup;
        int lastGroup;
        bool aligned;
        std::vector<std::string> texts;
        std::vector<int> ticks;  // x, y of each
    };
    const Case cases[] = {
        // Five 100-pixel slots, each label in the middle of its own.
        {"every group centred",
         -1,
         -1,
         false,
         {"g0", "g1", "g2", "g3", "g4"},
         {50, 250, 150, 250, 250, 250, 350, 250, 450, 250}},
        {"every group on its point",
         -1,
         -1,
         true,
         {"g0", "g1", "g2", "g3", "g4"},
         {0, 250, 125, 250, 250, 250, 375, 250, 500, 250}},
        {"a window of groups", 1, 3, true, {"g1", "g2", "g3"}, {0, 250, 250, 250, 500, 250}},
        // A group that does not exist has no text; its label still gets a tick.
        {"past the last group", 3, 5, true, {"g3", "g4", ""}, {0, 250, 250, 250, 500, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        AddGroups(bench.chart.graph, 5);
        GVGGroupScale scale;
        bench.Prepare(scale, kStart, kEnd, -16);
        scale.SetDataWindow(-1, -1, c.firstGroup, c.lastGroup);
        scale.SetPointAligned(c.aligned);
        scale.CreateLabels();
        EXPECT_EQ(LabelTexts(scale), c.texts);
        EXPECT_EQ(bench.Ticks(), c.ticks);
    }
}

TEST(GroupScale, ThinsGroupsThatDoNotFit)
{
    ScaleBench bench;
    AddGroups(bench.chart.graph, 60);
    GVGGroupScale scale;
    // 100 pixels and a 16-pixel font: five labels fit, so every 20th group is labelled.
    bench.Prepare(scale, kStart, {100, 250}, -16);
    // 60 groups over 5 labels is every 12th, coarsened to every 20th. The next label would be
    // group 60, past the last one, 59.
    scale.SetPointAligned(TRUE);
    scale.CreateLabels();
    EXPECT_EQ(LabelTexts(scale), (std::vector<std::string>{"g0", "g20", "g40"}));
}

TEST(GroupScale, TakesTheGroupSizeOfTheDisplayBeingDrawn)
{
    ScaleBench bench;
    AddGroups(bench.chart.graph, 6);
    GVGGroupScale scale;
    auto* display = new ProbeComponent("display", nullptr);
    // The step counts only for a component of the display kind.
    display->m_kindId = GVGraphComponent::kDisplay;
    display->SetGroupStep(3);
    // Labels are created while the display draws, since its step of 3 applies only then: six
    // groups make two points, starting at g0 and g3. The lambda refers to bench and scale, so both
    // must outlive Draw.
    display->m_action = [&](ProbeComponent&) {
        bench.Prepare(scale, kStart, kEnd, -16);
        scale.SetPointAligned(TRUE);
        scale.CreateLabels();
    };
    bench.chart.graph.AddComponent(display);
    bench.chart.Draw();
    EXPECT_EQ(LabelTexts(scale), (std::vector<std::string>{"g0", "g3"}));
}

TEST(GroupScale, ArchiveKeepsTheClass)
{
    GVGGroupScale written;
    written.SetPointAligned(TRUE);
    GVGGroupScale read;
    ArchiveRoundTrip(written, read);
    EXPECT_TRUE(read.GetPointAligned());
    EXPECT_EQ(read.GetKindId(), GVGraphComponent::kGroupScale);
}
