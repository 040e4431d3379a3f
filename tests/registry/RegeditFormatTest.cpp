/*
 * Turns registry values into REGEDIT4 text and back, and checks that nothing is lost or let
 * through on the way. FormatSection appends the section of one key to a string, and ParseRegedit
 * reads a whole text into sections or answers an error that begins with the line it stopped at.
 * FormatSection writes no header, so the tests put one in front before they parse its output. The
 * name checks and the header search are also tested alone, the header search against ParseRegedit
 * as well. The tests share no state; one of them reads sample files from disk.
 */
#include "tools/reg/RegeditFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using regtool::ParseRegedit;
using regtool::RegValue;

// Each value is written, compared with the exact line, and read back. Quoted text is used only
// where it can give the same bytes again: the data ends in a NUL, is UTF-8 and holds no line
// break. Other data falls back to a byte list that carries the type number.
TEST(RegeditFormat, WritesEachValueInTheFormThatKeepsItsBytes)
{
    struct Case {
        const char* name;
        RegValue value;
        const char* line;
    };
    // The byte counts are explicit because a plain literal would stop at its first NUL. In the
    // first case the 11 bytes are the ten characters of a "b" c:\d and the NUL; the NUL is implied
    // by the quotes in the file, and the quotes and the backslash each gain a backslash. A dword
    // is stored low byte first, so 2a 01 00 00 is written as 0000012a.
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
        // A name with what the reader takes as structure elsewhere stays one name.
        {"a value name with brackets, '=', '@', ';' and a backslash",
         {"]x[=@;\\", REG_SZ, std::string("y\0", 2)},
         "\"]x[=@;\\\\\"=\"y\""},
        {"a value name with blanks around it", {" \tn ", REG_SZ, std::string("y\0", 2)}, "\" \tn \"=\"y\""},
        {"a value name ending in a comma and a backslash", {"n,\\", REG_BINARY, "\x01"}, "\"n,\\\\\"=hex:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        // The return value is the error text, so the empty string means success.
        ASSERT_EQ(regtool::FormatSection("HKEY_USERS\\K", {c.value}, text), "");
        // A section ends with a blank line, which is why two line feeds follow the value.
        EXPECT_EQ(text, "[HKEY_USERS\\K]\n" + std::string(c.line) + "\n\n");
        const auto parsed = ParseRegedit("REGEDIT4\n\n" + text);
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(parsed.sections.size(), 1u);
        ASSERT_EQ(parsed.sections[0].values.size(), 1u);
        // All three fields are compared, since a byte list with the wrong type number would still
        // give the right bytes.
        const RegValue& back = parsed.sections[0].values[0];
        EXPECT_EQ(back.name, c.value.name);
        EXPECT_EQ(back.type, c.value.type);
        EXPECT_EQ(back.bytes, c.value.bytes);
    }
}

// A long byte list is split over several lines, each but the last ending in a comma and a
// backslash. The data byte 5c is itself the code of a backslash, but it is written as two digits
// and so cannot be taken for a continuation.
TEST(RegeditFormat, LongByteListsWrapAndReadBack)
{
    RegValue big{"big", REG_BINARY, std::string(100, '\x5c')};
    std::string text;
    ASSERT_EQ(regtool::FormatSection("HKEY_USERS\\K", {big}, text), "");
    // The next line is indented by two blanks, and the list goes on there with a whole byte.
    EXPECT_NE(text.find(",\\\n  5c"), std::string::npos);
    // Also with CR LF line ends and a byte order mark.
    std::string crlf;
    // Every line feed becomes CR LF, also those inside the wrapped list, so the reader has to find
    // a continuation whose backslash is followed by a CR.
    for (char c : "\xEF\xBB\xBFREGEDIT4\n\n" + text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& file : {"REGEDIT4\n\n" + text, crlf}) {
        const auto parsed = ParseRegedit(file);
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(parsed.sections.size(), 1u);
        EXPECT_EQ(parsed.sections[0].values.at(0).bytes, big.bytes);
    }
}

// Covers forms that a file may have although FormatSection was not seen to write them: a short
// root name, blanks around the equals sign, a dword with fewer than eight digits, a list that
// continues before its first byte, and a key without values.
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
    // The digits 2a are the number 0x0000002a, which is four bytes with the low one first.
    EXPECT_EQ(parsed.sections[0].values.at(0).bytes, std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(parsed.sections[1].subKey, "B\\C");
    EXPECT_EQ(parsed.sections[1].values.at(0).type, REG_MULTI_SZ);
    // The three lines join to 61,00,00: the letter a, its NUL, and the NUL that ends the list of
    // strings.
    EXPECT_EQ(parsed.sections[1].values.at(0).bytes, std::string("a\0\0", 3));
    EXPECT_EQ(parsed.sections[2].root, HKEY_DYN_DATA);
    EXPECT_EQ(parsed.sections[2].subKey, "");
}

