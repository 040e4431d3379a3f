#pragma once
// CIM DATETIME text: "yyyymmddHHMMSS.ffffffsUUU", a local date and time, six digits of
// fraction (microseconds) and the local time's offset from UTC in minutes with its sign.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netglass {

// The instant the text names, in microseconds since 1970-01-01 00:00 UTC, so that times with
// different offsets order correctly; nothing when the text is not a valid date and time of
// that form (exactly 25 characters).
std::optional<std::int64_t> CimDateTimeToUtcMicros(std::string_view text);

// The text of an instant given in microseconds since 1970-01-01 UTC, written in local time of
// the offset (minutes east of UTC, -999 to 999).
std::string FormatCimDateTime(std::int64_t utcMicros, int offsetMinutes);

}  // namespace netglass
