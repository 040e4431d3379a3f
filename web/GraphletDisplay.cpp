#include "web/GraphletDisplay.h"

#include "chart/scales/DecimalScale.h"
#include "core/Numeric.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// A step the decimal scale divides by ten until it fits the span: small ranges step by whole
// numbers.
constexpr double kCoarseStep = 100.0;
constexpr int kSmallMaximum = 10;

}  // namespace

CGraphletDisplay::CGraphletDisplay(int nMaxValue) : m_nMaxValue(nMaxValue) {}

CGraphletDisplay::~CGraphletDisplay() = default;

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

void CGraphletDisplay::PrepareWholeNumbers(GVGDecimalScale& scale)
{
    if (m_nMaxValue < kSmallMaximum)
        scale.SetStep(kCoarseStep);
    scale.SetFormat("%.f");
    scale.m_vertMargin = std::max(1, netglass::TruncToInt(GetElementSize()));
}

void CGraphletDisplay::DrawClassicScales()
{
    if (m_yValueRange.m_max == 0.0 && m_yValueRange.m_min == 0.0)
        return;
    if (!DrawsScales())
        return;
    MakeColumnScales(false);
    // Only the plain decimal scale counts whole steps up from the minimum; the log and date
    // scales label by their own rules, and the XY styles draw over the display range instead.
    const GVGraphLabelBlock& yKind = *m_pYScale;
    const bool yShown = !HasFlag(GVGRAPH_FLAG_NO_Y_SCALE);
    if (m_nMaxValue < kSmallMaximum && yShown && typeid(yKind) == typeid(GVGDecimalScale) &&
        !IsXYStyle(GetGraphStyleCode()))
        WidenToWholeNumbers();
    if (GVGDecimalScale* y = AsScale(m_pYScale.get()); y != nullptr && yShown)
        PrepareWholeNumbers(*y);
    // Index labels turned on their points one element size from the axis, the value scale's
    // own margin, and the data area giving up the label bands alone.
    static constexpr ClassicScaleRules kRules{
        .indexLabels = LabelForm::kTurned,
        .indexMargin = 1.0,
        .valueMargin = std::nullopt,
        .labelBandsOnly = true,
    };
    LayOutColumnScales(false, kRules);
}
