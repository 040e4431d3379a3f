#pragma once
// CFont: a logical font. The face is matched through fontconfig when text is first drawn or
// measured; "Netglass Test" selects the built-in test font with fixed metrics.
#include "gdi/GdiObject.h"

class CFont : public CGdiObject {
public:
    [[nodiscard]] BOOL CreateFontIndirect(const LOGFONT* logFont);
    [[nodiscard]] BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                                  BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
    // height in tenths of a point at the screen's 96 dpi.
    [[nodiscard]] BOOL CreatePointFont(int pointSize, LPCSTR faceName);
    int GetLogFont(LOGFONT* logFont) const;

    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT h);
};
