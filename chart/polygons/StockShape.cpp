/*
 * Tests a polygon name for the stock prefix and turns a suffix into its index in one table, so
 * reordering the table renumbers the shapes.
 */
#include "chart/polygons/StockShape.h"

namespace {

constexpr std::string_view kNames[] = {"BOX", "CIRCLE", "TRIANGLE", "FLASH", "HEXAGON", "PENTAGON", "DIAMOND"};
constexpr int kUnknownShape = 7;

}  // namespace

bool IsStockShapeName(std::string_view name) { return name.starts_with(kStockShapePrefix); }

int StockShapeType(std::string_view suffix)
{
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        if (kNames[i] == suffix)
            return i;
    }
    return kUnknownShape;
}
