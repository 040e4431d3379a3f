// JPEG output as the chart builder makes it, checked by decoding it again with libjpeg.
#include "image/KitJpeg.h"
#include "image/KitDib.h"

#include "core/MemFile.h"
#include "gdi/PictureFile.h"
#include "support/NamedFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

struct Area {
    const char* name;
    CRect rect;
    COLORREF color;
};

// A 750 x 500 chart-sized bitmap of four solid areas, drawn through a memory device.
const Area kAreas[] = {
    {"red", CRect(0, 0, 375, 250), RGB(220, 30, 30)},
    {"green", CRect(375, 0, 750, 250), RGB(30, 160, 60)},
    {"blue", CRect(0, 250, 375, 500), RGB(40, 60, 200)},
    {"grey", CRect(375, 250, 750, 500), RGB(152, 152, 152)},
};

std::vector<std::uint8_t> EncodeChartSizedBitmap(int quality)
{
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateBitmap(750, 500, dc.GetDeviceCaps(PLANES), dc.GetDeviceCaps(BITSPIXEL), nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    for (const Area& a : kAreas)
        dc.FillSolidRect(&a.rect, a.color);
    KitDib dib;
    EXPECT_TRUE(dib.Create(&bitmap, &dc));
    dc.SelectObject(old);
    KitJpeg jpeg;
    EXPECT_TRUE(jpeg.Create(dib));
    jpeg.SetQuality(quality);
    jpeg.SetSmoothing(0);
    CMemFile file;
    EXPECT_TRUE(jpeg.Write(&file));
    const auto length = static_cast<std::size_t>(file.GetLength());
    return std::vector<std::uint8_t>(file.GetBuffer(), file.GetBuffer() + length);
}

struct Decoded {
    int width = 0, height = 0, components = 0;
    int hY = 0, vY = 0, hC = 0, vC = 0;
    bool jfif = false, progressive = true;
    J_COLOR_SPACE space = JCS_UNKNOWN;
    std::vector<std::uint8_t> rgb;
};

void OnError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    std::fprintf(stderr, "libjpeg: %s\n", message);
    std::abort();
}

Decoded Decode(const std::vector<std::uint8_t>& data)
{
    Decoded d;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    err.error_exit = OnError;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    d.jfif = cinfo.saw_JFIF_marker;
    d.progressive = cinfo.progressive_mode;
    d.space = cinfo.jpeg_color_space;
    d.components = cinfo.num_components;
    d.hY = cinfo.comp_info[0].h_samp_factor;
    d.vY = cinfo.comp_info[0].v_samp_factor;
    d.hC = cinfo.comp_info[1].h_samp_factor;
    d.vC = cinfo.comp_info[1].v_samp_factor;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    d.width = static_cast<int>(cinfo.output_width);
    d.height = static_cast<int>(cinfo.output_height);
    d.rgb.resize(static_cast<std::size_t>(d.width) * d.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = d.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * d.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return d;
}

// The JPEG with the size its baseline frame header gives changed: only the header says so.
std::vector<std::uint8_t> Resized(std::vector<std::uint8_t> jpeg, int width, int height)
{
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    return jpeg;
}

// libjpeg fed `pixels` (0x00RRGGBB, width x height, top row first) as packed RGB rows, with its
// defaults and then what `configure` sets.
std::vector<std::uint8_t> EncodeRgbRows(const std::vector<std::uint32_t>& pixels, int width, int height,
                                        const std::function<void(jpeg_compress_struct&)>& configure)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    err.error_exit = OnError;
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint32_t* src = pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * width;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = (src[x] >> 16) & 0xFF;
            row[3 * x + 1] = (src[x] >> 8) & 0xFF;
            row[3 * x + 2] = src[x] & 0xFF;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A progressive JPEG of a 16 x 16 grey ramp: the standard progression, or one scan for the DC
// of every component and one for each AC coefficient of each (190 scans).
std::vector<std::uint8_t> EncodeProgressive(bool scanEachCoefficient)
{
    // Row y's bytes (red, green and blue in turn) count up from 16 y.
    std::vector<std::uint32_t> ramp;
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) {
            const std::uint32_t first = 16 * y + 3 * x;
            ramp.push_back((first & 0xFF) << 16 | ((first + 1) & 0xFF) << 8 | ((first + 2) & 0xFF));
        }
    std::vector<jpeg_scan_info> scans;
    return EncodeRgbRows(ramp, 16, 16, [&](jpeg_compress_struct& cinfo) {
        if (!scanEachCoefficient) {
            jpeg_simple_progression(&cinfo);
            return;
        }
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int component = 0; component < 3; ++component)
            for (int k = 1; k < 64; ++k)
                scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    });
}

