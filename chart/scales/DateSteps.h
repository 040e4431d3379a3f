#pragma once
// Step, format and label dates of a date scale, apart from any drawing so that they can be
// checked directly. Dates are OLE automation dates (days since 1899-12-30).
#include <vector>

namespace netglass {

// The calendar-friendly steps, in days: seconds up to ten years.
extern const double kDateSteps[26];

// The step for a span that fit labels must cover: a user step other than 0 and 0.1 as it
// is; otherwise the first table step from 2 seconds on that is at least span / fit, or ten
// years. 0 (no labels) for a negative or non-finite user step or span.
double ChooseDateStep(double span, int fit, double userStep);

// The automatic format by span: seconds, minutes and seconds, time of day, or the date.
const char* ChooseDateFormat(double span);

// The dates to label. Steps below 30 days walk by the step from the start (start ± i × step);
// longer steps walk by calendar months or years (30 days one month, 90 three, 180 six, 730
// two years, 1825 five, 3650 ten, any other one year) on the start's day at midnight, never
// before the start of the range. Either walk ends with a label on the far end of the range.
// Empty for a step that is not a positive finite number, for minimum > maximum or dates that
// are not finite, and when there would be more than maxCount labels.
std::vector<double> DateLabelValues(double minimum, double maximum, double step, bool fromMinimum, int maxCount);

}  // namespace netglass
