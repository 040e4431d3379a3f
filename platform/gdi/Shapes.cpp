// Lines and shapes: the pen's strokes (solid, dashed, wide), polygons, rectangles and ellipses,
// and the shapes the device keeps from one draw to the next.
#include "gdi/DC.h"

#include "gdi/Angles.h"
#include "gdi/DeviceImpl.h"
#include "gdi/ThinLine.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace netglass::gdi;

namespace netglass::gdi {

namespace {

// Gives the lengths a pen's pattern repeats, on and off in turn, starting with on. PS_DASHDOT
// draws 9, skips 6, draws 3 and skips 6, a period of 24. A style without a case of its own gets an
// empty list, which stands for a solid line.
DashPattern CosmeticDashes(const PenData& pen)
{
    DashPattern d;
    switch (pen.Kind()) {
    case PS_DASH: d.lengths = {18, 6}; break;
    case PS_DOT: d.lengths = {3, 3}; break;
    case PS_DASHDOT: d.lengths = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: d.lengths = {9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: d.lengths = {1, 1}; break;
    case PS_USERSTYLE:
        // The cap keeps a huge DWORD from turning negative in the cast to int.
        for (DWORD v : pen.dashes)
            d.lengths.push_back(static_cast<int>(std::min<DWORD>(v, 1u << 16)));
        break;
    default: break;
    }
    return d;
}

// The dashes of a wide pen: a geometric pen's own; every other style of a wide pen strokes
// solid. The stroke and the batched painter both ask it, so that they agree on which pens
// may be painted together.
DashPattern WideDashes(const PenData& pen)
{
    return pen.Kind() == PS_USERSTYLE && pen.IsGeometric() ? CosmeticDashes(pen) : DashPattern{};
}

// Splits a polyline into the pieces that a dash pattern (lengths along the path) leaves on.
std::vector<std::vector<POINT>> DashPieces(const POINT* pts, int count, bool closed, const DashPattern& dash)
{
    std::vector<std::vector<POINT>> pieces;
    const int period = dash.Period();
    if (period <= 0)
        return pieces;
    // k is the current entry of the pattern and left is what remains of it. Both outlive the
    // segment loop, so a dash that reaches a corner bends round it as one piece.
    std::size_t k = 0;
    double left = dash.lengths[0];
    bool on = true;
    std::vector<POINT> cur;
    const int segments = closed ? count : count - 1;
    // With lengths {6, 2}, a segment from (0, 0) to (10, 0) gives the piece (0, 0)-(6, 0), a gap
    // up to 8, and a piece begun at (8, 0) that still has 4 to run in the next segment.
    for (int s = 0; s < segments; ++s) {
        const POINT a = pts[s], b = pts[(s + 1) % count];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::sqrt(dx * dx + dy * dy);
        double t = 0;
        // The pattern repeats at most this often along one segment; stop if it would not end.
        for (int guard = 0; t < len && guard < 1 << 20; ++guard) {
            // A step ends where the pattern entry or the segment ends, whichever comes first. A
            // segment of length zero never enters the loop, so len is not zero in the divisions
            // below.
            const double step = std::min(left, len - t);
            const POINT p0{static_cast<LONG>(std::lround(a.x + dx * t / len)),
                           static_cast<LONG>(std::lround(a.y + dy * t / len))};
            t += step;
            left -= step;
            const POINT p1{static_cast<LONG>(std::lround(a.x + dx * t / len)),
                           static_cast<LONG>(std::lround(a.y + dy * t / len))};
            if (on) {
                // Only a new piece needs its start point; one carried over from the segment before
                // already ends there.
                if (cur.empty())
                    cur.push_back(p0);
                cur.push_back(p1);
            }
            if (left <= 0) {
                if (on && !cur.empty()) {
                    pieces.push_back(std::move(cur));
                    cur.clear();
                }
                k = (k + 1) % dash.lengths.size();
                left = std::max(dash.lengths[k], 0);
                on = k % 2 == 0;
            }
        }
    }
    // A dash cut short by the end of the path still counts. On a closed path it stays separate
    // from the first piece, even though it ends where that one starts.
    if (!cur.empty())
        pieces.push_back(std::move(cur));
    return pieces;
}

// The pixels of a polyline under a one-pixel pen, the dash's gaps to `gaps` (or nowhere).
void ScanCosmetic(const POINT* points, int count, bool closed, const DashPattern& dash, const RECT& limit,
                  SpanList& out, SpanList* gaps)
{
    std::int64_t phase = 0;
    const int segments = closed ? count : count - 1;
    for (int s = 0; s < segments; ++s) {
        const POINT a = points[s], b = points[(s + 1) % count];
        // ScanLine returns the segment's full step count even when none of its pixels lie in the
        // limit, so the dashes keep their places along the path whichever part of it the clip
        // shows.
        phase += ScanLine(a.x, a.y, b.x, b.y, dash, phase, limit, out, gaps);
    }
}

}  // namespace

// Caller: points are device pixels and a surface exists.
void DeviceImpl::Stroke(const POINT* points, int count, bool closed)
{
    const PenData* pen = state.pen;
    if (!pen || pen->Kind() == PS_NULL || count < 1)
        return;
    const CRect limit = Clip().Box();
    if (limit.IsRectEmpty())
        return;
    const bool wide = pen->width > 1;
    // Solid thin lines are painted directly, without a span list. The other pens collect their
    // pixels in spans first and paint them at the end.
    if (!wide && CosmeticDashes(*pen).IsSolid()) {
        ThinLinePainter(GetSurface(), PaintClip(), PenPaint().color, state.rop2).Polyline(points, count, closed);
        return;
    }
    spans.clear();
    gaps.clear();
    if (!wide) {
        const DashPattern dash = CosmeticDashes(*pen);
        // In OPAQUE mode the gaps are painted in the background colour; otherwise the null list
        // makes ScanLine drop their pixels.
        const bool paintGaps = !dash.IsSolid() && state.bkMode == OPAQUE;
        ScanCosmetic(points, count, closed, dash, limit, spans, paintGaps ? &gaps : nullptr);
    } else {
        const double radius = pen->width / 2.0;
        const DashPattern dash = WideDashes(*pen);
        if (dash.IsSolid()) {
            ScanWideStroke({points, static_cast<std::size_t>(count)}, closed, radius, limit, spans);
        } else {
            for (const auto& piece : DashPieces(points, count, closed, dash))
                ScanWideStroke(piece, false, radius, limit, spans);
            // The pieces have round ends that reach the radius beyond their end points, so
            // neighbours can overlap. Merging them paints a shared pixel once; under R2_XORPEN a
            // second pass would undo the first.
            NormalizeSpans(spans);
        }
    }
    FillSpans(spans, PenPaint(), state.rop2);
    if (!gaps.empty()) {
        Paint bk;
        bk.color = ToPixel(state.bkColor);
        FillSpans(gaps, bk, state.rop2);
    }
}

// Strokes open figures that lie one after another in points, counts[i] points each, with the
// current pen. The counts must not add up to more than the points given, as nothing here checks
// them.
void DeviceImpl::StrokeFigures(std::span<const POINT> points, std::span<const int> counts)
{
    const PenData* pen = state.pen;
    if (!pen || pen->Kind() == PS_NULL)
        return;
    // A solid wide pen that paints over what is there leaves each pixel as the last stroke
    // over it left it, and every stroke leaves the same colour: the pixels of all of them are
    // scanned together and painted once. Thousands of strokes that each cover most of the
    // device would otherwise paint it over thousands of times.
    const bool together = pen->width > 1 && state.rop2 == R2_COPYPEN && WideDashes(*pen).IsSolid();
    if (together) {
        const CRect limit = Clip().Box();
        if (limit.IsRectEmpty())
            return;
        spans.clear();
        ScanWideStrokes(points, counts, pen->width / 2.0, limit, spans);
        FillSpans(spans, PenPaint(), state.rop2);
        return;
    }
    // Other pens and raster operations stroke figure by figure, since the result may depend on it:
    // under R2_XORPEN a pixel where two strokes cross is inverted twice, which a merged scan would
    // lose.
    std::size_t at = 0;
    for (const int count : counts) {
        if (!StrokeKept(points.data() + at, count, false))
            Stroke(points.data() + at, count, false);
        at += static_cast<std::size_t>(count);
    }
}

void DeviceImpl::StrokeSegment(POINT a, POINT b)
{
    const POINT pts[2] = {a, b};
    Stroke(pts, 2, false);
}

// The fill mode is part of the key, because a polygon that crosses itself covers different pixels
// under ALTERNATE and WINDING. The scan can report true for any polygon: each crossing is an
// edge's x plus a rounded term made of coordinate differences alone, so moving the shape by whole
// pixels moves its spans by the same amount.
const ShapeSpans* DeviceImpl::KeptFill(std::span<const POINT> points, int mode)
{
    return shapes.Find(ShapeMemo::Kind::Fill, mode, points,
                       [mode](const RECT& limit, std::span<const POINT> shape, ShapeSpans& out) {
                           const int count = static_cast<int>(shape.size());
                           ScanPolygons(shape, {&count, 1}, mode, limit, out.spans);
                           return true;
                       });
}

// Keeps the pixels of a solid one-pixel line. The key has no colour or raster operation, so
// strokes of one shape in different colours share an entry, but open and closed paths do not, as
// the closing segment adds pixels. Dashed and wide pens must be ruled out by the caller.
const ShapeSpans* DeviceImpl::KeptStroke(std::span<const POINT> points, bool closed)
{
    return shapes.Find(ShapeMemo::Kind::Stroke, closed ? 1 : 0, points,
                       [closed](const RECT& limit, std::span<const POINT> shape, ShapeSpans& out) {
                           ScanCosmetic(shape.data(), static_cast<int>(shape.size()), closed, DashPattern{}, limit,
                                        out.spans, nullptr);
                           return true;
                       });
}

// Paints the polygon's interior from kept spans, moved back to where it is drawn by passing its
// first point as the offset. False means nothing was painted and the caller has to scan the
// polygon itself.
bool DeviceImpl::FillKeptPolygon(std::span<const POINT> points)
{
    const ShapeSpans* kept = KeptFill(points, state.polyFillMode);
    if (!kept)
        return false;
    FillWithBrush(kept->spans, state.brush, state.rop2, points.front());
    return true;
}

// Paints the stroke from kept spans if the pen is solid and at most one pixel wide. False means
// nothing was painted, so callers follow it with Stroke, which handles the remaining pens and
// returns at once for a missing or null one.
bool DeviceImpl::StrokeKept(const POINT* points, int count, bool closed)
{
    const PenData* pen = state.pen;
    if (!pen || pen->Kind() == PS_NULL || pen->width > 1 || count < 1 || !CosmeticDashes(*pen).IsSolid())
        return false;
    const ShapeSpans* kept = KeptStroke({points, static_cast<std::size_t>(count)}, closed);
    if (!kept)
        return false;
    FillSpans(kept->spans, PenPaint(), state.rop2, points[0]);
    return true;
}

// Paints an ellipse from kept spans, or returns false with nothing painted. The two corners serve
// as the shape's points: relative to the first they are (0, 0) and (width, height), so ellipses of
// one size share an entry wherever they lie. Whether there is a ring is part of the key, because
// with a ring the interior spans leave out the outline's pixels.
bool DeviceImpl::EllipseKept(const CRect& box, bool ring)
{
    const POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    const ShapeSpans* kept = shapes.Find(
        ShapeMemo::Kind::Ellipse, ring ? 1 : 0, corners,
        [ring](const RECT& limit, std::span<const POINT> shape, ShapeSpans& out) {
            const POINT size = shape[1];
            // Unlike polygons, ellipses are scanned in floating point, and for some sizes a row
            // end could round differently far from the origin. Those are kept as not to be used,
            // so the check is not run again while the entry lasts.
            if (!EllipseScanMovesExactly(size.x, size.y))
                return false;
            ScanEllipse(RECT{0, 0, size.x, size.y}, limit, out.spans, ring ? &out.ring : nullptr);
            return true;
        });
    if (!kept)
        return false;
    FillWithBrush(kept->spans, state.brush, state.rop2, corners[0]);
    if (ring)
        FillSpans(kept->ring, PenPaint(), state.rop2, corners[0]);
    return true;
}

}  // namespace netglass::gdi

// --- CDC -------------------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    DeviceImpl& d = *m_impl;
    d.Record("MoveTo", {x, y});
    const CPoint old = d.state.position;
    // The position is kept in the caller's coordinates and converted when LineTo draws, so a
    // mapping changed in between applies to the start of the line too.
    d.state.position = CPoint(x, y);
    if (d.inPath)
        d.PathMoveTo(d.ToDevice(x, y));
    return old;
}

