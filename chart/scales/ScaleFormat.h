#pragma once
// The one way every scale turns a value into label text: a printf format that takes exactly
// one double, applied in the C locale. A format that is not of that shape (no conversion is
// fine; two conversions, '*', a length modifier for another type or a non-floating
// conversion are not) is never handed to printf: the caller's fallback format is used
// instead, so a format read from an archive cannot make printf read what was not passed.
//
// Halves: a value that lies exactly half-way between two printable results is printed away
// from zero ("%.0f" of 2.5 is "3", of -2.5 is "-3"), whatever the C library's own rule.
#include <string>
#include <string_view>

namespace netglass {

// True when format consumes at most one double and nothing else.
bool IsScaleValueFormat(std::string_view format);

// format applied to value; fallback (which must itself be a scale value format) when format
// is not one.
std::string FormatScaleValue(const char* format, double value, const char* fallback);

// Writes an exponent below 100 without its plus sign and leading zeros ("1e+05" -> "1e5",
// "1.5e-07" -> "1.5e-7", "2e+00" -> "2e0"); an exponent of 100 or more ("1e+100") and a
// text without an exponent stay as they are. Only the first exponent is touched, looked for
// as "e+", then "E+", then "e-", then "E-" followed by a digit.
void TidyExponentText(std::string& text);

}  // namespace netglass
