// The scales of the oblique 3D layouts (platform and stage) and of the horizontal chart types.
// Both are laid out twice: a hidden pass that shrinks the data area until the labels fit, and
// a drawn pass.
//
// Platform and stage: a value scale standing at the front corner with the face's height, a
// row of group labels under the data area (one under each group's front block) and a row of
// index labels along the diagonal that the blocks recede on. Horizontal charts: an index scale
// standing on the left edge and a value scale lying along the bottom.
#include <algorithm>
#include <cstdint>

#include "chart/components/ComponentDraw.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphException.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DateScale.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/LogScale.h"
#include "chart/text/TextState.h"
#include "core/Numeric.h"
#include "gdi/DC.h"
#include "gdi/GdiObjectData.h"

namespace {

using netglass::ClampToInt;

constexpr int kRowGap = 5;        // between the data area and the group row
constexpr int kIndexRowGap = 10;  // between the blocks and the index row

using netglass::SatAdd;

bool IsEmptyRect(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// A scale's distance from its line in whole pixels. It follows the display's element size,
// which an archive or a template may give as NaN or far beyond any device: NaN counts as no
// distance, and a size beyond the int range as the end of it.
int MarginPixels(GVGraphComponent& scale) { return netglass::TruncToInt(scale.GetHorzMargin()); }

// The scale held in a slot when it is of class T, else a new one from make, which the display
// takes in its place; a scale of another class is never used as a T.
template <class T, class Make>
T* ScaleOfClass(GVGraphLabelBlock* held, void (GVGDisplayBase::*set)(GVGraphLabelBlock*), GVGDisplayBase& display,
                Make make)
{
    if (auto* scale = dynamic_cast<T*>(held))
        return scale;
    T* made = make();
    (display.*set)(made);
    return made;
}

// A plain label row: a label block and not one of the scales built on it, which make labels
// of their own.
GVGraphLabelBlock* RowOf(GVGraphLabelBlock* held, void (GVGDisplayBase::*set)(GVGraphLabelBlock*),
                         GVGDisplayBase& display)
{
    if (held != nullptr && held->GetRuntimeClass() == RUNTIME_CLASS(GVGraphLabelBlock))
        return held;
    auto* made = new GVGraphLabelBlock;
    (display.*set)(made);
    return made;
}

}  // namespace

// --- platform and stage --------------------------------------------------------------------

void GVGraphDisplay::DrawPlatformScales()
{
    CDC* dc = DrawingDC();
    if (dc == nullptr || m_graph == nullptr || m_groupCount < 1 || m_indexCount <= 0 ||
        !ValueFrame::HasWidth(m_yValueRange, IsYLog()) || !DrawsScales())
        return;
    GVGTextState text(dc);
    text.Font(&m_font);
    const bool log = HasFlag(GVGRAPH_FLAG_LOG);
    GVGDecimalScale* values = ScaleOfClass<GVGDecimalScale>(m_pYScale.get(), &GVGDisplayBase::SetYScale, *this, [log] {
        return log ? new GVGLogScale : new GVGDecimalScale;
    });
    GVGraphLabelBlock* groups = RowOf(m_pXScale.get(), &GVGDisplayBase::SetXScale, *this);
    GVGraphLabelBlock* indices = RowOf(m_pLabelBlock.get(), &GVGDisplayBase::SetLabelBlock, *this);
    ShareDataWindow();
    // The rows are set up for both passes of their layout, and given back when the scales end.
    const auto groupRow = GVGComponentDraw::Measuring(*groups, m_dc, m_window);
    const auto indexRow = GVGComponentDraw::Measuring(*indices, m_dc, m_window);
    try {
        for (int pass = 0; pass < 2; ++pass) {
            // Labels that leave the blocks no room end the scales as data below zero does.
            if (pass > 0 && !KeepRoomForData())
                ThrowGraphException(GVGraphException::kLabelsLeaveNoArea);
            int offset = 0;
            const RECT face = PlacedFaceRect(&offset);
            values->ShowLabels(pass);
            // Platform scales cannot show data below zero; the drawers turn such a chart into
            // bars, and its scales stop here.
            if (m_yValueRange.m_min < 0.0)
                ThrowGraphException(GVGraphException::kLabelsLeaveNoArea);
            if (!HasFlag(GVGRAPH_FLAG_NO_Y_SCALE))
                LayOutPlatformValues(*values, pass, face, offset);
            if (!HasFlag(GVGRAPH_FLAG_NO_GROUP_SCALE))
                LayOutGroupRow(*groups, pass, face);
            if (!HasFlag(GVGRAPH_FLAG_NO_X_SCALE))
                LayOutIndexRow(*indices, pass, face, offset);
        }
    } catch (GVGraphException* e) {
        // A row that finds no room for its labels ends the scales of this draw; what they drew
        // stays. The blocks' own draws have given back their clips and draw states.
        if (e->m_code != GVGraphException::kLabelsLeaveNoArea)
            throw;
        e->Delete();
    }
}

void GVGraphDisplay::LayOutPlatformValues(GVGDecimalScale& scale, int pass, const RECT& face, int offset)
{
    const bool southEast = IsSouthEastLayout();
    const RECT& a = m_dataArea;
    scale.SetGraph(m_graph);
    {
        // Set up for this pass only: the room below is measured in the scale's stored units.
        const auto measuring = GVGComponentDraw::Measuring(scale, m_dc, m_window);
        scale.SetMinimum(m_yValueRange.m_min);
        scale.SetMaximum(m_yValueRange.m_max);
        SetScaleText(scale);
        scale.m_horzMargin = GetElementSize() * kScaleMargin;
        scale.SetStep(0.0);
        scale.SetStorePositions(TRUE);
        scale.SetPositionList(&m_yTicks);
        scale.SetFromMinimum();
        const int x = southEast ? a.right : a.left;
        scale.SetStart(x, a.bottom);
        scale.SetEnd(x, SatAdd(a.bottom, -netglass::RectHeight(face)));
        scale.SetLabelSide(southEast ? 1 : 0);
        scale.CreateLabels();
        scale.Draw(m_dc, m_window);
    }
    if (pass != 0 || HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA))
        return;
    // The labels need room beside the front corner beyond the blocks' offset.
    const std::int64_t need = std::int64_t{MarginPixels(scale)} + netglass::RectWidth(scale.GetBoundingRect()) - offset;
    if (need > 0) {
        if (southEast)
            m_dataArea.right = SatAdd(m_dataArea.right, -need);
        else
            m_dataArea.left = SatAdd(m_dataArea.left, need);
    }
    MakeRoomAbove(scale.GetBoundingRect());
}

