/*
 * Checks what a chart exception of code 0 reports, and that ThrowGraphException throws a pointer
 * which carries its code and can be caught as the platform's CException.
 */
#include "chart/GraphException.h"

#include "GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(GraphExceptionTest, CodeZeroHasNoMessage)
{
    GVGraphException e(0);
    EXPECT_EQ(e.GetStringId(), 53512);
    char buffer[64] = "untouched";
    // Starting values that no empty result could leave: the checks below show that a lookup
    // returning FALSE still writes both outputs.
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

TEST(GraphExceptionTest, ThrownByPointerWithItsCode)
{
    for (int code : {0, 2, 3, 19, 77}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ChartExceptionCode([code] { ThrowGraphException(code); }), code);
    }
    try {
        ThrowGraphException(5);
    } catch (CException* e) {  // a chart exception is a platform exception too
        CExceptionGuard guard(e);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(GVGraphException)));
    }
}

}  // namespace
