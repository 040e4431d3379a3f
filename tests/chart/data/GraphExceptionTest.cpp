/*
 * Checks how a chart exception turns its code into a string ID and a message, how it is thrown,
 * and how it reports itself. Four of the tests build a GVGraphException straight from a code and
 * read the results back; the other goes through ThrowGraphException and catches what arrives.
 * Codes that have no message of their own share one fallback text, while code 0 stands apart and
 * yields no text at all.
 */
#include "chart/data/GraphException.h"

#include "support/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(GraphExceptionTest, EveryCodeHasItsMessage)
{
    struct Case {
        int code;
        int stringId;
        const char* text;  // null: only its existence is checked
    };
    // Texts are compared character for character, so spelling, full stops and line breaks all
    // count: code 8 has no full stop before its line break, code 9 has one. Codes 24, -1 and 1000
    // all end at string 53517, so an unknown code, negative or too large, gets the fallback text
    // and not a failure.
    const Case cases[] = {
        {1, 53560, nullptr},
        {2, 53561, "Out of range accessing GROUP"},
        {3, 53562, "Out of range accessing INDEX"},
        {4, 53563, "Dynamic data error"},
        {5, 53564, "Data of an incompatible type has been sent to the data buffer"},
        {6, 53513, "An attempt was made to use a dynamic graph without initialising the data buffer."},
        {7, 53524, "A required data item was found to contain a null value."},
        {8, 53565, "Template syntax error\nThere is an error in the component declaration."},
        {9, 53566, "Template syntax error.\nThere is an error in the fill style declaration."},
        {10, 53567, "Template syntax error.\nThere is an error in the font declaration."},
        {11, 53511, "Template syntax error.\nThere is an error in the legend declaration."},
        {12, 53568, "Template syntax error.\nThere is an error in the data component declaration."},
        {13, 53569, "Unrecognised template command."},
        {14, 53570, "Template syntax error.\nThere is an error in the border declaration."},
        {15, 53514, "A data type not compatible with the current dynamic graph data buffer usage was used."},
        {16, 53515, "There is a syntax error in the template comand"},
        {17, 53516, "The labelling of this graph has reduced the display area to zero"},
        {18, 53519, "A drawing function was performed outside of the draw loop"},
        {19, 53520, "The requested polygon resource was not available"},
        {20, 53518, "An error occurred while loading a wiget symbol"},
        {21, 53521,
         "A graph type was requested which is not compatible with the type of data or the number of data items "
         "available."},
        {22, 53522, "The numeric scale supplied is not suitable for logarithmic display"},
        {23, 53523, "An even number of data items is required for this operation."},
        {24, 53517, "An un-defined exception has been invoked."},
        {-1, 53517, "An un-defined exception has been invoked."},
        {1000, 53517, "An un-defined exception has been invoked."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GVGraphException e(c.code);
        EXPECT_EQ(e.GetStringId(), c.stringId);
        char buffer[256];
        // The fill keeps leftover stack bytes from passing for a message.
        std::memset(buffer, 'x', sizeof buffer);
        UINT id = 0;
        EXPECT_EQ(e.GetErrorMessage(buffer, sizeof buffer, &id), TRUE);
        EXPECT_EQ(id, static_cast<UINT>(c.stringId));
        if (c.text != nullptr)
            EXPECT_STREQ(buffer, c.text);
        else
            EXPECT_GT(std::strlen(buffer), 0u);
    }
}

TEST(GraphExceptionTest, CodeZeroHasNoMessage)
{
    GVGraphException e(0);
    EXPECT_EQ(e.GetStringId(), 53512);
    // Both variables start with values the call must replace: even when it returns FALSE it has to
    // empty the text and set the ID to 0, although GetStringId gives 53512 for the same exception.
    char buffer[64] = "untouched";
    UINT id = 99;
    EXPECT_EQ(e.GetErrorMessage(buffer, sizeof buffer, &id), FALSE);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(id, 0u);
    // Dynamic creation makes code 0.
    CObject* made = RUNTIME_CLASS(GVGraphException)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<GVGraphException*>(made)->m_code, 0);
    delete made;
}

TEST(GraphExceptionTest, MessagesAreCutToTheBuffer)
{
    struct Case {
        const char* name;
        int code;
        UINT size;
        BOOL result;
        const char* text;
    };
    // The size counts the terminator. "Out of range accessing GROUP" has 28 characters, so 29
    // holds it whole and 28 loses the final P; a size of 16 leaves 15 characters. A cut text still
    // returns TRUE, so the result doesn't tell a caller that part of the message is gone.
    const Case cases[] = {
        {"sixteen bytes", 19, 16, TRUE, "The requested p"},
        {"one byte holds the terminator", 19, 1, TRUE, ""},
        {"exact fit", 2, 29, TRUE, "Out of range accessing GROUP"},
        {"one short", 2, 28, TRUE, "Out of range accessing GROU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        UINT id = 0;
        EXPECT_EQ(GVGraphException(c.code).GetErrorMessage(buffer, c.size, &id), c.result);
        EXPECT_STREQ(buffer, c.text);
        // The largest size in the table is 29, so this index stays inside the 64 bytes.
        EXPECT_EQ(buffer[c.size], 'x');  // nothing written past the buffer's size
    }
    // Without a buffer the call fails even though a size of 10 is given.
    EXPECT_EQ(GVGraphException(2).GetErrorMessage(nullptr, 10, nullptr), FALSE);
}

TEST(GraphExceptionTest, ThrownByPointerWithItsCode)
{
    // Code 0 has no message and 77 has no row in the table of the first test, yet both must arrive
    // unchanged: the throw keeps the number as it is.
    for (int code : {0, 2, 3, 19, 77}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ChartExceptionCode([code] { ThrowGraphException(code); }), code);
    }
    try {
        // What is thrown is a pointer, so a handler has to name a pointer type; a catch by
        // reference to CException would not match.
        ThrowGraphException(5);
    } catch (CException* e) {  // a chart exception is a platform exception too
        CExceptionGuard guard(e);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(GVGraphException)));
    }
}

// A report never waits for anyone: it writes one line to standard error.
TEST(GraphExceptionTest, ReportWritesOneLine)
{
    testing::internal::CaptureStderr();
    // Message 8 has a line break in its middle, so it shows that the break is not passed on to the
    // output.
    GVGraphException(8).Report();
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Template syntax error"), std::string::npos);
    EXPECT_NE(out.find("component declaration."), std::string::npos);
    // Without this check an empty output would satisfy the last comparison: find gives npos, and
    // size() - 1 wraps round to the same value.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.find('\n'), out.size() - 1);
}

}  // namespace
