#pragma once
// The span pipeline: every primitive turns its geometry (in device pixels) into spans, runs
// of pixels on one row; the painter clips them by the clip region and paints them.
//
//   Span { y, x0, x1 }   covers the pixels x0 <= x < x1 of row y
//
// Scanners only emit rows and columns inside `limit` (the clip box), so the work is bounded
// by the device size whatever the coordinates.
#include "core/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace netglass::gdi {

class Region;

struct Span {
    int y;
    int x0;
    int x1;
};
using SpanList = std::vector<Span>;

// Largest device coordinate magnitude the scanners work with; translated coordinates are
// saturated to it, which is far outside any device.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 29;
inline int SaturateCoord(std::int64_t v) { return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit)); }

// The pixels of box [l, r) x [t, b) that lie in limit; nothing for an empty or inverted box.
void ScanBox(const RECT& box, const RECT& limit, SpanList& out);

// The pixels of the region, band by band; the caller has clipped it to what may be painted.
void ScanRegion(const Region& region, SpanList& out);

// The pixels whose centres lie inside the polygons (ALTERNATE or WINDING), row by row.
void ScanPolygons(std::span<const POINT> points, std::span<const int> counts, int fillMode, const RECT& limit,
                  SpanList& out);

// The pixels whose centres lie inside the ellipse inscribed in box. With outline, the pixels
// of the set that touch its outside (4-neighbours) go to `outline` and the rest to `out`.
void ScanEllipse(const RECT& box, const RECT& limit, SpanList& out, SpanList* outline);
// Whether ScanEllipse of a width x height box gives the same spans, moved, wherever the box is
// moved by whole pixels within kCoordLimit. False for sizes where it cannot be sure.
bool EllipseScanMovesExactly(int width, int height);

// The dashes of a cosmetic pen, repeating along a line.
struct DashPattern {
    std::vector<int> lengths;  // on, off, on, off, ... in pixels; empty: solid
    bool IsSolid() const { return lengths.empty(); }
    bool On(std::int64_t index) const;
    int Period() const;
};
// A one-pixel line from (x0, y0) towards (x1, y1), the end pixel left out (the rule of
// LineSteps.h). Each pixel's
// index along the line, counted from `phase`, is tested with dash.On; the pixels in the
// dash's gaps go to `gaps`, or nowhere when it is null. Returns the number of pixel steps of
// the whole line, clipped or not, for carrying the dash phase into the next line.
std::int64_t ScanLine(int x0, int y0, int x1, int y1, const DashPattern& dash, std::int64_t phase, const RECT& limit,
                      SpanList& out, SpanList* gaps);

// The pixels whose centres lie within radius of the polyline (round ends and joins).
void ScanWideStroke(std::span<const POINT> points, bool closed, double radius, const RECT& limit, SpanList& out);
// The pixels whose centres lie within radius of any of the open polylines, counts[i] points
// each, in turn: what stroking each would paint, each pixel once.
void ScanWideStrokes(std::span<const POINT> points, std::span<const int> counts, double radius, const RECT& limit,
                     SpanList& out);

// Sorts by row, then column, and merges touching and overlapping spans, so that no pixel is
// painted twice.
void NormalizeSpans(SpanList& spans);

}  // namespace netglass::gdi
