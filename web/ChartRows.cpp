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
#include <string>
#include <string_view>
#include <vector>

namespace {

// Symbol source 3 with line style 4 in the low half of an item's type word.
constexpr int kItemTypeLow = 0x0324;
constexpr double kItemSymbolSize = 0.7;
constexpr int kUserSizes = 0x40000000;
constexpr COLORREF kErrorItemColor = 0xFFFFFF;
// The annotation that holds an item's X label.
constexpr int kTimeLabelId = 1;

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

// The shape that plotting rows into an empty chart makes: a group per value of the longest
// row, and in group s items up to the last row with a value for s (the rows before it without
// one get null items); and for each index whether its row has values, which labels its item
// of group 0.
struct RowsShape {
    std::vector<int> itemCounts;  // per group
    std::vector<bool> labelled;   // per index
};

RowsShape ShapeOfRows(const RowList& rows, int maxRows)
{
    RowsShape shape;
    ForEachPlottedRow(rows, maxRows, [&](int x, std::string_view row, bool) {
        const int values = ValueCount(row);
        shape.labelled.push_back(values > 0);
        if (static_cast<std::size_t>(values) > shape.itemCounts.size())
            shape.itemCounts.resize(static_cast<std::size_t>(values));
        for (int s = 0; s < values; ++s)
            shape.itemCounts[static_cast<std::size_t>(s)] = x + 1;
    });
    return shape;
}

bool ChartHoldsShape(GVGraph& graph, const RowsShape& shape)
{
    if (graph.GetGroupCount() != static_cast<int>(shape.itemCounts.size()))
        return false;
    std::size_t s = 0;
    for (POSITION pos = graph.GetFirstGroupPosition(); pos != nullptr; ++s) {
        GVGraphDataList* group = graph.GetNextGroup(pos);
        if (group->IsDynamic() || group->GetCount() != shape.itemCounts[s])
            return false;
    }
    return true;
}

}  // namespace

void ReadyChartForRows(GVGraph& graph, const RowList& rows, int maxRows)
{
    const RowsShape shape = ShapeOfRows(rows, maxRows);
    if (!ChartHoldsShape(graph, shape)) {
        graph.ClearData();
        return;
    }
    // The same groups and items as the last chart: each goes back to a new one's state, so the
    // picture is the one a fresh chart would give. A label that PlotRows writes again stays
    // where it is, to be overwritten.
    bool labelGroup = true;
    for (POSITION pos = graph.GetFirstGroupPosition(); pos != nullptr; labelGroup = false) {
        GVGraphDataList* group = graph.GetNextGroup(pos);
        group->ResetOwnState();
        std::size_t x = 0;
        for (POSITION item = group->GetHeadPosition(); item != nullptr; ++x) {
            auto* data = static_cast<GVGraphData*>(group->GetNext(item));
            if (labelGroup && shape.labelled[x])
                data->ResetForText(kTimeLabelId);
            else
                data->Reset();
        }
    }
    graph.ResetGroupCursor();
}

int PlotRows(GVGraph& graph, const RowList& rows, const RowList& variables, const ChartRowsOptions& options)
{
    int largest = 0;
    // The groups met so far, in series order: each value is written through its group, whose
    // cursor finds the item at the next index in one step.
    std::vector<GVGraphDataList*> groups;
    std::string label;  // one buffer for every time label
    // Element 0 is the newest record: it is never plotted.
    ForEachPlottedRow(rows, options.maxRows, [&](int x, std::string_view row, bool lastPlotted) {
        RowFields fields(row);
        std::string_view field;
        GVGraphData* labelled = nullptr;
        for (int series = 0; fields.NextValue(field); ++series) {
            if (static_cast<std::size_t>(series) == groups.size())
                groups.push_back(graph.GetGroup(series, TRUE));
            // An empty or non-numeric field reads as 0; a text such as "nan" or "inf" reads as a
            // value no axis can show: the item stays null and the value counts for nothing.
            const double value = FieldValue(field);
            GVGraphData* item = groups[static_cast<std::size_t>(series)]->GetItem(static_cast<unsigned>(x), TRUE);
            item->SetValue(value);
            graph.m_empty = FALSE;
            if (std::isfinite(value))
                largest = std::max(largest, netglass::TruncToInt(value));
            StyleItem(item, series, options.bErrorMode);
            if (series == 0)
                labelled = item;
            if (lastPlotted)
                graph.SetGroupText(series, SeriesText(variables, series, value, options.sizeCode), TRUE);
        }
        // A row without values makes no item at x, so in an empty chart its label would go to
        // the stand-by item, which keeps nothing; a chart made ready may hold an item there.
        if (labelled != nullptr) {
            if (options.bErrorMode)
                label.clear();
            else
                FormatTimeLabel(fields.Time(), label);
            labelled->SetAnnotation(label.c_str(), FALSE, kTimeLabelId);
        }
    });
    return largest;
}
