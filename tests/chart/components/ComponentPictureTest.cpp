// Picture fills: a bitmap resource by name, an image file read once per name, and the
// placeholder bitmap for a file that cannot be read, tiled or stretched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "chart/components/ColorCode.h"
#include "core/File.h"
#include "image/KitDib.h"
#include "image/KitJpeg.h"
#include "support/ActionChart.h"
#include "support/NamedFiles.h"
#include "support/OpenedFiles.h"
#include "support/TempFolder.h"

namespace {

// A 24-bit BMP of one colour written by the test.
std::string WriteBmp(const char* leaf, int width, int height, COLORREF color)
{
    const std::string path = ::testing::TempDir() + leaf;
    KitDib dib;
    const std::uint32_t rgb = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    EXPECT_TRUE(dib.SetPixels(width, height, std::vector<std::uint32_t>(std::size_t(width) * height, rgb)));
    CFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(dib.Write(&file));
    file.Close();
    return path;
}

TEST(ComponentPictureTest, MissingImageFileShowsThePlaceholderTiledOrStretched)
{
    // Whatever the name leads to that is no picture a fill can use draws as a missing file.
    const netglass::test::TempFolder folder("netglass-fill");
    ASSERT_TRUE(netglass::test::MakeFifo(folder.File("fill.fifo")));
    ASSERT_TRUE(netglass::test::MakeSparseFile(folder.File("fill-900mb.bmp"), 900ULL << 20));
    const std::string names[] = {"/nonexistent/netglass-fill.bmp", folder.File("fill.fifo"),
                                 folder.File("fill-900mb.bmp"), folder.File("")};
    struct Case {
        const char* name;
        bool stretch;
        std::vector<std::vector<int>> blits;
    };
    const int copy = static_cast<int>(SRCCOPY);
    const Case cases[] = {
        {"tiled at 64 x 64",
         false,
         {{0, 0, 64, 64, 0, 0, 64, 64, copy},
          {64, 0, 64, 64, 0, 0, 64, 64, copy},
          {0, 64, 64, 64, 0, 0, 64, 64, copy},
          {64, 64, 64, 64, 0, 0, 64, 64, copy}}},
        {"stretched", true, {{0, 0, 100, 70, 0, 0, 64, 64, copy}}},
    };
    for (const std::string& name : names)
        for (const Case& c : cases) {
            SCOPED_TRACE(name + ", " + c.name);
            ActionChart chart;
            GVGraphStyle* s = chart.component->GetStyle();
            s->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameNone, c.stretch);
            chart.component->SetImageName(name.c_str());
            FillBox(chart, RECT{0, 0, 100, 70}, GVFill::kFrameFile);
            EXPECT_EQ(chart.Ints("StretchBlt"), c.blits);
            EXPECT_EQ(chart.component->m_fillImageState, 1);
            EXPECT_TRUE(s->HasOption(GVGraphStyle::kImageLoaded));
        }
}

TEST(ComponentPictureTest, ImageFileIsReadOncePerName)
{
    const std::string first = WriteBmp("netglass-fill-first.bmp", 5, 3, 0x0000FF);
    const std::string second = WriteBmp("netglass-fill-second.bmp", 7, 2, 0x00FF00);
    ActionChart chart;
    chart.component->SetImageName(first.c_str());
    FillBox(chart, RECT{0, 0, 20, 6}, GVFill::kFrameFile);
    auto blits = chart.Ints("StretchBlt");
    ASSERT_EQ(blits.size(), 8u);  // 4 columns x 2 rows of 5 x 3 tiles
    EXPECT_EQ(blits[1], (std::vector<int>{5, 0, 5, 3, 0, 0, 5, 3, static_cast<int>(SRCCOPY)}));
    EXPECT_EQ(chart.dc.GetPixel(19, 5), 0x0000FFu);

    // Drawing again with the same name reads nothing: the file may be gone.
    std::remove(first.c_str());
    FillBox(chart, RECT{0, 0, 20, 6}, GVFill::kFrameFile);
    EXPECT_EQ(chart.Ints("StretchBlt").size(), 8u);

    // A new name through SetImageName is read on the next draw.
    chart.component->SetImageName(second.c_str());
    FillBox(chart, RECT{0, 0, 20, 6}, GVFill::kFrameFile);
    blits = chart.Ints("StretchBlt");
    ASSERT_EQ(blits.size(), 9u);  // 3 columns x 3 rows of 7 x 2 tiles
    EXPECT_EQ(chart.dc.GetPixel(0, 0), 0x00FF00u);

    // The kept picture belongs to its file name: a style naming another file (an item's
    // style, whose name SetImageName never saw) gets that file, not the kept picture.
    GVGraphStyle item(*chart.component->GetStyle());
    item.m_imageName = "/nonexistent/netglass-other.bmp";
    FillBox(chart, RECT{0, 0, 20, 6}, GVFill::kFrameFile, &item);
    blits = chart.Ints("StretchBlt");
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0][6], 64);  // the placeholder
    std::remove(second.c_str());
}

