#pragma once
// The text form of a polygon, as the shipped symbol and line-end resources, user polygon
// resources and polygon files hold it: the point count, then that many "x y" pairs, all
// decimal numbers separated by white space. Whatever follows the last pair is ignored.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

struct PolygonTextPoint {
    float x;
    float y;
};

// The most points a polygon may have. The largest shipped shape has 31 and a stock circle 19;
// a polygon is drawn again at every point that names it, so a count a few times theirs leaves
// room for a smoother shape of one's own while a chart of thousands of symbols stays as cheap
// to draw as one of stock shapes.
inline constexpr std::size_t kMostPolygonPoints = 256;

// The points of a polygon text, or nothing when the count or any of the counted numbers is
// missing or unreadable (a number out of float range included), or the count is above
// kMostPolygonPoints (refused before any point is read). A count of 0 or below gives no
// points. Reading never goes past the end of `text`, which needs no terminating NUL.
[[nodiscard]] std::optional<std::vector<PolygonTextPoint>> ParsePolygonText(std::string_view text);
