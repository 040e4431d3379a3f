/*
 * Checks a memory-backed CFile in two forms: one that grows its own block and gives it up through
 * Detach, and one laid over a caller's array of fixed size. ReadAll compares whole contents
 * through the CFile interface, and refused writes and seeks are caught as CFileException pointers
 * that the handler must Delete.
 */
#include "core/MemFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Leaves the position at the end of the file, so a caller has to seek before its next partial read
// or write.
std::string ReadAll(CFile& f)
{
    f.SeekToBegin();
    std::string out(static_cast<std::size_t>(f.GetLength()), '\0');
    EXPECT_EQ(f.Read(out.data(), static_cast<UINT>(out.size())), out.size());
    return out;
}

TEST(MemFile, GrowsInStepsAndDetaches)
{
    CMemFile f(4);
    f.Write("hello", 5);
    f.Write(" world", 6);
    EXPECT_EQ(f.GetLength(), 11u);
    EXPECT_EQ(f.GetPosition(), 11u);
    EXPECT_EQ(ReadAll(f), "hello world");

    char buf[8] = {};
    f.Seek(-5, CFile::end);
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);  // short read at the end
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);

    f.Seek(13, CFile::begin);  // past the end: the gap reads back as zeros
    f.Write("!", 1);
    // 11 bytes, 2 zeros of gap and 1 written byte make 14; the length is given because the text
    // holds NULs.
    EXPECT_EQ(ReadAll(f), std::string("hello world\0\0!", 14));

    // Taken before Detach, which sets the length back to 0.
    const ULONGLONG len = f.GetLength();
    BYTE* block = f.Detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "hello", 5), 0);
    std::free(block);
    EXPECT_EQ(len, 14u);
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_EQ(f.Detach(), nullptr);
}

TEST(MemFile, AttachedFixedBlock)
{
    BYTE data[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    CMemFile f(data, sizeof data);
    EXPECT_EQ(f.GetLength(), 6u);
    EXPECT_EQ(ReadAll(f), "abcdef");
    f.Seek(2, CFile::begin);
    f.Write("XY", 2);
    EXPECT_EQ(data[2], 'X');
    // The caller's block cannot grow.
    try {
        // The position is 4 after the last write, so 4 more bytes would need a block of 8 where
        // there are 6.
        f.Write("1234", 4);
        ADD_FAILURE() << "a write beyond a fixed block succeeded";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        e->Delete();
    }
}

TEST(MemFile, BadSeeksRaise)
{
    struct Case {
        const char* name;
        LONGLONG off;
        UINT from;
    };
    const Case cases[] = {
        {"before the start", -1, CFile::begin},
        {"before the start from the end", -4, CFile::end},
        {"beyond what a file can hold", 0x7FFFFFFFFFFFLL, CFile::current},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile f;
        f.Write("abc", 3);
        try {
            f.Seek(c.off, c.from);
            ADD_FAILURE() << "seek succeeded";
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_cause, CFileException::badSeek);
            e->Delete();
        }
        // A refused seek leaves the position where writing abc put it.
        EXPECT_EQ(f.GetPosition(), 3u);
    }
}

}  // namespace
