#pragma once
// GVGIndexScale: a category scale that labels the points of a data axis with the texts the
// chart keeps for them: one label per index (item position), its text taken from the item of
// the first group of the scale's data window. When the texts would not fit it labels only
// every n-th point (see IndexSteps.h). Labels stand on the data points (line charts) or in
// the middle of each point's slot (bar charts). The decimal scale's range, step search and
// format are not used; its step is the label interval in points (0 or less: chosen to fit).
//
// Data window: a first index or group of -1 means the first, a last index of -1 the chart's
// longest group's last item, a last group of -1 the chart's last group.
//
// Archive record: the decimal scale's record, then m_pointAligned (4 bytes).
#include "chart/scales/DecimalScale.h"

class GVGIndexScale : public GVGDecimalScale {
    DECLARE_SERIAL(GVGIndexScale)
public:
    GVGIndexScale();
    ~GVGIndexScale() override = default;

    void Serialize(CArchive& ar) override;
    // Builds one label per labelled point along the line, whether or not the scale is drawing;
    // nothing without a chart. More labels than the line has pixels leave none.
    void CreateLabels() override;

    virtual BOOL GetPointAligned() { return m_pointAligned; }
    // TRUE: the first label on the start point, the last on the end point; FALSE: each label
    // centred in its point's slot.
    virtual void SetPointAligned(BOOL aligned) { m_pointAligned = aligned; }

    BOOL m_pointAligned = FALSE;

protected:
    // The labels over indices or, for the group scale, over groups.
    void BuildCategoryLabels(bool overGroups);
};
