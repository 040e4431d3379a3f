#pragma once
// The platform's file time: 100-nanosecond intervals since 1601-01-01 00:00:00 UTC, split in
// two 32-bit halves as stored records carry it, and its conversion to the packed DOS form.
#include "core/WinTypes.h"

#include <chrono>
#include <cstdint>

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;
using PFILETIME = FILETIME*;

namespace netglass {

// Intervals between 1601-01-01 and 1970-01-01.
inline constexpr std::uint64_t kFileTimeUnixEpoch = 116444736000000000ULL;

inline constexpr std::uint64_t FileTimeValue(const FILETIME& ft)
{
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

inline constexpr FILETIME MakeFileTime(std::uint64_t value)
{
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

// The current time as a file time.
inline FILETIME FileTimeNow()
{
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    const std::uint64_t ticks = since1970 > 0 ? static_cast<std::uint64_t>(since1970) / 100 : 0;
    return MakeFileTime(ticks + kFileTimeUnixEpoch);
}

}  // namespace netglass

// Packs a file time, taken as it stands (no time-zone shift), into a DOS date and time:
//
//   date: | year-1980 (15..9) | month (8..5) | day (4..0) |
//   time: | hour (15..11) | minute (10..5) | second/2 (4..0) |
//
// FALSE, with the outputs untouched, for a null argument or a time outside 1980-2107.
inline BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime)
{
    if (fileTime == nullptr || fatDate == nullptr || fatTime == nullptr)
        return FALSE;
    const std::uint64_t ticks = netglass::FileTimeValue(*fileTime);
    if (ticks < netglass::kFileTimeUnixEpoch)
        return FALSE;
    const std::int64_t seconds = static_cast<std::int64_t>((ticks - netglass::kFileTimeUnixEpoch) / 10000000ULL);
    const std::chrono::sys_seconds at{std::chrono::seconds{seconds}};
    const auto day = std::chrono::floor<std::chrono::days>(at);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{at - day};
    const int year = static_cast<int>(ymd.year());
    if (year < 1980 || year > 2107)
        return FALSE;
    *fatDate = static_cast<WORD>(((year - 1980) << 9) | (static_cast<unsigned>(ymd.month()) << 5) |
                                 static_cast<unsigned>(ymd.day()));
    *fatTime = static_cast<WORD>((hms.hours().count() << 11) | (hms.minutes().count() << 5) |
                                 (hms.seconds().count() / 2));
    return TRUE;
}
