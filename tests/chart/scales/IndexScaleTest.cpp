#include "chart/scales/IndexScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/scales/GridLines.h"
#include "chart/scales/TickMarks.h"
#include "core/Numeric.h"
#include "support/GraphTestSupport.h"
#include "support/ProbeComponent.h"
#include "support/ScaleBench.h"

namespace {

constexpr POINT kStart{0, 250};
constexpr POINT kEnd{600, 250};

// Items 0..count-1 of group 0 with the texts "p0", "p1", ...
void AddPoints(GVGraph& graph, int count)
{
    for (int i = 0; i < count; ++i) {
        graph.SetValue(i, 0, i, FALSE);
        graph.SetItemText(i, 0, ("p" + std::to_string(i)).c_str());
    }
}

std::vector<std::string> Texts(std::initializer_list<int> points)
{
    std::vector<std::string> out;
    for (int p : points)
        out.push_back("p" + std::to_string(p));
    return out;
}

// Every tick's x; each tick must lie on the line.
std::vector<int> TickXs(const ScaleBench& bench)
{
    std::vector<int> out;
    const std::vector<int> ticks = bench.Ticks();
    for (std::size_t i = 0; i < ticks.size(); i += 2) {
        EXPECT_EQ(ticks[i + 1], kStart.y);
        out.push_back(ticks[i]);
    }
    return out;
}

}  // namespace

TEST(IndexScale, LabelsEveryPointThatFits)
{
    struct Case {
        const char* name;
        int points;
        bool aligned;
        double step;
        std::vector<std::string> texts;  // empty: only the count and ends are checked
        int count;
        std::vector<int> firstXs;  // ticks of the first labels
        int lastX;
    };
    // A 600-pixel line and a 16-pixel font: one label per 19 pixels.
    const Case cases[] = {
        // Half a 50-pixel slot in from each end, then 50 pixels apart.
        {"twelve points centred in their slots",
         12,
         false,
         0,
         Texts({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
         12,
         {25, 75, 125},
         575},
        // The labels stand where a line chart puts its points: round(k x 600 / 6).
        {"seven points on the points", 7, true, 0, Texts({0, 1, 2, 3, 4, 5, 6}), 7, {0, 100, 200}, 600},
        // 31 labels fit: every 33rd point, made coarser: every 40th.
        {"a thousand points thinned", 1000, false, 0, {}, 25, {0, 24, 48}, 577},
        {"a user step of three", 12, false, 3, Texts({0, 3, 6, 9}), 4, {25, 175, 325}, 475},
        // One point on the points: a label at each end of the line.
        {"one point on the points", 1, true, 0, Texts({0, 0}), 2, {0, 600}, 600},
        {"one point in its slot", 1, false, 0, Texts({0}), 1, {300}, 300},
        {"a fractional user step is truncated", 12, false, 2.9, Texts({0, 2, 4, 6, 8, 10}), 6, {25, 125}, 525},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        AddPoints(bench.chart.graph, c.points);
        GVGIndexScale scale;
        bench.Prepare(scale, kStart, kEnd, -16);
        scale.SetPointAligned(c.aligned);
        scale.SetStep(c.step);
        scale.CreateLabels();
        ASSERT_EQ(scale.GetLabelCount(), c.count);
        if (!c.texts.empty()) {
            EXPECT_EQ(LabelTexts(scale), c.texts);
        }
        const std::vector<int> xs = TickXs(bench);
        ASSERT_EQ(static_cast<int>(xs.size()), c.count);
        EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + static_cast<long>(c.firstXs.size())), c.firstXs);
        EXPECT_EQ(xs.back(), c.lastX);
        // Labels stand below their ticks.
        for (int i = 0; i < scale.GetLabelCount(); ++i) {
            EXPECT_EQ(scale.GetLabel(i)->m_devicePos.x, xs[static_cast<std::size_t>(i)]);
            EXPECT_EQ(scale.GetLabel(i)->m_devicePos.y, kStart.y + ScaleBench::kMargin);
        }
    }
}

TEST(IndexScale, ThinnedLabelsNameTheirPoints)
{
    ScaleBench bench;
    AddPoints(bench.chart.graph, 1000);
    GVGIndexScale scale;
    bench.Prepare(scale, kStart, kEnd, -16);
    scale.CreateLabels();
    ASSERT_EQ(scale.GetLabelCount(), 25);
    for (int k = 0; k < 25; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(scale.GetLabel(k)->GetCurrentText(), ("p" + std::to_string(k * 40)).c_str());
        // Exactly where a line chart with a floating pitch puts point 40k.
        EXPECT_EQ(scale.GetLabel(k)->m_devicePos.x, netglass::RoundToInt(k * 40 * (600.0 / 999)));
    }
}

