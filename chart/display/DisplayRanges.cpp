// Range computation and auto-ranging: the value ranges from the data, the headroom, and the
// rounding of ranges to limits a scale can label (steps, whole time units, decades).
#include <algorithm>
#include <cmath>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataWalk.h"
#include "chart/data/GraphException.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/DisplayBase.h"
#include "chart/display/GraphDisplay.h"
#include "core/OleDateTime.h"

namespace {

// Passed to ThrowGraphException when the count of items, indices or groups that must pair up is
// odd.
constexpr int kUnevenPairs = 23;
// The four thresholds are in days, the unit of an OLE date: 5/86400, 60/86400, 5/24 and 5.
// DateRange compares them with the span of a range.
constexpr double kFiveSeconds = 5.7870370370349996e-05;
constexpr double kOneMinute = 0.0006944444444444;
constexpr double kFiveHours = 0.20833333333335002;
constexpr double kFiveDays = 5.0;

// Adds the headroom around a range: half of the extra span at either end, except that an
// end within that pad of zero stops at zero.
void AddHeadroom(CScale* range, double headroom)
{
    const double span = range->GetSpan();
    // A headroom of 1.1 over 20..120 gives a pad of 5 and the range 15..125. Over 3..103 the lower
    // end lies within the pad of zero, so the result is 0..108.
    const double pad = (headroom - 1.0) * span * 0.5;
    const double lo = (range->m_min >= 0.0 && range->m_min <= pad) ? 0.0 : range->m_min - pad;
    const double hi = (range->m_max >= -pad && range->m_max <= 0.0) ? 0.0 : range->m_max + pad;
    // Both new ends are worked out before either is taken in, since Update changes the range they
    // are derived from.
    range->Update(lo);
    range->Update(hi);
}

// The bubble and vector styles, whose points reach out by a size or a direction: their ranges
// take no headroom.
bool IsBubbleOrVector(int graphStyle)
{
    const GVSeriesReading reading = GraphStyleTraits(graphStyle).reading;
    return reading == GVSeriesReading::Triples || reading == GVSeriesReading::Quadruples;
}

// The decade of a base-10 logarithm: its integer part, one lower for a negative one.
double Decade(double x) { return std::trunc(x) - (x < 0.0 ? 1.0 : 0.0); }

}  // namespace

// --- range computers ------------------------------------------------------------------------

void GVGDisplayBase::ApplyUserLimits(CScale* range, double lo, double hi)
{
    // Written as a negation so that NaN limits are refused together with equal or crossed ones;
    // the range then stays as the data left it.
    if (!(hi > lo))
        return;
    // With a fixed range the limits only widen what the data gave. Without it they narrow: data at
    // -5..25 under limits 0..10 gives 0..10, while data at 2..8 keeps 2..8.
    if (HasFlag(GVGRAPH_FLAG_FIXED_RANGE)) {
        range->Update(hi);
        range->Update(lo);
        return;
    }
    // The larger minimum and the smaller maximum. For data wholly outside the limits they
    // cross, and the range runs between the nearer limit and the data's nearer end (data at
    // 20..25 under limits 0..10 gives 10..20); taken in by Update, it stays ordered.
    const double low = std::max(range->m_min, lo);
    const double high = std::min(range->m_max, hi);
    *range = CScale();
    range->Update(low);
    range->Update(high);
}

// Answers true when the fixed limits have become the Y range, so that the caller can skip the
// data. With user limits set it declines, and ApplyUserLimits works on the range from the data
// instead.
bool GVGDisplayBase::TakeFixedYRange()
{
    if (!HasFlag(GVGRAPH_FLAG_FIXED_RANGE) || HasFlag(GVGRAPH_FLAG_USER_LIMITS) || !(m_yMaximum > m_yMinimum))
        return false;
    m_yValueRange = CScale();
    m_yValueRange.Update(m_yMinimum);
    m_yValueRange.Update(m_yMaximum);
    return true;
}

