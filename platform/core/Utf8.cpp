/*
 * Measures UTF-8 characters and builds stepping, validation and safe cutting on that one measure.
 * Utf8CharLength decides what counts as a character; the other functions advance by its result, so
 * they agree on where characters begin. Malformed bytes count as one each, which keeps every loop
 * moving forward.
 */
#include "core/Utf8.h"

namespace netglass {
namespace {

bool InRange(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

}  // namespace

std::size_t Utf8CharLength(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    const auto b0 = static_cast<unsigned char>(text[pos]);
    std::size_t need = 0;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 < 0x80)
        return 1;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms, so
    // all of these fall through to length 1.
    if (InRange(b0, 0xC2, 0xDF))
        need = 2;
    else if (InRange(b0, 0xE0, 0xEF)) {
        need = 3;
        if (b0 == 0xE0)
            lo = 0xA0;  // no overlong forms
        if (b0 == 0xED)
            hi = 0x9F;  // no surrogates
    } else if (InRange(b0, 0xF0, 0xF4)) {
        need = 4;
        // A smaller second byte would encode a value below U+10000, which fits in three bytes.
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;  // nothing above U+10FFFF
    } else
        return 1;
    // Must precede the reads of the following bytes, which would otherwise run past the text.
    if (text.size() - pos < need)
        return 1;
    // Only the second byte has a narrowed range: E0 80 80 fails here, while E0 A0 80 passes.
    if (!InRange(static_cast<unsigned char>(text[pos + 1]), lo, hi))
        return 1;
    for (std::size_t i = 2; i < need; ++i)
        if (!InRange(static_cast<unsigned char>(text[pos + i]), 0x80, 0xBF))
            return 1;
    return need;
}

const char* Utf8Next(const char* p, const char* end)
{
    if (p == nullptr || p >= end)
        return end;
    return p + Utf8CharLength(std::string_view(p, static_cast<std::size_t>(end - p)), 0);
}

bool Utf8Valid(std::string_view text)
{
    // Utf8CharLength steps over a bad byte alone; a lone byte that is not ASCII is that case.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t step = Utf8CharLength(text, pos);
        if (step == 1 && static_cast<unsigned char>(text[pos]) >= 0x80)
            return false;
        pos += step;
    }
    return true;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t step = Utf8CharLength(text, pos);
        // With maxBytes 4 and two 3-byte characters, pos stops at 3 because 3 + 3 exceeds 4.
        if (pos + step > maxBytes)
            break;
        pos += step;
    }
    return pos;
}

}  // namespace netglass
