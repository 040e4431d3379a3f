// The line, scatter and freestyle drawers on the recording device: points, strokes, symbols
// and hit-test records.
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/components/ColorCode.h"
#include "chart/components/GraphFeedback.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/IndexScale.h"
#include "gdi/RecordingDC.h"
#include "support/ChartPicture.h"
#include "support/DrawerChart.h"
#include "support/GraphTestSupport.h"
#include "support/ScaleBench.h"

namespace {

using LineChart = DrawerChart;

// A symbol's polygon relative to the point it stands on.
std::vector<int> Outline(const netglass::gdi::DrawRecord& polygon, const Hit& at)
{
    // The recorded ints run as x, y pairs, so taking the point off each pair leaves an outline
    // that no longer depends on where the symbol stands. A vertex at (114, 60) of a symbol on the
    // point (110, 60) becomes (4, 0), and two symbols of the same shape then compare equal.
    std::vector<int> out = polygon.ints;
    // The test on i + 1 keeps the loop inside the list even for an odd number of ints.
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        out[i] -= at.x;
        out[i + 1] -= at.y;
    }
    return out;
}

TEST(LineDrawers, TwentyPointsOfALine)
{
    LineChart chart(GVGRAPH_STYLE_LINE);
    std::vector<double> values;
    for (int i = 0; i < 20; ++i)
        values.push_back(i * 5.0);
    chart.Values(0, values);
    chart.Draw();
    // 190 pixels over 19 steps: 10 apart; y = 110 - v.
    std::vector<Hit> hits;
    // A trace opens with a stroke of no length on its first point, so 20 points give 20 strokes:
    // this one and 19 segments.
    std::vector<std::string> strokes = {Stroke(10, 110, 10, 110)};
    for (int i = 0; i < 20; ++i) {
        // Segment i starts where point i - 1 stands. For i = 3 it runs from (30, 100) to (40, 95).
        hits.push_back({10 + 10 * i, 110 - 5 * i, 0, i});
        if (i > 0)
            strokes.push_back(Stroke(10 * i, 115 - 5 * i, 10 + 10 * i, 110 - 5 * i));
    }
    EXPECT_EQ(chart.Hits(), hits);
    EXPECT_EQ(chart.Strokes(), strokes) << chart.Dump();
    // Each point draws its symbol.
    EXPECT_EQ(chart.dc->GetLog().Count("Polygon"), 20u) << chart.Dump();
    // The hit-test records find the points.
    GVGraphFeedback* hit = chart.graph.HitTest(52, 88);
    // Point 4 stands at (50, 90), so the probe is two pixels off in both directions, while the
    // neighbouring points are ten pixels away in x. The assertion stops the test before a null
    // record is read.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetIndex(), 4);
}

