#include "core/HexDigit.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

namespace {

TEST(HexDigit, GivesTheValueOfEachDigitAndMinusOneForAnythingElse)
{
    struct Case {
        const char* name;
        char c;
        int value;
    };
    const Case cases[] = {
        {"0", '0', 0},
        {"9", '9', 9},
        {"lower a", 'a', 10},
        {"lower f", 'f', 15},
        {"upper A", 'A', 10},
        {"upper F", 'F', 15},
        // Not digits: the neighbours of each range, and what a number's text may hold beside them.
        {"before 0", '/', -1},
        {"after 9", ':', -1},
        {"before upper A", '@', -1},
        {"after upper F", 'G', -1},
        {"before lower a", '`', -1},
        {"after lower f", 'g', -1},
        {"the x of a 0x prefix", 'x', -1},
        {"a plus sign", '+', -1},
        {"a minus sign", '-', -1},
        {"a blank", ' ', -1},
        {"a NUL", '\0', -1},
        // A byte past ASCII is negative where char is signed; it must not wrap into a digit.
        {"a byte past ASCII", '\xC0', -1},
        {"the byte 0xB0 (0x30 with the top bit)", '\xB0', -1},
        {"the byte 0xFF", '\xFF', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(netglass::HexDigitValue(c.c), c.value);
    }
}

TEST(HexDigit, EveryByteMatchesItsPlaceAmongTheDigits)
{
    // Oracle: a digit's value is its place in either list of the sixteen digits.
    constexpr std::string_view kLower = "0123456789abcdef";
    constexpr std::string_view kUpper = "0123456789ABCDEF";
    for (int byte = 0; byte <= UCHAR_MAX; ++byte) {
        const char c = static_cast<char>(byte);
        const std::size_t lower = kLower.find(c);
        const std::size_t upper = kUpper.find(c);
        const int want = lower != std::string_view::npos   ? static_cast<int>(lower)
                         : upper != std::string_view::npos ? static_cast<int>(upper)
                                                           : -1;
        EXPECT_EQ(netglass::HexDigitValue(c), want) << "byte " << byte;
    }
}

}  // namespace
