#pragma once
// Fills the chart object from split record rows: one group per MIB variable, one index per
// plotted poll, oldest first, with the builder's item styles, the series texts of the legend
// and the poll times as the X labels.
#include "web/RecordText.h"

class GVGraph;

struct ChartRowsOptions {
    int sizeCode = 3;         // 1 and 2 show the bare variable name in the legend
    int maxRows = 20;         // rows visited (and so plotted) at most
    bool bErrorMode = false;  // white items and no labels: the error image shows no data
};

// Plots rows (newest first, as the record list holds them) into graph as it is: the items the
// rows reach get their values, item styles and labels, and nothing else is reset (ReplotRows
// replaces a chart's data). The rows are visited from the last element back
// to the second; the newest row is never plotted, and the trailing empty element of a record
// list takes index 0 without values. A field that reads as infinite or not-a-number leaves its
// item null. Returns the largest plotted value truncated toward zero, and 0 when no value is
// above 0.
int PlotRows(GVGraph& graph, const RowList& rows, const RowList& variables, const ChartRowsOptions& options);

// Replaces the data of graph with the rows: afterwards it holds what PlotRows of them into an
// empty chart makes, and returns what that returns. When it holds exactly the groups and items
// that plot makes (as a request for as many polls of the same task as the last one finds),
// they are reset and written in place, each in one visit; otherwise its data is cleared first.
int ReplotRows(GVGraph& graph, const RowList& rows, const RowList& variables, const ChartRowsOptions& options);

// The most items a chart object keeps between requests for ReplotRows to write in place: the
// charts of 20 polls of many variables, or of 1,000 polls of eight, keep theirs (a few
// megabytes at most).
constexpr int kMostKeptItems = 8192;

// Clears graph's data when it holds more than kMostKeptItems items, so that a chart of many
// polls does not keep its memory until the next request.
void ForgetLargeRows(GVGraph& graph);