// Decides each axis by itself and clears a flag only where the limits are usable. The caller must
// set both flags to true and empty both ranges first, because neither is done here.
void GVGDisplayBase::TakeFixedRanges(bool* computeX, bool* computeY)
{
    if (!HasFlag(GVGRAPH_FLAG_FIXED_RANGE) || HasFlag(GVGRAPH_FLAG_USER_LIMITS))
        return;
    if (m_yMaximum > m_yMinimum) {
        m_yValueRange.Update(m_yMaximum);
        m_yValueRange.Update(m_yMinimum);
        *computeY = false;
    }
    if (m_xMaximum > m_xMinimum) {
        m_xValueRange.Update(m_xMaximum);
        m_xValueRange.Update(m_xMinimum);
        *computeX = false;
    }
}

void GVGraphDisplay::ComputeDefaultRange()
{
    // Emptied before any return, so a display without a graph ends with an empty range and not
    // with the one from an earlier call.
    m_yValueRange = CScale();
    const bool limits = HasFlag(GVGRAPH_FLAG_USER_LIMITS);
    if (TakeFixedYRange() || m_graph == nullptr)
        return;
    const WindowSpan groups = ExistingGroups();
    const int firstItem = ExistingIndices().begin;
    for (int g = groups.begin; g < groups.end; ++g) {
        const int group = m_resolvedFirstGroup + g;
        // The end is asked for each group, since groups may hold different numbers of visible
        // items.
        const int n = WindowItems(VisibleItemCount(group));
        GVGraphDataWalk items(*m_graph, group);
        for (int i = firstItem; i < n; ++i) {
            GVGraphData* item = items.At(m_resolvedFirstIndex + i);
            if (item->IsNull())
                continue;
            // The item's own extremes are read only after ComputeItemRange has set this switch.
            if (m_useItemRanges) {
                const CScale own = item->GetRange();
                if (!own.IsEmpty()) {
                    m_yValueRange.Update(own.m_min);
                    m_yValueRange.Update(own.m_max);
                }
            }
            // Taken in even when the item has a range of its own, so a value outside that record
            // still fits.
            m_yValueRange.Update(item->GetValue(FALSE));
        }
    }
    if (limits)
        ApplyUserLimits(&m_yValueRange, m_yMinimum, m_yMaximum);
}

void GVGraphDisplay::ComputeScatterRange()
{
    m_yValueRange = CScale();
    m_xValueRange = CScale();
    bool computeY = true;
    bool computeX = true;
    TakeFixedRanges(&computeX, &computeY);
    if (!computeX && !computeY)
        return;

    // A pair counts as a whole: both halves null is a gap, one half null is an error.
    const auto takePair = [&](const ScatterPair& pair) {
        const BOOL xNull = pair.x->IsNull();
        if (xNull != pair.y->IsNull())
            ThrowGraphException(GVGraphException::kUnevenPair);
        if (xNull)
            return;
        const double x = pair.x->GetValue(FALSE);
        const double y = pair.y->GetValue(FALSE);
        // If only X is computed, a pair counts only when its Y lies in the fixed Y range. With Y
        // fixed at 0..10, the point (50, 20) does not stretch X to 50. The test below does the
        // same with the axes exchanged, and when both are computed each pair counts.
        if (computeX && (computeY || (m_yValueRange.m_min <= y && y <= m_yValueRange.m_max)))
            m_xValueRange.Update(x);
        if (computeY && (computeX || (m_xValueRange.m_min <= x && x <= m_xValueRange.m_max)))
            m_yValueRange.Update(y);
    };

    // Uneven pairs are refused before any pair is read. The layouts differ in what must come
    // out even: all items of the window, its indices, or its groups.
    long long paired = 0;
    switch (GetGraphStyleCode()) {
    // Widened before multiplying, so that a large window cannot overflow int and give a wrong
    // parity.
    case GVGRAPH_STYLE_SCATTER_ALTERNATE:
    case GVGRAPH_STYLE_SCATTER_ALTERNATE_EX: paired = static_cast<long long>(m_indexCount) * m_groupCount; break;
    case GVGRAPH_STYLE_SCATTER_INDEX:
    case GVGRAPH_STYLE_SCATTER_INDEX_EX: paired = m_indexCount; break;
    case GVGRAPH_STYLE_SCATTER_GROUP:
    case GVGRAPH_STYLE_SCATTER_GROUP_EX: paired = m_groupCount; break;
    default: break;
    }
    // An alternating layout of 5 indices and 3 groups has 15 items and is refused; an index layout
    // with 6 indices passes whatever its number of groups. Other styles leave the count at 0,
    // which is even.
    if (paired % 2 != 0)
        ThrowGraphException(kUnevenPairs);
    WalkScatterPairs([](int) {}, takePair);

    // Under this flag TakeFixedRanges has taken nothing, so both ranges come from the data here.
    if (HasFlag(GVGRAPH_FLAG_USER_LIMITS)) {
        if (computeX)
            ApplyUserLimits(&m_xValueRange, m_xMinimum, m_xMaximum);
        if (computeY)
            ApplyUserLimits(&m_yValueRange, m_yMinimum, m_yMaximum);
    }
}

