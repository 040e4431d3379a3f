/*
 * Turns a numeric range into text labels along a line. CreateLabels first asks LabelLineLength
 * whether there is anything to build, then selects the font, chooses a step and fills the labels
 * one by one through LabelAt and PlaceLabel. FinishLabels must come last, since it removes
 * leftovers, turns what remains and derives the tick points from the final label positions. Labels
 * stay between draws and are refilled rather than made anew.
 */
#include "chart/scales/DecimalScale.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/data/Graph.h"
#include "chart/scales/DecimalSteps.h"
#include "chart/scales/ScaleFormat.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/Angles.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGDecimalScale, GVGraphLabelBlock, VERSIONABLE_SCHEMA | 1)

namespace {

using netglass::kHalfPi;
using netglass::kRadiansToDegrees;
using netglass::kTwoPi;

// Below this part of a step a value is taken for a zero carrying rounding noise.
constexpr double kZeroPart = 0.0001;
constexpr const char* kNumberFormat = " %g ";
constexpr const char* kPercentFormat = " %.0f%% ";
// Labels anchored at the middle of their left or right edge, so that they stand beside the
// line on the label side.
constexpr int kAnchorAwayOnSide1 = GVAnchor::kLeftMiddle;
constexpr int kAnchorAwayOnSide0 = GVAnchor::kRightMiddle;

// The component the chart is drawing shows percentages: a data display of the vertical
// percentage strata bars, or any component of the other percentage strata bar styles.
bool DrawsPercentages(GVGraph* graph)
{
    GVGraphComponent* current = graph != nullptr ? graph->GetCurrentComponent() : nullptr;
    if (current == nullptr)
        return false;
    const int style = current->GetStyle()->GraphStyleCode();
    if (current->GetKindId() == GVGraphComponent::kDisplay && style == GVGRAPH_STYLE_STRATA_VBAR_PERCENT)
        return true;
    return style == GVGRAPH_STYLE_STRATA_HBAR_PERCENT || style == GVGRAPH_STYLE_STRATA_VBAR_GROUP_PERCENT ||
           style == GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT;
}

}  // namespace

GVGDecimalScale::GVGDecimalScale()
{
    m_avoidOverlap = FALSE;
    m_style.m_rotation = 0.0;
    m_kindId = kDecimalScale;
}

GVGDecimalScale::~GVGDecimalScale() { DeleteAllLabels(); }

void GVGDecimalScale::Serialize(CArchive& ar)
{
    GVGraphLabelBlock::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_fromMinimum << static_cast<int>(m_start.x) << static_cast<int>(m_start.y) << static_cast<int>(m_end.x)
           << static_cast<int>(m_end.y);
        ar << m_minimum << m_maximum << m_step;
        ar << m_labelSide << m_format;
        return;
    }
    int sx = 0;
    int sy = 0;
    int ex = 0;
    int ey = 0;
    // The fields are read in the order the storing branch writes them; the points pass through int
    // locals to match their 4-byte form.
    ar >> m_fromMinimum >> sx >> sy >> ex >> ey;
    m_start = POINT{sx, sy};
    m_end = POINT{ex, ey};
    ar >> m_minimum >> m_maximum >> m_step;
    ar >> m_labelSide >> m_format;
}

// The margin starts as a horizontal vector and is turned a quarter turn to one side of the line's
// angle. PlaceLabel adds this offset and FinishLabels takes it off again, so both need the same
// value.
POINT GVGDecimalScale::GetTickOffset()
{
    const int margin = netglass::TruncToInt(GetHorzMargin());
    double angle = GetLineAngle(m_start.x, m_start.y, m_end.x, m_end.y);
    angle += m_labelSide == 0 ? -kHalfPi : kHalfPi;
    POINT offset{0, 0};
    RotatePoint(&offset, margin, 0, angle, TRUE);
    return offset;
}

void GVGDecimalScale::OrientLabels()
{
    // fmod keeps the sign, so a negative result gets a full turn: a line angle of -180 degrees
    // gives -90, then 270. At angle 0 the normal is 90 degrees and the move factors are about (0,
    // 1) for side 0 and (0, -1) for side 1.
    double normal = std::fmod(GetLineAngle(m_start.x, m_start.y, m_end.x, m_end.y) + kHalfPi, kTwoPi);
    if (normal < 0.0)
        normal += kTwoPi;
    if (!m_style.HasFlag(GVScaleFlag::kFixedOrientation)) {
        SetLabelAngle(normal * kRadiansToDegrees);
        SetLabelAnchor(m_labelSide == 1 ? kAnchorAwayOnSide1 : kAnchorAwayOnSide0);
    } else {
        SetLabelAngle(m_style.m_rotation);
        SetLabelAnchor(m_anchor);
    }
    // Away from the line on the label side: the direction of the tick offset for side 0,
    // the opposite one for side 1.
    if (m_labelSide == 1)
        SetMoveFactors(std::cos(normal), -std::sin(normal));
    else
        SetMoveFactors(-std::cos(normal), std::sin(normal));
}

