#pragma once
// GVGraphDisplay: the data display that charts create (kind 53528, "Display"). It fills the
// empty operations of GVGDisplayBase with one drawer or range computer per code: DrawData by
// graph style, DrawScales and DrawAxes by axis style (the automatic axis style choosing by
// graph style), ComputeRanges by graph style. A code without a drawer of its own reaches the
// empty DrawOtherData, DrawOtherScales or DrawOtherAxes, which a subclass may fill.
//
// Which codes reach which drawer is the behaviour table's (GraphDisplay.cpp), and what each
// style is (how it reads its series, its depth, its legend) the traits table's
// (chart/data/GraphStyleTable.h): the comments below name the styles, never their numbers.
//
// Archive record: the display base's record (schema 1).
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "chart/display/DisplayBase.h"
#include "chart/display/ValueFrame.h"

class CBrush;
class GVGDecimalScale;
class GVGSelection;
class GVGraphData;
struct GVGraphStyleBehaviour;
struct GVAxisStyleBehaviour;
class GVGraphDataWalk;

class GVGraphDisplay : public GVGDisplayBase {
    DECLARE_SERIAL(GVGraphDisplay)
public:
    // Scales keep their labels this many element sizes from their lines.
    static constexpr double kScaleMargin = 1.25;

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
    // One pair of a scatter chart: the item giving X, the one giving Y, and the X item's cell.
    struct ScatterPair {
        GVGraphData* x;
        GVGraphData* y;
        int index;
        int group;
    };
    // The pairs of the graph style's scatter layout in drawing order: startTrace with the
    // colour code of each trace before its pairs, then visit for each pair (see
    // ScatterPairs.cpp for the layouts). Other graph styles, and a display without a chart,
    // have no pairs.
    void WalkScatterPairs(const std::function<void(int colorCode)>& startTrace,
                          const std::function<void(const ScatterPair&)>& visit);
    void DrawPieAlias() override { DrawPie(); }

    // The line plot and LineOnly: one trace per group across the data area, a point per
    // index, with a hit-test record at each point; the line plot draws each item's data line
    // and symbol, LineOnly plain segments with tags. Without groups, indices or a Y span:
    // DrawNone.
    void DrawLine() override;
    // The scatter styles: pairs of items as X and Y on the display ranges. Chart exception 7
    // when one item of a pair holds a value and the other does not.
    void DrawScatter() override;
    // Freestyle: each item as a point on a line or as a bar by its own shape code.
    void DrawFreestyle() override;

    // The vertical bar styles: one bar per item from the zero line (or the range's bottom, or
    // its top for an all-negative range), the groups side by side in each index slot; 3D
    // bars for the 3D style and on the classic 3D axes. Items without a value draw nothing;
    // without groups, indices or a Y span: DrawNone.
    void DrawVerticalBars() override;
    // The horizontal bar styles: the same with the value axis horizontal and the index slots
    // from the bottom up; 3D for the 3D style and on the 3D (Y,X) axes. The groups of each
    // index are fetched in order, and the first the chart lacks is chart exception 2, the bars
    // before it drawn (here and for the horizontal stacked bars), as it is for the strata,
    // area, candle, polar and Gantt drawers; the other drawers leave such groups out.
    void DrawHorizontalBars() override;
    // The stacked bar styles: the bars of one index cut into bands from the zero line, each
    // group showing the part beyond the next value nearer to zero (values are not summed);
    // 3D on the 3D axis styles only. Items without a value take no band; the horizontal
    // stacked bars draw the bands of the groups before one the chart lacks and then fail with
    // chart exception 2.
    void DrawVerticalStackedBars() override;
    void DrawHorizontalStackedBars() override;
    // The pie styles: one slice per item with a value, clockwise from 3 o'clock,
    // exploded by the item's highlight code; the 3D pie adds walls and rims. Over a Y range
    // below zero the display turns into a vertical bar chart on classic axes for good (its
    // scales rebuilt on the next draw) and draws nothing this time; a total of 0: DrawNone.
    void DrawPie() override;
    // A label beside every slice, kept off the pie and off one another; none for a label
    // style of 0, a total of 0, or in the draw where the pie gives way to bars.
    void DrawPieLabels() override;
    // The oblique 3D layouts' frame around the face of Get3DFaceRect: the floor for the
    // platform and stage axis styles (and the automatic axes of the Manhattan, rooftop and
    // ribbon styles), and for the stages a back wall, a side wall, Y ticks and grid lines
    // through the recorded tick positions. Other axis styles draw nothing.
    void DrawPlatformAxes() override;

