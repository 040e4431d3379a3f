#include "gdi/Spans.h"

#include "gdi/GdiTypes.h"
#include "gdi/LineSteps.h"
#include "gdi/Region.h"

#include "core/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace netglass::gdi {
namespace {

// Below this, both factors of a crossing's numerator keep 2 * rows * across - d within 64
// bits: rows and columns of any shape a device can show are far smaller.
constexpr std::int64_t kExactFactor = std::int64_t{1} << 30;

struct Edge {
    std::int64_t x0, y0, x1, y1;  // y0 < y1
    int dir;                      // +1 downward in the caller's order, -1 upward
};

struct Crossing {
    std::int64_t x;  // first pixel column right of the crossing
    int dir;
};

}  // namespace

void ScanBox(const RECT& box, const RECT& limit, SpanList& out)
{
    const int x0 = std::max(box.left, limit.left), x1 = std::min(box.right, limit.right);
    if (x0 >= x1)
        return;
    for (int y = std::max(box.top, limit.top); y < std::min(box.bottom, limit.bottom); ++y)
        out.push_back({y, x0, x1});
}

void ScanRegion(const Region& region, SpanList& out)
{
    for (const pixman_box32_t& b : region.Rects())
        for (int y = b.y1; y < b.y2; ++y)
            out.push_back({y, b.x1, b.x2});
}

// The caller has translated the points to device pixels. A pixel (x, y) is inside when its
// centre (x + 0.5, y + 0.5) is; a centre exactly on an edge belongs to the pixel right of it,
// so left edges are inclusive and right edges exclusive, and [l, r) x [t, b) scans exactly.
void ScanPolygons(std::span<const POINT> points, std::span<const int> counts, int fillMode, const RECT& limit,
                  SpanList& out)
{
    std::vector<Edge> edges;
    std::int64_t top = kCoordLimit, bottom = -kCoordLimit;
    std::size_t start = 0;
    for (int n : counts) {
        if (n < 0 || start + static_cast<std::size_t>(n) > points.size())
            break;
        if (n >= 2) {
            for (int i = 0; i < n; ++i) {
                const POINT& a = points[start + i];
                const POINT& b = points[start + (i + 1) % n];
                if (a.y == b.y)
                    continue;
                Edge e = a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1};
                edges.push_back(e);
                top = std::min(top, e.y0);
                bottom = std::max(bottom, e.y1);
            }
        }
        start += static_cast<std::size_t>(n);
    }
    if (edges.empty())
        return;
    const std::int64_t rowBegin = std::max<std::int64_t>(top, limit.top);
    const std::int64_t rowEnd = std::min<std::int64_t>(bottom, limit.bottom);
    if (rowBegin >= rowEnd || limit.left >= limit.right)
        return;

    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    for (std::int64_t y = rowBegin; y < rowEnd; ++y) {
        // Edges span the rows y0 <= y < y1: the centre line y + 0.5 crosses them.
        std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
        while (next < edges.size() && edges[next].y0 <= y) {
            if (edges[next].y1 > y)
                active.push_back(&edges[next]);
            ++next;
        }
        crossings.clear();
        for (const Edge* e : active) {
            // x at the centre line, minus half a pixel, rounded up: x0 + (2n - d) / 2d.
            const std::int64_t rows = 2 * y + 1 - 2 * e->y0;
            const std::int64_t across = e->x1 - e->x0;
            const std::int64_t d = 2 * (e->y1 - e->y0);
            std::int64_t x = 0;
            if (std::llabs(rows) < kExactFactor && std::llabs(across) < kExactFactor) {
                x = e->x0 + netglass::CeilDiv(2 * rows * across - d, 2 * d);
            } else {
                // An edge from corners near the ends of an int: the product outgrows 64 bits.
                // Far from any device, a crossing a fraction of a pixel off changes nothing.
                const long double n = static_cast<long double>(rows) * static_cast<long double>(across);
                x = e->x0 + static_cast<std::int64_t>(std::ceil((2 * n - d) / (2.0L * d)));
            }
            crossings.push_back({x, e->dir});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += fillMode == WINDING ? crossings[i].dir : 1;
            const bool inside = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
            if (!inside)
                continue;
            const std::int64_t x0 = std::max<std::int64_t>(crossings[i].x, limit.left);
            const std::int64_t x1 = std::min<std::int64_t>(crossings[i + 1].x, limit.right);
            if (x0 < x1)
                out.push_back({static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1)});
        }
    }
}

