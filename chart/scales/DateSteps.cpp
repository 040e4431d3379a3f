#include "chart/scales/DateSteps.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"
#include "core/OleDateTime.h"

namespace netglass {

const double kDateSteps[26] = {
    1.157407407407e-05,
    2.314814814814e-05,
    5.787037037035e-05,
    0.0001157407407407,
    0.0003472222222221,
    0.0006944444444444,
    0.001388888888889,
    0.003472222222222,
    0.006944444444444,
    0.02083333333333,
    0.04166666666667,
    0.083333333332,
    0.125,
    0.166666666664,
    0.25,
    0.333333333333,
    1.0,
    7.0,
    14.0,
    30.0,
    90.0,
    180.0,
    365.0,
    730.0,
    1825.0,
    3650.0,
};

namespace {

constexpr double kLongestPlainStep = 29.999999;

int MonthsPerStep(double step)
{
    // A step from an archive may lie beyond any integer: it is held at the int range, past
    // which every step is a year's.
    switch (TruncToInt(step)) {
    case 30: return 1;
    case 90: return 3;
    case 180: return 6;
    case 730: return 24;
    case 1825: return 60;
    case 3650: return 120;
    default: return 12;
    }
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kDays[month - 1];
}

// Midnight of the day that lies months calendar months from (year, month, day); a day that
// the month lacks becomes its last day. False when the date leaves the calendar.
bool AddMonths(int year, int month, int day, long long months, double& out)
{
    const long long total = static_cast<long long>(year) * 12 + (month - 1) + months;
    if (total < 100LL * 12 || total > 9999LL * 12 + 11)
        return false;
    const int y = static_cast<int>(total / 12);
    const int m = static_cast<int>(total % 12) + 1;
    COleDateTime t;
    if (t.SetDate(y, m, std::min(day, DaysInMonth(y, m))) != 0)
        return false;
    out = t;
    return true;
}

}  // namespace

double ChooseDateStep(double span, int fit, double userStep)
{
    if (!std::isfinite(span) || !std::isfinite(userStep) || userStep < 0.0)
        return 0.0;
    if (userStep != 0.0 && userStep != 0.1)
        return userStep;
    const double s = std::max(std::fabs(span) / std::max(fit, 1), kDateSteps[0]);
    for (int i = 1; i < 25; ++i)
        if (kDateSteps[i] >= s)
            return kDateSteps[i];
    return kDateSteps[25];
}

const char* ChooseDateFormat(double span)
{
    if (span <= 0.0006944444444444)
        return "%S";
    if (span <= 0.04166666666667)
        return "%M:%S";
    if (span <= 1.0)
        return "%H:%M:%S";
    return "%x";
}

std::vector<double> DateLabelValues(double minimum, double maximum, double step, bool fromMinimum, int maxCount)
{
    std::vector<double> values;
    if (!std::isfinite(step) || !(step > 0.0) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return values;
    if (minimum > maximum || maxCount < 1)
        return values;
    const double start = fromMinimum ? minimum : maximum;
    const double end = fromMinimum ? maximum : minimum;
    const auto passed = [&](double v) { return fromMinimum ? v > end : v < end; };

    if (step <= kLongestPlainStep) {
        const double steps = std::floor((maximum - minimum) / step);
        if (!(steps + 2 <= maxCount))
            return values;
        for (long long i = 0; i <= static_cast<long long>(steps); ++i) {
            const double v = fromMinimum ? start + i * step : start - i * step;
            if (passed(v))
                break;
            values.push_back(v);
        }
        values.push_back(end);
        return values;
    }

    const COleDateTime first(start);
    const int year = first.GetYear();
    const int month = first.GetMonth();
    const int day = first.GetDay();
    const long long months = MonthsPerStep(step);
    if (year < 0) {
        // A start outside the calendar: only the two ends can be labelled.
        values.push_back(start);
        values.push_back(end);
        return values;
    }
    for (long long k = 0;; ++k) {
        if (static_cast<long long>(values.size()) + 1 >= maxCount) {
            values.clear();
            return values;
        }
        double v = 0.0;
        if (!AddMonths(year, month, day, fromMinimum ? k * months : -k * months, v) || passed(v))
            break;
        // Counting up, the start's own midnight may lie before the range: it is left out.
        if (fromMinimum ? v >= start : v <= start)
            values.push_back(v);
        else if (k == 0)
            values.push_back(start);
    }
    values.push_back(end);
    return values;
}

}  // namespace netglass
