// Areas: rectangles and regions filled with a brush, region frames, and single pixels.
#include "gdi/DC.h"

#include "gdi/DeviceImpl.h"

#include <algorithm>

using namespace netglass::gdi;

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    DeviceImpl& d = *m_impl;
    if (!rect)
        return;
    // Recorded before the brush is checked, so a call that paints nothing still shows in the log.
    d.Record("FillRect", {rect->left, rect->top, rect->right, rect->bottom});
    if (!brush || !d.Draws())
        return;
    const CRect r = d.ToDevice(*rect);
    const CRect limit = d.Clip().Box();
    // The span list belongs to the device and is reused between calls, so what the last fill left
    // must go first.
    d.spans.clear();
    ScanBox(r, limit, d.spans);
    d.FillWithBrush(d.spans, *brush, R2_COPYPEN);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // The temporary brush lives just for this call, and the fill is logged as a FillRect.
    CBrush brush(color);
    FillRect(rect, &brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Turns a size into edges: x 5 and cx 10 give left 5 and right 15.
    const CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

namespace {

// The region in device pixels, clipped to what may be painted.
Region DeviceRegion(DeviceImpl& d, const Region& logical)
{
    Region r = logical;
    // The device position of the logical origin serves as the shift for the whole region. If (0,
    // 0) maps to (10, 20), every part moves by that much; its shape is not scaled.
    const CPoint o = d.ToDevice(0, 0);
    r.Offset(o.x, o.y);
    // Clipping comes after the shift because the clip is in device pixels.
    r.Intersect(d.Clip());
    return r;
}

}  // namespace

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    DeviceImpl& d = *m_impl;
    HRGN h = region ? static_cast<HRGN>(*region) : nullptr;
    // The box is worked out only when a log is kept; a null region is logged as an empty box.
    if (d.log) {
        const CRect box = h ? h->region.Box() : CRect();
        d.Record("FillRgn", {box.left, box.top, box.right, box.bottom});
    }
    if (!h || !brush || !brush->m_hObject)
        return FALSE;
    if (d.Draws())
        d.FillRegion(DeviceRegion(d, h->region), *brush);
    // TRUE means the arguments were usable, even when the device draws nothing.
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* region)
{
    // Goes through FillRgn, so the log shows a FillRgn and a missing brush gives FALSE.
    CBrush* brush = GetCurrentBrush();
    return FillRgn(region, brush);
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int w, int h)
{
    DeviceImpl& d = *m_impl;
    HRGN rgn = region ? static_cast<HRGN>(*region) : nullptr;
    if (d.log) {
        const CRect box = rgn ? rgn->region.Box() : CRect();
        d.Record("FrameRgn", {box.left, box.top, box.right, box.bottom, w, h});
    }
    if (!rgn || !brush || !brush->m_hObject)
        return FALSE;
    // The frame is taken from the whole region before clipping. Framing the clipped region instead
    // would draw a border along the clip's edge.
    if (d.Draws())
        d.FillRegion(DeviceRegion(d, rgn->region.Frame(w, h)), *brush);
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    DeviceImpl& d = *m_impl;
    const Surface s = d.GetSurface();
    const CPoint p = d.ToDevice(x, y);
    // This test must come before the index below, which has no bounds check of its own. The value
    // returned on failure cannot be an RGB colour, whose top byte is zero.
    if (!s.IsValid() || !d.Clip().Contains(p.x, p.y))
        return 0xFFFFFFFF;
    return ToColor(s.pixels[static_cast<std::size_t>(p.y) * s.stride + p.x]);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    DeviceImpl& d = *m_impl;
    d.Record("SetPixel", {x, y, static_cast<int>(color)});
    const Surface s = d.GetSurface();
    const CPoint p = d.ToDevice(x, y);
    // The call is already logged by now, so a pixel outside the clip is recorded though not
    // written.
    if (!d.paint || !s.IsValid() || !d.Clip().Contains(p.x, p.y))
        return 0xFFFFFFFF;
    s.pixels[static_cast<std::size_t>(p.y) * s.stride + p.x] = ToPixel(color);
    // Dropping the top byte keeps a successful result distinct from the failure value, even for a
    // color of 0xFFFFFFFF.
    return color & 0x00FFFFFF;
}
