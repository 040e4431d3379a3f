#pragma once
// CDC: a device context with the platform's integer pixel model (x right, y down, MM_TEXT).
//
// Devices: a memory device (CreateCompatibleDC) draws into the bitmap selected into it (a new
// one holds a 1 x 1 bitmap); the virtual screen (CreateDC("DISPLAY", ...)) is 1024 x 768 at
// 96 dpi and needs no display; a printer device (CreatePrinterDC) has a chosen dpi and page;
// the recording device (CRecordingDC) logs every call.
//
// The pixel rules: FillRect paints [l, r) x [t, b); Rectangle and Ellipse with a pen outline
// the box [l, r) x [t, b) and fill inside it, with the null pen they fill one pixel less on
// the right and bottom; Polygon fills the pixels whose centres lie inside (ALTERNATE or
// WINDING) and then outlines; LineTo and Polyline leave out the last pixel. Everything but
// FillRect, the block transfers and text goes through the mix mode (SetROP2).
#include "core/Geometry.h"
#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/GdiTypes.h"
#include "gdi/Palette.h"
#include "gdi/Pen.h"
#include "gdi/Rgn.h"

#include <memory>

namespace netglass::gdi {
class DrawLog;
struct DeviceImpl;
struct DeviceAccess;
}  // namespace netglass::gdi

class CDC {
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // The device handle is the CDC itself; both handles name this device.
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC h) { return h; }

    // --- devices (DC.cpp) ------------------------------------------------------------------
    // A memory device with the resolution of reference (the virtual screen when null).
    [[nodiscard]] BOOL CreateCompatibleDC(CDC* reference);
    // "DISPLAY" makes the virtual screen; any other driver fails.
    [[nodiscard]] BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
    // A printer device with its own page of pageWidth x pageHeight pixels at dpi.
    [[nodiscard]] BOOL CreatePrinterDC(int dpi, int pageWidth, int pageHeight);
    BOOL DeleteDC();
    BOOL IsPrinting() const;
    int GetDeviceCaps(int index) const;

    // --- state and selected objects (DeviceState.cpp) --------------------------------------
    // Pushes the whole state (objects, modes, origins, clip, position); returns its level.
    int SaveDC();
    // Restores level saved (negative: relative to the top) and drops the levels above it.
    BOOL RestoreDC(int saved);

    // Each returns the previous object of its kind, or null on failure (a bitmap selected
    // into another device, a missing handle).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    int SelectObject(CRgn* region);  // as SelectClipRgn
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CPalette* GetCurrentPalette() const;
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();

    int SetROP2(int mode);
    int GetROP2() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;

    // --- mapping (Mapping.cpp) -------------------------------------------------------------
    // Only MM_TEXT is supported: extents are kept and reported but do not scale.
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const;
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const;
    void LPtoDP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPPOINT points, int count = 1) const;

    // --- lines and shapes (Shapes.cpp) -----------------------------------------------------
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count);
    // Open polylines of counts[i] points each, as Polyline draws each in turn; the current
    // position is left as it was.
    BOOL PolyPolyline(const POINT* points, const int* counts, int polyCount);
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyPolygon(const POINT* points, const int* counts, int polyCount);
    // The polygon filled in `fill` by the alternate rule and, when `outline` is given, its
    // points joined in that colour one pixel wide: the pixels a solid brush with the null pen
    // through Polygon, then a solid pen one pixel wide through Polyline would paint, without
    // selecting either. For a small shape drawn at many places (a chart's symbols), painted
    // from the spans the device keeps. FALSE, painting nothing, when the device records or
    // builds a path or does not keep the shape: the caller then draws it with the selections.
    BOOL PaintSolidPolygon(const POINT* points, int count, COLORREF fill, const COLORREF* outline);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }

    // --- areas (Areas.cpp) -----------------------------------------------------------------
    // Paints [l, r) x [t, b) with the brush, ignoring the mix mode; a null brush does nothing.
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL PaintRgn(CRgn* region);
    // Paints the pixels of the region within w (h) pixels of its outside, horizontally
    // (vertically).
    BOOL FrameRgn(CRgn* region, CBrush* brush, int w, int h);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }

    // --- block transfers (BlockTransfer.cpp) -----------------------------------------------
    // rop SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, PATCOPY, BLACKNESS or WHITENESS; other
    // operations fail.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    // Nearest-pixel scaling; negative sizes mirror.
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    DWORD rop);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);

    // --- clipping and paths (Clipping.cpp) -------------------------------------------------
    // The region is in device units; null removes the clip. Returns the new clip's kind.
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int GetClipBox(LPRECT rect) const;
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    BOOL PtVisible(int x, int y) const;

    // Between BeginPath and EndPath the line and shape calls build the path instead of
    // drawing; SelectClipPath turns the closed path into a clip region by the fill mode.
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL SelectClipPath(int mode);
    BOOL FillPath();

    // --- text (Text.cpp) -------------------------------------------------------------------
    // Texts are UTF-8; count is in bytes (-1: up to the terminating zero).
    BOOL TextOut(int x, int y, LPCSTR text, int count);
    BOOL TextOut(int x, int y, LPCSTR text) { return TextOut(x, y, text, -1); }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, LPINT dx);
    // The unrotated extent: advance width and cell height of the selected font.
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(LPCSTR text) const { return GetTextExtent(text, -1); }
    CSize GetOutputTextExtent(LPCSTR text, int count) const { return GetTextExtent(text, count); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
    int GetTextFace(int count, LPSTR face) const;

protected:
    // --- recording (RecordingDC.cpp) -------------------------------------------------------
    // Makes this a recording device of the given page; with paint the calls also draw.
    void InitRecording(int width, int height, int dpi, bool paint);
    const netglass::gdi::DrawLog* Log() const;
    netglass::gdi::DrawLog* Log();

private:
    friend struct netglass::gdi::DeviceImpl;
    friend struct netglass::gdi::DeviceAccess;
    std::unique_ptr<netglass::gdi::DeviceImpl> m_impl;
};

// Saves the device's state on construction and restores it on destruction, on every path.
class CDCStateGuard {
public:
    explicit CDCStateGuard(CDC* dc) : m_dc(dc), m_level(dc ? dc->SaveDC() : 0) {}
    ~CDCStateGuard()
    {
        if (m_dc && m_level > 0)
            m_dc->RestoreDC(m_level);
    }
    CDCStateGuard(const CDCStateGuard&) = delete;
    CDCStateGuard& operator=(const CDCStateGuard&) = delete;

private:
    CDC* m_dc;
    int m_level;
};