// --- headroom and classification ----------------------------------------------------------

double GVGDisplayBase::GetYHeadroom() { return IsYDate() || IsBubbleOrVector(GetGraphStyleCode()) ? 1.0 : 1.1; }

// 1.1 adds a tenth of the span, half of it at either end; 1.0 adds nothing and makes the rounding
// routines skip the padding.
double GVGDisplayBase::GetXHeadroom() { return IsXDate() || IsBubbleOrVector(GetGraphStyleCode()) ? 1.0 : 1.1; }

bool GVGDisplayBase::IsYLog() const { return HasFlag(GVGRAPH_FLAG_LOG); }

bool GVGDisplayBase::IsXLog() const
{
    const int graph = GetGraphStyleCode();
    // Relies on the three extended scatter codes being consecutive. They have an X option of their
    // own, so X and Y can differ; in the other styles one flag makes both axes logarithmic.
    if (graph >= GVGRAPH_STYLE_SCATTER_ALTERNATE_EX && graph <= GVGRAPH_STYLE_SCATTER_GROUP_EX)
        return m_style.HasOption(GVGRAPH_OPTION_LOG_X);
    return HasFlag(GVGRAPH_FLAG_LOG);
}

bool GVGDisplayBase::IsYDate()
{
    // The axis style is asked first; the kind of the attached scale matters only when the style
    // itself puts no dates on this axis.
    if (AxisStyleTraits(GetAxisStyleCode()).dates == GVDateAxis::Values)
        return true;
    return m_pYScale != nullptr && m_pYScale->GetKindId() == kDateScale;
}

bool GVGDisplayBase::IsXDate()
{
    if (AxisStyleTraits(GetAxisStyleCode()).dates == GVDateAxis::Across)
        return true;
    return m_pXScale != nullptr && m_pXScale->GetKindId() == kDateScale;
}

// --- AutoRange -------------------------------------------------------------------------------

