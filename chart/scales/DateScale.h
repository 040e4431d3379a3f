#pragma once
// GVGDateScale: an axis scale over dates and times (OLE automation dates: days since
// 1899-12-30, the time of day in the fraction). It chooses a calendar-friendly step from
// seconds to ten years so that the labels fit, a format that suits the span (seconds,
// minutes and seconds, time of day, or the date, in the C locale's forms), and walks months
// and years by the calendar for steps of a month or more (see DateSteps.h). The last label
// stands on the far end of the range; overlapping labels are hidden.
//
// The decimal scale's members keep their meaning: minimum and maximum are dates, the step is
// in days (0 or exactly 0.1: chosen to fit) and the format uses the date codes of
// COleDateTime::Format (empty: chosen by span, not stored). Archive record: the decimal
// scale's.
#include "chart/scales/DecimalScale.h"

class GVGDateScale : public GVGDecimalScale {
    DECLARE_SERIAL(GVGDateScale)
public:
    GVGDateScale();
    ~GVGDateScale() override = default;

    // Builds the date labels along the line; only while the scale is drawing. A range of
    // (nearly) no width or one that runs backwards, a step that is negative or not finite, or
    // one that would give more labels than the line has pixels leaves no labels; a line
    // shorter than one pixel leaves them as they were.
    void CreateLabels() override;

    virtual void SetDateMaximum(double date) { m_maximum = date; }
    virtual void SetDateMinimum(double date) { m_minimum = date; }
    virtual void SetDateStep(double days) { m_step = days; }
};