    // The front face of the oblique 3D layouts, at the data area's top left, and the offset
    // that centres the blocks when the style's own sizes apply (0 otherwise).
    int Get3DFaceRect(RECT* face) override;
    // Manhattan: one block per item, the groups side by side across the face and the indices
    // receding from it. Rooftop and ribbon: one ribbon per group whose roof follows the values
    // (the rooftop closes it with an end cap and a profile face). Only over the axis styles
    // None, Automatic, platform and stage; nothing to draw gives DrawNone; data below zero (or
    // a rooftop of one index) turns the display into vertical bars on classic axes instead.
    void DrawManhattan() override;
    void DrawRooftop() override;

    // The strata graph: the groups stacked as bands, each from the running sum of the groups
    // before it up to the sum with it; a null item adds 0 (1 on a logarithmic axis), a group
    // shorter than the window ends in a band of no height. Its Y range covers the first
    // group's values and every running sum, then the user limits.
    void ComputeStrataRange() override;
    void DrawStrata() override;
    // Area under curve: each group a polygon from its curve down to the zero line (or the floor),
    // the larger averages behind; null items leave no point. Nothing to draw gives DrawNone.
    void DrawArea() override;

    // High-low quotes: per item a box from its highest value down to its value and one from its
    // value down to its lowest, with its symbol at the value. Area stock: per group two bands
    // along the indices, from the values up to the highs and down to the lows.
    void DrawHiLo() override;
    // The candle styles and hi-lo-open-close: per index one candle for each four groups (high,
    // low, open, close): a stem, and a body coloured by rise or fall (shaded for the shaded
    // candles) or the open and close ticks (hi-lo-open-close). Four hit-test records per
    // candle. Chart exception 21 when the groups do not come in fours; a candle missing one of
    // its prices is left out.
    void DrawCandles() override;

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
    // Platform and stage layouts (and the oblique graph styles under Automatic): a value
    // scale at the front corner of the face, the group labels in a row under the data area in
    // the order the blocks are drawn, and the index labels along the diagonal. Nothing for no
    // groups or indices, a Y range without width or a label style of 0; data below zero ends
    // the scales without an error.
    void DrawPlatformScales() override;
    // Horizontal layouts: an index scale standing on the left edge and a value scale (decimal,
    // log or date) lying along the bottom, less the depth of the 3D styles; percent strata
    // show 0 to 100. Nothing for a Y range without width or a label style of 0.
    void DrawHorizontalScales() override;
    // Value scales on both axes from the display ranges (optionally at equal values per inch),
    // made when missing; nothing when neither range has width or the label style is 0.
    void DrawScatterScales() override;
    // The classic axes, when both value ranges have width.
    void DrawScatterAxes() override;

