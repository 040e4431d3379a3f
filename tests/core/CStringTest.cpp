/*
 * Checks the string class on its edge cases: long formatted output, UTF-8 text, arguments out of
 * range, null pointers and direct buffer access. Most tests run a table of inputs and expected
 * results, with the row's name added to failure messages. Lengths and positions count bytes, not
 * characters. Editing calls such as Replace and the trims change the string itself, so tests give
 * each one its own copy or rely on the accumulated result.
 */
#include "core/CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(CString, FormatHasNoLengthLimit)
{
    const std::string part(3000, 'x');
    CString s;
    s.Format("[%s|%d|%s]", part.c_str(), 42, part.c_str());
    EXPECT_EQ(s.GetLength(), 2 * 3000 + 6);
    EXPECT_EQ(s.Left(4), CString("[xxx"));
    // The bracket is at 0 and the first run of x fills 1 to 3000, so the separator is at 3001. The
    // 6 in the length above counts two brackets, two bars and the digits of 42.
    EXPECT_EQ(s.Mid(3001, 4), CString("|42|"));
    EXPECT_EQ(s.Right(2), CString("x]"));
}

TEST(CString, FormatIgnoresTheProcessLocale)
{
    // A locale with a decimal comma, when the machine has one; the result must not change.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the next setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = old != nullptr ? old : "C";
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                          std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    CString s;
    s.Format("%g %.1f %.f", 2.5, 0.25, 2.5);
    // Restored before the checks, so the rest of the process does not run in the switched locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(s, "2.5 0.2 2");
    if (!switched)
        GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked in the C locale only";
}

TEST(CString, CaseChangesLeaveMultibyteCharactersAlone)
{
    struct Case {
        const char* name;
        const char* in;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"ascii", "Abc xyZ", "ABC XYZ", "abc xyz"},
        {"latin accents stay", "r\xc3\xa9sum\xc3\xa9", "R\xc3\xa9SUM\xc3\xa9", "r\xc3\xa9sum\xc3\xa9"},
        // U+00C9 is 0xC3 0x89: neither byte may be folded as if it were a letter.
        {"capital accent stays", "\xc3\x89t\xc3\xa9", "\xc3\x89T\xc3\xa9", "\xc3\x89t\xc3\xa9"},
        {"japanese", "\xe6\x97\xa5\xe6\x9c\xac a", "\xe6\x97\xa5\xe6\x9c\xac A", "\xe6\x97\xa5\xe6\x9c\xac a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString u(c.in), l(c.in);
        EXPECT_EQ(u.MakeUpper(), c.upper);
        EXPECT_EQ(l.MakeLower(), c.lower);
    }
}

