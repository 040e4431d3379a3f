#pragma once
// Fills the chart object from split record rows: one group per MIB variable, one index per
// plotted poll, oldest first, with the builder's item styles, the series texts of the legend
// and the poll times as the X labels.
#include "web/RecordText.h"

class GVGraph;

struct ChartRowsOptions {
    int sizeCode = 3;      // 1 and 2 show the bare variable name in the legend
    int maxRows = 20;      // rows visited (and so plotted) at most
    bool bErrorMode = false;  // white items and no labels: the error image shows no data
};

// Makes graph ready for PlotRows of these rows: when it holds exactly the groups and items
// that plotting them into an empty chart makes (as a request for as many polls of the same
// task as the last one finds), each group and item goes back to a new one's state in place,
// but for the time labels that PlotRows of the same rows writes again, which stay to be
// overwritten; otherwise its data is cleared. Followed by PlotRows of the same rows, the chart
// holds what it would after plotting them into an empty chart.
void ReadyChartForRows(GVGraph& graph, const RowList& rows, int maxRows);

// Plots rows (newest first, as the record list holds them) into graph, which the caller has
// made ready (ReadyChartForRows). The rows are visited from the last element back to the second; the newest row is
// never plotted, and the trailing empty element of a record list takes index 0 without
// values. A field that reads as infinite or not-a-number leaves its item null. Returns the
// largest plotted value truncated toward zero, and 0 when no value is above 0.
int PlotRows(GVGraph& graph, const RowList& rows, const RowList& variables, const ChartRowsOptions& options);
