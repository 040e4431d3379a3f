/*
 * Checks the text class by its visible results: building and assigning from C strings,
 * printf-style formatting at lengths around a buffer's edge, and loading from the module's string
 * table. The table-driven tests start from a non-empty text, so anything left over from it would
 * show.
 */
#include "setup/reg/tstring.h"

#include "core/Module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(tstring, ConstructsAndAssignsFromTexts)
{
    // A null pointer counts as the empty text, in construction and when assigned over an older
    // value.
    const char* none = nullptr;
    EXPECT_EQ(tstring(none), "");
    EXPECT_EQ(tstring("abc"), "abc");
    tstring t("before");
    t = none;
    EXPECT_EQ(t, "");
    t = "after";
    EXPECT_EQ(t, "after");
    tstring copy(t);
    t = "changed";
    EXPECT_EQ(copy, "after");
    copy = t;
    EXPECT_EQ(copy, "changed");
    // The standard string's operations stay available.
    copy += "!";
    EXPECT_EQ(copy.size(), 8u);
}

TEST(tstring, FormatsWholeWhateverTheLength)
{
    struct Case {
        const char* name;
        std::size_t fill;
    };
    // The two brackets count too: 4093 fill characters give 4095, which the terminator brings to
    // 4096 bytes.
    const Case cases[] = {
        {"short", 3},
        {"just fits the stack buffer", 4095 - 2},
        {"one past the stack buffer", 4096 - 2},
        {"far past it", 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fill(c.fill, 'x');
        tstring t("old text");
        tstring& self = t.format("[%s]", fill.c_str());
        EXPECT_EQ(&self, &t);
        EXPECT_EQ(t, "[" + fill + "]");
    }
    tstring numbers;
    EXPECT_EQ(numbers.format("%d-%s-%02X", 42, "x", 0xA), "42-x-0A");
}

TEST(tstring, LoadsFromTheStringTable)
{
    const HINSTANCE module = AfxGetInstanceHandle();
    // Stops here, since a null handle would turn the other cases into the null module case.
    ASSERT_NE(module, nullptr);
    struct Case {
        const char* name;
        UINT id;
        HINSTANCE module;
        bool expected;
        std::string text;
    };
    // 400 three-byte characters: 1,023 bytes hold 341 of them whole.
    std::string longest;
    for (int i = 0; i < 341; ++i)
        longest += "長";
    const Case cases[] = {
        {"entry", 100, module, true, "Harbormon Netglass"},
        {"long entry cut at a character within 1023 bytes", 101, module, true, longest},
        {"empty entry", 102, module, false, ""},
        {"missing entry", 999, module, false, ""},
        {"null module leaves the text", 100, nullptr, false, "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tstring t("before");
        EXPECT_EQ(t.loadString(c.id, c.module), c.expected);
        EXPECT_EQ(t, c.text);
        // The constructor has no earlier text to keep, so a null module gives the empty text here,
        // not "before".
        EXPECT_EQ(tstring(c.id, c.module), c.module != nullptr ? c.text : std::string());
    }
}

}  // namespace