int GVGraphDisplay::RowLabelCount(int places) const
{
    // An area far larger than any device (a display rectangle from a template) has no more
    // places to tell apart than the largest device shows, as a scale has no more labels.
    const std::int64_t pixels = std::min<std::int64_t>(std::max<std::int64_t>(netglass::RectWidth(m_dataArea), 0) +
                                                           std::max<std::int64_t>(netglass::RectHeight(m_dataArea), 0),
                                                       netglass::gdi::kMaxBitmapSide);
    return ClampToInt(std::clamp<std::int64_t>(places, 0, pixels + 1));
}

void GVGraphDisplay::PrepareLabelRow(GVGraphLabelBlock& row, bool refresh, int count,
                                     const std::function<CString(int)>& text)
{
    row.SetGraph(m_graph);
    // A row without labels has no texts of the caller's to keep, so it takes its texts even
    // when the display is not modified: a row a caller installs, or one made between two
    // draws of unchanged data, would otherwise draw no labels at all.
    if (refresh || row.GetLabelCount() == 0) {
        const int id = m_graph->GetAnnotationId();
        for (int i = 0; i < count; ++i)
            row.SetLabelText(text(i), i, id);
        while (row.GetLabelCount() > count)
            row.DeleteLastLabel();
    }
    SetScaleText(row);
    row.m_horzMargin = GetElementSize() * kScaleMargin;
    row.SetStorePositions(TRUE);
    row.SetAvoidOverlap(TRUE);
}

