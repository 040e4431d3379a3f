#include "web/GraphletExtension.h"

#include "core/MemFile.h"
#include "image/KitJpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>

namespace {

KitJpeg Decode(CMemFile& file)
{
    KitJpeg jpeg;
    const auto length = static_cast<std::size_t>(file.GetLength());
    BYTE* bytes = file.Detach();
    jpeg.ReadFromMemory(std::span<const std::uint8_t>(bytes, length));
    std::free(bytes);
    return jpeg;
}

// Dark pixels of the decoded picture inside [x0, x1) x [y0, y1).
int Ink(const KitJpeg& jpeg, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const COLORREF p = jpeg.GetPixel(x, y);
            count += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 96;
        }
    return count;
}

class ChartBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { g_nBusyCount = 0; }
    void TearDown() override { g_nBusyCount = 0; }
};

TEST_F(ChartBuilderTest, BusyImageIsTheCode5PictureDrawnWhileTheChartIsHeld)
{
    CGraphletExtension ext;
    // Another request holds the chart object: the busy image neither waits nor takes it.
    g_nBusyCount = 1;
    CMemFile file(1024);
    ASSERT_TRUE(ext.BuildBusyImage(&file));
    EXPECT_EQ(g_nBusyCount.load(), 1);
    const KitJpeg jpeg = Decode(file);
    ASSERT_FALSE(jpeg.IsEmpty()) << jpeg.LastError();
    EXPECT_EQ(jpeg.Width(), 420);
    EXPECT_EQ(jpeg.Height(), 100);
    // Both lines carry ink; above, between and below them the paper is clean.
    EXPECT_GT(Ink(jpeg, 0, 25, 420, 50), 300);
    EXPECT_GT(Ink(jpeg, 0, 55, 420, 80), 300);
    EXPECT_EQ(Ink(jpeg, 0, 0, 420, 22), 0);
    EXPECT_EQ(Ink(jpeg, 0, 84, 420, 100), 0);
}

}  // namespace