    // The web styles (radar): one spoke per index from the centre of the data area,
    // the first straight up, each group a closed polygon through its values on the spokes.
    // The axes are the background sectors, one ring per value label and the spokes; the
    // scales the index labels at the spoke ends and a value scale up the first spoke. Fewer
    // than 3 indices: chart exception 21 from the data drawer, no axes.
    void DrawWebAxes() override;
    void DrawWebScales() override;
    void DrawWeb() override;
    // The polar styles: pairs of groups (angles in degrees from straight up, radii) as
    // closed curves about the centre of the data area, over sixteen spokes and rings, with
    // angle labels around the rim and a value scale up the first spoke. The range is that
    // of the radius groups; an odd group count is chart exception 21.
    void ComputePolarRange() override;
    void DrawPolarAxes() override;
    void DrawPolarScales() override;
    void DrawPolar() override;
    // Gantt: pairs of groups (start, end) as rows of horizontal bars from the bottom
    // up, one bar per index; the rows are labelled by a group scale on the left, the values
    // by a decimal, log or date scale along the bottom. The pairs are fetched in order, and
    // the first group the chart lacks is chart exception 2, the rows below it drawn; so is
    // the partner of an unpaired last group, which is left out when the chart has it past
    // the window. A bar whose start or end has no value is not drawn.
    void DrawGanttScales() override;
    void DrawGantt() override;
    // The step styles: each group as a staircase, level to the next point's x, then up or down
    // to its value; Step with a symbol on each point, Step-LineOnly without. Items without a
    // value are stepped over.
    void DrawStep() override;
    // The grouped strata bars' scales: a group scale along the category axis, labelled with
    // the groups' texts, and a value scale (0 to 100 % for the percentage styles).
    void DrawVerticalGroupScales() override;
    void DrawHorizontalGroupScales() override;
    // The strata bar styles: stacked bars, one per index or (the group styles) per group,
    // vertical or horizontal, in values or in percent of each bar's total.
    // The range holds every running total; a negative value turns the display into vertical
    // bars on classic axes for good, the percentage styles fix the range at 0 to 100.
    void ComputeStrataBarRange() override;
    void ComputeStrataGroupRange() override;
    void DrawStrataVBars() override;
    void DrawStrataHBars() override;
    void DrawStrataVBarGroups() override;
    void DrawStrataHBarGroups() override;
    // The bubble styles: triples of groups (x, y, size) as circles, or squares for the square
    // bubble shape code, by radius or by area, the largest first; the vector styles:
    // quadruples (x, y, a, b) as arrows, from the point (end) or about it (center) with
    // bearing a and length b, or (two points) to the point (x + a, y + b). A point too small
    // to draw is a cross.
    // The range computers raise chart exception 21 for too few groups, 22 on a log axis.
    void ComputeBubbleRange() override;
    void DrawBubbles() override;
    void ComputeVectorRange() override;
    void DrawVectors() override;

protected:
    // A scatter drawer's trace over the frames of its two axes.
    struct ScatterTrace;
    // The point of a pair on the trace, joined to the trace's last point. Chart exception 7 when
    // one of the two items holds a value and the other does not; a pair without a place breaks
    // the trace when the flag word asks for it.
    void PlotScatterPoint(ScatterTrace& trace, const ScatterPair& pair);
    // Selects the data area's fill into select: a solid brush of m_fillColor, made in fill,
    // when the flag word asks for it, else the hollow brush. fill must outlive select.
    void SelectAreaBrush(GVGSelection& select, CBrush& fill);
    // The positions of a tick list, in order.
    static std::vector<POINT> TickPoints(const CPtrList& list);
    // A device point of wide coordinates, each saturated to an int.
    static POINT ClampedPoint(std::int64_t x, std::int64_t y);

    // The platform and stage layouts that stand the face at the left (south-east) rather
    // than at the right.
    bool IsSouthEastLayout() const;
    // Get3DFaceRect's face moved to where the axis style stands it: by the offset on the
    // south-east layouts, else to the right end of the data area (or past the blocks' depth
    // when the style's sizes apply). *offset gets Get3DFaceRect's offset.
    RECT PlacedFaceRect(int* offset);
    // The window's groups in the order the 3D and area drawers paint them: largest average
    // over the window's indices first (equal averages by group), or in data order when the
    // flag word asks for it. Only groups the chart has are listed, each with its slot: its
    // place in that order among all the window's groups, a missing one counting as a group
    // of average 0.
    struct PaintedGroup {
        int group;
        int slot;
    };
    std::vector<PaintedGroup> GroupsByAverage();
    // The average by which a group of the window takes its place in that order, a hidden
    // group's included.
    double AverageInOrder(int group);
    // The platform scales' parts for one pass: the value scale at the front corner, the group
    // row under the data area and the index row along the diagonal; in the hidden pass each
    // shrinks the data area for its labels unless the area is fixed.
    void LayOutPlatformValues(GVGDecimalScale& scale, int pass, const RECT& face, int offset);
    void LayOutGroupRow(GVGraphLabelBlock& row, int pass, const RECT& face);
    void LayOutIndexRow(GVGraphLabelBlock& row, int pass, const RECT& face, int offset);
    // How many labels a row of that many places across the data area holds: one per place,
    // but never more than the area has pixels along its width and height, where places
    // closer than a pixel could not be told apart, nor than the largest device has along a side.
    int RowLabelCount(int places) const;
    // A label row ready for a pass: its count texts made anew when refresh asks for it (or
    // it has none), surplus labels deleted, the display's text, kept clear of overlaps.
    void PrepareLabelRow(GVGraphLabelBlock& row, bool refresh, int count, const std::function<CString(int)>& text);
    // The oblique drawers' common set-up: false when they draw nothing (after DrawNone or the
    // switch to bars, or on an axis style that is not theirs).
    struct ObliqueLayout;
    bool PrepareOblique(bool rooftop, ObliqueLayout* layout);
    // The roof of a ribbon between two profile points, each half recorded for its point; a
    // roof seen edge on (level with its own width) is drawn and recorded as any other.
    void DrawRoof(POINT from, POINT to, int fromIndex, int toIndex, double across, int group, GVGraphStyle* style,
                  UINT pattern, int mixMode);
    // Where the stock drawers put values and boxes, perIndex boxes sharing an index.
    struct StockLayout;
    StockLayout LayOutStock(int perIndex);
    // The boxes or the two bands of the j-th group of the window, of n items.
    void DrawHiLoBoxes(const StockLayout& layout, GVGraphStyle& scratch, int j, int n);
    void DrawStockBands(const StockLayout& layout, GVGraphStyle& scratch, int j, int n);
    // The one rule of nothing to plot: no chart, groups or indices, or a range (the Y value
    // range unless given) and Y span that leave nothing to draw (ValueFrame::Spans). Then
    // DrawNone, and true.
    bool DrawsNothing() { return DrawsNothing(m_yValueRange); }
    bool DrawsNothing(const CScale& range);
    // For the drawers that fetch their groups as the chart has them, without making any, as
    // they reach each: chart exception 2 when the chart does not have the group (one below 0
    // included). A hidden group exists and passes; the drawer leaves it out. Nothing is read
    // or made; without a chart nothing is required.
    void RequireGroup(long long group);
    // The frame of the Y values over area, up from its bottom (vertical) or right from its
    // left: from the Y range's minimum across the Y span, logarithmic by the flag word.
    ValueFrame YFrame(const RECT& area, bool vertical = true) const;
    // Turns the display into a vertical bar chart on classic axes for the following draws,
    // its scales made anew.
    void FallBackToBars();

