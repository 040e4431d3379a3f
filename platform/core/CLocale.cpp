/*
 * Formats and scans numbers with a decimal point whatever locale is active. Formatting switches
 * the calling thread to the C locale around vsnprintf, while scanning relies on from_chars and
 * hand-written ASCII tests, which ignore locales. The scanners work on a private copy of the
 * position and store position and value together at the end, so a failed scan leaves the caller's
 * variables as they were.
 */
#include "core/CLocale.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <system_error>

namespace netglass {
namespace {

locale_t CLocaleObject()
{
    // Created once, on first use, and kept for the life of the process, as threads may have it
    // installed at any time.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Switches the calling thread to the C locale for the guard's lifetime; other threads keep theirs.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(CLocaleObject())) {}
    // uselocale returned what the thread had before, possibly the marker for the global locale, so
    // nested scopes unwind correctly.
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    // Needs at <= text.size(), since the unsigned subtraction would wrap otherwise. The word must
    // be given in lower case, because the text alone is folded.
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != word[i])
            return false;
    return true;
}

template <class T> bool ScanReal(std::string_view text, std::size_t& pos, T& value)
{
    std::size_t at = pos;
    SkipSpace(text, at);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // The number parser takes a minus of its own; a second sign is not a number.
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        return false;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    T parsed{};
    std::from_chars_result r{};
    bool hex = false;
    // from_chars takes no "0x" prefix, so it is skipped here. Without a hex digit or point after
    // it, as in "0xg", the decimal branch reads the 0 and pos stops at the x.
    if (StartsNoCase(text, at, "0x") && at + 2 < text.size() &&
        (std::isxdigit(static_cast<unsigned char>(text[at + 2])) || text[at + 2] == '.')) {
        hex = true;
        r = std::from_chars(first + 2, last, parsed, std::chars_format::hex);
    } else {
        r = std::from_chars(first, last, parsed, std::chars_format::general);
    }
    if (r.ec == std::errc::invalid_argument)
        return false;
    // from_chars leaves parsed unset when out of range but still moves r.ptr past the number, so a
    // result is chosen here: "1e-999" gives 0 and "1e999" infinity.
    if (r.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the exponent's sign, as strtod does.
        bool tiny = false;
        for (const char* p = hex ? first + 2 : first; p < r.ptr; ++p)
            if (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P') {
                tiny = p + 1 < r.ptr && p[1] == '-';
                break;
            }
        parsed = tiny ? T(0) : std::numeric_limits<T>::infinity();
    }
    value = negative ? -parsed : parsed;
    pos = static_cast<std::size_t>(r.ptr - text.data());
    return true;
}

}  // namespace

std::string FormatC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatCV(format, args);
    va_end(args);
    return out;
}

std::string FormatCV(const char* format, va_list args)
{
    if (format == nullptr)
        return {};
    CLocaleScope scope;
    char small[256];
    // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
    // a second pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    // n leaves out the terminating zero: 255 characters still fit the buffer, 256 need the second
    // pass.
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n), '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another zero.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

void SkipSpace(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
}

bool ScanInt(std::string_view text, std::size_t& pos, int& value)
{
    std::size_t at = pos;
    SkipSpace(text, at);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at >= text.size() || !IsDigit(text[at]))
        return false;
    long long v = 0;
    // Once v passes INT_MAX + 1 it stops growing, so it cannot overflow, yet the remaining digits
    // are still consumed. "99999999999" stops at 9999999999, saturates to INT_MAX and leaves pos
    // after all eleven digits.
    for (; at < text.size() && IsDigit(text[at]); ++at)
        if (v <= static_cast<long long>(INT_MAX) + 1)
            v = v * 10 + (text[at] - '0');
    if (negative)
        v = -v;
    value = v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
    pos = at;
    return true;
}

bool ScanFloat(std::string_view text, std::size_t& pos, float& value) { return ScanReal(text, pos, value); }

bool ScanDouble(std::string_view text, std::size_t& pos, double& value) { return ScanReal(text, pos, value); }

}  // namespace netglass
