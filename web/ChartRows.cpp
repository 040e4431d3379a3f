#include "web/ChartRows.h"

#include "chart/Graph.h"
#include "chart/GraphData.h"
#include "core/Numeric.h"
#include "web/ChartLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Symbol source 3 with line style 4 in the low half of an item's type word.
constexpr int kItemTypeLow = 0x0324;
constexpr double kItemSymbolSize = 0.7;
constexpr int kUserSizes = 0x40000000;
constexpr COLORREF kErrorItemColor = 0xFFFFFF;

void StyleItem(GVGraphData* item, int series, bool bErrorMode)
{
    GVGraphStyle* style = item->GetStyle();
    style->m_name = "CIRCLE";
    style->m_typeWord = static_cast<int>((static_cast<unsigned>(style->m_typeWord) & 0xFFFF0000u) | kItemTypeLow);
    const COLORREF color = bErrorMode ? kErrorItemColor : GetSeriesColor(series);
    style->m_lineColor = color;
    style->m_fillColor = color;
    style->m_sizeY = kItemSymbolSize;
    style->m_sizeX = kItemSymbolSize;
    style->m_lineWidth = 1;
    style->m_flagWord |= kUserSizes;
}

CString SeriesText(const RowList& variables, int series, double value, int sizeCode)
{
    const CString name = static_cast<std::size_t>(series) < variables.size() ? variables[series] : CString();
    if (sizeCode == 1 || sizeCode == 2)
        return name;
    CString text;
    text.Format("%s::%.f", name.GetString(), value);
    return text;
}

}  // namespace

int PlotRows(GVGraph& graph, const RowList& rows, const RowList& variables, const ChartRowsOptions& options)
{
    int largest = 0;
    int x = 0;
    // Element 0 is the newest record: it is never plotted.
    for (std::size_t i = rows.size(); i > 1 && x < options.maxRows; ++x) {
        --i;
        const bool lastPlotted = i == 1 || x == options.maxRows - 1;
        const RowList fields = SplitText(rows[i], ",");
        for (std::size_t k = 1; k < fields.size(); ++k) {
            const int series = static_cast<int>(k - 1);
            // An empty or non-numeric field reads as 0; a text such as "nan" or "inf" reads as a
            // value no axis can show: the item stays null and the value counts for nothing.
            const double value = std::atof(fields[k].GetString());
            graph.SetValue(x, series, value, FALSE);
            if (std::isfinite(value))
                largest = std::max(largest, netglass::TruncToInt(value));
            StyleItem(graph.GetData(x, series), series, options.bErrorMode);
            if (lastPlotted)
                graph.SetGroupText(series, SeriesText(variables, series, value, options.sizeCode), TRUE);
        }
        const CString label = options.bErrorMode ? CString() : FormatTimeLabel(fields[0]);
        // Where series 0 has no item at x, this is the chart's stand-by item: the label goes.
        graph.GetData(x, 0)->SetAnnotation(label, FALSE, 1);
    }
    return largest;
}