namespace {

// Half the width of the ellipse's row y at the row's centre line, or -1 when the line misses
// the ellipse. The same for a box moved by whole pixels: dy is exact.
double EllipseHalfWidth(const RECT& box, std::int64_t y)
{
    const double a = (static_cast<double>(box.right) - box.left) / 2.0;
    const double b = (static_cast<double>(box.bottom) - box.top) / 2.0;
    const double cy = (static_cast<double>(box.top) + box.bottom) / 2.0;
    const double dy = static_cast<double>(y) + 0.5 - cy;
    if (a <= 0 || b <= 0 || std::fabs(dy) > b)
        return -1;
    const double t = 1.0 - (dy / b) * (dy / b);
    return a * std::sqrt(std::max(0.0, t));
}

// Columns [x0, x1) of the ellipse's row y; empty when x0 >= x1. The box edges are pixel
// boundaries; pixels mirror exactly across both axes.
void EllipseRow(const RECT& box, std::int64_t y, std::int64_t& x0, std::int64_t& x1)
{
    x0 = x1 = 0;
    const double half = EllipseHalfWidth(box, y);
    if (half < 0)
        return;
    const double cx = (static_cast<double>(box.left) + box.right) / 2.0;
    const std::int64_t left = static_cast<std::int64_t>(std::ceil(cx - half - 0.5));
    const std::int64_t right = static_cast<std::int64_t>(box.left) + box.right - left;  // mirror
    if (left < right) {
        x0 = left;
        x1 = right;
    }
}

}  // namespace

void ScanEllipse(const RECT& box, const RECT& limit, SpanList& out, SpanList* outline)
{
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    const std::int64_t rowBegin = std::max<std::int64_t>(box.top, limit.top);
    const std::int64_t rowEnd = std::min<std::int64_t>(box.bottom, limit.bottom);
    auto emit = [&](SpanList& list, std::int64_t y, std::int64_t x0, std::int64_t x1) {
        x0 = std::max<std::int64_t>(x0, limit.left);
        x1 = std::min<std::int64_t>(x1, limit.right);
        if (x0 < x1)
            list.push_back({static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1)});
    };
    for (std::int64_t y = rowBegin; y < rowEnd; ++y) {
        std::int64_t x0, x1;
        EllipseRow(box, y, x0, x1);
        if (x0 >= x1)
            continue;
        if (!outline) {
            emit(out, y, x0, x1);
            continue;
        }
        // Inside pixels have all four neighbours in the set: the row's own interior
        // intersected with the rows above and below.
        std::int64_t a0, a1, b0, b1;
        EllipseRow(box, y - 1, a0, a1);
        EllipseRow(box, y + 1, b0, b1);
        std::int64_t i0 = std::max({x0 + 1, a0, b0});
        std::int64_t i1 = std::min({x1 - 1, a1, b1});
        if (a0 >= a1 || b0 >= b1 || i0 >= i1) {
            emit(*outline, y, x0, x1);
            continue;
        }
        emit(*outline, y, x0, i0);
        emit(out, y, i0, i1);
        emit(*outline, y, i1, x1);
    }
}

// A row's left end is ceil(cx - half - 0.5), with cx - half rounded to a double. A move by
// whole pixels moves cx exactly and half not at all, so the end moves with the box unless
// cx - half - 0.5 lies within a rounding error of a whole number: far from the origin the
// rounding can then land on the other side (a 263 x 264 box at x = 268435439 does). A half
// width that is a multiple of 0.5 makes every step exact.
bool EllipseScanMovesExactly(int width, int height)
{
    // Far above the rounding error of a double near kCoordLimit (2^-23); a wider margin only
    // sends more sizes to a new scan (it sends about one size in two hundred up to 512).
    constexpr double kMargin = 1.0 / (1 << 16);
    const RECT box{0, 0, width, height};
    const double a = width / 2.0;
    // The rows of the box and the row outside each side, which the outline looks at.
    for (std::int64_t y = -1; y <= height; ++y) {
        const double half = EllipseHalfWidth(box, y);
        if (half < 0 || std::floor(2 * half) == 2 * half)
            continue;
        const double t = a - half - 0.5;
        if (std::fabs(t - std::round(t)) < kMargin)
            return false;
    }
    return true;
}

bool DashPattern::On(std::int64_t index) const
{
    if (lengths.empty())
        return true;
    const int period = Period();
    if (period <= 0)
        return true;
    std::int64_t pos = index % period;
    if (pos < 0)
        pos += period;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (pos < lengths[i])
            return i % 2 == 0;
        pos -= lengths[i];
    }
    return true;
}

