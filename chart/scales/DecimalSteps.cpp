#include "chart/scales/DecimalSteps.h"

#include <algorithm>
#include <cmath>

namespace netglass {

namespace {

constexpr double kEqualRange = 2.220446e-14;
constexpr double kEpsilon = 2.220446049250313e-16;
// Each tenfold loop runs through at most the exponent range of a double.
constexpr int kMaxDecades = 700;
// A value counts as reached when it overshoots by less than this part of a step.
constexpr double kStepSlack = 1e-9;

}  // namespace

double ChooseDecimalStep(const DecimalStepInput& in)
{
    const double span = in.maximum - in.minimum;
    if (!std::isfinite(in.minimum) || !std::isfinite(in.maximum) || !std::isfinite(span))
        return 0.0;
    if (std::fabs(span) <= kEqualRange || in.lineLength < 1 || span < 0.0)
        return 0.0;
    const double user = std::isfinite(in.userStep) && in.userStep > 0.0 ? in.userStep : 0.0;
    double step = user > 0.0 ? user : 1.0;
    // A text height of 0 would let labels touch; one unit keeps them apart.
    const double height = std::max(in.textHeight, 1.0);
    double minPitch = height * span * 1.2 / in.lineLength;
    const double eps = kEpsilon * std::max(std::fabs(in.minimum), std::fabs(in.maximum));
    if (minPitch < eps)
        minPitch = eps;

    if (span <= minPitch) {
        step = span;
    } else if (in.percent && user > 0.0) {
        // The additive search, done at once: the first multiple of the user step that is
        // wide enough, then back down to the last one that is not wider than the span.
        double k = std::max(1.0, std::ceil(minPitch / user));
        step = user * k;
        if (step > span && step > 10 * eps)
            step = user * std::floor(span / user);
        for (double m : {1.0, 2.0, 5.0, 10.0})
            if (step * m >= minPitch) {
                step *= m;
                break;
            }
    } else {
        for (int i = 0; i < kMaxDecades && step < minPitch; ++i)
            step *= 10;
        const double limit = user > 0.0 ? span : minPitch;
        for (int i = 0; i < kMaxDecades && step > limit && step > 10 * eps; ++i)
            step *= 0.1;
        for (double m : {1.0, 2.0, 5.0, 10.0})
            if (step * m >= minPitch) {
                step *= m;
                break;
            }
    }
    if (!(step > 0.0))
        step = 1.0;
    if (!(in.minimum + step > in.minimum))
        step *= 10;
    return std::isfinite(step) ? step : 0.0;
}

std::vector<double> DecimalLabelValues(double minimum, double maximum, double step, bool fromMinimum, int maxCount)
{
    std::vector<double> values;
    if (!std::isfinite(step) || !(step > 0.0) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return values;
    if (minimum > maximum || maxCount < 1)
        return values;
    const double steps = std::floor((maximum - minimum) / step + kStepSlack);
    if (!(steps + 1 <= maxCount))
        return values;
    const int count = static_cast<int>(steps) + 1;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        values.push_back(fromMinimum ? minimum + i * step : maximum - i * step);
    return values;
}

}  // namespace netglass
