/*
 * Converts between DATE values, calendar fields and text. Calendar dates pass through a day count
 * relative to 1970-01-01, which kEpoch shifts to the DATE origin. Formatting and the getters
 * decode m_dt through GetFields. Parsing splits text into tokens, takes the time out first, reads
 * the date from what is left, and hands the fields to SetDateTime, which does the range checks.
 */
#include "core/OleDateTime.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kMinDate = -657434.0;  // 0100-01-01
constexpr double kMaxDate = 2958465.0;  // 9999-12-31

constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. The adjustment for negative years makes the division
    // round down, which keeps yoe in 0-399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day within the March-based year, from 0: 1 March gives 0, 1 April gives (153 + 2) / 5 =
    // 31, and 29 February gives 337 + 28 = 365.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d)
{
    // Moves the origin from 1970-01-01 to 0000-03-01, where an era begins; DaysFromCivil subtracts
    // the same number.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing, so the last day of a leap year does
    // not spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0 here, so 10 and 11 are January and February; the last line adds
    // the year that DaysFromCivil took off for them.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Equals -25569; adding it to a DATE's whole part gives days since 1970-01-01.
constexpr long long kEpoch = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1-12, as it indexes the table.
int DaysInMonth(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool ValidFields(int y, int mo, int d, int h, int mi, int s)
{
    // The month test has to come before DaysInMonth, which would otherwise read outside its table.
    return y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 && h <= 23 &&
           mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

DATE DateFromFields(int y, int mo, int d, int h, int mi, int s)
{
    const double days = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) -
                                            kEpoch);
    const double time = (h * 3600 + mi * 60 + s) / 86400.0;
    // Before the origin the time is subtracted, so its magnitude stays the time of day: 1899-12-28
    // 18:00 is -2 - 0.75 = -2.75.
    return days >= 0 ? days + time : days - time;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// 1-12 for a month name or its first three letters (or more of it); 0 otherwise.
int MonthFromWord(std::string_view w)
{
    // Three letters are the fewest that tell the months apart (Jun and Jul, Mar and May).
    if (w.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        const std::string_view full = kMonthNames[i];
        // Any longer prefix matches too, such as "Sept"; a word longer than the full name does
        // not.
        if (w.size() <= full.size() && SameNoCase(w, full.substr(0, w.size())))
            return i + 1;
    }
    return 0;
}

bool IsDayName(std::string_view w)
{
    if (w.size() < 3)
        return false;
    for (const char* name : kDayNames) {
        const std::string_view full = name;
        if (w.size() <= full.size() && SameNoCase(w, full.substr(0, w.size())))
            return true;
    }
    return false;
}

struct Token {
    enum Kind { Number, Word, Sep } kind;
    std::string_view text;
    int value = 0;
};

// Splits the text into numbers, words and the separators / - . , : (blanks only divide).
bool Tokenize(std::string_view s, std::vector<Token>& out)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (IsDigit(c)) {
            std::size_t j = i;
            long v = 0;
            while (j < s.size() && IsDigit(s[j])) {
                // The limit also keeps v at 99999 or less, so the conversion to int loses nothing.
                if (j - i >= 5)
                    return false;  // no field of a date has more than five digits
                v = v * 10 + (s[j] - '0');
                ++j;
            }
            out.push_back({Token::Number, s.substr(i, j - i), static_cast<int>(v)});
            i = j;
        } else if (IsAlpha(c)) {
            std::size_t j = i;
            while (j < s.size() && IsAlpha(s[j]))
                ++j;
            out.push_back({Token::Word, s.substr(i, j - i)});
            i = j;
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ':') {
            out.push_back({Token::Sep, s.substr(i, 1)});
            ++i;
        } else {
            return false;
        }
        // Caps the tokens kept for one text, so a long input is refused early.
        if (out.size() > 32)
            return false;
    }
    return true;
}

