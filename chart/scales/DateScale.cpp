/*
 * Builds the date labels of an axis. CreateLabels turns line length and font height into a number
 * of labels that fit, then has a step chosen for that number and the dates walked by it. The
 * inherited helpers place each label and drop those left from an earlier draw.
 */
#include "chart/scales/DateScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/scales/DateSteps.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "core/OleDateTime.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGDateScale, GVGDecimalScale, VERSIONABLE_SCHEMA | 1)

GVGDateScale::GVGDateScale()
{
    m_avoidOverlap = TRUE;
    m_style.m_rotation = kUnsetRotation;
    m_kindId = kDateScale;
}

void GVGDateScale::CreateLabels()
{
    const int length = LabelLineLength();
    if (length < 1)
        return;

    std::optional<GVGTextState> font;
    CDC* dc = SelectScaleFont(font);
    TEXTMETRIC tm{};
    if (dc != nullptr)
        dc->GetTextMetrics(&tm);
    // A font without height still takes one pixel, so the fit never divides by zero.
    const int pitch = std::max(1, static_cast<int>(tm.tmHeight) * 6 / 5);
    // With a text height of 10 the pitch is 12, so 240 pixels fit 20 labels; a 30-day span without
    // a user step needs 1.5 days a label and gets the 7-day step.
    const int fit = length / pitch;
    const double span = m_maximum - m_minimum;
    const double step = netglass::ChooseDateStep(span, fit, m_step);
    // The chosen format stays local, so a later draw over another span chooses afresh.
    const CString format = m_format.IsEmpty() ? CString(netglass::ChooseDateFormat(span)) : m_format;
    const std::vector<double> dates = netglass::DateLabelValues(m_minimum, m_maximum, step, m_fromMinimum != FALSE,
                                                                MaxLabelCount(length));

    const POINT off = GetTickOffset();
    const double from = m_fromMinimum ? m_minimum : m_maximum;
    int count = 0;
    for (double v : dates) {
        GVGraphLabel* label = LabelAt(count);
        if (label == nullptr)
            break;
        label->SetAnnotationText(COleDateTime(v).Format(format));
        PlaceLabel(*label, span > 0.0 ? std::fabs(v - from) / span : 0.0, off);
        ++count;
    }
    FinishLabels(count, off);
}
