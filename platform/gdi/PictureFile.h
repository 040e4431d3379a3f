#pragma once
// Pictures read from a file that the system was given by name (a chart's fill): how large one
// may be, and the one reader of such a BMP file. A fill is tiled at its own size or stretched
// over a component of a chart at most a screen or two wide, so a picture of more than 4,096 x
// 4,096 pixels adds nothing but memory and time: one of that size takes 64 MiB once decoded,
// which the read, the decode and the bitmap made from it fit within a quarter gigabyte and well
// within a second. The image kit's readers hold pictures to the same bounds.
#include "core/RegularFile.h"
#include "gdi/Dib.h"

#include <cstdint>
#include <string>
#include <vector>

namespace netglass::gdi {

// The most pixels a picture read from a file may have.
constexpr std::int64_t kMaxPicturePixels = std::int64_t{4096} * 4096;
// The most bytes read of a picture's file: the largest picture's 32-bit rows and room for its
// headers, colour table and run-length marks. A compressed picture of that many pixels needs
// fewer.
constexpr std::uint64_t kMaxPictureFileBytes = 4 * static_cast<std::uint64_t>(kMaxPicturePixels) + 64 * 1024;

// A BMP file's DIB as ReadBmpDib reads it: the header, masks and colour table with the rows
// directly after them, as a packed DIB lies, and the header as read. The header's image size
// holds the length of a run-length stream, which nothing else in a packed DIB would tell.
struct FileDib {
    DibHeader header;  // imageBytes: the rows' bytes in `bytes`, after header.TableEnd()
    std::vector<std::uint8_t> bytes;
};

// Reads the BMP file: its headers first, then only the rows they place (a run-length stream no
// longer than a picture of its size can need), so never more than kMaxPictureFileBytes. False,
// with why in `error`, for a missing file ("no such file"), one that RegularFile::Open does not
// open (a FIFO, a device, a folder), one whose headers DecodeBmpFile refuses, a picture of more
// than kMaxPicturePixels pixels (refused before its rows are read), rows cut short by the
// file's end, and run-length rows that DecodeBmpFile refuses, such as a stream without its end
// mark within what a picture of its size can need. A DIB read always decodes.
[[nodiscard]] bool ReadBmpDib(const char* path, FileDib& out, std::string* error = nullptr);

// ReadBmpDib's picture decoded: false, with why in `error`, where that refuses the file.
[[nodiscard]] bool ReadBmpFile(const char* path, DecodedImage& out, std::string* error = nullptr);

}  // namespace netglass::gdi
