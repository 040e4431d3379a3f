// The scale and axis drawers of the two-axis chart types: the category scale under the data
// area and the value scale beside it, measured once and then drawn, with the data area shrunk
// to make room for their labels; the frame, tick marks and grid through the recorded tick
// positions, flat or with a depth offset; and the same for the X-Y styles, where both axes
// carry value scales.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/components/ClipGuard.h"
#include "chart/components/ComponentDraw.h"
#include "chart/components/DCSelection.h"
#include "chart/components/DeviceResolution.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DateScale.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GroupScale.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/LogScale.h"
#include "chart/scales/TickMarks.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

namespace {

// The angle and anchor that CreateLabelsOfForm hands to a scale whose labels are to be turned; no
// other label form reads them.
constexpr double kTurnedLabelAngle = 90.0;
constexpr int kTurnedLabelAnchor = 3;

using netglass::ClampToInt;
using netglass::SatAdd;

bool IsRightHanded(int axisStyle) { return AxisStyleTraits(axisStyle).rightScale; }

// Either side can ask for depth: a flat axis style still gets an offset when the graph style's
// table entry has vertical depth, and the other way round.
bool HasDepth(int graphStyle, int axisStyle)
{
    return GraphStyleTraits(graphStyle).depth == GVDepth::Vertical ||
           AxisStyleTraits(axisStyle).depth == GVDepth::Vertical;
}

// One line from the first point to the second.
void DrawSegments(CDC* dc, const POINT (&line)[2])
{
    // LineTo leaves out the pixel it ends on, so a grid line drawn to the right or top edge stops
    // just short of the edge itself.
    dc->MoveTo(line[0].x, line[0].y);
    dc->LineTo(line[1].x, line[1].y);
}

}  // namespace

// Copies the points out of a list of untyped pointers, so every entry must be a non-null POINT
// pointer. The list keeps its entries, and the caller can walk the copy without touching a list
// position.
std::vector<POINT> GVGraphDisplay::TickPoints(const CPtrList& list)
{
    std::vector<POINT> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(*static_cast<const POINT*>(list.GetNext(pos)));
    return out;
}

// The parameters are 64 bits wide so that a caller can add a depth offset or a tick length first
// and have the sum clamped here, where an int sum could overflow.
POINT GVGraphDisplay::ClampedPoint(std::int64_t x, std::int64_t y) { return POINT{ClampToInt(x), ClampToInt(y)}; }

// The brush belongs to the caller because it has to outlive the selection. Both callers declare it
// before the selection, so it is destroyed after it.
void GVGraphDisplay::SelectAreaBrush(GVGSelection& select, CBrush& fill)
{
    // The brush is created only when the flag is set. Without the flag, or when creation fails,
    // the hollow stock brush is taken, and the shapes drawn next are outlines that leave their
    // inside untouched.
    if (HasFlag(GVGRAPH_FLAG_FILL_DATA_AREA) && fill.CreateSolidBrush(m_style.m_fillColor))
        select.Brush(&fill);
    else
        select.Stock(NULL_BRUSH);
}

// Decides what LayOutIndexScale passes to SetPointAligned. A graph style that is not listed
// answers false, so a new style whose labels belong on its points has to be added here.
bool GVGraphDisplay::LabelsOnPoints(int graphStyle)
{
    switch (graphStyle) {
    case GVGRAPH_STYLE_LINE:
    case GVGRAPH_STYLE_AREA:
    case GVGRAPH_STYLE_STRATA:
    case GVGRAPH_STYLE_AREA_STOCK:
    case GVGRAPH_STYLE_LINE_ONLY:
    case GVGRAPH_STYLE_STEP:
    case GVGRAPH_STYLE_STEP_LINE_ONLY: return true;
    default: return false;
    }
}

// --- shared by the scale drawers -----------------------------------------------------------

GVGraphLabelBlock* GVGraphDisplay::NewValueScale(bool log, bool dates)
{
    // A logarithmic scale takes precedence: when both arguments are true the dates are ignored.
    // The new object is handed to SetXScale or SetYScale by the callers.
    if (log)
        return new GVGLogScale;
    if (dates)
        return new GVGDateScale;
    return new GVGDecimalScale;
}

// Null for a null block and also for a block that is not a decimal scale. The layout code treats
// such a null like a scale that is switched off and skips it.
GVGDecimalScale* GVGraphDisplay::AsScale(GVGraphLabelBlock* block) { return dynamic_cast<GVGDecimalScale*>(block); }

