#pragma once
// The codes a data display keeps in its style: the graph style (what is plotted) and the axis
// style (what frames it), both bytes of the type word, and the bits of the flag word.
//
// m_typeWord of a display's style:  31-24 axis style | 23-16 graph style | 15-0 unused here
// m_options bits displays read:     31 logarithmic X (EX scatter styles) | 30 scales orient
//                                   their labels themselves | 28 thin the line's points to
//                                   about one per pixel column | 27 scales show the data
//                                   window | 25 bubble and vector extents in the ranges

// Graph styles. 5, 8 and 22 are reserved and draw nothing.
inline constexpr int GVGRAPH_STYLE_NONE = 0;
inline constexpr int GVGRAPH_STYLE_LINE = 1;
inline constexpr int GVGRAPH_STYLE_HBAR = 2;
inline constexpr int GVGRAPH_STYLE_VBAR = 3;
inline constexpr int GVGRAPH_STYLE_PIE = 4;
inline constexpr int GVGRAPH_STYLE_AREA = 6;
inline constexpr int GVGRAPH_STYLE_HILO = 7;
inline constexpr int GVGRAPH_STYLE_MANHATTAN = 9;
inline constexpr int GVGRAPH_STYLE_ROOFTOP = 10;
inline constexpr int GVGRAPH_STYLE_STACKED_VBAR = 11;
inline constexpr int GVGRAPH_STYLE_STACKED_HBAR = 12;
inline constexpr int GVGRAPH_STYLE_PIE_3D = 13;
inline constexpr int GVGRAPH_STYLE_STRATA = 14;
inline constexpr int GVGRAPH_STYLE_VBAR_3D = 15;
inline constexpr int GVGRAPH_STYLE_HBAR_3D = 16;
inline constexpr int GVGRAPH_STYLE_RIBBON = 17;
inline constexpr int GVGRAPH_STYLE_WEB = 18;
inline constexpr int GVGRAPH_STYLE_SCATTER_ALTERNATE = 19;
inline constexpr int GVGRAPH_STYLE_SCATTER_INDEX = 20;
inline constexpr int GVGRAPH_STYLE_SCATTER_GROUP = 21;
inline constexpr int GVGRAPH_STYLE_AREA_WEB = 23;
inline constexpr int GVGRAPH_STYLE_AREA_STOCK = 24;
inline constexpr int GVGRAPH_STYLE_FREESTYLE = 25;
inline constexpr int GVGRAPH_STYLE_POLAR = 26;
inline constexpr int GVGRAPH_STYLE_POLAR_AREA = 27;
inline constexpr int GVGRAPH_STYLE_CANDLE = 28;
inline constexpr int GVGRAPH_STYLE_HLOC = 29;
inline constexpr int GVGRAPH_STYLE_GANTT = 30;
inline constexpr int GVGRAPH_STYLE_LINE_ONLY = 31;
inline constexpr int GVGRAPH_STYLE_SCATTER_ALTERNATE_EX = 32;
inline constexpr int GVGRAPH_STYLE_SCATTER_INDEX_EX = 33;
inline constexpr int GVGRAPH_STYLE_SCATTER_GROUP_EX = 34;
inline constexpr int GVGRAPH_STYLE_STEP = 35;
inline constexpr int GVGRAPH_STYLE_STEP_LINE_ONLY = 36;
inline constexpr int GVGRAPH_STYLE_STRATA_VBAR = 37;
inline constexpr int GVGRAPH_STYLE_STRATA_HBAR = 38;
inline constexpr int GVGRAPH_STYLE_STRATA_VBAR_GROUP = 39;
inline constexpr int GVGRAPH_STYLE_STRATA_HBAR_GROUP = 40;
inline constexpr int GVGRAPH_STYLE_BUBBLE_RADIUS = 41;
inline constexpr int GVGRAPH_STYLE_BUBBLE_AREA = 42;
inline constexpr int GVGRAPH_STYLE_VECTOR_END = 43;
inline constexpr int GVGRAPH_STYLE_VECTOR_CENTER = 44;
inline constexpr int GVGRAPH_STYLE_VECTOR_TWO_POINTS = 45;
inline constexpr int GVGRAPH_STYLE_SHADED_CANDLE = 46;
inline constexpr int GVGRAPH_STYLE_STRATA_VBAR_PERCENT = 47;
inline constexpr int GVGRAPH_STYLE_STRATA_HBAR_PERCENT = 48;
inline constexpr int GVGRAPH_STYLE_STRATA_VBAR_GROUP_PERCENT = 49;
inline constexpr int GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT = 50;
// The highest graph style code; a code above it draws and ranges by the fallbacks.
inline constexpr int GVGRAPH_STYLE_LAST = GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT;

