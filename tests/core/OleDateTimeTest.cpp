/*
 * Checks COleDateTime in four directions: day number to calendar fields, fields to day number,
 * date to formatted text and text to date. Calendar gathers the six fields so that a row can be
 * compared and printed as one value, and kNone is what those fields look like for an invalid date.
 * The moment 2001-08-20 13:05:09 appears in three of the tables and ties the directions together.
 */
#include "core/OleDateTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Calendar {
    int year, month, day, hour, minute, second;
};

Calendar FieldsOf(const COleDateTime& t)
{
    return {t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond()};
}

// EXPECT_EQ finds this and the stream operator below through the namespace of Calendar, so they
// have to stay beside the type.
bool operator==(const Calendar& a, const Calendar& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

// Prints a Calendar when a comparison fails; numbers are not padded, so 13:05:09 shows as 13:5:9.
std::ostream& operator<<(std::ostream& os, const Calendar& c)
{
    return os << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute << ':' << c.second;
}

// A valid date cannot give -1 in a field, so this value is not mistaken for one.
constexpr Calendar kNone{-1, -1, -1, -1, -1, -1};

TEST(OleDateTime, DateToCalendar)
{
    struct Case {
        const char* name;
        // Days since 1899-12-30, with the time of day as the fraction: 36526.5 is noon of day
        // 36526.
        double date;
        Calendar want;
        // Counted from 1 for Sunday to 7 for Saturday; -1 when the date is invalid.
        int dayOfWeek;
        // Counted from 1 for January 1, so February 29 is 31 + 29 = 60; -1 when the date is
        // invalid.
        int dayOfYear;
    };
    // The time is rounded to the nearest second, and the carry may reach the date: 0.99999 of a
    // day is 86399.14 seconds and stays at 23:59:59, while 0.999999 is 86399.91, becomes 86400 and
    // moves to the next day. The same carry takes -1.999999 from December 29 to December 30, and
    // pushes a time too near the end of 9999-12-31 out of the range.
    const Case cases[] = {
        {"epoch", 0.0, {1899, 12, 30, 0, 0, 0}, 7, 364},
        {"first day of 1900", 2.0, {1900, 1, 1, 0, 0, 0}, 2, 1},
        {"noon 2000-01-01", 36526.5, {2000, 1, 1, 12, 0, 0}, 7, 1},
        {"a monday afternoon", 37123.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0, {2001, 8, 20, 13, 5, 9}, 2, 232},
        {"leap day", 36585.0, {2000, 2, 29, 0, 0, 0}, 3, 60},
        // before the epoch the fraction's magnitude is the time of day
        {"negative with time", -1.25, {1899, 12, 29, 6, 0, 0}, 6, 363},
        {"negative fraction only", -0.5, {1899, 12, 30, 12, 0, 0}, 7, 364},
        {"1800", -36522.0, {1800, 1, 1, 0, 0, 0}, 4, 1},
        {"rounds down to the second", 2.99999, {1900, 1, 1, 23, 59, 59}, 2, 1},
        {"rounds up to midnight", 2.999999, {1900, 1, 2, 0, 0, 0}, 3, 2},
        {"negative rounds up to the next day", -1.999999, {1899, 12, 30, 0, 0, 0}, 7, 364},
        {"first valid day", -657434.0, {100, 1, 1, 0, 0, 0}, 6, 1},
        {"last valid day", 2958465.5, {9999, 12, 31, 12, 0, 0}, 6, 365},
        // bad rows: outside the calendar
        {"rounds past the last day", 2958465.999999999, kNone, -1, -1},
        {"after the last day", 2958466.0, kNone, -1, -1},
        {"before the first day", -657435.0, kNone, -1, -1},
        {"huge", 1e300, kNone, -1, -1},
        {"nan", std::numeric_limits<double>::quiet_NaN(), kNone, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const COleDateTime t(c.date);
        EXPECT_EQ(FieldsOf(t), c.want);
        EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(t.GetDayOfYear(), c.dayOfYear);
    }
    EXPECT_EQ(COleDateTime(std::numeric_limits<double>::quiet_NaN()).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(1e300).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(-1.25).GetStatus(), COleDateTime::valid);
}

TEST(OleDateTime, CalendarToDate)
{
    struct Case {
        const char* name;
        Calendar in;
        int result;
        double date;
    };
    const Case cases[] = {
        {"epoch", {1899, 12, 30, 0, 0, 0}, 0, 0.0},
        {"noon 2000-01-01", {2000, 1, 1, 12, 0, 0}, 0, 36526.5},
        {"six in the morning before the epoch", {1899, 12, 29, 6, 0, 0}, 0, -1.25},
        {"1800", {1800, 1, 1, 0, 0, 0}, 0, -36522.0},
        {"leap day", {2000, 2, 29, 0, 0, 0}, 0, 36585.0},
        {"first valid day", {100, 1, 1, 0, 0, 0}, 0, -657434.0},
        // bad rows: no such date or time
        {"no leap day in 2001", {2001, 2, 29, 0, 0, 0}, 1, 0.0},
        {"no leap day in 1900", {1900, 2, 29, 0, 0, 0}, 1, 0.0},
        {"month 13", {2001, 13, 1, 0, 0, 0}, 1, 0.0},
        {"day 0", {2001, 1, 0, 0, 0, 0}, 1, 0.0},
        {"hour 24", {2001, 1, 1, 24, 0, 0}, 1, 0.0},
        {"second 60", {2001, 1, 1, 0, 0, 60}, 1, 0.0},
        {"year 99", {99, 12, 31, 0, 0, 0}, 1, 0.0},
        {"year 10000", {10000, 1, 1, 0, 0, 0}, 1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COleDateTime t;
        EXPECT_EQ(t.SetDateTime(c.in.year, c.in.month, c.in.day, c.in.hour, c.in.minute, c.in.second), c.result);
        // Compared exactly: the expected fractions are 0, 0.25 and 0.5, which a double holds
        // without error. A refused date leaves 0.0.
        EXPECT_EQ(t.m_dt, c.date);
        EXPECT_EQ(t.GetStatus(), c.result == 0 ? COleDateTime::valid : COleDateTime::invalid);
        if (c.result == 0)
            EXPECT_EQ(FieldsOf(t), c.in);
        else
            EXPECT_EQ(FieldsOf(t), kNone);
    }
}

TEST(OleDateTime, FormatInTheCLocale)
{
    const COleDateTime t(2001, 8, 20, 13, 5, 9);
    struct Case {
        const char* name;
        const char* format;
        const char* want;
    };
    // August 20 is a Monday and day 232. The year also began on a Monday, so weeks counted from
    // Monday (%W) are one ahead of those counted from Sunday (%U): 34 and 33. %w takes Sunday as 0
    // and gives 1, where GetDayOfWeek gives 2.
    const Case cases[] = {
        {"short date is month/day/two-digit year", "%x", "08/20/01"},
        {"time", "%X", "13:05:09"},
        {"both", "%c", "08/20/01 13:05:09"},
        {"long date", "%#x", "Monday, August 20, 2001"},
        {"fields", "%Y-%m-%d %H:%M:%S", "2001-08-20 13:05:09"},
        {"names", "%a %A %b %B", "Mon Monday Aug August"},
        {"twelve hours", "%I %p", "01 PM"},
        {"no leading zeros", "%#m/%#d %#I", "8/20 1"},
        {"day of year and weeks", "%j %U %W %w", "232 33 34 1"},
        {"two-digit year", "%y", "01"},
        {"time zone is empty", "[%z%Z]", "[]"},
        {"percent and plain text", "100%% at %H", "100% at 13"},
        {"unknown code is copied", "%Q", "%Q"},
        {"trailing percent", "%", "%"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.Format(c.format), c.want);
    }
    EXPECT_EQ(COleDateTime(-1.25).Format("%x %X"), "12/29/99 06:00:00");
    EXPECT_EQ(COleDateTime(100.0).Format("%#x"), "Monday, April 9, 1900");
    EXPECT_EQ(COleDateTime(std::numeric_limits<double>::quiet_NaN()).Format("%x"), "");
}

TEST(OleDateTime, ParseDateTime)
{
    struct Case {
        const char* name;
        const char* text;
        DWORD flags;
        bool ok;
        Calendar want;
    };
    // A two-digit year gets its century by its value: 01 means 2001 and 45 means 1945. With a
    // named month and a year the day becomes 1, and a time alone gets the date 1899-12-30, but a
    // month and day without a year are refused.
    const Case cases[] = {
        {"month/day/year", "8/20/2001", 0, true, {2001, 8, 20, 0, 0, 0}},
        {"two-digit year in this century", "8/20/01", 0, true, {2001, 8, 20, 0, 0, 0}},
        {"two-digit year in the last", "8/20/45", 0, true, {1945, 8, 20, 0, 0, 0}},
        {"year first with dashes and time", "2001-08-20 13:05", 0, true, {2001, 8, 20, 13, 5, 0}},
        {"year first with slashes", "2001/8/20", 0, true, {2001, 8, 20, 0, 0, 0}},
        {"month name", "Aug 20, 2001", 0, true, {2001, 8, 20, 0, 0, 0}},
        {"day before month name, pm time", "20 August 2001 1:05:09 PM", 0, true, {2001, 8, 20, 13, 5, 9}},
        {"weekday and long month", "Monday, August 20, 2001", 0, true, {2001, 8, 20, 0, 0, 0}},
        {"time first", "09:30:00 8/20/2001", 0, true, {2001, 8, 20, 9, 30, 0}},
        {"month and year", "Sept 2001", 0, true, {2001, 9, 1, 0, 0, 0}},
        {"time alone lies on the epoch", "12:30", 0, true, {1899, 12, 30, 12, 30, 0}},
        {"midnight in twelve hours", "12 AM", 0, true, {1899, 12, 30, 0, 0, 0}},
        {"date only flag", "8/20/2001 13:05", VAR_DATEVALUEONLY, true, {2001, 8, 20, 0, 0, 0}},
        {"time only flag", "8/20/2001 13:05", VAR_TIMEVALUEONLY, true, {1899, 12, 30, 13, 5, 0}},
        // bad rows
        {"empty", "", 0, false, kNone},
        {"blanks", "   ", 0, false, kNone},
        {"a word", "hello", 0, false, kNone},
        {"no such day", "2/30/2001", 0, false, kNone},
        {"hour 25", "25:00", 0, false, kNone},
        {"four time parts", "1:02:03:04", 0, false, kNone},
        {"month and day without a year", "Aug 20", 0, false, kNone},
        {"two numbers", "8/20", 0, false, kNone},
        {"stray character", "8/20/2001 #", 0, false, kNone},
        {"too many digits", "123456/1/1", 0, false, kNone},
        {"thirteen pm", "13:00 PM", 0, false, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a valid date, so a failed parse has to change the status itself and cannot
        // pass by leaving t as it was.
        COleDateTime t(5.0);
        EXPECT_EQ(t.ParseDateTime(c.text, c.flags | LOCALE_NOUSEROVERRIDE, LANG_USER_DEFAULT), c.ok);
        EXPECT_EQ(FieldsOf(t), c.want);
        EXPECT_EQ(t.GetStatus(), c.ok ? COleDateTime::valid : COleDateTime::invalid);
    }
    COleDateTime t;
    EXPECT_FALSE(t.ParseDateTime(nullptr));
    EXPECT_TRUE(t.ParseDateTime("8/20/2001 6:00"));
    // Day 37123 is 2001-08-20, and 6:00 is a quarter of a day.
    EXPECT_EQ(static_cast<DATE>(t), 37123.25);
}

}  // namespace