TEST(KitJpeg, ChartBitmapEncodesToABaselineJfifJpeg)
{
    const auto data = EncodeChartSizedBitmap(80);
    ASSERT_GT(data.size(), 100u);
    const Decoded d = Decode(data);
    EXPECT_EQ(d.width, 750);
    EXPECT_EQ(d.height, 500);
    EXPECT_TRUE(d.jfif);
    EXPECT_FALSE(d.progressive);
    EXPECT_EQ(d.space, JCS_YCbCr);
    EXPECT_EQ(d.components, 3);
    EXPECT_EQ(d.hY, 2);  // 4:2:0
    EXPECT_EQ(d.vY, 2);
    EXPECT_EQ(d.hC, 1);
    EXPECT_EQ(d.vC, 1);
    for (const Area& a : kAreas) {
        SCOPED_TRACE(a.name);
        const CPoint c = a.rect.CenterPoint();
        const std::uint8_t* p = d.rgb.data() + (static_cast<std::size_t>(c.y) * d.width + c.x) * 3;
        EXPECT_NEAR(p[0], GetRValue(a.color), 6);
        EXPECT_NEAR(p[1], GetGValue(a.color), 6);
        EXPECT_NEAR(p[2], GetBValue(a.color), 6);
    }
}

TEST(KitJpeg, QualityChangesTheSizeAndReadingRoundTrips)
{
    const auto low = EncodeChartSizedBitmap(10);
    const auto high = EncodeChartSizedBitmap(95);
    EXPECT_LT(low.size(), high.size());
    KitJpeg back;
    ASSERT_TRUE(back.ReadFromMemory(high));
    EXPECT_EQ(back.Width(), 750);
    EXPECT_EQ(back.Height(), 500);
    const COLORREF c = back.GetPixel(100, 100);
    EXPECT_NEAR(GetRValue(c), 220, 6);
    EXPECT_NEAR(GetGValue(c), 30, 6);
}

