#include "web/GraphletDisplay.h"

#include "chart/DateScale.h"
#include "chart/DecimalScale.h"
#include "chart/IndexScale.h"
#include "chart/LogScale.h"
#include "core/Numeric.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

constexpr double kXLabelRotation = 90.0;
constexpr int kXLabelAnchor = 3;
// A step the decimal scale divides by ten until it fits the span: small ranges step by whole
// numbers.
constexpr double kCoarseStep = 100.0;
constexpr int kSmallMaximum = 10;
constexpr int kDefaultDepth = 10;

// The label style of a scale: overlapping labels moved aside where the display asks for it,
// else hidden.
int OverlapLabelStyle(bool bMove)
{
    return bMove ? GVGraphLabelBlock::kMoveOverlapping : GVGraphLabelBlock::kHideOverlapping;
}

}  // namespace

CGraphletDisplay::CGraphletDisplay(int nMaxValue) : m_nMaxValue(nMaxValue) {}

CGraphletDisplay::~CGraphletDisplay() = default;

void CGraphletDisplay::PlaceXScale(GVGDecimalScale& scale, BOOL bShow, int pointAligned)
{
    scale.BeginDraw(m_dc, m_window);
    const int left = m_dataArea.left;
    const int right = m_dataArea.right;
    const int bottom = m_dataArea.bottom;
    if (auto* index = dynamic_cast<GVGIndexScale*>(&scale))
        index->SetPointAligned(pointAligned);
    scale.SetLabelStyle(OverlapLabelStyle(HasFlag(GVGRAPH_FLAG_MOVE_X_LABELS)));
    scale.SetStorePositions(TRUE);
    scale.SetPositionList(&m_xTicks);
    SetScaleText(scale);
    scale.m_firstIndex = m_firstIndex;
    scale.m_lastIndex = m_lastIndex;
    scale.m_modified = TRUE;
    scale.SetStep(0.0);
    scale.SetStart(left, bottom);
    scale.SetEnd(right, bottom);
    scale.SetLabelSide(0);
    scale.m_horzMargin = GetElementSize();
    // The labels' defaults. The scale's own orientation (its style lacks the fixed-orientation
    // bit) then turns each label upright along the axis' normal and hangs it from the middle of
    // its text's end (anchor 4), centred on its point; anchor 3 would put the turned text's
    // corner on the point and leave the label half a text height beside it.
    scale.GetStyle()->m_rotation = kXLabelRotation;
    scale.m_anchor = kXLabelAnchor;
    scale.CreateLabels();
    scale.SetAvoidOverlap(TRUE);
    scale.ShowLabels(bShow);
    scale.Draw(m_dc, m_window);
    if (bShow || HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA))
        return;
    const RECT r = scale.GetBoundingRect();
    m_dataArea.bottom -= r.bottom - r.top;
    if (r.right > m_dataArea.right)
        m_dataArea.right -= r.right - m_dataArea.right;
    if (r.left < m_dataArea.left)
        m_dataArea.left += m_dataArea.left - r.left;
}

