/*
 * Labels an axis by decades in three stages: check the range, let PlanLogLabels choose values and
 * their log distances from the minimum, then fill and place one label per planned entry. The font
 * is selected before planning because the height of a sample text limits how many labels fit.
 * Early exits differ: some leave existing labels alone, others clear them.
 */
#include "chart/scales/LogScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/data/GraphException.h"
#include "chart/scales/LogSteps.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGLogScale, GVGDecimalScale, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kLogOfNonPositive = 22;
constexpr const char* kLogFormat = "%g";
// Log labels stand 1.25 text heights apart.
constexpr double kLogPitch = 1.25;

}  // namespace

GVGLogScale::GVGLogScale() { m_avoidOverlap = TRUE; }

void GVGLogScale::CreateLabels()
{
    if (!IsDrawing())
        return;
    // Checked before log10 and before any label is touched, so the exception leaves the old labels
    // intact.
    if (m_minimum <= 0.0 || m_maximum <= 0.0)
        ThrowGraphException(kLogOfNonPositive);
    const double lmin = std::log10(m_minimum);
    const double lmax = std::log10(m_maximum);
    // A reversed range passes this absolute test; the planner then returns nothing and the count
    // stays 0.
    if (!std::isfinite(lmin) || !std::isfinite(lmax) || std::fabs(lmin - lmax) <= kEqualRange) {
        ClearLabels();
        return;
    }
    const int length = LineLength();
    if (length < 1)
        return;

    std::optional<GVGTextState> font;
    CDC* dc = SelectScaleFont(font);
    if (m_format.IsEmpty())
        m_format = kLogFormat;
    // A font without height still takes one pixel, so the fit never divides by zero.
    int height = 1;
    if (dc != nullptr)
        height = std::max(1, static_cast<int>(dc->GetTextExtent(FormatValue(m_minimum, kLogFormat)).cy));
    // Text 16 high on a line of 300 gives 300 / 20 = 15; the planner treats a fit below 16 as 16.
    const int fit = netglass::TruncToInt(length / (height * kLogPitch));
    const std::vector<netglass::LogLabel> plan = netglass::PlanLogLabels(m_minimum, m_maximum, fit,
                                                                         MaxLabelCount(length));

    // Dividing by this makes positions fractions of the line: for 1 to 1000, the label 10 stands
    // at 1 / 3.
    const double ldiff = lmax - lmin;
    const POINT off = GetTickOffset();
    int count = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        GVGraphLabel* label = LabelAt(count);
        if (label == nullptr)
            break;
        const netglass::LogLabel& l = plan[i];
        label->SetAnnotationText(l.text ? FormatValue(l.value, kLogFormat) : CString());
        // The last label stands on the end of the line, whatever the rounding of its logarithm.
        PlaceLabel(*label, i + 1 == plan.size() ? 1.0 : l.position / ldiff, off);
        ++count;
    }
    FinishLabels(count, off);
}
