#include "web/RecordText.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Wide enough for the difference of any two 64-bit counters and its sign.
using Wide = __int128;

// Reads a field as the runtime's atoi does (leading white space, an optional sign, then
// digits; anything else ends the number, no digits give 0), into 64 bits of magnitude.
// A magnitude past 64 bits stays at the largest one rather than wrapping.
Wide ParseCounter(const CString& field)
{
    const std::string_view text = field.View();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (magnitude > (kMax - digit) / 10) {
            magnitude = kMax;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    const Wide value = static_cast<Wide>(magnitude);
    return negative ? -value : value;
}

void AppendWide(CString& out, Wide value)
{
    char digits[48];
    int n = 0;
    const bool negative = value < 0;
    unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value)
                                           : static_cast<unsigned __int128>(value);
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        out += '-';
    while (n > 0)
        out += digits[--n];
}

// The shared walk of DiffRow and DiffRowDivided; divisor 0 means undivided.
CString DiffFields(const RowList& newer, const RowList& older, int divisor)
{
    if (newer.empty())
        return CString();
    CString result = newer[0];
    for (std::size_t j = 1; j < newer.size(); ++j) {
        result += ',';
        if (j >= older.size())
            continue;  // the older poll lacks this variable: nothing to difference against
        const Wide a = newer[j].IsEmpty() ? 0 : ParseCounter(newer[j]);
        const Wide b = older[j].IsEmpty() ? 0 : ParseCounter(older[j]);
        Wide d = a - b;
        if (d < 0)
            d = -d;
        if (divisor != 0 && d > 0)
            d /= divisor;
        AppendWide(result, d);
    }
    return result;
}

template <class RowDiff>
RowList DiffAll(const RowList& rows, RowDiff diff)
{
    RowList result;
    if (rows.size() == 2 && rows[1].IsEmpty()) {
        // One poll has nothing to difference against: its time and an empty field per value.
        const RowList fields = SplitText(rows[0], ",");
        CString row = fields[0];
        for (std::size_t j = 1; j < fields.size(); ++j)
            row += ',';
        result.push_back(row);
        result.push_back(CString());
        return result;
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].IsEmpty() || rows[i + 1].IsEmpty())
            break;
        result.push_back(diff(SplitText(rows[i], ","), SplitText(rows[i + 1], ",")));
    }
    result.push_back(CString());
    return result;
}

}  // namespace

RowList SplitText(const CString& text, const CString& separator)
{
    const bool commas = separator == ",";
    const std::string_view view = text.View();
    RowList result;
    std::size_t start = 0;
    for (std::size_t i = 0; i < view.size(); ++i) {
        if (view[i] == '\n' || (commas && view[i] == ',')) {
            result.emplace_back(view.substr(start, i - start));
            start = i + 1;
        }
    }
    result.emplace_back(view.substr(start));
    return result;
}

RowList DiffRecords(const RowList& rows)
{
    return DiffAll(rows, [](const RowList& a, const RowList& b) { return DiffRow(a, b); });
}

RowList DiffRecordsDivided(const RowList& rows, int divisor)
{
    return DiffAll(rows, [divisor](const RowList& a, const RowList& b) {
        return DiffRowDivided(a, b, divisor);
    });
}

CString DiffRow(const RowList& newer, const RowList& older)
{
    return DiffFields(newer, older, 0);
}

CString DiffRowDivided(const RowList& newer, const RowList& older, int divisor)
{
    return DiffFields(newer, older, divisor);
}

void FormatTimeLabel(std::string_view datetime, std::string& label)
{
    const std::size_t dot = datetime.find('.');
    const std::string_view s = dot != std::string_view::npos ? datetime.substr(0, dot) : std::string_view();
    // A part past the end of the text is shorter, or empty.
    auto part = [&s](std::size_t first, std::size_t count) {
        return first < s.size() ? s.substr(first, count) : std::string_view();
    };
    // Month and day drop a leading zero: "07" shows as "7", "12" stays "12".
    auto dropZero = [&](std::size_t first) {
        return first < s.size() && s[first] == '0' ? part(first + 1, 1) : part(first, 2);
    };
    label.clear();
    label += part(0, 4);
    label += '/';
    label += dropZero(4);
    label += '/';
    label += dropZero(6);
    label += "\n ";
    label += part(8, 2);
    label += ':';
    label += part(10, 2);
    label += ':';
    label += part(12, 2);
}

CString FormatTimeLabel(std::string_view datetime)
{
    std::string label;
    label.reserve(20);
    FormatTimeLabel(datetime, label);
    return CString(std::move(label));
}
