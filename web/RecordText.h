#pragma once
// The record transforms: the texts that the WMI reader delivers (the variable list, one name a
// line, and the record list, one poll a line, newest first: "time,value,value,...") split into
// rows and fields, turned into differences between consecutive polls, and the poll time turned
// into an axis label. Pure functions over text; they touch no shared state.
#include "core/CString.h"

#include <string>
#include <string_view>
#include <vector>

// An ordered list of texts: the rows of a record list or the fields of one row.
using RowList = std::vector<CString>;

// Splits text at its line breaks; with the separator "," it splits at commas and line breaks
// alike. Always gives at least one element: the rest after the last break, even when empty.
RowList SplitText(const CString& text, const CString& separator);

// The change between consecutive polls, newest row first: row i of the result is the change
// from poll i+1 to poll i field by field (DiffRow), carrying poll i's time, and the list ends
// with one empty element. A single poll (a list of that row and an empty element) gives its time followed
// by one empty field per value. The walk stops at the first empty row.
RowList DiffRecords(const RowList& rows);

// As DiffRecords, with every non-zero difference divided by divisor (truncating toward zero);
// a divisor of 0 leaves the differences undivided.
RowList DiffRecordsDivided(const RowList& rows, int divisor);

// One difference row from the fields of a newer and an older row: the newer row's time, then
// per value field the change, all separated by commas. The change is the absolute difference
// as a counter that may have wrapped sees it: modulo 2^32 when both values fit in 32 bits
// (4294966000 to 204 is 1500), modulo 2^64 when either does not (a 64-bit counter), read as a
// signed number; the half-range difference (-2147483648, or -2^63) gives 0. A gauge's change is
// its plain absolute difference (100 to 90 is 10). Fields are read as atoi reads them (an
// empty or non-numeric field counts as 0), numbers past 64 bits as the nearest 64-bit end. A
// field that the older row lacks gives an empty field (no difference can be formed).
CString DiffRow(const RowList& newer, const RowList& older);

// As DiffRow, with each change above 0 divided by divisor, truncating toward zero (0: undivided).
CString DiffRowDivided(const RowList& newer, const RowList& older, int divisor);

// The axis label of a datetime "yyyymmddHHMMSS.ffffff+zzz": "yyyy/m/d\n HH:MM:SS" with the
// leading zero of month and day dropped. Only the text before the first '.' is used; a text
// without '.' gives "//\n ::", and missing characters contribute nothing.
CString FormatTimeLabel(std::string_view datetime);
// The same label written over `label`, whose room is used again.
void FormatTimeLabel(std::string_view datetime, std::string& label);
