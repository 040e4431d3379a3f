#pragma once
// ShapeMemo: the spans of the last few small shapes a device scanned, kept relative to where
// each was drawn, so that a chart's symbols (the same shape at every point of a series) cost
// a paint each instead of a scan each.
//
//   key   { kind, parameter, points relative to the anchor }   Fill:    the polygon, fill mode
//   spans { spans, ring } relative to the anchor                 Stroke:  the polyline, closed
//                                                                Ellipse: { {width, height} },
//                                                                         with a ring or not
//
// The scanners give the same spans, moved, for a shape moved by whole pixels: polygons and
// lines scan in integer arithmetic, and an ellipse is kept only when its rows are checked to
// move exactly (EllipseScanMovesExactly). The spans are scanned unclipped; the painter clips
// them when they are painted, which paints exactly the pixels a clipped scan would.
#include "core/Geometry.h"
#include "gdi/Spans.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace netglass::gdi {

// Whether devices paint shapes drawn before from their kept spans; on unless turned off. Tests
// and benchmarks turn it off to draw everything by a new scan and compare.
void SetShapeMemoEnabled(bool on);
bool ShapeMemoEnabled();

// Turns the memo off while it lives and back to what it was when it goes.
class ShapeMemoOff {
public:
    ShapeMemoOff() : m_saved(ShapeMemoEnabled()) { SetShapeMemoEnabled(false); }
    ~ShapeMemoOff() { SetShapeMemoEnabled(m_saved); }
    ShapeMemoOff(const ShapeMemoOff&) = delete;
    ShapeMemoOff& operator=(const ShapeMemoOff&) = delete;

private:
    bool m_saved;
};

// The spans of one shape, relative to its anchor.
struct ShapeSpans {
    SpanList spans;
    SpanList ring;  // an ellipse's outline; empty for the other kinds
};

class ShapeMemo {
public:
    enum class Kind : std::uint8_t { Fill, Stroke, Ellipse };
    // Shapes whose bounds are larger than this either way are not kept: their spans could be
    // many, and a symbol is far smaller.
    static constexpr int kLargestShape = 512;

    // The spans, relative to the first point (the anchor), of the shape of `kind` and
    // `parameter` through `points` (device pixels). A shape not kept yet is scanned by
    // scan(limit, relative, spans): `relative` is the points relative to the anchor and `limit`
    // holds every pixel the shape can have (their bounds and one pixel more right and below);
    // scan returns false for a shape whose spans would not move exactly, which is then kept
    // as one not to use. Null when the memo is off, the shape too large or not to be used:
    // the caller scans it as usual.
    template <class Scan> const ShapeSpans* Find(Kind kind, int parameter, std::span<const POINT> points, Scan&& scan)
    {
        if (points.empty() || !ShapeMemoEnabled())
            return nullptr;
        if (const Entry* kept = Kept(kind, parameter, points))
            return kept->movable ? &kept->spans : nullptr;
        RECT limit;
        if (!Bounds(points, limit))
            return nullptr;
        // The entry counts as kept only once its spans are whole.
        Entry& fresh = Add(kind, parameter, points);
        fresh.movable = scan(static_cast<const RECT&>(limit), std::span<const POINT>(fresh.points), fresh.spans);
        fresh.used = true;
        return fresh.movable ? &fresh.spans : nullptr;
    }

private:
    struct Entry {
        Kind kind = Kind::Fill;
        int parameter = 0;
        std::vector<POINT> points;  // relative to the anchor
        ShapeSpans spans;
        bool movable = false;
        bool used = false;
    };
    // A symbol, its outline, and the odd shape between them: a few entries, replaced in turn.
    static constexpr std::size_t kEntries = 8;

    // The bounds of the points relative to the first, one pixel wider and higher; false when
    // the shape is too large to keep.
    static bool Bounds(std::span<const POINT> points, RECT& limit);
    const Entry* Kept(Kind kind, int parameter, std::span<const POINT> points);
    Entry& Add(Kind kind, int parameter, std::span<const POINT> points);

    std::array<Entry, kEntries> m_entries;
    std::size_t m_next = 0;
    std::size_t m_last = 0;  // the entry found or added last, looked at first
};

}  // namespace netglass::gdi
