/*
 * Feeds ParseDialogTemplate whole dialog texts and checks what comes back. A good text must give a
 * template whose position, size, styles, caption, font and controls match the statements. The bad
 * ones, held in a table of strings and in a folder of files, must give no template and leave a
 * message; for the table its opening words are checked too. The tests share no changing state, so
 * they can run in any order.
 */
#include "ui/DialogTemplate.h"

#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using netglass::ui::ControlKind;
using netglass::ui::ParseDialogTemplate;

namespace {

// A raw string, so the backslash sequences in the CTEXT line reach the parser as typed, and the
// parser has to turn them into a newline, quotes, a backslash and a tab. The STYLE line joins some
// words with | and parts others with spaces alone, since both forms must be accepted. The ids
// cover decimal, hexadecimal and the -1 of a control without one.
constexpr const char* kAbout = R"(# A comment line
DIALOGEX 0 0 183 269
STYLE DS_MODALFRAME | WS_POPUP WS_VISIBLE WS_CAPTION WS_SYSMENU
EXSTYLE WS_EX_APPWINDOW
CAPTION "バージョン情報"
FONT 9 "ＭＳ Ｐゴシック"
DEFPUSHBUTTON "OK" 1 65 245 50 14 WS_GROUP WS_TABSTOP
LTEXT "Harbormon Netglass Version x.x plx" 1000 30 125 137 13
LTEXT "" 1018 7 7 169 112
CTEXT "two\nlines \"quoted\" \\ and\ttab" -1 25 155 140 20
RTEXT "r" 0x10 1 2 3 4
PUSHBUTTON "Cancel" 2 0 0 32767 32767
)";

