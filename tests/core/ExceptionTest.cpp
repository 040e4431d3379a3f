/*
 * Checks how errors are shown, worded and freed. Message boxes go to standard error unless a hook
 * is installed, and the tests capture that stream to see which of the two happened. The hook is
 * process-wide state, so the test that sets it also removes it. Exception messages are checked for
 * how they are cut to fit a small buffer, and exceptions for their deletion rules.
 */
#include "core/ArchiveException.h"
#include "core/FileException.h"
#include "core/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_shown;

// Stands in for the message box and keeps text and type together as "text|type", so one comparison
// covers both.
int Record(LPCTSTR text, UINT type)
{
    g_shown.push_back(std::string(text) + "|" + std::to_string(type));
    return IDOK;
}

TEST(MessageBox, DefaultWritesOneLineToStandardError)
{
    struct Case {
        const char* name;
        const char* text;
        UINT type;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"plain", "Chart failed", MB_ICONEXCLAMATION, IDOK, "Chart failed\n"},
        {"line breaks become blanks", "Template syntax error\nThere is an error", MB_OK, IDOK,
         "Template syntax error There is an error\n"},
        {"yes/no answers yes", "Go on?", MB_YESNO, IDYES, "Go on?\n"},
        {"null text", nullptr, MB_OK, IDOK, "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const int result = AfxMessageBox(c.text, c.type);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(result, c.result);
    }
    testing::internal::CaptureStderr();
    // The unsigned argument selects the overload that takes a string table number instead of a
    // text.
    AfxMessageBox(7001u, MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Plain text\n");
}

TEST(MessageBox, HookShowsInstead)
{
    g_shown.clear();
    EXPECT_EQ(AfxSetMessageBoxHook(Record), nullptr);
    testing::internal::CaptureStderr();
    AfxMessageBox("two\nlines", MB_ICONERROR);
    CArchiveException e(CArchiveException::badClass);
    e.ReportError();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Removing the hook returns the one that was installed and brings back the standard error
    // output for later tests.
    EXPECT_EQ(AfxSetMessageBoxHook(nullptr), &Record);
    ASSERT_EQ(g_shown.size(), 2u);
    EXPECT_EQ(g_shown[0], "two\nlines|16");
    EXPECT_EQ(g_shown[1], "The archive holds an object of an unknown or unexpected class.|0");
}

TEST(Exception, MessagesFitTheirBuffer)
{
    const CFileException file(CFileException::fileNotFound, 2, "/tmp/r\xc3\xa9sum\xc3\xa9.txt");
    struct Case {
        const char* name;
        const CException* e;
        UINT size;
        BOOL result;
        const char* text;
    };
    // A size of 8 leaves 7 bytes for text. "/tmp/r" takes 6 and the next character needs 2, so the
    // text stops at 6.
    const Case cases[] = {
        {"whole", &file, 256, TRUE, "/tmp/r\xc3\xa9sum\xc3\xa9.txt was not found."},
        // 7 bytes would end inside the two-byte character: it is left out whole
        {"cut before a character", &file, 8, TRUE, "/tmp/r"},
        {"one byte holds only the terminator", &file, 1, TRUE, ""},
        {"base has no message", nullptr, 16, FALSE, ""},
    };
    const CException plain;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CException* e = c.e != nullptr ? c.e : &plain;
        char buf[256];
        // The filler makes an absent terminator show up in the comparison, as a fresh buffer might
        // hold a zero by chance.
        std::memset(buf, 'Z', sizeof buf);
        UINT help = 99;
        EXPECT_EQ(e->GetErrorMessage(buf, c.size, &help), c.result);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(help, 0u);
    }
    char untouched = 'Z';
    // With size 0 there is no room even for a terminator, so the buffer must not be touched.
    EXPECT_FALSE(file.GetErrorMessage(&untouched, 0));
    EXPECT_EQ(untouched, 'Z');
}

TEST(Exception, ThrownByPointerAndDeleted)
{
    try {
        AfxThrowArchiveException(CArchiveException::endOfFile, "chart.bin");
    } catch (CException* e) {
        // Frees the exception when the handler is left, including the early return of a failed
        // ASSERT.
        CExceptionGuard guard(e);
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
        EXPECT_EQ(static_cast<CArchiveException*>(e)->m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(static_cast<CArchiveException*>(e)->m_strFileName, "chart.bin");
    }
    // A stack exception without auto-delete survives Delete().
    CFileException onStack(CFileException::badSeek);
    // Must be cleared before Delete, because an object on the stack may not be freed with delete.
    onStack.m_bAutoDelete = FALSE;
    onStack.Delete();
    EXPECT_EQ(onStack.m_cause, CFileException::badSeek);
}

}  // namespace
