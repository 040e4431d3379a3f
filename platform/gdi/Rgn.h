#pragma once
// CRgn: a region handle. Regions are pixel sets; a rectangle region (l, t, r, b) holds
// [l, r) x [t, b), a polygon region the pixels whose centres lie inside the polygon.
#include "gdi/GdiObject.h"

class CRgn : public CGdiObject {
public:
    [[nodiscard]] BOOL CreateRectRgn(int left, int top, int right, int bottom);
    [[nodiscard]] BOOL CreateRectRgnIndirect(LPCRECT rect);
    [[nodiscard]] BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    [[nodiscard]] BOOL CreateEllipticRgnIndirect(LPCRECT rect);
    // The same, holding only the pixels inside `within`.
    [[nodiscard]] BOOL CreateEllipticRgnIndirect(LPCRECT rect, const RECT& within);
    // mode ALTERNATE or WINDING; FALSE for fewer than 1 point.
    [[nodiscard]] BOOL CreatePolygonRgn(const POINT* points, int count, int mode);
    // The same, holding only the pixels inside `within`: a polygon far larger than the area
    // anyone can look at (a shape of an outsized value) costs no more than that area.
    [[nodiscard]] BOOL CreatePolygonRgn(const POINT* points, int count, int mode, const RECT& within);
    [[nodiscard]] BOOL CreatePolyPolygonRgn(const POINT* points, const int* counts, int polyCount, int mode);

    // Combines a and b into this region (which must exist); returns the result's kind or
    // ERROR when a handle is missing or the mode is unknown.
    int CombineRgn(CRgn* a, CRgn* b, int mode);
    int CopyRgn(CRgn* source);
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(LPCRECT rect);
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT p);
    int GetRgnBox(LPRECT rect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const;
    BOOL RectInRegion(LPCRECT rect) const;
    BOOL EqualRgn(CRgn* other) const;

    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN h);
};