void GVGraphDisplay::LayOutGroupRow(GVGraphLabelBlock& row, int pass, const RECT& face)
{
    const bool southEast = IsSouthEastLayout();
    // One label for each group's place in the order in which the blocks stand; a place of a
    // group the chart lacks gets an empty label. So does a hidden group's: it keeps its place
    // with an empty label, as on the index scale, rather than failing the whole row and with
    // it the chart.
    const int count = RowLabelCount(m_groupCount);
    std::vector<int> bySlot(static_cast<size_t>(count), -1);
    for (const PaintedGroup& painted : GroupsByAverage())
        if (painted.slot < count)
            bySlot[static_cast<size_t>(painted.slot)] = painted.group;
    PrepareLabelRow(row, m_modified || !HasFlag(GVGRAPH_FLAG_DATA_ORDER), count, [&](int j) {
        const int group = bySlot[static_cast<size_t>(j)];
        return group >= 0 ? ShownGroupText(*m_graph, group, 1) : CString();
    });
    row.SetPositionList(&m_xTicks);
    row.SetMoveFactors(0, 1);
    const RECT& a = m_dataArea;
    // Each label under the middle of its group's front block.
    const std::int64_t h = netglass::RectWidth(face) / m_groupCount / 2;
    const int y = SatAdd(a.bottom, kRowGap);
    if (southEast) {
        row.SetLabelAnchor(4);
        row.SetLabelAngle(90);
        row.SpaceLabels(SatAdd(a.right, -h), y, SatAdd(a.right, h - netglass::RectWidth(face)), y);
    } else {
        row.SetLabelAnchor(0);
        row.SetLabelAngle(270);
        row.SpaceLabels(SatAdd(a.left, h), y, SatAdd(a.left, netglass::RectWidth(face) - h), y);
    }
    row.ShowLabels(pass);
    row.Draw(m_dc, m_window);
    if (pass == 0 && !HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA))
        m_dataArea.bottom = SatAdd(m_dataArea.bottom, -netglass::RectHeight(row.GetBoundingRect()));
}

void GVGraphDisplay::LayOutIndexRow(GVGraphLabelBlock& row, int pass, const RECT& face, int offset)
{
    const bool southEast = IsSouthEastLayout();
    const int id = m_graph->GetAnnotationId();
    PrepareLabelRow(row, m_modified, RowLabelCount(m_indexCount), [&](int i) {
        return m_graph->GetData(m_resolvedFirstIndex + i, m_resolvedFirstGroup)->GetAnnotation(id);
    });
    row.SetPositionList(&m_zTicks);
    row.SetMoveFactors(1, 0);
    const RECT& a = m_dataArea;
    // Blocks stand between index positions, the rooftop's points on them.
    const int graphStyle = GetGraphStyleCode();
    const bool onPoints = graphStyle == GVGRAPH_STYLE_ROOFTOP || graphStyle == GVGRAPH_STYLE_RIBBON;
    const std::int64_t q = onPoints ? 0 : (std::int64_t{a.bottom} - face.bottom) / m_indexCount / 2;
    const std::int64_t edge = southEast ? std::int64_t{a.right} - face.right : std::int64_t{face.left} - a.left;
    const std::int64_t n = onPoints ? 0 : edge / m_indexCount / 2;
    const int top = SatAdd(face.bottom, q);
    const int bottom = SatAdd(a.bottom, -q);
    if (southEast) {
        row.SetLabelAnchor(3);
        row.SpaceLabels(SatAdd(a.left, std::int64_t{offset} + n - kIndexRowGap), top,
                        SatAdd(a.right, -netglass::RectWidth(face) - offset - n - kIndexRowGap), bottom);
    } else {
        row.SetLabelAnchor(1);
        row.SpaceLabels(SatAdd(a.right, -n - offset + kIndexRowGap), top,
                        SatAdd(face.right, n + offset + a.left - face.left + kIndexRowGap), bottom);
    }
    row.ShowLabels(pass);
    row.Draw(m_dc, m_window);
    if (pass != 0 || HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA))
        return;
    const RECT r = row.GetBoundingRect();
    if (IsEmptyRect(r))
        return;
    if (southEast && r.left < m_dataArea.left)
        m_dataArea.left = SatAdd(m_dataArea.left, std::int64_t{m_dataArea.left} - r.left);
    else if (!southEast && r.right > m_dataArea.right)
        m_dataArea.right = SatAdd(m_dataArea.right, -(std::int64_t{r.right} - m_dataArea.right));
}

