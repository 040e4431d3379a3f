// BMP files read into a DIB: each depth and header kind, made by the test, and malformed files
// whose lengths do not match.
#include "image/KitDib.h"

#include "core/MemFile.h"
#include "support/LittleEndian.h"
#include "support/NamedFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using netglass::test::Put16;
using netglass::test::Put32;

// A BMP file: file header, a 40-byte info header (or a 12-byte core header), the colour table
// and the rows as given (bottom row first unless height is negative).
std::vector<std::uint8_t> Bmp(int width, int height, int bits, const std::vector<std::uint32_t>& table,
                              const std::vector<std::uint8_t>& rows, bool core = false, std::uint32_t compression = 0)
{
    const std::size_t headerSize = core ? 12 : 40;
    const std::size_t entry = core ? 3 : 4;
    const std::size_t offset = 14 + headerSize + table.size() * entry;
    std::vector<std::uint8_t> b(offset + rows.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(offset));
    Put32(b, 14, static_cast<std::uint32_t>(headerSize));
    if (core) {
        Put16(b, 18, static_cast<std::uint32_t>(width));
        Put16(b, 20, static_cast<std::uint32_t>(height));
        Put16(b, 22, 1);
        Put16(b, 24, static_cast<std::uint32_t>(bits));
    } else {
        Put32(b, 18, static_cast<std::uint32_t>(width));
        Put32(b, 22, static_cast<std::uint32_t>(height));
        Put16(b, 26, 1);
        Put16(b, 28, static_cast<std::uint32_t>(bits));
        Put32(b, 30, compression);
        Put32(b, 46, static_cast<std::uint32_t>(table.size() <= 256 && bits <= 8 ? table.size() : 0));
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t at = 14 + headerSize + i * entry;
        b[at] = table[i] & 0xFF;              // blue
        b[at + 1] = (table[i] >> 8) & 0xFF;   // green
        b[at + 2] = (table[i] >> 16) & 0xFF;  // red
    }
    std::memcpy(b.data() + offset, rows.data(), rows.size());
    return b;
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

TEST(KitDib, ReadsEveryDepthAndHeaderKind)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        COLORREF topLeft, topRight, bottomLeft;
    };
    // 2 x 2 pictures: top row red, green; bottom row blue, white.
    const Case cases[] = {
        {"24 bits", Bmp(2, 2, 24, {}, {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0}),
         RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
        {"24 bits top-down", Bmp(2, -2, 24, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}),
         RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
        {"32 bits", Bmp(2, 2, 32, {}, {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0}),
         RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
        {"8 bits with a table", Bmp(2, 2, 8, {kRed, kGreen, kBlue, kWhite}, {2, 3, 0, 0, 0, 1, 0, 0}),
         RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
        {"4 bits", Bmp(2, 2, 4, {kRed, kGreen, kBlue, kWhite}, {0x23, 0, 0, 0, 0x01, 0, 0, 0}), RGB(255, 0, 0),
         RGB(0, 255, 0), RGB(0, 0, 255)},
        {"1 bit", Bmp(2, 2, 1, {kRed, kBlue}, {0x80, 0, 0, 0, 0x40, 0, 0, 0}), RGB(255, 0, 0), RGB(0, 0, 255),
         RGB(0, 0, 255)},
        {"16 bits 5-5-5", Bmp(2, 2, 16, {}, {0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}), RGB(255, 0, 0),
         RGB(0, 255, 0), RGB(0, 0, 255)},
        // run-length rows; the header gives no image size, so the stream runs to the file's end
        {"RLE8", Bmp(2, 2, 8, {kRed, kGreen, kBlue, kWhite}, {1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1}, false, BI_RLE8),
         RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
        {"RLE4", Bmp(2, 2, 4, {kRed, kGreen, kBlue, kWhite}, {2, 0x23, 0, 0, 2, 0x01, 0, 1}, false, BI_RLE4),
         RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
        // a core header's table always holds 2 to the bit count entries
        {"core header with 3-byte entries", Bmp(2, 2, 1, {kRed, kBlue}, {0x80, 0, 0, 0, 0x40, 0, 0, 0}, true),
         RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255)},
        // a red mask of all 32 bits keeps the value's top byte
        {"bit fields, one mask of all 32 bits", [] {
             auto b = Bmp(2, 2, 32, {0, 0, 0},
                          {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0}, false, BI_BITFIELDS);
             Put32(b, 54, 0xFFFFFFFF);
             Put32(b, 58, 0x0000FF00);
             Put32(b, 62, 0x000000FF);
             return b;
         }(),
         RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitDib dib;
        ASSERT_TRUE(dib.ReadFromMemory(c.file)) << dib.LastError();
        EXPECT_EQ(dib.Width(), 2);
        EXPECT_EQ(dib.Height(), 2);
        EXPECT_EQ(dib.GetPixel(0, 0), c.topLeft);
        EXPECT_EQ(dib.GetPixel(1, 0), c.topRight);
        EXPECT_EQ(dib.GetPixel(0, 1), c.bottomLeft);
    }
}

TEST(KitDib, MalformedFilesAreRefused)
{
    const auto good = Bmp(2, 2, 8, {kRed, kGreen, kBlue, kWhite}, {2, 3, 0, 0, 0, 1, 0, 0});
    auto withByte = [&](std::size_t at, std::uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    const Case cases[] = {
        {"empty", {}},
        // shorter than the file header
        {"ten bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 10)},
        // not starting with the letters B and M
        {"wrong magic", withByte(0, 'X')},
        // the info header is cut short
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        // the colour table is cut short
        {"cut in the table", std::vector<std::uint8_t>(good.begin(), good.begin() + 60)},
        // the last pixel row is missing
        {"cut in the rows", std::vector<std::uint8_t>(good.begin(), good.end() - 4)},
        // header sizes of no kind this reader knows
        {"header size 20", withByte(14, 20)},
        {"header size 64", withByte(14, 64)},
        // width 0
        {"empty image", withByte(18, 0)},
        // 3 bits per pixel does not exist
        {"bad depth", withByte(28, 3)},
        // run-length rows (RLE8) with a run of 3 pixels in a row of 2
        {"RLE8 run past the row", Bmp(2, 2, 8, {kRed}, {3, 0, 0, 1}, false, BI_RLE8)},
        // run-length rows without their end mark
        {"RLE8 without its end mark", Bmp(2, 2, 8, {kRed}, {2, 0, 0, 0}, false, BI_RLE8)},
        // a colour count beyond 256
        {"colour count 257", [&] {
             auto b = good;
             Put32(b, 46, 257);
             return b;
         }()},
        // 40000 x 40000 pixels in a tiny file
        {"huge size", [&] {
             auto b = good;
             Put32(b, 18, 40000);
             Put32(b, 22, 40000);
             return b;
         }()},
        // every row is there, but the picture is larger than a picture file may hold
        {"4,097 x 4,096 pixels", Bmp(4097, 4096, 1, {kRed, kBlue}, std::vector<std::uint8_t>(516 * 4096, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitDib dib;
        EXPECT_FALSE(dib.ReadFromMemory(c.file));
        EXPECT_TRUE(dib.IsEmpty());
        EXPECT_FALSE(dib.LastError().empty());
    }
}

TEST(KitDib, InputsFoundByFuzzingReadCleanly)
{
    struct Case {
        const char* file;
        bool read;
        int width, height;
    };
    const Case cases[] = {
        // 16 bits with bit fields, one mask covering all 32 bits: its width once overflowed a
        // shift. The file as found also claims a colour table of 10240 entries, which is refused;
        // the second copy has colours used 0 and reaches the masks.
        {"mask-of-all-32-bits.bmp", false, 0, 0},
        {"mask-of-all-32-bits-no-table.bmp", true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        KitDib dib;
        const std::string path = std::string(NETGLASS_TEST_DATA) + "/fuzz/bmp/" + c.file;
        EXPECT_EQ(dib.Read(path.c_str()), c.read ? 1 : 0) << dib.LastError();
        EXPECT_EQ(dib.Width(), c.width);
        EXPECT_EQ(dib.Height(), c.height);
    }
}

TEST(KitDib, MadeFromABitmapWrittenAndLoadedBack)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.SetPixel(0, 0, RGB(10, 20, 30));
    dc.SetPixel(2, 1, RGB(200, 100, 50));
    dc.SelectObject(old);
    KitDib dib;
    ASSERT_TRUE(dib.Create(&bitmap, &dc));
    EXPECT_EQ(dib.GetPixel(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(dib.GetPixel(2, 1), RGB(200, 100, 50));

    const std::string path = std::string(NETGLASS_BINARY_DIR) + "/kitdib-roundtrip.bmp";
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(dib.Write(&file));
    file.Close();
    KitDib back;
    ASSERT_EQ(back.Read(path.c_str()), 1);
    EXPECT_EQ(back.GetPixel(2, 1), RGB(200, 100, 50));

    // The platform's own loader reads the same file into a bitmap.
    HBITMAP loaded = static_cast<HBITMAP>(
        LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(loaded, nullptr);
    CBitmap wrapped;
    wrapped.Attach(loaded);
    BITMAP bm{};
    wrapped.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(LoadImage(nullptr, "/nonexistent.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(back.Read("/nonexistent.bmp"), 0);
    // A FIFO is no picture file: refused at once, not waited on for a writer.
    const netglass::test::TempFolder folder("netglass-kit-dib");
    ASSERT_TRUE(netglass::test::MakeFifo(folder.File("picture.fifo")));
    EXPECT_EQ(back.Read(folder.File("picture.fifo").c_str()), 0);
    EXPECT_TRUE(back.IsEmpty());
}

}  // namespace
