#pragma once
// GVGDisplayBase: everything a data display needs whatever it plots. It resolves which part
// of the chart's data is shown (the data window), computes and rounds the value ranges, owns
// the scale objects and the tick positions they record, and runs each draw in one fixed
// order: prepare (window, ranges, rounding), scales, then data and axes in the order the
// flag word asks, inside a clip to the data area. What is drawn for each graph style and axis
// style is chosen by GVGraphDisplay; here every drawer and range computer is empty, so a code
// without a drawer of its own draws nothing.
//
// Value ranges (the component's m_yValueRange and m_xValueRange) hold the extremes of the
// data in the window; the display ranges are what the axes show: set by the caller, or, for
// the X-Y graph styles, filled for one draw by AutoRange. A value v maps onto the data area
// linearly, y growing downward: y = bottom - (v - minimum) * height / span.
//
// Archive record: the title's record, then m_yMaximum m_yMinimum m_xMaximum m_xMinimum
//   (8 bytes each) | m_dataArea left top right bottom (4 bytes each).
#include <cmath>
#include <functional>
#include <memory>

#include "chart/data/DisplayCodes.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/GraphTitle.h"
#include "core/PtrList.h"
#include "gdi/Rgn.h"

class CStringList;
class GVGraphData;

class GVGDisplayBase : public GVGraphTitle {
    DECLARE_DYNAMIC(GVGDisplayBase)
public:
    GVGDisplayBase();
    // Frees the tick positions and deletes the scales and the depth label block.
    ~GVGDisplayBase() override;

    void Serialize(CArchive& ar) override;
    // The title part, then axis style, graph style, label flags and the log flag; chart
    // exception 12 for fewer than these four.
    int ReadTemplateParameters(LPCSTR text) override;
    void WriteKeyword(CFile* file) override;
    void WriteExtraParameters(CFile* file) override;
    // One draw: see the class comment. A data area under 2 x 2 device units draws nothing;
    // display ranges that AutoRange filled are emptied again however the draw ends, and the
    // chart's clip stack is given back as it was.
    void DrawForeground() override;
    // One 25th of the data area's height, as a negative pixel height.
    int GetFontHeight() override;

    // The graph style and axis style bytes of the type word; a change marks the style changed,
    // so that the scales are made anew on the next draw.
    int GetGraphStyleCode() const { return m_style.GraphStyleCode(); }
    int GetAxisStyleCode() const { return m_style.AxisStyleCode(); }
    void SetGraphStyleCode(int code);
    void SetAxisStyleCode(int code);
    bool HasFlag(int flag) const { return m_style.HasFlag(flag); }