void CGraphletDisplay::PlaceYScale(GVGDecimalScale& scale, BOOL bShow)
{
    scale.SetLabelStyle(OverlapLabelStyle(HasFlag(GVGRAPH_FLAG_MOVE_Y_LABELS)));
    SetScaleText(scale);
    scale.SetMinimum(m_yValueRange.m_min);
    scale.SetMaximum(m_yValueRange.m_max);
    if (m_nMaxValue < kSmallMaximum)
        scale.SetStep(kCoarseStep);
    scale.BeginDraw(m_dc, m_window);

    const int axis = GetAxisStyleCode();
    int x = m_dataArea.left;
    int lower = m_dataArea.bottom;
    int upper = m_dataArea.top;
    int side = 0;
    if (axis == GVGRAPH_AXIS_CLASSIC_RIGHT || axis == GVGRAPH_AXIS_DATE_RIGHT) {
        x = m_dataArea.right;
        side = 1;
    } else if (axis == GVGRAPH_AXIS_DATE_3D_RIGHT) {
        const int depth = HasFlag(GVGRAPH_FLAG_USER_SIZES) ? netglass::TruncToInt(m_style.m_sizeZ) : kDefaultDepth;
        x = m_dataArea.right + depth;
        lower = m_dataArea.bottom - depth;
        upper = m_dataArea.top - depth;
        side = 1;
    }
    scale.SetLabelSide(side);
    scale.SetStorePositions(TRUE);
    scale.SetPositionList(&m_yTicks);
    scale.SetStart(x, lower);
    scale.SetEnd(x, upper);
    scale.SetFromMinimum();
    scale.m_vertMargin = std::max(1, netglass::TruncToInt(GetElementSize()));
    scale.SetFormat("%.f");
    scale.CreateLabels();
    const int margin = netglass::TruncToInt(scale.GetHorzMargin());
    scale.ShowLabels(bShow);
    scale.Draw(m_dc, m_window);
    if (bShow || HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA))
        return;
    const RECT r = scale.GetBoundingRect();
    const int width = r.right - r.left;
    if (axis == GVGRAPH_AXIS_CLASSIC)
        m_dataArea.left += width + margin;
    else if (axis == GVGRAPH_AXIS_CLASSIC_RIGHT || axis == GVGRAPH_AXIS_CLASSIC_3D_RIGHT)
        m_dataArea.right -= width + margin;
    else
        m_dataArea.left += width;
}

void CGraphletDisplay::WidenToWholeNumbers()
{
    CScale& range = m_yValueRange;
    if (!std::isfinite(range.m_min) || !std::isfinite(range.m_max))
        return;
    range.Update(std::floor(range.m_min));
    if (range.GetSpan() < 1.0)
        range.Update(range.m_min + 1.0);
    m_ySpan = range.GetSpan();
}

void CGraphletDisplay::DrawClassicScales()
{
    if (m_yValueRange.m_max == 0.0 && m_yValueRange.m_min == 0.0)
        return;
    if ((m_style.m_flags & 0xF0) == 0)
        return;
    if (!m_pXScale)
        m_pXScale = std::make_unique<GVGIndexScale>();
    if (!m_pYScale) {
        const int axis = GetAxisStyleCode();
        if (HasFlag(GVGRAPH_FLAG_LOG))
            m_pYScale = std::make_unique<GVGLogScale>();
        else if (axis >= GVGRAPH_AXIS_DATE && axis <= GVGRAPH_AXIS_DATE_3D_RIGHT)
            m_pYScale = std::make_unique<GVGDateScale>();
        else
            m_pYScale = std::make_unique<GVGDecimalScale>();
    }
    // Only the plain decimal scale counts whole steps up from the minimum; the log and date
    // scales label by their own rules, and the XY styles draw over the display range instead.
    const GVGraphLabelBlock& yKind = *m_pYScale;
    if (m_nMaxValue < kSmallMaximum && !HasFlag(GVGRAPH_FLAG_NO_Y_SCALE) && typeid(yKind) == typeid(GVGDecimalScale) &&
        !IsXYStyle(GetGraphStyleCode()))
        WidenToWholeNumbers();
    const int pointAligned = LabelsOnPoints(GetGraphStyleCode()) ? 1 : 0;
    m_pXScale->SetGraph(m_graph);
    m_pYScale->SetGraph(m_graph);
    // The scales the display holds are decimal scales or built on them.
    auto* xScale = dynamic_cast<GVGDecimalScale*>(m_pXScale.get());
    auto* yScale = dynamic_cast<GVGDecimalScale*>(m_pYScale.get());
    for (BOOL pass = FALSE; pass <= TRUE; ++pass) {
        if (xScale != nullptr && !HasFlag(GVGRAPH_FLAG_NO_X_SCALE))
            PlaceXScale(*xScale, pass, pointAligned);
        if (yScale != nullptr && !HasFlag(GVGRAPH_FLAG_NO_Y_SCALE))
            PlaceYScale(*yScale, pass);
    }
}
