/*
 * Checks the two-line error text that DrawErrorText puts on a device, from three sides. A
 * recording device shows the calls, their positions and the font state; a real canvas shows the
 * pixels those calls leave; and the font face on its own shows that the face name leads to
 * Japanese glyphs. The canvas test measures bands of rows with Ink, which counts dark pixels and
 * reports how far they reach sideways.
 */
#include "web/ErrorText.h"

#include "gdi/FontFace.h"
#include "gdi/RecordingDC.h"
#include "web/ChartCanvas.h"
#include "web/GraphletExtension.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ErrorText, TwoLinesInTheBoldGothicFace)
{
    struct Case {
        const char* name;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"code 0", 0, "引数が正しくありません。"},
        {"code 5", 5, "メモリファイルの作成に失敗しました。"},
        {"unknown code", 42, "不明なエラーです。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc(420, 100);
        // Read before the call, so the later comparison shows that the colour was put back,
        // whatever the device started with.
        const COLORREF before = dc.GetTextColor();
        ASSERT_TRUE(DrawErrorText(&dc, c.code));
        const auto lines = dc.GetLog().Find("TextOut");
        ASSERT_EQ(lines.size(), 2u) << dc.GetLog().Dump();
        EXPECT_EQ(lines[0]->ints, (std::vector<int>{3, 25}));
        EXPECT_EQ(lines[0]->texts, (std::vector<std::string>{"エラーです。 Graphlet.dll"}));
        EXPECT_EQ(lines[1]->ints, (std::vector<int>{3, 55}));
        EXPECT_EQ(lines[1]->texts, (std::vector<std::string>{c.message}));
        for (const auto* line : lines) {
            EXPECT_EQ(line->state.font.face, "ＭＳ Ｐゴシック");
            EXPECT_EQ(line->state.font.height, 22);
            EXPECT_EQ(line->state.font.width, 10);
            EXPECT_EQ(line->state.font.weight, 700);
            EXPECT_EQ(line->state.textColor, 0x010101u);
        }
        // The device's own font and colour come back.
        EXPECT_EQ(dc.GetTextColor(), before);
        EXPECT_NE(dc.GetCurrentFont(), nullptr);
        LOGFONT lf{};
        dc.GetCurrentFont()->GetLogFont(&lf);
        EXPECT_STRNE(lf.lfFaceName, "ＭＳ Ｐゴシック");
    }
}

// Dark pixels in rows [top, bottom) of the canvas.
int Ink(CDC* dc, int top, int bottom, int* leftmost, int* rightmost)
{
    // In a band without dark pixels the outputs stay at 10000 and -1, so checks such as left < 10
    // or right > 180 fail there instead of passing on stale values.
    int count = 0;
    *leftmost = 10000;
    *rightmost = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < 420; ++x) {
            const COLORREF p = dc->GetPixel(x, y);
            // The three channels are added and held against 288. The text colour 0x010101 adds up
            // to 3 and counts; white adds up to 765 and does not.
            if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 96) {
                ++count;
                *leftmost = std::min(*leftmost, x);
                *rightmost = std::max(*rightmost, x);
            }
        }
    }
    return count;
}

TEST(ErrorText, TheJapaneseTextIsDrawnInInk)
{
    // With the real face: glyphs, not missing-glyph boxes or nothing. The heading is wider
    // than a few boxes would be and both lines start at the left margin.
    ChartCanvas canvas;
    ASSERT_TRUE(canvas.Create(420, 100));
    ASSERT_TRUE(DrawErrorText(canvas.GetDC(), CHART_ERR_MEMFILE_CREATE));
    int left = 0;
    int right = 0;
    // The first line is placed at y = 25, so the rows above it must be clear. The second starts at
    // 55 with a height of 22 and ends near 77, which is why the rows from 82 down must be clear
    // too.
    EXPECT_EQ(Ink(canvas.GetDC(), 0, 25, &left, &right), 0);
    EXPECT_GT(Ink(canvas.GetDC(), 25, 50, &left, &right), 300);
    EXPECT_LT(left, 10);
    EXPECT_GT(right, 180);
    EXPECT_GT(Ink(canvas.GetDC(), 55, 80, &left, &right), 300);
    EXPECT_LT(left, 10);
    EXPECT_GT(right, 250);
    EXPECT_EQ(Ink(canvas.GetDC(), 82, 100, &left, &right), 0);
}

TEST(ErrorText, TheFaceIsTheJapaneseGothic)
{
    // The error font's face must reach a face that has the Japanese glyphs.
    LOGFONT lf{};
    lf.lfHeight = 22;
    lf.lfWidth = 10;
    lf.lfWeight = 700;
    lf.lfCharSet = 128;
    lf.lfQuality = 1;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "ＭＳ Ｐゴシック");
    const auto face = netglass::gdi::FontFace::Create(lf);
    EXPECT_EQ(face->FamilyName(), "IPAPGothic");
    for (const char32_t c : {U'エ', U'ラ', U'メ', U'失', U'敗'}) {
        netglass::gdi::GlyphImage glyph;
        int x = 0;
        int y = 0;
        ASSERT_TRUE(face->Render(c, 0.0, 0.0, 0.0, glyph, x, y));
        EXPECT_GT(glyph.width, 4);
        EXPECT_GT(glyph.height, 4);
    }
}

TEST(ErrorText, NoDeviceNoText) { EXPECT_FALSE(DrawErrorText(nullptr, 0)); }

}  // namespace