// --- horizontal charts -----------------------------------------------------------------------

void GVGraphDisplay::DrawHorizontalScales()
{
    if (m_graph == nullptr || !ValueFrame::HasWidth(m_yValueRange, IsYLog()) || !DrawsScales())
        return;
    const int graphStyle = GetGraphStyleCode();
    const int axisStyle = GetAxisStyleCode();
    const bool log = HasFlag(GVGRAPH_FLAG_LOG);
    const bool dates = AxisStyleTraits(axisStyle).dates == GVDateAxis::Values;
    GVGDecimalScale* indices = ScaleOfClass<GVGIndexScale>(m_pXScale.get(), &GVGDisplayBase::SetXScale, *this,
                                                           [] { return new GVGIndexScale; });
    GVGDecimalScale* values = ScaleOfClass<GVGDecimalScale>(m_pYScale.get(), &GVGDisplayBase::SetYScale, *this,
                                                            [=] { return AsScale(NewValueScale(log, dates)); });
    ShareDataWindow();
    indices->SetGraph(m_graph);
    values->SetGraph(m_graph);
    const bool depth = GraphStyleTraits(graphStyle).depth == GVDepth::Horizontal ||
                       AxisStyleTraits(axisStyle).depth == GVDepth::Horizontal;
    const POINT d = depth ? GetDepthOffset() : POINT{0, 0};
    const bool fixed = HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA);
    std::int64_t indexWidth = 0;

    for (int pass = 0; pass < 2; ++pass) {
        if (pass > 0 && !KeepRoomForData())
            return;
        if (!HasFlag(GVGRAPH_FLAG_NO_X_SCALE)) {
            const RECT& a = m_dataArea;
            LayOutIndexScale(*indices, pass, &m_yTicks, {a.left, a.bottom}, {a.left, SatAdd(a.top, d.y)}, false,
                             LabelForm::kScaleOwn);
            const RECT r = indices->GetBoundingRect();
            if (pass == 0 && !fixed) {
                indexWidth = netglass::RectWidth(r);
                m_dataArea.left = SatAdd(m_dataArea.left, indexWidth + MarginPixels(*indices));
                MakeRoomAbove(r);
            }
        }
        if (!HasFlag(GVGRAPH_FLAG_NO_Y_SCALE)) {
            const RECT& a = m_dataArea;
            LayOutValueScale(*values, pass, &m_xTicks, {a.left, a.bottom},
                             {SatAdd(a.right, -std::int64_t{d.x}), a.bottom}, 0,
                             graphStyle == GVGRAPH_STYLE_STRATA_HBAR_PERCENT, true);
            const RECT r = values->GetBoundingRect();
            if (pass == 0 && !fixed) {
                m_dataArea.bottom = SatAdd(m_dataArea.bottom, -(netglass::RectHeight(r) + MarginPixels(*values)));
                if (IsEmptyRect(r))
                    continue;
                if (r.right > m_dataArea.right)
                    m_dataArea.right = SatAdd(m_dataArea.right, -(std::int64_t{r.right} - m_dataArea.right));
                const std::int64_t left = std::int64_t{m_dataArea.left} - r.left;
                if (left > indexWidth)
                    m_dataArea.left = SatAdd(m_dataArea.left, left - indexWidth);
            }
        }
    }
}
