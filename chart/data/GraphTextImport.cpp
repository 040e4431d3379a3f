// The chart object filled from a table held in a text.
#include "chart/data/Graph.h"

#include "core/CLocale.h"
#include "core/OleDateTime.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

bool IsCellSeparator(char c) { return c == '\t' || c == ','; }
bool IsRowSeparator(char c) { return c == '\r' || c == '\n' || c == '|'; }

// Counters run over cells and rows of the text; a text of more than INT_MAX of them keeps
// the last number instead of overflowing.
void CountOn(int& n)
{
    if (n < INT_MAX)
        ++n;
}

// An index's automatic text: its digits in base 26 with A = 0 ... Z = 25, most significant
// first (0 A, 25 Z, 26 BA, 675 ZZ, 676 BAA).
std::string IndexLetters(int index)
{
    std::string letters;
    do {
        letters.insert(letters.begin(), static_cast<char>('A' + index % 26));
        index /= 26;
    } while (index > 0);
    return letters;
}

// How the cells that follow are taken.
enum class Mode {
    kDataRow,    // a data row after its first cell
    kHeaderRow,  // the index texts
    kRowStart,   // the first cell of a data row: its group text
    kPlain,      // a table without header row or group texts
};

// Where the import stands: the column of the next cell, the group that the next row's text
// names, the group that the next row's values go into, and how the next cell is taken.
struct ImportState {
    int column = 0;
    int row = 0;
    int group = 0;
    bool rowBegun = false;
    bool automaticTexts = false;
    Mode mode = Mode::kHeaderRow;
};

// A row ends: the counters move on to the next row, and the header row or a data row hands
// over to the next row's first cell.
void EndRow(ImportState& s)
{
    s.column = 0;
    if (s.rowBegun)
        CountOn(s.row);
    if (s.mode == Mode::kHeaderRow) {
        s.mode = Mode::kRowStart;
    } else if (s.rowBegun) {
        CountOn(s.group);
        if (s.mode == Mode::kDataRow)
            s.mode = Mode::kRowStart;
    }
    s.rowBegun = true;
}

// One cell of a row, taken by the mode: a value, a null item, an index text or a group text.
void TakeCell(GVGraph& graph, int kind, const CString& cell, double value, ImportState& s)
{
    switch (s.mode) {
    case Mode::kDataRow:
        if (kind == GVGraph::kValueCell) {
            graph.SetValue(s.column, s.group, value, FALSE);
        } else {
            if (kind == GVGraph::kEmptyCell)
                graph.SetValue(s.column, s.group, 0.0, FALSE);
            graph.GetDataCreate(s.column, s.group)->SetNull(TRUE);
        }
        CountOn(s.column);
        break;
    case Mode::kHeaderRow:
        if (kind != GVGraph::kEmptyCell) {
            graph.SetItemText(s.column, s.group, cell);
            if (kind == GVGraph::kTextCell)
                graph.GetDataCreate(s.column, s.group)->SetNull(TRUE);
        }
        CountOn(s.column);
        break;
    case Mode::kRowStart:
        // An empty first cell is used up without a text.
        if (kind != GVGraph::kEmptyCell)
            graph.SetGroupText(s.row, cell, TRUE);
        s.mode = Mode::kDataRow;
        break;
    case Mode::kPlain:
        if (kind == GVGraph::kValueCell)
            graph.SetValue(s.column, s.group, value, FALSE);
        else
            graph.GetDataCreate(s.column, s.group)->SetNull(TRUE);
        CountOn(s.column);
        break;
    }
}

// A table without texts of its own: groups are named by their numbers, indices by letters.
void NameAutomatically(GVGraph& graph)
{
    for (int g = 0; g < graph.GetGroupCount(); ++g)
        graph.SetGroupText(g, std::to_string(g).c_str(), TRUE);
    const int indices = graph.GetMaxItemCount();
    for (int i = 0; i < indices; ++i)
        graph.SetItemText(i, 0, IndexLetters(i).c_str());
}

}  // namespace

int GVGraph::ReadTextCell(LPCSTR text, CString& cell, int& pos, double* value)
{
    cell.Empty();
    if (text == nullptr || pos < 0 || pos == INT_MAX || text[pos] == '\0')
        return kTextEnd;
    if (IsCellSeparator(text[pos])) {
        ++pos;
        return kEmptyCell;
    }
    if (IsRowSeparator(text[pos])) {
        ++pos;
        if (pos < INT_MAX && text[pos] == '\n')
            ++pos;
        return kRowEnd;
    }
    int end = pos;
    while (end < INT_MAX && text[end] != '\0' && !IsCellSeparator(text[end]) && !IsRowSeparator(text[end]))
        ++end;
    cell = CString(text + pos, end - pos);
    pos = end < INT_MAX && IsCellSeparator(text[end]) ? end + 1 : end;

    // The number first, so "2001/08/20" is the value 2001. "inf" and "nan" are words here.
    // It is read as a double: in single precision a counter of more than seven digits could
    // lose its last ones.
    double number = 0.0;
    std::size_t at = 0;
    if (netglass::ScanDouble(cell.View(), at, number) && std::isfinite(number)) {
        if (value != nullptr)
            *value = number;
        return kValueCell;
    }
    COleDateTime date;
    if (date.ParseDateTime(cell, LOCALE_NOUSEROVERRIDE, LANG_USER_DEFAULT) && date.GetStatus() == COleDateTime::valid) {
        if (value != nullptr)
            *value = date.m_dt;
        return kValueCell;
    }
    return kTextCell;
}

void GVGraph::ParseText(LPCSTR text)
{
    // A chart without values is not cleared: the groups a host has prepared keep their
    // styles and texts, and the rows read go into them.
    if (!m_empty)
        ResetGraph();
    if (text == nullptr)
        text = "";

    ImportState state;
    CString cell;
    int pos = 0;
    double value = 0.0;
    int kind = ReadTextCell(text, cell, pos, &value);
    switch (kind) {
    case kValueCell:
        state.mode = Mode::kPlain;
        state.automaticTexts = true;
        SetValue(0, 0, value, FALSE);
        state.column = 1;
        state.rowBegun = true;
        break;
    case kEmptyCell: break;
    case kRowEnd:
    case kTextEnd:
        // The empty first line is group 0.
        state.mode = Mode::kPlain;
        state.automaticTexts = true;
        state.group = 1;
        state.rowBegun = true;
        break;
    default: m_annotations.SetText(1, cell); break;
    }

    while (kind != kTextEnd && (kind = ReadTextCell(text, cell, pos, &value)) != kTextEnd) {
        if (kind == kRowEnd)
            EndRow(state);
        else
            TakeCell(*this, kind, cell, value, state);
    }
    m_empty = FALSE;
    if (state.automaticTexts)
        NameAutomatically(*this);
}