// Only the start of each message is compared, so its wording may change but the line number may
// not. A refused file must also give no sections, so that a caller has nothing it could import by
// half.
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
        // Opened as binary so that the parser gets the line ends just as they are stored.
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

// Quoted names have no escape for a line break, so a name that holds one would end its line early
// and the rest would be read as new lines. Both directions refuse it.
TEST(RegeditFormat, NamesThatWouldBreakTheirLineAreNeitherWrittenNorRead)
{
    struct Case {
        const char* name;
        std::string valueName;
        const char* writeError;  // what FormatSection says; "" when it writes the value
    };
    const Case cases[] = {
        {"a line feed", "a\nb", "the value name \"a\\nb\" holds a line break"},
        // A reader of CR LF files ends the line there.
        {"a carriage return", "a\rb", "the value name \"a\\rb\" holds a line break"},
        {"a line break and a section after it", "x\"\n[HKEY_USERS\\Injected]\n\"Run",
         "the value name \"x\\\"\\n[HKEY_USERS\\\\Injected]\\n\\\"Run\" holds a line break"},
        // Kept: what the line carries as it is.
        {"a bracket", "a]", ""},
        {"a tab", "a\tb", ""},
        {"UTF-8", "名前", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text starts out filled to show that FormatSection appends on success and changes
        // nothing on failure.
        std::string text = "before";
        const RegValue value{c.valueName, REG_SZ, std::string("x\0", 2)};
        EXPECT_EQ(regtool::FormatSection("HKEY_USERS\\K", {value}, text), c.writeError);
        if (*c.writeError != '\0') {
            EXPECT_EQ(text, "before");
        } else {
            // Skips the six letters of "before", leaving just the section that was written.
            EXPECT_EQ(ParseRegedit("REGEDIT4\n\n" + text.substr(6)).error, "");
        }
    }

    // A CR inside a name in a file is refused as well: the tree it made could not be exported.
    struct Read {
        const char* name;
        std::string file;
        const char* error;
    };
    const Read reads[] = {
        {"a key name", "REGEDIT4\n[HKEY_USERS\\a\rb]\n", "line 2: a key name holds a line break"},
        {"a value name", "REGEDIT4\n[HKEY_USERS\\K]\n\"a\rb\"=\"x\"\n", "line 3: a value name holds a line break"},
        // Kept: the CR before a line's LF belongs to the line end.
        {"CR LF line ends", "REGEDIT4\r\n[HKEY_USERS\\a]\r\n\"b\"=\"x\"\r\n", ""},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ParseRegedit(r.file).error, r.error);
    }
}

// Keys and values have different rules: an empty name is the default value of a key but no key
// name, and a backslash separates keys but is plain text in a value name. The longest names are
// 255 and 16383 bytes.
TEST(RegeditFormat, NameFaults)
{
    struct Case {
        const char* name;
        std::string text;
        const char* keyFault;    // null: a key may have the name
        const char* valueFault;  // null: a value may have the name
    };
    const Case cases[] = {
        {"plain", "Name", nullptr, nullptr},
        {"empty", "", "is empty", nullptr},
        {"structure-looking", "]=[@;\" ,", nullptr, nullptr},
        {"a backslash", "a\\b", "holds a backslash", nullptr},
        {"a NUL", std::string("a\0b", 3), "holds a NUL byte", "holds a NUL byte"},
        {"a line feed", "a\n", "holds a line break", "holds a line break"},
        {"a carriage return", "\ra", "holds a line break", "holds a line break"},
        {"255 bytes", std::string(255, 'k'), nullptr, nullptr},
        {"256 bytes", std::string(256, 'k'), "is longer than 255 bytes", nullptr},
        {"16384 bytes", std::string(16384, 'v'), "is longer than 255 bytes", "is longer than 16383 bytes"},
    };
    // Either pointer may be null, meaning no fault. Equal pointers cover two nulls; otherwise both
    // must be set before their text is compared.
    auto same = [](const char* a, const char* b) { return a == b || (a && b && std::string(a) == b); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(same(regtool::KeyNameFault(c.text), c.keyFault)) << regtool::KeyNameFault(c.text);
        EXPECT_TRUE(same(regtool::ValueNameFault(c.text), c.valueFault)) << regtool::ValueNameFault(c.text);
    }
    // Control bytes without a short escape are shown as two hex digits, while UTF-8 text stays
    // readable.
    EXPECT_EQ(regtool::ShownName("a\\\"\n\r\t\x01\x7f名"), "\"a\\\\\\\"\\n\\r\\t\\x01\\x7f名\"");
}

