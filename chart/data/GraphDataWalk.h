#pragma once
// GVGraphDataWalk: one group's items read at rising indices, each the very item that
// GVGraph::GetData gives for that cell, found by stepping along the group's list from the item
// read before instead of by a lookup through the chart's and the group's cursors. For the
// drawers, which read every item of a group in order.
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"

class GVGraphDataWalk {
public:
    // A walk over `group` of graph; a missing group, or a dynamic one (whose items are read
    // through its buffer), is read through GetData at each index.
    GVGraphDataWalk(GVGraph& graph, int group);

    // The item at index: a list item below the group's count, else what GetData answers (the
    // chart's stand-in item for a cell outside the chart). An index below the one asked
    // before is also answered by GetData.
    GVGraphData* At(int index);

private:
    GVGraph& m_graph;
    int m_group;
    GVGraphDataList* m_list = nullptr;  // null: every index through GetData
    int m_count = 0;
    POSITION m_node = nullptr;  // the node of m_index once the walk has started
    int m_index = -1;
};
