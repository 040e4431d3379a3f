#pragma once
// CPen: cosmetic pens of width 0 or 1 draw one pixel wide with the dash styles; wider pens
// and geometric pens stroke as polygons with round ends.
#include "gdi/GdiObject.h"

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    CPen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr);

    // Creation fails (FALSE) when the wrapper already holds a handle or the style is unknown.
    [[nodiscard]] BOOL CreatePen(int style, int width, COLORREF color);
    [[nodiscard]] BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0,
                                 const DWORD* styles = nullptr);
    [[nodiscard]] BOOL CreatePenIndirect(const LOGPEN* logPen);
    int GetLogPen(LOGPEN* logPen) const;

    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN h);
};
