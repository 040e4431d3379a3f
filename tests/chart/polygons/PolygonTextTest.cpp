#include "chart/polygons/PolygonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Point {
    float x;
    float y;
};

struct Case {
    const char* name;
    std::string text;
    bool ok;
    std::vector<Point> points;
};

// A text of `count` points (1, 2), as many as it counts.
std::string PointsOfOneAndTwo(std::size_t count)
{
    std::string text = std::to_string(count);
    for (std::size_t i = 0; i < count; ++i)
        text += "\r\n1 2";
    return text;
}

TEST(PolygonTextTest, ParsesCountThenPairs)
{
    const Case cases[] = {
        {"shipped layout with CR LF", "3\r\n0 -6\r\n6 0\r\n0 -6\r\n", true, {{0, -6}, {6, 0}, {0, -6}}},
        {"blanks and tabs", " 2\t1.5  -2.25 \t 3 4", true, {{1.5f, -2.25f}, {3, 4}}},
        {"exponent form", "1\n1.30104e-016 0.9975", true, {{1.30104e-16f, 0.9975f}}},
        {"explicit plus signs", "1 +2 +3", true, {{2, 3}}},
        {"text after the last pair is ignored", "1 5 6 7 garbage", true, {{5, 6}}},
        {"count 0 gives no points", "0", true, {}},
        {"negative count gives no points", "-4 1 2", true, {}},
        // Malformed texts.
        {"empty text", "", false, {}},
        {"blank text", " \r\n\t", false, {}},
        {"count is not a number", "x 1 2", false, {}},
        {"three counted, two given", "3 0 0 1 1", false, {}},
        {"pair cut after x", "1 5", false, {}},
        {"word in place of y", "1 5 y", false, {}},
        {"doubled sign", "1 --5 3", false, {}},
        {"infinity is no coordinate", "1 inf 0", false, {}},
        {"NaN is no coordinate", "1 0 nan", false, {}},
        {"beyond float range", "1 1e39 0", false, {}},
        {"count beyond any int", "99999999999999999999 1 2", false, {}},
        {"huge count, little data", "2000000000 1 2", false, {}},
        // A polygon is drawn at every point that names it: its size is bounded, whatever
        // the text can hold.
        {"the most points", PointsOfOneAndTwo(kMostPolygonPoints), true,
         std::vector<Point>(kMostPolygonPoints, Point{1, 2})},
        {"one point more than the most, all given", PointsOfOneAndTwo(kMostPolygonPoints + 1), false, {}},
        {"134086 points, all given", PointsOfOneAndTwo(134086), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParsePolygonText(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (!c.ok)
            continue;
        ASSERT_EQ(parsed->size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_FLOAT_EQ((*parsed)[i].x, c.points[i].x) << "point " << i;
            EXPECT_FLOAT_EQ((*parsed)[i].y, c.points[i].y) << "point " << i;
        }
    }
}

TEST(PolygonTextTest, StopsAtTheEndOfTheData)
{
    // The view ends inside the buffer: the digits that follow it must not complete the last
    // number or supply the missing one.
    const std::string buffer = "2 1 2 3 4";
    const auto cut = ParsePolygonText(std::string_view(buffer).substr(0, 7));  // "2 1 2 3"
    EXPECT_FALSE(cut.has_value());
    const auto whole = ParsePolygonText(std::string_view(buffer).substr(0, 9));
    ASSERT_TRUE(whole.has_value());
    EXPECT_FLOAT_EQ(whole->back().y, 4.0f);
    // A number that the view cuts short is read only up to the cut.
    const auto shortened = ParsePolygonText(std::string_view("1 12 345", 6));  // "1 12 3"
    ASSERT_TRUE(shortened.has_value());
    EXPECT_FLOAT_EQ(shortened->front().y, 3.0f);
}

}  // namespace
