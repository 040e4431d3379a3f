// The one reader of bitmap headers, and run-length rows: headers and streams written by the
// test, read, decoded to pixels or refused.
#include "gdi/Dib.h"

#include "gdi/DC.h"
#include "gdi/GdiFunctions.h"
#include "support/LittleEndian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using netglass::gdi::DecodeBmpFile;
using netglass::gdi::DecodedImage;
using netglass::gdi::DecodePackedDib;
using netglass::gdi::DibHeader;
using netglass::gdi::DibLayout;
using netglass::gdi::MeasurePackedDib;
using netglass::gdi::ParseDibHeader;
using netglass::test::Put16;
using netglass::test::Put32;

// The fields of a header; size 12 writes a core header, any other size an info header.
struct HeaderSpec {
    std::uint32_t size = 40;
    std::int32_t width = 4;
    std::int32_t height = 3;
    int bitCount = 8;
    DWORD compression = BI_RGB;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
};

std::vector<std::uint8_t> Header(const HeaderSpec& s)
{
    std::vector<std::uint8_t> b(s.size < 16 ? 16 : s.size, 0);
    Put32(b, 0, s.size);
    if (s.size == 12) {
        Put16(b, 4, static_cast<std::uint32_t>(s.width));
        Put16(b, 6, static_cast<std::uint32_t>(s.height));
        Put16(b, 8, 1);
        Put16(b, 10, static_cast<std::uint32_t>(s.bitCount));
        b.resize(12);
        return b;
    }
    if (s.size < 40)
        return b;
    Put32(b, 4, static_cast<std::uint32_t>(s.width));
    Put32(b, 8, static_cast<std::uint32_t>(s.height));
    Put16(b, 12, 1);
    Put16(b, 14, static_cast<std::uint32_t>(s.bitCount));
    Put32(b, 16, s.compression);
    Put32(b, 20, s.imageSize);
    Put32(b, 32, s.colorsUsed);
    return b;
}

