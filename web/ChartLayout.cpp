/*
 * Turns a size code and a variable count into fixed measures, and puts the display and the legend
 * on a chart. The display's rectangle ends at the split line and the legend's begins there, so
 * both Add calls need the same `split`. A caller starts from GetLegendSplitPercent and, when the
 * legend's rows overflow, turns the pixel row they need back into percent with GetSplitPercentAt.
 */
#include "web/ChartLayout.h"

#include "chart/data/Graph.h"
#include "chart/display/Legend.h"
#include "web/GraphletDisplay.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Display and legend rectangles are given in percent of the picture; -1 is that edge.
constexpr double kEdge = -1.0;
constexpr int kComponentFontHeight = 8;
constexpr double kLegendSymbolSize = 3.0;
constexpr COLORREF kGridColor = 0x989898;
constexpr COLORREF kErrorLineColor = 0xFFFFFF;

// 0x00BBGGRR, six a row.
constexpr std::array<COLORREF, 30> kSeriesColors = {
    0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00,  //
    0x000080, 0x008000, 0x800000, 0x808000, 0x008080, 0x800080,  //
    0x8000FF, 0x80FF00, 0xFF8000, 0x0080FF, 0x00FF80, 0xFF0080,  //
    0x5C5CFF, 0x8080FF, 0xC0C0FF, 0x333333, 0xB3B3B3, 0x666666,  //
    0x989898, 0x4C4C4C, 0xCDCDCD, 0x808080, 0xE6E6E6, 0x191919,
};

}  // namespace

ChartImageSize GetChartImageSize(int sizeCode, bool bErrorMode)
{
    if (bErrorMode)
        return kErrorImageSize;
    switch (sizeCode) {
    case 1: return {400, 300};
    case 2: return {600, 400};
    case 4: return {800, 600};
    case 5: return {1000, 800};
    default: return {750, 500};
    }
}

COLORREF GetSeriesColor(int series)
{
    // Tested before the cast to size_t, which would turn -1 into a huge number and so pick an
    // unrelated entry. From 30 on the colours repeat: series 31 takes entry 31 % 30 = 1.
    if (series < 0)
        return kSeriesColors[0];
    return kSeriesColors[static_cast<std::size_t>(series) % kSeriesColors.size()];
}

int GetLegendSplitPercent(int variableCount)
{
    if (variableCount <= 6)
        return 90;
    if (variableCount <= 12)
        return 83;
    if (variableCount <= 18)
        return 78;
    return 73;
}

// For top 415 and height 500 this gives 83.1, and 83.1 % of 500 is 415.5, which truncates to row
// 415. A negative top counts as row 0.
double GetSplitPercentAt(int top, int height)
{
    if (height <= 0)
        return 0.0;
    // Percent becomes pixels by truncation: half a pixel more keeps the product from falling
    // just short of `top`.
    return (std::max(top, 0) + 0.5) * 100.0 / height;
}

int GetLegendEntryWidth(int sizeCode, int variableCount)
{
    if (sizeCode != 1 && sizeCode != 2)
        return 50;
    if (variableCount < 4)
        return 30;
    return sizeCode == 2 ? 25 : 14;
}

void AddChartDisplay(GVGraph& graph, int largest, double split, bool bErrorMode)
{
    auto display = std::make_unique<CGraphletDisplay>(largest);
    GVGraphStyle* style = display->GetStyle();
    style->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
    style->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
    style->m_changed = TRUE;
    display->SetUnits(GVUnits::kPercent);
    display->SetRect(kEdge, kEdge, kEdge, split);
    display->m_fontHeight = kComponentFontHeight;
    if (!bErrorMode) {
        style->SetFlag(GVGRAPH_FLAG_NO_X_GRID | GVGRAPH_FLAG_NO_Y_TICKS, true);
        // The flags name what is left out, so clearing this one is what shows the Y grid.
        style->SetFlag(GVGRAPH_FLAG_NO_Y_GRID, false);
        style->m_auxColor = kGridColor;
    } else {
        style->SetFlag(
            GVGRAPH_FLAG_NO_X_GRID | GVGRAPH_FLAG_NO_Y_GRID | GVGRAPH_FLAG_NO_X_TICKS | GVGRAPH_FLAG_NO_Y_TICKS, true);
        style->m_auxColor = kErrorLineColor;
        // White on the canvas's white paper, so lines in this colour do not show behind the error
        // text.
        style->m_lineColor = kErrorLineColor;
        style->SetLabelStyle(GVLabelStyle::kNone);  // the display draws no scales
    }
    // The chart takes ownership only when it accepts the display; otherwise the unique_ptr still
    // holds it and deletes it on return.
    if (graph.AddComponent(display.get()) != nullptr)
        display.release();
}

GVGraphLegend* AddChartLegend(GVGraph& graph, double split, int entryWidth)
{
    auto legend = std::make_unique<GVGraphLegend>();
    legend->SetUnits(GVUnits::kPercent);
    // Left, top, right, bottom: only the top edge is placed, the other three stay at the picture's
    // edges.
    legend->SetRect(kEdge, split, kEdge, kEdge);
    legend->m_fontHeight = kComponentFontHeight;
    legend->SetSymbolSize(kLegendSymbolSize);
    legend->m_entryWidth = entryWidth;
    legend->GetStyle()->SetFlag(GVLegendFlag::kSymbolFirst, true);
    graph.AddComponent(legend.get());
    return legend.release();
}
