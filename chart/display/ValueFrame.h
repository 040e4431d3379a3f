#pragma once
// ValueFrame: where the values of one axis stand in a rectangle of the device. Every data
// drawer takes its frame from the display (GVGraphDisplay::YFrame) and only reads it; none
// changes the frame, nor the display's ranges, while it draws.
//
//   vertical:      area.top    +-----------------+
//                              |        ^        |    Position(v) = area.bottom - Above(v) * scale
//                              |        | values |
//                  area.bottom +-----------------+    <- the origin, where base stands
//
//   horizontal:    the origin is area.left, values run right:
//                                                     Position(v) = area.left + Above(v) * scale
//
// base is the value at the origin: the range's minimum, or on a logarithmic axis its base-10
// logarithm (kLogFloor for a minimum of 0 or below, which has no logarithm). span is the
// number of value units (decades on a logarithmic axis) from the origin to the far edge, and
// scale = length / span pixels per unit.
#include <cmath>
#include <cstdint>

#include "core/WinTypes.h"

class CScale;

struct ValueFrame {
    // The floor of a logarithmic axis whose range starts at 0 or below, which has no logarithm.
    static constexpr double kLogFloor = -3.0;
    // The part of its slot a bar (box, candle, row) fills when the style gives it no size.
    static constexpr double kBarShare = 1.0 / 1.1;

    RECT area{0, 0, 0, 0};
    bool vertical = true;
    bool log = false;
    double base = 0.0;
    double span = 0.0;
    double scale = 0.0;

    // The frame of values from minimum across span units over length pixels, with no area:
    // for drawers that measure from an origin of their own (a radius from a centre).
    static ValueFrame Along(double length, double minimum, double span, bool log);
    // The frame over area, its values up from the bottom edge (vertical) or right from the
    // left edge; an area without length gives a scale of 0.
    static ValueFrame Over(const RECT& area, bool vertical, double minimum, double span, bool log);

    // The value at the origin for a range starting at minimum: the minimum itself, or on a
    // logarithmic axis its base-10 logarithm (kLogFloor for 0 or below).
    static double Floor(double minimum, bool log);
    // Where v stands on an axis whose origin holds base (a Floor): v itself, or on a
    // logarithmic axis its logarithm as items read it (GVGraphData::LogOf: -99 for a value of
    // 0 or below), except that a value of 0 or below never stands below base, so that its -99
    // draws no stroke or body out of the data area. A value that is not finite has no place:
    // NaN, for the drawers to leave out as they leave out null items.
    static double OnAxis(double v, bool log, double base)
    {
        // Inline: the drawers ask it for every value they plot.
        if (!std::isfinite(v))
            return NAN;
        return log ? LogOnAxis(v, base) : v;
    }
    // OnAxis of a finite value on a logarithmic axis.
    static double LogOnAxis(double v, double base);
    // The units a range spans on its axis: its width, or on a logarithmic axis the decades
    // from its Floor to the logarithm of its maximum.
    static double SpanOf(const CScale& range, bool log);
    // Whether a range spans more than the smallest span on its axis, so that a scale has
    // values to label (a range of NaN does not): its width, or on a logarithmic axis the
    // decades of SpanOf. A log axis spans a ratio, so that 1e-300 to 1e-299 draws as 1 to 10
    // does, though the difference of its ends is far below the smallest span.
    static bool HasWidth(const CScale& range, bool log);
    // Whether a range and the span its axis was rounded to leave anything to draw: the range
    // has width, the span is above 0 (NaN is neither).
    static bool Spans(const CScale& range, bool log, double span) { return HasWidth(range, log) && span > 0.0; }

    // The width a bar takes of a slot when the style gives it no size.
    static double BarWidth(double slot) { return slot * kBarShare; }
    // The area less the room a 3D depth takes at its right and top, each edge saturated.
    static RECT LessDepth(const RECT& area, POINT depth);

    // How far v stands from the origin, in value units; NaN for a value without a place.
    double Above(double v) const { return OnAxis(v, log, base) - base; }
    // The device position, not rounded, of a point that many units from the origin.
    double At(double units) const { return vertical ? area.bottom - units * scale : area.left + units * scale; }
    // The device position, not rounded, of the value v; NaN for a value without a place.
    double Position(double v) const { return At(Above(v)); }
};
