#include "chart/scales/ScaleFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/CLocale.h"

namespace netglass {

namespace {

// Width and precision beyond this are refused: nothing a label shows needs more, and it
// keeps the output of one label bounded.
constexpr int kMaxFieldSize = 400;

struct Conversion {
    std::size_t begin = 0;  // index of '%'
    std::size_t end = 0;    // one past the conversion letter
    int precision = -1;     // -1: not given
    char letter = 0;
};

bool ReadNumber(std::string_view f, std::size_t& i, int& value)
{
    value = 0;
    const std::size_t start = i;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        value = value * 10 + (f[i] - '0');
        if (value > kMaxFieldSize)
            return false;
        ++i;
    }
    (void)start;
    return true;
}

// Finds the single floating conversion of f; false when f is not a scale value format.
// found is false when f has no conversion at all.
bool Parse(std::string_view f, Conversion& conv, bool& found)
{
    found = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%')
            continue;
        const std::size_t begin = i++;
        if (i < f.size() && f[i] == '%')
            continue;
        if (found)
            return false;
        while (i < f.size() && std::strchr("-+ #0", f[i]) != nullptr)
            ++i;
        int width = 0;
        if (!ReadNumber(f, i, width))
            return false;
        int precision = -1;
        if (i < f.size() && f[i] == '.') {
            ++i;
            if (!ReadNumber(f, i, precision))
                return false;
        }
        if (i < f.size() && f[i] == 'l')
            ++i;
        if (i >= f.size() || std::strchr("eEfFgGaA", f[i]) == nullptr)
            return false;
        conv.begin = begin;
        conv.end = i + 1;
        conv.precision = precision;
        conv.letter = f[i];
        found = true;
    }
    return true;
}

// The position, among the exact decimal digits of |value| (first significant digit at 0),
// of the first digit that the conversion drops; -1 when it cannot be a tie.
int FirstDroppedDigit(const Conversion& c, int exponent)
{
    const char l = c.letter;
    if (l == 'e' || l == 'E')
        return (c.precision < 0 ? 6 : c.precision) + 1;
    if (l == 'f' || l == 'F')
        return exponent + 1 + (c.precision < 0 ? 6 : c.precision);
    if (l == 'g' || l == 'G')
        return c.precision < 0 ? 6 : (c.precision == 0 ? 1 : c.precision);
    return -1;  // hexadecimal forms are exact
}

// True when value lies exactly half-way between two results of the conversion.
bool IsTie(const Conversion& c, double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return false;
    // Enough digits that a double's expansion which is not a tie never looks like one.
    constexpr int kDigits = 120;
    char digits[kDigits + 40];
    std::snprintf(digits, sizeof digits, "%.*e", kDigits, std::fabs(value));
    const char* e = std::strchr(digits, 'e');
    if (e == nullptr)
        return false;
    const int exponent = std::atoi(e + 1);
    std::string mantissa;
    for (const char* p = digits; p < e; ++p)
        if (*p != '.')
            mantissa += *p;
    const int r = FirstDroppedDigit(c, exponent);
    if (r < 0 || r >= static_cast<int>(mantissa.size()) || mantissa[static_cast<std::size_t>(r)] != '5')
        return false;
    for (std::size_t k = static_cast<std::size_t>(r) + 1; k < mantissa.size(); ++k)
        if (mantissa[k] != '0')
            return false;
    return true;
}

std::string Apply(std::string_view format, const Conversion& c, bool found, double value)
{
    std::string out;
    auto literal = [&out](std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
                ++i;
        }
    };
    if (!found) {
        literal(format);
        return out;
    }
    literal(format.substr(0, c.begin));
    if (IsTie(c, value))
        value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
    const std::string spec(format.substr(c.begin, c.end - c.begin));
    out += FormatC(spec.c_str(), value);
    literal(format.substr(c.end));
    return out;
}

}  // namespace

bool IsScaleValueFormat(std::string_view format)
{
    Conversion c;
    bool found = false;
    return Parse(format, c, found);
}

std::string FormatScaleValue(const char* format, double value, const char* fallback)
{
    Conversion c;
    bool found = false;
    std::string_view f = format != nullptr ? format : "";
    if (!Parse(f, c, found)) {
        f = fallback != nullptr ? fallback : "%g";
        if (!Parse(f, c, found))
            return {};
    }
    return Apply(f, c, found, value);
}

void TidyExponentText(std::string& text)
{
    static constexpr const char* kPatterns[] = {"e+", "E+", "e-", "E-"};
    for (const char* pattern : kPatterns) {
        std::size_t p = 0;
        while ((p = text.find(pattern, p)) != std::string::npos) {
            const std::size_t digits = p + 2;
            std::size_t end = digits;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                ++end;
            if (end == digits) {
                ++p;
                continue;
            }
            std::size_t first = digits;
            while (first + 1 < end && text[first] == '0')
                ++first;
            if (end - first > 2)
                return;  // 100 or more: kept as printed
            std::string tidy = text.substr(0, p + 1);
            if (pattern[1] == '-')
                tidy += '-';
            tidy += text.substr(first);
            text = std::move(tidy);
            return;
        }
    }
}

}  // namespace netglass