int DashPattern::Period() const
{
    int p = 0;
    for (int l : lengths)
        p += std::max(l, 0);
    return p;
}

// The pixels of LineSteps' rule; only the steps whose pixel lies in `limit` are visited.
std::int64_t ScanLine(int x0, int y0, int x1, int y1, const DashPattern& dash, std::int64_t phase, const RECT& limit,
                      SpanList& out, SpanList* gaps)
{
    const LineSteps line(x0, y0, x1, y1);
    if (line.Steps() == 0)
        return 0;
    const LineSteps::Range visible = line.Inside(limit);
    if (visible.first >= visible.last)
        return line.Steps();
    const bool needDash = !dash.IsSolid();
    LineSteps::Cursor at = line.At(visible.first);
    for (std::int64_t i = visible.first; i < visible.last; ++i, line.Advance(at)) {
        SpanList* target = &out;
        if (needDash && !dash.On(phase + i))
            target = gaps;
        if (!target)
            continue;
        const int ix = static_cast<int>(at.x), iy = static_cast<int>(at.y);
        if (!target->empty() && target->back().y == iy && target->back().x1 == ix)
            ++target->back().x1;
        else if (!target->empty() && target->back().y == iy && target->back().x0 == ix + 1)
            --target->back().x0;
        else
            target->push_back({iy, ix, ix + 1});
    }
    return line.Steps();
}

namespace {

// The x interval of the points of row centre yc within r of segment a-b; false when empty.
bool CapsuleRow(double ax, double ay, double bx, double by, double r, double yc, double& lo, double& hi)
{
    bool any = false;
    auto add = [&](double l, double h) {
        if (l > h)
            return;
        if (!any) {
            lo = l;
            hi = h;
            any = true;
        } else {
            lo = std::min(lo, l);
            hi = std::max(hi, h);
        }
    };
    auto disk = [&](double cx, double cy) {
        const double d = yc - cy;
        if (std::fabs(d) <= r) {
            const double s = std::sqrt(r * r - d * d);
            add(cx - s, cx + s);
        }
    };
    disk(ax, ay);
    disk(bx, by);
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0) {
        const double len = std::sqrt(len2);
        double l = -1e300, h = 1e300;
        // 0 <= (x - ax) dx + (yc - ay) dy <= len2
        auto clamp = [&](double coef, double constant, double minV, double maxV) {
            // minV <= coef * x + constant <= maxV
            if (coef == 0) {
                if (constant < minV || constant > maxV) {
                    l = 1;
                    h = 0;
                }
                return;
            }
            double p = (minV - constant) / coef, q = (maxV - constant) / coef;
            if (p > q)
                std::swap(p, q);
            l = std::max(l, p);
            h = std::min(h, q);
        };
        clamp(dx, -ax * dx + (yc - ay) * dy, 0, len2);
        // |(x - ax) dy - (yc - ay) dx| <= r len
        clamp(dy, -ax * dy - (yc - ay) * dx, -r * len, r * len);
        add(l, h);
    }
    return any;
}

}  // namespace

namespace {

// The pixel runs that the pieces of wide strokes cover, kept row by row within the limit. A
// row's runs are merged whenever they have grown well past what the row held merged, so that
// thousands of strokes over one row hold no more than the row can show, and a row already
// covered from edge to edge is not scanned again: a web of tens of thousands of spokes in a pen
// wider than the device is one device's worth of work, not one per spoke.
class WideRows {
public:
    explicit WideRows(const RECT& limit)
        : m_limit(limit), m_rows(static_cast<std::size_t>(std::int64_t{limit.bottom} - limit.top))
    {
    }

    bool Full(std::int64_t y) const { return At(y).full; }
    bool AllFull() const { return m_fullRows == m_rows.size(); }

    // The pixels of row y whose centre x + 0.5 lies in [lo, hi].
    void Add(std::int64_t y, double lo, double hi)
    {
        const std::int64_t a = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(lo - 0.5)), m_limit.left);
        const std::int64_t b = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(hi - 0.5)) + 1,
                                                      m_limit.right);
        if (a >= b)
            return;
        Row& row = At(y);
        row.runs.push_back({a, b});
        if (row.runs.size() >= 2 * row.merged + 16)
            Merge(row);
    }

    // Each row's runs, merged where they touch or overlap, top to bottom and left to right.
    void Emit(SpanList& out)
    {
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            Row& row = m_rows[r];
            Merge(row);
            const int y = static_cast<int>(m_limit.top + static_cast<std::int64_t>(r));
            for (const Run& run : row.runs)
                out.push_back({y, static_cast<int>(run.a), static_cast<int>(run.b)});
        }
    }

