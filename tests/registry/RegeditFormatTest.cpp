#include "tools/reg/RegeditFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using regtool::ParseRegedit;
using regtool::RegValue;

TEST(RegeditFormat, WritesEachValueInTheFormThatKeepsItsBytes)
{
    struct Case {
        const char* name;
        RegValue value;
        const char* line;
    };
    const Case cases[] = {
        {"text", {"Name", REG_SZ, std::string("a \"b\" c:\\d\0", 11)}, "\"Name\"=\"a \\\"b\\\" c:\\\\d\""},
        {"default value", {"", REG_SZ, std::string("x\0", 2)}, "@=\"x\""},
        {"UTF-8 text", {"名", REG_SZ, std::string("値\0", 4)}, "\"名\"=\"値\""},
        {"text without its NUL", {"t", REG_SZ, "ab"}, "\"t\"=hex(1):61,62"},
        {"text with a line break", {"t", REG_SZ, std::string("a\nb\0", 4)}, "\"t\"=hex(1):61,0a,62,00"},
        {"text that is not UTF-8", {"t", REG_SZ, std::string("\xff\0", 2)}, "\"t\"=hex(1):ff,00"},
        {"dword", {"d", REG_DWORD, std::string("\x2a\x01\0\0", 4)}, "\"d\"=dword:0000012a"},
        {"short dword", {"d", REG_DWORD, std::string("\x2a", 1)}, "\"d\"=hex(4):2a"},
        {"binary", {"b", REG_BINARY, std::string("\x1f\xa0", 2)}, "\"b\"=hex:1f,a0"},
        {"empty binary", {"b", REG_BINARY, ""}, "\"b\"=hex:"},
        {"other type", {"o", 0x1234, "z"}, "\"o\"=hex(1234):7a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = regtool::FormatSection("HKEY_USERS\\K", {c.value});
        EXPECT_EQ(text, "[HKEY_USERS\\K]\n" + std::string(c.line) + "\n\n");
        const auto parsed = ParseRegedit("REGEDIT4\n\n" + text);
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(parsed.sections.size(), 1u);
        ASSERT_EQ(parsed.sections[0].values.size(), 1u);
        const RegValue& back = parsed.sections[0].values[0];
        EXPECT_EQ(back.name, c.value.name);
        EXPECT_EQ(back.type, c.value.type);
        EXPECT_EQ(back.bytes, c.value.bytes);
    }
}

TEST(RegeditFormat, LongByteListsWrapAndReadBack)
{
    RegValue big{"big", REG_BINARY, std::string(100, '\x5c')};
    const std::string text = regtool::FormatSection("HKEY_USERS\\K", {big});
    EXPECT_NE(text.find(",\\\n  5c"), std::string::npos);
    // Also with CR LF line ends and a byte order mark.
    std::string crlf;
    for (char c : "\xEF\xBB\xBFREGEDIT4\n\n" + text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& file : {"REGEDIT4\n\n" + text, crlf}) {
        const auto parsed = ParseRegedit(file);
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(parsed.sections.size(), 1u);
        EXPECT_EQ(parsed.sections[0].values.at(0).bytes, big.bytes);
    }
}

TEST(RegeditFormat, ReadsSectionsCommentsAndContinuations)
{
    const auto parsed = ParseRegedit("REGEDIT4\n"
                                     "; a comment\n"
                                     "\n"
                                     "[HKLM\\A]\n"
                                     "\"x\" = dword:2a\n"
                                     "[HKEY_CURRENT_USER\\B\\C]\n"
                                     "\"list\"=hex(7):\\\n"
                                     "  61,00,\\\n"
                                     "  00\n"
                                     "[HKEY_DYN_DATA]\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.sections.size(), 3u);
    EXPECT_EQ(parsed.sections[0].root, HKEY_LOCAL_MACHINE);
    EXPECT_EQ(parsed.sections[0].subKey, "A");
    EXPECT_EQ(parsed.sections[0].values.at(0).bytes, std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(parsed.sections[1].subKey, "B\\C");
    EXPECT_EQ(parsed.sections[1].values.at(0).type, REG_MULTI_SZ);
    EXPECT_EQ(parsed.sections[1].values.at(0).bytes, std::string("a\0\0", 3));
    EXPECT_EQ(parsed.sections[2].root, HKEY_DYN_DATA);
    EXPECT_EQ(parsed.sections[2].subKey, "");
}

TEST(RegeditFormat, RefusesMalformedFilesWithTheirLine)
{
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"bad-header.reg", "line 1: "},        {"empty.reg", "line 1: "},
        {"value-before-key.reg", "line 3: "},  {"bad-hex.reg", "line 4: "},
        {"unterminated-text.reg", "line 4: "}, {"unknown-root.reg", "line 3: "},
        {"long-dword.reg", "line 4: "},        {"continued-past-end.reg", "line 4: "},
        {"unclosed-key.reg", "line 3: "},      {"text-after-value.reg", "line 4: "},
        {"bad-type.reg", "line 4: "},          {"bad-escape.reg", "line 4: "},
        {"empty-key-name.reg", "line 3: "},
    };
    // A value name past the platform's limit would fail only halfway through an import.
    const auto tooLong = ParseRegedit("REGEDIT4\n[HKEY_USERS\\K]\n\"" + std::string(16384, 'n') + "\"=\"x\"\n");
    EXPECT_EQ(tooLong.error.rfind("line 3: ", 0), 0u) << tooLong.error;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::filesystem::path(NETGLASS_TEST_DATA) / "malformed" / "registry" / c.file,
                         std::ios::binary);
        ASSERT_TRUE(in.good());
        std::ostringstream text;
        text << in.rdbuf();
        const auto parsed = ParseRegedit(text.str());
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
        EXPECT_TRUE(parsed.sections.empty());
    }
}

}  // namespace
