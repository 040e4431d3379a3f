#pragma once
// COleDateTime: a point in time as an OLE automation date (DATE), days since 1899-12-30 as
// a double with the time of day in the fraction. Before 1899-12-30 the whole part counts
// days backwards and the fraction's magnitude is still the time of day: -1.25 is
// 1899-12-29 06:00. Calendar fields are read to the nearest second. Valid dates run from
// 0100-01-01 to 9999-12-31; anything else (NaN included) makes the object invalid.
#include "core/CString.h"
#include "core/WinTypes.h"

constexpr DWORD LOCALE_NOUSEROVERRIDE = 0x80000000u;
constexpr DWORD VAR_TIMEVALUEONLY = 0x00000001u;
constexpr DWORD VAR_DATEVALUEONLY = 0x00000002u;
constexpr LCID LANG_USER_DEFAULT = 0x0400;

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    // 1899-12-30 00:00, valid.
    COleDateTime() = default;
    COleDateTime(DATE dtSrc) { *this = dtSrc; }
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
    {
        SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
    }

    COleDateTime& operator=(DATE dtSrc);
    operator DATE() const { return m_dt; }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Sets the date from calendar fields: year 100-9999, month 1-12, a day that exists in
    // that month, hour 0-23, minute and second 0-59. Returns 0 on success; otherwise 1, the
    // object invalid and its date 0.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    // Calendar fields, or -1 when the object is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 Sunday .. 7 Saturday
    int GetDayOfYear() const;  // 1 .. 366

    // strftime codes in the C locale: %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X
    // %y %Y %% (%x is "%m/%d/%y", %X "%H:%M:%S", %c "%x %X"; %z and %Z give nothing, as no
    // time zone is attached); '#' after '%' drops leading zeros, and makes %x and %c the long
    // date "Tuesday, March 14, 1995". Other characters are copied. Empty when not valid.
    CString Format(LPCTSTR pFormat) const;

    // Reads a date, a time, or both, in the C locale's forms: "8/20/2001", "2001/8/20",
    // "2001-08-20", "Aug 20, 2001", "20 August 2001", "Monday, August 20, 2001", with "13:05",
    // "1:05:09 PM" and the like before or after. Two-digit years 0-29 are 20xx, 30-99 19xx.
    // A time alone lies on 1899-12-30; a date alone at midnight. VAR_TIMEVALUEONLY and
    // VAR_DATEVALUEONLY keep only that part. On failure: false, the object invalid, date 0.
    bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    friend bool operator==(const COleDateTime& a, const COleDateTime& b)
    {
        return a.m_status == b.m_status && a.m_dt == b.m_dt;
    }

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    struct Fields {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    bool GetFields(Fields& f) const;
};
