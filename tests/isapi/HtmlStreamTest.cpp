/*
 * Checks that a CHtmlStream keeps appended bytes in order, embedded NULs included, whatever step
 * it was built with.
 */
#include "isapi/HtmlStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const CHtmlStream& s)
{
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetStreamSize());
}

TEST(HtmlStream, AppendsTextBytesAndStreams)
{
    struct Case {
        const char* name;
        unsigned grow;
    };
    const Case cases[] = {{"default step", 4096}, {"one-byte step", 1}, {"zero step", 0}, {"odd step", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHtmlStream s(c.grow);
        // Neither the null pointer nor the empty string may add a byte.
        s << "abc" << static_cast<LPCTSTR>(nullptr) << "";
        s.Write("\0z", 2);
        s.Write(nullptr, 5);
        CHtmlStream other;
        other << "tail";
        s << other;
        // The explicit length keeps the NUL in the comparison: 3 + 2 + 4 = 9 bytes.
        EXPECT_EQ(Text(s), std::string("abc\0ztail", 9));
        s << s;  // appending itself doubles it
        EXPECT_EQ(Text(s), std::string("abc\0ztailabc\0ztail", 18));
        s.Reset();
        EXPECT_EQ(s.GetStreamSize(), 0u);
    }
}

TEST(HtmlStream, LargeWritesKeepEveryByte)
{
    // The pieces total 20 + 270 + 3600 = 3890 bytes, far beyond the 16 given here.
    CHtmlStream s(16);
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string piece = std::to_string(i) + ",";
        s << piece.c_str();
        expected += piece;
    }
    EXPECT_EQ(Text(s), expected);
}

}  // namespace