TEST(DibHeader, ReadsEveryKnownKindAndRefusesTheRest)
{
    struct Case {
        const char* name;
        HeaderSpec spec;
        bool read;
        int height = 0;
        bool topDown = false;
        int colorCount = 0;
        std::size_t tableSize = 0;  // masks and colour table after the header
    };
    const Case cases[] = {
        {"core header, 4 bits", {.size = 12, .width = 300, .height = 2, .bitCount = 4}, true, 2, false, 16, 48},
        {"core header, 24 bits", {.size = 12, .bitCount = 24}, true, 3, false, 0, 0},
        {"info header, 8 bits", {}, true, 3, false, 256, 1024},
        {"header size 52", {.size = 52}, true, 3, false, 256, 1024},
        {"header size 56", {.size = 56}, true, 3, false, 256, 1024},
        {"header size 108", {.size = 108}, true, 3, false, 256, 1024},
        {"header size 124", {.size = 124}, true, 3, false, 256, 1024},
        {"1 bit", {.bitCount = 1}, true, 3, false, 2, 8},
        {"top-down", {.height = -3}, true, 3, true, 256, 1024},
        // Masks follow a 40-byte header and precede the colour table; a longer header holds them.
        {"bit fields after a 40-byte header", {.bitCount = 32, .compression = BI_BITFIELDS}, true, 3, false, 0, 12},
        {"bit fields and two colours",
         {.bitCount = 16, .compression = BI_BITFIELDS, .colorsUsed = 2},
         true,
         3,
         false,
         2,
         20},
        {"bit fields inside a 108-byte header",
         {.size = 108, .bitCount = 32, .compression = BI_BITFIELDS},
         true,
         3,
         false,
         0,
         0},
        {"colours used 20", {.colorsUsed = 20}, true, 3, false, 20, 80},
        {"colours used 20 with 4 bits", {.bitCount = 4, .colorsUsed = 20}, true, 3, false, 20, 80},
        {"colours used 256", {.colorsUsed = 256}, true, 3, false, 256, 1024},
        {"24 bits with a colour table before the rows", {.bitCount = 24, .colorsUsed = 2}, true, 3, false, 2, 8},
        {"24 bits", {.bitCount = 24}, true, 3, false, 0, 0},
        {"RLE8", {.compression = BI_RLE8}, true, 3, false, 256, 1024},
        {"RLE4", {.bitCount = 4, .compression = BI_RLE4}, true, 3, false, 16, 64},
        {"largest side", {.width = 32768, .height = 2}, true, 2, false, 256, 1024},
        // Header kinds this reader does not know.
        {"header size 0", {.size = 0}, false},
        {"header size 16", {.size = 16}, false},
        {"header size 41", {.size = 41}, false},
        {"header size 64", {.size = 64}, false},
        // No pixel indexes past 255; such a table would misplace the rows.
        {"colours used 257", {.colorsUsed = 257}, false},
        {"colours used 65536 + 20", {.colorsUsed = 65536 + 20}, false},
        {"colours used 20000", {.colorsUsed = 20000}, false},
        {"colours used 0xFFFFFFFF", {.colorsUsed = 0xFFFFFFFF}, false},
        {"width 0", {.width = 0}, false},
        {"height 0", {.height = 0}, false},
        {"negative width", {.width = -2}, false},
        {"most negative height", {.height = INT32_MIN}, false},
        {"side past 32768", {.width = 32769, .height = 1}, false},
        {"more than 64 M pixels", {.width = 8192, .height = 8193}, false},
        {"bit count 0", {.bitCount = 0}, false},
        {"bit count 3", {.bitCount = 3}, false},
        {"bit fields with 24 bits", {.bitCount = 24, .compression = BI_BITFIELDS}, false},
        {"unknown compression", {.compression = 4}, false},
        {"RLE8 with 4 bits", {.bitCount = 4, .compression = BI_RLE8}, false},
        {"RLE4 with 8 bits", {.compression = BI_RLE4}, false},
        {"run-length rows top-down", {.height = -3, .compression = BI_RLE8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibHeader h;
        std::string error;
        ASSERT_EQ(ParseDibHeader(Header(c.spec), h, &error), c.read) << error;
        if (!c.read) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(h.headerSize, c.spec.size);
        EXPECT_EQ(h.width, c.spec.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.topDown, c.topDown);
        EXPECT_EQ(h.bitCount, c.spec.bitCount);
        EXPECT_EQ(h.colorCount, c.colorCount);
        EXPECT_EQ(h.colorEntrySize, c.spec.size == 12 ? 3 : 4);
        EXPECT_EQ(h.tableSize, c.tableSize);
    }
}

TEST(DibHeader, OnlyTheHeadersOwnBytesAreRead)
{
    const auto info = Header({});
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{12}, std::size_t{39}}) {
        SCOPED_TRACE(cut);
        DibHeader h;
        EXPECT_FALSE(ParseDibHeader({info.data(), cut}, h));
    }
    const auto longer = Header({.size = 124});
    DibHeader h;
    EXPECT_FALSE(ParseDibHeader({longer.data(), 123}, h));
    const auto core = Header({.size = 12});
    EXPECT_FALSE(ParseDibHeader({core.data(), 11}, h));
    EXPECT_TRUE(ParseDibHeader(core, h));
}

// Palette index i is the colour 0x0000i0 + i, so a pixel shows which index it came from.
std::uint32_t Colour(int index) { return static_cast<std::uint32_t>(index) * 0x101; }

// A packed DIB with an info header of `size` bytes, a 16-entry colour table and the given rows;
// the header's image size is the rows' length unless given.
std::vector<std::uint8_t> Packed(int width, int height, int bitCount, DWORD compression,
                                 const std::vector<std::uint8_t>& rows, std::uint32_t size = 40, long imageSize = -1)
{
    auto b = Header(
        {.size = size,
         .width = width,
         .height = height,
         .bitCount = bitCount,
         .compression = compression,
         .imageSize = static_cast<std::uint32_t>(imageSize < 0 ? static_cast<long>(rows.size()) : imageSize),
         .colorsUsed = 16});
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t c = Colour(i);
        b.insert(b.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c >> 16), 0});
    }
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// The same DIB behind a file header whose offset points `gap` bytes past the colour table.
std::vector<std::uint8_t> File(const std::vector<std::uint8_t>& packed, std::size_t gap)
{
    constexpr std::size_t kFileHeader = 14;
    const std::size_t tableEnd = 40 + 16 * 4;
    const std::size_t rowsAt = kFileHeader + tableEnd + gap;
    std::vector<std::uint8_t> b(rowsAt + (packed.size() - tableEnd), 0xEE);
    std::fill(b.begin(), b.begin() + kFileHeader, 0);
    b[0] = 'B';
    b[1] = 'M';
    std::copy(packed.begin(), packed.begin() + tableEnd, b.begin() + kFileHeader);
    std::copy(packed.begin() + tableEnd, packed.end(), b.begin() + rowsAt);
    Put32(b, 10, static_cast<std::uint32_t>(rowsAt));
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// The palette indices of a picture, top row first, as a text of hexadecimal digits per row.
std::string Indices(const DecodedImage& img)
{
    std::string out;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t c = img.pixels[static_cast<std::size_t>(y) * img.width + x];
            out += "0123456789abcdef?"[c % 0x101 == 0 && c / 0x101 < 16 ? c / 0x101 : 16];
        }
        out += '\n';
    }
    return out;
}

