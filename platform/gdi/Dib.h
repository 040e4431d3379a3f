#pragma once
// Decoding and encoding of device-independent bitmaps, with every length checked against
// the bytes at hand.
//
//   BMP file:   BITMAPFILEHEADER (14) | header (12 core, 40+ info) | colour table | rows
//   packed DIB:                         header                       | colour table | rows
//
// Rows are bottom-up for a positive height and padded to 4 bytes. BI_RLE8 and BI_RLE4 rows
// are a stream of byte pairs instead (bottom-up only), whose length the header gives:
//
//   n c        n > 0: n pixels of colour c (RLE4: the two nibbles of c in turn)
//   0 0        end of the row          0 1    end of the bitmap
//   0 2 dx dy  move right dx, up dy    0 n    n > 2: n pixels follow, padded to 2 bytes
//
// A run or move that would leave the bitmap is an error; pixels never written keep colour 0.
#include "gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netglass::gdi {

struct DibHeader {
    int width = 0;
    int height = 0;      // always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    std::size_t headerSize = 0;  // bytes of the header itself
    int colorCount = 0;          // entries in the colour table
    int colorEntrySize = 4;      // 3 after a core header
    DWORD masks[3] = {0, 0, 0};  // red, green, blue for bit fields
    std::size_t tableSize = 0;   // bytes of colour table (and masks) after the header
    std::size_t rowBytes = 0;
    std::size_t imageBytes = 0;  // rowBytes * height; for RLE rows the stream's length
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // top row first, 0x00RRGGBB
};

// Reads the header at the start of a packed DIB; `error` says why it failed.
bool ParseDibHeader(std::span<const std::uint8_t> data, DibHeader& header, std::string* error = nullptr);
// Decodes rows given apart from the header and colour table (`info` holds both).
bool DecodeDibBits(const DibHeader& header, std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                   DecodedImage& out, std::string* error = nullptr);
bool DecodePackedDib(std::span<const std::uint8_t> data, DecodedImage& out, std::string* error = nullptr);
// A whole BMP file: checks the file header and uses its offset to the rows.
bool DecodeBmpFile(std::span<const std::uint8_t> data, DecodedImage& out, std::string* error = nullptr);
// A BMP file (24 bits, bottom-up) of the pixels.
std::vector<std::uint8_t> EncodeBmpFile(int width, int height, const std::uint32_t* pixels);

}  // namespace netglass::gdi
