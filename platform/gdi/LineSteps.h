#pragma once
// The line rule of one-pixel pens, kept here once for the span scanner and the thin-line
// painter. A line from (x0, y0) towards (x1, y1) takes one pixel per step along its major axis
// (x when |dx| >= |dy|) and leaves out its end pixel; pixel i, 0 <= i < steps, lies at
//
//   major = major0 + s * i
//   minor = minor0 + t * floor((2 * i * dMinor + dMajor) / (2 * dMajor))
//
// (s, t the signs of the two deltas; dMajor, dMinor their sizes): the minor offset
// i * dMinor / dMajor rounded, halves up. Integer arithmetic throughout; coordinates are within
// kCoordLimit, so every product fits 64 bits.
#include "core/Geometry.h"
#include "core/Numeric.h"

#include <algorithm>
#include <cstdint>

namespace netglass::gdi {

class LineSteps {
public:
    // Where a walk along the line stands: pixel (x, y) of step i, and the remainder of the
    // rounding of its minor offset, 2 * i * dMinor + dMajor modulo 2 * dMajor.
    struct Cursor {
        std::int64_t x;
        std::int64_t y;
        std::int64_t rest;
    };

    LineSteps(int x0, int y0, int x1, int y1)
        : m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1), m_sx(x1 < x0 ? -1 : 1), m_sy(y1 < y0 ? -1 : 1)
    {
        const std::int64_t adx = Abs(static_cast<std::int64_t>(x1) - x0);
        const std::int64_t ady = Abs(static_cast<std::int64_t>(y1) - y0);
        m_xMajor = adx >= ady;
        m_major = m_xMajor ? adx : ady;
        m_minor = m_xMajor ? ady : adx;
    }

    // The number of pixels; 0 for a line of no length.
    std::int64_t Steps() const { return m_major; }
    bool XMajor() const { return m_xMajor; }
    int StepX() const { return m_sx; }
    int StepY() const { return m_sy; }

    // Step i's pixel. The line must have a length.
    Cursor At(std::int64_t i) const
    {
        const std::int64_t n = 2 * i * m_minor + m_major;
        const std::int64_t k = n / (2 * m_major);
        const std::int64_t rest = n - k * 2 * m_major;
        if (m_xMajor)
            return {m_x0 + m_sx * i, m_y0 + m_sy * k, rest};
        return {m_x0 + m_sx * k, m_y0 + m_sy * i, rest};
    }
    // A step adds RestPerStep() to the cursor's rest; when the rest reaches RestPerMinorStep(),
    // it loses that much and the minor coordinate moves too (at most once a step).
    std::int64_t RestPerStep() const { return 2 * m_minor; }
    std::int64_t RestPerMinorStep() const { return 2 * m_major; }
    // Moves the cursor one step on.
    void Advance(Cursor& c) const
    {
        (m_xMajor ? c.x : c.y) += m_xMajor ? m_sx : m_sy;
        c.rest += RestPerStep();
        if (c.rest >= RestPerMinorStep()) {
            c.rest -= RestPerMinorStep();
            (m_xMajor ? c.y : c.x) += m_xMajor ? m_sy : m_sx;
        }
    }

    // The steps [first, last) whose pixels lie in the rectangle [left, right) x [top, bottom);
    // first >= last when none do. They are one run, since both coordinates move monotonically
    // with the step.
    struct Range {
        std::int64_t first;
        std::int64_t last;
    };
    Range Inside(const RECT& r) const
    {
        // Every pixel lies between the two ends: a line whose ends are both inside is whole,
        // as nearly every line of a chart within its clip is.
        if (std::min(m_x0, m_x1) >= r.left && std::max(m_x0, m_x1) < r.right && std::min(m_y0, m_y1) >= r.top &&
            std::max(m_y0, m_y1) < r.bottom)
            return {0, m_major};
        Range major = m_xMajor ? MajorInside(m_x0, m_sx, r.left, r.right) : MajorInside(m_y0, m_sy, r.top, r.bottom);
        const Range minor = m_xMajor ? MinorInside(m_y0, m_sy, r.top, r.bottom)
                                     : MinorInside(m_x0, m_sx, r.left, r.right);
        major.first = std::max({major.first, minor.first, std::int64_t{0}});
        major.last = std::min({major.last, minor.last, m_major});
        return major;
    }

private:
    static std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }
    // Steps whose major coordinate start + s * i lies in [lo, hi).
    static Range MajorInside(std::int64_t start, int s, std::int64_t lo, std::int64_t hi)
    {
        return s > 0 ? Range{lo - start, hi - start} : Range{start - hi + 1, start - lo + 1};
    }
    // The first step whose minor offset k(i) = floor((2 i dMinor + dMajor) / (2 dMajor)) is at
    // least k: 2 i dMinor >= dMajor (2 k - 1).
    std::int64_t FirstWithOffset(std::int64_t k) const
    {
        if (m_minor == 0)
            return k <= 0 ? 0 : m_major;
        return netglass::CeilDiv(m_major * (2 * k - 1), 2 * m_minor);
    }
    // Steps whose minor coordinate start + t * k(i) lies in [lo, hi): offsets in [kLo, kHi].
    Range MinorInside(std::int64_t start, int t, std::int64_t lo, std::int64_t hi) const
    {
        std::int64_t kLo = t > 0 ? lo - start : start - hi + 1;
        std::int64_t kHi = t > 0 ? hi - 1 - start : start - lo;
        // The offsets run from 0 to m_minor; bounding them keeps the products within 64 bits.
        kLo = std::clamp<std::int64_t>(kLo, -1, m_minor + 1);
        kHi = std::clamp<std::int64_t>(kHi, -1, m_minor + 1);
        return {FirstWithOffset(kLo), FirstWithOffset(kHi + 1)};
    }

    std::int64_t m_x0, m_y0, m_x1, m_y1;
    int m_sx, m_sy;
    bool m_xMajor;
    std::int64_t m_major = 0;  // |delta| along the major axis: the number of steps
    std::int64_t m_minor = 0;
};

}  // namespace netglass::gdi