    // Line charts put their points at the ends of their index slots, so their X labels stand
    // on the points; bar charts put them in the middle of the slots.
    static bool LabelsOnPoints(int graphStyle);
    // Whether the display's label style lets it draw its scales (a pie its labels): every
    // style but GVLabelStyle::kNone does.
    bool DrawsScales() const { return m_style.LabelStyle() != GVLabelStyle::kNone; }
    // A value scale of the kind the axis needs: logarithmic, dates or plain numbers.
    static GVGraphLabelBlock* NewValueScale(bool log, bool dates);
    // The scale a drawer can lay out, or null for a label block that is no scale.
    static GVGDecimalScale* AsScale(GVGraphLabelBlock* block);
    // The scale's text in the display's size, face, colour and font flags.
    void SetScaleText(GVGraphLabelBlock& scale);
    // Labels of a scale along the data: turned by the scale itself when the style's options
    // ask for it, else upright, anchored under their points and kept from overlapping.
    void CreateCategoryLabels(GVGDecimalScale& scale);
    // How a scale's labels are made: as the scale orients them itself; as category labels
    // (CreateCategoryLabels); or along the axis' normal by the scale, kept from overlapping,
    // with 90 degrees and anchor 3 kept as the labels' fixed-orientation defaults.
    enum class LabelForm { kScaleOwn, kCategory, kTurned };
    void CreateLabelsOfForm(GVGDecimalScale& scale, LabelForm form);
    // What sets one display's classic scales apart from another's; the defaults are the
    // engine's own.
    struct ClassicScaleRules {
        // The index labels: their form and their distance from the axis in element sizes.
        LabelForm indexLabels = LabelForm::kCategory;
        double indexMargin = kScaleMargin;
        // The value labels' distance from the axis in element sizes; none keeps the scale's.
        std::optional<double> valueMargin = kScaleMargin;
        // The data area gives up only the bands the labels measure: no room for the index
        // labels' margin, the corner both scales' labels share taken twice, no room above for
        // the top value label. Off, every label stays inside the area the scales started from.
        bool labelBandsOnly = false;
    };
    // The missing scales of the classic axes: an index scale (a group scale with overGroups)
    // and a value scale of the kind the flag word and axis style ask for.
    void MakeColumnScales(bool overGroups);
    // Lays out the scales of the classic axes by the rules in two passes: the measuring pass
    // moves the data area's edges in for their labels (unless the area is fixed), the drawing
    // pass draws them on the final area. The scales must exist.
    void LayOutColumnScales(bool overGroups, const ClassicScaleRules& rules);
    // Both scales show the display's data window when the options ask for it, else all data.
    void ShareDataWindow();
    // The depth of the 3D axes in device pixels.
    POINT GetDepthOffset();
    // An index scale along the line from start to end for the display's resolved window, its
    // labels of the given form on the left of the line, margin element sizes from it, its
    // ticks into the list.
    void LayOutIndexScale(GVGDecimalScale& x, int pass, CPtrList* ticks, POINT start, POINT end, bool onPoints,
                          LabelForm labels, double margin = kScaleMargin);
    // A value scale along the line from start to end with its labels on the side (0 left of
    // the line as seen from its start), margin element sizes from it (none: the scale's own),
    // over the Y value range or, in percent, 0 to 100 in steps of 5; its ticks into the list;
    // upright labels kept apart with fixedLayout.
    void LayOutValueScale(GVGDecimalScale& y, int pass, CPtrList* ticks, POINT start, POINT end, int side, bool percent,
                          bool fixedLayout, std::optional<double> margin = kScaleMargin);
    // An index (or group) scale under the data area and a value scale on its left or right,
    // for the vertical bar and line styles (and the grouped strata bars).
    void DrawColumnScales(bool overGroups);
    // A group scale up the left edge and a value scale along the bottom, for the Gantt chart
    // and the grouped horizontal strata bars: rowScaleOff is the flag that leaves the group
    // scale out, depth the 3D offset the scales stay clear of.
    void DrawRowScales(int rowScaleOff, POINT depth, bool percent);
    // Moves the data area's top down below value labels that stick out above it.
    void MakeRoomAbove(const RECT& labels);
    void DrawTickMarks(CPtrList& positions);
    void PrepareScatterScale(GVGDecimalScale& scale, const CScale& range, CPtrList& ticks);
    // Gives both scatter axes the same value per inch: by shrinking the data area with a
    // fixed range, else by widening the range of the axis that shows less.
    void EqualizeScatterScales(GVGDecimalScale* x, GVGDecimalScale* y);

