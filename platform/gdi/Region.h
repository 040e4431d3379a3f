#pragma once
// Region: a set of device pixels, stored as y-x banded rectangles (pixman's region32). Empty
// and single-rectangle regions take fast paths; everything else goes through one general
// combine. A rectangle holds [left, right) x [top, bottom), like every rectangle here.
#include "core/Geometry.h"

#include <pixman.h>

#include <span>
#include <vector>

namespace netglass::gdi {

class Region {
public:
    Region();
    explicit Region(const RECT& r);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    // The pixels whose centres lie inside the polygons, by the ALTERNATE or WINDING rule.
    // counts gives the number of points of each polygon; a polygon of fewer than 3 points adds
    // nothing.
    static Region FromPolygons(std::span<const POINT> points, std::span<const int> counts, int fillMode);
    // The same, only the pixels inside within: a device's path needs no rows off every
    // device, and a path far larger than any device would otherwise cost a span a row.
    static Region FromPolygons(std::span<const POINT> points, std::span<const int> counts, int fillMode,
                               const RECT& within);
    // The pixels whose centres lie inside the ellipse inscribed in r; an empty r gives an
    // empty region.
    static Region FromEllipse(const RECT& r);
    // The same, only the pixels inside within.
    static Region FromEllipse(const RECT& r, const RECT& within);
    // Rows of half-open spans [x0, x1) at consecutive y, starting at top.
    static Region FromRows(int top, std::span<const int> x0, std::span<const int> x1);

    bool IsEmpty() const;
    bool IsSingleRect() const;
    CRect Box() const;  // (0, 0, 0, 0) for an empty region
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    bool operator==(const Region& other) const;

    void SetEmpty();
    void SetRect(const RECT& r);
    void Offset(int dx, int dy);
    // Combine modes are RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF and RGN_COPY; the result goes here.
    void Combine(const Region& a, const Region& b, int mode);
    void Intersect(const Region& other);
    void Intersect(const RECT& r);
    void Unite(const Region& other);
    void Subtract(const Region& other);
    // Region type as the platform reports it: NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    // The y-x banded rectangles, top band first, left to right within a band.
    std::span<const pixman_box32_t> Rects() const;

    // The part within w pixels horizontally and h pixels vertically of the region's outside.
    Region Frame(int w, int h) const;

    // Checks pixman's invariants; used by tests and debug builds.
    bool Validate() const;

private:
    pixman_region32_t m_region;
};

}  // namespace netglass::gdi