private:
    struct Run {
        std::int64_t a, b;
    };
    struct Row {
        std::vector<Run> runs;
        std::size_t merged = 0;
        bool full = false;
    };

    Row& At(std::int64_t y) { return m_rows[static_cast<std::size_t>(y - m_limit.top)]; }
    const Row& At(std::int64_t y) const { return m_rows[static_cast<std::size_t>(y - m_limit.top)]; }

    void Merge(Row& row)
    {
        std::sort(row.runs.begin(), row.runs.end(), [](const Run& p, const Run& q) { return p.a < q.a; });
        std::size_t kept = 0;
        for (const Run& run : row.runs) {
            if (kept > 0 && run.a <= row.runs[kept - 1].b)
                row.runs[kept - 1].b = std::max(row.runs[kept - 1].b, run.b);
            else
                row.runs[kept++] = run;
        }
        row.runs.resize(kept);
        row.merged = kept;
        const bool full = kept == 1 && row.runs[0].a == m_limit.left && row.runs[0].b == m_limit.right;
        m_fullRows += full && !row.full ? 1 : 0;
        row.full = full;
    }

    RECT m_limit;
    std::vector<Row> m_rows;
    std::size_t m_fullRows = 0;
};

void ScanWideFigures(std::span<const POINT> points, std::span<const int> counts, bool closed, double radius,
                     const RECT& limit, SpanList& out)
{
    if (points.empty() || limit.left >= limit.right || limit.top >= limit.bottom)
        return;
    // A point names a pixel; an odd width centres the stroke on the pixel's centre, an even
    // one on its top-left corner, so a pen w pixels wide covers exactly w rows or columns.
    const double shift = std::lround(2 * radius) % 2 == 1 ? 0.5 : 0.0;
    WideRows rows(limit);
    std::size_t at = 0;
    for (const int count : counts) {
        const std::span<const POINT> figure = points.subspan(at, static_cast<std::size_t>(count));
        at += figure.size();
        const std::size_t n = figure.size();
        const std::size_t segments = n == 1 ? 1 : (closed ? n : n - 1);
        for (std::size_t s = 0; s < segments && n > 0 && !rows.AllFull(); ++s) {
            const POINT& a = figure[s];
            const POINT& b = figure[n == 1 ? 0 : (s + 1) % n];
            const double ax = a.x + shift, ay = a.y + shift, bx = b.x + shift, by = b.y + shift;
            if (std::max(ax, bx) + radius < limit.left || std::min(ax, bx) - radius > limit.right)
                continue;
            const double yMin = std::min(ay, by) - radius, yMax = std::max(ay, by) + radius;
            const std::int64_t r0 = std::max<std::int64_t>(static_cast<std::int64_t>(std::floor(yMin - 0.5)),
                                                           limit.top);
            const std::int64_t r1 = std::min<std::int64_t>(static_cast<std::int64_t>(std::ceil(yMax)),
                                                           limit.bottom - 1);
            for (std::int64_t y = r0; y <= r1; ++y) {
                double lo = 0.0, hi = 0.0;
                if (!rows.Full(y) && CapsuleRow(ax, ay, bx, by, radius, static_cast<double>(y) + 0.5, lo, hi))
                    rows.Add(y, lo, hi);
            }
        }
    }
    rows.Emit(out);
}

}  // namespace

void ScanWideStroke(std::span<const POINT> points, bool closed, double radius, const RECT& limit, SpanList& out)
{
    const int count = static_cast<int>(points.size());
    ScanWideFigures(points, {&count, 1}, closed, radius, limit, out);
}

void ScanWideStrokes(std::span<const POINT> points, std::span<const int> counts, double radius, const RECT& limit,
                     SpanList& out)
{
    ScanWideFigures(points, counts, false, radius, limit, out);
}

void NormalizeSpans(SpanList& spans)
{
    if (spans.size() < 2)
        return;
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    std::size_t w = 0;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        Span& cur = spans[w];
        const Span& s = spans[i];
        if (s.y == cur.y && s.x0 <= cur.x1)
            cur.x1 = std::max(cur.x1, s.x1);
        else
            spans[++w] = s;
    }
    spans.resize(w + 1);
}

}  // namespace netglass::gdi
