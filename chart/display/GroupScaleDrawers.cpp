// The scales of the displays that put one bar or row per group: a group scale labelled with
// the groups' texts along the category axis and a value scale along the other, measured once
// and then drawn, with the data area shrunk to make room for their labels.
#include <cstdint>

#include "chart/components/ComponentDraw.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GroupScale.h"
#include "chart/scales/IndexScale.h"
#include "core/Numeric.h"

namespace {

using netglass::ClampToInt;
using netglass::SatAdd;
using netglass::TruncToInt;

bool IsDateAxis(int axisStyle) { return AxisStyleTraits(axisStyle).dates == GVDateAxis::Values; }

bool HasDepth(int axisStyle) { return AxisStyleTraits(axisStyle).depth == GVDepth::Horizontal; }

}  // namespace

void GVGraphDisplay::DrawHorizontalGroupScales()
{
    if (!ValueFrame::HasWidth(m_yValueRange, IsYLog()) || !DrawsScales())
        return;
    const int axisStyle = GetAxisStyleCode();
    if (m_pXScale == nullptr)
        SetXScale(new GVGGroupScale);
    if (m_pYScale == nullptr)
        SetYScale(NewValueScale(HasFlag(GVGRAPH_FLAG_LOG), IsDateAxis(axisStyle)));
    DrawRowScales(GVGRAPH_FLAG_NO_GROUP_SCALE, HasDepth(axisStyle) ? GetDepthOffset() : POINT{0, 0},
                  GetGraphStyleCode() == GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT);
}

void GVGraphDisplay::DrawRowScales(int rowScaleOff, POINT depth, bool percent)
{
    for (GVGraphLabelBlock* scale : {m_pXScale.get(), m_pYScale.get()})
        scale->SetGraph(m_graph);
    ShareDataWindow();
    GVGDecimalScale* rows = HasFlag(rowScaleOff) ? nullptr : AsScale(m_pXScale.get());
    GVGDecimalScale* values = HasFlag(GVGRAPH_FLAG_NO_Y_SCALE) ? nullptr : AsScale(m_pYScale.get());
    const bool fixed = HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA);

    for (int pass = 0; pass < 2; ++pass) {
        if (pass > 0 && !KeepRoomForData())
            return;
        const RECT& a = m_dataArea;
        std::int64_t rowLabelsWidth = 0;
        if (rows != nullptr) {
            LayOutGroupScale(*rows, pass, &m_yTicks, {a.left, a.bottom}, {a.left, SatAdd(a.top, depth.y)}, false);
            const RECT b = rows->GetBoundingRect();
            if (pass == 0 && !fixed) {
                rowLabelsWidth = netglass::RectWidth(b) + TruncToInt(rows->GetHorzMargin());
                m_dataArea.left = SatAdd(m_dataArea.left, rowLabelsWidth);
                MakeRoomAbove(b);
            }
        }
        if (values != nullptr) {
            LayOutValueScale(*values, pass, &m_xTicks, {a.left, a.bottom},
                             {SatAdd(a.right, -std::int64_t{depth.x}), a.bottom}, 0, percent, true);
            if (pass == 0 && !fixed)
                MakeRoomBelow(values->GetBoundingRect(), TruncToInt(values->GetHorzMargin()), rowLabelsWidth);
        }
    }
}

void GVGraphDisplay::LayOutGroupScale(GVGDecimalScale& scale, int pass, CPtrList* ticks, POINT start, POINT end,
                                      bool fixedLayout)
{
    const auto measuring = GVGComponentDraw::Measuring(scale, m_dc, m_window);
    scale.SetLabelStyle(HasFlag(GVGRAPH_FLAG_MOVE_X_LABELS) ? GVLabelStyle::kMoveOverlapping
                                                            : GVLabelStyle::kHideOverlapping);
    SetScaleText(scale);
    // The labels name the groups this display plots, each in the middle of its bar or row.
    scale.m_firstGroup = m_firstGroup;
    scale.m_lastGroup = m_lastGroup;
    scale.m_modified = TRUE;
    if (auto* groups = dynamic_cast<GVGIndexScale*>(&scale))
        groups->SetPointAligned(FALSE);
    scale.SetStorePositions(TRUE);
    scale.SetPositionList(ticks);
    scale.SetStart(start.x, start.y);
    scale.SetEnd(end.x, end.y);
    scale.SetStep(0.0);
    scale.SetFromMinimum();
    scale.SetLabelSide(0);
    scale.m_horzMargin = GetElementSize() * kScaleMargin;
    if (fixedLayout)
        CreateCategoryLabels(scale);
    else
        scale.CreateLabels();
    scale.ShowLabels(pass);
    scale.Draw(m_dc, m_window);
}

void GVGraphDisplay::MakeRoomBelow(const RECT& labels, int margin, std::int64_t leftTaken)
{
    m_dataArea.bottom = SatAdd(m_dataArea.bottom, -(netglass::RectHeight(labels) + margin));
    // A scale without labels reports the empty box at the origin; it has no box to keep
    // clear, and taking it for one would move the left edge right by its distance from the
    // origin, shrinking the data area for labels that do not exist.
    if (labels.left == 0 && labels.top == 0 && labels.right == 0 && labels.bottom == 0)
        return;
    if (labels.right > m_dataArea.right)
        m_dataArea.right = SatAdd(m_dataArea.right, -(std::int64_t{labels.right} - m_dataArea.right));
    const std::int64_t overLeft = std::int64_t{m_dataArea.left} - labels.left - leftTaken;
    if (overLeft > 0)
        m_dataArea.left = SatAdd(m_dataArea.left, overLeft);
}