// Moves the position to (x, y) whether or not a line is drawn, so the next LineTo starts there.
// Each call strokes a path of its own, so a dash pattern begins anew with every LineTo, while
// Polyline carries it round the corners.
BOOL CDC::LineTo(int x, int y)
{
    DeviceImpl& d = *m_impl;
    d.Record("LineTo", {x, y});
    if (d.inPath) {
        d.PathLineTo(d.ToDevice(x, y));
    } else if (d.Draws()) {
        d.StrokeSegment(d.ToDevicePoint(d.state.position), d.ToDevice(x, y));
    }
    d.state.position = CPoint(x, y);
    return m_hDC != nullptr;
}

CPoint CDC::GetCurrentPosition() const { return m_impl->state.position; }

BOOL CDC::Polyline(const POINT* points, int count)
{
    DeviceImpl& d = *m_impl;
    d.RecordPoints("Polyline", points, count);
    if (!points || count < 2 || !m_hDC)
        return FALSE;
    const std::span<const POINT> dev = d.ToDevicePoints(points, static_cast<std::size_t>(count));
    if (d.inPath)
        d.PathAddFigure(dev.data(), count, false);
    else if (d.Draws() && !d.StrokeKept(dev.data(), count, false))
        d.Stroke(dev.data(), count, false);
    return TRUE;
}