// The count of digits typed decides, not the value: "05" becomes 2005, while "0005" stays 5 and is
// later refused by SetDateTime.
int ExpandYear(const Token& t)
{
    if (t.text.size() <= 2)
        return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

// True for what cannot be a day of the month as usually written: three digits or more, or a value
// above 31.
bool LooksLikeYear(const Token& t) { return t.text.size() >= 3 || t.value > 31; }

struct Parsed {
    bool hasDate = false, hasTime = false;
    // The defaults are day zero of a DATE, so a time alone yields just the fraction.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

// Takes the time (h:mm[:ss] [AM|PM], or h AM|PM) out of the tokens.
bool TakeTime(std::vector<Token>& t, Parsed& p)
{
    // Looks for the first number followed by a colon and a number, or by AM or PM. In "Aug 20,
    // 2001 1:05:09 PM" it passes over 20 and 2001 and takes 1:05:09 PM as 13:05:09. Finding no
    // time is a success with hasTime left false; false means a malformed time.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Number)
            continue;
        std::size_t end = i;
        int parts[3] = {t[i].value, 0, 0};
        int n = 1;
        while (n < 3 && end + 2 < t.size() && t[end + 1].kind == Token::Sep && t[end + 1].text == ":" &&
               t[end + 2].kind == Token::Number) {
            // Minutes and seconds need two digits, so "1:5" is refused.
            if (t[end + 2].text.size() != 2)
                return false;
            parts[n++] = t[end + 2].value;
            end += 2;
        }
        int ampm = 0;
        if (end + 1 < t.size() && t[end + 1].kind == Token::Word) {
            if (SameNoCase(t[end + 1].text, "am"))
                ampm = 1;
            else if (SameNoCase(t[end + 1].text, "pm"))
                ampm = 2;
        }
        // A bare number is left for TakeDate.
        if (n == 1 && ampm == 0)
            continue;
        if (end + 1 < t.size() && t[end + 1].kind == Token::Sep && t[end + 1].text == ":")
            return false;  // a fourth part
        int hour = parts[0];
        if (ampm != 0) {
            if (hour < 1 || hour > 12)
                return false;
            // The remainder turns 12 into 0, so 12 AM is hour 0 and 12 PM is hour 12.
            hour = hour % 12 + (ampm == 2 ? 12 : 0);
            ++end;
        }
        p.hasTime = true;
        p.hour = hour;
        p.minute = parts[1];
        p.second = parts[2];
        // Removes the time with its AM or PM, so that TakeDate counts only the numbers of the
        // date.
        t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(end) + 1);
        return true;
    }
    return true;
}

// Works from the order of the numbers and a month name; separators are passed over, so "8/20/2001"
// and "8-20-2001" read alike. Values are not range-checked here.
bool TakeDate(std::vector<Token>& t, Parsed& p)
{
    std::vector<Token> numbers;
    int month = 0;
    for (const Token& k : t) {
        if (k.kind == Token::Number) {
            numbers.push_back(k);
        } else if (k.kind == Token::Word) {
            const int m = MonthFromWord(k.text);
            // A second month name falls through to the day-name test and fails there. Day names
            // are accepted but add nothing to the result.
            if (m != 0 && month == 0)
                month = m;
            else if (!IsDayName(k.text))
                return false;
        }
    }
    // No date is not an error, as the text may hold just a time; ParseDateTime refuses it when
    // there is neither.
    if (numbers.empty() && month == 0)
        return true;
    p.hasDate = true;
    if (month != 0) {
        // A month name with a day and a year in either order, or with a year alone.
        if (numbers.size() == 2) {
            // The day comes first unless only the first number looks like a year: "20 August 2001"
            // and "2001 August 20" give the same date, and "Aug 5 07" is 5 August 2007.
            const bool firstIsYear = LooksLikeYear(numbers[0]) && !LooksLikeYear(numbers[1]);
            const Token& day = firstIsYear ? numbers[1] : numbers[0];
            const Token& year = firstIsYear ? numbers[0] : numbers[1];
            p.year = ExpandYear(year);
            p.month = month;
            p.day = day.value;
            return true;
        }
        // "August 2001" means the first of the month, while "Aug 20" has no year and is refused.
        if (numbers.size() == 1 && LooksLikeYear(numbers[0])) {
            p.year = ExpandYear(numbers[0]);
            p.month = month;
            p.day = 1;
            return true;
        }
        return false;
    }
    if (numbers.size() != 3)
        return false;
    // A leading year means year, month, day; otherwise the order is month, day, year.
    if (LooksLikeYear(numbers[0])) {
        p.year = ExpandYear(numbers[0]);
        p.month = numbers[1].value;
        p.day = numbers[2].value;
    } else {
        p.month = numbers[0].value;
        p.day = numbers[1].value;
        p.year = ExpandYear(numbers[2]);
    }
    return true;
}

