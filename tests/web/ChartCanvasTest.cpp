/*
 * Takes a canvas from Create through drawing on its device context to WriteJpeg, then decodes the
 * written file and compares size and pixels. Pixels read from the device context must match
 * exactly, those from the JPEG only within a tolerance, because its compression is lossy. Create
 * has to succeed before anything is drawn; refused sizes must leave the file empty.
 */
#include "web/ChartCanvas.h"

#include "JpegPixels.h"
#include "core/MemFile.h"
#include "image/KitJpeg.h"

#include <gtest/gtest.h>

namespace {

// The tolerance is inclusive and holds for each of the three colour bytes on its own: at 4,
// 0xFBFFFF matches 0xFFFFFF and 0xFAFFFF does not. The top byte is ignored.
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        // Signed, since an unsigned difference would wrap to a huge number whenever b's byte is
        // the larger.
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

TEST(ChartCanvas, DrawsOnWhitePaperAndWritesAJpegOfItsSize)
{
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {
        {"error image", 420, 100},
        {"small chart", 400, 300},
        // Odd sizes: the subsampled chroma must not cut the last row or column.
        {"odd sides", 41, 33},
        {"one pixel", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartCanvas canvas;
        ASSERT_TRUE(canvas.Create(c.width, c.height));
        EXPECT_EQ(canvas.GetDC()->GetPixel(0, 0), 0xFFFFFFu);
        EXPECT_EQ(canvas.GetDC()->GetPixel(c.width - 1, c.height - 1), 0xFFFFFFu);
        CMemFile file(1024);
        ASSERT_TRUE(canvas.WriteJpeg(&file));
        const KitJpeg jpeg = DecodeJpeg(file);
        ASSERT_FALSE(jpeg.IsEmpty());
        EXPECT_EQ(jpeg.Width(), c.width);
        EXPECT_EQ(jpeg.Height(), c.height);
        EXPECT_TRUE(Near(jpeg.GetPixel(c.width - 1, c.height - 1), 0xFFFFFF, 4));
    }
}

TEST(ChartCanvas, TheJpegShowsWhatWasDrawn)
{
    ChartCanvas canvas;
    ASSERT_TRUE(canvas.Create(64, 48));
    // Covers x 16 to 47 and y 16 to 31: (32, 24) lies well inside and (4, 4) on bare paper, both
    // away from the edges, where compression mixes colours.
    canvas.GetDC()->FillSolidRect(16, 16, 32, 16, 0x0000FF);  // red
    CMemFile file(1024);
    ASSERT_TRUE(canvas.WriteJpeg(&file));
    const KitJpeg jpeg = DecodeJpeg(file);
    ASSERT_EQ(jpeg.Width(), 64);
    // Quality 80 keeps flat areas close to their colour.
    EXPECT_TRUE(Near(jpeg.GetPixel(32, 24), 0x0000FF, 24)) << std::hex << jpeg.GetPixel(32, 24);
    EXPECT_TRUE(Near(jpeg.GetPixel(4, 4), 0xFFFFFF, 8)) << std::hex << jpeg.GetPixel(4, 4);
}

TEST(ChartCanvas, RefusesWhatCannotBeDrawn)
{
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {
        {"no width", 0, 100},
        {"no height", 420, 0},
        {"negative", -5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartCanvas canvas;
        EXPECT_FALSE(canvas.Create(c.width, c.height));
        CMemFile file(1024);
        EXPECT_FALSE(canvas.WriteJpeg(&file));
        EXPECT_EQ(file.GetLength(), 0u);
    }
}

TEST(ChartCanvas, NoFileNoJpeg)
{
    ChartCanvas canvas;
    ASSERT_TRUE(canvas.Create(8, 8));
    EXPECT_FALSE(canvas.WriteJpeg(nullptr));
}

TEST(ChartCanvas, CanBeMadeAgain)
{
    // A second Create gives back the first device and bitmap before it makes new ones.
    ChartCanvas canvas;
    ASSERT_TRUE(canvas.Create(10, 10));
    // Blackens the whole first bitmap, so white at (0, 0) after the second Create cannot be left
    // over from it.
    canvas.GetDC()->FillSolidRect(0, 0, 10, 10, 0);
    // Wider but lower than before, so keeping the old bitmap would fail both size checks.
    ASSERT_TRUE(canvas.Create(20, 5));
    EXPECT_EQ(canvas.GetDC()->GetPixel(0, 0), 0xFFFFFFu);
    BITMAP bm{};
    ASSERT_NE(canvas.GetBitmap()->GetBitmap(&bm), 0);
    EXPECT_EQ(bm.bmWidth, 20);
    EXPECT_EQ(bm.bmHeight, 5);
}

}  // namespace