// Runs at each layout, not just when a scale is created, so that a scale kept from an earlier draw
// follows later changes to the display's text settings.
void GVGraphDisplay::SetScaleText(GVGraphLabelBlock& scale)
{
    scale.SetTextSize(GetTextHeight());
    scale.SetFaceName(m_faceName);
    scale.SetTextColor(m_textColor);
    scale.SetFontFlags(m_fontFlags);
}

void GVGraphDisplay::CreateCategoryLabels(GVGDecimalScale& scale)
{
    // With this option the scale keeps its own orientation, anchor and overlap settings, and
    // nothing below is forced on it.
    if (m_style.HasOption(GVGRAPH_OPTION_FREE_LABELS)) {
        scale.CreateLabels();
        return;
    }
    // Upright labels, centred under their points, hidden where they would overlap.
    scale.GetStyle()->SetFlag(GVScaleFlag::kFixedOrientation, true);
    scale.GetStyle()->m_rotation = 0.0;
    scale.m_anchor = GVAnchor::kTopMiddle;
    scale.CreateLabels();
    scale.SetAvoidOverlap(TRUE);
}

// In each form the style settings come before CreateLabels, and the caller goes on to ShowLabels
// and Draw.
void GVGraphDisplay::CreateLabelsOfForm(GVGDecimalScale& scale, LabelForm form)
{
    switch (form) {
    case LabelForm::kScaleOwn: scale.CreateLabels(); return;
    case LabelForm::kCategory: CreateCategoryLabels(scale); return;
    case LabelForm::kTurned:
        // Without the fixed-orientation bit the scale turns each label along the axis'
        // normal and hangs it from the middle of its text's end, centred on its point; the
        // angle and anchor here are what the labels would take in the fixed orientation.
        scale.GetStyle()->m_rotation = kTurnedLabelAngle;
        scale.m_anchor = kTurnedLabelAnchor;
        scale.CreateLabels();
        scale.SetAvoidOverlap(TRUE);
        return;
    }
}

void GVGraphDisplay::ShareDataWindow()
{
    // Without the option these four values go to the scales as they are. That replaces a window
    // which an earlier draw may have left in them.
    int first = -1;
    int last = -1;
    int firstGroup = -1;
    int lastGroup = -1;
    if (m_style.HasOption(GVGRAPH_OPTION_SCALE_WINDOW))
        GetDataWindow(&first, &last, &firstGroup, &lastGroup);
    for (GVGraphLabelBlock* scale : {m_pXScale.get(), m_pYScale.get()})
        if (scale != nullptr)
            scale->SetDataWindow(first, last, firstGroup, lastGroup);
}

// Worked out from the data area as it stands at the call, so a caller that shrinks the area while
// using the offset has to take it once and keep it.
POINT GVGraphDisplay::GetDepthOffset() { return DepthOffset(DrawingDC(), m_dataArea); }

// --- classic scales ------------------------------------------------------------------------

void GVGraphDisplay::DrawClassicScales() { DrawColumnScales(false); }

void GVGraphDisplay::DrawVerticalGroupScales() { DrawColumnScales(true); }

void GVGraphDisplay::DrawColumnScales(bool overGroups)
{
    // Nothing is created or measured for a value range without width. The order after this matters
    // too: LayOutColumnScales uses both scale pointers unchecked, and MakeColumnScales is what
    // fills them.
    if (!ValueFrame::HasWidth(m_yValueRange, IsYLog()) || !DrawsScales())
        return;
    MakeColumnScales(overGroups);
    LayOutColumnScales(overGroups, ClassicScaleRules{});
}

// Fills in what is missing. A scale that is already there stays, even when the present axis style
// or the log flag would now choose another class.
void GVGraphDisplay::MakeColumnScales(bool overGroups)
{
    const int axisStyle = GetAxisStyleCode();
    if (m_pXScale == nullptr)
        SetXScale(overGroups ? new GVGGroupScale : new GVGIndexScale);
    // The date axis styles are recognised by a range of codes, so all codes from the first
    // constant to the last must be date styles.
    if (m_pYScale == nullptr)
        SetYScale(NewValueScale(HasFlag(GVGRAPH_FLAG_LOG),
                                axisStyle >= GVGRAPH_AXIS_DATE && axisStyle <= GVGRAPH_AXIS_DATE_3D_RIGHT));
}

