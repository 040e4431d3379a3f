#include "chart/scales/LogSteps.h"

#include <algorithm>
#include <cmath>

namespace netglass {

namespace {

// A value short of the minimum by no more than this part of it is the minimum, rounded: a
// step cut to a tenth and grown again can land there.
constexpr double kRoundingPart = 1e-9;

}  // namespace

std::vector<LogLabel> PlanLogLabels(double minimum, double maximum, int fit, int maxCount)
{
    std::vector<LogLabel> labels;
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum > 0.0) || !(maximum > minimum))
        return labels;
    const double lmin = std::log10(minimum);
    const double lmax = std::log10(maximum);
    const double ldiff = lmax - lmin;
    const bool narrow = ldiff <= 1.01;
    const double pmin = std::pow(10.0, lmin);
    const double pmax = std::pow(10.0, lmax);
    double d = std::pow(10.0, std::floor(lmin));
    if ((pmax - pmin) / d < 3.2)
        d /= 10;
    const bool dense = (pmax - pmin) / d < std::max(fit, 16);
    if (!(d > 0.0) || !std::isfinite(d))
        return labels;

    double v = pmin;
    if (pmin / d < 7) {
        labels.push_back({minimum, 0.0, true});
        v = pmin + d;
    }
    while (v < pmax - d / 2) {
        if (static_cast<int>(labels.size()) + 1 >= maxCount) {
            labels.clear();
            return labels;
        }
        const double r = v / d;
        bool decade = false;
        if (r <= 1.2) {
            v = d;
            decade = true;
        } else if (r > 9.9) {
            decade = true;
            if (!dense) {
                d *= 10;
                v = d;
                // A range cut to tenths of its decade starts its walk past that decade, so the
                // grown step would take it back below the minimum, to labels that stand off the
                // line before its start. It goes on from the first step within the range
                // instead; the minimum lies within ten steps of its decade.
                for (int k = 0; k < 10 && v < minimum * (1 - kRoundingPart); ++k)
                    v += d;
            }
        }
        // A minimum 7 or more steps up its decade has no label of its own, and the walk starts
        // on it: rounded to the nearest whole value, that first step can fall below the
        // minimum, to a label off the line before its start. It is left out, and the walk goes
        // on from there as it would have.
        bool below = false;
        if (v > 0.95 && d >= 1) {
            v = std::floor(v + 0.5);
            below = v < minimum * (1 - kRoundingPart);
        }
        if (!below)
            labels.push_back({v, std::log10(v) - lmin, decade || narrow});
        const double next = v + d;
        if (!(next > v))
            break;  // the step no longer moves the value: stop rather than spin
        v = next;
    }
    labels.push_back({maximum, ldiff, true});
    return labels;
}

}  // namespace netglass