// The scan can be run on the first part of a text that is still arriving. It then has three
// answers, and may say kMissing only when no further bytes could turn what is there into a header.
TEST(RegeditFormat, TheHeaderIsFoundOrMissedOnTheFirstLineThatCounts)
{
    using regtool::HeaderScan;
    struct Case {
        const char* name;
        std::string text;
        // True when the text is complete. The same bytes can differ by this: REGEDIT4 without a
        // line end is found in a whole text but undecided in a part, since a further letter could
        // follow.
        bool whole;
        HeaderScan::State state;
        std::size_t lines;  // kFound: lines up to the header; kMissing: the bad line
    };
    const Case cases[] = {
        {"the header", "REGEDIT4\n[HKEY_USERS]\n", true, HeaderScan::kFound, 1},
        {"CR LF", "REGEDIT4\r\n", true, HeaderScan::kFound, 1},
        {"byte order mark", "\xEF\xBB\xBFREGEDIT4", true, HeaderScan::kFound, 1},
        {"after blank lines and comments", "\n  \n; note\nREGEDIT4\n", true, HeaderScan::kFound, 4},
        // A comment that ends in a byte list's continuation takes the next line with it.
        {"a comment that swallows the header", "; x,\\\nREGEDIT4\n", true, HeaderScan::kMissing, 1},
        // The first line is no header, whether or not its byte list is whole; read as it comes
        // in, the text is refused on that line too.
        {"a first line whose byte list ends it", "x,\\\n\\\n", true, HeaderScan::kMissing, 1},
        {"a first line whose byte list runs past the end", "x,\\\n1,\\\n", true, HeaderScan::kMissing, 1},
        {"a comment whose byte list runs past the end", "; x,\\\n", true, HeaderScan::kMissing, 1},
        {"empty", "", true, HeaderScan::kMissing, 1},
        {"comments only", "; a\n", true, HeaderScan::kMissing, 1},
        {"another version", "REGEDIT5\n", true, HeaderScan::kMissing, 1},
        {"a blank after it", "REGEDIT4 \n", true, HeaderScan::kMissing, 1},
        {"a blank before it", " REGEDIT4\n", true, HeaderScan::kMissing, 1},
        // What may still follow is not held against a text that goes on.
        {"nothing yet", "", false, HeaderScan::kUndecided, 0},
        {"part of a byte order mark", "\xEF\xBB", false, HeaderScan::kUndecided, 0},
        {"part of the header", "REGED", false, HeaderScan::kUndecided, 0},
        {"the header without its line end", "REGEDIT4", false, HeaderScan::kUndecided, 0},
        {"the header and a CR", "REGEDIT4\r", false, HeaderScan::kUndecided, 0},
        {"a comment without its line end", "\n; note", false, HeaderScan::kUndecided, 0},
        {"comments and their line ends", "; note\n\n", false, HeaderScan::kUndecided, 0},
        // What can be no header is refused on its first bytes, however much would follow.
        {"NUL bytes", std::string(3, '\0'), false, HeaderScan::kMissing, 1},
        {"another program's file", "MZ\x90", false, HeaderScan::kMissing, 1},
        {"after a blank line", "\nREGEDIT5", false, HeaderScan::kMissing, 2},
        {"a blank before it, so far", " R", false, HeaderScan::kMissing, 1},
        {"text after the header's CR", "REGEDIT4\rx", false, HeaderScan::kMissing, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HeaderScan scan = regtool::ScanHeader(c.text, c.whole);
        EXPECT_EQ(scan.state, c.state);
        // While undecided the line count has no agreed meaning, so it is not compared.
        if (c.state != HeaderScan::kUndecided) {
            EXPECT_EQ(scan.lines, c.lines);
        }
        if (c.whole) {
            // The reader of whole texts agrees.
            EXPECT_EQ(ParseRegedit(c.text).error.empty(), c.state == HeaderScan::kFound);
        }
    }
}

}  // namespace