// Works in two passes. Pass 0 lays the scales out along the full data area to learn how big their
// labels are, and shrinks the area by that; pass 1 repeats the layout along the shrunk edges. With
// a fixed data area the shrinking is left out but both passes still run. Both scales must exist,
// even one that is switched off.
void GVGraphDisplay::LayOutColumnScales(bool overGroups, const ClassicScaleRules& rules)
{
    const int graphStyle = GetGraphStyleCode();
    const int axisStyle = GetAxisStyleCode();
    ShareDataWindow();
    // The group labels have a switch of their own.
    const int categoryOff = overGroups ? GVGRAPH_FLAG_NO_GROUP_SCALE : GVGRAPH_FLAG_NO_X_SCALE;
    // A null here means only that the scale is not laid out. The object stays in its member and
    // still receives the chart below.
    GVGDecimalScale* x = HasFlag(categoryOff) ? nullptr : AsScale(m_pXScale.get());
    GVGDecimalScale* y = HasFlag(GVGRAPH_FLAG_NO_Y_SCALE) ? nullptr : AsScale(m_pYScale.get());
    for (GVGraphLabelBlock* scale : {m_pXScale.get(), m_pYScale.get()})
        scale->SetGraph(m_graph);
    // Taken once, before the area shrinks, so both passes use the same offset. For a flat chart it
    // is zero and the depth terms below drop out.
    const POINT depth = HasDepth(graphStyle, axisStyle) ? GetDepthOffset() : POINT{0, 0};
    const bool right = IsRightHanded(axisStyle);
    const bool percent = graphStyle == GVGRAPH_STYLE_STRATA_VBAR_PERCENT ||
                         graphStyle == GVGRAPH_STYLE_STRATA_VBAR_GROUP_PERCENT;
    const bool fixed = HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA);
    int rightOverhang = 0;
    int leftOverhang = 0;

    for (int pass = 0; pass < 2; ++pass) {
        if (pass > 0 && !KeepRoomForData())
            return;
        // A reference, not a copy: the value scale, laid out second, already sees the edges that
        // the category labels have moved in the same pass.
        const RECT& a = m_dataArea;
        if (x != nullptr) {
            const POINT start{a.left, a.bottom};
            // The category axis runs along the front face, which is narrower than the data area by
            // the depth offset.
            const POINT end{SatAdd(a.right, -std::int64_t{depth.x}), a.bottom};
            if (overGroups)
                LayOutGroupScale(*x, pass, &m_xTicks, start, end, true);
            else
                LayOutIndexScale(*x, pass, &m_xTicks, start, end, LabelsOnPoints(graphStyle), rules.indexLabels,
                                 rules.indexMargin);
            const RECT r = x->GetBoundingRect();
            const int n = rules.labelBandsOnly ? 0 : netglass::TruncToInt(x->GetHorzMargin());
            if (pass == 0 && !fixed) {
                // The bottom rises by the height of the labels plus the margin. With a bottom of
                // 300, labels from 305 to 320 and a margin of 4, it becomes 300 + 305 - 320 - 4 =
                // 281.
                m_dataArea.bottom = SatAdd(m_dataArea.bottom, static_cast<std::int64_t>(r.top) - r.bottom - n);
                // A scale without labels reports an empty box at the origin. Without this test, a
                // data area starting at 40 would see a left edge of 0 and give up 40 pixels to
                // labels that do not exist.
                const bool some = r.left != 0 || r.top != 0 || r.right != 0 || r.bottom != 0;
                if (some && r.right > m_dataArea.right) {
                    // The overhang is remembered as well as taken off, because the value scale may
                    // need the same strip for its own labels.
                    rightOverhang = ClampToInt(static_cast<std::int64_t>(r.right) - m_dataArea.right);
                    m_dataArea.right = SatAdd(m_dataArea.right, -std::int64_t{rightOverhang});
                }
                if (some && r.left < m_dataArea.left) {
                    leftOverhang = ClampToInt(static_cast<std::int64_t>(m_dataArea.left) - r.left);
                    m_dataArea.left = SatAdd(m_dataArea.left, leftOverhang);
                }
            }
        }
        if (y != nullptr) {
            // A right-hand scale stands at the edge of the back wall, a left-hand one at the edge
            // of the front face. Both axes are as long as the area's height less the vertical
            // offset.
            if (right)
                LayOutValueScale(*y, pass, &m_yTicks, {a.right, SatAdd(a.bottom, -std::int64_t{depth.y})},
                                 {a.right, a.top}, 1, percent, false, rules.valueMargin);
            else
                LayOutValueScale(*y, pass, &m_yTicks, {a.left, a.bottom}, {a.left, SatAdd(a.top, depth.y)}, 0, percent,
                                 false, rules.valueMargin);
            const RECT r = y->GetBoundingRect();
            const int n = netglass::TruncToInt(y->GetHorzMargin());
            if (pass == 0 && !fixed) {
                // Room that the category labels have already taken on this side counts towards the
                // value labels. For labels 30 wide, a margin of 4 and an overhang of 10, w is 24;
                // together with the earlier 10 the edge moves 34, exactly the labels and their
                // margin.
                const int shared = rules.labelBandsOnly ? 0 : (right ? rightOverhang : leftOverhang);
                const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left - shared + n;
                // Zero or less means the overhang has already made enough room, and the edge must
                // not move back out.
                if (w > 0) {
                    if (right)
                        m_dataArea.right = SatAdd(m_dataArea.right, -w);
                    else
                        m_dataArea.left = SatAdd(m_dataArea.left, w);
                }
                if (!rules.labelBandsOnly)
                    MakeRoomAbove(y->GetBoundingRect());
            }
        }
    }
}

