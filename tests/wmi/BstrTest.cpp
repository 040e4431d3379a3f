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
        {"stray continuation", "a\x80" "b", u"a\uFFFDb", false},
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

}  // namespace
