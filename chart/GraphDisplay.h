#pragma once
// GVGraphDisplay: the data display that charts create (kind 53528, "Display"). It fills the
// empty operations of GVGDisplayBase with one drawer or range computer per code: DrawData by
// graph style, DrawScales and DrawAxes by axis style (the automatic axis style choosing by
// graph style), ComputeRanges by graph style. A code without a drawer of its own reaches the
// empty DrawOtherData, DrawOtherScales or DrawOtherAxes, which a subclass may fill.
//
// Archive record: the display base's record (schema 1).
#include "chart/DisplayBase.h"

class GVGraphDisplay : public GVGDisplayBase {
    DECLARE_SERIAL(GVGraphDisplay)
public:
    GVGraphDisplay();
    ~GVGraphDisplay() override = default;

    void DrawData() override;
    void DrawAxes() override;
    void DrawScales() override;
    void ComputeRanges() override;

    // The Y value range from every shown item of the window (and each item's own range with
    // m_useItemRanges), or the user limits when the range is fixed; then the user limits.
    void ComputeDefaultRange() override;
    void Compute3DBarRange() override { ComputeDefaultRange(); }
    // X and Y value ranges from pairs of items by the scatter layout of the graph style.
    // Chart exception 23 when the pairs do not come out even, 7 when one item of a pair
    // holds a value and the other does not.
    void ComputeScatterRange() override;
    void DrawPieAlias() override { DrawPie(); }

    // Graph styles 1 and 31: one trace per group across the data area, a point per index,
    // with a hit-test record at each point; style 1 draws each item's data line and symbol,
    // style 31 plain segments with tags. Without groups, indices or a Y span: DrawNone.
    void DrawLine() override;
    // Graph styles 19-21 and 32-34: pairs of items as X and Y on the display ranges. Chart
    // exception 7 when one item of a pair holds a value and the other does not.
    void DrawScatter() override;
    // Graph style 25: each item as a point on a line or as a bar by its own shape code.
    void DrawFreestyle() override;

protected:
    // The scale and axis drawers that the automatic axis style gives a graph style.
    void DrawAutomaticScales(int graphStyle);
    void DrawAutomaticAxes(int graphStyle);
};