void GVGraphDisplay::LayOutIndexScale(GVGDecimalScale& x, int pass, CPtrList* ticks, POINT start, POINT end,
                                      bool onPoints, LabelForm labels, double margin)
{
    // Held until the method returns, so that setting up, creating and drawing the labels all
    // happen while this object exists.
    const auto measuring = GVGComponentDraw::Measuring(x, m_dc, m_window);
    // Point alignment belongs to index scales; any other kind of scale skips it and takes the
    // remaining settings.
    if (auto* index = dynamic_cast<GVGIndexScale*>(&x))
        index->SetPointAligned(onPoints);
    x.SetLabelStyle(HasFlag(GVGRAPH_FLAG_MOVE_X_LABELS) ? GVLabelStyle::kMoveOverlapping
                                                        : GVLabelStyle::kHideOverlapping);
    // Drawing the scale records its tick positions in this list, and the axis drawers read them
    // from there later. The scales therefore have to be drawn before the axes.
    x.SetStorePositions(TRUE);
    x.SetPositionList(ticks);
    SetScaleText(x);
    // The labels follow the points this display plots.
    x.m_firstIndex = m_resolvedFirstIndex;
    x.m_lastIndex = m_resolvedLastIndex;
    x.m_modified = TRUE;
    x.SetStep(0.0);
    x.SetStart(start.x, start.y);
    x.SetEnd(end.x, end.y);
    x.SetLabelSide(0);
    // The margin is given in element sizes: an element size of 8 and a margin of 0.5 make 4.
    x.m_horzMargin = GetElementSize() * margin;
    CreateLabelsOfForm(x, labels);
    x.ShowLabels(pass);
    x.Draw(m_dc, m_window);
}

void GVGraphDisplay::LayOutValueScale(GVGDecimalScale& y, int pass, CPtrList* ticks, POINT start, POINT end, int side,
                                      bool percent, bool fixedLayout, std::optional<double> margin)
{
    y.SetLabelStyle(HasFlag(GVGRAPH_FLAG_MOVE_Y_LABELS) ? GVLabelStyle::kMoveOverlapping
                                                        : GVLabelStyle::kHideOverlapping);
    SetScaleText(y);
    // A percent chart ignores the value range of the data and runs from 0 to 100 in steps of 5,
    // which makes 20 intervals.
    if (percent) {
        y.SetMinimum(0.0);
        y.SetMaximum(100.0);
        y.SetStep(5.0);
    } else {
        y.SetMinimum(m_yValueRange.m_min);
        y.SetMaximum(m_yValueRange.m_max);
    }
    const auto measuring = GVGComponentDraw::Measuring(y, m_dc, m_window);
    y.SetLabelSide(side);
    y.SetStorePositions(TRUE);
    y.SetPositionList(ticks);
    y.SetStart(start.x, start.y);
    y.SetEnd(end.x, end.y);
    y.SetFromMinimum();
    // Without a margin argument the scale keeps the margin it has.
    if (margin)
        y.m_horzMargin = GetElementSize() * *margin;
    if (fixedLayout)
        CreateCategoryLabels(y);
    else
        y.CreateLabels();
    y.ShowLabels(pass);
    y.Draw(m_dc, m_window);
}