namespace {

// The number of points of polyCount figures of counts[i] points each, logged under op; none
// when there is no figure or one has fewer than two points.
std::optional<std::size_t> FigurePoints(netglass::gdi::DeviceImpl& d, const char* op, const POINT* points,
                                        const int* counts, int polyCount)
{
    if (polyCount < 1)
        return std::nullopt;
    std::size_t total = 0;
    // One short figure rejects the whole call, and since the log is written after this loop, a
    // rejected call leaves no record.
    for (int i = 0; i < polyCount; ++i) {
        if (counts[i] < 2)
            return std::nullopt;
        total += static_cast<std::size_t>(counts[i]);
    }
    if (d.log) {
        netglass::gdi::DrawRecord r{op, {polyCount}, {}, d.Snapshot()};
        // The counts go in ahead of the coordinates, so that the points can be split into figures
        // again: figures of 2 and 3 points add 2, 3 and then ten coordinates.
        for (int i = 0; i < polyCount; ++i)
            r.ints.push_back(counts[i]);
        for (std::size_t i = 0; i < total; ++i) {
            r.ints.push_back(points[i].x);
            r.ints.push_back(points[i].y);
        }
        d.log->Add(std::move(r));
    }
    return total;
}

}  // namespace

BOOL CDC::PolyPolyline(const POINT* points, const int* counts, int polyCount)
{
    DeviceImpl& d = *m_impl;
    if (!points || !counts || !m_hDC)
        return FALSE;
    const std::optional<std::size_t> found = FigurePoints(d, "PolyPolyline", points, counts, polyCount);
    if (!found)
        return FALSE;
    const std::size_t total = *found;
    const std::span<const POINT> dev = d.ToDevicePoints(points, total);
    const std::span<const int> figures{counts, static_cast<std::size_t>(polyCount)};
    if (d.inPath) {
        std::size_t at = 0;
        for (const int count : figures) {
            d.PathAddFigure(dev.data() + at, count, false);
            at += static_cast<std::size_t>(count);
        }
    } else if (d.Draws()) {
        d.StrokeFigures(dev, figures);
    }
    return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polyCount)
{
    DeviceImpl& d = *m_impl;
    if (!points || !counts || !m_hDC)
        return FALSE;
    const std::optional<std::size_t> found = FigurePoints(d, "PolyPolygon", points, counts, polyCount);
    if (!found)
        return FALSE;
    const std::size_t total = *found;
    const std::span<const POINT> dev = d.ToDevicePoints(points, total);
    if (d.inPath) {
        std::size_t at = 0;
        for (int i = 0; i < polyCount; ++i) {
            d.PathAddFigure(dev.data() + at, counts[i], true);
            at += static_cast<std::size_t>(counts[i]);
        }
        return TRUE;
    }
    if (!d.Draws())
        return TRUE;
    // Only a single polygon can come from the memo, whose key holds points but not where one
    // figure ends and the next begins.
    if (polyCount > 1 || !d.FillKeptPolygon(dev)) {
        d.spans.clear();
        // The figures are scanned together so that they act on each other under the fill mode:
        // with ALTERNATE, a square inside another leaves a hole, as a pixel in both is enclosed
        // twice.
        ScanPolygons(dev, {counts, static_cast<std::size_t>(polyCount)}, d.state.polyFillMode, d.Clip().Box(), d.spans);
        d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
    }
    // The outlines wait until the whole fill is painted, so that the fill does not cover them.
    // Stroke also clears the device's span list, which the fill has to be done with by then.
    std::size_t at = 0;
    for (int i = 0; i < polyCount; ++i) {
        if (!d.StrokeKept(dev.data() + at, counts[i], true))
            d.Stroke(dev.data() + at, counts[i], true);
        at += static_cast<std::size_t>(counts[i]);
    }
    return TRUE;
}

