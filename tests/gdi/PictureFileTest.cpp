// BMP files read by name: the headers first, then only the rows they place, within the most a
// picture file may hold; whatever is no regular file is refused at once. Files made by the test,
// large ones sparse, so that what the reader leaves unread takes no room and no time.
#include "gdi/PictureFile.h"

#include "gdi/Dib.h"
#include "gdi/GdiFunctions.h"
#include "support/LittleEndian.h"
#include "support/NamedFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using netglass::gdi::DecodedImage;
using netglass::gdi::kMaxPicturePixels;
using netglass::gdi::ReadBmpFile;
using netglass::test::Put16;
using netglass::test::Put32;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
constexpr std::uint64_t kMiB = 1024 * 1024;

// A BMP file's headers and colour table, with its rows at offBits (0: right after the table).
struct Bmp {
    int width = 2;
    int height = 2;
    int bits = 8;
    DWORD compression = BI_RGB;
    std::uint32_t imageSize = 0;
    std::uint32_t offBits = 0;
    std::vector<std::uint32_t> table{kRed, kGreen, kBlue, kWhite};

    std::vector<std::uint8_t> Head() const
    {
        std::vector<std::uint8_t> b(14 + 40 + 4 * table.size(), 0);
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 10, offBits != 0 ? offBits : static_cast<std::uint32_t>(b.size()));
        Put32(b, 14, 40);
        Put32(b, 18, static_cast<std::uint32_t>(width));
        Put32(b, 22, static_cast<std::uint32_t>(height));
        Put16(b, 26, 1);
        Put16(b, 28, static_cast<std::uint32_t>(bits));
        Put32(b, 30, compression);
        Put32(b, 34, imageSize);
        Put32(b, 46, static_cast<std::uint32_t>(table.size()));
        for (std::size_t i = 0; i < table.size(); ++i)
            Put32(b, 54 + 4 * i, table[i]);
        return b;
    }
};

// 2 x 2 pictures: top row red, green; bottom row blue, white.
const std::vector<std::uint8_t> kPlainRows{2, 3, 0, 0, 0, 1, 0, 0};
const std::vector<std::uint8_t> kRunLengthRows{1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1};

// A file: `start` at its beginning, `later` at laterAt, zeros up to `size` (when larger).
struct FileSpec {
    std::vector<std::uint8_t> start;
    std::vector<std::uint8_t> later;
    std::uint64_t laterAt = 0;
    std::uint64_t size = 0;
};

std::vector<std::uint8_t> Joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PictureFile, ReadsTheHeadersThenOnlyTheRowsTheyPlace)
{
    Bmp plain;
    Bmp far = plain;
    far.offBits = 100 * kMiB;
    Bmp runLength;
    runLength.compression = BI_RLE8;
    Bmp runLengthSized = runLength;
    runLengthSized.imageSize = 100 * kMiB;
    Bmp atCap;
    atCap.width = 4096;
    atCap.height = 4096;
    atCap.bits = 1;
    atCap.table = {kRed, kBlue};
    Bmp overCap = atCap;
    overCap.width = 4097;
    struct Case {
        const char* name;
        FileSpec file;
        bool read;
        int width = 0;
        int height = 0;
        std::uint32_t topLeft = 0;
    };
    const Case cases[] = {
        {"rows after the colour table", {Joined(plain.Head(), kPlainRows), {}, 0, 0}, true, 2, 2, kRed},
        // Only the header and the rows are read, not the 100 MB between them.
        {"rows that the file header places 100 MB in", {far.Head(), kPlainRows, far.offBits, 0}, true, 2, 2, kRed},
        // The stream's end mark lies in its first bytes: the rest of the file is not read.
        {"run-length rows without a length in a file of 100 MB",
         {Joined(runLength.Head(), kRunLengthRows), {}, 0, 100 * kMiB},
         true,
         2,
         2,
         kRed},
        {"run-length rows whose header gives them 100 MB",
         {Joined(runLengthSized.Head(), kRunLengthRows), {}, 0, 100 * kMiB + 100},
         true,
         2,
         2,
         kRed},
        // Rows of 4,096 x 4,096 pixels at one bit: 2 MiB, a picture of 64 MiB.
        {"a picture of 4,096 x 4,096 pixels, the most a picture file holds",
         {atCap.Head(), {}, 0, atCap.Head().size() + 2 * kMiB},
         true,
         4096,
         4096,
         kRed},
        // Refused before its rows are read.
        {"a picture of 4,097 x 4,096 pixels", {overCap.Head(), {}, 0, overCap.Head().size() + 4 * kMiB}, false},
        // the last row is missing
        {"rows cut short by the file's end", {Joined(plain.Head(), {2, 3, 0, 0}), {}, 0, 0}, false},
        // zeros: no BMP file header, and nothing after it is read
        {"900 MB of nothing", {{}, {}, 0, 900 * kMiB}, false},
    };
    const netglass::test::TempFolder folder("netglass-picture-file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("picture.bmp");
        ASSERT_TRUE(netglass::test::MakeSparseFile(path, std::max<std::uint64_t>(c.file.size, c.file.start.size()),
                                                   c.file.start, c.file.later, c.file.laterAt));
        const std::optional<long long> before = netglass::test::BytesRead();
        DecodedImage img;
        std::string error;
        EXPECT_EQ(ReadBmpFile(path.c_str(), img, &error), c.read) << error;
        const std::optional<long long> after = netglass::test::BytesRead();
        if (before && after) {
            EXPECT_LT(*after - *before, static_cast<long long>(3 * kMiB)) << "bytes read";
        }
        if (c.read) {
            EXPECT_EQ(img.width, c.width);
            EXPECT_EQ(img.height, c.height);
            ASSERT_FALSE(img.pixels.empty());
            EXPECT_EQ(img.pixels[0], c.topLeft);
        } else {
            EXPECT_FALSE(error.empty());
        }
        // A small file reads as the whole of it in memory does.
        if (c.file.size == 0 && c.file.later.empty()) {
            DecodedImage whole;
            EXPECT_EQ(netglass::gdi::DecodeBmpFile(c.file.start, whole), c.read);
            EXPECT_EQ(whole.pixels, img.pixels);
        }
    }
}

TEST(PictureFile, WhatIsNoRegularFileIsRefusedAtOnce)
{
    const netglass::test::TempFolder folder("netglass-picture-file");
    const std::string fifo = folder.File("picture.fifo");
    ASSERT_TRUE(netglass::test::MakeFifo(fifo));
    constexpr const char* kNotRegular = "not a regular file that can be read";
    constexpr const char* kMissing = "no such file";
    struct Case {
        const char* name;
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {"a FIFO without a writer", fifo, kNotRegular},
        {"a device that never ends", "/dev/zero", kNotRegular},
        {"a folder", folder.File(""), kNotRegular},
        {"a missing file", folder.File("none.bmp"), kMissing},
        {"a name below a file", fifo + "/none.bmp", kMissing},
        {"an empty name", "", kMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage img;
        std::string error;
        EXPECT_FALSE(ReadBmpFile(c.path.c_str(), img, &error));
        EXPECT_EQ(error, c.error);
        // The platform's loader of bitmap files reads through the same reader.
        EXPECT_EQ(LoadImage(nullptr, c.path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    }
}

}  // namespace
