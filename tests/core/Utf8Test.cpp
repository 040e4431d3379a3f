/*
 * Pins down how UTF-8 text is stepped through, validated and cut. Malformed input must still let a
 * caller advance, so stepping takes one byte there, while validation rejects the whole text.
 * Cutting to a byte limit falls back to the last character boundary.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, StepsOverOneCharacter)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {"ascii", "a", 1},
        {"two bytes", "\xc3\xa9x", 2},
        {"three bytes", "\xe6\x97\xa5", 3},
        {"four bytes", "\xf0\x9f\x98\x80", 4},
        {"empty", "", 0},
        // bad rows: each steps by one byte
        {"lone continuation",
         "\x80"
         "a",
         1},
        {"truncated three", "\xe6\x97", 1},
        {"lead then ascii",
         "\xc3"
         "a",
         1},
        {"overlong two", "\xc0\xaf", 1},
        {"overlong three", "\xe0\x80\xaf", 1},
        {"surrogate", "\xed\xa0\x80", 1},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 1},
        {"invalid byte", "\xff", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(netglass::Utf8CharLength(c.text, 0), c.length);
        const char* end = c.text.data() + c.text.size();
        // The pointer form must agree with the length form; for empty text both stay at the end.
        EXPECT_EQ(netglass::Utf8Next(c.text.data(), end), c.text.data() + c.length);
    }
    // A view that ends inside a sequence must not look past its end.
    const std::string jp = "\xe6\x97\xa5";
    // The third byte does exist in memory behind this view, so only respect for the view's length
    // gives 1 rather than 3.
    EXPECT_EQ(netglass::Utf8CharLength(std::string_view(jp.data(), 2), 0), 1u);
    // An offset equal to the size is allowed and gives 0.
    EXPECT_EQ(netglass::Utf8CharLength(jp, 3), 0u);
}

TEST(Utf8, ValidOnlyForWellFormedText)
{
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII", "uplink 1", true},
        {"three-byte character", "\xe6\x97\xa5\xe6\x9c\xac", true},
        {"four-byte character", "\xf0\x9f\x98\x80", true},
        // A byte that starts no sequence.
        {"lone continuation byte", "a\x80", false},
        // The last character lacks its last byte.
        {"cut character", "\xe6\x97", false},
        // An overlong form of '/'.
        {"overlong", "\xc0\xaf", false},
        // A surrogate half encoded on its own.
        {"surrogate", "\xed\xa0\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(netglass::Utf8Valid(c.text), c.valid);
    }
}

TEST(Utf8, PrefixNeverCutsACharacter)
{
    // The three-byte character fills offsets 2 to 4. The literal is split because a "c" right
    // after \xa5 would be read as another hex digit.
    const std::string text = "ab\xe6\x97\xa5"
                             "c";
    struct Case {
        std::size_t max;
        std::size_t want;
    };
    // Limits 3 and 4 fall inside the character and drop back to 2, 5 takes it whole, and 99 is
    // capped at the text's 6 bytes.
    const Case cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 2}, {5, 5}, {6, 6}, {99, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        EXPECT_EQ(netglass::Utf8PrefixLength(text, c.max), c.want);
    }
}

}  // namespace
