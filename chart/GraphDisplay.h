#pragma once
// GVGraphDisplay: the data display that charts create (kind 53528, "Display"). It fills the
// empty operations of GVGDisplayBase with one drawer or range computer per code: DrawData by
// graph style, DrawScales and DrawAxes by axis style (the automatic axis style choosing by
// graph style), ComputeRanges by graph style. A code without a drawer of its own reaches the
// empty DrawOtherData, DrawOtherScales or DrawOtherAxes, which a subclass may fill.
//
// Archive record: the display base's record (schema 1).
#include "chart/DisplayBase.h"

class GVGDecimalScale;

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

    // An index scale under the data area and a value scale (decimal, log or date by the flag
    // word and axis style) on its left or right, made when missing; laid out once hidden to
    // shrink the data area for their labels, then drawn. Nothing for a Y range without width
    // or a label style of 0.
    void DrawClassicScales() override;
    // The data-area frame, tick marks at the positions the scales recorded and grid lines
    // through them.
    void DrawClassicAxes() override;
    void DrawHorizontalAxes() override;
    // The same with a depth offset: back wall, side wall and floor, ticks and grid on them,
    // clipped around the front face.
    void Draw3DClassicAxes() override;
    // Value scales on both axes from the display ranges (optionally at equal values per inch),
    // made when missing; nothing when neither range has width or the label style is 0.
    void DrawScatterScales() override;
    // The classic axes, when both value ranges have width.
    void DrawScatterAxes() override;

protected:
    // Line charts put their points at the ends of their index slots, so their X labels stand
    // on the points; bar charts put them in the middle of the slots.
    static bool LabelsOnPoints(int graphStyle);
    // The scale's text in the display's size, face, colour and font flags.
    void SetScaleText(GVGDecimalScale& scale);
    // Labels of a scale along the data: turned by the scale itself when the style's options
    // ask for it, else upright, anchored under their points and kept from overlapping.
    void CreateCategoryLabels(GVGDecimalScale& scale);
    // Both scales show the display's data window when the options ask for it, else all data.
    void ShareDataWindow();
    // The depth of the 3D axes in device pixels.
    POINT GetDepthOffset();
    void LayOutClassicX(GVGDecimalScale& x, int pass, int depthX, bool onPoints);
    void LayOutClassicY(GVGDecimalScale& y, int pass, int depthY, bool rightHanded, bool percent);
    // Moves the data area's top down below value labels that stick out above it.
    void MakeRoomAbove(const RECT& labels);
    void DrawTickMarks(CPtrList& positions);
    void PrepareScatterScale(GVGDecimalScale& scale, const CScale& range, CPtrList& ticks);
    // Gives both scatter axes the same value per inch: by shrinking the data area with a
    // fixed range, else by widening the range of the axis that shows less.
    void EqualizeScatterScales(GVGDecimalScale* x, GVGDecimalScale* y);

    // The scale and axis drawers that the automatic axis style gives a graph style.
    void DrawAutomaticScales(int graphStyle);
    void DrawAutomaticAxes(int graphStyle);
};