// Paints a polygon in the given colours without using the selected pen or brush, and only from
// kept spans. FALSE means nothing was painted: while recording, inside a path, or for a shape the
// memo does not take, the caller has to draw by the usual calls. TRUE with nothing painted is
// possible when the device does not draw.
BOOL CDC::PaintSolidPolygon(const POINT* points, int count, COLORREF fill, const COLORREF* outline)
{
    DeviceImpl& d = *m_impl;
    if (!points || count < 2 || !m_hDC || d.log || d.inPath)
        return FALSE;
    if (!d.Draws())
        return TRUE;
    const std::span<const POINT> dev = d.ToDevicePoints(points, static_cast<std::size_t>(count));
    const ShapeSpans* inside = d.KeptFill(dev, ALTERNATE);
    const ShapeSpans* line = outline ? d.KeptStroke(dev, false) : nullptr;
    if (!inside || (outline && !line))
        return FALSE;
    Paint paint;
    paint.color = ToPixel(fill);
    d.FillSpans(inside->spans, paint, d.state.rop2, dev.front());
    if (line) {
        paint.color = ToPixel(*outline);
        d.FillSpans(line->spans, paint, d.state.rop2, dev.front());
    }
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    DeviceImpl& d = *m_impl;
    if (!d.log)
        return PolyPolygon(points, &count, 1);
    d.RecordPoints("Polygon", points, count);
    // The call is already logged as Polygon; without the pause PolyPolygon would log it a second
    // time.
    const RecordingPause pause(d);
    return PolyPolygon(points, &count, 1);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    DeviceImpl& d = *m_impl;
    d.Record("Rectangle", {left, top, right, bottom});
    if (!m_hDC)
        return FALSE;
    CRect r = d.ToDevice(CRect(left, top, right, bottom));
    // Corners may arrive in reverse order, and the code below counts on left <= right and top <=
    // bottom.
    r.NormalizeRect();
    if (d.inPath) {
        const POINT pts[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        d.PathAddFigure(pts, 4, true);
        return TRUE;
    }
    if (!d.Draws())
        return TRUE;
    const PenData* pen = d.state.pen;
    const bool outline = pen && pen->Kind() != PS_NULL;
    // With an outline, the fill leaves the edge pixels to the pen; without one, it stops a pixel
    // short at the right and bottom, as GDI does with a null pen. A box (0, 0, 10, 8) fills [1, 9)
    // x [1, 7) with a pen and [0, 9) x [0, 7) without.
    const CRect inner = outline ? CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1)
                                : CRect(r.left, r.top, r.right - 1, r.bottom - 1);
    d.spans.clear();
    const CRect limit = d.Clip().Box();
    ScanBox(inner, limit, d.spans);
    d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
    if (outline && r.right - r.left >= 1 && r.bottom - r.top >= 1) {
        int inset = 0;
        // An inside-frame pen must not reach beyond the box, so its centre line moves in by half
        // the width. A pen 5 wide on (0, 0, 20, 20) runs from 2 to 17 and covers columns 0 to 4
        // and 15 to 19.
        if (pen->Kind() == PS_INSIDEFRAME && pen->width > 1)
            inset = pen->width / 2;
        // Points name pixels while right and bottom are exclusive, hence the minus one: the last
        // column of a box (0, 0, 10, 8) is 9 and its last row 7.
        const POINT pts[4] = {{r.left + inset, r.top + inset},
                              {r.right - 1 - inset, r.top + inset},
                              {r.right - 1 - inset, r.bottom - 1 - inset},
                              {r.left + inset, r.bottom - 1 - inset}};
        // Stroked as a closed loop, such a box would be traced out and back over the same pixels.
        if (r.right - r.left == 1 || r.bottom - r.top == 1) {
            // A box one pixel wide or high: its outline is the line itself, end pixel included.
            d.spans.clear();
            ScanBox(r, limit, d.spans);
            d.FillSpans(d.spans, d.PenPaint(), d.state.rop2);
        } else {
            d.Stroke(pts, 4, true);
        }
    }
    return TRUE;
}