TEST(Dib, RunLengthRowsDecodeToTheirPixels)
{
    struct Case {
        const char* name;
        int bitCount;
        std::vector<std::uint8_t> rows;
        const char* picture;  // top row first; 3 rows, as wide as its first
    };
    const Case cases[] = {
        {"RLE8 runs and end of row", 8, {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 5, 0, 1}, "5555\n2233\n1111\n"},
        {"RLE8 absolute run, padded to 2 bytes", 8, {0, 3, 7, 8, 9, 0, 1, 4, 0, 0, 0, 1}, "0000\n0000\n7894\n"},
        {"RLE8 absolute run of 4, no padding", 8, {0, 4, 1, 2, 3, 4, 0, 1}, "0000\n0000\n1234\n"},
        // A move leaves the pixels it passes at colour 0.
        {"RLE8 move right and up", 8, {1, 6, 0, 2, 2, 1, 1, 9, 0, 1}, "0000\n0009\n6000\n"},
        {"RLE8 move to the right edge, then end of row", 8, {0, 2, 4, 0, 0, 0, 1, 3, 0, 1}, "0000\n3000\n0000\n"},
        {"RLE8 end of bitmap inside a row", 8, {2, 5, 0, 1}, "0000\n0000\n5500\n"},
        {"RLE8 bytes after the end mark are not read", 8, {1, 5, 0, 1, 9, 9, 0}, "0000\n0000\n5000\n"},
        {"RLE8 end of row after the top row", 8, {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 0, 1}, "3333\n2222\n1111\n"},
        {"RLE4 runs alternate the two nibbles", 4, {4, 0x12, 0, 0, 3, 0x34, 0, 1}, "0000\n3430\n1212\n"},
        {"RLE4 absolute run of 3 nibbles in 2 bytes", 4, {0, 3, 0xab, 0xc0, 0, 0, 2, 0xdd, 0, 1}, "0000\ndd00\nabc0\n"},
        {"RLE4 absolute run of 4 nibbles in 2 bytes", 4, {0, 4, 0x12, 0x34, 0, 1}, "0000\n0000\n1234\n"},
        {"RLE4 absolute run of 5 nibbles: 3 bytes and a pad",
         4,
         {0, 5, 0x12, 0x34, 0x50, 0, 0, 1},
         "000000\n000000\n123450\n"},
        {"RLE8 absolute run of 5 bytes and a pad", 8, {0, 5, 1, 2, 3, 4, 5, 0, 1, 6, 0, 1}, "000000\n000000\n123456\n"},
        {"RLE4 move right and up", 4, {0, 2, 3, 2, 1, 0xf0, 0, 1}, "000f\n0000\n0000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage img;
        std::string error;
        const DWORD compression = c.bitCount == 8 ? BI_RLE8 : BI_RLE4;
        const int width = static_cast<int>(std::string(c.picture).find('\n'));
        ASSERT_TRUE(DecodePackedDib(Packed(width, 3, c.bitCount, compression, c.rows), img, &error)) << error;
        EXPECT_EQ(Indices(img), c.picture);
        // In a file the stream may run to the end of the file instead of giving its length.
        img = {};
        ASSERT_TRUE(DecodeBmpFile(File(Packed(width, 3, c.bitCount, compression, c.rows, 40, 0), 3), img, &error))
            << error;
        EXPECT_EQ(Indices(img), c.picture);
    }
}

TEST(Dib, RunLengthRowsThatLeaveTheBitmapAreRefused)
{
    struct Case {
        const char* name;
        int bitCount;
        std::vector<std::uint8_t> rows;
    };
    const Case cases[] = {
        // Five pixels in a row of four.
        {"RLE8 run past the row", 8, {5, 1, 0, 1}},
        {"RLE8 run past the row after a move", 8, {0, 2, 2, 0, 3, 1, 0, 1}},
        {"RLE8 absolute run past the row", 8, {2, 1, 0, 3, 1, 2, 3, 0, 0, 1}},
        {"RLE4 run past the row", 4, {3, 0x11, 2, 0x22, 0, 1}},
        {"RLE4 absolute run past the row", 4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}},
        // A fourth row in a bitmap of three.
        {"rows past the top", 8, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}},
        {"end of row past the top", 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"move past the right edge", 8, {0, 2, 5, 0, 0, 1}},
        {"move past the top", 8, {0, 2, 0, 4, 0, 1}},
        {"move past the top in steps", 8, {0, 2, 0, 2, 0, 2, 0, 2, 0, 1}},
        // The stream stops inside an absolute run, a move or before its end mark.
        {"RLE8 absolute run past the data", 8, {0, 4, 1, 2}},
        {"RLE4 absolute run past the data", 4, {0, 4, 0x12}},
        {"move cut short", 8, {0, 2, 1}},
        {"no end mark", 8, {4, 1}},
        {"no end mark after an end of row", 8, {4, 1, 0, 0}},
        {"empty stream", 8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD compression = c.bitCount == 8 ? BI_RLE8 : BI_RLE4;
        DecodedImage img;
        std::string error;
        EXPECT_FALSE(DecodePackedDib(Packed(4, 3, c.bitCount, compression, c.rows), img, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(DecodeBmpFile(File(Packed(4, 3, c.bitCount, compression, c.rows, 40, 0), 0), img));
        // Measuring walks the stream too, so nothing measured can fail to decode.
        DibLayout layout;
        EXPECT_FALSE(MeasurePackedDib(Packed(4, 3, c.bitCount, compression, c.rows), layout));
    }
}

TEST(Dib, RunLengthRowsNeedAKnownLength)
{
    const std::vector<std::uint8_t> rows{4, 1, 0, 1};
    DecodedImage img;
    // A packed DIB has nothing but its header to say where the stream ends.
    EXPECT_FALSE(DecodePackedDib(Packed(4, 3, 8, BI_RLE8, rows, 40, 0), img));
    // An image size past the bytes at hand.
    EXPECT_FALSE(DecodePackedDib(Packed(4, 3, 8, BI_RLE8, rows, 40, 5), img));
    EXPECT_FALSE(DecodeBmpFile(File(Packed(4, 3, 8, BI_RLE8, rows, 40, 5), 0), img));
    // An image size that cuts the stream before its end mark.
    EXPECT_FALSE(DecodePackedDib(Packed(4, 3, 8, BI_RLE8, rows, 40, 2), img));
    // The stream is cut to the image size: what follows is not read.
    std::vector<std::uint8_t> longer = rows;
    longer.insert(longer.end(), {9, 9});
    ASSERT_TRUE(DecodePackedDib(Packed(4, 3, 8, BI_RLE8, longer, 40, 4), img));
    EXPECT_EQ(Indices(img), "0000\n0000\n1111\n");
}

// Draws a packed DIB 1:1 on a bitmap of its size and returns the rows copied.
int DrawPacked(const std::vector<std::uint8_t>& dib, std::size_t bitsAt, int width, int height)
{
    CDC dc;
    CBitmap bitmap;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(bitmap.CreateBitmap(width, height, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    const int rows = ::StretchDIBits(dc.GetSafeHdc(), 0, 0, width, height, 0, 0, width, height, dib.data() + bitsAt,
                                     reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY);
    dc.SelectObject(old);
    return rows;
}

TEST(Dib, StretchDIBitsDrawsRunLengthRowsOfAGivenLength)
{
    const std::size_t bitsAt = 40 + 16 * 4;
    EXPECT_EQ(DrawPacked(Packed(4, 3, 8, BI_RLE8, {4, 1, 0, 1}), bitsAt, 4, 3), 3);
    // Without an image size the caller's stream has no known end: nothing is read.
    EXPECT_EQ(DrawPacked(Packed(4, 3, 8, BI_RLE8, {4, 1, 0, 1}, 40, 0), bitsAt, 4, 3), 0);
    EXPECT_EQ(DrawPacked(Packed(4, 3, 8, BI_RLE8, {5, 1, 0, 1}), bitsAt, 4, 3), 0);
}

TEST(Dib, CreateDIBitmapFillsFromTheCallersRowsOrMakesNothing)
{
    struct Case {
        const char* name;
        DWORD init;
        std::vector<std::uint8_t> dib;
        const char* picture;  // null: no bitmap comes back
    };
    const std::size_t bitsAt = 40 + 16 * 4;
    const Case cases[] = {
        {"filled from run-length rows", CBM_INIT, Packed(4, 3, 8, BI_RLE8, {4, 1, 0, 1}), "0000\n0000\n1111\n"},
        {"not filled: the rows are not read", 0, Packed(4, 3, 8, BI_RLE8, {5, 1, 0, 1}), "0000\n0000\n0000\n"},
        // Without an image size the stream has no known end.
        {"rows of no known length", CBM_INIT, Packed(4, 3, 8, BI_RLE8, {4, 1, 0, 1}, 40, 0), nullptr},
        // A run of five on a row of four.
        {"rows that leave the bitmap", CBM_INIT, Packed(4, 3, 8, BI_RLE8, {5, 1, 0, 1}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* info = reinterpret_cast<const BITMAPINFO*>(c.dib.data());
        const HBITMAP made = ::CreateDIBitmap(nullptr, &info->bmiHeader, c.init, c.dib.data() + bitsAt, info,
                                              DIB_RGB_COLORS);
        if (!c.picture) {
            // A bitmap given up half-filled is freed, as the sanitizer build checks.
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        DecodedImage img;
        img.width = made->width;
        img.height = made->height;
        img.pixels = made->pixels;
        EXPECT_EQ(Indices(img), c.picture);
        EXPECT_TRUE(DeleteObject(made));
    }
}

TEST(Dib, LongerHeadersAndTablesBeforeDeepRowsDecode)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> dib;
        std::uint32_t left, right;  // the pixels of a 2 x 1 picture
    };
    // 32-bit rows: the first pixel 0x000000FF, the second 0x00FF0000.
    const std::vector<std::uint8_t> deep{0xFF, 0, 0, 0, 0, 0, 0xFF, 0};
    auto withMasks = [](std::vector<std::uint8_t> header, std::size_t at, std::vector<std::uint8_t> after,
                        const std::vector<std::uint8_t>& rows) {
        if (header.size() < at + 12)
            header.resize(at + 12);
        // Red in the low byte, blue in the third: the masks swap the usual order.
        Put32(header, at, 0x000000FF);
        Put32(header, at + 4, 0x0000FF00);
        Put32(header, at + 8, 0x00FF0000);
        header.insert(header.end(), after.begin(), after.end());
        header.insert(header.end(), rows.begin(), rows.end());
        return header;
    };
    const HeaderSpec fields{.width = 2, .height = 1, .bitCount = 32, .compression = BI_BITFIELDS};
    HeaderSpec fields108 = fields;
    fields108.size = 108;
    HeaderSpec fieldsAndTable = fields;
    fieldsAndTable.colorsUsed = 1;
    HeaderSpec plain124{.size = 124, .width = 2, .height = 1, .bitCount = 32};
    HeaderSpec table24{.width = 2, .height = 1, .bitCount = 24, .colorsUsed = 2};
    auto then = [](std::vector<std::uint8_t> b, const std::vector<std::uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return b;
    };
    const Case cases[] = {
        {"bit fields after a 40-byte header", withMasks(Header(fields), 40, {}, deep), 0xFF0000, 0x0000FF},
        {"bit fields inside a 108-byte header", withMasks(Header(fields108), 40, {}, deep), 0xFF0000, 0x0000FF},
        {"bit fields, then a colour table", withMasks(Header(fieldsAndTable), 40, {1, 2, 3, 0}, deep), 0xFF0000,
         0x0000FF},
        // Without bit fields the masks' place in a longer header is not read.
        {"124-byte header without bit fields", then(Header(plain124), deep), 0x0000FF, 0xFF0000},
        {"24 bits after a colour table of two",
         then(Header(table24), {9, 9, 9, 0, 8, 8, 8, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0}), 0x0000FF, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage img;
        std::string error;
        ASSERT_TRUE(DecodePackedDib(c.dib, img, &error)) << error;
        ASSERT_EQ(img.pixels.size(), 2u);
        EXPECT_EQ(img.pixels[0], c.left);
        EXPECT_EQ(img.pixels[1], c.right);
    }
}

}  // namespace
