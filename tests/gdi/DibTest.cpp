// Run-length bitmaps: streams written by the test, decoded to pixels or refused.
#include "gdi/Dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using netglass::gdi::DecodedImage;
using netglass::gdi::DecodePackedDib;

// Palette index i is the colour 0x0000i0 + i, so a pixel shows which index it came from.
std::uint32_t Colour(int index) { return static_cast<std::uint32_t>(index) * 0x101; }

// A packed DIB with a 40-byte header, a 16-entry colour table and the given rows.
std::vector<std::uint8_t> Packed(int width, int height, int bitCount, DWORD compression,
                                 const std::vector<std::uint8_t>& rows)
{
    std::vector<std::uint8_t> b(40, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width));
    put32(8, static_cast<std::uint32_t>(height));
    b[12] = 1;
    b[14] = static_cast<std::uint8_t>(bitCount);
    put32(16, compression);
    put32(20, static_cast<std::uint32_t>(rows.size()));
    put32(32, 16);
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t c = Colour(i);
        b.insert(b.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c >> 16), 0});
    }
    b.insert(b.end(), rows.begin(), rows.end());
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
        const char* picture;  // top row first
    };
    const Case cases[] = {
        {"RLE8 runs and end of row", 8, {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 5, 0, 1}, "5555\n2233\n1111\n"},
        {"RLE8 literal, padded to 2 bytes", 8, {0, 3, 7, 8, 9, 0, 1, 4, 0, 0, 0, 1}, "0000\n0000\n7894\n"},
        // A move leaves the pixels it passes at colour 0.
        {"RLE8 move right and up", 8, {1, 6, 0, 2, 2, 1, 1, 9, 0, 1}, "0000\n0009\n6000\n"},
        {"RLE4 runs alternate the two nibbles", 4, {4, 0x12, 0, 0, 3, 0x34, 0, 1}, "0000\n3430\n1212\n"},
        {"RLE4 literal of an odd count", 4, {0, 3, 0xab, 0xc0, 0, 0, 2, 0xdd, 0, 1}, "0000\ndd00\nabc0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage img;
        std::string error;
        ASSERT_TRUE(DecodePackedDib(Packed(4, 3, c.bitCount, c.bitCount == 8 ? BI_RLE8 : BI_RLE4, c.rows), img,
                                    &error))
            << error;
        EXPECT_EQ(Indices(img), c.picture);
    }
}

TEST(Dib, RunLengthRowsThatLeaveTheBitmapAreRefused)
{
    struct Case {
        const char* name;
        int bitCount;
        int height;
        std::vector<std::uint8_t> rows;
    };
    const Case cases[] = {
        // Five pixels in a row of four.
        {"RLE8 run past the row", 8, 3, {5, 1, 0, 1}},
        {"RLE8 literal past the row", 8, 3, {2, 1, 0, 3, 1, 2, 3, 0, 0, 1}},
        {"RLE4 run past the row", 4, 3, {3, 0x11, 2, 0x22, 0, 1}},
        // A fourth row in a bitmap of three.
        {"rows past the top", 8, 3, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}},
        {"move past the right edge", 8, 3, {0, 2, 5, 0, 0, 1}},
        {"move past the top", 8, 3, {0, 2, 0, 4, 0, 1}},
        // The stream stops inside a literal, and one lacks its end mark.
        {"literal cut short", 8, 3, {0, 4, 1, 2}},
        {"no end mark", 8, 3, {4, 1}},
        // Run-length rows cannot be top-down.
        {"top-down", 8, -3, {4, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage img;
        EXPECT_FALSE(DecodePackedDib(Packed(4, c.height, c.bitCount, c.bitCount == 8 ? BI_RLE8 : BI_RLE4, c.rows), img));
    }
    // RLE8 with 4 bits a pixel is no bitmap either.
    DecodedImage img;
    EXPECT_FALSE(DecodePackedDib(Packed(4, 3, 4, BI_RLE8, {4, 1, 0, 1}), img));
}

}  // namespace
