#pragma once
// CPalette: a logical palette. Every device here is a true-colour device, so a palette is
// kept, selected and realised but never changes a pixel.
#include "gdi/GdiObject.h"

class CPalette : public CGdiObject {
public:
    // FALSE for a null description or one without entries.
    [[nodiscard]] BOOL CreatePalette(const LOGPALETTE* logPalette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;

    operator HPALETTE() const { return reinterpret_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE h);
};
