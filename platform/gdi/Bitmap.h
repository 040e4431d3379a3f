#pragma once
// CBitmap: every bitmap keeps 32-bit pixels (0x00RRGGBB), whatever depth it was created with;
// the depth asked for is kept and reported.
#include "core/Geometry.h"
#include "gdi/GdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    // FALSE for sides below 1 or above the layer's limit; bits (rows of the given depth, each
    // padded to 16 bits as the platform's device bitmaps are) may be null.
    [[nodiscard]] BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    [[nodiscard]] BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Loads a bitmap resource (a BMP file or a packed DIB) of type "BITMAP"; FALSE when there
    // is none or it does not decode.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    int GetBitmap(BITMAP* bm) const;
    CSize GetBitmapDimension() const;

    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP h);
};
