#pragma once
// Step choice and label values of a linear scale, apart from any drawing so that they can be
// checked directly. The decimal scale measures its text and line and passes them in.
#include <vector>

namespace netglass {

struct DecimalStepInput {
    double minimum = 0.0;
    double maximum = 0.0;
    double userStep = 0.0;    // 0 or less: chosen here
    double textHeight = 0.0;  // height of the widest label, device units
    int lineLength = 0;       // device units
    bool percent = false;     // steps grow by the user step instead of by tens
};

// The label step: the smallest readable step (1, 2 or 5 times a power of ten, or a multiple
// of the user step in percent mode) that keeps labels 1.2 text heights apart. A user step
// is grown by tens (or by itself) until labels fit and shrunk by tenths while it exceeds the
// span. Returns 0 when no labels can be made: a range or step that is not finite, a line
// shorter than one unit, a span of (nearly) zero.
double ChooseDecimalStep(const DecimalStepInput& in);

// The values to label: from the minimum up (or the maximum down) by whole steps, each
// computed as start ± i × step so that the far end is not lost to accumulated rounding. Empty
// when step is not a positive finite number, when minimum > maximum, or when there would be
// more than maxCount labels.
std::vector<double> DecimalLabelValues(double minimum, double maximum, double step, bool fromMinimum, int maxCount);

}  // namespace netglass
