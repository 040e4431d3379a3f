#pragma once
// Names under which the chart hands out its stock shapes: "_XC_STOCK_SHAPE_" followed by the
// shape's name, e.g. "_XC_STOCK_SHAPE_CIRCLE" for the label frames.
#include <string_view>

inline constexpr std::string_view kStockShapePrefix = "_XC_STOCK_SHAPE_";

// True when the polygon name asks for a stock shape.
bool IsStockShapeName(std::string_view name);
// The stock shape type of a suffix: BOX 0, CIRCLE 1, TRIANGLE 2, FLASH 3, HEXAGON 4,
// PENTAGON 5, DIAMOND 6; any other suffix 7, which is built as a box.
int StockShapeType(std::string_view suffix);
