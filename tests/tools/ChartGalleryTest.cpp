// The chart gallery drawn into the build folder: every graph style with a data drawer paints
// its series' colours inside its data area, and every other style paints no series colour
// there, only its frame and axes (or the None bitmap). The compound display paints its series
// and, on each of its four sides, its axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "gdi/Bitmap.h"
#include "gdi/DC.h"
#include "image/KitDib.h"
#include "tools/chart-gallery/ChartGallery.h"

namespace {

using netglass::gallery::StylePicture;

enum class Paints {
    Data,        // the style's drawer paints its series
    Nothing,     // no drawer yet (or a reserved code): nothing in a series colour
    NoneBitmap,  // graph style None: the None bitmap centred in the data area
};

struct Expectation {
    int graphStyle;
    Paints paints;
};

// One row per graph style. A style whose drawer lands turns its row to Paints::Data.
constexpr Expectation kStyles[] = {
    {0, Paints::NoneBitmap},  // None
    {1, Paints::Data},        // Line plot
    {2, Paints::Data},        // Horizontal bar chart
    {3, Paints::Data},        // Vertical bar chart
    {4, Paints::Data},        // Pie chart
    {5, Paints::Nothing},     // reserved
    {6, Paints::Data},        // Area under curve
    {7, Paints::Data},        // High - Low - Quotes
    {8, Paints::Nothing},     // reserved
    {9, Paints::Data},        // Manhattan
    {10, Paints::Data},       // Rooftop
    {11, Paints::Data},       // 2D vertical stacked bar chart
    {12, Paints::Data},       // 2D horizontal stacked bar chart
    {13, Paints::Data},       // 3D pie chart
    {14, Paints::Data},       // Strata graph
    {15, Paints::Data},       // 3D Vertical bars
    {16, Paints::Data},       // 3D Horizontal bars
    {17, Paints::Data},       // 3D Ribbon chart
    {18, Paints::Data},       // Web chart
    {19, Paints::Data},       // Scatter graph (alternate)
    {20, Paints::Data},       // Scatter graph (indeces)
    {21, Paints::Data},       // Scatter graph (groups)
    {22, Paints::Nothing},    // reserved
    {23, Paints::Data},       // Area Web chart
    {24, Paints::Data},       // Area Stock (hi-lo-now)
    {25, Paints::Data},       // Freestyle
    {26, Paints::Data},       // Polar chart
    {27, Paints::Data},       // Polar chart (area fill)
    {28, Paints::Data},       // Candle chart
    {29, Paints::Data},       // Hi-Lo-Open-Close
    {30, Paints::Data},       // Gantt
    {31, Paints::Data},       // LineOnly
    {32, Paints::Data},       // Scatter-Alternate-EX
    {33, Paints::Data},       // Scatter-Index-EX
    {34, Paints::Data},       // Scatter-Group-EX
    {35, Paints::Data},       // Step
    {36, Paints::Data},       // Step-LineOnly
    {37, Paints::Data},       // Strata VBar
    {38, Paints::Data},       // Strata HBar
    {39, Paints::Data},       // Strata VBar (group)
    {40, Paints::Data},       // Strata HBar (group)
    {41, Paints::Data},       // Bubble (radius)
    {42, Paints::Data},       // Bubble (area)
    {43, Paints::Data},       // Vector (end)
    {44, Paints::Data},       // Vector (center)
    {45, Paints::Data},       // Vector (two points)
    {46, Paints::Data},       // Shaded Candle
    {47, Paints::Data},       // Strata VBar in percent
    {48, Paints::Data},       // Strata HBar in percent
    {49, Paints::Data},       // Strata VBar (group) in percent
    {50, Paints::Data},       // Strata HBar (group) in percent
};
static_assert(std::size(kStyles) == netglass::gallery::kLastStyle - netglass::gallery::kFirstStyle + 1);

// A data drawer paints at least this many pixels of its series' colours; a line of the
// fixture across the data area alone has more.
constexpr int kDataPixels = 200;

// Pixels inside r (less its excluded part) in any colour of the set.
int CountColours(const KitImage& image, const RECT& r, const std::set<COLORREF>& colours, const RECT& excluded)
{
    int n = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, image.Height()); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, image.Width()); ++x) {
            if (x >= excluded.left && x < excluded.right && y >= excluded.top && y < excluded.bottom)
                continue;
            if (colours.contains(image.GetPixel(x, y)))
                ++n;
        }
    return n;
}

// The None bitmap as pixels.
KitDib NoneBitmap()
{
    CBitmap bitmap;
    KitDib dib;
    CDC dc;
    if (bitmap.LoadBitmap(21560) && dc.CreateCompatibleDC(nullptr))
        dib.Create(&bitmap, &dc);
    return dib;
}

