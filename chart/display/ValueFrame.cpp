// ValueFrame: the one place the data drawers' value-to-pixel rules are written.
#include "chart/display/ValueFrame.h"

#include <algorithm>

#include "chart/data/DisplayCodes.h"
#include "chart/data/GraphData.h"
#include "chart/data/Scale.h"
#include "core/Geometry.h"
#include "core/Numeric.h"

// The span must be nonzero, which HasWidth tests, and already in decades when log is set, whereas
// minimum is the raw value.
ValueFrame ValueFrame::Along(double length, double minimum, double span, bool log)
{
    ValueFrame f;
    f.log = log;
    f.base = Floor(minimum, log);
    f.span = span;
    // Pixels per axis unit: 200 pixels over a span of 50 give 4.
    f.scale = length / span;
    return f;
}

ValueFrame ValueFrame::Over(const RECT& area, bool vertical, double minimum, double span, bool log)
{
    const double width = static_cast<double>(netglass::RectWidth(area));
    const double height = static_cast<double>(netglass::RectHeight(area));
    ValueFrame f = Along(vertical ? height : width, minimum, span, log);
    f.area = area;
    f.vertical = vertical;
    return f;
}

double ValueFrame::Floor(double minimum, bool log)
{
    if (!log)
        return minimum;
    // A minimum of 100 gives 2; zero or less has no logarithm, so a fixed floor stands in.
    return minimum > 0.0 ? std::log10(minimum) : kLogFloor;
}

double ValueFrame::LogOnAxis(double v, double base)
{
    // A value without a logarithm takes the items' -99, held up at the floor of the area.
    if (v <= 0.0)
        return std::max(GVGraphData::kLogOfNothing, base);
    return GVGraphData::LogOf(v);
}

double ValueFrame::SpanOf(const CScale& range, bool log)
{
    if (!log)
        return range.GetSpan();
    // A range of 10 to 1000 spans 3 - 1 = 2 decades.
    return std::log10(range.m_max) - Floor(range.m_min, true);
}

// On a log axis a maximum of zero or less makes the span minus infinity or NaN, and both fail this
// comparison.
bool ValueFrame::HasWidth(const CScale& range, bool log) { return SpanOf(range, log) > GVGRAPH_MIN_SPAN; }

RECT ValueFrame::LessDepth(const RECT& area, POINT depth)
{
    RECT r = area;
    // Widened before the negation, which could overflow for the smallest int.
    r.right = netglass::SatAdd(r.right, -static_cast<long long>(depth.x));
    r.top = netglass::SatAdd(r.top, depth.y);
    return r;
}
