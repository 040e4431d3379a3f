// What a chart looks like does not depend on what the process drew before, nor on which of the
// builder's paths drew it: a table of charts is drawn by one server object one after another,
// each after a chart of the same shape with other data, twice over, and each is compared with
// the same chart drawn by a fresh server object, pixel for pixel on the drawn bitmap and byte
// for byte on the JPEG; the JPEG also equals the one the image kit makes from that bitmap. The
// same table drawn with the devices' shape memo (symbols painted from the spans of the first)
// equals it drawn by the general path, every shape scanned anew. And the table's pixels and
// JPEG bytes are what an earlier tree drew, held to tests/data/identity/requests.txt.
#include "web/GraphletExtension.h"

#include "core/MemFile.h"
#include "gdi/ShapeMemo.h"
#include "image/KitDib.h"
#include "image/KitJpeg.h"
#include "support/IdentityHashes.h"
#include "web/ChartLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// The server object with the bitmap it drew last in reach.
class CIdentityExtension : public CGraphletExtension {
public:
    // The pixels of the last chart; empty when none could be read.
    std::vector<std::uint32_t> Drawn()
    {
        KitDib dib;
        if (!dib.Create(m_canvas.GetBitmap(), m_canvas.GetDC()))
            return {};
        return dib.Pixels();
    }
};

struct Case {
    const char* name;
    int sizeCode;
    int polls;
    int series;
    int dataMode;
    int divisor;
    bool nulls;     // every seventh poll of every other series reads "nan": a null item
    int errorCode;  // -1: a chart of the records; else the error picture of that code
};

// Polls newest first, a minute apart, counters that rise by varying amounts, as the WMI reader
// gives them. The other task of a case has the same polls and series with other values, far
// above, and its null items elsewhere.
std::string Records(const Case& c, bool otherTask)
{
    std::string text;
    for (int p = c.polls - 1; p >= 0; --p) {
        char line[64];
        std::snprintf(line, sizeof line, "202612%02d%02d%02d00.000000+000", 1 + p / 1440, p / 60 % 24, p % 60);
        text += line;
        for (int s = 0; s < c.series; ++s) {
            if (c.nulls && s % 2 == 1 && p % 7 == (otherTask ? 5 : 3)) {
                text += ",nan";
                continue;
            }
            long long value = 1000LL * (s + 1) + 37LL * p * (s + 2) + static_cast<long long>(p) * p % 5000 +
                              static_cast<long long>(400 * std::sin(p * 0.1 + s));
            if (otherTask)
                value = value * 3 + 90000;
            text += ',' + std::to_string(value);
        }
        text += '\n';
    }
    return text;
}

std::string Variables(const Case& c)
{
    std::string text;
    for (int s = 0; s < c.series; ++s)
        text += "ifInOctets." + std::to_string(s + 1) + '\n';
    return text;
}

struct Drawing {
    std::vector<std::uint32_t> pixels;
    std::string jpeg;
};

// The number of pixels in which two drawings of one size differ.
std::size_t DifferingPixels(const Drawing& a, const Drawing& b)
{
    std::size_t differing = 0;
    for (std::size_t p = 0; p < a.pixels.size() && p < b.pixels.size(); ++p)
        differing += a.pixels[p] != b.pixels[p];
    return differing;
}

Drawing Draw(CIdentityExtension& ext, const Case& c, bool otherTask = false)
{
    CMemFile file(1024);
    const bool error = c.errorCode >= 0;
    const CChartBuild build = error ? ext.BuildChart(",,\n", "\n", &file, 1, 2, 0, 1, TRUE, c.errorCode)
                                    : ext.BuildChart(Records(c, otherTask).c_str(), Variables(c).c_str(), &file,
                                                     c.sizeCode, c.polls, c.dataMode, c.divisor, FALSE, 0);
    EXPECT_TRUE(build.IsBuilt());
    Drawing d;
    d.pixels = ext.Drawn();
    d.jpeg.assign(reinterpret_cast<const char*>(file.GetBuffer()), static_cast<std::size_t>(file.GetLength()));
    return d;
}

// The JPEG the image kit makes of the pixels, as the builder is to write it.
std::string KitJpegOf(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    KitImage image;
    if (!image.SetPixels(width, height, pixels))
        return {};
    KitJpeg jpeg;
    if (!jpeg.Create(image))
        return {};
    jpeg.SetQuality(ChartCanvas::kJpegQuality);
    jpeg.SetSmoothing(0);
    const std::vector<std::uint8_t> bytes = jpeg.Encode();
    return std::string(bytes.begin(), bytes.end());
}