// Axis styles. 3 and 8 are reserved and draw nothing.
inline constexpr int GVGRAPH_AXIS_NONE = 0;
inline constexpr int GVGRAPH_AXIS_AUTOMATIC = 1;
inline constexpr int GVGRAPH_AXIS_CLASSIC = 2;
inline constexpr int GVGRAPH_AXIS_PLATFORM_SE = 4;
inline constexpr int GVGRAPH_AXIS_PLATFORM_SW = 5;
inline constexpr int GVGRAPH_AXIS_STAGE_SE = 6;
inline constexpr int GVGRAPH_AXIS_STAGE_SW = 7;
inline constexpr int GVGRAPH_AXIS_PIE = 9;
inline constexpr int GVGRAPH_AXIS_HORIZONTAL = 10;
inline constexpr int GVGRAPH_AXIS_CLASSIC_3D = 11;
inline constexpr int GVGRAPH_AXIS_CLASSIC_RIGHT = 12;
inline constexpr int GVGRAPH_AXIS_CLASSIC_3D_RIGHT = 13;
inline constexpr int GVGRAPH_AXIS_WEB = 14;
inline constexpr int GVGRAPH_AXIS_SCATTER = 15;
inline constexpr int GVGRAPH_AXIS_CLASSIC_3D_YX = 16;
inline constexpr int GVGRAPH_AXIS_POLAR = 17;
inline constexpr int GVGRAPH_AXIS_DATE = 18;
inline constexpr int GVGRAPH_AXIS_DATE_RIGHT = 19;
inline constexpr int GVGRAPH_AXIS_DATE_3D = 20;
inline constexpr int GVGRAPH_AXIS_DATE_3D_RIGHT = 21;
inline constexpr int GVGRAPH_AXIS_DATE_3D_YX = 22;
inline constexpr int GVGRAPH_AXIS_DATE_YX = 23;
inline constexpr int GVGRAPH_AXIS_GANTT = 24;
inline constexpr int GVGRAPH_AXIS_GANTT_DATE = 25;
inline constexpr int GVGRAPH_AXIS_SCATTER_DATE_X = 26;
inline constexpr int GVGRAPH_AXIS_SCATTER_DATE_Y = 27;

// Bits of a display's flag word (m_flagWord); the bits not named here are not read by displays.
inline constexpr int GVGRAPH_FLAG_NO_AXES = 0x2;
inline constexpr int GVGRAPH_FLAG_USER_LIMITS = 0x4;
inline constexpr int GVGRAPH_FLAG_MOVE_Y_LABELS = 0x10;
inline constexpr int GVGRAPH_FLAG_MOVE_X_LABELS = 0x20;
inline constexpr int GVGRAPH_FLAG_FIXED_DATA_AREA = 0x80;
inline constexpr int GVGRAPH_FLAG_DATA_FIRST = 0x100;
inline constexpr int GVGRAPH_FLAG_DATA_ORDER = 0x200;
inline constexpr int GVGRAPH_FLAG_NO_Y_TICKS = 0x800;
inline constexpr int GVGRAPH_FLAG_NO_X_TICKS = 0x1000;
inline constexpr int GVGRAPH_FLAG_ZERO_FREE = 0x2000;
inline constexpr int GVGRAPH_FLAG_NO_Z_GRID = 0x4000;
inline constexpr int GVGRAPH_FLAG_NO_Y_GRID = 0x8000;
inline constexpr int GVGRAPH_FLAG_NO_X_GRID = 0x10000;
inline constexpr int GVGRAPH_FLAG_BREAK_AT_NULL = 0x40000;
inline constexpr int GVGRAPH_FLAG_EQUAL_SCALE = 0x200000;
inline constexpr int GVGRAPH_FLAG_NO_GROUP_SCALE = 0x400000;
inline constexpr int GVGRAPH_FLAG_NO_X_SCALE = 0x800000;
inline constexpr int GVGRAPH_FLAG_NO_Y_SCALE = 0x1000000;
inline constexpr int GVGRAPH_FLAG_NONE_BITMAP = 0x2000000;
inline constexpr int GVGRAPH_FLAG_FIXED_RANGE = 0x4000000;
inline constexpr int GVGRAPH_FLAG_LOG = 0x8000000;
inline constexpr int GVGRAPH_FLAG_SHADE_FACES = 0x10000000;
inline constexpr int GVGRAPH_FLAG_FILL_DATA_AREA = 0x20000000;
inline constexpr int GVGRAPH_FLAG_USER_SIZES = 0x40000000;

// Bits of a display style's m_options.
inline constexpr int GVGRAPH_OPTION_EXTENT_RANGES = 0x2000000;
inline constexpr int GVGRAPH_OPTION_SCALE_WINDOW = 0x8000000;
inline constexpr int GVGRAPH_OPTION_THIN_POINTS = 0x10000000;
inline constexpr int GVGRAPH_OPTION_FREE_LABELS = 0x40000000;
inline constexpr int GVGRAPH_OPTION_LOG_X = static_cast<int>(0x80000000u);

// Spans at or below this draw nothing and are not scaled by: the width of a range, or on a
// logarithmic axis the decades between its ends.
inline constexpr double GVGRAPH_MIN_SPAN = 2.220446049250313e-16;
