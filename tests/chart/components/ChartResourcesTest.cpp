// The chart engine's shipped resources, embedded here from res/chart.res.
#include "core/CLocale.h"
#include "core/CString.h"
#include "core/Resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// LoadString is compared with the whole text, so the spelling, the embedded newline and the
// trailing space of entry 21608 all count. The last check covers the other outcome: an id with no
// entry must make LoadString return false.
TEST(ChartResources, StringTableEntries)
{
    struct Case {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {53520, "The requested polygon resource was not available"},
        {53565, "Template syntax error\nThere is an error in the component declaration."},
        {53512, "An GVGraph exception occured. No infomation is available."},
        {53532, "Label block"},
        {53545, "Date scale"},
        {53549, "CIRCLE"},
        {21601, "Syntax error in..>"},
        {21608, "Data at group %d index %d "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CString s;
        EXPECT_TRUE(s.LoadString(c.id));
        EXPECT_EQ(s, c.text);
    }
    CString none;
    EXPECT_FALSE(none.LoadString(53536));  // there is no such kind
}

// Reads "count, then count pairs" the way the chart's polygon loader does.
bool ParsePolygon(std::string_view text, std::vector<std::pair<double, double>>& points)
{
    // One cursor runs through the whole text. Each scan continues where the previous one stopped.
    std::size_t pos = 0;
    int count = 0;
    // A negative count is refused here. A count of zero passes, and the text is then valid only if
    // nothing but white space follows.
    if (!netglass::ScanInt(text, pos, count) || count < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        // The short circuit reads x before y. On failure the pairs already read stay in points, so
        // a caller must not use them after a false result.
        if (!netglass::ScanDouble(text, pos, x) || !netglass::ScanDouble(text, pos, y))
            return false;
        points.emplace_back(x, y);
    }
    // The line end after the last pair is skipped first, so only real leftovers, such as a pair
    // more than the count promised, make the result false.
    netglass::SkipSpace(text, pos);
    return pos == text.size();
}

// Each outline is checked as raw text first and as parsed points second. The last point must
// repeat the first, so the count includes that repetition: SQUARE has 5 points, of which the fifth
// equals the first.
TEST(ChartResources, PolygonTextsAreClosedOutlines)
{
    struct Case {
        const char* type;
        const char* name;
        std::size_t count;
        std::pair<double, double> first;
    };
    const Case cases[] = {
        {"WIGETS", "STAR", 11, {0, -8}},
        {"WIGETS", "HEX", 6, {0, -8}},
        {"WIGETS", "SQUARE", 5, {-6, -6}},
        {"WIGETS", "CIRCLE", 13, {-3, -8}},
        {"WIGETS", "DIAMOND", 5, {0, -6}},
        {"WIGETS", "CROSS", 13, {-5, -8}},
        {"WIGETS", "PLUS", 13, {-2, -8}},
        {"WIGETS", "TRIANGLE", 4, {0, -6}},
        {"LINE_ENDS", "ARROWA", 7, {0.00125, -0.00125}},
        {"LINE_ENDS", "TAILA", 15, {0.995, 0.0025}},
        {"LINE_ENDS", "ENDBLOB", 31, {0.4275, -0.2425}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The string_view below borrows these bytes without copying them, and its length comes
        // from the resource, so no terminating null is needed.
        const auto data = netglass::FindResourceData(c.type, c.name);
        const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
        ASSERT_FALSE(text.empty());
        // Every line ends in CR LF.
        std::size_t lines = 0;
        // The test i > 0 keeps a newline in the very first position from reading before the text;
        // it is reported as a failure instead.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                ++lines;
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "line " << lines;
            }
        // The count has a line of its own and each point has one, so SQUARE with 5 points needs 6
        // line ends, the last line included.
        EXPECT_EQ(lines, c.count + 1);
        std::vector<std::pair<double, double>> points;
        ASSERT_TRUE(ParsePolygon(text, points));
        ASSERT_EQ(points.size(), c.count);
        // The doubles are compared exactly, with no tolerance, so the parser must give the same
        // value as the compiler does for the literal.
        EXPECT_EQ(points.front(), c.first);
        EXPECT_EQ(points.back(), points.front());
    }
}

// Little-endian fields of a BMP file's headers.
std::uint32_t Le32(std::span<const unsigned char> d, std::size_t at)
{
    // The top byte is widened to unsigned before the shift, so a value of 128 or more does not
    // land in the sign bit of an int. The caller must make sure that four bytes exist from at on,
    // because the span does not check the index.
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
std::uint16_t Le16(std::span<const unsigned char> d, std::size_t at)
{
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}

TEST(ChartResources, BitmapsHaveTheirSizesAndDepths)
{
    struct Case {
        int id;
        std::uint32_t width;
        std::uint32_t height;
        std::uint16_t bits;
    };
    const Case cases[] = {
        {21557, 8, 8, 1},   {21558, 8, 8, 1},   {21559, 8, 8, 1},
        {21561, 8, 8, 1},   {21560, 48, 48, 4},  // the picture of a display without data
        {21609, 64, 64, 4},                      // the placeholder of an unreadable image fill
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto data = netglass::FindResourceData("BITMAP", c.id);
        // A 14-byte file header and a 40-byte info header make 54 bytes. Stopping here on shorter
        // data keeps the field reads below, which reach offset 33, inside the span.
        ASSERT_GE(data.size(), 54u);
        EXPECT_EQ(data[0], 'B');
        EXPECT_EQ(data[1], 'M');
        EXPECT_EQ(Le32(data, 2), data.size());
        EXPECT_EQ(Le32(data, 18), c.width);
        EXPECT_EQ(Le32(data, 22), c.height);  // positive: rows stored bottom-up
        EXPECT_EQ(Le16(data, 28), c.bits);
        EXPECT_EQ(Le32(data, 30), 0u);  // uncompressed
    }
}

// The 8 x 8 patterns pixel by pixel, top row first ('#' black, '.' white): the pattern brushes
// are anchored at the device origin, so a pattern turned upside down shades other pixels.
TEST(ChartResources, PatternBitmapsPixelByPixel)
{
    // The adjacent literals join into one string of 64 characters, which is the form the loop
    // below builds.
    const char* checker = ".#.#.#.#"
                          "#.#.#.#."
                          ".#.#.#.#"
                          "#.#.#.#."
                          ".#.#.#.#"
                          "#.#.#.#."
                          ".#.#.#.#"
                          "#.#.#.#.";
    const char* oneInFour = "..#...#."
                            "#...#..."
                            "..#...#."
                            "#...#..."
                            "..#...#."
                            "#...#..."
                            "..#...#."
                            "#...#...";
    struct Case {
        int id;
        const char* pixels;
    };
    const Case cases[] = {{21557, checker}, {21561, checker}, {21558, oneInFour}, {21559, oneInFour}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto data = netglass::FindResourceData("BITMAP", c.id);
        // 14 + 40 bytes of headers, two palette entries of 4 bytes and 8 rows padded to 4 bytes
        // each: 54 + 8 + 32 = 94.
        ASSERT_EQ(data.size(), 94u);
        // The info header starts at 14 with its own size, so the palette begins right behind it,
        // at 14 + 40 = 54, and entry 1 at 58.
        const std::size_t palette = 14 + Le32(data, 14);
        const bool zeroIsBlack = data[palette] == 0 && data[palette + 1] == 0 && data[palette + 2] == 0;
        ASSERT_TRUE(zeroIsBlack);
        ASSERT_EQ(data[palette + 4], 255);  // entry 1 white
        const std::size_t bits = Le32(data, 10);
        std::string seen;
        for (int y = 0; y < 8; ++y) {
            // Rows are stored bottom-up, so the top row, y = 0, is the last one, 28 bytes into the
            // pixels.
            const unsigned char row = data[bits + static_cast<std::size_t>(7 - y) * 4];
            // The highest bit is the leftmost pixel and a set bit is white: a row byte of 0xAA
            // reads as ".#.#.#.#".
            for (int x = 0; x < 8; ++x)
                seen += (row >> (7 - x)) & 1 ? '.' : '#';
        }
        EXPECT_EQ(seen, c.pixels);
    }
}

}  // namespace
