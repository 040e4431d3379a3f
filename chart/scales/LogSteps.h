#pragma once
// The labels of a logarithmic scale, apart from any drawing so that they can be checked
// directly: a label at the minimum (unless it lies high in its decade), one at every step of
// each decade, and one at the maximum. Only decade values carry text, unless the range spans
// about one decade or less, or steps are few enough to label all.
#include <string>
#include <vector>

namespace netglass {

struct LogLabel {
    double value = 0.0;     // the value the label stands for
    double position = 0.0;  // log10(value) - log10(minimum): where it stands on the scale
    bool text = false;      // the label shows its value; otherwise its text is empty
};

// Labels for minimum..maximum (both above 0, minimum below maximum) when fit labels fit on
// the line. Empty for a range that is not positive and finite, and when there would be more
// than maxCount labels.
std::vector<LogLabel> PlanLogLabels(double minimum, double maximum, int fit, int maxCount);

}  // namespace netglass