void GVGDisplayBase::AutoRange()
{
    // Rounds the value ranges that the range computers left and sets m_ySpan and m_xSpan, which
    // are in decades for a logarithmic axis and in plain units otherwise.
    const bool yLog = IsYLog();
    const bool xLog = IsXLog();
    const bool yDate = IsYDate();
    const bool xDate = IsXDate();
    const double hY = GetYHeadroom();
    const double hX = GetXHeadroom();
    // The range 1..1000 has a span of 3. Both ends must be positive, which is why LogRange runs
    // before each use.
    const auto logSpan = [](const CScale& r) { return std::log10(r.m_max) - std::log10(r.m_min); };

    if (HasFlag(GVGRAPH_FLAG_FIXED_RANGE)) {
        if (yLog) {
            LogRange(&m_yValueRange, FALSE);
            m_ySpan = logSpan(m_yValueRange);
        } else {
            m_ySpan = m_yValueRange.GetSpan();
        }
        if (m_style.HasOption(GVGRAPH_OPTION_LOG_X)) {
            LogRange(&m_xValueRange, FALSE);
            m_xSpan = logSpan(m_xValueRange);
        } else {
            m_xSpan = m_xValueRange.GetSpan();
        }
    } else {
        const auto round = [&](CScale* range, bool log, bool date, double headroom) {
            if (log) {
                LogRange(range, TRUE);
                return logSpan(*range);
            }
            // Zero goes in before the headroom, which is a share of the full span. Data at 40..90
            // becomes 0..90, then 0..94.5 with a headroom of 1.1, and NiceRange rounds that to
            // 0..100.
            if (!HasFlag(GVGRAPH_FLAG_ZERO_FREE))
                range->Update(0.0);
            if (date)
                DateRange(range, headroom);
            else
                NiceRange(range, headroom);
            return range->GetSpan();
        };
        m_ySpan = round(&m_yValueRange, yLog, yDate, hY);
        m_xSpan = round(&m_xValueRange, xLog, xDate, hX);
    }

    // Other styles have no display range apart from the value range, so the spans set above stand.
    if (!IsXYStyle(GetGraphStyleCode())) {
        m_xDisplayRange = CScale();
        m_yDisplayRange = CScale();
        return;
    }
    // An empty display range means that none was chosen. The auto flag records that it was copied
    // from the data.
    if (m_xDisplayRange.IsEmpty()) {
        m_xDisplayRange = m_xValueRange;
        m_bXRangeAuto = TRUE;
    }
    if (m_yDisplayRange.IsEmpty()) {
        m_yDisplayRange = m_yValueRange;
        m_bYRangeAuto = TRUE;
    }
    // A display range the caller set has another span than the data's: it is rounded
    // without headroom; one copied from the value range is already round.
    const auto roundShown = [&](CScale* shown, const CScale& values, bool log, bool date) {
        if (log) {
            LogRange(shown, FALSE);
            return logSpan(*shown);
        }
        if (shown->GetSpan() != values.GetSpan()) {
            if (date)
                DateRange(shown, 1.0);
            else
                NiceRange(shown, 1.0);
        }
        return shown->GetSpan();
    };
    // For XY styles the spans follow the display ranges and replace those taken from the value
    // ranges.
    m_ySpan = roundShown(&m_yDisplayRange, m_yValueRange, yLog, yDate);
    m_xSpan = roundShown(&m_xDisplayRange, m_xValueRange, xLog, xDate);
}

// --- rounding routines ---------------------------------------------------------------------

void GVGDisplayBase::NiceRange(CScale* range, double headroom)
{
    if (range == nullptr)
        return;
    double span = range->GetSpan();
    // Leaves a single-valued range alone: the logarithm of a zero span has no usable value. The
    // negated test also catches NaN.
    if (!(span > 0.0) || !std::isfinite(span))
        return;
    if (headroom != 1.0) {
        AddHeadroom(range, headroom);
        span = range->GetSpan();
        if (!(span > 0.0) || !std::isfinite(span))
            return;
    }
    // The ends are copied because each factor below must be measured against the same unrounded
    // limits.
    const double minimum = range->m_min;
    const double maximum = range->m_max;
    // A thousandth of the span absorbs floating-point error: a multiple that misses the end by
    // less counts as reaching it, and no further step is added.
    const double eps = span * 0.001;
    // The unit is a power of ten below the span. A span of 90 gives 10; a span of 30 is only 3
    // tens, so it drops to 1. Spans under 1 go one decade finer still.
    double e = std::floor(std::log10(span));
    if (e < 0.0)
        e -= 1.0;
    if (span / std::pow(10.0, e) <= 4.0)
        e -= 1.0;
    const double unit = std::pow(10.0, e);
    // Each factor times the unit is a candidate step, and each end takes the nearest multiple
    // outside it. For 23..83 the unit is 10: steps of 20 and 10 bring the lower end to 20, steps
    // of 30 and 10 bring the upper end to 90.
    static constexpr double kFactors[] = {3.5, 2.5, 3.0, 2.0, 5.0, 1.0};

    double low = minimum;
    double lowDistance = INFINITY;
    double high = maximum;
    double highDistance = INFINITY;
    for (double f : kFactors) {
        const double step = unit * f;
        // floor rounds towards minus infinity, so a negative minimum also moves outwards: -7 with
        // a step of 10 gives -10.
        double v = std::floor(minimum / step) * step;
        if (v > minimum + eps)
            v -= step;
        // Ties go to the later factor.
        if (minimum - v <= lowDistance) {
            lowDistance = minimum - v;
            low = v;
        }
        double w = std::floor(maximum / step) * step;
        if (w < maximum - eps)
            w += step;
        if (w - maximum <= highDistance) {
            highDistance = w - maximum;
            high = w;
        }
    }
    range->Update(low);
    range->Update(high);
}