// Pads with zeros up to width unless trim is set: 7 at width 3 gives "007", or "7" trimmed. Longer
// numbers are never cut.
void AppendNumber(std::string& out, int v, int width, bool trim)
{
    std::string digits = std::to_string(v);
    if (!trim && static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width - static_cast<int>(digits.size())), '0');
    out += digits;
}

}  // namespace

COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    // The value is kept even when it is out of range, unlike in SetDateTime, which resets it to 0.
    m_dt = dtSrc;
    // Whole days from kMinDate to kMaxDate, each with any time of day.
    m_status = (dtSrc > kMinDate - 1.0 && dtSrc < kMaxDate + 1.0) ? valid : invalid;
    return *this;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    if (!ValidFields(nYear, nMonth, nDay, nHour, nMin, nSec)) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    m_dt = DateFromFields(nYear, nMonth, nDay, nHour, nMin, nSec);
    m_status = valid;
    return 0;
}

bool COleDateTime::GetFields(Fields& f) const
{
    // The range is tested again because m_dt and m_status are public and can be set separately; it
    // also keeps the cast to a whole day within range.
    if (m_status != valid || !(m_dt > kMinDate - 1.0 && m_dt < kMaxDate + 1.0))
        return false;
    // Truncation toward zero splits off the day on both sides of the origin, and the magnitude of
    // the rest is the time: -0.25 and 0.25 both read as 06:00 on 1899-12-30.
    const double whole = std::trunc(m_dt);
    long long seconds = std::llround(std::fabs(m_dt - whole) * 86400.0);
    long long day = kEpoch + static_cast<long long>(whole);
    // For example 1.999999 rounds to 86400 seconds on 1899-12-31 and becomes 1900-01-01 00:00.
    if (seconds >= 86400) {  // rounded up to the next midnight
        seconds -= 86400;
        ++day;
    }
    CivilFromDays(day, f.year, f.month, f.day);
    // The carry to the next midnight can lead from the last valid day into year 10000.
    if (f.year < 100 || f.year > 9999)
        return false;
    f.hour = static_cast<int>(seconds / 3600);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.second = static_cast<int>(seconds % 60);
    // Adding 7 keeps the result non-negative for days before 1970; 0 is Sunday.
    f.dayOfWeek = static_cast<int>(((day % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    f.dayOfYear = static_cast<int>(day - DaysFromCivil(f.year, 1, 1)) + 1;
    return true;
}

int COleDateTime::GetYear() const
{
    Fields f;
    return GetFields(f) ? f.year : -1;
}
int COleDateTime::GetMonth() const
{
    Fields f;
    return GetFields(f) ? f.month : -1;
}
int COleDateTime::GetDay() const
{
    Fields f;
    return GetFields(f) ? f.day : -1;
}
int COleDateTime::GetHour() const
{
    Fields f;
    return GetFields(f) ? f.hour : -1;
}
int COleDateTime::GetMinute() const
{
    Fields f;
    return GetFields(f) ? f.minute : -1;
}
int COleDateTime::GetSecond() const
{
    Fields f;
    return GetFields(f) ? f.second : -1;
}
int COleDateTime::GetDayOfWeek() const
{
    Fields f;
    return GetFields(f) ? f.dayOfWeek + 1 : -1;
}
int COleDateTime::GetDayOfYear() const
{
    Fields f;
    return GetFields(f) ? f.dayOfYear : -1;
}

CString COleDateTime::Format(LPCTSTR pFormat) const
{
    Fields f;
    if (pFormat == nullptr || !GetFields(f))
        return CString();
    const std::string_view fmt = pFormat;
    std::string out;
    // Hours 0 and 12 both show as 12, and 13 as 1.
    const int hour12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    // Weeks of the year: the first Sunday (%U) or Monday (%W) starts week 1.
    const int weekSunday = (f.dayOfYear - 1 + 7 - f.dayOfWeek) / 7;
    // The inner remainder renumbers the weekday from Monday = 0. When 1 January is a Monday, this
    // gives week 1 and weekSunday gives 0.
    const int weekMonday = (f.dayOfYear - 1 + 7 - (f.dayOfWeek + 6) % 7) / 7;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        // A lone percent sign at the end of the format is copied as it is.
        if (fmt[i] != '%' || i + 1 >= fmt.size()) {
            out += fmt[i];
            continue;
        }
        char code = fmt[++i];
        bool trim = false;
        if (code == '#' && i + 1 < fmt.size()) {
            trim = true;
            code = fmt[++i];
        }
        switch (code) {
        case 'a': out.append(kDayNames[f.dayOfWeek], 3); break;
        case 'A': out += kDayNames[f.dayOfWeek]; break;
        case 'b': out.append(kMonthNames[f.month - 1], 3); break;
        case 'B': out += kMonthNames[f.month - 1]; break;
        case 'c':
        case 'x':
            if (trim) {
                out += kDayNames[f.dayOfWeek];
                out += ", ";
                out += kMonthNames[f.month - 1];
                out += ' ';
                AppendNumber(out, f.day, 2, true);
                out += ", ";
                AppendNumber(out, f.year, 4, false);
            } else {
                AppendNumber(out, f.month, 2, false);
                out += '/';
                AppendNumber(out, f.day, 2, false);
                out += '/';
                AppendNumber(out, f.year % 100, 2, false);
            }
            // %x ends with the date; %c adds a blank and runs on into the time of %X, also after
            // the long date.
            if (code == 'x')
                break;
            out += ' ';
            [[fallthrough]];
        case 'X':
            AppendNumber(out, f.hour, 2, false);
            out += ':';
            AppendNumber(out, f.minute, 2, false);
            out += ':';
            AppendNumber(out, f.second, 2, false);
            break;
        case 'd': AppendNumber(out, f.day, 2, trim); break;
        case 'H': AppendNumber(out, f.hour, 2, trim); break;
        case 'I': AppendNumber(out, hour12, 2, trim); break;
        case 'j': AppendNumber(out, f.dayOfYear, 3, trim); break;
        case 'm': AppendNumber(out, f.month, 2, trim); break;
        case 'M': AppendNumber(out, f.minute, 2, trim); break;
        case 'p': out += f.hour < 12 ? "AM" : "PM"; break;
        case 'S': AppendNumber(out, f.second, 2, trim); break;
        case 'U': AppendNumber(out, weekSunday, 2, trim); break;
        case 'w': AppendNumber(out, f.dayOfWeek, 1, trim); break;
        case 'W': AppendNumber(out, weekMonday, 2, trim); break;
        case 'y': AppendNumber(out, f.year % 100, 2, trim); break;
        case 'Y': AppendNumber(out, f.year, 4, trim); break;
        case 'z':
        case 'Z': break;
        case '%': out += '%'; break;
        // Unknown codes come out as written, including their '#'.
        default:
            out += '%';
            if (trim)
                out += '#';
            out += code;
            break;
        }
    }
    return CString(std::move(out));
}

bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID)
{
    // Cleared first, so every early return leaves the object invalid with date 0.
    m_dt = 0.0;
    m_status = invalid;
    if (lpszDate == nullptr)
        return false;
    std::vector<Token> tokens;
    if (!Tokenize(lpszDate, tokens) || tokens.empty())
        return false;
    Parsed p;
    // The time must go first: with its numbers still there, "8/20/2001 1:05" would give TakeDate
    // five numbers and fail.
    if (!TakeTime(tokens, p) || !TakeDate(tokens, p) || (!p.hasDate && !p.hasTime))
        return false;
    // When both flags are set, the time is kept. A date without a time then gives midnight on
    // 1899-12-30.
    if (dwFlags & VAR_TIMEVALUEONLY) {
        p.year = 1899;
        p.month = 12;
        p.day = 30;
    } else if (dwFlags & VAR_DATEVALUEONLY) {
        p.hour = p.minute = p.second = 0;
    }
    // Range errors such as "25:00" or "2/30/2001" surface here, since the steps before check just
    // the form.
    return SetDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second) == 0;
}
