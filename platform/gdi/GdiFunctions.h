#pragma once
// The platform's flat drawing calls over handles, for code that speaks them rather than the
// wrapper classes. Each does what the wrapper of the same name does.
#include "gdi/DC.h"

HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
UINT GetObjectType(HGDIOBJ object);

[[nodiscard]] HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

[[nodiscard]] HPEN CreatePen(int style, int width, COLORREF color);
[[nodiscard]] HPEN CreatePenIndirect(const LOGPEN* logPen);
[[nodiscard]] HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
[[nodiscard]] HBRUSH CreateSolidBrush(COLORREF color);
[[nodiscard]] HBRUSH CreateHatchBrush(int hatch, COLORREF color);
[[nodiscard]] HBRUSH CreatePatternBrush(HBITMAP bitmap);
[[nodiscard]] HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);
[[nodiscard]] HFONT CreateFontIndirect(const LOGFONT* logFont);
inline HFONT CreateFontIndirectA(const LOGFONT* logFont) { return CreateFontIndirect(logFont); }
[[nodiscard]] HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
[[nodiscard]] HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
[[nodiscard]] HPALETTE CreatePalette(const LOGPALETTE* logPalette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);

[[nodiscard]] HRGN CreateRectRgn(int left, int top, int right, int bottom);
[[nodiscard]] HRGN CreateRectRgnIndirect(const RECT* rect);
[[nodiscard]] HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
[[nodiscard]] HRGN CreateEllipticRgnIndirect(const RECT* rect);
[[nodiscard]] HRGN CreatePolygonRgn(const POINT* points, int count, int mode);
[[nodiscard]] HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polyCount, int mode);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// 1 and a copy of the clip region in dest when the device has one, 0 when it has none, -1 on
// error.
int GetClipRgn(HDC dc, HRGN dest);
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int w, int h);

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size);
inline BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size)
{
    return GetTextExtentPoint32(dc, text, count, size);
}
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
inline BOOL GetTextMetricsA(HDC dc, TEXTMETRIC* metrics) { return GetTextMetrics(dc, metrics); }

// Copies a DIB (1, 4, 8, 16, 24 or 32 bits, uncompressed or bit fields) into the device,
// scaled. ySrc counts from the bottom row of a bottom-up DIB. Returns the rows copied, 0 on
// failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
// Reads rows [start, start + count) of the bitmap as a DIB of info's depth (24 or 32 bits);
// a negative biHeight asks for top-down rows. With null bits only the header is filled in.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT count, void* bits, BITMAPINFO* info, UINT usage);
// Writes DIB rows into the bitmap; returns the rows written.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT count, const void* bits, const BITMAPINFO* info, UINT usage);
constexpr DWORD CBM_INIT = 4;
[[nodiscard]] HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                     const BITMAPINFO* info, UINT usage);

// A bitmap from the module's resources (type "BITMAP") or, with LR_LOADFROMFILE, from a BMP
// file as ReadBmpFile reads a picture file; null when it cannot be read.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
inline HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    return LoadImage(instance, name, type, cx, cy, flags);
}
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
HBITMAP LoadBitmap(HINSTANCE instance, UINT id);
