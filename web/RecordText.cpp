#include "web/RecordText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace {

// A reading of a field: wide enough for every value of a 32- or 64-bit counter and of a signed
// 64-bit gauge, and for the difference of any two of them.
using Wide = __int128;

// The range a field is read into: the lowest signed and the highest unsigned 64-bit value.
constexpr Wide kLowestReading = -(Wide{1} << 63);
constexpr Wide kHighestReading = (Wide{1} << 64) - 1;

// Reads a field as the runtime's atoi does (leading white space, an optional sign, then
// digits; anything else ends the number, no digits give 0), but into the range of a 64-bit
// counter or gauge instead of an int: a number past that range reads as its nearest end.
Wide ReadCounter(const CString& field)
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
    const Wide limit = negative ? -kLowestReading : kHighestReading;
    Wide magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(limit, magnitude * 10 + (text[i] - '0'));
    return negative ? -magnitude : magnitude;
}

// Whether a 32-bit counter could show this reading, read as a signed or as an unsigned int.
bool FitsIn32Bits(Wide reading)
{
    return reading >= std::numeric_limits<std::int32_t>::min() && reading <= std::numeric_limits<std::uint32_t>::max();
}

// The change between two readings of one variable, as a counter that may have wrapped sees
// it: the difference modulo the counter's range, read as a signed number, then its absolute
// value. Half the range is as far one way round the counter as the other, so that difference
// has the size of half the range (2^31, or 2^63). A gauge's change is the same absolute
// difference (100 to 90 gives 10).
//
// Two readings that both fit in 32 bits are taken modulo 2^32, so a 32-bit counter that wraps
// (4,294,966,000 to 204) changes by 1,500 and not by about 4.29e9. When either reading does not
// fit, the pair is taken modulo 2^64: a 32-bit counter never shows such a reading, so the pair
// is a 64-bit counter's (or a wide gauge's), which changes exactly when it grows past 2^32
// (4,294,967,000 to 4,294,968,000 gives 1,000) and when it wraps at 2^64, where a 32-bit rule
// would drop every whole 2^32 of the change. A 64-bit counter whose two readings both lie
// below 2^32 and differ by 2^31 or more cannot be told from a wrapped 32-bit one; it is read as
// the latter.
std::uint64_t CounterChange(Wide newer, Wide older)
{
    const Wide difference = newer - older;
    if (FitsIn32Bits(newer) && FitsIn32Bits(older)) {
        const auto d = static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(difference)));
        return static_cast<std::uint64_t>(d < 0 ? -d : d);
    }
    const auto d = static_cast<std::uint64_t>(difference);
    // The two's-complement negation in unsigned arithmetic: 2^63 stays 2^63, its own opposite.
    return d > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? ~d + 1 : d;
}

void AppendNumber(CString& out, bool negative, std::uint64_t magnitude)
{
    char digits[24] = {};
    if (negative && magnitude != 0)
        out += '-';
    std::to_chars(digits, digits + sizeof digits - 1, magnitude);
    out += digits;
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
        // An empty field counts as 0. A change is a size of at most 2^63; a negative divisor
        // makes it negative, truncated toward zero.
        std::uint64_t change = CounterChange(ReadCounter(newer[j]), ReadCounter(older[j]));
        if (divisor != 0)
            change /= static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(divisor)));
        AppendNumber(result, divisor < 0, change);
    }
    return result;
}

template <class RowDiff> RowList DiffAll(const RowList& rows, RowDiff diff)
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
    return DiffAll(rows, [divisor](const RowList& a, const RowList& b) { return DiffRowDivided(a, b, divisor); });
}

CString DiffRow(const RowList& newer, const RowList& older) { return DiffFields(newer, older, 0); }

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
