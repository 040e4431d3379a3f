#pragma once
// What each graph style and each axis style is: one row per code, read by everything that asks
// what a style does (the display's dispatch, ranges and axes, the grid lines, the legend, the
// gallery's captions, the tests). What a style draws with, its drawer, range computer and scale
// and axis drawers, is the display's own table beside its members (display/GraphDisplay.cpp),
// checked against this one row by row when it compiles. Adding a style is adding a row to each.
//
// Codes past the last style (and below 0) read the row kOtherGraphStyle / kOtherAxisStyle;
// reserved codes (graph styles 5, 8 and 22, axis styles 3 and 8) have rows of their own.
#include <cstddef>

#include "chart/data/DisplayCodes.h"

// How a style reads the items of its series, and so how many indices and groups make a point.
enum class GVSeriesReading : unsigned char {
    Single,            // one item, one value
    ItemRange,         // one item: its value and the highest and lowest in its range record
    ItemPairs,         // two neighbouring items of a group: x, then y
    GroupPairs,        // the items of two neighbouring groups at one index (x and y, angle and
                       // radius, start and end)
    Triples,           // three groups: x, y, size
    Quadruples,        // four groups: x, y and a direction and length (or an offset)
    HighLowOpenClose,  // four groups: the prices high, low, open and close
};

// Where a style's picture or frame has depth.
enum class GVDepth : unsigned char {
    None,
    Vertical,    // bars standing up, their depth drawn behind the value axis
    Horizontal,  // bars lying down (the YX frames), their depth drawn behind the value axis
    Oblique,     // the whole data stands on an oblique platform or stage
    Tilted,      // a pie seen from above its rim
};

// What an automatic legend lists for a style's display.
enum class GVLegendEntries : unsigned char { PerGroup, PerIndex, PerItem };

// The lines that grid lines draw over an axis style.
enum class GVGridLineKind : unsigned char {
    None,        // the frame draws its own grid, or none
    Plain,       // straight across the data area
    Depth,       // along the floor and the back wall of a frame with depth
    DepthRight,  // as Depth; across, the depth lies on the right (the vertical ones are Depth)
    Other,       // a code without a row: the grid lines' own fallback
};

// Which value axis of a frame is read as dates.
enum class GVDateAxis : unsigned char { None, Values, Across };

// Which way an oblique frame leans.
enum class GVLean : unsigned char { None, SouthEast, SouthWest };

struct GVGraphStyleTraits {
    int code;
    // The style's name as the chart's lists (and the gallery) print it; null past the last.
    const char* name;
    GVSeriesReading reading;
    GVDepth depth;
    GVLegendEntries legend;
    // A legend entry is a line with the series' symbol on it (lines and points), or else the
    // series' filled shape.
    bool lineEntry;
    // The axis style that grid lines take in place of the automatic one (and keep in their
    // style); -1 for none, which leaves them plain.
    int gridAxisStyle;
};

struct GVAxisStyleTraits {
    int code;
    const char* name;
    // Vertical and Horizontal: the classic frames with depth; Oblique: platforms and stages.
    GVDepth depth;
    // The oblique data (Manhattan, rooftop, ribbon) can stand in this frame.
    bool oblique;
    GVLean lean;
    // A stage (a floor and walls) rather than a platform.
    bool stage;
    // The value scale stands on the right of the data area.
    bool rightScale;
    // Values: the value axis (Y, or the bars' length in the YX frames) holds dates; Across:
    // the scatter frame's X axis does.
    GVDateAxis dates;
    GVGridLineKind gridLines;
    // Data watchers that stand before the display draw their lines in it.
    bool drivesWatchers;
};

// The number of graph styles and of axis styles with rows: codes 0 to the last.
inline constexpr std::size_t kGraphStyleCount = GVGRAPH_STYLE_LAST + 1;
inline constexpr std::size_t kAxisStyleCount = GVGRAPH_AXIS_SCATTER_DATE_Y + 1;