    // --- the display's operations --------------------------------------------------------
    virtual void SetYRangeAuto(BOOL bAuto) { m_bYRangeAuto = bAuto; }
    virtual BOOL GetYRangeAuto() { return m_bYRangeAuto; }
    virtual void SetXRangeAuto(BOOL bAuto) { m_bXRangeAuto = bAuto; }
    virtual BOOL GetXRangeAuto() { return m_bXRangeAuto; }
    // Resolves the data window, sets the steps of a data point, computes the value ranges
    // and rounds them; once per draw (nothing when already prepared for the coming draw).
    virtual void Prepare();
    // The display owns a scale it is given and deletes the one it held.
    virtual void SetXScale(GVGraphLabelBlock* scale);
    virtual GVGraphLabelBlock* GetXScale() { return m_pXScale.get(); }
    virtual void SetYScale(GVGraphLabelBlock* scale);
    virtual GVGraphLabelBlock* GetYScale() { return m_pYScale.get(); }
    virtual void SetLabelBlock(GVGraphLabelBlock* block);
    virtual GVGraphLabelBlock* GetLabelBlock() { return m_pLabelBlock.get(); }
    virtual double GetYSpan() { return m_ySpan; }
    virtual double GetXSpan() { return m_xSpan; }
    // Deletes both scales and the label block, frees the tick positions and marks the
    // component modified.
    virtual void DeleteScales();
    virtual void SetXDisplayRange(CScale range) { m_xDisplayRange = range; }
    virtual void SetYDisplayRange(CScale range) { m_yDisplayRange = range; }
    virtual CScale GetXDisplayRange() { return m_xDisplayRange; }
    virtual CScale GetYDisplayRange() { return m_yDisplayRange; }
    virtual void ResetXDisplayRange() { m_xDisplayRange = CScale(); }
    virtual void ResetYDisplayRange() { m_yDisplayRange = CScale(); }
    virtual RECT GetDataArea() { return m_dataArea; }
    virtual double GetYMinimum() { return m_yMinimum; }
    virtual double GetYMaximum() { return m_yMaximum; }
    virtual void SetYMinimum(double v) { m_yMinimum = v; }
    virtual void SetYMaximum(double v) { m_yMaximum = v; }
    virtual double GetXMinimum() { return m_xMinimum; }
    virtual double GetXMaximum() { return m_xMaximum; }
    virtual void SetXMinimum(double v) { m_xMinimum = v; }
    virtual void SetXMaximum(double v) { m_xMaximum = v; }
    // Stores the data area; a non-zero bFixed keeps it (no shrinking for scales, not taken
    // from the rectangle), zero lets the next draw take it from the rectangle again.
    virtual void SetDataArea(int left, int top, int right, int bottom, BOOL bFixed);
    virtual void SetDrawnYRange(CScale range) { m_drawnYRange = range; }
    virtual CScale GetDrawnYRange() { return m_drawnYRange; }
    virtual void SetDrawnXRange(CScale range) { m_drawnXRange = range; }
    virtual CScale GetDrawnXRange() { return m_drawnXRange; }
    // The data drawer of the graph style.
    virtual void DrawData() {}
    // The axis drawer of the axis style.
    virtual void DrawAxes() {}
    // The scale drawer of the axis style.
    virtual void DrawScales() {}
    // Graph style None: bitmap 21560 centred in the data area when the flag word asks for it.
    virtual void DrawNone();
    virtual CPtrList* GetXTickList() { return &m_xTicks; }
    virtual CPtrList* GetYTickList() { return &m_yTicks; }
    virtual CPtrList* GetZTickList() { return &m_zTicks; }
    // Deletes every POINT of the list and empties it; null is ignored.
    virtual void FreeList(CPtrList* list);
    // Headroom factors of AutoRange: 1.0 on date axes and for bubbles and vectors, else 1.1.
    virtual double GetYHeadroom();
    virtual double GetXHeadroom();
    // Appends "%g" of 0, step, 2 step, ... up to the Y span. Chart exception 18 outside a
    // draw; a step or span that is not positive and finite appends nothing.
    virtual void GetTickStrings(double step, CStringList* list);
    // A tenth of the power of ten of the Y span (250 gives 10, 5 gives 0.1); an infinite
    // span gives 0.1, a span of 0 or less 0.01.
    virtual double GetTickMagnitude();
    // Rounds the value ranges into display limits and sets the spans.
    virtual void AutoRange();
    virtual void SetDefaultSteps();
    virtual void ComputeFallbackRange();
    // Targets for codes without a drawer; empty.
    virtual void DrawOtherAxes() {}
    virtual void DrawOtherScales() {}
    virtual void DrawOtherData() {}
    // Range computers, scale, axis and data drawers: empty here, filled by GVGraphDisplay.
    virtual void ComputeRanges() {}
    virtual void ComputeDefaultRange() {}
    virtual void DrawClassicScales() {}
    virtual void DrawClassicAxes() {}
    virtual void Draw3DClassicAxes() {}
    virtual void DrawHorizontalScales() {}
    virtual void DrawHorizontalAxes() {}
    virtual int Get3DFaceRect(RECT* face)
    {
        (void)face;
        return 0;
    }
    virtual void DrawPlatformScales() {}
    virtual void DrawPlatformAxes() {}
    virtual void DrawPieLabels() {}
    virtual void DrawPieAlias() {}
    virtual void DrawPie() {}
    virtual void DrawVerticalBars() {}
    virtual void DrawHorizontalBars() {}
    virtual void DrawVerticalStackedBars() {}
    virtual void DrawHorizontalStackedBars() {}
    virtual void Compute3DBarRange() {}
    virtual void DrawManhattan() {}
    virtual void ComputePolarRange() {}
    virtual void DrawPolarScales() {}
    virtual void DrawPolarAxes() {}
    virtual void DrawPolar() {}
    virtual void ComputeStrataRange() {}
    virtual void DrawStrata() {}
    virtual void DrawHorizontalGroupScales() {}
    virtual void DrawVerticalGroupScales() {}
    virtual void DrawStrataHBarGroups() {}
    virtual void DrawStrataVBarGroups() {}
    virtual void ComputeStrataGroupRange() {}
    virtual void ComputeStrataBarRange() {}
    virtual void DrawStrataHBars() {}
    virtual void DrawStrataVBars() {}
    virtual void DrawGanttScales() {}
    virtual void DrawGantt() {}
    virtual void DrawWeb() {}
    virtual void DrawWebScales() {}
    virtual void DrawWebAxes() {}
    virtual void ComputeBubbleRange() {}
    virtual void DrawBubbles() {}
    virtual void ComputeVectorRange() {}
    virtual void DrawVectors() {}
    virtual void ComputeScatterRange() {}
    virtual void DrawScatter() {}
    virtual void DrawScatterScales() {}
    virtual void DrawScatterAxes() {}
    virtual void DrawLine() {}
    virtual void DrawStep() {}
    virtual void DrawCandles() {}
    virtual void DrawArea() {}
    virtual void DrawFreestyle() {}
    virtual void DrawHiLo() {}
    virtual void DrawRooftop() {}

