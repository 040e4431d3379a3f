#include "web/ChartRows.h"

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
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

constexpr double kItemSymbolSize = 0.7;
constexpr COLORREF kErrorItemColor = 0xFFFFFF;
// The annotation that holds an item's X label.
constexpr int kTimeLabelId = 1;

void StyleItem(GVGraphData* item, int series, bool bErrorMode)
{
    GVGraphStyle* style = item->GetStyle();
    style->m_name = "CIRCLE";
    // A line in the series colour with the wiget named above, filled in the same colour.
    style->SetShapeCode(GVShape::kNamedWigets);
    style->SetFillKind(GVFill::kItemSolid);
    style->SetLineKind(GVLineKind::kLineColor);
    const COLORREF color = bErrorMode ? kErrorItemColor : GetSeriesColor(series);
    style->m_lineColor = color;
    style->m_fillColor = color;
    style->m_sizeY = kItemSymbolSize;
    style->m_sizeX = kItemSymbolSize;
    style->m_lineWidth = 1;
    style->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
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
template <class Visit> void ForEachPlottedRow(const RowList& rows, int maxRows, Visit visit)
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
// one get null items). Items per group.
std::vector<int> ShapeOfRows(const RowList& rows, int maxRows)
{
    std::vector<int> itemCounts;
    ForEachPlottedRow(rows, maxRows, [&](int x, std::string_view row, bool) {
        const int values = ValueCount(row);
        if (static_cast<std::size_t>(values) > itemCounts.size())
            itemCounts.resize(static_cast<std::size_t>(values));
        for (int s = 0; s < values; ++s)
            itemCounts[static_cast<std::size_t>(s)] = x + 1;
    });
    return itemCounts;
}

bool ChartHoldsShape(GVGraph& graph, const std::vector<int>& itemCounts)
{
    if (graph.GetGroupCount() != static_cast<int>(itemCounts.size()))
        return false;
    std::size_t s = 0;
    for (POSITION pos = graph.GetFirstGroupPosition(); pos != nullptr; ++s) {
        GVGraphDataList* group = graph.GetNextGroup(pos);
        if (group->IsDynamic() || group->GetCount() != itemCounts[s])
            return false;
    }
    return true;
}

// The items of a chart being plotted, reached group by group in index order. Items are made
// as the rows need them, or, for a chart of the rows' shape (itemCounts), taken in place: each
// goes back to a new one's state as it is reached, and the time label of a reused item is
// overwritten where it lies instead of removed and made anew.
class ItemCursor {
public:
    ItemCursor(GVGraph& graph, const std::vector<int>* itemCounts) : m_graph(graph), m_itemCounts(itemCounts)
    {
        if (m_itemCounts == nullptr)
            return;
        for (POSITION pos = graph.GetFirstGroupPosition(); pos != nullptr;) {
            GVGraphDataList* group = graph.GetNextGroup(pos);
            group->ResetOwnState();
            m_groups.push_back(group);
            m_next.push_back(group->GetHeadPosition());
        }
        graph.ResetGroupCursor();
    }

    // The item of series at x, in a new item's state but for a time label kept to be written.
    GVGraphData* Item(int x, int series)
    {
        const auto s = static_cast<std::size_t>(series);
        if (m_itemCounts == nullptr) {
            // Each value is written through its group, whose cursor finds the item at the
            // next index in one step.
            if (s == m_groups.size())
                m_groups.push_back(m_graph.GetGroup(series, TRUE));
            return m_groups[s]->GetItem(static_cast<unsigned>(x), TRUE);
        }
        auto* item = static_cast<GVGraphData*>(m_groups[s]->GetNext(m_next[s]));
        if (series == 0)
            item->ResetForText(kTimeLabelId);
        else
            item->Reset();
        return item;
    }

    // After the values of a row at x: a reused item of the later series that the row has no
    // value for goes back to a new one's state, as a null item the row leaves in a gap.
    void EndRow(int x, int values)
    {
        if (m_itemCounts == nullptr)
            return;
        for (std::size_t s = static_cast<std::size_t>(values); s < m_groups.size(); ++s) {
            if (x < (*m_itemCounts)[s])
                static_cast<GVGraphData*>(m_groups[s]->GetNext(m_next[s]))->Reset();
        }
    }

private:
    GVGraph& m_graph;
    const std::vector<int>* m_itemCounts;
    std::vector<GVGraphDataList*> m_groups;  // in series order
    std::vector<POSITION> m_next;            // per group, the node of the next index
};

int Plot(GVGraph& graph, const RowList& rows, const RowList& variables, const ChartRowsOptions& options,
         const std::vector<int>* reusedShape)
{
    int largest = 0;
    ItemCursor items(graph, reusedShape);
    std::string label;  // one buffer for every time label
    // Element 0 is the newest record: it is never plotted.
    ForEachPlottedRow(rows, options.maxRows, [&](int x, std::string_view row, bool lastPlotted) {
        RowFields fields(row);
        std::string_view field;
        GVGraphData* labelled = nullptr;
        int series = 0;
        for (; fields.NextValue(field); ++series) {
            // An empty or non-numeric field reads as 0; a text such as "nan" or "inf" reads as a
            // value no axis can show: the item stays null and the value counts for nothing.
            const double value = FieldValue(field);
            GVGraphData* item = items.Item(x, series);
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
        items.EndRow(x, series);
        // A row without values makes no item at x, so in an empty chart its label would go to
        // the stand-by item, which keeps nothing.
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

}  // namespace

int PlotRows(GVGraph& graph, const RowList& rows, const RowList& variables, const ChartRowsOptions& options)
{
    return Plot(graph, rows, variables, options, nullptr);
}

int ReplotRows(GVGraph& graph, const RowList& rows, const RowList& variables, const ChartRowsOptions& options)
{
    const std::vector<int> shape = ShapeOfRows(rows, options.maxRows);
    if (!ChartHoldsShape(graph, shape)) {
        graph.ClearData();
        return Plot(graph, rows, variables, options, nullptr);
    }
    return Plot(graph, rows, variables, options, &shape);
}

void ForgetLargeRows(GVGraph& graph)
{
    std::int64_t items = 0;
    for (POSITION pos = graph.GetFirstGroupPosition(); pos != nullptr;)
        items += graph.GetNextGroup(pos)->GetCount();
    if (items > kMostKeptItems)
        graph.ClearData();
}