TEST(CString, SubstringsClampTheirArguments)
{
    const CString s("hello");
    struct Case {
        const char* name;
        CString got;
        const char* want;
    };
    // A negative start becomes 0 while the count stays as given, so Mid(-3, 2) yields "he".
    // Negative counts give an empty string, and counts that are too long stop at the end.
    const Case cases[] = {
        {"mid inside", s.Mid(1, 3), "ell"},
        {"mid to end", s.Mid(2), "llo"},
        {"mid past end", s.Mid(9, 2), ""},
        {"mid negative start", s.Mid(-3, 2), "he"},
        {"mid negative count", s.Mid(1, -1), ""},
        {"mid count too long", s.Mid(3, 100), "lo"},
        {"left too long", s.Left(10), "hello"},
        {"left negative", s.Left(-1), ""},
        {"right", s.Right(2), "lo"},
        {"right too long", s.Right(10), "hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(CString, FindAndReplace)
{
    const CString s("a,b,,c");
    EXPECT_EQ(s.Find(','), 1);
    EXPECT_EQ(s.Find(',', 2), 3);
    EXPECT_EQ(s.Find(",,"), 3);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find(""), -1);
    EXPECT_EQ(s.Find(',', 99), -1);
    EXPECT_EQ(s.Find(',', -1), -1);
    EXPECT_EQ(s.ReverseFind(','), 4);
    // The earliest match in the string wins, not the first character of the set: b is at 2, c at
    // 5.
    EXPECT_EQ(s.FindOneOf("cb"), 2);

    struct Case {
        const char* name;
        const char* in;
        const char* from;
        const char* to;
        int count;
        const char* out;
    };
    // Searching goes on behind the inserted text, so replacing "a" by "aa" in "aa" ends after two
    // replacements instead of matching its own output. An empty pattern matches nothing, and a
    // null replacement deletes.
    const Case cases[] = {
        {"grow", "a,b,c", ",", ", ", 2, "a, b, c"},
        {"shrink", "a--b--", "--", "-", 2, "a-b-"},
        {"replacement holds pattern", "aa", "a", "aa", 2, "aaaa"},
        {"delete", "x1x2", "x", "", 2, "12"},
        {"empty pattern", "abc", "", "z", 0, "abc"},
        {"null replacement", "abc", "b", nullptr, 1, "ac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString t(c.in);
        EXPECT_EQ(t.Replace(c.from, c.to), c.count);
        EXPECT_EQ(t, c.out);
    }
    CString chars("a.b.c");
    EXPECT_EQ(chars.Replace('.', '/'), 2);
    EXPECT_EQ(chars, "a/b/c");
}

TEST(CString, Trimming)
{
    struct Case {
        const char* name;
        const char* in;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"both sides", " \t x y \r\n", "x y \r\n", " \t x y"},
        {"only blanks", "   ", "", ""},
        {"none", "ab", "ab", "ab"},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString l(c.in), r(c.in);
        EXPECT_EQ(l.TrimLeft(), c.left);
        EXPECT_EQ(r.TrimRight(), c.right);
    }
    CString t("xxabxx");
    EXPECT_EQ(t.TrimLeft('x'), "abxx");
    // The argument is a set of characters: x, x and b are removed from the end until a stops it.
    // The result also depends on the previous call having changed t.
    EXPECT_EQ(t.TrimRight("xb"), "a");
}

TEST(CString, BufferAndComparison)
{
    CString s("abc");
    char* p = s.GetBuffer(10);
    // GetBuffer(10) gives room for ten characters plus the terminator, hence 11. ReleaseBuffer
    // without a length then finds the new end at the terminator.
    std::snprintf(p, 11, "%s", "12345");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "12345");
    EXPECT_EQ(s.GetLength(), 5);
    p = s.GetBuffer(0);
    p[1] = 'X';
    // An explicit length cuts the text there: "1X345" becomes "1X3".
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "1X3");

    EXPECT_TRUE(CString("abc") < CString("abd"));
    EXPECT_TRUE(CString("b") > "a");
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_LT(CString("abc").Compare("abcd"), 0);
    EXPECT_EQ(CString("a") + "b" + CString("c") + 'd', "abcd");
    EXPECT_TRUE(CString().IsEmpty());
    CString e("x");
    e.Empty();
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_STREQ(static_cast<LPCTSTR>(CString(static_cast<LPCTSTR>(nullptr))), "");
    EXPECT_EQ(CString("abc").GetAt(5), '\0');
    const CString abc("abc");
    // Indexing is tried with std::size_t and with int. Position 3 and position -1 both give a zero
    // character.
    const std::size_t last = 2, beyond = 3;
    EXPECT_EQ(abc[last], 'c');
    EXPECT_EQ(abc[beyond], '\0');
    EXPECT_EQ(abc[-1], '\0');
}

TEST(CString, LoadStringFromTheModuleTable)
{
    CString s("unchanged");
    EXPECT_TRUE(s.LoadString(7002));
    EXPECT_EQ(s, "Two\nlines\twith a tab and a \\ backslash");
    CString missing("unchanged");
    EXPECT_FALSE(missing.LoadString(6999));
    // A failed load must leave the previous text in place.
    EXPECT_EQ(missing, "unchanged");
}

}  // namespace