TEST(KitJpeg, BadDataIsRefused)
{
    const auto good = EncodeChartSizedBitmap(80);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {
        {"empty", {}},
        // not starting with the start-of-image marker
        {"a BMP file", {'B', 'M', 0, 0, 0, 0}},
        // the header only, no scan
        {"cut after the first 300 bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 300)},
        // a start-of-image marker followed by noise
        {"noise", {0xFF, 0xD8, 0x12, 0x34, 0x56, 0x78, 0x9A}},
        // the scan ends half way: libjpeg would make up the rest
        {"cut in its scan", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        // a frame header of 4,097 x 4,096 pixels, more than a picture file may hold
        {"a picture of 4,097 x 4,096 pixels", Resized(good, 4097, 4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitJpeg jpeg;
        EXPECT_FALSE(jpeg.ReadFromMemory(c.data));
        EXPECT_TRUE(jpeg.IsEmpty());
        EXPECT_FALSE(jpeg.LastError().empty());
    }
    KitJpeg missing;
    EXPECT_EQ(missing.Read("/nonexistent/picture.jpg"), 0);
    KitJpeg empty;
    CMemFile file;
    EXPECT_FALSE(empty.Write(&file));  // nothing to encode
}

TEST(KitJpeg, ProgressivePicturesAreReadUpToAHundredScans)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        bool read;
    };
    const Case cases[] = {
        {"the standard progression", EncodeProgressive(false), true},
        // each scan walks the whole picture: a file of many could keep the decoder for hours
        {"190 scans", EncodeProgressive(true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Decode(c.data).progressive);
        KitJpeg jpeg;
        EXPECT_EQ(jpeg.ReadFromMemory(c.data), c.read ? TRUE : FALSE) << jpeg.LastError();
        EXPECT_EQ(jpeg.Width(), c.read ? 16 : 0);
    }
}

// A JPEG file is streamed to the decoder: it reads what the picture needs and stops at its end
// or at the most a picture file may hold; what is no regular file is refused at once.
TEST(KitJpeg, FilesAreReadNoFurtherThanThePictureNeeds)
{
    const auto good = EncodeChartSizedBitmap(80);
    const netglass::test::TempFolder folder("netglass-kit-jpeg");
    const std::string fifo = folder.File("picture.fifo");
    ASSERT_TRUE(netglass::test::MakeFifo(fifo));
    const std::uint8_t startOfImage[] = {0xFF, 0xD8};
    constexpr std::uint64_t kMiB = 1024 * 1024;
    constexpr std::uint64_t kNothing = 4096;
    struct Case {
        const char* name;
        std::string path;
        bool read;
        // Bytes the read may take from the file.
        std::uint64_t mostRead;
    };
    const auto file = [&](const char* leaf, std::span<const std::uint8_t> start, std::uint64_t size) {
        const std::string path = folder.File(leaf);
        EXPECT_TRUE(netglass::test::MakeSparseFile(path, std::max<std::uint64_t>(size, start.size()), start));
        return path;
    };
    const Case cases[] = {
        {"a JPEG file", file("good.jpg", good, 0), true, kMiB},
        // the picture ends long before the file does
        {"a JPEG and 300 MB of nothing after it", file("tail.jpg", good, 300 * kMiB), true, kMiB},
        {"a JPEG cut in its scan", file("cut.jpg", std::span(good).first(good.size() / 2), 0), false, kMiB},
        // libjpeg looks past the zeros for a marker, up to the most a picture file holds
        {"a start-of-image marker and 300 MB of nothing", file("zeros.jpg", startOfImage, 300 * kMiB), false,
         netglass::gdi::kMaxPictureFileBytes + kMiB},
        // nothing of it is read: the count holds only what the count itself read
        {"a FIFO without a writer", fifo, false, kNothing},
        {"a device that never ends", "/dev/zero", false, kNothing},
        {"a folder", folder.File(""), false, kNothing},
        {"a missing file", folder.File("none.jpg"), false, kNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<long long> before = netglass::test::BytesRead();
        KitJpeg jpeg;
        EXPECT_EQ(jpeg.Read(c.path.c_str()), c.read ? 1 : 0) << jpeg.LastError();
        const std::optional<long long> after = netglass::test::BytesRead();
        if (before && after) {
            EXPECT_LE(static_cast<std::uint64_t>(*after - *before), c.mostRead) << "bytes read";
        }
        EXPECT_EQ(jpeg.Width(), c.read ? 750 : 0);
        if (!c.read) {
            EXPECT_FALSE(jpeg.LastError().empty());
        }
    }
}

}  // namespace

namespace {

// The reference: libjpeg fed packed RGB rows with the settings the kit writes.
std::vector<std::uint8_t> EncodeAsTheKit(const std::vector<std::uint32_t>& pixels, int width, int height, int quality,
                                         int smoothing)
{
    return EncodeRgbRows(pixels, width, height, [&](jpeg_compress_struct& cinfo) {
        jpeg_set_quality(&cinfo, quality, TRUE);
        cinfo.smoothing_factor = smoothing;
    });
}

}  // namespace

TEST(KitJpeg, PixelsReadInPlaceEncodeAsPackedRgbRowsDo)
{
    struct Case {
        const char* name;
        int width;
        int height;
        bool noise;  // else smooth bands
        int quality;
        int smoothing;
    };
    // Noise compresses to far more than the first output buffer, so it has to grow.
    const Case cases[] = {
        {"chart-sized noise, quality 80", 1000, 800, true, 80, 0},
        {"odd-sized bands, quality 80", 13, 7, false, 80, 0},
        {"bands, quality 50, smoothed", 400, 300, false, 50, 30},
        {"one pixel", 1, 1, true, 80, 0},
    };
    std::vector<std::uint8_t> kept;  // one buffer through every case, as a canvas keeps it
    std::uint32_t seed = 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const auto x = static_cast<std::uint32_t>(i % c.width);
            const auto y = static_cast<std::uint32_t>(i / c.width);
            // The top byte is not part of the colour; it must not reach the picture.
            pixels[i] = c.noise ? seed
                                : (0xAB000000u | ((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x + y) & 0xFF));
        }
        std::vector<std::uint32_t> colours = pixels;
        for (std::uint32_t& p : colours)
            p &= 0x00FFFFFF;
        KitJpeg encoder;
        encoder.SetQuality(c.quality);
        encoder.SetSmoothing(c.smoothing);
        ASSERT_TRUE(encoder.EncodePixels(pixels.data(), c.width, c.height, kept));
        EXPECT_TRUE(kept == EncodeAsTheKit(colours, c.width, c.height, c.quality, c.smoothing));
    }
    KitJpeg encoder;
    EXPECT_FALSE(encoder.EncodePixels(nullptr, 4, 4, kept));
    EXPECT_TRUE(kept.empty());
    EXPECT_FALSE(encoder.EncodeBitmap(nullptr, kept));
}
