#pragma once
// CBrush: solid, hatched and 8 x 8 pattern brushes; patterns and hatches are anchored at the
// device origin (0, 0).
#include "gdi/GdiObject.h"

class CBitmap;

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color);
    CBrush(int hatch, COLORREF color);
    explicit CBrush(CBitmap* bitmap);

    [[nodiscard]] BOOL CreateSolidBrush(COLORREF color);
    // FALSE for a hatch index outside HS_HORIZONTAL..HS_DIAGCROSS.
    [[nodiscard]] BOOL CreateHatchBrush(int hatch, COLORREF color);
    // The brush copies the top-left 8 x 8 pixels of the bitmap (tiled when it is smaller);
    // FALSE for a missing or empty bitmap.
    [[nodiscard]] BOOL CreatePatternBrush(CBitmap* bitmap);
    [[nodiscard]] BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    int GetLogBrush(LOGBRUSH* logBrush) const;

    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH h);
};