namespace graph_style_rows {

using R = GVSeriesReading;
using D = GVDepth;
using L = GVLegendEntries;
inline constexpr bool kLine = true;
inline constexpr bool kShape = false;
inline constexpr int kClassic = GVGRAPH_AXIS_CLASSIC;
inline constexpr int kNoAxis = -1;

// clang-format off
inline constexpr GVGraphStyleTraits kRows[kGraphStyleCount] = {
    // code                                      name                              reading              depth        legend       entry   grid lines' axis style
    {GVGRAPH_STYLE_NONE,                         "None",                           R::Single,           D::None,     L::PerGroup, kShape, kNoAxis},
    {GVGRAPH_STYLE_LINE,                         "Line plot",                      R::Single,           D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_HBAR,                         "Horizontal bar chart",           R::Single,           D::None,     L::PerGroup, kShape, GVGRAPH_AXIS_HORIZONTAL},
    {GVGRAPH_STYLE_VBAR,                         "Vertical bar chart",             R::Single,           D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_PIE,                          "Pie chart",                      R::Single,           D::None,     L::PerItem,  kShape, GVGRAPH_AXIS_PIE},
    {5,                                          "Reserved (unused)",              R::Single,           D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_AREA,                         "Area under curve",               R::Single,           D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_HILO,                         "High - Low - Quotes",            R::ItemRange,        D::None,     L::PerGroup, kLine,  kClassic},
    // Reserved, yet its legend entries have always been lines.
    {8,                                          "Reserved (unused)",              R::Single,           D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_MANHATTAN,                    "3D bar chart \"Manhattan\"",     R::Single,           D::Oblique,  L::PerGroup, kShape, GVGRAPH_AXIS_STAGE_SE},
    {GVGRAPH_STYLE_ROOFTOP,                      "3D area chart \"Rooftop\"",      R::Single,           D::Oblique,  L::PerGroup, kShape, GVGRAPH_AXIS_STAGE_SE},
    {GVGRAPH_STYLE_STACKED_VBAR,                 "2D vertical stacked bar chart",  R::Single,           D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_STACKED_HBAR,                 "2D horizontal stacked bar chart",R::Single,           D::None,     L::PerGroup, kShape, GVGRAPH_AXIS_HORIZONTAL},
    {GVGRAPH_STYLE_PIE_3D,                       "3D pie chart",                   R::Single,           D::Tilted,   L::PerItem,  kShape, GVGRAPH_AXIS_PIE},
    {GVGRAPH_STYLE_STRATA,                       "Strata graph",                   R::Single,           D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_VBAR_3D,                      "3D Vertical bars",               R::Single,           D::Vertical, L::PerGroup, kShape, GVGRAPH_AXIS_CLASSIC_3D},
    {GVGRAPH_STYLE_HBAR_3D,                      "3D Horizontal bars",             R::Single,           D::Horizontal, L::PerGroup, kShape, GVGRAPH_AXIS_CLASSIC_3D},
    {GVGRAPH_STYLE_RIBBON,                       "3D Ribbon chart",                R::Single,           D::Oblique,  L::PerGroup, kShape, GVGRAPH_AXIS_STAGE_SE},
    {GVGRAPH_STYLE_WEB,                          "Web chart",                      R::Single,           D::None,     L::PerGroup, kLine,  GVGRAPH_AXIS_WEB},
    {GVGRAPH_STYLE_SCATTER_ALTERNATE,            "Scatter graph (alternate)",      R::ItemPairs,        D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_SCATTER_INDEX,                "Scatter graph (indeces)",        R::ItemPairs,        D::None,     L::PerIndex, kLine,  kClassic},
    {GVGRAPH_STYLE_SCATTER_GROUP,                "Scatter graph (groups)",         R::GroupPairs,       D::None,     L::PerGroup, kLine,  kClassic},
    {22,                                         "Reserved (unused)",              R::Single,           D::None,     L::PerGroup, kShape, GVGRAPH_AXIS_HORIZONTAL},
    {GVGRAPH_STYLE_AREA_WEB,                     "Area Web chart",                 R::Single,           D::None,     L::PerGroup, kLine,  GVGRAPH_AXIS_WEB},
    {GVGRAPH_STYLE_AREA_STOCK,                   "Area Stock (hi-lo-now)",         R::ItemRange,        D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_FREESTYLE,                    "Freestyle",                      R::Single,           D::None,     L::PerGroup, kLine,  kClassic},
    // The grid lines of the polar styles have always taken the web's axis style.
    {GVGRAPH_STYLE_POLAR,                        "Polar chart",                    R::GroupPairs,       D::None,     L::PerGroup, kLine,  GVGRAPH_AXIS_WEB},
    {GVGRAPH_STYLE_POLAR_AREA,                   "Polar chart (area fill)",        R::GroupPairs,       D::None,     L::PerGroup, kLine,  GVGRAPH_AXIS_WEB},
    {GVGRAPH_STYLE_CANDLE,                       "Candle chart",                   R::HighLowOpenClose, D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_HLOC,                         "Hi-Lo-Open-Close",               R::HighLowOpenClose, D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_GANTT,                        "Gantt",                          R::GroupPairs,       D::None,     L::PerGroup, kShape, GVGRAPH_AXIS_HORIZONTAL},
    {GVGRAPH_STYLE_LINE_ONLY,                    "LineOnly",                       R::Single,           D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_SCATTER_ALTERNATE_EX,         "Scatter-Alternate-EX",           R::ItemPairs,        D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_SCATTER_INDEX_EX,             "Scatter-Index-EX",               R::ItemPairs,        D::None,     L::PerIndex, kLine,  kClassic},
    {GVGRAPH_STYLE_SCATTER_GROUP_EX,             "Scatter-Group-EX",               R::GroupPairs,       D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_STEP,                         "Step",                           R::Single,           D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_STEP_LINE_ONLY,               "Step-LineOnly",                  R::Single,           D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_STRATA_VBAR,                  "Strata VBar",                    R::Single,           D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_STRATA_HBAR,                  "Strata HBar",                    R::Single,           D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_STRATA_VBAR_GROUP,            "Strata VBar (group)",            R::Single,           D::None,     L::PerIndex, kShape, kClassic},
    {GVGRAPH_STYLE_STRATA_HBAR_GROUP,            "Strata HBar (group)",            R::Single,           D::None,     L::PerIndex, kShape, kClassic},
    {GVGRAPH_STYLE_BUBBLE_RADIUS,                "Bubble (radius)",                R::Triples,          D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_BUBBLE_AREA,                  "Bubble (area)",                  R::Triples,          D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_VECTOR_END,                   "Vector (end)",                   R::Quadruples,       D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_VECTOR_CENTER,                "Vector (center)",                R::Quadruples,       D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_VECTOR_TWO_POINTS,            "Vector (two points)",            R::Quadruples,       D::None,     L::PerGroup, kLine,  kClassic},
    {GVGRAPH_STYLE_SHADED_CANDLE,                "Shaded Candle",                  R::HighLowOpenClose, D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_STRATA_VBAR_PERCENT,          "Strata VBar in percent",         R::Single,           D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_STRATA_HBAR_PERCENT,          "Strata HBar in percent",         R::Single,           D::None,     L::PerGroup, kShape, kClassic},
    {GVGRAPH_STYLE_STRATA_VBAR_GROUP_PERCENT,    "Strata VBar (group) in percent", R::Single,           D::None,     L::PerIndex, kShape, kClassic},
    {GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT,    "Strata HBar (group) in percent", R::Single,           D::None,     L::PerIndex, kShape, kClassic},
};
// clang-format on

}  // namespace graph_style_rows

