/*
 * Covers the string table from its text form to the copy a caller receives. The first test parses
 * small texts into a map and checks both the verdict and the entries kept, since a bad line makes
 * the result false without discarding the good ones. The second reads the program's own table,
 * where ids 7001, 7003 and 7004 must exist.
 */
#include "core/StringTable.h"
#include "core/Module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(StringTable, ParsesLinesAndEscapes)
{
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        std::map<UINT, std::string> entries;
    };
    // In the first row, the doubled backslash in entry 2 yields one backslash, so the n after it
    // stays a letter; the next escape yields a newline, and the line's closing CR is dropped.
    const Case cases[] = {
        {"plain and escapes", "1\ta\\tb\n2\tx\\\\n\\n\r\n", true, {{1, "a\tb"}, {2, "x\\n\n"}}},
        {"comments and blanks", "# c\n\n3\tz", true, {{3, "z"}}},
        {"empty text", "4\t", true, {{4, ""}}},
        {"later wins", "5\ta\n5\tb\n", true, {{5, "b"}}},
        // bad rows: each keeps the well-formed lines
        {"no tab", "6 text\n7\tok", false, {{7, "ok"}}},
        {"id not a number", "x7\tt\n", false, {}},
        {"id beyond UINT", "4294967296\tt\n1\tk", false, {{1, "k"}}},
        {"unknown escape", "8\ta\\q\n", false, {}},
        {"dangling backslash", "9\ta\\", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<UINT, std::string> got;
        EXPECT_EQ(netglass::ParseStringTable(c.text, got), c.ok);
        EXPECT_EQ(got, c.entries);
    }
}

TEST(StringTable, LoadStringA)
{
    char buf[8];
    struct Case {
        const char* name;
        HINSTANCE module;
        UINT id;
        int size;
        int result;
        const char* text;
    };
    // Size counts the terminator: 3 leaves two bytes for text, and after "R" the two-byte é no
    // longer fits, so the result is 1.
    const Case cases[] = {
        {"fits", AfxGetInstanceHandle(), 7001, 8, 7, "Plain t"},
        {"cut before a character", AfxGetInstanceHandle(), 7003, 3, 1, "R"},
        {"empty entry", AfxGetInstanceHandle(), 7004, 8, 0, ""},
        {"missing entry", AfxGetInstanceHandle(), 1, 8, 0, ""},
        {"null module", nullptr, 7001, 8, 0, ""},
        {"the program's own module by no name", GetModuleHandleA(nullptr), 7001, 8, 7, "Plain t"},
        {"a module by name is not found", GetModuleHandleA("other.dll"), 7001, 8, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler makes the empty rows prove that a terminator was written.
        std::memset(buf, 'Z', sizeof buf);
        EXPECT_EQ(LoadStringA(c.module, c.id, buf, c.size), c.result);
        EXPECT_STREQ(buf, c.text);
    }
    EXPECT_EQ(LoadStringA(AfxGetInstanceHandle(), 7001, buf, 0), 0);
    EXPECT_EQ(*netglass::FindString(7003), "R\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac");
}

}  // namespace