TEST(ComponentPictureTest, BitmapResourceByName)
{
    ActionChart chart;
    GVGraphStyle* s = chart.component->GetStyle();
    s->m_imageName = "NETGLASS_TEST_CHECKER";
    FillBox(chart, RECT{0, 0, 16, 8}, GVFill::kFrameResource);
    EXPECT_EQ(chart.Ints("StretchBlt").size(), 2u);
    EXPECT_EQ(chart.dc.GetPixel(0, 0), 0xFFFFFFu);  // the checker is white at its origin
    EXPECT_EQ(chart.dc.GetPixel(1, 0), 0u);
    EXPECT_EQ(chart.dc.GetPixel(8, 0), 0xFFFFFFu);  // the second tile

    // A name without a resource draws nothing, now and on the next draw.
    s->m_imageName = "NETGLASS_NO_SUCH_BITMAP";
    FillBox(chart, RECT{0, 0, 16, 8}, GVFill::kFrameResource);
    EXPECT_TRUE(chart.Find("StretchBlt").empty());
    FillBox(chart, RECT{0, 0, 16, 8}, GVFill::kFrameResource);
    EXPECT_TRUE(chart.Find("StretchBlt").empty());
}

TEST(ComponentPictureTest, JpegFileIsReadWhenTheBmpReadersRefuseIt)
{
    const std::string path = ::testing::TempDir() + "netglass-fill.jpg";
    KitDib source;
    ASSERT_TRUE(source.SetPixels(6, 4, std::vector<std::uint32_t>(24, 0x2060A0)));
    KitJpeg jpeg;
    ASSERT_TRUE(jpeg.Create(source));
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(jpeg.Write(&file));
    file.Close();

    ActionChart chart;
    chart.component->SetImageName(path.c_str());
    FillBox(chart, RECT{0, 0, 12, 4}, GVFill::kFrameFile);
    const auto blits = chart.Ints("StretchBlt");
    ASSERT_EQ(blits.size(), 2u);  // two 6 x 4 tiles
    EXPECT_EQ(blits[1], (std::vector<int>{6, 0, 6, 4, 0, 0, 6, 4, static_cast<int>(SRCCOPY)}));
    EXPECT_EQ(chart.component->m_fillImageState, 1);
    std::remove(path.c_str());
}

TEST(ComponentPictureTest, APictureFileIsReadByTheOneReaderOfItsKind)
{
    // The first bytes choose the reader; a picture that it refuses is not read again by
    // another, and a file that is no picture is read by none.
    const netglass::test::TempFolder folder("netglass-fill-readers");
    const auto write = [&](const char* leaf, const std::string& bytes) {
        std::ofstream(folder.File(leaf), std::ios::binary) << bytes;
    };
    {
        KitDib dib;
        ASSERT_TRUE(dib.SetPixels(6, 4, std::vector<std::uint32_t>(24, 0x2060A0)));
        CFile file;
        ASSERT_TRUE(file.Open(folder.File("good.bmp").c_str(), CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(dib.Write(&file));
        file.Close();
        KitJpeg jpeg;
        ASSERT_TRUE(jpeg.Create(dib));
        ASSERT_TRUE(file.Open(folder.File("good.jpg").c_str(), CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(jpeg.Write(&file));
        file.Close();
    }
    write("bad.bmp", std::string("BM") + std::string(60, '\x7F'));
    write("bad.jpg", std::string("\xFF\xD8\xFF\xE0") + std::string(60, '\x7F'));
    write("text.bmp", "no picture at all");
    struct Case {
        const char* name;
        const char* leaf;
        int opens;  // the one that chooses the reader, and the reader's
        bool placeholder;
    };
    const Case cases[] = {
        {"a BMP", "good.bmp", 2, false},
        {"a JPEG", "good.jpg", 2, false},
        {"a BMP that its reader refuses", "bad.bmp", 2, true},
        {"a JPEG that its reader refuses", "bad.jpg", 2, true},
        {"no picture", "text.bmp", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        netglass::test::OpenedFiles opened(folder.Path().string());
        ActionChart chart;
        chart.component->SetImageName(folder.File(c.leaf).c_str());
        FillBox(chart, RECT{0, 0, 12, 4}, GVFill::kFrameFile);
        EXPECT_EQ(opened.Count(c.leaf), c.opens);
        const auto blits = chart.Ints("StretchBlt");
        ASSERT_FALSE(blits.empty());
        EXPECT_EQ(blits[0][6], c.placeholder ? 64 : 6);  // the picture's width
    }
}

}  // namespace
