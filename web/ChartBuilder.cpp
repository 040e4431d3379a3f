// The chart builder: draws a task's polls, or an error image, into a memory bitmap through
// the one chart object and writes it as a JPEG; and the code 5 image of a busy chart object,
// drawn apart from it.
#include "web/GraphletExtension.h"

#include "chart/display/Legend.h"
#include "core/CString.h"
#include "core/Exception.h"
#include "core/Numeric.h"
#include "web/ChartCanvas.h"
#include "web/ChartLayout.h"
#include "web/ChartRows.h"
#include "web/ErrorText.h"
#include "web/RecordText.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace {

// How many pixel rows the legend's last row of entries reached below the legend's area in the
// last draw; 0 or less when every row showed.
int LegendOverflow(GVGraphLegend& legend)
{
    int lastTop = INT_MIN;
    for (POSITION pos = legend.m_entries.m_labels.GetHeadPosition(); pos != nullptr;) {
        const auto* label = static_cast<GVGraphLabel*>(legend.m_entries.m_labels.GetNext(pos));
        lastTop = std::max(lastTop, static_cast<int>(label->m_devicePos.y));
    }
    if (lastTop == INT_MIN)
        return 0;
    // The area's bottom row is the last one drawn.
    return netglass::ClampToInt(std::int64_t{lastTop} + legend.m_lineHeight -
                                (std::int64_t{legend.m_layoutRect.bottom} + 1));
}

// What the builder puts on the chart, whatever the split line.
struct ChartParts {
    ChartImageSize size;
    int largest;
    int entryWidth;
    bool bErrorMode;
};

// Puts the legend below the split line (in percent of the picture's height) and, unless
// legendOnly, the display above it on the chart, and draws the chart on dc. The legend; null
// when the draw ran out of memory, which leaves a picture short of what it should show.
GVGraphLegend* DrawAtSplit(GVGraph& graph, CDC* dc, const ChartParts& parts, double split, bool legendOnly)
{
    graph.RemoveAllComponents();
    if (!legendOnly)
        AddChartDisplay(graph, parts.largest, split, parts.bErrorMode);
    GVGraphLegend* legend = AddChartLegend(graph, split, parts.entryWidth);
    graph.SetDoubleBuffering(FALSE);
    // Nothing hit-tests a picture served as a JPEG: no hit-test records are made.
    graph.SetFeedbackEnabled(FALSE);
    graph.m_fixedRect = RECT{0, 0, parts.size.width, parts.size.height};
    graph.m_useFixedRect = TRUE;
    graph.DrawGraph(dc, nullptr);
    return graph.DrawRanOutOfMemory() ? nullptr : legend;
}

// Draws the display over the legend, split at the usual line for the variable count; where
// the legend's rows do not fit below that line, the line moves up just enough for them. The
// rows are found by drawing the legend alone, so that the display is drawn once, at the line
// found. False when no canvas can be made or a draw runs out of memory.
bool DrawChart(GVGraph& graph, ChartCanvas& canvas, const ChartParts& parts, int variableCount)
{
    // The legend's rows are laid out by a draw; a second one at the moved line fits them
    // unless the legend's own area rounds differently, which a third one mends.
    constexpr int kMostLayouts = 3;
    double split = GetLegendSplitPercent(variableCount);
    for (int layout = 1;; ++layout) {
        // On a device of one pixel: the layout follows the chart's rectangle, not the
        // device's, and nothing of the legend is painted. A new device each time, as for the
        // picture.
        ChartCanvas layoutCanvas;
        if (!layoutCanvas.Create(1, 1))
            return false;
        GVGraphLegend* legend = DrawAtSplit(graph, layoutCanvas.GetDC(), parts, split, true);
        if (legend == nullptr)
            return false;
        const int overflow = LegendOverflow(*legend);
        if (overflow <= 0 || layout == kMostLayouts)
            break;
        split = GetSplitPercentAt(legend->GetRect()->GetLastDeviceRect().top - overflow, parts.size.height);
    }
    if (!canvas.Create(parts.size.width, parts.size.height))
        return false;
    return DrawAtSplit(graph, canvas.GetDC(), parts, split, false) != nullptr;
}

}  // namespace

CChartBuild CGraphletExtension::BuildChart(CString records, CString variables, CFile* file, int sizeCode, int maxRows,
                                           int dataMode, int divisor, BOOL bErrorMode, int errorCode)
{
    const bool errorMode = bErrorMode != FALSE;
    const ChartImageSize size = GetChartImageSize(sizeCode, errorMode);
    CBusyHold busy = CBusyHold::Take();
    if (!busy.Held())
        return CChartBuild::Refused();
    // From here the chart object holds this request's drawing; a failed build lets go of it
    // and gives the indicator back as it returns, a built one when its caller is done.
    CChartBuild built = CChartBuild::Built(std::move(busy), &m_graph);
    try {
        RowList rows = SplitText(records, "\n");
        const RowList names = SplitText(variables, "\n");
        const int variableCount = static_cast<int>(names.size());
        if (dataMode == 1)
            rows = DiffRecords(rows);
        else if (dataMode == 2)
            rows = DiffRecordsDivided(rows, divisor);
        const int largest = ReplotRows(m_graph, rows, names, {sizeCode, maxRows, errorMode});

        const ChartParts parts{size, largest, GetLegendEntryWidth(sizeCode, variableCount), errorMode};
        if (!DrawChart(m_graph, m_canvas, parts, variableCount))
            return CChartBuild::Failed();
        if (errorMode && !DrawErrorText(m_canvas.GetDC(), errorCode))
            return CChartBuild::Failed();
        if (!m_canvas.WriteJpeg(file))
            return CChartBuild::Failed();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "graphlet: the chart was not drawn: %s\n", e.what());
        return CChartBuild::Failed();
    } catch (CException* e) {
        char message[256] = {};
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
        std::fprintf(stderr, "graphlet: the chart was not drawn: %s\n", message);
        return CChartBuild::Failed();
    }
    return built;
}

void LetGoOfRequestChart(GVGraph& graph) noexcept
{
    graph.RemoveAllComponents();
    ForgetLargeRows(graph);
}

BOOL CGraphletExtension::BuildBusyImage(CFile* file)
{
    // Not drawn through a chart: the chart engine lets one chart of the process draw at a
    // time, and a draw of our own now would make the busy request's own chart draw nothing.
    // The error image's display and legend paint nothing but white paper, so the paper and
    // the two lines are the whole picture.
    try {
        ChartCanvas canvas;
        if (!canvas.Create(kErrorImageSize.width, kErrorImageSize.height))
            return FALSE;
        if (!DrawErrorText(canvas.GetDC(), CHART_ERR_MEMFILE_CREATE))
            return FALSE;
        return canvas.WriteJpeg(file) ? TRUE : FALSE;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "graphlet: the busy image was not drawn: %s\n", e.what());
    } catch (CException* e) {
        e->Delete();
        std::fprintf(stderr, "graphlet: the busy image was not drawn\n");
    }
    return FALSE;
}
