// The hi-lo, area stock and candle drawers on the recording device: boxes, bands, stems, bodies
// and ticks, their colours and their hit-test records.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/RecordingDC.h"
#include "support/DrawerChart.h"
#include "support/GraphTestSupport.h"

namespace {

const double n = NAN;

std::vector<POINT> Box(int l, int t, int r, int b) { return {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}; }

// An item holding value after having held every value of `held`.
void Stock(DrawerChart& chart, int index, int group, std::vector<double> held, double value)
{
    GVGraphData* item = chart.graph.GetDataCreate(index, group);
    for (double v : held)
        item->SetValue(v);
    item->SetValue(value);
}

// Whether each channel of two colours differs by at most tolerance.
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Y 0..10 over 100 pixels: y = 110 - 10 v.
TEST(StockDrawers, HiLoBoxes)
{
    struct Case {
        const char* name;
        GVFill fill;  // the group's fill kind
        COLORREF upper, lower;
    };
    const Case cases[] = {
        // Automatic colours by colour index 0 and 1: the first two of the chart's colours.
        {"automatic colours", GVFill::kItemAutomatic, 0, 0},
        {"the group's two fill colours", GVFill::kItemSolid, 0x0000FF, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(GVGRAPH_STYLE_HILO, GVGRAPH_AXIS_NONE, 0, RECT{10, 10, 110, 110}, 0, 10);
        Stock(chart, 0, 0, {2, 8}, 5);
        GVGraphStyle* group = chart.graph.GetGroup(0, FALSE)->GetStyle();
        group->SetFillKind(c.fill);
        group->m_fillColor = 0x0000FF;
        group->m_fillColor2 = 0x00FF00;
        chart.Draw();
        // One box 90.9 wide centred in the 100-pixel slot: from the high (8) to the value (5),
        // then from the value to the low (2); the symbol at the value.
        const auto polygons = chart.Polygons();
        ASSERT_GE(polygons.size(), 3u) << chart.Dump();
        EXPECT_EQ(polygons[0].points, Box(14, 30, 104, 60));
        EXPECT_EQ(polygons[1].points, Box(14, 60, 104, 90));
        if (c.fill == GVFill::kItemSolid) {
            EXPECT_EQ(polygons[0].brushColor, c.upper);
            EXPECT_EQ(polygons[1].brushColor, c.lower);
        } else {
            EXPECT_NE(polygons[0].brushColor, polygons[1].brushColor);
        }
        EXPECT_EQ(chart.Records(), (std::vector<HitRecord>{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}));
        GVGraphFeedback* hit = chart.graph.HitTest(59, 60);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetKind(), GVGraphFeedback::kPoint);
    }
}

// A hi-lo display that notes the colour index each box is drawn with.
class ColourIndexDisplay : public GVGraphDisplay {
public:
    void DrawShape(int left, int top, int right, int bottom, int group, int index, GVGraphStyle* style, int shape,
                   GVGraphData* tag) override
    {
        indices.push_back(m_colorIndex);
        GVGraphDisplay::DrawShape(left, top, right, bottom, group, index, style, shape, tag);
    }
    std::vector<int> indices;
};

TEST(StockDrawers, HiLoBoxesTakeTheAutomaticColourIndexOnlyWithAutomaticColours)
{
    // Two groups of one item. With automatic colours the boxes of group j take the colour
    // indices 2j and 2j + 1; with the group's own two fill colours the index is left as it
    // was: 0 at the start, then the number of the group whose symbol was drawn last.
    struct Case {
        const char* name;
        GVFill fill;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {"automatic colours", GVFill::kItemAutomatic, {0, 1, 2, 3}},
        {"the group's own fill colours", GVFill::kItemSolid, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        graph.SetDoubleBuffering(FALSE);
        auto* display = new ColourIndexDisplay;
        display->SetGraphStyleCode(GVGRAPH_STYLE_HILO);
        display->SetAxisStyleCode(GVGRAPH_AXIS_NONE);
        display->GetStyle()->m_flagWord = GVGRAPH_FLAG_FIXED_RANGE;
        display->GetStyle()->ClearFrame();
        display->SetYMinimum(0);
        display->SetYMaximum(10);
        display->SetDataArea(10, 10, 210, 110, TRUE);
        graph.AddComponent(display);
        for (int g = 0; g < 2; ++g) {
            GVGraphData* item = graph.GetDataCreate(0, g);
            for (double v : {2.0, 8.0, 5.0})
                item->SetValue(v);
            GVGraphStyle* style = graph.GetGroup(g, FALSE)->GetStyle();
            style->SetFillKind(c.fill);
        }
        CRecordingDC dc(300, 200);
        graph.DrawGraph(&dc, nullptr);
        EXPECT_EQ(display->indices, c.indices);
    }
}

TEST(StockDrawers, HiLoSkipsNullItemsAndShortGroups)
{
    DrawerChart chart(GVGRAPH_STYLE_HILO, GVGRAPH_AXIS_NONE, 0, RECT{10, 10, 210, 110}, 0, 10);
    Stock(chart, 0, 0, {2, 8}, 5);
    chart.graph.GetDataCreate(1, 0);
    Stock(chart, 0, 1, {1, 9}, 4);
    chart.Draw();
    // Two groups share each 100-pixel slot: boxes 45.45 wide from 14.5 on, the second from 60.
    EXPECT_EQ(chart.Records(),
              (std::vector<HitRecord>{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}, {2, 1, 0}}));
    EXPECT_EQ(chart.graph.GetItemCount(1, FALSE), 1);
    EXPECT_EQ(chart.Polygons()[3].points.front(), (POINT{60, 20}));
}

TEST(StockDrawers, AreaStockBands)
{
    struct Case {
        const char* name;
        std::vector<int> present;  // the indices holding items, of three
        std::vector<std::vector<POINT>> bands;
    };
    // Items: 5 (2..8), 7 (3..9) and 6 (4..9) at x 10, 60, 110.
    const Case cases[] = {
        {"along the values, back along the highs and the lows",
         {0, 1, 2},
         {{{10, 60}, {60, 40}, {110, 50}, {110, 20}, {60, 20}, {10, 30}, {10, 60}},
          {{10, 60}, {60, 40}, {110, 50}, {110, 70}, {60, 80}, {10, 90}, {10, 60}}}},
        {"a null item leaves no point in either band",
         {0, 2},
         {{{10, 60}, {110, 50}, {110, 20}, {10, 30}, {10, 60}}, {{10, 60}, {110, 50}, {110, 70}, {10, 90}, {10, 60}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerChart chart(GVGRAPH_STYLE_AREA_STOCK, GVGRAPH_AXIS_NONE, 0, RECT{10, 10, 110, 110}, 0, 10);
        const double values[] = {5, 7, 6};
        const std::vector<double> held[] = {{2, 8}, {3, 9}, {4, 9}};
        for (int i = 0; i < 3; ++i) {
            if (std::find(c.present.begin(), c.present.end(), i) != c.present.end())
                Stock(chart, i, 0, held[i], values[i]);
            else
                chart.graph.GetDataCreate(i, 0);
        }
        chart.Draw();
        EXPECT_EQ(chart.Fills(), c.bands) << chart.Dump();
        EXPECT_EQ(chart.Polygons("Polyline").size(), 2u);
        EXPECT_TRUE(chart.Records().empty());
    }
}

TEST(StockDrawers, AreaStockOfOneIndexIsOneColumn)
{
    DrawerChart chart(GVGRAPH_STYLE_AREA_STOCK, GVGRAPH_AXIS_NONE, 0, RECT{10, 10, 110, 110}, 0, 10);
    Stock(chart, 0, 0, {2, 8}, 5);
    GVGraphStyle* group = chart.graph.GetGroup(0, FALSE)->GetStyle();
    group->SetFillKind(GVFill::kItemSolid);
    group->m_fillColor = 0x0000FF;
    group->m_fillColor2 = 0x00FF00;
    chart.Draw();
    const auto polygons = chart.Polygons();
    ASSERT_EQ(polygons.size(), 2u) << chart.Dump();
    EXPECT_EQ(polygons[0].points, (std::vector<POINT>{{10, 60}, {10, 30}, {10, 60}}));
    EXPECT_EQ(polygons[0].brushColor, 0x0000FFu);
    EXPECT_EQ(polygons[1].points, (std::vector<POINT>{{10, 60}, {10, 90}, {10, 60}}));
    EXPECT_EQ(polygons[1].brushColor, 0x00FF00u);
}

// Candles over Y 0..10 and 200 x 100 pixels, two indices: 100-pixel slots.
struct CandleChart : DrawerChart {
    CandleChart(int graphStyle, int groups)
        : DrawerChart(graphStyle, GVGRAPH_AXIS_NONE, 0, RECT{10, 10, 210, 110}, 0, 10)
    {
        for (int g = 0; g < groups; ++g)
            graph.GetDataCreate(1, g);
    }
    // High, low, open and close of candle c at an index.
    void Candle(int index, int c, double high, double low, double open, double close)
    {
        const double prices[] = {high, low, open, close};
        for (int k = 0; k < 4; ++k) {
            if (std::isnan(prices[k]))
                graph.GetDataCreate(index, 4 * c + k);
            else
                graph.SetValue(index, 4 * c + k, prices[k], FALSE);
        }
    }
};

TEST(StockDrawers, Candles)
{
    struct Case {
        const char* name;
        int graphStyle;
        std::vector<std::vector<POINT>> bodies;
        std::vector<COLORREF> colours;
        std::vector<std::string> strokes;
    };
    // A rising candle (open 3, close 7) at index 0 and a falling one (open 7, close 3) at
    // index 1, both from 2 to 8; bodies 90.9 wide.
    const Case cases[] = {
        {"candles: rising and falling colours",
         GVGRAPH_STYLE_CANDLE,
         {Box(14, 40, 104, 80), Box(114, 40, 204, 80)},
         {0xFF0000, 0x800000},
         {"59 30 59 90", "159 30 159 90"}},
        {"open-close: the stem and ticks, the open one to the left",
         GVGRAPH_STYLE_HLOC,
         {},
         {},
         {"59 30 59 90", "14 80 59 80", "59 40 104 40", "159 30 159 90", "114 40 159 40", "159 80 204 80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CandleChart chart(c.graphStyle, 4);
        chart.Candle(0, 0, 8, 2, 3, 7);
        chart.Candle(1, 0, 8, 2, 7, 3);
        chart.Draw();
        const auto fills = chart.Polygons();
        std::vector<std::vector<POINT>> bodies;
        std::vector<COLORREF> colours;
        for (const DrawnPolygon& p : fills) {
            bodies.push_back(p.points);
            colours.push_back(p.brushColor);
        }
        EXPECT_EQ(bodies, c.bodies) << chart.Dump();
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(chart.Strokes(), c.strokes);
        // Four records a candle: high, open, low, close.
        EXPECT_EQ(chart.Records(),
                  (std::vector<HitRecord>{
                      {2, 0, 0}, {2, 2, 0}, {2, 1, 0}, {2, 3, 0}, {2, 0, 1}, {2, 2, 1}, {2, 1, 1}, {2, 3, 1}}));
        EXPECT_TRUE(chart.graph.GetFeedbackEnabled());
    }
}

TEST(StockDrawers, TwoCandlesAnIndex)
{
    CandleChart chart(GVGRAPH_STYLE_CANDLE, 8);
    chart.Candle(0, 0, 8, 2, 3, 7);
    chart.Candle(0, 1, 9, 1, 4, 6);
    chart.Draw();
    const auto polygons = chart.Polygons();
    ASSERT_EQ(polygons.size(), 2u) << chart.Dump();
    // Side by side, 45.45 wide, in the slot of index 0; the second by the rising colour of 1.
    EXPECT_EQ(polygons[0].points, Box(14, 40, 59, 80));
    EXPECT_EQ(polygons[1].points, Box(60, 50, 105, 70));
    EXPECT_EQ(polygons[1].brushColor, 0x80FF00u);
}

TEST(StockDrawers, AnAutomaticBodyIsDrawnWithAStyleOfItsOwn)
{
    // The high item's style asks for stock circles and a wide outline; a body in the
    // automatic colours is drawn with a fresh style of the rising or falling colour, so it
    // stays a box with a thin outline.
    CandleChart chart(GVGRAPH_STYLE_CANDLE, 4);
    chart.Candle(0, 0, 8, 2, 3, 7);
    GVGraphStyle* high = chart.graph.GetData(0, 0)->GetStyle();
    high->m_typeWord = GVGraphStyle::ItemTypeWord(GVShape::kStockCircle, GVFill::kItemAutomatic, GVLineKind::kSeries);
    high->m_lineWidth = 5;
    chart.Draw();
    const auto polygons = chart.Polygons();
    ASSERT_EQ(polygons.size(), 1u) << chart.Dump();
    EXPECT_EQ(polygons[0].points, Box(14, 40, 104, 80));
    EXPECT_EQ(polygons[0].brushColor, 0xFF0000u);
    for (const auto* r : chart.Drawn())
        if (r->op == "Polyline") {
            EXPECT_LE(r->state.pen.width, 1) << chart.Dump();
        }
}

TEST(StockDrawers, CandlesWithoutAllFourPricesAreLeftOut)
{
    CandleChart chart(GVGRAPH_STYLE_CANDLE, 4);
    chart.Candle(0, 0, n, 2, 3, 7);
    chart.Candle(1, 0, 8, 2, n, 3);
    chart.Draw();
    EXPECT_TRUE(chart.Records().empty());
    EXPECT_EQ(chart.dc->GetLog().Count("Polygon"), 0u);
}

TEST(StockDrawers, OnALogAxisPricesOfZeroStandAtTheFloor)
{
    // Y 1..100 on a log axis over 100 pixels: y = 110 - 50 log10(v). A price of 0 or below
    // has no logarithm: it stands at the floor (y = 110), so that the candle's stem and the
    // hi-lo box end there instead of hundreds of decades below.
    DrawerChart candle(GVGRAPH_STYLE_HLOC, GVGRAPH_AXIS_NONE, GVGRAPH_FLAG_LOG, RECT{10, 10, 210, 110}, 1, 100);
    const double prices[] = {100, 0, 10, 100};  // high, low, open, close
    for (int k = 0; k < 4; ++k)
        candle.graph.SetValue(0, k, prices[k], FALSE);
    candle.Draw();
    EXPECT_EQ(candle.Strokes(), (std::vector<std::string>{"109 10 109 110", "19 60 109 60", "109 10 200 10"}));
    EXPECT_EQ(candle.Records(), (std::vector<HitRecord>{{2, 0, 0}, {2, 2, 0}, {2, 1, 0}, {2, 3, 0}}));

    DrawerChart hilo(GVGRAPH_STYLE_HILO, GVGRAPH_AXIS_NONE, GVGRAPH_FLAG_LOG, RECT{10, 10, 110, 110}, 1, 100);
    Stock(hilo, 0, 0, {-4, 100}, 10);
    hilo.Draw();
    const auto polygons = hilo.Polygons();
    ASSERT_GE(polygons.size(), 2u) << hilo.Dump();
    EXPECT_EQ(polygons[0].points, Box(14, 10, 104, 60));
    EXPECT_EQ(polygons[1].points, Box(14, 60, 104, 110));
}

TEST(StockDrawers, ShadedCandles)
{
    struct Case {
        const char* name;
        double open, close;
        COLORREF top, bottom;
    };
    const Case cases[] = {
        {"rising: from the rising colour down to the falling", 3, 7, 0xFF0000, 0x800000},
        {"falling: from the falling colour down to the rising", 7, 3, 0x800000, 0xFF0000},
        {"unchanged: the falling colour", 5, 5, 0x800000, 0x800000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CandleChart chart(GVGRAPH_STYLE_SHADED_CANDLE, 4);
        chart.Candle(0, 0, 8, 2, c.open, c.close);
        chart.Draw(true);
        const int top = std::min(110 - static_cast<int>(10 * c.open), 110 - static_cast<int>(10 * c.close));
        const int bottom = std::max(110 - static_cast<int>(10 * c.open), 110 - static_cast<int>(10 * c.close));
        if (top == bottom) {
            ASSERT_EQ(chart.Polygons().size(), 1u) << chart.Dump();
            EXPECT_EQ(chart.Polygons()[0].brushColor, c.top);
            continue;
        }
        // The pixels just inside the body's top and bottom: the gradient's bands reach its far
        // colour to within a band.
        EXPECT_EQ(chart.dc->GetPixel(30, top + 1), c.top) << chart.Dump();
        EXPECT_TRUE(Near(chart.dc->GetPixel(30, bottom - 1), c.bottom, 12))
            << std::hex << chart.dc->GetPixel(30, bottom - 1);
    }
}

TEST(StockDrawers, CandleGroupsComeInFours)
{
    CandleChart chart(GVGRAPH_STYLE_CANDLE, 6);
    chart.display->Prepare();
    EXPECT_EQ(ChartExceptionCode([&] { chart.display->DrawCandles(); }), 21);
}

}  // namespace
