#include "chart/display/GraphDisplay.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/components/ColorCode.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/data/StyleCodes.h"
#include "chart/display/Legend.h"
#include "support/ChartPicture.h"
#include "support/DrawerChart.h"
#include "support/GraphTestSupport.h"

namespace {

// A display that writes the name of every drawer and range computer it reaches.
class LoggingDisplay : public GVGraphDisplay {
public:
#define NETGLASS_LOGGED(op) \
    void op() override { m_log.push_back(#op); }
    NETGLASS_LOGGED(DrawNone)
    NETGLASS_LOGGED(DrawOtherAxes)
    NETGLASS_LOGGED(DrawOtherScales)
    NETGLASS_LOGGED(DrawOtherData)
    NETGLASS_LOGGED(ComputeDefaultRange)
    NETGLASS_LOGGED(ComputeFallbackRange)
    NETGLASS_LOGGED(DrawClassicScales)
    NETGLASS_LOGGED(DrawClassicAxes)
    NETGLASS_LOGGED(Draw3DClassicAxes)
    NETGLASS_LOGGED(DrawHorizontalScales)
    NETGLASS_LOGGED(DrawHorizontalAxes)
    NETGLASS_LOGGED(DrawPlatformScales)
    NETGLASS_LOGGED(DrawPlatformAxes)
    NETGLASS_LOGGED(DrawPieLabels)
    NETGLASS_LOGGED(DrawPie)
    NETGLASS_LOGGED(DrawVerticalBars)
    NETGLASS_LOGGED(DrawHorizontalBars)
    NETGLASS_LOGGED(DrawVerticalStackedBars)
    NETGLASS_LOGGED(DrawHorizontalStackedBars)
    NETGLASS_LOGGED(Compute3DBarRange)
    NETGLASS_LOGGED(DrawManhattan)
    NETGLASS_LOGGED(ComputePolarRange)
    NETGLASS_LOGGED(DrawPolarScales)
    NETGLASS_LOGGED(DrawPolarAxes)
    NETGLASS_LOGGED(DrawPolar)
    NETGLASS_LOGGED(ComputeStrataRange)
    NETGLASS_LOGGED(DrawStrata)
    NETGLASS_LOGGED(DrawHorizontalGroupScales)
    NETGLASS_LOGGED(DrawVerticalGroupScales)
    NETGLASS_LOGGED(DrawStrataHBarGroups)
    NETGLASS_LOGGED(DrawStrataVBarGroups)
    NETGLASS_LOGGED(ComputeStrataGroupRange)
    NETGLASS_LOGGED(ComputeStrataBarRange)
    NETGLASS_LOGGED(DrawStrataHBars)
    NETGLASS_LOGGED(DrawStrataVBars)
    NETGLASS_LOGGED(DrawGanttScales)
    NETGLASS_LOGGED(DrawGantt)
    NETGLASS_LOGGED(DrawWeb)
    NETGLASS_LOGGED(DrawWebScales)
    NETGLASS_LOGGED(DrawWebAxes)
    NETGLASS_LOGGED(ComputeBubbleRange)
    NETGLASS_LOGGED(DrawBubbles)
    NETGLASS_LOGGED(ComputeVectorRange)
    NETGLASS_LOGGED(DrawVectors)
    NETGLASS_LOGGED(ComputeScatterRange)
    NETGLASS_LOGGED(DrawScatter)
    NETGLASS_LOGGED(DrawScatterScales)
    NETGLASS_LOGGED(DrawScatterAxes)
    NETGLASS_LOGGED(DrawLine)
    NETGLASS_LOGGED(DrawStep)
    NETGLASS_LOGGED(DrawCandles)
    NETGLASS_LOGGED(DrawArea)
    NETGLASS_LOGGED(DrawFreestyle)
    NETGLASS_LOGGED(DrawHiLo)
    NETGLASS_LOGGED(DrawRooftop)
#undef NETGLASS_LOGGED

    void SetCodes(int graphStyle, int axisStyle)
    {
        SetGraphStyleCode(graphStyle);
        SetAxisStyleCode(axisStyle);
    }
    // What one call reached, "-" for nothing.
    template <class F> std::string Reached(F call)
    {
        m_log.clear();
        call();
        std::string out;
        for (const std::string& s : m_log)
            out += (out.empty() ? "" : " ") + s;
        return out.empty() ? "-" : out;
    }

    std::vector<std::string> m_log;
};

// The drawers every graph style reaches: data, ranges, point steps, and the scale and axis
// drawers of the automatic axis style.
struct GraphCase {
    const char* name;
    int graphStyle;
    const char* data;
    const char* ranges;
    int indexStep;
    int groupStep;
    const char* autoScales;
    const char* autoAxes;
};

const GraphCase kGraphCases[] = {
    {"none", 0, "DrawNone", "-", 1, 1, "DrawClassicScales", "-"},
    {"line", 1, "DrawLine", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"hbar", 2, "DrawHorizontalBars", "ComputeDefaultRange", 1, 1, "DrawHorizontalScales", "DrawHorizontalAxes"},
    {"vbar", 3, "DrawVerticalBars", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"pie", 4, "DrawPie", "ComputeDefaultRange", 1, 1, "DrawPieLabels", "-"},
    {"reserved 5", 5, "DrawOtherData", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"area", 6, "DrawArea", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"hilo", 7, "DrawHiLo", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"reserved 8", 8, "DrawOtherData", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"manhattan", 9, "DrawManhattan", "ComputeDefaultRange", 1, 1, "DrawPlatformScales", "DrawPlatformAxes"},
    {"rooftop", 10, "DrawRooftop", "ComputeDefaultRange", 1, 1, "DrawPlatformScales", "DrawPlatformAxes"},
    {"stacked vbar", 11, "DrawVerticalStackedBars", "ComputeDefaultRange", 1, 1, "DrawClassicScales",
     "DrawClassicAxes"},
    {"stacked hbar", 12, "DrawHorizontalStackedBars", "ComputeDefaultRange", 1, 1, "DrawHorizontalScales",
     "DrawHorizontalAxes"},
    {"3d pie", 13, "DrawPie", "ComputeDefaultRange", 1, 1, "DrawPieLabels", "-"},
    {"strata", 14, "DrawStrata", "ComputeStrataRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"3d vbar", 15, "DrawVerticalBars", "Compute3DBarRange", 1, 1, "DrawClassicScales", "Draw3DClassicAxes"},
    {"3d hbar", 16, "DrawHorizontalBars", "Compute3DBarRange", 1, 1, "DrawHorizontalScales", "Draw3DClassicAxes"},
    {"ribbon", 17, "DrawRooftop", "ComputeDefaultRange", 1, 1, "DrawPlatformScales", "DrawPlatformAxes"},
    {"web", 18, "DrawWeb", "ComputeDefaultRange", 1, 1, "DrawWebScales", "DrawWebAxes"},
    {"scatter alternate", 19, "DrawScatter", "ComputeScatterRange", 2, 1, "DrawScatterScales", "DrawScatterAxes"},
    {"scatter index", 20, "DrawScatter", "ComputeScatterRange", 2, 1, "DrawScatterScales", "DrawScatterAxes"},
    {"scatter group", 21, "DrawScatter", "ComputeScatterRange", 1, 2, "DrawScatterScales", "DrawScatterAxes"},
    {"reserved 22", 22, "DrawOtherData", "ComputeDefaultRange", 1, 1, "DrawHorizontalScales", "DrawHorizontalAxes"},
    {"area web", 23, "DrawWeb", "ComputeDefaultRange", 1, 1, "DrawWebScales", "DrawWebAxes"},
    {"area stock", 24, "DrawHiLo", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"freestyle", 25, "DrawFreestyle", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"polar", 26, "DrawPolar", "ComputePolarRange", 1, 2, "DrawPolarScales", "DrawPolarAxes"},
    {"polar area", 27, "DrawPolar", "ComputePolarRange", 1, 2, "DrawPolarScales", "DrawPolarAxes"},
    {"candle", 28, "DrawCandles", "ComputeDefaultRange", 1, 4, "DrawClassicScales", "DrawClassicAxes"},
    {"hloc", 29, "DrawCandles", "ComputeDefaultRange", 1, 4, "DrawClassicScales", "DrawClassicAxes"},
    {"gantt", 30, "DrawGantt", "ComputeDefaultRange", 1, 2, "DrawGanttScales", "DrawHorizontalAxes"},
    {"line only", 31, "DrawLine", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"scatter alternate ex", 32, "DrawScatter", "ComputeScatterRange", 2, 1, "DrawScatterScales", "DrawScatterAxes"},
    {"scatter index ex", 33, "DrawScatter", "ComputeScatterRange", 2, 1, "DrawScatterScales", "DrawScatterAxes"},
    {"scatter group ex", 34, "DrawScatter", "ComputeScatterRange", 1, 2, "DrawScatterScales", "DrawScatterAxes"},
    {"step", 35, "DrawStep", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"step line only", 36, "DrawStep", "ComputeDefaultRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"strata vbar", 37, "DrawStrataVBars", "ComputeStrataBarRange", 1, 1, "DrawClassicScales", "DrawClassicAxes"},
    {"strata hbar", 38, "DrawStrataHBars", "ComputeStrataBarRange", 1, 1, "DrawHorizontalScales", "DrawHorizontalAxes"},
    {"strata vbar group", 39, "DrawStrataVBarGroups", "ComputeStrataGroupRange", 1, 1, "DrawVerticalGroupScales",
     "DrawClassicAxes"},
    {"strata hbar group", 40, "DrawStrataHBarGroups", "ComputeStrataGroupRange", 1, 1, "DrawHorizontalGroupScales",
     "DrawHorizontalAxes"},
    {"bubble radius", 41, "DrawBubbles", "ComputeBubbleRange", 1, 3, "DrawScatterScales", "DrawScatterAxes"},
    {"bubble area", 42, "DrawBubbles", "ComputeBubbleRange", 1, 3, "DrawScatterScales", "DrawScatterAxes"},
    {"vector end", 43, "DrawVectors", "ComputeVectorRange", 1, 4, "DrawScatterScales", "DrawScatterAxes"},
    {"vector center", 44, "DrawVectors", "ComputeVectorRange", 1, 4, "DrawScatterScales", "DrawScatterAxes"},
    {"vector two points", 45, "DrawVectors", "ComputeVectorRange", 1, 4, "DrawScatterScales", "DrawScatterAxes"},
    {"shaded candle", 46, "DrawCandles", "ComputeDefaultRange", 1, 4, "DrawClassicScales", "DrawClassicAxes"},
    {"strata vbar percent", 47, "DrawStrataVBars", "ComputeStrataBarRange", 1, 1, "DrawClassicScales",
     "DrawClassicAxes"},
    {"strata hbar percent", 48, "DrawStrataHBars", "ComputeStrataBarRange", 1, 1, "DrawHorizontalScales",
     "DrawHorizontalAxes"},
    {"strata vbar group percent", 49, "DrawStrataVBarGroups", "ComputeStrataGroupRange", 1, 1,
     "DrawVerticalGroupScales", "DrawClassicAxes"},
    {"strata hbar group percent", 50, "DrawStrataHBarGroups", "ComputeStrataGroupRange", 1, 1,
     "DrawHorizontalGroupScales", "DrawHorizontalAxes"},
    {"first code without a drawer", 51, "DrawOtherData", "ComputeFallbackRange", 1, 1, "DrawClassicScales", "-"},
    {"last code", 255, "DrawOtherData", "ComputeFallbackRange", 1, 1, "DrawClassicScales", "-"},
};

TEST(GraphDisplay, DrawersReportTheGroupsTheChartLacks)
{
    // The drawers that take their groups without making them report a group of the window
    // that the chart does not have (code 2), as a Gantt chart does for the partner of an
    // unpaired last group. A hidden group is left out and a short group drawn as far as it
    // goes, without a report.
    struct Case {
        const char* name;
        int graphStyle;
        std::vector<std::vector<double>> groups;
        int lastGroup;  // the window's last group; -1 the chart's last
        int hidden;     // a group hidden from the draw, or -1
        bool reported;
    };
    const Case cases[] = {
        {"horizontal bars past the groups", GVGRAPH_STYLE_HBAR, {{1, 2}, {3, 4}}, 2, -1, true},
        {"3D horizontal bars past the groups", GVGRAPH_STYLE_HBAR_3D, {{1, 2}, {3, 4}}, 2, -1, true},
        {"stacked horizontal bars past the groups", GVGRAPH_STYLE_STACKED_HBAR, {{1, 2}, {3, 4}}, 2, -1, true},
        {"strata past the groups", GVGRAPH_STYLE_STRATA, {{1, 2}, {3, 4}}, 2, -1, true},
        {"area past the groups", GVGRAPH_STYLE_AREA, {{1, 2}, {3, 4}}, 2, -1, true},
        {"candles: a second candle past the groups", GVGRAPH_STYLE_CANDLE, {{8}, {2}, {3}, {7}}, 7, -1, true},
        {"polar: a second pair past the groups", GVGRAPH_STYLE_POLAR, {{0, 90}, {5, 5}}, 3, -1, true},
        {"Gantt: an unpaired last group", GVGRAPH_STYLE_GANTT, {{10}, {20}, {30}}, -1, -1, true},
        {"Gantt: a window past the groups", GVGRAPH_STYLE_GANTT, {{10}, {20}}, 3, -1, true},
        {"horizontal bars, a hidden group", GVGRAPH_STYLE_HBAR, {{1, 2}, {3, 4}}, -1, 1, false},
        {"horizontal bars, a short group", GVGRAPH_STYLE_HBAR, {{1, 2}, {3}}, -1, -1, false},
        {"strata, a hidden group", GVGRAPH_STYLE_STRATA, {{1, 2}, {3, 4}}, -1, 1, false},
        {"strata, a short group", GVGRAPH_STYLE_STRATA, {{1, 2}, {3}}, -1, -1, false},
        {"candles, a hidden group", GVGRAPH_STYLE_CANDLE, {{8}, {2}, {3}, {7}}, -1, 1, false},
        {"polar, a hidden radius group", GVGRAPH_STYLE_POLAR, {{0, 90}, {5, 5}}, -1, 1, false},
        {"Gantt, a hidden end group", GVGRAPH_STYLE_GANTT, {{10}, {20}}, -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportedMessages reported;
        DrawerChart chart(c.graphStyle);
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        if (c.hidden >= 0)
            chart.graph.GetGroup(c.hidden, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        if (c.lastGroup >= 0)
            chart.display->SetDataWindow(-1, -1, 0, c.lastGroup);
        chart.Draw();
        const std::vector<std::string>& messages = ReportedMessages::Messages();
        if (c.reported) {
            EXPECT_EQ(messages, std::vector<std::string>{"Out of range accessing GROUP"});
        } else {
            EXPECT_TRUE(messages.empty()) << messages.front();
        }
        // Nothing is made for the groups the window names.
        EXPECT_EQ(chart.graph.GetGroupCount(), static_cast<int>(c.groups.size()));
    }
}

TEST(GraphDisplay, DrawersDrawTheGroupsBeforeTheFirstOneTheChartLacks)
{
    // Two groups (a candle's four) and a window of twice as many: each drawer fetches the
    // groups in its own order and fails at the first the chart lacks, what it drew before
    // that kept, with its hit-test records. The bars and candles take the groups of each
    // index in turn, so the second index is never reached; the other drawers take a group's
    // (or pair's) indices before the next group.
    constexpr COLORREF kFirst = 0x0000FF;   // the automatic colour of group (or pair) 0
    constexpr COLORREF kSecond = 0x008000;  // of group 1
    constexpr int kShape = GVGraphFeedback::kPolygon;
    constexpr int kPoint = GVGraphFeedback::kPoint;
    constexpr int kBox = GVGraphFeedback::kRectangle;
    struct Case {
        const char* name;
        const char* picture;
        int graphStyle;
        std::vector<std::vector<double>> groups;
        int lastGroup;
        std::vector<HitRecord> records;
        std::vector<COLORREF> fills;  // the colours of the filled shapes, in the order drawn
    };
    const Case cases[] = {
        {"horizontal bars",
         "hbar",
         GVGRAPH_STYLE_HBAR,
         {{10, 20}, {30, 40}},
         3,
         {{kShape, 0, 0}, {kShape, 1, 0}},
         {kFirst, kSecond}},
        {"stacked horizontal bars",
         "stacked-hbar",
         GVGRAPH_STYLE_STACKED_HBAR,
         {{10, 20}, {30, 40}},
         3,
         {{kShape, 0, 0}, {kShape, 1, 0}},
         {kFirst, kSecond}},
        {"strata",
         "strata",
         GVGRAPH_STYLE_STRATA,
         {{10, 20}, {30, 40}},
         3,
         {{kPoint, 0, 0}, {kPoint, 0, 1}, {kPoint, 1, 0}, {kPoint, 1, 1}},
         {kFirst, kSecond}},
        // The larger average first; the groups the chart lacks sort as averages of 0.
        {"area",
         "area",
         GVGRAPH_STYLE_AREA,
         {{10, 20}, {30, 40}},
         3,
         {{kPoint, 1, 0}, {kPoint, 1, 1}, {kPoint, 0, 0}, {kPoint, 0, 1}},
         {kSecond, kFirst}},
        // High, low, open, close: a rising body in the first rising colour.
        {"candles",
         "candle",
         GVGRAPH_STYLE_CANDLE,
         {{80, 90}, {20, 30}, {30, 40}, {70, 80}},
         7,
         {{kPoint, 0, 0}, {kPoint, 2, 0}, {kPoint, 1, 0}, {kPoint, 3, 0}},
         {0xFF0000}},
        // Angles and radii: the pair's records carry its angle group; the area is followed by
        // a symbol at each corner.
        {"polar",
         "polar",
         GVGRAPH_STYLE_POLAR_AREA,
         {{0, 120, 240}, {50, 50, 50}},
         3,
         {{kPoint, 0, 0}, {kPoint, 0, 1}, {kPoint, 0, 2}},
         {kFirst, kFirst, kFirst, kFirst}},
        // Starts and ends: each bar's halves belong to its start and its end group.
        {"Gantt",
         "gantt",
         GVGRAPH_STYLE_GANTT,
         {{10, 20}, {30, 40}},
         3,
         {{kBox, 0, 0}, {kBox, 1, 0}, {kBox, 0, 1}, {kBox, 1, 1}},
         {kFirst, kFirst}},
        // An unpaired last group's partner is the group after the window, which the chart lacks.
        {"Gantt, an unpaired last group",
         "gantt-unpaired",
         GVGRAPH_STYLE_GANTT,
         {{10, 20}, {30, 40}, {50, 60}},
         2,
         {{kBox, 0, 0}, {kBox, 1, 0}, {kBox, 0, 1}, {kBox, 1, 1}},
         {kFirst, kFirst}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportedMessages reported;
        DrawerChart chart(c.graphStyle);
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        chart.display->SetDataWindow(-1, -1, 0, c.lastGroup);
        chart.Draw();
        EXPECT_EQ(ReportedMessages::Messages(), std::vector<std::string>{"Out of range accessing GROUP"});
        EXPECT_EQ(chart.Records(), c.records);
        std::vector<COLORREF> fills;
        for (const DrawnPolygon& p : chart.Polygons())
            if (p.rop2 == R2_COPYPEN && p.brushStyle == BS_SOLID)
                fills.push_back(p.brushColor);
        EXPECT_EQ(fills, c.fills) << chart.Dump();
        EXPECT_EQ(chart.graph.GetGroupCount(), static_cast<int>(c.groups.size()));

        // The picture, to look at.
        ChartPicture picture(chart.graph, 210, 120);
        ASSERT_TRUE(picture.Ready());
        picture.WritePng((std::string("missing-group-") + c.picture + ".png").c_str());
    }
}

TEST(GraphDisplay, ADrawThatFailsAtAMissingGroupLeavesNothingHalfDone)
{
    // Horizontal bars whose tags gather in a block, and a legend, both after the display:
    // the draw fails midway, with tags already made. The clip stack is empty again and no
    // component is left drawing; once the window names only groups the chart has, the chart
    // draws what one that never failed draws, legend and tags included.
    const auto build = [](GVGraph& graph) {
        GVGraphStyle* chartStyle = graph.GetGraphStyle();
        chartStyle->SetTagMode(GVTagMode::kSharedBlock);
        auto* display = new GVGraphDisplay;
        display->SetGraphStyleCode(GVGRAPH_STYLE_HBAR);
        display->SetAxisStyleCode(GVGRAPH_AXIS_AUTOMATIC);
        display->SetRect(0, 0, 70, 100);
        display->SetUnits(GVUnits::kPercent);
        graph.AddComponent(display);
        auto* legend = new GVGraphLegend;
        legend->SetRect(70, 0, 100, 100);
        legend->SetUnits(GVUnits::kPercent);
        graph.AddComponent(legend);
        graph.SetGroupText(0, "North", TRUE);
        graph.SetGroupText(1, "South", TRUE);
        for (int g = 0; g < 2; ++g)
            for (int i = 0; i < 3; ++i) {
                graph.SetValue(i, g, 10.0 + 20.0 * g + 5.0 * i, TRUE);
                GVGraphStyle* item = graph.GetData(i, g)->GetStyle();
                item->SetLabelStyle(GVLabelStyle::kValue);  // the value as its tag
            }
        return display;
    };
    ReportedMessages reported;
    GVGraph failing;
    GVGraphDisplay* display = build(failing);
    display->SetDataWindow(-1, -1, 0, 3);
    {
        ChartPicture picture(failing, 240, 160);
        ASSERT_TRUE(picture.Ready());
        picture.WritePng("missing-group-failed-draw.png");
    }
    EXPECT_EQ(ReportedMessages::Messages(), std::vector<std::string>{"Out of range accessing GROUP"});
    EXPECT_EQ(failing.GetClipDepth(), 0);
    for (POSITION pos = failing.GetFirstComponentPosition(-1); pos != nullptr;)
        EXPECT_FALSE(failing.GetNextComponent(pos, -1)->IsDrawing());

    display->SetDataWindow(-1, -1, 0, 1);
    GVGraph fresh;
    build(fresh)->SetDataWindow(-1, -1, 0, 1);
    ChartPicture again(failing, 240, 160);
    ChartPicture expected(fresh, 240, 160);
    ASSERT_TRUE(again.Ready() && expected.Ready());
    again.WritePng("missing-group-drawn-again.png");
    EXPECT_EQ(ReportedMessages::Messages().size(), 1u);
    EXPECT_EQ(failing.GetComponentList()->GetCount(), fresh.GetComponentList()->GetCount());
    EXPECT_EQ(failing.GetClipDepth(), 0);
    int differ = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x)
            differ += again.Dc().GetPixel(x, y) != expected.Dc().GetPixel(x, y);
    EXPECT_EQ(differ, 0);
}

// Eight groups of six items in every series colour, each item with a range of its own (for the
// hi-lo charts), drawn in its colour code's pen (the candles' stems) and as a bar (the freestyle
// chart); every third group holds small values, the sizes that the bubbles read as radii in the
// units of the axes. Group g is named "group g".
void FillEightGroups(GVGraph& graph)
{
    for (int g = 0; g < 8; ++g) {
        for (int i = 0; i < 6; ++i) {
            const double v = (10.0 + 4.0 * g + i + 3.0 * ((i + g) % 3)) / (g % 3 == 2 ? 12.0 : 1.0);
            graph.SetValue(i, g, v, TRUE);
            GVGraphData* item = graph.GetData(i, g);
            item->GetRangeScale()->Update(v * 0.9);
            item->GetRangeScale()->Update(v * 1.1);
            item->GetStyle()->SetLineKind(GVLineKind::kColorCode);
            item->GetStyle()->SetShapeCode(GVShape::kSquare);
        }
        graph.SetGroupText(g, ("group " + std::to_string(g)).c_str(), TRUE);
    }
}

TEST(GraphDisplay, AHiddenGroupLeavesTheOtherGroupsDrawn)
{
    // The second of eight groups hidden, in every graph style over the frames of the common
    // charts: nothing is reported, and each style with a drawer paints the other groups (and
    // the points of groups that do not take the hidden one in) in their colours inside its
    // data area, as it paints the chart with no group hidden. The platforms and stages, and
    // the automatic frame of the 3D blocks, label each group's place under the blocks: there a
    // hidden group once failed the whole row, and every style drew a blank chart.
    constexpr int kHidden = 1;
    // Most charts of this fixture paint thousands of pixels in the series colours; a polar pair
    // of its narrow angles paints about fifty.
    constexpr int kDataPixels = 40;
    // None and the reserved codes have no drawer.
    const std::set<int> noDrawer = {GVGRAPH_STYLE_NONE, 5, 8, 22};
    struct Case {
        const char* name;
        int axisStyle;
    };
    const Case cases[] = {
        {"none", GVGRAPH_AXIS_NONE},
        {"automatic", GVGRAPH_AXIS_AUTOMATIC},
        {"classic", GVGRAPH_AXIS_CLASSIC},
        {"horizontal", GVGRAPH_AXIS_HORIZONTAL},
        {"platform south-east", GVGRAPH_AXIS_PLATFORM_SE},
        {"platform south-west", GVGRAPH_AXIS_PLATFORM_SW},
        {"stage south-east", GVGRAPH_AXIS_STAGE_SE},
        {"stage south-west", GVGRAPH_AXIS_STAGE_SW},
    };
    std::set<COLORREF> series;
    for (int g = 0; g < 8; ++g)
        series.insert(ColorCodeColor(g));
    // The pixels in a series colour inside the data area, and what the draw reported.
    struct Drawn {
        int painted = 0;
        std::vector<std::string> reported;
    };
    const auto draw = [&](int graphStyle, int axisStyle, bool hide) {
        ReportedMessages reported;
        GVGraph graph;
        FillEightGroups(graph);
        if (hide)
            graph.GetGroup(kHidden, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        auto* display = new GVGraphDisplay;
        display->SetGraphStyleCode(graphStyle);
        display->SetAxisStyleCode(axisStyle);
        graph.AddComponent(display);
        constexpr int kWidth = 320;
        constexpr int kHeight = 240;
        ChartPicture picture(graph, kWidth, kHeight);
        Drawn out;
        EXPECT_TRUE(picture.Ready());
        out.reported = ReportedMessages::Messages();
        const RECT a = display->GetDataArea();
        for (int y = std::max<int>(a.top, 0); y < std::min<int>(a.bottom, kHeight); ++y)
            for (int x = std::max<int>(a.left, 0); x < std::min<int>(a.right, kWidth); ++x)
                out.painted += series.contains(picture.Dc().GetPixel(x, y)) ? 1 : 0;
        return out;
    };
    for (const Case& c : cases)
        for (int graphStyle = 0; graphStyle <= GVGRAPH_STYLE_LAST; ++graphStyle) {
            SCOPED_TRACE(std::string(c.name) + ", graph style " + std::to_string(graphStyle));
            // The 3D blocks stand only in the frames made for them.
            const bool drawn = !noDrawer.contains(graphStyle) &&
                               (GraphStyleTraits(graphStyle).depth != GVDepth::Oblique ||
                                AxisStyleTraits(c.axisStyle).oblique);
            const Drawn whole = draw(graphStyle, c.axisStyle, false);
            const Drawn hidden = draw(graphStyle, c.axisStyle, true);
            EXPECT_EQ(whole.reported, std::vector<std::string>{});
            EXPECT_EQ(hidden.reported, std::vector<std::string>{});
            if (drawn) {
                EXPECT_GE(whole.painted, kDataPixels);
                EXPECT_GE(hidden.painted, kDataPixels);
            } else {
                EXPECT_EQ(whole.painted, 0);
                EXPECT_EQ(hidden.painted, 0);
            }
        }
}

TEST(GraphDisplay, AnAutomaticRangeMakesNoGroupTheWindowNames)
{
    // The same windows under an automatic range: the range is read from the groups the chart
    // has, making none, so the drawer still meets the ones it lacks and reports them. A window
    // that starts before the first group names groups the chart lacks as well.
    struct Case {
        const char* name;
        int graphStyle;
        std::vector<std::vector<double>> groups;
        int firstGroup;
        int lastGroup;  // -1 the chart's last
    };
    const Case cases[] = {
        {"horizontal bars", GVGRAPH_STYLE_HBAR, {{1, 2}, {3, 4}}, 0, 2},
        {"stacked horizontal bars", GVGRAPH_STYLE_STACKED_HBAR, {{1, 2}, {3, 4}}, 0, 2},
        {"strata", GVGRAPH_STYLE_STRATA, {{1, 2}, {3, 4}}, 0, 2},
        {"area", GVGRAPH_STYLE_AREA, {{1, 2}, {3, 4}}, 0, 2},
        {"candles", GVGRAPH_STYLE_CANDLE, {{8}, {2}, {3}, {7}}, 0, 7},
        {"polar", GVGRAPH_STYLE_POLAR, {{0, 90}, {5, 5}}, 0, 3},
        {"Gantt, an unpaired last group", GVGRAPH_STYLE_GANTT, {{10}, {20}, {30}}, 0, -1},
        {"strata, a window from before the first group", GVGRAPH_STYLE_STRATA, {{1, 2}, {3, 4}}, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportedMessages reported;
        DrawerChart chart(c.graphStyle);
        chart.display->GetStyle()->SetFlag(GVGRAPH_FLAG_FIXED_RANGE, false);
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        chart.display->SetDataWindow(-1, -1, c.firstGroup, c.lastGroup);
        chart.Draw();
        EXPECT_EQ(ReportedMessages::Messages(), std::vector<std::string>{"Out of range accessing GROUP"});
        EXPECT_EQ(chart.graph.GetGroupCount(), static_cast<int>(c.groups.size()));
    }
}

TEST(GraphDisplay, GraphStyleReachesItsDrawers)
{
    for (const GraphCase& c : kGraphCases) {
        SCOPED_TRACE(c.name);
        LoggingDisplay d;
        d.SetCodes(c.graphStyle, GVGRAPH_AXIS_AUTOMATIC);
        EXPECT_EQ(d.Reached([&] { d.DrawData(); }), c.data);
        EXPECT_EQ(d.Reached([&] { d.ComputeRanges(); }), c.ranges);
        EXPECT_EQ(d.Reached([&] { d.DrawScales(); }), c.autoScales);
        EXPECT_EQ(d.Reached([&] { d.DrawAxes(); }), c.autoAxes);
        // Prepare sets the steps of a data point (ranges are computed by the logger: none).
        d.SetIndexStep(7);
        d.SetGroupStep(7);
        d.Prepare();
        EXPECT_EQ(d.GetIndexStep(), c.indexStep);
        EXPECT_EQ(d.GetGroupStep(), c.groupStep);
    }
}

TEST(GraphDisplay, AxisStyleReachesItsDrawers)
{
    struct Case {
        const char* name;
        int axisStyle;
        int graphStyle;
        const char* scales;
        const char* axes;
    };
    const Case cases[] = {
        {"none", 0, 1, "-", "-"},
        {"classic", 2, 1, "DrawClassicScales", "DrawClassicAxes"},
        {"reserved 3", 3, 1, "-", "-"},
        {"platform se", 4, 1, "DrawPlatformScales", "DrawPlatformAxes"},
        {"platform sw", 5, 1, "DrawPlatformScales", "DrawPlatformAxes"},
        {"stage se", 6, 1, "DrawPlatformScales", "DrawPlatformAxes"},
        {"stage sw", 7, 1, "DrawPlatformScales", "DrawPlatformAxes"},
        {"reserved 8", 8, 1, "-", "-"},
        {"pie", 9, 1, "DrawPieLabels", "-"},
        {"horizontal", 10, 1, "DrawHorizontalScales", "DrawHorizontalAxes"},
        {"classic 3d", 11, 1, "DrawClassicScales", "Draw3DClassicAxes"},
        {"classic right", 12, 1, "DrawClassicScales", "DrawClassicAxes"},
        {"classic 3d right", 13, 1, "DrawClassicScales", "Draw3DClassicAxes"},
        {"web", 14, 1, "DrawWebScales", "DrawWebAxes"},
        {"scatter", 15, 1, "DrawScatterScales", "DrawScatterAxes"},
        {"classic 3d yx", 16, 1, "DrawHorizontalScales", "Draw3DClassicAxes"},
        {"polar", 17, 1, "DrawPolarScales", "DrawPolarAxes"},
        {"date", 18, 1, "DrawClassicScales", "DrawClassicAxes"},
        {"date right", 19, 1, "DrawClassicScales", "DrawClassicAxes"},
        {"date 3d", 20, 1, "DrawClassicScales", "Draw3DClassicAxes"},
        {"date 3d right", 21, 1, "DrawClassicScales", "Draw3DClassicAxes"},
        {"date 3d yx", 22, 1, "DrawHorizontalScales", "Draw3DClassicAxes"},
        {"date yx", 23, 1, "DrawHorizontalScales", "DrawHorizontalAxes"},
        {"gantt", 24, 1, "DrawGanttScales", "DrawClassicAxes"},
        {"gantt date", 25, 1, "DrawGanttScales", "DrawClassicAxes"},
        {"scatter date x", 26, 1, "DrawScatterScales", "DrawScatterAxes"},
        {"scatter date y", 27, 1, "DrawScatterScales", "DrawScatterAxes"},
        {"first code without a drawer", 28, 1, "DrawOtherScales", "DrawOtherAxes"},
        {"last code", 255, 1, "DrawOtherScales", "DrawOtherAxes"},
        // Grouped strata bars take the group scales on their own orientation only.
        {"classic with strata vbar groups", 2, 39, "DrawVerticalGroupScales", "DrawClassicAxes"},
        {"3d right with strata vbar groups percent", 13, 49, "DrawVerticalGroupScales", "Draw3DClassicAxes"},
        {"date with strata vbar groups", 18, 39, "DrawVerticalGroupScales", "DrawClassicAxes"},
        {"horizontal with strata vbar groups", 10, 39, "DrawHorizontalScales", "DrawHorizontalAxes"},
        {"horizontal with strata hbar groups percent", 10, 50, "DrawHorizontalGroupScales", "DrawHorizontalAxes"},
        {"date yx with strata hbar groups", 23, 40, "DrawHorizontalGroupScales", "DrawHorizontalAxes"},
        {"classic with strata hbar groups", 2, 40, "DrawClassicScales", "DrawClassicAxes"},
        {"platform with strata vbar groups", 4, 39, "DrawPlatformScales", "DrawPlatformAxes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingDisplay d;
        d.SetCodes(c.graphStyle, c.axisStyle);
        EXPECT_EQ(d.Reached([&] { d.DrawScales(); }), c.scales);
        EXPECT_EQ(d.Reached([&] { d.DrawAxes(); }), c.axes);
    }
}

TEST(GraphDisplay, RangeComputerOfBarsDependsOnTheAxisStyle)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        const char* ranges;
    };
    const Case cases[] = {
        {"vbar on classic", 3, 2, "ComputeDefaultRange"},
        {"vbar on classic 3d", 3, 11, "Compute3DBarRange"},
        {"hbar on 3d right", 2, 13, "Compute3DBarRange"},
        {"stacked vbar on 3d yx", 11, 16, "Compute3DBarRange"},
        {"stacked hbar on date 3d", 12, 20, "Compute3DBarRange"},
        {"vbar on date 3d right", 3, 21, "Compute3DBarRange"},
        {"hbar on date 3d yx", 2, 22, "Compute3DBarRange"},
        {"hbar on horizontal", 2, 10, "ComputeDefaultRange"},
        {"line on classic 3d", 1, 11, "ComputeDefaultRange"},
        {"3d vbar on classic", 15, 2, "Compute3DBarRange"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingDisplay d;
        d.SetCodes(c.graphStyle, c.axisStyle);
        EXPECT_EQ(d.Reached([&] { d.ComputeRanges(); }), c.ranges);
    }
}

TEST(GraphDisplay, HiLoStylesTakeTheItemRanges)
{
    for (int graphStyle : {7, 24}) {
        SCOPED_TRACE(graphStyle);
        LoggingDisplay d;
        d.SetCodes(graphStyle, 2);
        d.ComputeRanges();
        EXPECT_TRUE(d.m_useItemRanges);
    }
    LoggingDisplay line;
    line.SetCodes(1, 2);
    line.ComputeRanges();
    EXPECT_FALSE(line.m_useItemRanges);
}

// The traits rows and the behaviour rows are written apart: a style whose traits say one thing
// and whose drawers do another (a 3D frame drawing flat axes, a scatter reading ranged by
// the default computer) shows here. Every row of both tables is visited.
TEST(GraphDisplay, GraphStyleTraitsAgreeWithWhatTheStyleReaches)
{
    for (int code = 0; code < static_cast<int>(kGraphStyleCount); ++code) {
        const GVGraphStyleTraits& t = GraphStyleTraits(code);
        SCOPED_TRACE(std::to_string(code) + " " + t.name);
        LoggingDisplay d;
        d.SetCodes(code, GVGRAPH_AXIS_AUTOMATIC);
        const std::string data = d.Reached([&] { d.DrawData(); });
        const std::string ranges = d.Reached([&] { d.ComputeRanges(); });
        const std::string axes = d.Reached([&] { d.DrawAxes(); });
        EXPECT_EQ(t.depth == GVDepth::Oblique, axes == "DrawPlatformAxes");
        EXPECT_EQ(t.depth == GVDepth::Vertical || t.depth == GVDepth::Horizontal, axes == "Draw3DClassicAxes");
        EXPECT_EQ(t.legend == GVLegendEntries::PerItem, data == "DrawPie");
        EXPECT_EQ(t.reading == GVSeriesReading::ItemRange, static_cast<bool>(d.m_useItemRanges));
        // The scatter range reads pairs: of neighbouring items, or of groups where the pairs
        // are drawn as scatter points.
        EXPECT_EQ(ranges == "ComputeScatterRange",
                  t.reading == GVSeriesReading::ItemPairs ||
                      (t.reading == GVSeriesReading::GroupPairs && data == "DrawScatter"));
        EXPECT_EQ(t.reading == GVSeriesReading::Triples, ranges == "ComputeBubbleRange");
        EXPECT_EQ(t.reading == GVSeriesReading::Quadruples, ranges == "ComputeVectorRange");
        EXPECT_EQ(t.reading == GVSeriesReading::HighLowOpenClose, data == "DrawCandles");
        // Prepare takes the steps of a point from the reading.
        d.Prepare();
        const GVPointSteps steps = PointSteps(t.reading);
        EXPECT_EQ(d.GetIndexStep(), steps.index);
        EXPECT_EQ(d.GetGroupStep(), steps.group);
    }
}

TEST(GraphDisplay, AxisStyleTraitsAgreeWithWhatTheStyleReaches)
{
    for (int code = 0; code < static_cast<int>(kAxisStyleCount); ++code) {
        const GVAxisStyleTraits& t = AxisStyleTraits(code);
        SCOPED_TRACE(std::to_string(code) + " " + t.name);
        LoggingDisplay d;
        d.SetCodes(GVGRAPH_STYLE_LINE, code);
        const std::string axes = d.Reached([&] { d.DrawAxes(); });
        EXPECT_EQ(HasClassicDepth(t), axes == "Draw3DClassicAxes");
        EXPECT_EQ(t.depth == GVDepth::Oblique, axes == "DrawPlatformAxes");
        // A lean belongs to the oblique frames (and to the automatic style, which stands the
        // oblique data on a stage).
        EXPECT_EQ(t.lean != GVLean::None, t.oblique && code != GVGRAPH_AXIS_NONE);
        EXPECT_TRUE(!t.stage || t.lean != GVLean::None);
        // A scale on the right belongs to a classic frame.
        EXPECT_TRUE(!t.rightScale || d.Reached([&] { d.DrawScales(); }) == "DrawClassicScales");
    }
}

TEST(GraphDisplay, BaseOperationsAreEmpty)
{
    // The base reaches nothing: a display of the base class draws and computes nothing for
    // any code, and its depth-face query answers 0.
    struct Base : GVGDisplayBase {};
    Base d;
    d.SetGraphStyleCode(1);
    d.SetAxisStyleCode(2);
    d.ComputeRanges();
    EXPECT_TRUE(d.m_yValueRange.IsEmpty());
    RECT face{1, 2, 3, 4};
    EXPECT_EQ(d.Get3DFaceRect(&face), 0);
    EXPECT_EQ(face.left, 1);
}

TEST(GraphDisplay, FactoryMakesADisplayWithItsCodes)
{
    GVGraph g;
    const RECT rect{0, 0, 100, 100};
    GVGraphComponent* made = g.CreateComponent(GVGraphComponent::kDisplay, GVUnits::kPixels, &rect, 0, 0, 0,
                                               GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE),
                                               GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC));
    auto* display = dynamic_cast<GVGraphDisplay*>(made);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetKindId(), GVGraphComponent::kDisplay);
    EXPECT_EQ(display->GetGraphStyleCode(), GVGRAPH_STYLE_LINE);
    EXPECT_EQ(display->GetAxisStyleCode(), GVGRAPH_AXIS_CLASSIC);
    // The style's default item fields stay.
    const GVGraphStyle fresh;
    EXPECT_EQ(display->GetStyle()->ShapeCode(), fresh.ShapeCode());
    EXPECT_EQ(display->GetStyle()->FillKind(), fresh.FillKind());
    EXPECT_EQ(display->GetStyle()->LineKind(), fresh.LineKind());
    EXPECT_TRUE(display->GetStyle()->m_changed);
    // Only the bytes in place count.
    GVGraphComponent* other = g.CreateComponent(GVGraphComponent::kDisplay, GVUnits::kPixels, &rect, 0, 0, 0, 0x03,
                                                0x0A000000);
    auto* second = dynamic_cast<GVGraphDisplay*>(other);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetGraphStyleCode(), 0);
    EXPECT_EQ(second->GetAxisStyleCode(), GVGRAPH_AXIS_HORIZONTAL);
}

TEST(GraphDisplay, CreatedByItsRunTimeClass)
{
    CObject* made = RUNTIME_CLASS(GVGraphDisplay)->CreateObject();
    ASSERT_NE(made, nullptr);
    auto* display = dynamic_cast<GVGraphDisplay*>(made);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetKindId(), GVGraphComponent::kDisplay);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(GVGDisplayBase)));
    delete made;
}

}  // namespace
