#include "web/ChartLayout.h"

#include "chart/data/Graph.h"
#include "chart/display/Legend.h"
#include "core/Numeric.h"
#include "gdi/FontFace.h"
#include "gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ChartLayout, ImageSizeBySizeCode)
{
    struct Case {
        const char* name;
        int sizeCode;
        bool errorMode;
        int width;
        int height;
    };
    const Case cases[] = {
        {"code 1", 1, false, 400, 300},
        {"code 2", 2, false, 600, 400},
        {"code 3", 3, false, 750, 500},
        {"code 4", 4, false, 800, 600},
        {"code 5", 5, false, 1000, 800},
        // Codes the handler never passes still get the default size.
        {"code 0 is the default", 0, false, 750, 500},
        {"code 6 is the default", 6, false, 750, 500},
        {"a negative code is the default", -3, false, 750, 500},
        {"error mode overrides code 5", 5, true, 420, 100},
        {"error mode overrides code 1", 1, true, 420, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartImageSize size = GetChartImageSize(c.sizeCode, c.errorMode);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(ChartLayout, SeriesColoursRepeatEveryThirty)
{
    struct Case {
        const char* name;
        int series;
        COLORREF color;
    };
    const Case cases[] = {
        {"first", 0, 0x0000FF},
        {"second", 1, 0x00FF00},
        {"sixth", 5, 0xFFFF00},
        {"seventh", 6, 0x000080},
        {"thirteenth", 12, 0x8000FF},
        {"nineteenth", 18, 0x5C5CFF},
        {"twenty-fifth", 24, 0x989898},
        {"last", 29, 0x191919},
        {"thirty-first is the first", 30, 0x0000FF},
        {"series 31 is series 1", 31, 0x00FF00},
        {"far out", 30 * 1000 + 7, 0x008000},
        // Not asked for by the builder; must not read outside the table.
        {"negative", -1, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetSeriesColor(c.series), c.color);
    }
}

TEST(ChartLayout, SplitLineAndEntryWidthByVariableCount)
{
    struct Case {
        const char* name;
        int sizeCode;
        int variables;  // elements of the split list, its trailing empty one counted
        int split;
        int entryWidth;
    };
    const Case cases[] = {
        {"no variable", 3, 1, 90, 50},         {"three names, code 1", 1, 4, 90, 14},
        {"three names, code 2", 2, 4, 90, 25}, {"three names, code 4", 4, 4, 90, 50},
        {"two names, code 1", 1, 3, 90, 30},   {"two names, code 2", 2, 3, 90, 30},
        {"six elements", 3, 6, 90, 50},        {"seven elements", 3, 7, 83, 50},
        {"twelve elements", 5, 12, 83, 50},    {"thirteen elements", 1, 13, 78, 14},
        {"eighteen elements", 2, 18, 78, 25},  {"nineteen elements", 3, 19, 73, 50},
        {"a great many", 3, 5000, 73, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetLegendSplitPercent(c.variables), c.split);
        EXPECT_EQ(GetLegendEntryWidth(c.sizeCode, c.variables), c.entryWidth);
    }
}

}  // namespace

TEST(ChartLayout, AMovedSplitLandsOnThePixelRowAsked)
{
    // Percent becomes pixels as a component's rectangle makes them: truncated.
    for (const int height : {100, 300, 400, 500, 600, 800}) {
        SCOPED_TRACE(height);
        for (int top = 0; top < height; ++top) {
            const double percent = GetSplitPercentAt(top, height);
            ASSERT_EQ(netglass::TruncToInt(percent * height * 0.01), top) << "top " << top;
        }
    }
    // Nothing to split.
    EXPECT_EQ(GetSplitPercentAt(10, 0), 0.0);
    // A row above the picture is its top.
    EXPECT_EQ(netglass::TruncToInt(GetSplitPercentAt(-5, 300) * 3.0), 0);
}

TEST(ChartLayout, TheLegendAsTheBuilderSetsItUp)
{
    // Three series on a 420 x 300 picture, the legend below 90 % with 14-character entries,
    // its 8 points in the test font: 10 pixels high, the average character 5 wide.
    GVGraph graph;
    for (int g = 0; g < 3; ++g) {
        graph.SetValue(0, g, 1.0 + g, FALSE);
        graph.SetGroupText(g, ("g" + std::to_string(g)).c_str(), TRUE);
    }
    GVGraphLegend* legend = AddChartLegend(graph, 90, 14);
    legend->SetFaceName(netglass::gdi::kTestFontName);
    graph.SetDoubleBuffering(FALSE);
    graph.m_useFixedRect = TRUE;
    graph.m_fixedRect = RECT{0, 0, 420, 300};
    CRecordingDC dc(420, 300);
    graph.DrawGraph(&dc, nullptr);

    const auto texts = dc.GetLog().Find("ExtTextOut");
    ASSERT_EQ(texts.size(), 3u) << dc.GetLog().Dump();
    EXPECT_EQ(texts[0]->state.font.height, -10);
    EXPECT_EQ(legend->m_lineHeight, 11);
    // The legend's margins of 2.5 % leave 420 - 2 x 10 = 400 pixels; an entry needs at least
    // 85.6 (its symbol of 3 % of 420, 13 pixels, times 1.2, and 70 for 14 characters), so the
    // three entries share one row of 400 pixels.
    EXPECT_EQ(legend->m_layoutRect.left, 10);
    EXPECT_EQ(legend->m_layoutRect.right, 410);
    EXPECT_DOUBLE_EQ(legend->m_cellWidth, 400.0 / 3);
    // The symbol comes first; the text follows it 13 x 1.1 pixels (truncated: 14) into the
    // entry, and is drawn one pixel further right.
    const POINT first = legend->m_entries.GetLabel(0)->m_devicePos;
    EXPECT_EQ(first.x, 24);
    EXPECT_EQ(texts[0]->ints[3], 25);
}