void GVGraphDisplay::MakeRoomAbove(const RECT& labels)
{
    // A label that sticks out above the data area pushes its top down by as much. Two cases
    // are left alone: the empty box at the origin (0, 0, 0, 0) of a scale that made no labels,
    // which would push the top down by the area's own top for labels that do not exist; and
    // an overflow of the whole height, which would turn the data area inside out.
    const std::int64_t over = static_cast<std::int64_t>(m_dataArea.top) - labels.top;
    const std::int64_t height = static_cast<std::int64_t>(m_dataArea.bottom) - m_dataArea.top;
    // With the area's top at 20 and labels reaching up to 12, over is 8 and the top moves down to
    // 28.
    if (labels.top != 0 && over > 0 && over < height)
        m_dataArea.top = SatAdd(m_dataArea.top, over);
}

// --- classic axes --------------------------------------------------------------------------

void GVGraphDisplay::DrawHorizontalAxes() { DrawClassicAxes(); }

// Draws from the tick positions and the data area that the scale drawers left behind, so it has to
// run after them. The frame comes first because its fill would otherwise cover the tick marks and
// the grid.
void GVGraphDisplay::DrawClassicAxes()
{
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    const RECT a = m_dataArea;
    CBrush fill;
    GVGSelection select(dc);
    SelectAreaBrush(select, fill);
    select.Pen(GetPen(PS_SOLID, m_style.m_lineWidth, m_style.m_lineColor));
    // Rectangle leaves out its right and bottom edges; the added 1 puts the frame on a.right and
    // a.bottom themselves.
    dc->Rectangle(a.left, a.top, SatAdd(a.right, 1), SatAdd(a.bottom, 1));

    if (!HasFlag(GVGRAPH_FLAG_NO_Y_TICKS))
        DrawTickMarks(m_yTicks);
    if (!HasFlag(GVGRAPH_FLAG_NO_X_TICKS))
        DrawTickMarks(m_xTicks);

    select.Pen(GetPen(PS_SOLID, 1, m_style.m_auxColor));
    // Only the y of a recorded point is used here; the line spans the area wherever the scale
    // stood.
    if (!HasFlag(GVGRAPH_FLAG_NO_Y_GRID))
        for (const POINT& p : TickPoints(m_yTicks))
            DrawSegments(dc, {{a.left, p.y}, {a.right, p.y}});
    if (!HasFlag(GVGRAPH_FLAG_NO_X_GRID))
        for (const POINT& p : TickPoints(m_xTicks))
            DrawSegments(dc, {{p.x, a.bottom}, {p.x, a.top}});
}

// Lends the recorded positions to a temporary tick mark component, which draws one major tick of
// one element size at each and no minor ones.
void GVGraphDisplay::DrawTickMarks(CPtrList& positions)
{
    if (positions.IsEmpty())
        return;
    GVGTickMarks ticks;
    ticks.SetGraph(m_graph);
    const auto measuring = GVGComponentDraw::Measuring(ticks, DrawingDC(), m_window);
    ticks.SetPositionList(&positions);
    ticks.SetTickLength(netglass::TruncToInt(GetElementSize()));
    ticks.SetMinorTickCount(0);
    ticks.SetMajorColor(m_style.m_lineColor);
    ticks.m_drawEnabled = TRUE;
    ticks.Draw(DrawingDC(), m_window);
}