const Case kCases[] = {
    {"size 1, 20 polls, 1 series", 1, 20, 1, 0, 1, false, -1},
    {"size 5, 20 polls, 4 series", 5, 20, 4, 0, 1, false, -1},
    {"size 5, 20 polls, 8 series, null items", 5, 20, 8, 0, 1, true, -1},
    {"size 1, 20 polls, 4 series, per 0 seconds", 1, 20, 4, 2, 0, false, -1},
    {"size 1, 1000 polls, 8 series, differences", 1, 1000, 8, 1, 1, false, -1},
    {"size 5, 1000 polls, 4 series, per 300 seconds", 5, 1000, 4, 2, 300, false, -1},
    {"size 5, 1000 polls, 1 series, null items", 5, 1000, 1, 0, 1, true, -1},
    {"size 1, 1000 polls, 4 series", 1, 1000, 4, 0, 1, false, -1},
    {"size 3, 1000 polls, 8 series, null items, differences", 3, 1000, 8, 1, 1, true, -1},
    {"error picture of code 1", 1, 2, 0, 0, 1, false, 1},
    {"error picture of code 4", 1, 2, 0, 0, 1, false, 4},
    {"error picture of an unknown code", 1, 2, 0, 0, 1, false, 9},
};

TEST(ChartIdentityTest, ChartsDoNotDependOnWhatWasDrawnBefore)
{
    g_nBusyCount = 0;
    std::vector<Drawing> fresh;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto ext = std::make_unique<CIdentityExtension>();
        fresh.push_back(Draw(*ext, c));
        const Drawing& d = fresh.back();
        ASSERT_FALSE(d.pixels.empty());
        ASSERT_FALSE(d.jpeg.empty());
        const ChartImageSize size = GetChartImageSize(c.sizeCode, c.errorCode >= 0);
        ASSERT_EQ(d.pixels.size(), static_cast<std::size_t>(size.width) * size.height);
        EXPECT_TRUE(d.jpeg == KitJpegOf(d.pixels, size.width, size.height)) << "the JPEG is not the image kit's";
    }

    // Each case follows the one before it, and its other task of the same shape (task A, B,
    // A); then the whole table again.
    CIdentityExtension warm;
    for (int round = 1; round <= 2; ++round) {
        for (std::size_t i = 0; i < std::size(kCases); ++i) {
            const Case& c = kCases[i];
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            if (c.errorCode < 0)
                Draw(warm, c, true);
            const Drawing d = Draw(warm, c);
            ASSERT_EQ(d.pixels.size(), fresh[i].pixels.size());
            EXPECT_EQ(DifferingPixels(d, fresh[i]), 0u) << "pixels differ from a fresh draw";
            EXPECT_TRUE(d.jpeg == fresh[i].jpeg) << "the JPEG differs from a fresh draw";
        }
    }
}

TEST(ChartIdentityTest, SymbolsFromTheShapeMemoDrawAsTheGeneralPath)
{
    g_nBusyCount = 0;
    CIdentityExtension fast;
    CIdentityExtension general;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Drawing byMemo = Draw(fast, c);
        Drawing byScan;
        {
            const netglass::gdi::ShapeMemoOff generalPath;
            byScan = Draw(general, c);
        }
        ASSERT_FALSE(byMemo.pixels.empty());
        ASSERT_EQ(byMemo.pixels.size(), byScan.pixels.size());
        EXPECT_EQ(DifferingPixels(byMemo, byScan), 0u) << "the shape memo changed pixels";
        EXPECT_TRUE(byMemo.jpeg == byScan.jpeg) << "the shape memo changed the JPEG";
    }
}

TEST(ChartIdentityTest, ChartsDrawWhatTheyDrewBefore)
{
    g_nBusyCount = 0;
    netglass::identity::Table table;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CIdentityExtension ext;
        const Drawing d = Draw(ext, c);
        ASSERT_FALSE(d.pixels.empty());
        netglass::identity::Hash pixels;
        pixels.AddAll(std::span<const std::uint32_t>(d.pixels));
        netglass::identity::Hash jpeg;
        jpeg.Bytes(d.jpeg.data(), d.jpeg.size());
        table.emplace_back(std::string(c.name) + " / pixels", pixels.Value());
        table.emplace_back(std::string(c.name) + " / jpeg", jpeg.Value());
    }
    netglass::identity::ExpectTableMatchesFile(
        table, std::string(NETGLASS_TEST_DATA) + "/identity/requests.txt",
        "# Hashes of the request path's identity table: tests/web/ChartIdentityTest.cpp.\n"
        "# Made anew by running web_tests with NETGLASS_IDENTITY_REGENERATE=1.\n");
}

}  // namespace
