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
    kDataRow,   // a data row after its first cell
    kHeaderRow, // the index texts
    kRowStart,  // the first cell of a data row: its group text
    kPlain,     // a table without header row or group texts
};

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
    double number = 0.0;
    std::size_t at = 0;
    if (netglass::ScanDouble(cell.View(), at, number) && std::isfinite(number)) {
        if (value != nullptr)
            *value = number;
        return kValueCell;
    }
    COleDateTime date;
    if (date.ParseDateTime(cell, LOCALE_NOUSEROVERRIDE, LANG_USER_DEFAULT) &&
        date.GetStatus() == COleDateTime::valid) {
        if (value != nullptr)
            *value = date.m_dt;
        return kValueCell;
    }
    return kTextCell;
}

void GVGraph::ParseText(LPCSTR text)
{
    // Only the rows read are left, also where earlier groups held no value.
    if (!m_empty)
        ResetGraph();
    else
        ClearData();
    if (text == nullptr)
        text = "";

    int column = 0;
    int row = 0;    // the group that the next row's text names
    int group = 0;  // the group that the next row's values go into
    bool rowBegun = false;
    bool automaticTexts = false;
    Mode mode = Mode::kHeaderRow;
    CString cell;
    int pos = 0;
    double value = 0.0;

    int kind = ReadTextCell(text, cell, pos, &value);
    switch (kind) {
    case kValueCell:
        mode = Mode::kPlain;
        automaticTexts = true;
        SetValue(0, 0, value, FALSE);
        column = 1;
        rowBegun = true;
        break;
    case kEmptyCell:
        break;
    case kRowEnd:
    case kTextEnd:
        // The empty first line is group 0.
        mode = Mode::kPlain;
        automaticTexts = true;
        group = 1;
        rowBegun = true;
        break;
    default:
        m_annotations.SetText(1, cell);
        break;
    }

    while (kind != kTextEnd && (kind = ReadTextCell(text, cell, pos, &value)) != kTextEnd) {
        if (kind == kRowEnd) {
            column = 0;
            if (rowBegun)
                CountOn(row);
            if (mode == Mode::kHeaderRow) {
                mode = Mode::kRowStart;
            } else if (rowBegun) {
                CountOn(group);
                if (mode == Mode::kDataRow)
                    mode = Mode::kRowStart;
            }
            rowBegun = true;
            continue;
        }
        switch (mode) {
        case Mode::kDataRow:
            if (kind == kValueCell) {
                SetValue(column, group, value, FALSE);
            } else {
                if (kind == kEmptyCell)
                    SetValue(column, group, 0.0, FALSE);
                GetDataCreate(column, group)->SetNull(TRUE);
            }
            CountOn(column);
            break;
        case Mode::kHeaderRow:
            if (kind != kEmptyCell) {
                SetItemText(column, group, cell);
                if (kind == kTextCell)
                    GetDataCreate(column, group)->SetNull(TRUE);
            }
            CountOn(column);
            break;
        case Mode::kRowStart:
            // An empty first cell is used up without a text.
            if (kind != kEmptyCell)
                SetGroupText(row, cell, TRUE);
            mode = Mode::kDataRow;
            break;
        case Mode::kPlain:
            if (kind == kValueCell)
                SetValue(column, group, value, FALSE);
            else
                GetDataCreate(column, group)->SetNull(TRUE);
            CountOn(column);
            break;
        }
    }
    m_empty = FALSE;

    if (!automaticTexts)
        return;
    for (int g = 0; g < GetGroupCount(); ++g)
        SetGroupText(g, std::to_string(g).c_str(), TRUE);
    const int indices = GetMaxItemCount();
    for (int i = 0; i < indices; ++i)
        SetItemText(i, 0, IndexLetters(i).c_str());
}