    // --- rounding of ranges (AutoRange's three routines), in place ------------------------
    // Adds headroom (unless 1.0) and widens both ends outward to multiples of a step of
    // 1, 2, 2.5, 3, 3.5 or 5 times a power of ten. A range without width stays as it is.
    static void NiceRange(CScale* range, double headroom);
    // Adds headroom (unless 1.0) and moves the lower end of a range of OLE dates down to a
    // whole minute, hour or day by its span. Spans of 5 seconds or less stay as they are.
    static void DateRange(CScale* range, double headroom);
    // Decades (or, without them, a fine step of the leading digit) for a logarithmic axis;
    // ends not above 0 are taken as 0.0001 and ten times the low end.
    static void LogRange(CScale* range, BOOL bDecades);

    // The X-Y graph styles take their X values from the data and fill the display ranges.
    static bool IsXYStyle(int graphStyle);

    CScale m_yDisplayRange;
    CScale m_xDisplayRange;
    double m_yMinimum = 0.0;
    double m_yMaximum = 0.0;
    double m_ySpan = 0.0;
    double m_xMinimum = 0.0;
    double m_xMaximum = 0.0;
    double m_xSpan = 0.0;
    std::unique_ptr<GVGraphLabelBlock> m_pXScale;
    std::unique_ptr<GVGraphLabelBlock> m_pYScale;
    std::unique_ptr<GVGraphLabelBlock> m_pLabelBlock;
    CPtrList m_yTicks{10};
    CPtrList m_xTicks{10};
    CPtrList m_zTicks{10};
    RECT m_dataArea{0, 0, 0, 0};
    BOOL m_bPrepared = FALSE;
    BOOL m_bYRangeAuto = FALSE;
    BOOL m_bXRangeAuto = FALSE;
    CScale m_drawnYRange;
    CScale m_drawnXRange;

protected:
    // Whether the Y or X axis is logarithmic for the display's graph style.
    bool IsYLog() const;
    bool IsXLog() const;
    // Whether the Y or X axis shows dates by the axis style or the kind of its scale.
    bool IsYDate();
    bool IsXDate();
    // Widens or clips range to the user limits lo..hi (a pair counts only when hi > lo).
    void ApplyUserLimits(CScale* range, double lo, double hi);
    // A fixed range without clipping limits: the Y value range becomes the user Y limits
    // when they form a range. True when it did, so the data need not be read.
    bool TakeFixedYRange();
    // The same for the X-Y styles, axis by axis: an axis whose user limits form a range takes
    // them and is marked done (its compute flag cleared).
    void TakeFixedRanges(bool* computeX, bool* computeY);
    // The item count of a group that exists and is shown; 0 for a missing or hidden group,
    // which the range computers and drawers thus leave out instead of failing the draw.
    int VisibleItemCount(int group);
    // Calls visit(index, group, item) for every item with a value in the data window, group by
    // group, leaving out missing and hidden groups.
    void VisitWindowValues(const std::function<void(int index, int group, GVGraphData* item)>& visit);
    // The items of the data window among a group's first groupItems: those from the window's
    // first index on, at most its index count, never below 0.
    int WindowItems(int groupItems) const;
    // Whether the data area is at least 2 x 2 device units, the least a display draws into.
    bool HasRoomToDraw() const;
    // For the scale drawers, after the pass that measures their labels: an area whose edges
    // the labels pushed past each other becomes an empty one where they meet (it never turns
    // inside out), and false when what is left cannot hold the chart; the scales then draw
    // nothing more, and neither does the display.
    bool KeepRoomForData();
    // Whether the group exists and is marked hidden.
    bool IsGroupHidden(int group);
    // The style an item's shape is drawn in: its own, or its group's when the low byte of its
    // own type word is 0 (the item's own when the group is missing or hidden).
    GVGraphStyle* ShapeStyle(GVGraphData* item, int group);
};