void GVGDecimalScale::TidyExponent(CString& text)
{
    std::string s = text.Str();
    netglass::TidyExponentText(s);
    text = CString(std::move(s));
}

GVGraphLabel* GVGDecimalScale::LabelAt(int index)
{
    if (index < GetLabelCount())
        return GetLabel(index);
    // The unique_ptr keeps ownership until the block has accepted the label, so a refused one is
    // freed on return and CreateLabels stops with the labels it has.
    auto label = std::make_unique<GVGraphLabel>();
    GVGraphLabel* added = label.get();
    if (AddLabel(label.get(), FALSE) == nullptr)
        return nullptr;
    label.release();
    return added;
}

void GVGDecimalScale::ClearLabels()
{
    DeleteAllLabels();
    FinishLabels(0, GetTickOffset());
}

void GVGDecimalScale::FinishLabels(int count, POINT tickOffset)
{
    while (GetLabelCount() > count)
        DeleteLastLabel();
    OrientLabels();
    // A label sits at its line point plus the tick offset, so the negated offset leads back to the
    // line: (100, 55) with offset (0, 5) gives the tick point (100, 50).
    StoreLabelPositions(-tickOffset.x, -tickOffset.y);
}

void GVGDecimalScale::PlaceLabel(GVGraphLabel& label, double fraction, POINT tickOffset)
{
    // The difference is taken in double, since two int coordinates far apart could overflow. From
    // 10 to 110 a fraction of 0.25 gives 35 before the offset.
    const double x = m_start.x + fraction * (static_cast<double>(m_end.x) - m_start.x);
    const double y = m_start.y + fraction * (static_cast<double>(m_end.y) - m_start.y);
    label.SetPosition(x + tickOffset.x, y + tickOffset.y);
}

int GVGDecimalScale::LineLength()
{
    return netglass::TruncToInt(GetLineLength(m_start.x, m_start.y, m_end.x, m_end.y));
}

int GVGDecimalScale::LabelLineLength()
{
    if (!IsDrawing())
        return 0;
    // The negated test also catches a NaN end, which compares false. A range that runs backwards
    // passes here and loses its labels later, when the list of values comes back empty.
    if (!(std::fabs(m_minimum - m_maximum) > kEqualRange)) {
        ClearLabels();
        return 0;
    }
    return std::max(0, LineLength());
}

CDC* GVGDecimalScale::SelectScaleFont(std::optional<GVGTextState>& font)
{
    CreateFont();
    CDC* dc = DrawingDC();
    if (dc != nullptr) {
        font.emplace(dc);
        font->Font(&m_font);
    }
    return dc;
}

CString GVGDecimalScale::FormatValue(double value, const char* fallback)
{
    CString text(netglass::FormatScaleValue(m_format, value, fallback));
    TidyExponent(text);
    return text;
}

void GVGDecimalScale::CreateLabels()
{
    const int length = LabelLineLength();
    if (length < 1)
        return;

    std::optional<GVGTextState> font;
    CDC* dc = SelectScaleFont(font);
    const bool percent = DrawsPercentages(m_graph);
    const char* fallback = percent ? kPercentFormat : kNumberFormat;
    // The chosen format is stored, so later draws and the archive treat it like one that was set,
    // even if the component's percentage style changes.
    if (m_format.IsEmpty())
        m_format = fallback;

    netglass::DecimalStepInput in;
    in.minimum = m_minimum;
    in.maximum = m_maximum;
    in.userStep = m_step;
    in.lineLength = length;
    in.percent = percent;
    if (dc != nullptr)
        in.textHeight = dc->GetTextExtent(FormatValue(m_maximum, fallback)).cy;
    // For 0 to 100 on 300 pixels, with text 10 high and no user step, labels must be 4 units
    // apart: the trial step goes 1, 10, 1 and is then multiplied by 5, giving 21 labels 15 pixels
    // apart.
    const double step = netglass::ChooseDecimalStep(in);
    const std::vector<double> values = netglass::DecimalLabelValues(m_minimum, m_maximum, step, m_fromMinimum != FALSE,
                                                                    MaxLabelCount(length));

    const double span = m_maximum - m_minimum;
    const POINT off = GetTickOffset();
    const double from = m_fromMinimum ? m_minimum : m_maximum;
    int count = 0;
    for (double v : values) {
        GVGraphLabel* label = LabelAt(count);
        if (label == nullptr)
            break;
        // Counting up from -0.3 by 0.1 reaches about 5.6e-17 instead of 0; that is below 0.00001,
        // so a plain 0 is written.
        const CString text = std::fabs(v) < step * kZeroPart
                                 ? CString(netglass::FormatScaleValue(m_format, 0.0, fallback))
                                 : FormatValue(v, fallback);
        label->SetAnnotationText(text);
        PlaceLabel(*label, span > 0.0 ? std::fabs(v - from) / span : 0.0, off);
        ++count;
    }
    FinishLabels(count, off);
}
