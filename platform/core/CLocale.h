#pragma once
// Number formatting and scanning in the C locale, whatever locale the process has chosen
// (a toolkit may switch it to the user's, where the decimal point can be a comma). Scans
// are bounded by the end of the given text, never by a terminating zero that may be missing.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace netglass {

// printf-style formatting in the C locale, of any length.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Moves pos past ASCII white space, as a blank in a scan format does.
void SkipSpace(std::string_view text, std::size_t& pos);

// Each reads one number at pos as sscanf's conversion of that letter does: leading white
// space skipped, then an optional sign and the number. On success pos moves just past the
// number (what "%n" would report) and the result is true; otherwise pos and value stay.
// "%d": values beyond int saturate to INT_MIN / INT_MAX.
bool ScanInt(std::string_view text, std::size_t& pos, int& value);
// "%g" into a float (single precision) and "%lg" into a double: decimal and hexadecimal
// ("0x") forms, "inf", "infinity" and "nan"; values beyond the type become infinities.
bool ScanFloat(std::string_view text, std::size_t& pos, float& value);
bool ScanDouble(std::string_view text, std::size_t& pos, double& value);

}  // namespace netglass
