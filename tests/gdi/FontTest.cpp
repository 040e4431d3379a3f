// Real faces through fontconfig and FreeType: "Arial" and the Japanese gothic face draw
// grey-scale glyphs inside the box their extent gives. The test writes the picture as
// font-samples.png in the build folder for a person to look at.
#include "Canvas.h"

#include "image/KitDib.h"
#include "image/KitPng.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using netglass::test::Canvas;

TEST(Font, RealFacesDrawInsideTheirExtent)
{
    struct Case {
        const char* name;
        const char* face;
        LONG height;
        LONG weight;
        const char* text;
        const char* family;  // what fontconfig must have picked
    };
    const Case cases[] = {
        {"Arial", "Arial", -16, FW_NORMAL, "Graphlet 12:30 legend", "Liberation Sans"},
        {"Arial bold", "Arial", -16, FW_BOLD, "Bold axis label 90%", "Liberation Sans"},
        {"Japanese error line", "ＭＳ Ｐゴシック", 22, FW_BOLD, "エラーです。 Graphlet.dll", "IPAPGothic"},
        {"Latin name of the Japanese face", "MS PGothic", -16, FW_NORMAL, "データがありません", "IPAPGothic"},
        {"the fixed-pitch gothic face", "ＭＳ ゴシック", -16, FW_NORMAL, "ゴシック", "IPAGothic"},
    };
    const int rowHeight = 34;
    Canvas page(420, rowHeight * static_cast<int>(std::size(cases)) + 4);
    int y = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(lf.lfFaceName, c.face);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        Canvas canvas(420, rowHeight);
        CDC& dc = canvas.dc();
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(1, 1, 1));
        char family[64] = {};
        dc.GetTextFace(sizeof family, family);
        EXPECT_STREQ(family, c.family);
        const CSize extent = dc.GetTextExtent(c.text);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        EXPECT_EQ(extent.cy, tm.tmHeight);
        if (c.height > 0)
            EXPECT_EQ(tm.tmHeight, c.height);  // a positive height is the cell height
        else
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
        ASSERT_TRUE(dc.TextOut(4, 3, c.text));
        const auto [inside, outside] = canvas.InkInsideOutside(CRect(CPoint(4, 3), extent));
        EXPECT_GT(inside, extent.cx);  // real glyphs, not a blank
        EXPECT_EQ(outside, 0);
        // Anti-aliased: some pixels lie between the text colour and the background.
        bool grey = false;
        for (int py = 0; py < rowHeight && !grey; ++py)
            for (int px = 0; px < 420 && !grey; ++px) {
                const COLORREF p = canvas.Pixel(px, py);
                grey = GetRValue(p) > 30 && GetRValue(p) < 220;
            }
        EXPECT_TRUE(grey);
        page.dc().SelectObject(&font);
        page.dc().SetBkMode(TRANSPARENT);
        page.dc().TextOut(4, y, c.text);
        page.dc().SelectStockObject(SYSTEM_FONT);
        y += rowHeight;
    }
    // Rotated lines, as the scales draw them.
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfEscapement = 900;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont up;
    ASSERT_TRUE(up.CreateFontIndirect(&lf));
    page.dc().SelectObject(&up);
    page.dc().TextOut(380, 160, "90 degrees");
    page.dc().SelectStockObject(SYSTEM_FONT);

    KitDib dib;
    ASSERT_TRUE(dib.Create(page.dc().GetCurrentBitmap(), &page.dc()));
    const std::string path = std::string(NETGLASS_BINARY_DIR) + "/font-samples.png";
    EXPECT_TRUE(KitPng::WriteFile(dib, path.c_str()));
}

}  // namespace
