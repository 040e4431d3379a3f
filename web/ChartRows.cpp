#include "web/ChartRows.h"

#include "chart/Graph.h"
#include "chart/GraphData.h"
#include "chart/GraphDataList.h"
#include "core/CLocale.h"
#include "core/Numeric.h"
#include "web/ChartLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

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

// The rows PlotRows visits, oldest first: from the last element back to the second, at most
// maxRows of them.
template <class Visit>
void ForEachPlottedRow(const RowList& rows, int maxRows, Visit visit)
{
    int x = 0;
    for (std::size_t i = rows.size(); i > 1 && x < maxRows; ++x) {
        --i;
        visit(x, rows[i].View(), i == 1 || x == maxRows - 1);
    }
}

// The fields of a record row where they lie: the poll time, then each value's text.
class RowFields {
public:
    explicit RowFields(std::string_view row) : m_row(row), m_end(row.find(',')) {}

    std::string_view Time() const { return m_row.substr(0, m_end); }
    // The next value's text; false after the last.
    bool NextValue(std::string_view& value)
    {
        if (m_end == std::string_view::npos)
            return false;
        const std::size_t start = m_end + 1;
        m_end = m_row.find(',', start);
        value = m_row.substr(start, m_end == std::string_view::npos ? std::string_view::npos : m_end - start);
        return true;
    }

private:
    std::string_view m_row;
    std::size_t m_end;
};

// A field read as the runtime's atof reads it in the C locale: white space, a number, and
// whatever follows ignored; no number reads as 0.
double FieldValue(std::string_view field)
{
    double value = 0.0;
    std::size_t pos = 0;
    return netglass::ScanDouble(field, pos, value) ? value : 0.0;
}

int ValueCount(std::string_view row)
{
    return netglass::ClampToInt(static_cast<std::int64_t>(std::count(row.begin(), row.end(), ',')));
}

// True when graph holds exactly the groups and items that plotting the rows into an empty
// chart makes: a group per value of the longest row, and in group s items up to the last row
// with a value for s (the rows before it without one get null items).
bool ChartHoldsTheRowsShape(GVGraph& graph, const RowList& rows, int maxRows)
{
    std::vector<int> counts;  // items per group
    ForEachPlottedRow(rows, maxRows, [&](int x, std::string_view row, bool) {
        const int values = ValueCount(row);
        if (static_cast<std::size_t>(values) > counts.size())
            counts.resize(static_cast<std::size_t>(values));
        for (int s = 0; s < values; ++s)
            counts[static_cast<std::size_t>(s)] = x + 1;
    });
    if (graph.GetGroupCount() != static_cast<int>(counts.size()))
        return false;
    std::size_t s = 0;
    for (POSITION pos = graph.GetFirstGroupPosition(); pos != nullptr; ++s) {
        GVGraphDataList* group = graph.GetNextGroup(pos);
        if (group->IsDynamic() || group->GetCount() != counts[s])
            return false;
    }
    return true;
}

}  // namespace

void ReadyChartForRows(GVGraph& graph, const RowList& rows, int maxRows)
{
    if (!ChartHoldsTheRowsShape(graph, rows, maxRows)) {
        graph.ClearData();
        return;
    }
    // The same groups and items as the last chart: each goes back to a new one's state, so the
    // picture is the one a fresh chart would give.
    for (POSITION pos = graph.GetFirstGroupPosition(); pos != nullptr;)
        graph.GetNextGroup(pos)->ResetItems();
    graph.ResetGroupCursor();
}

int PlotRows(GVGraph& graph, const RowList& rows, const RowList& variables, const ChartRowsOptions& options)
{
    int largest = 0;
    // Element 0 is the newest record: it is never plotted.
    ForEachPlottedRow(rows, options.maxRows, [&](int x, std::string_view row, bool lastPlotted) {
        RowFields fields(row);
        std::string_view field;
        bool hasValues = false;
        for (int series = 0; fields.NextValue(field); ++series) {
            hasValues = true;
            // An empty or non-numeric field reads as 0; a text such as "nan" or "inf" reads as a
            // value no axis can show: the item stays null and the value counts for nothing.
            const double value = FieldValue(field);
            graph.SetValue(x, series, value, FALSE);
            if (std::isfinite(value))
                largest = std::max(largest, netglass::TruncToInt(value));
            StyleItem(graph.GetData(x, series), series, options.bErrorMode);
            if (lastPlotted)
                graph.SetGroupText(series, SeriesText(variables, series, value, options.sizeCode), TRUE);
        }
        // A row without values makes no item at x, so in an empty chart its label would go to
        // the stand-by item, which keeps nothing; a chart made ready may hold an item there.
        if (hasValues) {
            const CString label = options.bErrorMode ? CString() : FormatTimeLabel(fields.Time());
            graph.GetData(x, 0)->SetAnnotation(label, FALSE, 1);
        }
    });
    return largest;
}