void GVGDisplayBase::DateRange(CScale* range, double headroom)
{
    if (range == nullptr)
        return;
    // AutoRange passes 1.0 for date axes, so its ranges skip this padding.
    if (headroom != 1.0)
        AddHeadroom(range, headroom);
    const double span = range->GetSpan();
    if (!(span > kFiveSeconds) || !std::isfinite(span))
        return;
    const COleDateTime low(range->m_min);
    if (low.GetStatus() != COleDateTime::valid)
        return;  // a date the calendar cannot split keeps its range as it is
    int hour = low.GetHour();
    int minute = low.GetMinute();
    int second = low.GetSecond();
    // The longer the span, the coarser the unit the start is cut to: midnight, the hour, the
    // minute, or the whole second for the shortest. A span of 8 hours from 09:47:12 starts at
    // 09:00:00.
    if (span > kFiveDays) {
        hour = minute = second = 0;
    } else if (span > kFiveHours) {
        minute = second = 0;
    } else if (span > kOneMinute) {
        second = 0;
    }
    const COleDateTime rounded(low.GetYear(), low.GetMonth(), low.GetDay(), hour, minute, second);
    // Only the start is rounded; the end keeps its value.
    if (rounded.GetStatus() == COleDateTime::valid)
        range->Update(rounded.m_dt);
}

void GVGDisplayBase::LogRange(CScale* range, BOOL bDecades)
{
    if (range == nullptr)
        return;
    double lo = range->m_min;
    double hi = range->m_max;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return;
    // A logarithm needs positive ends. A range of 0..0 becomes 0.0001..0.001, the upper end being
    // set one decade above the lower.
    if (lo <= 0.0)
        lo = 0.0001;
    if (hi <= 0.0 || hi <= lo)
        hi = 10.0 * lo;
    const double L = std::log10(lo);
    const double H = std::log10(hi);
    const double D = H - L;
    // More than five decades are rounded to whole ones even if the caller asked for finer limits.
    if (D > 5.0)
        bDecades = TRUE;
    // A narrow range inside one decade would be lost between whole decades: 20..60 spans 0.48 and
    // keeps 20..60. The range 8..20 is as narrow but crosses 10, so it becomes 1..100.
    if (bDecades && D <= 0.6 && Decade(L) == Decade(H))
        bDecades = FALSE;
    double newLow = lo;
    double newHigh = hi;
    if (bDecades) {
        // An end that passes a decade by under a hundredth of the log span is drawn in to it:
        // 9.9..1000 becomes 10..1000, not 1..1000.
        const double tol = 0.01 * D;
        double a = std::floor(L);
        if (a + 1.0 - L < tol)
            a += 1.0;
        double b = std::ceil(H);
        if (H + 1.0 - b < tol)
            b -= 1.0;
        // The two ends must not meet, or the log span would be zero.
        if (a == b)
            b = a + 1.0;
        newLow = std::pow(10.0, a);
        newHigh = std::pow(10.0, b);
    } else {
        // Without whole decades each end is rounded to a multiple of its own power of ten, or of a
        // tenth of it when the range covers too few of those. 23..870 gives 20..900, where whole
        // decades would give 10..1000.
        double p = std::pow(10.0, std::floor(std::log10(lo)));
        if ((hi - lo) / p < 3.0)
            p /= 10.0;
        newLow = std::floor(lo / p) * p;
        double q = std::pow(10.0, std::floor(std::log10(hi)));
        if ((hi - newLow) / q < 3.1)
            q /= 10.0;
        newHigh = std::ceil(hi / q) * q;
    }
    *range = CScale();
    // The old ends are dropped first, since the new limits may lie inside them, as when a lower
    // end of zero was replaced.
    range->Update(newLow);
    range->Update(newHigh);
}
