#include "wmi/Bstr.h"
#include "wmi/Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Bstr, CarriesItsLengthAndEndsWithZero)
{
    struct Case {
        const char* name;
        std::u16string text;
    };
    const Case cases[] = {
        {"empty", u""},
        {"plain", u"root"},
        {"embedded zero", std::u16string(u"a\0b", 3)},
        {"japanese", u"タスク"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BSTR s = SysAllocStringLen(c.text.data(), static_cast<UINT>(c.text.size()));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(SysStringLen(s), c.text.size());
        EXPECT_EQ(s[c.text.size()], u'\0');
        EXPECT_EQ(netglass::BstrView(s), c.text);
        SysFreeString(s);
    }
}

TEST(Bstr, NullIsAnEmptyString)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(netglass::BstrToUtf8(nullptr), "");
    SysFreeString(nullptr);
    CComBSTR empty;
    EXPECT_EQ(empty.Length(), 0u);
}

TEST(Bstr, OwnerCopiesAndFrees)
{
    CComBSTR a(std::string_view("Harbormon"));
    CComBSTR b(a);
    EXPECT_NE(a.m_str, b.m_str);
    EXPECT_EQ(netglass::BstrToUtf8(b), "Harbormon");
    CComBSTR c;
    c = std::move(b);
    EXPECT_EQ(b.m_str, nullptr);
    EXPECT_EQ(netglass::BstrToUtf8(c), "Harbormon");
    BSTR taken = c.Detach();
    EXPECT_EQ(c.m_str, nullptr);
    SysFreeString(taken);
}

TEST(Utf16, ConvertsBothWaysAndReplacesBrokenInput)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
        bool roundTrip;
    };
    const Case cases[] = {
        {"ascii", "ifInOctets.1", u"ifInOctets.1", true},
        {"two-byte", "\xC3\xA9", u"\u00E9", true},
        {"three-byte", "\xE3\x82\xBF\xE3\x82\xB9\xE3\x82\xAF", u"タスク", true},
        {"surrogate pair", "\xF0\x9F\x93\x88", u"\U0001F4C8", true},
        // A lone continuation byte is not a character.
        {"stray continuation",
         "a\x80"
         "b",
         u"a\uFFFDb", false},
        // A three-byte sequence cut off after its second byte.
        {"truncated", "\xE3\x82", u"\uFFFD\uFFFD", false},
        // Two bytes for a character that fits in one.
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(netglass::Utf8ToUtf16(c.utf8), c.utf16);
        if (c.roundTrip) {
            EXPECT_EQ(netglass::Utf16ToUtf8(c.utf16), c.utf8);
        }
    }
    // An unpaired surrogate from the UTF-16 side.
    EXPECT_EQ(netglass::Utf16ToUtf8(std::u16string(u"x") + char16_t(0xD800)), "x\xEF\xBF\xBD");
}

// ASCII goes over in runs and anything else a character at a time: text that mixes them, with
// a run at either end or none, converts the same as it does piece by piece.
TEST(Utf16, MixedTextConvertsAndAppends)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"runs around a character", "20261224,\xC3\xA9,42", u"20261224,\u00E9,42"},
        {"characters around a run",
         "\xE3\x82\xBF"
         "abc"
         "\xF0\x9F\x93\x88",
         u"タabc\U0001F4C8"},
        {"one character between",
         "a\xC3\xA9"
         "b",
         u"a\u00E9b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(netglass::Utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(netglass::Utf8ToUtf16(c.utf8), c.utf16);
        std::string appended = "kept,";
        netglass::AppendAsUtf8(appended, c.utf16);
        EXPECT_EQ(appended, "kept," + c.utf8);
        const CComBSTR text(c.utf8);
        ASSERT_NE(text.m_str, nullptr);
        EXPECT_EQ(netglass::BstrView(text.m_str), c.utf16);
    }
    // A lone surrogate after a run still becomes the replacement character.
    std::string appended = "x";
    netglass::AppendAsUtf8(appended, std::u16string(u"ab") + char16_t(0xDC00) + u"c");
    EXPECT_EQ(appended, "xab\xEF\xBF\xBD"
                        "c");
}

}  // namespace
