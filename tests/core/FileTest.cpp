/*
 * Drives CFile against real files in a temporary folder: one file is written, closed, reopened and
 * read by position, then reopened with and without truncation. The second half feeds paths that
 * cannot be opened and compares the cause, first through an exception object passed to Open and
 * then through the exception pointer the constructor throws.
 */
#include "core/File.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(File, WriteReadSeekAndTruncate)
{
    const netglass::test::TempFolder dir("netglass-core");
    const std::string path = dir.File("a.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("0123456789", 10);
        EXPECT_EQ(f.GetLength(), 10u);
        f.Close();
    }
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    char buf[16] = {};
    EXPECT_EQ(f.Seek(3, CFile::begin), 3u);
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "3456");
    EXPECT_EQ(f.GetPosition(), 7u);
    // Position 3 plus the 4 bytes read gives 7, so 3 of the 10 bytes are left and a request for 16
    // returns 3.
    EXPECT_EQ(f.Read(buf, sizeof buf), 3u);
    EXPECT_EQ(f.GetFileName(), "a.bin");
    f.Close();

    // modeNoTruncate keeps the bytes; modeCreate alone empties the file.
    CFile keep(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(keep.GetLength(), 10u);
    keep.Close();
    CFile empty(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(empty.GetLength(), 0u);
}

TEST(File, OpenFailuresReportTheirCause)
{
    const netglass::test::TempFolder dir("netglass-core");
    struct Case {
        const char* name;
        std::string path;
        UINT flags;
        int cause;
    };
    const Case cases[] = {
        {"missing file", dir.File("none"), CFile::modeRead, CFileException::fileNotFound},
        {"missing folder", dir.File("no/such"), CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
        {"a folder", dir.File(""), CFile::modeRead, CFileException::accessDenied},
        {"empty name", "", CFile::modeRead, CFileException::badPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFile f;
        // Open reports through e and its return value when it is given an exception object, so
        // this loop needs no try block.
        CFileException e;
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &e));
        EXPECT_EQ(e.m_cause, c.cause);
        char msg[256];
        EXPECT_TRUE(e.GetErrorMessage(msg, sizeof msg));
        EXPECT_GT(std::string(msg).size(), 0u);
    }
    try {
        CFile f(dir.File("none").c_str(), CFile::modeRead);
        ADD_FAILURE() << "opening a missing file succeeded";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
        // The exception arrives as a pointer, so the handler that ends it must also release it.
        e->Delete();
    }
}

}  // namespace
