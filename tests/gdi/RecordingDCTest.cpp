// The recording device: every call logged with its arguments and the state it met.
#include "gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using netglass::gdi::DrawRecord;

// The state is set up first and five drawing calls follow, so the record of each must carry the
// same pen, brush, font, mix mode and clip.
TEST(RecordingDC, LogsCallsWithArgumentsAndState)
{
    CRecordingDC dc(400, 300);
    CPen pen(PS_DASH, 1, RGB(255, 0, 0));
    CBrush brush(HS_CROSS, RGB(0, 0, 255));
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    lf.lfEscapement = 900;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SelectObject(&font);
    dc.SetROP2(R2_MASKPEN);
    CRgn clip;
    EXPECT_TRUE(clip.CreateRectRgn(10, 20, 110, 220));
    dc.SelectClipRgn(&clip);
    dc.MoveTo(1, 2);
    dc.LineTo(30, 2);
    // The points are logged as flat x, y pairs without the count, so these three give 0, 0, 10, 0,
    // 10, 10.
    const POINT pts[] = {{0, 0}, {10, 0}, {10, 10}};
    dc.Polygon(pts, 3);
    dc.Rectangle(5, 6, 7, 8);
    dc.TextOut(3, 4, "エラーです。");

    const auto& log = dc.GetLog();
    struct Case {
        const char* op;
        std::vector<int> ints;
    };
    const Case cases[] = {
        {"MoveTo", {1, 2}},          {"LineTo", {30, 2}}, {"Polygon", {0, 0, 10, 0, 10, 10}},
        {"Rectangle", {5, 6, 7, 8}}, {"TextOut", {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const auto found = log.Find(c.op);
        // This has to stop the test on failure, since found[0] is read next. Exactly one entry
        // also rules out a call being logged twice.
        ASSERT_EQ(found.size(), 1u) << log.Dump();
        const DrawRecord& r = *found[0];
        EXPECT_EQ(r.ints, c.ints);
        EXPECT_EQ(r.state.pen.style, static_cast<int>(PS_DASH));
        EXPECT_EQ(r.state.pen.color, RGB(255, 0, 0));
        // A brush built from a hatch index reports the hatched style, with the index itself held
        // apart in hatch.
        EXPECT_EQ(r.state.brush.style, static_cast<int>(BS_HATCHED));
        EXPECT_EQ(r.state.brush.hatch, HS_CROSS);
        EXPECT_EQ(r.state.font.face, "Arial");
        EXPECT_EQ(r.state.font.height, -13);
        EXPECT_EQ(r.state.font.weight, FW_BOLD);
        EXPECT_EQ(r.state.font.escapement, 900);
        EXPECT_EQ(r.state.rop2, R2_MASKPEN);
        EXPECT_TRUE(r.state.clipped);
        EXPECT_EQ(r.state.clipBox, CRect(10, 20, 110, 220));
    }
    EXPECT_EQ(log.Find("TextOut")[0]->texts, std::vector<std::string>{"エラーです。"});
    // Before any clip, the clip box is the page.
    EXPECT_EQ(log.Find("SelectObject")[0]->state.clipBox, CRect(0, 0, 400, 300));
    // The first selection came before SelectClipRgn, so its record must show the state at the time
    // of the call, not the state when the log is read.
    EXPECT_FALSE(log.Find("SelectObject")[0]->state.clipped);
    dc.ClearLog();
    EXPECT_EQ(dc.GetLog().Size(), 0u);
}

TEST(RecordingDC, PaintsOnlyWhenAsked)
{
    struct Case {
        const char* name;
        bool paint;
        // 0xFFFFFFFF is CLR_INVALID, the answer of GetPixel when it has no pixel to give.
        COLORREF expected;
    };
    const Case cases[] = {
        {"recording only", false, 0xFFFFFFFF},
        {"recording and painting", true, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc(20, 10, c.paint);
        dc.MoveTo(0, 5);
        dc.LineTo(10, 5);
        // The line covers x from 0 up to but not including 10 on row 5, so (3, 5) lies on it and
        // takes the default black pen.
        EXPECT_EQ(dc.GetPixel(3, 5), c.expected);
        EXPECT_EQ(dc.GetLog().Count("LineTo"), 1u);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 20);
    }
}

TEST(RecordingDC, MeasuresTextWithoutPainting)
{
    CRecordingDC dc;
    LOGFONT lf{};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Netglass Test");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    dc.SelectObject(&font);
    // Four characters at height 20 come to 40 across, 10 apiece on average, and the ascent checked
    // below is 16 of the 20.
    EXPECT_EQ(dc.GetTextExtent("abcd"), CSize(40, 20));
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmAscent, 16);
}

}  // namespace