TEST(DialogTemplate, ReadsEveryStatement)
{
    std::string error;
    const auto t = ParseDialogTemplate(kAbout, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->x, 0);
    EXPECT_EQ(t->cx, 183);
    EXPECT_EQ(t->cy, 269);
    // DS_SETFONT is not in the STYLE line; it has to come from the FONT statement.
    EXPECT_EQ(t->style, DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
    EXPECT_EQ(t->exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(t->caption, "バージョン情報");
    EXPECT_EQ(t->faceName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(t->pointSize, 9);
    // The loop below indexes the items by case number, so a wrong count has to stop the test here.
    ASSERT_EQ(t->items.size(), 6u);

    struct Case {
        const char* name;
        ControlKind kind;
        const char* text;
        int id, x, y, cx, cy;
        // The complete style. WS_CHILD, WS_VISIBLE and the bits of the control's kind are expected
        // although no control line spells them out. SS_LEFT is zero, so a row may leave it out.
        DWORD style;
    };
    // Kept in the order of the control lines in kAbout, because case i is compared with item i.
    const Case cases[] = {
        {"default button", ControlKind::DefPushButton, "OK", 1, 65, 245, 50, 14,
         WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
        {"title line", ControlKind::LeftText, "Harbormon Netglass Version x.x plx", 1000, 30, 125, 137, 13,
         WS_CHILD | WS_VISIBLE | SS_LEFT},
        {"empty placeholder", ControlKind::LeftText, "", 1018, 7, 7, 169, 112, WS_CHILD | WS_VISIBLE},
        {"escapes, no id", ControlKind::CenterText, "two\nlines \"quoted\" \\ and\ttab", -1, 25, 155, 140, 20,
         WS_CHILD | WS_VISIBLE | SS_CENTER},
        {"hexadecimal id", ControlKind::RightText, "r", 16, 1, 2, 3, 4, WS_CHILD | WS_VISIBLE | SS_RIGHT},
        {"largest coordinates", ControlKind::PushButton, "Cancel", 2, 0, 0, 32767, 32767,
         WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& item = t->items[i];
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.x, c.x);
        EXPECT_EQ(item.y, c.y);
        EXPECT_EQ(item.cx, c.cx);
        EXPECT_EQ(item.cy, c.cy);
        EXPECT_EQ(item.style, c.style);
    }
}

TEST(DialogTemplate, MinimalTemplateHasNoFont)
{
    // The carriage return must not stick to the last number, and the error argument may be left
    // out. Without a FONT line the point size stays 0 and DS_SETFONT stays clear.
    const auto t = ParseDialogTemplate("DIALOGEX 1 2 3 4\r\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pointSize, 0);
    EXPECT_EQ(t->style & DS_SETFONT, 0u);
    EXPECT_TRUE(t->items.empty());
}

struct BadCase {
    const char* name;
    const char* text;
    const char* error;  // the start of the message
};

const BadCase kBadCases[] = {
    {"empty text", "", "line 0: no DIALOGEX"},
    {"comments only", "# nothing\n   # more\n", "line 0: no DIALOGEX"},
    {"control before DIALOGEX", "LTEXT \"a\" 1 0 0 1 1\nDIALOGEX 0 0 1 1\n", "line 1: DIALOGEX must come first"},
    {"DIALOGEX twice", "DIALOGEX 0 0 1 1\nDIALOGEX 0 0 1 1\n", "line 2: DIALOGEX repeated"},
    {"DIALOGEX short", "DIALOGEX 0 0 1\n", "line 1: DIALOGEX takes"},
    {"DIALOGEX extra word", "DIALOGEX 0 0 1 1 1\n", "line 1: DIALOGEX takes"},
    {"negative size", "DIALOGEX 0 0 -1 1\n", "line 1: DIALOGEX takes"},
    {"coordinate beyond 16 bits", "DIALOGEX 0 0 32768 1\n", "line 1: DIALOGEX takes"},
    {"number with junk", "DIALOGEX 0 0 1x 1\n", "line 1: DIALOGEX takes"},
    {"number far beyond 32 bits", "DIALOGEX 0 0 99999999999999999999 1\n", "line 1: DIALOGEX takes"},
    {"bare minus", "DIALOGEX 0 0 - 1\n", "line 1: DIALOGEX takes"},
    {"bare hex prefix", "DIALOGEX 0 0 0x 1\n", "line 1: DIALOGEX takes"},
    {"quoted number", "DIALOGEX 0 0 \"1\" 1\n", "line 1: DIALOGEX takes"},
    {"unknown style", "DIALOGEX 0 0 1 1\nSTYLE WS_POPUP WS_BOGUS\n", "line 2: unknown style \"WS_BOGUS\""},
    {"extended style among styles", "DIALOGEX 0 0 1 1\nSTYLE WS_EX_APPWINDOW\n", "line 2: unknown style"},
    {"STYLE twice", "DIALOGEX 0 0 1 1\nSTYLE WS_POPUP\nSTYLE WS_POPUP\n", "line 3: STYLE repeated"},
    {"CAPTION unquoted", "DIALOGEX 0 0 1 1\nCAPTION About\n", "line 2: CAPTION takes"},
    {"CAPTION unterminated", "DIALOGEX 0 0 1 1\nCAPTION \"About\n", "line 2: text without its closing quote"},
    {"bad escape", "DIALOGEX 0 0 1 1\nCAPTION \"a\\qb\"\n", "line 2: unknown escape"},
    {"lone backslash at end", "DIALOGEX 0 0 1 1\nCAPTION \"a\\", "line 2: text ends in a lone backslash"},
    {"text glued to a word", "DIALOGEX 0 0 1 1\nCAPTION \"a\"b\n", "line 2: text runs into a word"},
    {"quote inside a word", "DIALOGEX 0 0 1 1\nCAPTION a\"b\"\n", "line 2: quote inside a word"},
    {"FONT size zero", "DIALOGEX 0 0 1 1\nFONT 0 \"Face\"\n", "line 2: FONT takes"},
    {"FONT size too large", "DIALOGEX 0 0 1 1\nFONT 256 \"Face\"\n", "line 2: FONT takes"},
    {"FONT empty face", "DIALOGEX 0 0 1 1\nFONT 9 \"\"\n", "line 2: FONT takes"},
    {"unknown statement", "DIALOGEX 0 0 1 1\nLISTBOX \"\" 1 0 0 1 1\n", "line 2: unknown statement \"LISTBOX\""},
    {"statement starts with a text", "DIALOGEX 0 0 1 1\n\"LTEXT\"\n", "line 2: a statement starts with a keyword"},
    {"control without text", "DIALOGEX 0 0 1 1\nLTEXT 1 0 0 1 1 1\n", "line 2: LTEXT takes"},
    {"control missing height", "DIALOGEX 0 0 1 1\nLTEXT \"a\" 1 0 0 1\n", "line 2: LTEXT takes"},
    {"control id below -1", "DIALOGEX 0 0 1 1\nLTEXT \"a\" -2 0 0 1 1\n", "line 2: control id"},
    {"control id beyond 16 bits", "DIALOGEX 0 0 1 1\nLTEXT \"a\" 65536 0 0 1 1\n", "line 2: control id"},
    {"control negative x", "DIALOGEX 0 0 1 1\nLTEXT \"a\" 1 -1 0 1 1\n", "line 2: control position"},
    {"control unknown style", "DIALOGEX 0 0 1 1\nLTEXT \"a\" 1 0 0 1 1 BOGUS\n", "line 2: unknown style"},
};

TEST(DialogTemplate, RefusesMalformedTexts)
{
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(c.text, &error));
        // With a start of 0, rfind can match only at the very beginning, so 0 means that the
        // message opens with the expected words. What follows them is left free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// The same bad inputs kept as files, for anyone feeding the parser by hand.
TEST(DialogTemplate, RefusesMalformedFiles)
{
    // A missing folder makes directory_iterator throw, which fails the test.
    const std::filesystem::path dir = std::filesystem::path(NETGLASS_TEST_DATA) / "malformed" / "dialog";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode hands the parser the bytes as stored, carriage returns included.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        // An empty file inserts nothing and sets the fail bit of the string stream, but str()
        // still gives the empty text, which must be refused as well.
        text << in.rdbuf();
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(text.str(), &error));
        EXPECT_FALSE(error.empty());
        ++files;
    }
    // An empty folder would otherwise pass without a single check.
    EXPECT_GT(files, 0) << "no files in " << dir;
}

}  // namespace
