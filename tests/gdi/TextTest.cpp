// Text: placement by the alignment flags along the rotated baseline, extents and metrics with
// the fixed-metric test font, and real faces through fontconfig.
#include "Canvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using netglass::test::Canvas;

LOGFONT TestFont(LONG height, LONG escapement = 0, LONG width = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Netglass Test");
    return lf;
}

// The smallest rectangle holding every pixel that is not white.
CRect InkBox(const Canvas& canvas)
{
    CRect box(canvas.Width(), canvas.Height(), 0, 0);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != RGB(255, 255, 255)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// Test font, height -10: em 10, ascent 8, descent 2, advance 5, ink 4 x 8 per glyph.
TEST(Text, TestFontHasExactMetrics)
{
    Canvas canvas(10, 10);
    CFont font;
    LOGFONT lf = TestFont(-10);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    canvas.dc().SelectObject(&font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(canvas.dc().GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 10);
    EXPECT_EQ(tm.tmAscent, 8);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 5);
    EXPECT_EQ(tm.tmInternalLeading, 0);
    struct Case {
        const char* name;
        const char* text;
        CSize extent;
    };
    const Case cases[] = {
        {"two letters", "AB", CSize(10, 10)},
        {"empty text keeps the cell height", "", CSize(0, 10)},
        {"a two-byte character counts once", "\xC3\xA9t\xC3\xA9", CSize(15, 10)},
        {"a three-byte character counts once", "エラー", CSize(15, 10)},
        {"a broken sequence counts per byte", "\xE3\x82", CSize(10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canvas.dc().GetTextExtent(c.text), c.extent);
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32(canvas.dc(), c.text, static_cast<int>(std::strlen(c.text)), &size));
        EXPECT_EQ(CSize(size), c.extent);
    }
    // lfWidth sets the advance; a positive height is the cell height.
    CFont wide;
    LOGFONT wl = TestFont(12, 0, 7);
    ASSERT_TRUE(wide.CreateFontIndirect(&wl));
    canvas.dc().SelectObject(&wide);
    EXPECT_EQ(canvas.dc().GetTextExtent("abc"), CSize(21, 12));
}

TEST(Text, AlignmentPlacesTheTextAlongTheRotatedBaseline)
{
    struct Case {
        const char* name;
        LONG escapement;
        UINT align;
        CRect ink;
    };
    // "AB" at (20, 20); each glyph's ink is its advance less one column, over the ascent.
    const Case cases[] = {
        {"0 degrees, left top", 0, TA_LEFT | TA_TOP, CRect(20, 20, 29, 28)},
        {"0 degrees, baseline", 0, TA_LEFT | TA_BASELINE, CRect(20, 12, 29, 20)},
        {"0 degrees, bottom", 0, TA_LEFT | TA_BOTTOM, CRect(20, 10, 29, 18)},
        {"0 degrees, right", 0, TA_RIGHT | TA_TOP, CRect(10, 20, 19, 28)},
        {"0 degrees, centre", 0, TA_CENTER | TA_TOP, CRect(15, 20, 24, 28)},
        {"90 degrees runs up the screen", 900, TA_LEFT | TA_TOP, CRect(20, 11, 28, 20)},
        {"90 degrees, baseline", 900, TA_LEFT | TA_BASELINE, CRect(12, 11, 20, 20)},
        {"90 degrees, right end at the point", 900, TA_RIGHT | TA_TOP, CRect(20, 21, 28, 30)},
        {"270 degrees runs down the screen", 2700, TA_LEFT | TA_TOP, CRect(12, 20, 20, 29)},
        {"270 degrees, baseline", 2700, TA_LEFT | TA_BASELINE, CRect(20, 20, 28, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(40, 40);
        CFont font;
        LOGFONT lf = TestFont(-10, c.escapement);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        canvas.dc().SelectObject(&font);
        canvas.dc().SetBkMode(TRANSPARENT);
        canvas.dc().SetTextAlign(c.align);
        ASSERT_TRUE(canvas.dc().TextOut(20, 20, "AB"));
        EXPECT_EQ(InkBox(canvas), c.ink);
        // Extents do not turn with the text.
        EXPECT_EQ(canvas.dc().GetTextExtent("AB"), CSize(10, 10));
    }
}

TEST(Text, BackgroundClippingAndColour)
{
    struct Case {
        const char* name;
        int bkMode;
        UINT options;
        CRect rect;
        CRect ink;
    };
    const Case cases[] = {
        {"transparent draws the glyphs only", TRANSPARENT, 0, CRect(), CRect(2, 2, 11, 10)},
        {"opaque fills the text cell", OPAQUE, 0, CRect(), CRect(2, 2, 12, 12)},
        {"clipped to the rectangle", TRANSPARENT, ETO_CLIPPED, CRect(0, 0, 6, 6), CRect(2, 2, 6, 6)},
        {"an opaque rectangle is filled with the background", TRANSPARENT, ETO_OPAQUE, CRect(1, 1, 15, 13),
         CRect(1, 1, 15, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(16, 14);
        CFont font;
        LOGFONT lf = TestFont(-10);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        canvas.dc().SelectObject(&font);
        canvas.dc().SetBkMode(c.bkMode);
        canvas.dc().SetBkColor(RGB(0, 0, 255));
        canvas.dc().SetTextColor(RGB(255, 0, 0));
        ASSERT_TRUE(canvas.dc().ExtTextOut(2, 2, c.options, c.rect.IsRectNull() ? nullptr : &c.rect, "AB", 2, nullptr));
        EXPECT_EQ(InkBox(canvas), c.ink);
        EXPECT_EQ(canvas.Pixel(2, 2), RGB(255, 0, 0));  // a glyph's first pixel, in the text colour
    }
}

TEST(Text, UnderlineRunsUnderTheWholeText)
{
    Canvas canvas(20, 14);
    CFont font;
    LOGFONT lf = TestFont(-10);
    lf.lfUnderline = TRUE;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    canvas.dc().SelectObject(&font);
    canvas.dc().SetBkMode(TRANSPARENT);
    canvas.dc().TextOut(0, 0, "A B");
    // The blank has no ink, the underline one row below the baseline crosses it.
    EXPECT_EQ(canvas.Pixel(6, 5), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(6, 9), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(14, 9), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(15, 9), RGB(255, 255, 255));
}

TEST(Text, StrikeOutAndTheCurrentPosition)
{
    // The test font's stroke lies half an ascent above the baseline: row 4 of text at the top.
    Canvas canvas(20, 10);
    CFont font;
    LOGFONT lf = TestFont(-10);
    lf.lfStrikeOut = TRUE;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    canvas.dc().SelectObject(&font);
    canvas.dc().SetBkMode(TRANSPARENT);
    canvas.dc().SetTextAlign(TA_LEFT | TA_TOP | TA_UPDATECP);
    canvas.dc().MoveTo(2, 0);
    // With TA_UPDATECP the text starts at the current position, not at the point given, and
    // moves it on by the text's width.
    ASSERT_TRUE(canvas.dc().TextOut(15, 5, "A"));
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), CPoint(7, 0));
    ASSERT_TRUE(canvas.dc().TextOut(15, 5, "B"));
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), CPoint(12, 0));
    EXPECT_EQ(InkBox(canvas), CRect(2, 0, 12, 8));
    EXPECT_EQ(canvas.Pixel(6, 4), RGB(0, 0, 0));  // the stroke crosses the gap between glyphs
    EXPECT_EQ(canvas.Pixel(6, 3), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(6, 5), RGB(255, 255, 255));
}

}  // namespace