namespace {

// Points on the ellipse inscribed in the pixel-centre box of r, for paths and wide pens.
std::vector<POINT> EllipsePoints(const CRect& r)
{
    // The centre and half axes are measured between pixel centres, so the points stay on pixels of
    // the box: a box from 0 to 11 has centre 5 and half axis 5, and its points run from 0 to 10.
    const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    const double a = (r.right - r.left - 1) / 2.0, b = (r.bottom - r.top - 1) / 2.0;
    // About one point per pixel of the longer side, but at least 16 to keep small ellipses round
    // and at most 720 to bound the work. A longer side of 101 gives 100 points.
    const int n = std::clamp(static_cast<int>(std::max(a, b) * 2), 16, 720);
    std::vector<POINT> pts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = netglass::kTwoPi * i / n;
        pts[static_cast<std::size_t>(i)] = {static_cast<LONG>(std::lround(cx + a * std::cos(t))),
                                            static_cast<LONG>(std::lround(cy + b * std::sin(t)))};
    }
    return pts;
}

}  // namespace

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    DeviceImpl& d = *m_impl;
    d.Record("Ellipse", {left, top, right, bottom});
    if (!m_hDC)
        return FALSE;
    CRect r = d.ToDevice(CRect(left, top, right, bottom));
    r.NormalizeRect();
    if (d.inPath) {
        const auto pts = EllipsePoints(r);
        d.PathAddFigure(pts.data(), static_cast<int>(pts.size()), true);
        return TRUE;
    }
    if (!d.Draws())
        return TRUE;
    const PenData* pen = d.state.pen;
    const bool outline = pen && pen->Kind() != PS_NULL;
    const CRect limit = d.Clip().Box();
    d.spans.clear();
    if (!outline) {
        // Without a pen the ellipse is one pixel smaller at the right and bottom, the same rule as
        // in Rectangle.
        const CRect inner(r.left, r.top, r.right - 1, r.bottom - 1);
        if (d.EllipseKept(inner, false))
            return TRUE;
        ScanEllipse(inner, limit, d.spans, nullptr);
        d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
        return TRUE;
    }
    if (pen->width <= 1) {
        if (d.EllipseKept(r, true))
            return TRUE;
        // ScanEllipse splits the pixels between the two lists, interior to d.spans and edge to
        // ring, so the brush and the pen never paint the same pixel.
        SpanList ring;
        ScanEllipse(r, limit, d.spans, &ring);
        d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
        if (!ring.empty()) {
            // The dash styles of an ellipse outline are not drawn; it is always solid.
            d.FillSpans(ring, d.PenPaint(), d.state.rop2);
        }
        return TRUE;
    }
    // A wide pen gets no ring: the brush fills the whole ellipse, edge included, and the stroke
    // then goes over the edge. The fill has to be painted before Stroke, which clears d.spans for
    // its own use.
    ScanEllipse(r, limit, d.spans, nullptr);
    d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
    const auto pts = EllipsePoints(r);
    d.Stroke(pts.data(), static_cast<int>(pts.size()), true);
    return TRUE;
}