void Check(const StylePicture& picture, Paints paints, const KitDib& noneBitmap)
{
    const RECT& area = picture.dataArea;
    ASSERT_LT(area.left + 10, area.right);
    ASSERT_LT(area.top + 10, area.bottom);
    std::set<COLORREF> series;
    for (int g = 0; g < netglass::gallery::kGroups; ++g)
        series.insert(netglass::gallery::SeriesColor(g));
    RECT excluded{0, 0, 0, 0};
    if (paints == Paints::NoneBitmap) {
        ASSERT_FALSE(noneBitmap.IsEmpty());
        const int x0 = (area.right - area.left) / 2 + area.left - noneBitmap.Width() / 2;
        const int y0 = (area.bottom - area.top) / 2 + area.top - noneBitmap.Height() / 2;
        excluded = RECT{x0, y0, x0 + noneBitmap.Width(), y0 + noneBitmap.Height()};
        int differing = 0;
        for (int y = 0; y < noneBitmap.Height(); ++y)
            for (int x = 0; x < noneBitmap.Width(); ++x)
                if (picture.image->GetPixel(x0 + x, y0 + y) != noneBitmap.GetPixel(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
    const int painted = CountColours(*picture.image, area, series, excluded);
    if (paints == Paints::Data)
        EXPECT_GE(painted, kDataPixels);
    else
        EXPECT_EQ(painted, 0);
}

// Pixels of r that are not white.
int CountInk(const KitImage& image, const RECT& r)
{
    int n = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, image.Height()); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, image.Width()); ++x)
            if (image.GetPixel(x, y) != 0xFFFFFF)
                ++n;
    return n;
}

// The compound display: the series inside the data area, the limit line across it, and
// labels, ticks and a title in the band beside each of the four sides.
void CheckCompound(const StylePicture& picture, const KitDib& noneBitmap)
{
    Check(picture, Paints::Data, noneBitmap);
    const RECT& a = picture.dataArea;
    const KitImage& image = *picture.image;
    constexpr int kBand = 40;
    struct Side {
        const char* name;
        RECT band;
    };
    const Side sides[] = {
        {"below", {a.left, a.bottom + 1, a.right, a.bottom + kBand}},
        {"above", {a.left, a.top - kBand, a.right, a.top - 1}},
        {"left", {a.left - kBand, a.top, a.left - 1, a.bottom}},
        {"right", {a.right + 1, a.top, a.right + kBand, a.bottom}},
    };
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        EXPECT_GE(CountInk(image, s.band), 100);
    }
    // The watcher's limit line: one row of the area in its own colour from edge to edge.
    int rows = 0;
    for (int y = a.top; y < a.bottom; ++y) {
        int n = 0;
        for (int x = a.left; x < a.right; ++x)
            if (image.GetPixel(x, y) == 0x0000C0)
                ++n;
        if (n > (a.right - a.left) / 2)
            ++rows;
    }
    EXPECT_GE(rows, 1);
}

TEST(ChartGallery, EveryStyleWithADrawerPaintsItsData)
{
    const std::string dir = std::string(NETGLASS_BINARY_DIR) + "/chart-gallery";
    std::filesystem::create_directories(dir);
    const KitDib noneBitmap = NoneBitmap();
    std::set<int> seen;
    bool seenCompound = false;
    std::string error;
    const bool written = netglass::gallery::WriteGallery(
        dir,
        [&](const StylePicture& picture) {
            if (picture.compound) {
                SCOPED_TRACE("compound display");
                seenCompound = true;
                CheckCompound(picture, noneBitmap);
                return;
            }
            SCOPED_TRACE(std::to_string(picture.graphStyle) + " " +
                         netglass::gallery::GraphStyleListName(picture.graphStyle));
            seen.insert(picture.graphStyle);
            for (const Expectation& e : kStyles)
                if (e.graphStyle == picture.graphStyle)
                    Check(picture, e.paints, noneBitmap);
        },
        &error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(seen.size(), std::size(kStyles));
    EXPECT_TRUE(seenCompound);
    EXPECT_TRUE(std::filesystem::exists(dir + "/compound.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/gallery.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/style-50.png"));
}

TEST(ChartGallery, ListNames)
{
    struct Case {
        const char* name;
        int graphStyle;
        const char* want;
    };
    const Case cases[] = {
        {"first", 0, "None"},
        {"a reserved code", 22, "Reserved (unused)"},
        {"a name with quotes", 9, "3D bar chart \"Manhattan\""},
        {"last", 50, "Strata HBar (group) in percent"},
        {"past the last", 51, nullptr},  // no such style
        {"negative", -1, nullptr},       // no such style
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* got = netglass::gallery::GraphStyleListName(c.graphStyle);
        if (c.want == nullptr)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_STREQ(got, c.want);
    }
}

}  // namespace