// The front face and the back wall are the same rectangle shifted by the depth offset, and
// together they fill the data area. For an area from (0, 0) to (400, 300) and an offset of (20,
// 10), the front face spans (0, 10) to (380, 300) and the back wall (20, 0) to (400, 290).
void GVGraphDisplay::Draw3DClassicAxes()
{
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    const POINT d = GetDepthOffset();
    const int e = netglass::TruncToInt(GetElementSize());
    const int axisStyle = GetAxisStyleCode();
    const bool right = HasClassicDepth(AxisStyleTraits(axisStyle)) && AxisStyleTraits(axisStyle).rightScale;
    // The front face; the back wall stands d behind it.
    const RECT f{m_dataArea.left, SatAdd(m_dataArea.top, d.y), SatAdd(m_dataArea.right, -std::int64_t{d.x}),
                 m_dataArea.bottom};
    const auto at = ClampedPoint;

    GVGClipGuard clip(m_graph);
    // The clip reaches past the area by the tick length and one pixel on the left, right and
    // bottom; a clip at the area's own edges would cut the tick marks off.
    m_graph->ClipToRect(ClampToInt(std::int64_t{f.left} - e - 1), SatAdd(m_dataArea.top, -1),
                        ClampToInt(std::int64_t{m_dataArea.right} + e + 1), ClampToInt(std::int64_t{f.bottom} + e + 1),
                        RGN_COPY);
    CBrush fill;
    GVGSelection select(dc);
    SelectAreaBrush(select, fill);
    // The pointer is used again for the walls after GetPen has supplied the grid pen, so it must
    // stay valid across that second call.
    CPen* line = GetPen(PS_SOLID, m_style.m_lineWidth, m_style.m_lineColor);
    select.Pen(line);

    // Equals the right edge of the data area. It is kept in 64 bits so that the tick length can be
    // added before clamping.
    const std::int64_t backRight = std::int64_t{f.right} + d.x;
    if (!HasFlag(GVGRAPH_FLAG_NO_Y_TICKS))
        for (const POINT& p : TickPoints(m_yTicks)) {
            if (right)
                DrawSegments(dc, {at(backRight, p.y), at(backRight + e, p.y)});
            else
                DrawSegments(dc, {at(f.left, p.y), at(std::int64_t{f.left} - e, p.y)});
        }
    if (!HasFlag(GVGRAPH_FLAG_NO_X_TICKS))
        for (const POINT& p : TickPoints(m_xTicks))
            DrawSegments(dc, {at(p.x, f.bottom), at(p.x, std::int64_t{f.bottom} + e)});

    select.Pen(GetPen(PS_SOLID, 1, m_style.m_auxColor));
    if (!HasFlag(GVGRAPH_FLAG_NO_Y_GRID))
        for (const POINT& p : TickPoints(m_yTicks)) {
            const std::int64_t y = p.y;
            // Across the back wall and down the side wall that stands behind the scale.
            const POINT leftGrid[3] = {at(f.left, y), at(std::int64_t{f.left} + d.x, y - d.y), at(backRight, y - d.y)};
            // Tick points of a right-hand scale lie on the back wall, so the line comes forward at
            // its end, while a left-hand one goes back at its start. With front left 0, back right
            // 400, offset (20, 10) and a tick at y 100, the right grid is (400, 100), (20, 100),
            // (0, 110) and the left one (0, 100), (20, 90), (400, 90).
            const POINT rightGrid[3] = {at(backRight, y), at(std::int64_t{f.left} + d.x, y), at(f.left, y + d.y)};
            dc->Polyline(right ? rightGrid : leftGrid, 3);
        }
    if (!HasFlag(GVGRAPH_FLAG_NO_X_GRID))
        for (const POINT& p : TickPoints(m_xTicks)) {
            // Runs back across the floor and then up the back wall. With the floor at 300, the
            // front top at 10 and the same offset, a tick at x 50 gives (50, 300), (70, 290), (70,
            // 0).
            const POINT grid[3] = {at(p.x, f.bottom), at(std::int64_t{p.x} + d.x, std::int64_t{f.bottom} - d.y),
                                   at(std::int64_t{p.x} + d.x, std::int64_t{f.top} - d.y)};
            dc->Polyline(grid, 3);
        }

    // The walls go over the grid.
    select.Pen(line);
    dc->Rectangle(ClampToInt(std::int64_t{f.left} + d.x), ClampToInt(std::int64_t{f.top} - d.y),
                  ClampToInt(backRight + 1), ClampToInt(std::int64_t{f.bottom} - d.y + 1));
    // The side wall joins the left edge of the front face to that of the back wall. The floor
    // below does the same for the bottom edges, so the two share the slanted line at the lower
    // left corner.
    const POINT leftWall[5] = {at(f.left, f.top), at(std::int64_t{f.left} + d.x, std::int64_t{f.top} - d.y),
                               at(std::int64_t{f.left} + d.x, std::int64_t{f.bottom} - d.y), at(f.left, f.bottom),
                               at(f.left, f.top)};
    dc->Polygon(leftWall, 5);
    const POINT floor[5] = {at(f.left, f.bottom), at(std::int64_t{f.left} + d.x, std::int64_t{f.bottom} - d.y),
                            at(backRight, std::int64_t{f.bottom} - d.y), at(f.right, f.bottom), at(f.left, f.bottom)};
    dc->Polygon(floor, 5);
}

// --- scatter scales and axes ---------------------------------------------------------------

