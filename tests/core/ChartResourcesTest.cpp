// The chart engine's shipped resources, embedded here from res/chart.res.
#include "core/CLocale.h"
#include "core/CString.h"
#include "core/Resource.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Checks the embedded chart resources as they are looked up at run time: string table entries by
// number and polygon outlines by type and name. The outlines are plain text that ParsePolygon
// turns into points with the locale-independent scanners, after which count, first point and
// closure are compared with the table.
TEST(ChartResources, StringTableEntries)
{
    struct Case { UINT id; const char* text; };
    // The texts must match the resource exactly, spelling and trailing blanks included, so a
    // change to one side needs the same change on the other.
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
    std::size_t pos = 0;
    int count = 0;
    if (!netglass::ScanInt(text, pos, count) || count < 0)
        return false;
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        // Both scans advance the shared position, so x must be read before y. When a number is
        // absent the parse fails, and points read so far stay in the output.
        if (!netglass::ScanDouble(text, pos, x) || !netglass::ScanDouble(text, pos, y))
            return false;
        points.emplace_back(x, y);
    }
    netglass::SkipSpace(text, pos);
    // Once trailing blanks are skipped the text must be used up, so a count smaller than the
    // number of points present is rejected.
    return pos == text.size();
}

TEST(ChartResources, PolygonTextsAreClosedOutlines)
{
    struct Case { const char* type; const char* name; std::size_t count; std::pair<double, double> first; };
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
        const auto data = netglass::FindResourceData(c.type, c.name);
        // Views the resource bytes in place with an explicit length, so no terminator is needed.
        const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
        ASSERT_FALSE(text.empty());
        // Every line ends in CR LF.
        std::size_t lines = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                ++lines;
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "line " << lines;
            }
        // One line for the count and one for each point: STAR, with 11 points, has 12 lines.
        EXPECT_EQ(lines, c.count + 1);
        std::vector<std::pair<double, double>> points;
        ASSERT_TRUE(ParsePolygon(text, points));
        ASSERT_EQ(points.size(), c.count);
        EXPECT_EQ(points.front(), c.first);
        // The outline repeats its first point at the end, which is why SQUARE has five points for
        // four corners.
        EXPECT_EQ(points.back(), points.front());
    }
}

}  // namespace
