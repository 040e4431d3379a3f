#pragma once
// Device-independent bitmaps: the one reader of their headers, for every part that reads a
// BMP file or a packed DIB, and the decoder of their rows, with every length checked against
// the bytes at hand.
//
//   BMP file:   BITMAPFILEHEADER (14) | header | [masks] | colour table | [gap] | rows
//   packed DIB:                         header | [masks] | colour table | rows
//
//   header     12: core (16-bit width and height, bit count @10; table entries B G R)
//              40: info (width @4, height @8, bit count @14, compression @16, image size @20,
//                  colours used @32; table entries B G R 0)
//              52, 56, 108, 124: the info header with more fields after its first 40 bytes;
//                  the red, green and blue masks of bit fields lie at @40 inside it
//   masks      12 bytes, only for bit fields after a 40-byte header
//   table      colours used entries when that field is non-zero (at most 256), else 2, 16 or
//              256 for 1, 4 or 8 bits, else none; it precedes 16-, 24- and 32-bit rows too
//
// Rows are bottom-up for a positive height and padded to 4 bytes. BI_RLE8 and BI_RLE4 rows
// are a stream of byte pairs instead (bottom-up only):
//
//   n c        n > 0: n pixels of colour c (RLE4: the two nibbles of c in turn)
//   0 0        end of the row          0 1    end of the bitmap
//   0 2 dx dy  move right dx, up dy    0 n    n > 2: n pixels follow, padded to 2 bytes
//
// A run or move that would leave the bitmap is an error; pixels never written keep colour 0.
// A packed DIB's header gives its stream's length (image size); in a BMP file the stream may
// instead run to the end of the file.
#include "gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netglass::gdi {

struct DibHeader {
    std::size_t headerSize = 0;  // 12 (core) or 40, 52, 56, 108, 124 (info)
    int width = 0;
    int height = 0;  // always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    int colorCount = 0;         // entries in the colour table, at most 256
    int colorEntrySize = 4;     // 3 after a core header
    std::size_t maskBytes = 0;  // bit field masks between a 40-byte header and the table
    std::size_t tableSize = 0;  // bytes of masks and colour table after the header
    std::size_t rowBytes = 0;
    // rowBytes * height; for run-length rows the header's image size, 0 when it gives none.
    std::size_t imageBytes = 0;

    bool RunLength() const { return compression == BI_RLE8 || compression == BI_RLE4; }
    std::size_t ColorTableAt() const { return headerSize + maskBytes; }
    std::size_t TableEnd() const { return headerSize + tableSize; }
};

// Where a DIB's rows lie in the bytes that hold it (from the start of its header), checked to
// lie within them.
struct DibLayout {
    DibHeader header;
    std::size_t bitsAt = 0;
    std::size_t bitsSize = 0;  // header.imageBytes, also for a stream that runs to the end
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // top row first, 0x00RRGGBB
};

// Puts why into *error, when given, and returns false: how each reader of pictures here says
// why it refused one.
bool Fail(std::string* error, const char* why);

// Reads the header at the start of a DIB: its size, depth, compression and colour count must
// be ones this reader knows and its picture no larger than a bitmap may be; `error` says why
// it failed. Only the header's own bytes are read.
[[nodiscard]] bool ParseDibHeader(std::span<const std::uint8_t> data, DibHeader& header, std::string* error = nullptr);
// Measures a packed DIB: rows directly after the colour table, a run-length stream of the
// header's image size. False when a part lies outside the bytes, a stream has no length,
// leaves the bitmap or lacks its end mark, or the picture is out of all proportion to its
// rows (beyond 2048 x 2048 pixels, more than 256 pixels a byte); a measured DIB always
// decodes.
[[nodiscard]] bool MeasurePackedDib(std::span<const std::uint8_t> dib, DibLayout& layout, std::string* error = nullptr);
// Reads a BMP file's 14-byte file header: false when shorter or not starting with "BM";
// `offBits` is its offset to the rows.
[[nodiscard]] bool ParseBmpFileHeader(std::span<const std::uint8_t> file, std::uint32_t& offBits,
                                      std::string* error = nullptr);
// Measures the DIB that follows a file header (`dib`, the file without its first 14 bytes).
// The rows start at `offBits` when that lies between the end of the colour table and the end of
// the file, else right after the table. A run-length stream whose header gives no image size
// runs to the end of the file, and layout.header.imageBytes then holds that length. Refused as
// MeasurePackedDib refuses.
[[nodiscard]] bool MeasureFileDib(std::span<const std::uint8_t> dib, std::uint32_t offBits, DibLayout& layout,
                                  std::string* error = nullptr);
// As MeasureFileDib from the header and colour table alone (`info`, the start of the DIB), for a
// DIB `dibSize` bytes long whose rows are not at hand yet: a run-length stream is not walked.
[[nodiscard]] bool LocateFileDib(std::span<const std::uint8_t> info, std::uint64_t dibSize, std::uint32_t offBits,
                                 DibLayout& layout, std::string* error = nullptr);
// Decodes rows given apart from the header (`info` holds the header, masks and colour table);
// a run-length stream is `bits`, cut to the header's image size when it gives one.
[[nodiscard]] bool DecodeDibBits(const DibHeader& header, std::span<const std::uint8_t> info,
                                 std::span<const std::uint8_t> bits, DecodedImage& out, std::string* error = nullptr);
[[nodiscard]] bool DecodePackedDib(std::span<const std::uint8_t> data, DecodedImage& out, std::string* error = nullptr);
[[nodiscard]] bool DecodeBmpFile(std::span<const std::uint8_t> data, DecodedImage& out, std::string* error = nullptr);
// A BMP file (24 bits, bottom-up) of the pixels.
std::vector<std::uint8_t> EncodeBmpFile(int width, int height, const std::uint32_t* pixels);

}  // namespace netglass::gdi