TEST(LineDrawers, LineTraces)
{
    const double n = NAN;
    // One chart per case: the values of each group, then the hit records and strokes expected in
    // drawing order. A hit is x, y, group, index.
    struct Case {
        const char* name;
        int graphStyle;
        int flags;
        std::vector<std::vector<double>> groups;
        std::vector<Hit> hits;
        std::vector<std::string> strokes;
    };
    // The default area runs from x = 10 to 200, so two indices stand at 10 and 200 and three at
    // 10, 105 and 200. With style 1 each new trace shows as a stroke of no length. That tells a
    // joined gap, one such stroke and a segment across, from a broken one, two such strokes and no
    // segment. Style 31 has no opening stroke. A null item makes no hit record in either mode, and
    // the records after it keep their own index.
    const Case cases[] = {
        {"one index sits at the left edge and draws its symbol only",
         1,
         0,
         {{40}},
         {{10, 70, 0, 0}},
         {Stroke(10, 70, 10, 70)}},
        {"a null item is joined over",
         1,
         0,
         {{0, n, 20}},
         {{10, 110, 0, 0}, {200, 90, 0, 2}},
         {Stroke(10, 110, 10, 110), Stroke(10, 110, 200, 90)}},
        {"a null item breaks the trace",
         1,
         GVGRAPH_FLAG_BREAK_AT_NULL,
         {{0, n, 20}},
         {{10, 110, 0, 0}, {200, 90, 0, 2}},
         {Stroke(10, 110, 10, 110), Stroke(200, 90, 200, 90)}},
        {"two groups, each its own trace",
         1,
         0,
         {{0, 10}, {50, 60}},
         {{10, 110, 0, 0}, {200, 100, 0, 1}, {10, 60, 1, 0}, {200, 50, 1, 1}},
         {Stroke(10, 110, 10, 110), Stroke(10, 110, 200, 100), Stroke(10, 60, 10, 60), Stroke(10, 60, 200, 50)}},
        {"line only: plain segments",
         31,
         0,
         {{0, 10, 30}},
         {{10, 110, 0, 0}, {105, 100, 0, 1}, {200, 80, 0, 2}},
         {Stroke(10, 110, 105, 100), Stroke(105, 100, 200, 80)}},
        {"far outside the area: placed at the int limit",
         1,
         0,
         {{0, 1e300}},
         {{10, 110, 0, 0}, {200, INT_MIN, 0, 1}},
         {Stroke(10, 110, 10, 110), Stroke(10, 110, 200, INT_MIN)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new chart, so no values, flags or records carry over from the case
        // before.
        LineChart chart(c.graphStyle, c.flags);
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        chart.Draw();
        EXPECT_EQ(chart.Hits(), c.hits);
        EXPECT_EQ(chart.Strokes(), c.strokes) << chart.Dump();
    }
}

// A chart without groups and a chart whose only group is hidden both draw no line, but only the
// first shows the bitmap that stands in for missing data.
TEST(LineDrawers, LineWithoutDataDrawsNone)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        bool hidden;
    };
    const Case cases[] = {{"no groups", {}, false}, {"a hidden group", {1, 2, 3}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineChart chart(GVGRAPH_STYLE_LINE, GVGRAPH_FLAG_NONE_BITMAP);
        chart.Values(0, c.values);
        // Hiding works on a group that exists, so it follows the call that stores the values and
        // is left out for the case without any.
        if (c.hidden)
            chart.graph.GetGroup(0, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        chart.Draw();
        EXPECT_TRUE(chart.Hits().empty());
        EXPECT_TRUE(chart.Strokes().empty());
        // The hidden group still counts as data, hence no BitBlt for it, against one for the chart
        // without groups.
        EXPECT_EQ(chart.dc->GetLog().Count("BitBlt"), c.hidden ? 0u : 1u);
    }
}

// 1000 items over an area 100 pixels wide come to ten items a pixel, so every tenth item stays:
// indices 0, 10, 20 up to 990.
TEST(LineDrawers, ThinningKeepsAboutOnePointPerColumn)
{
    LineChart chart(GVGRAPH_STYLE_LINE, 0, RECT{0, 10, 100, 110});
    chart.display->GetStyle()->SetOption(GVGRAPH_OPTION_THIN_POINTS, true);
    // All values are equal, so the choice of points can only follow from their index.
    std::vector<double> values(1000, 50.0);
    chart.Values(0, values);
    chart.Draw();
    const std::vector<Hit> hits = chart.Hits();
    ASSERT_EQ(hits.size(), 100u);
    for (size_t k = 0; k < hits.size(); ++k)
        EXPECT_EQ(hits[k].index, static_cast<int>(k * 10));
}

TEST(LineDrawers, LogarithmicLinePutsNothingBelowTheArea)
{
    LineChart chart(GVGRAPH_STYLE_LINE, GVGRAPH_FLAG_LOG);
    // The range starts at 1 because a logarithmic axis needs a positive minimum.
    chart.display->SetYMinimum(1.0);
    chart.display->SetYMaximum(100.0);
    chart.Values(0, {1, 10, 0, 100});
    chart.Draw();
    const std::vector<Hit> hits = chart.Hits();
    // The item of value 0 makes a record like the others. It is not dropped the way a null item
    // is, so the indices below match the values one to one.
    ASSERT_EQ(hits.size(), 4u);
    // Two decades over 100 pixels.
    EXPECT_EQ(hits[0].y, 110);
    // The logarithm of 10 is 1, half of the two decades, so the point lies 50 pixels above the
    // floor: 110 - 50 = 60.
    EXPECT_EQ(hits[1].y, 60);
    EXPECT_EQ(hits[3].y, 10);
    // A value of 0 has no logarithm: its -99 is held at the floor, so that neither the point
    // nor the lines to it leave the area.
    EXPECT_EQ(hits[2].y, 110);
}

// The line-only style draws without symbols and with the series pen. It must do so without leaving
// a change in the item's own style, which the type word before and after the draw shows.
TEST(LineDrawers, LineOnlyLeavesTheItemStyleAlone)
{
    LineChart chart(GVGRAPH_STYLE_LINE_ONLY);
    chart.Values(0, {10, 20});
    GVGraphStyle* style = chart.graph.GetData(1, 0)->GetStyle();
    // The item asks for the series colour but also carries a colour of its own, so a drawer that
    // took the wrong one would show it in the pen.
    style->SetLineKind(GVLineKind::kSeries);
    style->m_lineColor = RGB(1, 2, 3);
    // Read after the line kind is set, so that the comparison covers that setting too.
    const int typeWord = style->m_typeWord;
    chart.Draw();
    EXPECT_EQ(style->m_typeWord, typeWord);
    // An assertion, since the checks below take the last recorded line and need one to exist.
    ASSERT_EQ(chart.Strokes(), (std::vector<std::string>{Stroke(10, 100, 200, 90)}));
    // Drawn with the series pen of colour code 0, not the item's own line colour.
    const auto lines = chart.dc->GetLog().Find("LineTo");
    EXPECT_NE(lines.back()->state.pen.color, RGB(1, 2, 3));
    EXPECT_EQ(lines.back()->state.pen.color, ColorCodeColor(0));
    EXPECT_EQ(chart.dc->GetLog().Count("Polygon"), 0u);
}

// The line drawer and the index scale work out their x positions separately. This test builds both
// over the same 600 pixels and checks that each labelled tick stands on the point of its index.
TEST(LineDrawers, IndexScaleTicksStandOnTheLinePoints)
{
    // With 20 points the step is 600 / 19, about 31.6 pixels; with 1000 it is about 0.6, so
    // neighbouring points share a pixel and rounding has to agree as well.
    for (int points : {20, 1000}) {
        SCOPED_TRACE(points);
        LineChart chart(GVGRAPH_STYLE_LINE, 0, RECT{0, 10, 600, 250});
        std::vector<double> values;
        // The remainder keeps every value within the 0..100 range of the axis.
        for (int i = 0; i < points; ++i)
            values.push_back(i % 100);
        chart.Values(0, values);
        chart.Draw();
        const std::vector<Hit> hits = chart.Hits();
        // One record per item, so that hits[index] below is the point of that index. The thinning
        // option would break this and stays off.
        ASSERT_EQ(static_cast<int>(hits.size()), points);

        ScaleBench bench;
        for (int i = 0; i < points; ++i) {
            bench.chart.graph.SetValue(i, 0, i, FALSE);
            // Each item's text is its own index, which lets the loop below read from a label which
            // item it belongs to.
            bench.chart.graph.SetItemText(i, 0, std::to_string(i).c_str());
        }
        GVGIndexScale scale;
        // The scale lies along the bottom edge of the chart's area, from x = 0 to 600, so both
        // sides use the same pixel range.
        bench.Prepare(scale, POINT{0, 250}, POINT{600, 250}, -16);
        // The alignment is chosen before the labels are created, since the tick positions under
        // test come out of that step.
        scale.SetPointAligned(TRUE);
        scale.CreateLabels();
        // More than one label is needed, or the comparison might cover a single tick at the edge
        // and say nothing about the spacing.
        ASSERT_GT(scale.GetLabelCount(), 1);
        const std::vector<int> ticks = bench.Ticks();
        // The tick list is flat with two ints for each label, so label k has its x at position 2 *
        // k.
        ASSERT_EQ(static_cast<int>(ticks.size()), 2 * scale.GetLabelCount());
        for (int k = 0; k < scale.GetLabelCount(); ++k) {
            // The scale may label only some of the indices, so the index comes from the label's
            // text and not from k.
            const int index = std::stoi(scale.GetLabel(k)->GetCurrentText().GetString());
            SCOPED_TRACE(index);
            EXPECT_EQ(ticks[2 * k], hits[index].x);
        }
    }
}

TEST(LineDrawers, ScatterTraces)
{
    const double n = NAN;
    // The style code decides where the X and Y of a point come from. Style 19 takes two
    // neighbouring items of one group, style 20 an even index and the next one within each group,
    // style 21 two neighbouring groups at the same index. For style 21 the values 10 in group 0
    // and 30 in group 1 give X = 10, Y = 30 and the point (30, 80).
    struct Case {
        const char* name;
        int graphStyle;
        int flags;
        std::vector<std::vector<double>> groups;
        // A record carries the group and index of the X value of its pair, which is why the
        // indices go up by two in styles 19 and 20 and the groups in style 21.
        std::vector<Hit> hits;
        std::vector<int> colours;  // the colour index of each point's trace
    };
    // X and Y display ranges 0..100 over (10, 10)-(210, 110): x = 10 + 2 X, y = 110 - Y.
    const Case cases[] = {
        {"alternate items of a group",
         19,
         0,
         {{0, 0, 50, 50, 100, 100}},
         {{10, 110, 0, 0}, {110, 60, 0, 2}, {210, 10, 0, 4}},
         {0, 0, 0}},
        {"index pairs over the groups",
         20,
         0,
         {{0, 10, 20, 30}, {50, 60, 70, 80}},
         {{10, 100, 0, 0}, {110, 50, 1, 0}, {50, 80, 0, 2}, {150, 30, 1, 2}},
         {0, 0, 1, 1}},
        {"group pairs: two traces from four groups",
         21,
         0,
         {{0, 10}, {20, 30}, {40, 50}, {60, 70}},
         {{10, 90, 0, 0}, {30, 80, 0, 1}, {90, 50, 2, 0}, {110, 40, 2, 1}},
         {0, 0, 1, 1}},
        {"empty pairs are skipped", 19, 0, {{0, 0, n, n, 100, 100}}, {{10, 110, 0, 0}, {210, 10, 0, 4}}, {0, 0}},
        {"empty pairs break the trace",
         19,
         GVGRAPH_FLAG_BREAK_AT_NULL,
         {{0, 0, n, n, 100, 100}},
         {{10, 110, 0, 0}, {210, 10, 0, 4}},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineChart chart(c.graphStyle, c.flags | GVGRAPH_FLAG_FIXED_DATA_AREA, RECT{10, 10, 210, 110});
        // The fixture's chart fixes the Y range; a scatter chart needs the X range as well for the
        // pixel formula above to hold.
        chart.display->SetXMinimum(0.0);
        chart.display->SetXMaximum(100.0);
        for (size_t g = 0; g < c.groups.size(); ++g)
            chart.Values(static_cast<int>(g), c.groups[g]);
        chart.Draw();
        EXPECT_EQ(chart.Hits(), c.hits) << chart.Dump();
        // Every point draws its symbol, the one its trace's colour index chooses.
        const auto symbols = chart.dc->GetLog().Find("Polygon");
        // The loops below index the symbols, the expected hits and the colours together, so the
        // counts must agree first.
        ASSERT_EQ(symbols.size(), c.colours.size());
        for (size_t a = 0; a < symbols.size(); ++a) {
            // Each pair of symbols is compared once. Their outlines must match exactly when their
            // traces have the same colour index, so the check needs no knowledge of which shape an
            // index stands for.
            for (size_t b = 0; b < a; ++b) {
                SCOPED_TRACE(std::to_string(b) + " and " + std::to_string(a));
                EXPECT_EQ(Outline(*symbols[a], c.hits[a]) == Outline(*symbols[b], c.hits[b]),
                          c.colours[a] == c.colours[b]);
            }
        }
    }
}

TEST(LineDrawers, ScatterLinesJoinTheTraceAndBreakAtNull)
{
    const double n = NAN;
    struct Case {
        const char* name;
        int flags;
        std::vector<std::string> strokes;
    };
    // The middle pair is empty, which leaves the points (10, 110) and (210, 10). Broken there,
    // each is a trace of one point and no line remains, and unlike the line drawer scatter adds no
    // stroke of no length.
    const Case cases[] = {
        {"joined over the empty pair", 0, {Stroke(10, 110, 210, 10)}},
        {"broken at the empty pair", GVGRAPH_FLAG_BREAK_AT_NULL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineChart chart(19, c.flags, RECT{10, 10, 210, 110});
        chart.display->SetXMinimum(0.0);
        chart.display->SetXMaximum(100.0);
        chart.Values(0, {0, 0, n, n, 100, 100});
        chart.Draw();
        EXPECT_EQ(chart.Strokes(), c.strokes) << chart.Dump();
    }
}

// A pair with both values missing is skipped, but a pair with only one of them is an error. The
// test checks how much is drawn before the error is met, and that the drawer itself raises it.
TEST(LineDrawers, ScatterPairWithOneValueIsRefused)
{
    const double n = NAN;
    struct Case {
        const char* name;
        bool fixedRanges;
        size_t hits;
    };
    const Case cases[] = {
        // The range computer reads every pair first and refuses the draw before any point.
        {"ranges from the data", false, 0},
        // With both ranges fixed the pairs are first read by the drawer: the pairs before
        // the bad one stay drawn.
        {"fixed ranges", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineChart chart(GVGRAPH_STYLE_SCATTER_ALTERNATE, 0, RECT{10, 10, 210, 110});
        // The chart starts with its ranges fixed, so only the case that computes them from the
        // data clears the flag.
        if (!c.fixedRanges)
            chart.display->GetStyle()->SetFlag(GVGRAPH_FLAG_FIXED_RANGE, false);
        chart.display->SetXMinimum(0.0);
        chart.display->SetXMaximum(100.0);
        chart.Values(0, {0, 0, 50, 50, 70, n});
        chart.Draw();  // the drawing cycle reports exception 7
        EXPECT_EQ(chart.Hits().size(), c.hits);
        // A draw cut short by the exception must still take back the clip it set, or the depth
        // would stay above zero.
        EXPECT_EQ(chart.graph.GetClipDepth(), 0);
    }
    // Called on its own, the drawer raises it.
    LineChart chart(GVGRAPH_STYLE_SCATTER_ALTERNATE, 0, RECT{10, 10, 210, 110});
    chart.display->SetXMinimum(0.0);
    chart.display->SetXMaximum(100.0);
    chart.Values(0, {0, 0, 70, n});
    // Calling the drawer directly skips the normal drawing cycle, so its preparation is done by
    // hand in this order: the data window, the layout, a device, and the start of the draw on that
    // device.
    chart.display->SetDataWindow(-1, -1, -1, -1);
    chart.display->Prepare();
    chart.dc = std::make_unique<CRecordingDC>(400, 300);
    chart.display->BeginDraw(chart.dc.get(), nullptr);
    EXPECT_EQ(ChartExceptionCode([&] { chart.display->DrawScatter(); }), 7);
}

TEST(LineDrawers, FreestyleBarsStandOnTheZeroLine)
{
    struct Case {
        const char* name;
        double value;
        RECT bar;  // the bar's polygon box
    };
    // Y range -5..10 fixed over (10, 10)-(110, 160): 10 pixels a unit, zero at y = 110. Two
    // indices, cells of 50 pixels, bars 45.45 wide (50 / 1.1) about the cell's middle.
    const Case cases[] = {
        {"a positive value rises", 10.0, {12, 10, 57, 110}},
        {"a negative value hangs", -5.0, {62, 110, 107, 160}},
    };
    // One chart draws both bars; case k describes the bar of index k.
    LineChart chart(GVGRAPH_STYLE_FREESTYLE, 0, RECT{10, 10, 110, 160});
    // These limits replace the fixture's 0..100. 150 pixels over 15 units puts the value 10 at y =
    // 10, the value -5 at y = 160 and zero at y = 110, where the two bars meet.
    chart.display->SetYMinimum(-5.0);
    chart.display->SetYMaximum(10.0);
    chart.Values(0, {10.0, -5.0});
    for (int i = 0; i < 2; ++i) {
        GVGraphStyle* style = chart.graph.GetData(i, 0)->GetStyle();
        style->SetShapeCode(GVShape::kSquare);
    }
    chart.Draw();
    const auto polygons = chart.dc->GetLog().Find("Polygon");
    ASSERT_EQ(polygons.size(), 2u) << chart.Dump();
    for (size_t k = 0; k < 2; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        // The first and third vertices are opposite corners, so ints 0, 1 and 4, 5 give the whole
        // box.
        const auto& p = polygons[k]->ints;
        EXPECT_EQ(p[0], c.bar.left);
        EXPECT_EQ(p[1], c.bar.top);
        EXPECT_EQ(p[4], c.bar.right);
        EXPECT_EQ(p[5], c.bar.bottom);
    }
}

TEST(LineDrawers, FreestylePointsAndSkippedShapes)
{
    // Index 1 has a shape code without a drawing: nothing is drawn for it, but the next
    // segment starts from it. Index 2 is null and skipped without breaking the trace.
    LineChart chart(GVGRAPH_STYLE_FREESTYLE, 0, RECT{10, 10, 110, 110});
    chart.Values(0, {10, 20, NAN, 40});
    const GVShape codes[] = {GVShape::kEndWiget, GVShape::kIndexWigets, GVShape::kEndWiget, GVShape::kEndWiget};
    for (int i = 0; i < 4; ++i)
        chart.graph.GetDataCreate(i, 0)->GetStyle()->SetShapeCode(codes[i]);
    chart.Draw();
    // Cells of 25 pixels: x = 10 + 25 j + 12.
    EXPECT_EQ(chart.Hits(), (std::vector<Hit>{{22, 100, 0, 0}, {97, 70, 0, 3}}));
    // A segment is drawn by the item it ends at. Index 1 draws nothing, so the segment from index
    // 0 is missing, yet its place (47, 90) is kept as the start of the one that index 3 draws to
    // (97, 70).
    EXPECT_EQ(chart.Strokes(), (std::vector<std::string>{Stroke(47, 90, 97, 70)})) << chart.Dump();
}

}  // namespace

namespace {

// The recording device only lists calls, so the effect of the clip is checked on the pixels of a
// real picture.
TEST(LineDrawers, LinesLeavingTheDataAreaAreCutByTheClip)
{
    // A line from 0 up to 1,000 on a 0..100 axis leaves the top of the data area (10, 10)-
    // (50, 30) early; the clip keeps it within one pixel of the area.
    GVGraph graph;
    auto* display = new GVGraphDisplay;
    display->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
    display->SetAxisStyleCode(GVGRAPH_AXIS_NONE);
    // The whole flag word is replaced, which leaves the fixed range as the only flag set.
    display->GetStyle()->m_flagWord = GVGRAPH_FLAG_FIXED_RANGE;
    display->SetYMinimum(0.0);
    display->SetYMaximum(100.0);
    display->SetRect(RECT{0, 0, 60, 40});
    display->SetDataArea(10, 10, 50, 30, TRUE);
    graph.AddComponent(display);
    graph.SetValue(0, 0, 0.0, FALSE);
    // The value is ten times the top of the axis, so its point lies 200 pixels above the floor of
    // an area 20 pixels high. The line crosses the top edge after a tenth of the width, at about x
    // = 14.
    graph.SetValue(1, 0, 1000.0, FALSE);
    for (int i = 0; i < 2; ++i) {
        GVGraphStyle* style = graph.GetData(i, 0)->GetStyle();
        // A plain line, no symbol.
        style->SetShapeCode(GVShape::kTaggedLine);
        style->SetFillKind(GVFill::kItemNone);
        style->SetLineKind(GVLineKind::kLineColor);
        style->m_lineColor = RGB(255, 0, 0);
    }
    ChartPicture picture(graph, 60, 40);
    ASSERT_TRUE(picture.Ready());
    picture.WritePng("line_clipped.png");
    int inside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = picture.Dc().GetPixel(x, y);
            // White is the background; each remaining pixel has to be pure red and belong to the
            // line.
            if (c == RGB(255, 255, 255))
                continue;
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_EQ(c, RGB(255, 0, 0));
            // Rows 9 to 31 are the data area's 10 to 30 with one pixel to spare on both sides.
            EXPECT_GE(y, 9);
            EXPECT_LE(y, 31);
            ++inside;
        }
    }
    // Without this count an empty picture would pass. The line climbs through about 20 rows inside
    // the area, well over the limit.
    EXPECT_GT(inside, 10);
}

}  // namespace

namespace {

// A step trace reaches each point by a level line at the previous value and then an upright one to
// the new value. Both lines belong to the point they end at, so the first point has none.
TEST(LineDrawers, StepStaircases)
{
    const double n = NAN;
    struct Case {
        const char* name;
        int graphStyle;
        std::vector<double> values;
        // The shape code decides for one item whether lines, a symbol, both or neither are drawn;
        // the item keeps its place in the trace in each case.
        std::vector<GVShape> shapes;  // each item's shape code; empty: the default
        std::vector<Hit> hits;
        std::vector<std::string> strokes;
        size_t symbols;
    };
    // This code follows the graph style: lines and symbol in the step style, lines alone in the
    // line-only style. kEndWiget draws its symbol even in the line-only style but no lines to it,
    // and kTaggedLine draws lines without a symbol.
    constexpr GVShape kIndex = GVShape::kIndexWigets;
    // Three indices over (10, 10)-(210, 110): x = 10, 110, 210; y = 110 - v.
    const Case cases[] = {
        {"level, then up or down to the next value",
         GVGRAPH_STYLE_STEP,
         {10, 30, 20},
         {},
         {{10, 100, 0, 0}, {110, 80, 0, 1}, {210, 90, 0, 2}},
         {Stroke(10, 100, 110, 100), Stroke(110, 100, 110, 80), Stroke(110, 80, 210, 80), Stroke(210, 80, 210, 90)},
         3},
        {"a gap is bridged by the level line",
         GVGRAPH_STYLE_STEP,
         {10, n, 20},
         {},
         {{10, 100, 0, 0}, {210, 90, 0, 2}},
         {Stroke(10, 100, 210, 100), Stroke(210, 100, 210, 90)},
         2},
        {"line only: no symbols",
         GVGRAPH_STYLE_STEP_LINE_ONLY,
         {10, 30, 20},
         {},
         {{10, 100, 0, 0}, {110, 80, 0, 1}, {210, 90, 0, 2}},
         {Stroke(10, 100, 110, 100), Stroke(110, 100, 110, 80), Stroke(110, 80, 210, 80), Stroke(210, 80, 210, 90)},
         0},
        {"symbol source 0 draws nothing but moves on",
         GVGRAPH_STYLE_STEP,
         {10, 30, 20},
         {kIndex, GVShape::kNone, kIndex},
         {{10, 100, 0, 0}, {110, 80, 0, 1}, {210, 90, 0, 2}},
         {Stroke(110, 80, 210, 80), Stroke(210, 80, 210, 90)},
         2},
        {"symbol only, in both styles",
         GVGRAPH_STYLE_STEP_LINE_ONLY,
         {10, 30, 20},
         {kIndex, GVShape::kEndWiget, kIndex},
         {{10, 100, 0, 0}, {110, 80, 0, 1}, {210, 90, 0, 2}},
         {Stroke(110, 80, 210, 80), Stroke(210, 80, 210, 90)},
         1},
        {"line without symbol",
         GVGRAPH_STYLE_STEP,
         {10, 30},
         {GVShape::kTaggedLine, GVShape::kTaggedLine},
         {{10, 100, 0, 0}, {210, 80, 0, 1}},
         {Stroke(10, 100, 210, 100), Stroke(210, 100, 210, 80)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineChart chart(c.graphStyle, 0, RECT{10, 10, 210, 110});
        chart.Values(0, c.values);
        // An empty list sets nothing, so the items keep the default shape.
        for (size_t i = 0; i < c.shapes.size(); ++i) {
            chart.graph.GetDataCreate(static_cast<int>(i), 0)->GetStyle()->SetShapeCode(c.shapes[i]);
        }
        chart.Draw();
        // An item that draws nothing still makes its record here, unlike in the freestyle drawer,
        // where the shape without a drawing leaves none.
        EXPECT_EQ(chart.Hits(), c.hits);
        EXPECT_EQ(chart.Strokes(), c.strokes) << chart.Dump();
        EXPECT_EQ(chart.dc->GetLog().Count("Polygon"), c.symbols);
    }
}

// With one index there is no step to divide the width by, so both groups stand on the left edge x
// = 10, at 110 - 40 = 70 and 110 - 70 = 40.
TEST(LineDrawers, StepWithOneIndexStandsAtTheLeftEdge)
{
    LineChart chart(GVGRAPH_STYLE_STEP, 0, RECT{10, 10, 210, 110});
    chart.Values(0, {40});
    chart.Values(1, {70});
    chart.Draw();
    EXPECT_EQ(chart.Hits(), (std::vector<Hit>{{10, 70, 0, 0}, {10, 40, 1, 0}}));
    // The step drawer adds no stroke of no length for a lone point, as the line drawer does.
    EXPECT_TRUE(chart.Strokes().empty());
}

}  // namespace

namespace {

// With the chart's hit-test records switched off the drawers draw the same calls and make no
// record; with them on, each drawn point makes its record (the tests above pin where).
TEST(LineDrawers, FeedbackOffDrawsTheSameWithoutRecords)
{
    const double n = NAN;
    struct Case {
        const char* name;
        int graphStyle;
        GVShape shape;  // every item's shape code; kNone: the default
        std::vector<std::vector<double>> groups;
    };
    // The line, step and freestyle cases have a gap and groups of unequal length. The scatter
    // cases have only whole pairs, since half a pair would stop the draw.
    const Case cases[] = {
        {"line", GVGRAPH_STYLE_LINE, GVShape::kNone, {{10, 40, n, 30, 90}, {50, 60, 70}}},
        {"line only", GVGRAPH_STYLE_LINE_ONLY, GVShape::kNone, {{10, 40, n, 30, 90}, {50, 60, 70}}},
        {"step", GVGRAPH_STYLE_STEP, GVShape::kNone, {{10, 40, n, 30, 90}, {50, 60, 70}}},
        {"freestyle points", GVGRAPH_STYLE_FREESTYLE, GVShape::kEndWiget, {{10, 40, n, 30, 90}, {50, 60, 70}}},
        {"scatter, alternate", GVGRAPH_STYLE_SCATTER_ALTERNATE, GVShape::kNone, {{10, 40, 20, 30, 90, 5}}},
        {"scatter, by index", GVGRAPH_STYLE_SCATTER_INDEX, GVShape::kNone, {{10, 40, 20, 30}, {50, 60, 70, 80}}},
        {"scatter, by group", GVGRAPH_STYLE_SCATTER_GROUP, GVShape::kNone, {{10, 40, 20}, {50, 60, 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot 1 holds the log of the draw with records, slot 0 the one without.
        std::string drawn[2];
        for (const bool feedback : {true, false}) {
            LineChart chart(c.graphStyle, GVGRAPH_FLAG_FIXED_DATA_AREA);
            chart.display->SetXMinimum(0.0);
            chart.display->SetXMaximum(100.0);
            for (size_t g = 0; g < c.groups.size(); ++g)
                chart.Values(static_cast<int>(g), c.groups[g]);
            // The shape test in the loop condition skips the loop altogether for cases that keep
            // the default shape.
            for (size_t g = 0; c.shape != GVShape::kNone && g < c.groups.size(); ++g)
                for (size_t i = 0; i < c.groups[g].size(); ++i) {
                    GVGraphStyle* style =
                        chart.graph.GetDataCreate(static_cast<int>(i), static_cast<int>(g))->GetStyle();
                    style->SetShapeCode(c.shape);
                }
            // Records are made while drawing, so the switch has to be set before the draw.
            chart.graph.SetFeedbackEnabled(feedback ? TRUE : FALSE);
            chart.Draw();
            // Checked both ways: records must be there when switched on and absent when switched
            // off.
            EXPECT_EQ(chart.Hits().empty(), !feedback);
            drawn[feedback ? 1 : 0] = chart.Dump();
        }
        EXPECT_EQ(drawn[0], drawn[1]);
        // Two logs without any line would also be equal, so each style must have drawn at least
        // one.
        EXPECT_NE(drawn[0].find("LineTo"), std::string::npos);
    }
}

}  // namespace