    // A group scale along the line from start to end, its ticks into the list, drawn in the
    // pass (hidden in pass 0); upright labels kept from overlapping with fixedLayout.
    void LayOutGroupScale(GVGDecimalScale& scale, int pass, CPtrList* ticks, POINT start, POINT end, bool fixedLayout);
    // Moves the data area's bottom up above value labels under it, its right edge in from
    // labels sticking out right, and its left edge in from labels sticking out left beyond
    // the leftTaken already made room for.
    void MakeRoomBelow(const RECT& labels, int margin, std::int64_t leftTaken);
    // The groups of the window that exist and are not hidden, those without items included.
    std::vector<int> ShownGroups();
    void ComputeStrataStackRange(bool barPerGroup);
    void DrawStrataStacks(bool horizontal, bool barPerGroup);
    // One whole point of a series of consecutive groups: its values, its x item (whose style
    // draws it), its series, index (and offset in the window) and the series' first group.
    struct SeriesPoint {
        double v[4];
        GVGraphData* xItem;
        int series;
        int index;
        int offset;
        int group;
    };
    // The series of width groups of the window whose x group the chart has and none of whose
    // groups is hidden: each series' number and first group. Groups after the last whole
    // series belong to none.
    std::vector<std::pair<int, int>> ShownSeries(int width);
    // Each point of the shown series whose items all hold finite values, series by series in
    // index order.
    void ForEachSeriesPoint(int width, const std::function<void(const SeriesPoint&)>& visit);
    // The largest magnitude of the values held by the k-th group of the shown series in the
    // window; 0 when none holds a value.
    double LargestInSeries(int width, int k);
    // A bubble of the window, whole or not: its size (0 when the size item holds no value),
    // its index and its series' first group.
    struct BubbleRecord {
        double size;
        int index;
        int group;
    };
    // A record for every index of the window in every shown bubble series, largest size first.
    std::vector<BubbleRecord> RankedBubbles();
    // The X and Y value ranges of the bubble (width 3) or vector (width 4) points.
    void ComputeSeriesRange(int width);
    // The small cross of a point too small to draw, unless it lies wholly outside the area.
    void DrawPointCross(int cx, int cy, int group, int index);
    // The corners of a radial chart, the first repeated at the end; a corner without a
    // value (a null item, or past a short group) is empty and breaks the outline there.
    using RadialCorners = std::vector<std::optional<POINT>>;
    // The corners and their styles of one group (or pair) of a radial chart of that many
    // spokes, sized by what is drawn: those of the spokes [begin, end) that items reach, one
    // empty corner for the spokes before them and one for those after (which draw nothing),
    // and last the first spoke's corner again, closing the outline when it has one.
    class RadialOutline {
    public:
        RadialOutline(int spokes, int begin, int end);
        int Begin() const { return m_begin; }
        int End() const { return m_end; }
        // The corner and style of a spoke of [Begin(), End()).
        std::optional<POINT>& Corner(int spoke) { return corners[Place(spoke)]; }
        GVGraphStyle*& Style(int spoke) { return styles[Place(spoke)]; }
        // The closing corner, once the others are set.
        void Close();