namespace axis_style_rows {

using D = GVDepth;
using G = GVGridLineKind;
using N = GVLean;
using T = GVDateAxis;
inline constexpr bool kOblique = true;
inline constexpr bool kFlat = false;
inline constexpr bool kStage = true;
inline constexpr bool kPlatform = false;
inline constexpr bool kRight = true;
inline constexpr bool kLeft = false;
inline constexpr bool kWatchers = true;
inline constexpr bool kNoWatchers = false;

// clang-format off
inline constexpr GVAxisStyleTraits kRows[kAxisStyleCount] = {
    // code                         name                                  depth          oblique   lean           stage      scale   dates      grid lines     watchers
    {GVGRAPH_AXIS_NONE,              "None",                               D::None,       kOblique, N::None,       kPlatform, kLeft,  T::None,   G::None,       kNoWatchers},
    // The oblique data over the automatic style stands on a south-west stage.
    {GVGRAPH_AXIS_AUTOMATIC,         "Automatic axis selection",           D::None,       kOblique, N::SouthWest,  kStage,    kLeft,  T::None,   G::Plain,      kWatchers},
    {GVGRAPH_AXIS_CLASSIC,           "Classic X,Y axis",                   D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::Plain,      kWatchers},
    {3,                              "Reserved (unused)",                  D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::Plain,      kWatchers},
    {GVGRAPH_AXIS_PLATFORM_SE,       "Platform (south-east)",              D::Oblique,    kOblique, N::SouthEast,  kPlatform, kLeft,  T::None,   G::None,       kWatchers},
    {GVGRAPH_AXIS_PLATFORM_SW,       "Platform (south-west)",              D::Oblique,    kOblique, N::SouthWest,  kPlatform, kLeft,  T::None,   G::None,       kWatchers},
    {GVGRAPH_AXIS_STAGE_SE,          "Stage (south east)",                 D::Oblique,    kOblique, N::SouthEast,  kStage,    kLeft,  T::None,   G::None,       kWatchers},
    {GVGRAPH_AXIS_STAGE_SW,          "Stage (south west)",                 D::Oblique,    kOblique, N::SouthWest,  kStage,    kLeft,  T::None,   G::None,       kWatchers},
    {8,                              "Reserved (unused)",                  D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::Plain,      kWatchers},
    {GVGRAPH_AXIS_PIE,               "Pie chart",                          D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::None,       kNoWatchers},
    {GVGRAPH_AXIS_HORIZONTAL,        "Horizontal (yx)",                    D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::Plain,      kWatchers},
    {GVGRAPH_AXIS_CLASSIC_3D,        "Classic 3D",                         D::Vertical,   kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::Depth,      kWatchers},
    {GVGRAPH_AXIS_CLASSIC_RIGHT,     "Classic (Y scale on the right)",     D::None,       kFlat,    N::None,       kPlatform, kRight, T::None,   G::Plain,      kWatchers},
    {GVGRAPH_AXIS_CLASSIC_3D_RIGHT,  "Classic 3D (y scale on the right)",  D::Vertical,   kFlat,    N::None,       kPlatform, kRight, T::None,   G::DepthRight, kWatchers},
    {GVGRAPH_AXIS_WEB,               "Web axis",                           D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::None,       kWatchers},
    {GVGRAPH_AXIS_SCATTER,           "Scatter graph",                      D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::Plain,      kWatchers},
    {GVGRAPH_AXIS_CLASSIC_3D_YX,     "Classic 3D (Y,X)",                   D::Horizontal, kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::Depth,      kWatchers},
    {GVGRAPH_AXIS_POLAR,             "Polar chart axis",                   D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::None,       kWatchers},
    {GVGRAPH_AXIS_DATE,              "Classic date scale",                 D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::Values, G::Plain,      kWatchers},
    {GVGRAPH_AXIS_DATE_RIGHT,        "Classic date scale (right handed)",  D::None,       kFlat,    N::None,       kPlatform, kRight, T::Values, G::Plain,      kWatchers},
    {GVGRAPH_AXIS_DATE_3D,           "Classic 3D Date scale",              D::Vertical,   kFlat,    N::None,       kPlatform, kLeft,  T::Values, G::Depth,      kWatchers},
    {GVGRAPH_AXIS_DATE_3D_RIGHT,     "Classic 3D Date on right",           D::Vertical,   kFlat,    N::None,       kPlatform, kRight, T::Values, G::DepthRight, kWatchers},
    {GVGRAPH_AXIS_DATE_3D_YX,        "Date scale on 3D YX axis",           D::Horizontal, kFlat,    N::None,       kPlatform, kLeft,  T::Values, G::Depth,      kWatchers},
    {GVGRAPH_AXIS_DATE_YX,           "Date scale on YX axis",              D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::Values, G::Plain,      kWatchers},
    {GVGRAPH_AXIS_GANTT,             "Gantt chart with numeric scale",     D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::None,   G::Plain,      kWatchers},
    {GVGRAPH_AXIS_GANTT_DATE,        "Gantt chart with date scale",        D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::Values, G::Plain,      kWatchers},
    {GVGRAPH_AXIS_SCATTER_DATE_X,    "Scatter axes with a date X range",   D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::Across, G::Plain,      kWatchers},
    {GVGRAPH_AXIS_SCATTER_DATE_Y,    "Scatter axes with a date Y range",   D::None,       kFlat,    N::None,       kPlatform, kLeft,  T::Values, G::Plain,      kWatchers},
};
// clang-format on

}  // namespace axis_style_rows

