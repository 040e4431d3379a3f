// A whole line chart as the web extension draws one: three series over classic axes with a Y
// grid, and the legend in a band below. The picture is kept beside the build for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "chart/display/Legend.h"
#include "support/ChartPicture.h"

namespace {

// Pixels of exactly that colour inside r.
int CountColour(CDC& dc, const RECT& r, COLORREF colour)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (dc.GetPixel(x, y) == colour)
                ++n;
    return n;
}

TEST(LineChartPictureTest, ThreeSeriesOverClassicAxesWithTheLegendBelow)
{
    constexpr int kWidth = 400;
    constexpr int kHeight = 300;
    // None of them is one of the 16 colours that a colour code would give.
    const COLORREF colours[] = {RGB(220, 20, 60), RGB(0, 160, 0), RGB(30, 90, 200)};
    const double values[3][8] = {
        {12, 18, 15, 22, 30, 26, 34, 31},
        {40, 36, 38, 30, 28, 33, 25, 20},
        {5, 9, 14, 12, 19, 24, 22, 28},
    };
    GVGraph graph;
    for (int s = 0; s < 3; ++s) {
        // Index 0 stays empty, as in the web extension's charts.
        for (int x = 1; x <= 8; ++x) {
            graph.SetValue(x, s, values[s][x - 1], FALSE);
            GVGraphStyle* style = graph.GetData(x, s)->GetStyle();
            style->m_name = "CIRCLE";
            style->SetShapeCode(GVShape::kNamedWigets);
            style->SetFillKind(GVFill::kItemSolid);
            style->SetLineKind(GVLineKind::kLineColor);
            style->m_lineColor = colours[s];
            style->m_fillColor = colours[s];
            style->m_sizeX = 0.7;
            style->m_sizeY = 0.7;
            style->m_lineWidth = 1;
            style->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
        }
        graph.SetGroupText(s, ("series " + std::to_string(s + 1)).c_str(), TRUE);
    }
    for (int x = 1; x <= 8; ++x) {
        char label[16];
        std::snprintf(label, sizeof label, "10:%02d", 5 * x);
        graph.SetItemText(x, 0, label);
    }

    auto* display = new GVGraphDisplay;
    display->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
    display->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
    display->SetUnits(GVUnits::kPercent);
    display->SetRect(-1, -1, -1, 85);
    display->SetFont(8, 0, "Arial");
    display->GetStyle()->SetFlag(GVGRAPH_FLAG_NO_X_GRID, true);
    display->GetStyle()->SetFlag(GVGRAPH_FLAG_NO_Y_GRID, false);
    display->GetStyle()->m_auxColor = RGB(0x98, 0x98, 0x98);
    graph.AddComponent(display);

    auto* legend = new GVGraphLegend;
    legend->SetUnits(GVUnits::kPercent);
    legend->SetRect(-1, 85, -1, -1);
    legend->SetFont(8, 0, "Arial");
    legend->SetSymbolSize(3.0);
    legend->m_entryWidth = 14;
    legend->GetStyle()->SetFlag(GVLegendFlag::kSymbolFirst, true);
    graph.AddComponent(legend);

    graph.SetDoubleBuffering(FALSE);
    graph.m_useFixedRect = TRUE;
    graph.m_fixedRect = RECT{0, 0, kWidth, kHeight};
    ChartPicture picture(graph, kWidth, kHeight);
    ASSERT_TRUE(picture.Ready());
    CDC& dc = picture.Dc();

    EXPECT_EQ(legend->GetLinkedDisplay(), display);
    const RECT data = display->GetDataArea();
    const RECT band = legend->m_layoutRect;
    ASSERT_LT(data.bottom, band.top);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // Each series shows in its colour on the chart and beside its name in the legend.
        EXPECT_GT(CountColour(dc, data, colours[s]), 0);
        EXPECT_GT(CountColour(dc, band, colours[s]), 0);
    }
    // The Y grid lines in the grid colour cross the data area.
    EXPECT_GT(CountColour(dc, data, RGB(0x98, 0x98, 0x98)), 0);
    picture.WritePng("line-chart.png");
}

}  // namespace
