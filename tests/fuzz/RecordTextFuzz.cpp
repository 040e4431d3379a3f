// The record transforms on arbitrary record and variable texts, the way the chart builder
// runs them: the record list and the variable list split into rows, differences with and
// without a divisor, the rows plotted into a chart with their time labels and series texts.
//
//   input: mode byte | divisor (2 bytes) | rows to plot (1 byte) | records NUL variables
//
// Every split gives one element more than it has breaks, a difference list is never longer
// than the record list, a difference row has the newer row's fields, and a time label holds
// at most its twenty characters.
#include "chart/data/Graph.h"
#include "fuzz/FuzzExpect.h"
#include "web/ChartRows.h"
#include "web/RecordText.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

using netglass::fuzz::Expect;

namespace {

RowList CheckedSplit(const CString& text, const CString& separator)
{
    const RowList parts = SplitText(text, separator);
    const std::string_view view = text.View();
    std::size_t breaks = static_cast<std::size_t>(std::count(view.begin(), view.end(), '\n'));
    if (separator == ",")
        breaks += static_cast<std::size_t>(std::count(view.begin(), view.end(), ','));
    Expect(parts.size() == breaks + 1);
    return parts;
}

void CheckDifferences(const RowList& rows, const RowList& diffs)
{
    Expect(!diffs.empty() && diffs.size() <= rows.size() && diffs.back().IsEmpty());
    for (std::size_t i = 0; i + 1 < diffs.size(); ++i)
        Expect(CheckedSplit(diffs[i], ",").size() == CheckedSplit(rows[i], ",").size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int mode = data[0] % 3;
    const bool errorMode = (data[0] & 0x80) != 0;
    const int divisor = data[1] | data[2] << 8;
    const int maxRows = data[3];
    const std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::size_t nul = rest.find('\0');
    const CString records(rest.substr(0, nul));
    const CString variables(nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1));

    RowList rows = CheckedSplit(records, "\n");
    const RowList names = CheckedSplit(variables, "\n");
    if (mode == 1) {
        const RowList diffs = DiffRecords(rows);
        CheckDifferences(rows, diffs);
        rows = diffs;
    } else if (mode == 2) {
        const RowList diffs = DiffRecordsDivided(rows, divisor);
        CheckDifferences(rows, diffs);
        rows = diffs;
    }
    for (const CString& row : rows)
        Expect(FormatTimeLabel(CheckedSplit(row, ",")[0].View()).GetLength() <= 20);

    GVGraph graph;
    PlotRows(graph, rows, names, {1 + data[0] / 3 % 5, maxRows, errorMode});
    return 0;
}