void GVGraphDisplay::DrawScatterScales()
{
    // One display range with width is enough to go on; the method gives up when neither has any.
    if ((!ValueFrame::HasWidth(m_yDisplayRange, IsYLog()) && !ValueFrame::HasWidth(m_xDisplayRange, IsXLog())) ||
        !DrawsScales())
        return;
    const int axisStyle = GetAxisStyleCode();
    if (m_pXScale == nullptr)
        SetXScale(NewValueScale(IsXLog(), axisStyle == GVGRAPH_AXIS_SCATTER_DATE_X));
    if (m_pYScale == nullptr)
        SetYScale(NewValueScale(IsYLog(), axisStyle == GVGRAPH_AXIS_SCATTER_DATE_Y));
    ShareDataWindow();
    GVGDecimalScale* x = AsScale(m_pXScale.get());
    GVGDecimalScale* y = AsScale(m_pYScale.get());
    // Both scales are prepared before the switches below drop one, so a scale that is switched off
    // still carries the current range and text settings.
    if (x != nullptr)
        PrepareScatterScale(*x, m_xDisplayRange, m_xTicks);
    if (y != nullptr)
        PrepareScatterScale(*y, m_yDisplayRange, m_yTicks);
    if (HasFlag(GVGRAPH_FLAG_NO_X_SCALE))
        x = nullptr;
    if (HasFlag(GVGRAPH_FLAG_NO_Y_SCALE))
        y = nullptr;
    // The area before any shrinking. Label overhang is measured against it, so labels that stick
    // out past an already narrowed edge but still fit the original area cost nothing more.
    const RECT start = m_dataArea;
    const bool fixed = HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA);

    for (int pass = 0; pass < 2; ++pass) {
        if (pass > 0 && !KeepRoomForData())
            return;
        // Equal units make no sense on a logarithmic axis, so either log setting turns this off.
        // It runs in both passes because pass 0 changes the area's proportions afterwards.
        if (HasFlag(GVGRAPH_FLAG_EQUAL_SCALE) && !m_style.HasOption(GVGRAPH_OPTION_LOG_X) && !HasFlag(GVGRAPH_FLAG_LOG))
            EqualizeScatterScales(x, y);
        if (x != nullptr) {
            x->SetStart(m_dataArea.left, m_dataArea.bottom);
            x->SetEnd(m_dataArea.right, m_dataArea.bottom);
            const auto measuring = GVGComponentDraw::Measuring(*x, m_dc, m_window);
            x->m_horzMargin = GetElementSize() * kScaleMargin;
            CreateCategoryLabels(*x);
            const int n = netglass::TruncToInt(x->GetHorzMargin());
            x->ShowLabels(pass);
            x->Draw(m_dc, m_window);
            if (pass == 0 && !fixed) {
                const RECT r = x->GetBoundingRect();
                const std::int64_t k = netglass::RectHeight(r) + (std::int64_t{start.bottom} - m_dataArea.bottom) + n;
                if (k > 0)
                    m_dataArea.bottom = SatAdd(m_dataArea.bottom, -k);
                if (r.right > start.right)
                    m_dataArea.right = SatAdd(m_dataArea.right, -(std::int64_t{r.right} - start.right));
                if (r.left < start.left)
                    m_dataArea.left = SatAdd(m_dataArea.left, std::int64_t{start.left} - r.left);
            }
        }
        if (y != nullptr) {
            y->SetStart(m_dataArea.left, m_dataArea.bottom);
            y->SetEnd(m_dataArea.left, m_dataArea.top);
            const auto measuring = GVGComponentDraw::Measuring(*y, m_dc, m_window);
            y->m_horzMargin = GetElementSize() * kScaleMargin;
            y->CreateLabels();
            const int n = netglass::TruncToInt(y->GetHorzMargin());
            y->ShowLabels(pass);
            y->Draw(m_dc, m_window);
            if (pass == 0 && !fixed) {
                const RECT r = y->GetBoundingRect();
                const int left = ClampToInt(std::int64_t{start.left} + r.right - r.left + n);
                // The left edge takes the larger of the two demands, not their sum. From a start
                // of 10, value labels 30 wide and a margin of 4 ask for 44; if the category labels
                // have already moved the edge to 15, it goes to 44 and not to 49.
                if (left > m_dataArea.left)
                    m_dataArea.left = left;
                MakeRoomAbove(r);
            }
        }
    }
}

