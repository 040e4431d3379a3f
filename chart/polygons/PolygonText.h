#pragma once
// The text form of a polygon, as the shipped symbol and line-end resources, user polygon
// resources and polygon files hold it: the point count, then that many "x y" pairs, all
// decimal numbers separated by white space. Whatever follows the last pair is ignored.
#include <optional>
#include <string_view>
#include <vector>

struct PolygonTextPoint {
    float x;
    float y;
};

// The points of a polygon text, or nothing when the count or any of the counted numbers is
// missing or unreadable (a number out of float range included). A count of 0 or below gives
// no points. Reading never goes past the end of `text`, which needs no terminating NUL.
[[nodiscard]] std::optional<std::vector<PolygonTextPoint>> ParsePolygonText(std::string_view text);