        RadialCorners corners;
        std::vector<GVGraphStyle*> styles;

    private:
        size_t Place(int spoke) const { return static_cast<size_t>(m_lead + spoke - m_begin); }
        int m_begin;
        int m_end;
        int m_lead;
    };
    // The rim labels' block and the value scale (log or decimal), made when missing, sharing
    // the data window, with the chart.
    void PrepareRadialScales();
    // Background sectors, the rings through the value labels and the spokes to the rim.
    void DrawRadialAxes(POINT centre, const std::vector<POINT>& rim, bool whole = true);
    // The labels of the block around the rim, each anchored away from the centre.
    void PlaceRimLabels(GVGraphLabelBlock& block, const std::vector<POINT>& rim, const std::vector<double>& angles);
    // The value scale from the centre straight up by radius, its ticks into m_yTicks.
    void DrawRadiusScale(GVGDecimalScale& scale, POINT centre, double radius, const CScale& range);
    // Fills (and with outline, outlines) the area inside the corners in the style; where
    // corners are missing, each run of corners is filled as a fan from the centre.
    void FillRadialArea(POINT centre, const RadialCorners& corners, GVGraphStyle* style, bool outline);
    // Symbols and lines through the corners by each corner's style and its shape code.
    void TraceRadialCorners(const RadialCorners& corners, const std::vector<GVGraphStyle*>& styles);
    // The bar drawers' shared frame: where slots and values lie for one orientation.
    struct BarFrame;
    // Sets up the frame; FALSE after DrawNone when there is nothing to draw.
    bool PrepareBars(bool vertical, bool depth, BarFrame* frame);
    void DrawBarsBesideEachOther(bool vertical, bool depth);
    void DrawLayeredBars(bool vertical, bool depth);

    struct PieFrame;
    struct PieSlice;
    // The ellipse, wall height and centre of the pie in the data area.
    PieFrame MakePieFrame();
    // A Y range below zero: the pie turns into bars.
    bool PieGivesWay() const;
    // The slices of the window's items with a value, each with its start and angle, and the
    // total of their values (slices have no angles when it is not above 0).
    std::vector<PieSlice> CollectPieSlices(double* total);
    // How far an exploded slice moves out.
    static POINT SliceShift(const PieFrame& f, const PieSlice& s);
    void DrawPieWalls(const PieFrame& f, const std::vector<PieSlice>& slices);
    void DrawPieRims(const PieFrame& f, const std::vector<PieSlice>& slices);
    void DrawPieFaces(const PieFrame& f, const std::vector<PieSlice>& slices, bool single);

    // The stage layouts' Y ticks and their Y, X and depth grid lines, leaning as the face's
    // side of the data area asks (lean -1 south-east, 1 south-west).
    void DrawPlatformGrid(const RECT& face, std::int64_t nearX, std::int64_t wallX, std::int64_t farX,
                          std::int64_t lean);
    // The axis drawer of the axis style.
    void DrawAxisFrame(int axisStyle);
    // Has the data watchers that stand just before the display in the chart's list draw
    // their limit lines in its data area, by its ranges and styles, clipped to the area.
    void DriveWatchers();

    // The scale and axis drawers that the automatic axis style gives the graph style.
    void DrawAutomaticScales();
    void DrawAutomaticAxes();
    // The scale drawers of the classic (upright) and horizontal (sideways) frames: the graph
    // style's own, where it has one in their place.
    void DrawUprightScales();
    void DrawSidewaysScales();
    // The bars' range computer: the 3D bars' on the frames with depth, else the default.
    void ComputeBarRange();
    // The default range over the items' own range records too.
    void ComputeItemRange();

    // The style tables name the operations above.
    friend struct GVGraphStyleBehaviour;
    friend struct GVAxisStyleBehaviour;
};