// Holds the settings that stay the same over both passes; start and end points follow the
// shrinking area and are set in each pass. Overlap avoidance is cleared here, and
// CreateCategoryLabels turns it on again for the horizontal scale unless free labels are chosen.
void GVGraphDisplay::PrepareScatterScale(GVGDecimalScale& scale, const CScale& range, CPtrList& ticks)
{
    scale.SetGraph(m_graph);
    SetScaleText(scale);
    scale.SetMinimum(range.m_min);
    scale.SetMaximum(range.m_max);
    scale.SetStep(0.0);
    scale.SetLabelSide(0);
    scale.SetStorePositions(TRUE);
    scale.SetAvoidOverlap(FALSE);
    scale.SetPositionList(&ticks);
    scale.SetFromMinimum();
}

// Makes one inch stand for the same number of value units on both axes, either by shrinking the
// data area or by widening a display range. Inches are used because the horizontal and vertical
// resolution of a device may differ.
void GVGraphDisplay::EqualizeScatterScales(GVGDecimalScale* x, GVGDecimalScale* y)
{
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    CDC* attribute = AttributeDC(dc);
    const double dpiX = attribute->GetDeviceCaps(LOGPIXELSX);
    const double dpiY = attribute->GetDeviceCaps(LOGPIXELSY);
    const double width = static_cast<double>(netglass::RectWidth(m_dataArea));
    const double height = static_cast<double>(netglass::RectHeight(m_dataArea));
    // Written as negated comparisons so that a NaN is rejected along with zero and negative
    // values, before anything is divided by them.
    if (!(dpiX > 0) || !(dpiY > 0) || !(width > 0) || !(height > 0))
        return;
    const double wX = width / dpiX;
    const double wY = height / dpiY;
    // Value units per inch. An area of 400 by 200 pixels at 100 dpi is 4 by 2 inches, so spans of
    // 40 and 10 give 10 and 5.
    const double rX = m_xDisplayRange.GetSpan() / wX;
    const double rY = m_yDisplayRange.GetSpan() / wY;
    if (!(rX > 0) || !(rY > 0))
        return;
    if (HasFlag(GVGRAPH_FLAG_FIXED_RANGE)) {
        // The data area gives up the excess of the axis that shows too little per inch.
        if (rX >= rY) {
            // With those numbers the height that fits is 10 / 10 * 100 = 100 pixels, so the excess
            // is 100 and each edge moves in by 50. An odd excess gives its extra pixel to the top,
            // so no pixel is lost in halving.
            const std::int64_t h = netglass::TruncToInt(m_yDisplayRange.GetSpan() / rX * dpiY + 0.5);
            const std::int64_t excess = netglass::RectHeight(m_dataArea) - h;
            m_dataArea.bottom = SatAdd(m_dataArea.bottom, -(excess / 2));
            m_dataArea.top = SatAdd(m_dataArea.top, excess - excess / 2);
        } else {
            const std::int64_t w = netglass::TruncToInt(m_xDisplayRange.GetSpan() / rY * dpiX + 0.5);
            const std::int64_t excess = netglass::RectWidth(m_dataArea) - w;
            m_dataArea.left = SatAdd(m_dataArea.left, excess / 2);
            m_dataArea.right = SatAdd(m_dataArea.right, -(excess - excess / 2));
        }
        return;
    }
    // Otherwise the axis that shows too little per inch shows more.
    const auto widen = [](CScale& display, CScale& value, double maximum, GVGDecimalScale* scale) {
        // The value range follows when its span equals that of the display range, and stays as it
        // is otherwise. The comparison must come before the display range is updated, since the
        // update changes one of the two spans.
        if (value.GetSpan() == display.GetSpan())
            value.Update(maximum);
        display.Update(maximum);
        // The scale received its maximum before the passes began, so it has to be told the new
        // one. It is null when switched off; the ranges are widened all the same.
        if (scale != nullptr)
            scale->SetMaximum(display.m_max);
    };
    // In the example above the vertical maximum becomes its minimum + 10 * 2, a span of 20 over 2
    // inches, which matches the 10 units per inch of the horizontal axis.
    if (rX >= rY)
        widen(m_yDisplayRange, m_yValueRange, m_yDisplayRange.m_min + rX * wY, y);
    else
        widen(m_xDisplayRange, m_xValueRange, m_xDisplayRange.m_min + rY * wX, x);
}

void GVGraphDisplay::DrawScatterAxes()
{
    // Both value ranges must have width before the frame is drawn, a stricter condition than the
    // one the scatter scales are drawn under.
    if (ValueFrame::HasWidth(m_yValueRange, IsYLog()) && ValueFrame::HasWidth(m_xValueRange, IsXLog()))
        DrawClassicAxes();
}
