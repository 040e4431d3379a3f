/*
 * Converts between CIM date-time text and microseconds since 1970 in UTC. Parsing checks the
 * layout, then the field ranges, then turns the date into a day count and subtracts the offset;
 * formatting adds the offset and runs the same calendar arithmetic backwards. Both directions
 * count years from March, which puts the leap day at the end of a year.
 */
#include "wmi/CimDateTime.h"

#include <cstdio>

namespace netglass {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // January and February belong to the previous March-based year.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: y = -1
    // gives era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, this formula yields the days before each month; 1 January is day 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. For that date era
    // 4 gives 584388 and doe is 135080, so the result is 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out the leap days, so that the last day of a 4, 100 or 400 year cycle
    // does not spill into the next year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 0 to 9 are March to December; 10 and 11 are January and February, which fall in the
    // next calendar year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

int DaysInMonth(std::int64_t y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// The value of `count` decimal digits at `pos`, or -1 when one of them is not a digit.
std::int64_t Digits(std::string_view text, std::size_t pos, std::size_t count)
{
    std::int64_t value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> CimDateTimeToUtcMicros(std::string_view text)
{
    // The length test comes first, as it keeps every fixed index below in bounds.
    if (text.size() != 25 || text[14] != '.' || (text[21] != '+' && text[21] != '-'))
        return std::nullopt;
    const std::int64_t year = Digits(text, 0, 4);
    const std::int64_t month = Digits(text, 4, 2);
    const std::int64_t day = Digits(text, 6, 2);
    const std::int64_t hour = Digits(text, 8, 2);
    const std::int64_t minute = Digits(text, 10, 2);
    const std::int64_t second = Digits(text, 12, 2);
    const std::int64_t micros = Digits(text, 15, 6);
    const std::int64_t offset = Digits(text, 22, 3);
    // A field with a non-digit arrives as -1 and fails here too. The month must pass before
    // DaysInMonth uses it as a table index.
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || micros < 0 || offset < 0)
        return std::nullopt;
    if (day > DaysInMonth(year, static_cast<int>(month)))
        return std::nullopt;
    const std::int64_t local = DaysFromCivil(year, static_cast<int>(month), static_cast<int>(day)) * kMicrosPerDay +
                               ((hour * 60 + minute) * 60 + second) * kMicrosPerSecond + micros;
    // Local time is ahead of UTC for a plus sign, so 01:00 with +060 becomes 00:00 UTC.
    const std::int64_t offsetMicros = (text[21] == '-' ? -offset : offset) * 60 * kMicrosPerSecond;
    return local - offsetMicros;
}

std::string FormatCimDateTime(std::int64_t utcMicros, int offsetMinutes)
{
    // Clamped before use, so the offset fits three digits and the printed time still matches the
    // printed offset.
    if (offsetMinutes < -999)
        offsetMinutes = -999;
    if (offsetMinutes > 999)
        offsetMinutes = 999;
    const std::int64_t local = utcMicros + std::int64_t{offsetMinutes} * 60 * kMicrosPerSecond;
    std::int64_t days = local / kMicrosPerDay;
    std::int64_t rest = local % kMicrosPerDay;
    // Before 1970 the remainder is negative; borrowing a day fixes it. An instant of -1 with
    // offset 0 becomes day -1, 23:59:59.999999.
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, year, month, day);
    const std::int64_t seconds = rest / kMicrosPerSecond;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld%02d%02d%02lld%02lld%02lld.%06lld%c%03d", static_cast<long long>(year),
                  month, day, static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(rest % kMicrosPerSecond),
                  offsetMinutes < 0 ? '-' : '+', offsetMinutes < 0 ? -offsetMinutes : offsetMinutes);
    return buffer;
}

}  // namespace netglass
