#pragma once
// GVDynamicGraph: a chart whose groups are all dynamic, each holding its values in one buffer
// item (GVGraphDynamicData) that the host sets up: a new item, Allocate (and EnableHiLo,
// SetWrap or SetGrowBy as wanted), placed with SetItem(item, 0) into the group, the group
// marked with SetDynamic(TRUE). The chart pushes values into a group's buffer and computes
// totals, ranges and item counts over the buffers. The index arguments of the push and text
// operations are taken and not used: a group's values live in its one buffer.
//
// Archive record: the chart's (GVGraph); it has no fields of its own.
#include "chart/data/Graph.h"

class GVGraphDynamicData;

class GVDynamicGraph : public GVGraph {
    DECLARE_SERIAL(GVDynamicGraph)
public:
    GVDynamicGraph() = default;
    ~GVDynamicGraph() override = default;

    // Text import is not available for a dynamic chart: chart exception 0.
    void ParseText(LPCSTR text) override;
    // Sum of every cell of the group's buffer (cells never written count 0); -1 means the
    // current group, a group that does not exist gives 0.0. Chart exception 6 for a group
    // without a buffer item. The group's read position is left at cell 0.
    double GetGroupTotal(int group) override;
    // The buffer item's text of that id; empty for a group that does not exist or holds no
    // buffer item.
    CString& GetItemAnnotation(int group, int index, int id) override;
    // The largest buffer capacity of the groups; 0 without groups. Chart exception 6 for a
    // group without a buffer item.
    int GetMaxItemCount() override;
    // The range of every cell of every group (bHiLo: of every cell's HiLo record; a cell
    // without one counts as 0). Chart exception 1 for a group that is not dynamic or holds
    // no buffer item.
    CScale GetDataRange(CScale* out, BOOL bHiLo) override;

    // The group's buffer item takes the text of id 1.
    virtual void SetItemText(int index, int group, LPCSTR text);
    // Push into the group's buffer (see GVGraphDynamicData's pushes and their errors);
    // PushByte and PushInt return the written cell's number plus one. A group that does not
    // exist or holds no buffer item raises chart exception 6, and nothing is created.
    virtual int PushByte(int index, int group, int v);
    virtual int PushInt(int index, int group, int v);
    virtual void PushValue(int index, int group, double v);

private:
    // The group's buffer item; chart exception 6 for a group that does not exist or holds
    // none.
    GVGraphDynamicData* BufferOf(int group);
};