// The row a code past the last graph style reads: it draws, ranges and lists by the fallbacks.
inline constexpr GVGraphStyleTraits kOtherGraphStyle{
    -1, nullptr, GVSeriesReading::Single, GVDepth::None, GVLegendEntries::PerGroup, false, -1};
// The row a code past the last axis style reads.
inline constexpr GVAxisStyleTraits kOtherAxisStyle{
    -1, nullptr, GVDepth::None, false, GVLean::None, false, false, GVDateAxis::None, GVGridLineKind::Other, true};

// The traits of a graph style; kOtherGraphStyle for a code without a row.
constexpr const GVGraphStyleTraits& GraphStyleTraits(int code)
{
    if (code < 0 || static_cast<std::size_t>(code) >= kGraphStyleCount)
        return kOtherGraphStyle;
    return graph_style_rows::kRows[code];
}

// The traits of an axis style; kOtherAxisStyle for a code without a row.
constexpr const GVAxisStyleTraits& AxisStyleTraits(int code)
{
    if (code < 0 || static_cast<std::size_t>(code) >= kAxisStyleCount)
        return kOtherAxisStyle;
    return axis_style_rows::kRows[code];
}

// How many indices and how many groups make one plotted point of a reading.
struct GVPointSteps {
    int index;
    int group;
};
constexpr GVPointSteps PointSteps(GVSeriesReading reading)
{
    switch (reading) {
    case GVSeriesReading::ItemPairs: return {2, 1};
    case GVSeriesReading::GroupPairs: return {1, 2};
    case GVSeriesReading::Triples: return {1, 3};
    case GVSeriesReading::Quadruples:
    case GVSeriesReading::HighLowOpenClose: return {1, 4};
    case GVSeriesReading::Single:
    case GVSeriesReading::ItemRange: break;
    }
    return {1, 1};
}

// A frame with depth behind classic axes (the 3D classic and date styles).
constexpr bool HasClassicDepth(const GVAxisStyleTraits& axis)
{
    return axis.depth == GVDepth::Vertical || axis.depth == GVDepth::Horizontal;
}

// Each row stands at its own code: a row out of order would give one style another's traits.
constexpr bool RowsInCodeOrder()
{
    for (std::size_t i = 0; i < kGraphStyleCount; ++i)
        if (graph_style_rows::kRows[i].code != static_cast<int>(i) || graph_style_rows::kRows[i].name == nullptr)
            return false;
    for (std::size_t i = 0; i < kAxisStyleCount; ++i)
        if (axis_style_rows::kRows[i].code != static_cast<int>(i) || axis_style_rows::kRows[i].name == nullptr)
            return false;
    return true;
}
static_assert(RowsInCodeOrder(), "a style table's row stands away from its code");
