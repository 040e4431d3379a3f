#pragma once
// The chart builder's fixed layout: the picture's size by size code, the series colours, where
// the display ends and the legend begins, how wide a legend entry is, and the display and the
// legend as the builder sets them up.
#include "core/WinTypes.h"

class GVGraph;
class GVGraphLegend;

struct ChartImageSize {
    int width;
    int height;
};

// The error image's size, whatever the size code.
constexpr ChartImageSize kErrorImageSize{420, 100};

// 400 x 300 for code 1, 600 x 400 for 2, 800 x 600 for 4, 1000 x 800 for 5, and 750 x 500 for
// 3 and every other code; the error image's size in error mode.
ChartImageSize GetChartImageSize(int sizeCode, bool bErrorMode);

// The colour of series s (from 0): a table of 30 colours, repeated. A negative series takes
// the first colour.
COLORREF GetSeriesColor(int series);

// The split line between display and legend, in percent of the picture's height, by the
// number of elements of the split variable list (its trailing empty element counted): more
// series leave more room to the legend.
int GetLegendSplitPercent(int variableCount);

// The split line, in percent of a picture `height` pixels high, that puts the legend's top
// edge on pixel row `top`: where the legend's rows do not fit below the usual line, it moves
// up by whole pixels, just as far as they need. A height of 0 or less gives 0.
double GetSplitPercentAt(int top, int height);

// The legend's entry width in average character widths: 50 for size codes 3-5; for codes 1
// and 2, 30 when there are fewer than 4 variable elements, else 25 (code 2) or 14 (code 1).
int GetLegendEntryWidth(int sizeCode, int variableCount);

// Adds the extension's display to the chart over the picture above the split line (in percent
// of its height): the line chart on classic axes, in the 8-point text, with grey Y grid lines;
// in error mode without scales, grid or ticks, its lines white.
void AddChartDisplay(GVGraph& graph, int largest, double split, bool bErrorMode);

// Adds the legend below the split line: 8-point text, symbols of 3 % of the picture's width
// before the texts, entries entryWidth average characters wide. The chart owns it.
GVGraphLegend* AddChartLegend(GVGraph& graph, double split, int entryWidth);