TEST(IndexScale, DataWindowAndMissingTexts)
{
    struct Case {
        const char* name;
        int firstIndex;
        int lastIndex;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"the whole chart", -1, -1, {"p0", "p1", "p2", "p3", "p4", "p5"}},
        {"a window", 2, 4, {"p2", "p3", "p4"}},
        {"from an index to the end", 3, -1, {"p3", "p4", "p5"}},
        // Past the data the items have no text: such labels are not drawn but keep a tick.
        {"beyond the data", 4, 7, {"p4", "p5", "", ""}},
        // A window that runs backwards still labels one point.
        {"a backward window", 5, 2, {"p5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        AddPoints(bench.chart.graph, 6);
        GVGIndexScale scale;
        bench.Prepare(scale, kStart, kEnd, -16);
        scale.SetDataWindow(c.firstIndex, c.lastIndex, -1, -1);
        scale.CreateLabels();
        EXPECT_EQ(LabelTexts(scale), c.texts);
        EXPECT_EQ(TickXs(bench).size(), c.texts.size());
    }
}

TEST(IndexScale, WorksOutsideADrawButNeedsAChart)
{
    ScaleBench bench;
    AddPoints(bench.chart.graph, 3);
    GVGIndexScale lonely;
    lonely.SetStart(kStart.x, kStart.y);
    lonely.SetEnd(kEnd.x, kEnd.y);
    lonely.CreateLabels();
    EXPECT_EQ(lonely.GetLabelCount(), 0);

    GVGIndexScale scale;
    scale.SetGraph(&bench.chart.graph);
    scale.SetStart(kStart.x, kStart.y);
    scale.SetEnd(kEnd.x, kEnd.y);
    scale.CreateLabels();
    EXPECT_EQ(LabelTexts(scale), Texts({0, 1, 2}));
}

TEST(IndexScale, TakesThePointSizeOfTheDisplayBeingDrawn)
{
    struct Case {
        const char* name;
        int kind;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // Two items make one point of such a display.
        {"a data display", GVGraphComponent::kDisplay, Texts({0, 2, 4})},
        {"another component", GVGraphComponent::kComponent, Texts({0, 1, 2, 3, 4, 5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleBench bench;
        AddPoints(bench.chart.graph, 6);
        GVGIndexScale scale;
        auto* display = new ProbeComponent("display", nullptr);
        display->m_kindId = c.kind;
        display->SetIndexStep(2);
        display->m_action = [&](ProbeComponent&) {
            bench.Prepare(scale, kStart, kEnd, -16);
            scale.CreateLabels();
        };
        bench.chart.graph.AddComponent(display);
        bench.chart.Draw();
        EXPECT_EQ(LabelTexts(scale), c.texts);
    }
}

TEST(IndexScale, TooManyPointsForTheLineGiveNoLabels)
{
    ScaleBench bench;
    AddPoints(bench.chart.graph, 4);
    GVGIndexScale scale;
    bench.Prepare(scale, kStart, kEnd, -16);
    scale.CreateLabels();
    ASSERT_EQ(scale.GetLabelCount(), 4);
    // A user step of one on a ten-pixel line over a million points.
    scale.SetDataWindow(0, 999999, -1, -1);
    scale.SetStep(1);
    scale.SetEnd(10, kStart.y);
    scale.CreateLabels();
    EXPECT_EQ(scale.GetLabelCount(), 0);
    EXPECT_TRUE(bench.Ticks().empty());
}

TEST(IndexScale, TickMarksAndGridLinesStandOnTheRecordedPoints)
{
    ScaleBench bench;
    AddPoints(bench.chart.graph, 7);
    GVGIndexScale scale;
    bench.Prepare(scale, {0, 200}, {300, 200}, -16);
    scale.SetPointAligned(TRUE);
    scale.CreateLabels();
    ASSERT_EQ(scale.GetLabelCount(), 7);
    // The points of a line chart over 300 pixels: round(k x 50).
    const std::vector<int> xs{0, 50, 100, 150, 200, 250, 300};

    GVGTickMarks ticks;
    ticks.SetGraph(&bench.chart.graph);
    ticks.m_drawEnabled = TRUE;
    ticks.SetPositionList(&bench.ticks);
    CRecordingDC tickDC(400, 300);
    ticks.Draw(&tickDC, nullptr);
    const auto tickLines = tickDC.GetLog().Find("LineTo");
    const auto tickStarts = tickDC.GetLog().Find("MoveTo");
    ASSERT_EQ(tickLines.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tickStarts[i]->ints[0], xs[i]);
        EXPECT_EQ(tickStarts[i]->ints[1], 200);
        // Down from the line, on the label side.
        EXPECT_EQ(tickLines[i]->ints[0], xs[i]);
        EXPECT_EQ(tickLines[i]->ints[1], 205);
    }

    GVGGridLines grid;
    grid.SetGraph(&bench.chart.graph);
    grid.GetStyle()->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
    grid.GetStyle()->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
    grid.SetArea({0, 20, 300, 200});
    grid.SetVertical(TRUE);
    grid.SetPositionList(&bench.ticks);
    grid.m_drawEnabled = TRUE;
    CRecordingDC gridDC(400, 300);
    grid.Draw(&gridDC, nullptr);
    const auto gridLines = gridDC.GetLog().Find("LineTo");
    const auto gridStarts = gridDC.GetLog().Find("MoveTo");
    ASSERT_EQ(gridLines.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gridStarts[i]->ints[0], xs[i]);
        EXPECT_EQ(gridStarts[i]->ints[1], 200);
        EXPECT_EQ(gridLines[i]->ints[0], xs[i]);
        EXPECT_EQ(gridLines[i]->ints[1], 20);
    }
}

TEST(IndexScale, ArchiveKeepsPointAlignment)
{
    GVGIndexScale written;
    written.SetPointAligned(TRUE);
    written.SetStep(4);
    written.SetEnd(500, 9);
    GVGIndexScale read;
    ArchiveRoundTrip(written, read);
    EXPECT_TRUE(read.GetPointAligned());
    EXPECT_EQ(read.GetStep(), 4);
    EXPECT_EQ(read.GetEnd().x, 500);
    EXPECT_EQ(read.GetKindId(), GVGraphComponent::kIndexScale);
}

TEST(IndexScale, AFontWithoutHeightLabelsEveryOtherPoint)
{
    ScaleBench bench;
    AddPoints(bench.chart.graph, 1000);
    GVGIndexScale scale;
    // A height of 0 counts as one pixel a label: 600 fit, so every second point.
    bench.Prepare(scale, kStart, kEnd, 0);
    scale.CreateLabels();
    ASSERT_EQ(scale.GetLabelCount(), 500);
    EXPECT_EQ(scale.GetLabel(1)->GetCurrentText(), "p2");
}
