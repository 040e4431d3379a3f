// Logical coordinates to device pixels: MM_TEXT with the window and viewport origins; results
// saturate to the scanners' coordinate range.
#include "gdi/DC.h"

#include "gdi/DeviceImpl.h"

using namespace netglass::gdi;

namespace netglass::gdi {

// Subtracts the window origin and adds the viewport origin: x = 100 with origins 30 and 10 gives
// 80. The sum is widened to 64 bits first, so extreme coordinates reach SaturateCoord without
// overflowing an int.
CPoint DeviceImpl::ToDevice(int x, int y) const
{
    return {SaturateCoord(static_cast<std::int64_t>(x) - state.windowOrg.x + state.viewportOrg.x),
            SaturateCoord(static_cast<std::int64_t>(y) - state.windowOrg.y + state.viewportOrg.y)};
}

// The span refers to the member buffer devicePoints, so the next call overwrites or reallocates
// it; use the result before converting more points.
std::span<const POINT> DeviceImpl::ToDevicePoints(const POINT* points, std::size_t count)
{
    // As ToDevice, with the origins' offset worked out once.
    const std::int64_t dx = static_cast<std::int64_t>(state.viewportOrg.x) - state.windowOrg.x;
    const std::int64_t dy = static_cast<std::int64_t>(state.viewportOrg.y) - state.windowOrg.y;
    devicePoints.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        devicePoints[i] = {SaturateCoord(points[i].x + dx), SaturateCoord(points[i].y + dy)};
    return devicePoints;
}

// Maps the two corners separately and does not normalise, so an inverted rectangle stays inverted.
// One lying wholly beyond the range can collapse to zero width or height.
CRect DeviceImpl::ToDevice(const RECT& r) const
{
    const CPoint a = ToDevice(r.left, r.top), b = ToDevice(r.right, r.bottom);
    return {a.x, a.y, b.x, b.y};
}

}  // namespace netglass::gdi

// --- CDC -------------------------------------------------------------------------------------

int CDC::SetMapMode(int mode)
{
    m_impl->Record("SetMapMode", {mode});
    const int old = m_impl->state.mapMode;
    // The mode is only stored for GetMapMode; the conversions here use the origins alone.
    m_impl->state.mapMode = mode;
    return old;
}
int CDC::GetMapMode() const { return m_impl->state.mapMode; }

CPoint CDC::SetViewportOrg(int x, int y)
{
    m_impl->Record("SetViewportOrg", {x, y});
    const CPoint old = m_impl->state.viewportOrg;
    m_impl->state.viewportOrg = CPoint(x, y);
    return old;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint old = m_impl->state.viewportOrg;
    // Going through SetViewportOrg records the move as an absolute origin: from x = 5, an offset
    // of -8 is recorded as -3.
    SetViewportOrg(SaturateCoord(static_cast<std::int64_t>(old.x) + dx),
                   SaturateCoord(static_cast<std::int64_t>(old.y) + dy));
    return old;
}
CPoint CDC::GetViewportOrg() const { return m_impl->state.viewportOrg; }
CPoint CDC::SetWindowOrg(int x, int y)
{
    m_impl->Record("SetWindowOrg", {x, y});
    const CPoint old = m_impl->state.windowOrg;
    m_impl->state.windowOrg = CPoint(x, y);
    return old;
}
CPoint CDC::GetWindowOrg() const { return m_impl->state.windowOrg; }
// Extents are kept so that callers read back what they set; they do not scale the conversions
// here, and setting them is not recorded.
CSize CDC::SetViewportExt(int cx, int cy)
{
    const CSize old = m_impl->state.viewportExt;
    m_impl->state.viewportExt = CSize(cx, cy);
    return old;
}
CSize CDC::GetViewportExt() const { return m_impl->state.viewportExt; }
CSize CDC::SetWindowExt(int cx, int cy)
{
    const CSize old = m_impl->state.windowExt;
    m_impl->state.windowExt = CSize(cx, cy);
    return old;
}
CSize CDC::GetWindowExt() const { return m_impl->state.windowExt; }
void CDC::LPtoDP(LPPOINT points, int count) const
{
    // A null array or a count of zero or less leaves everything untouched.
    for (int i = 0; points && i < count; ++i)
        points[i] = m_impl->ToDevicePoint(points[i]);
}
void CDC::DPtoLP(LPPOINT points, int count) const
{
    const DcState& s = m_impl->state;
    for (int i = 0; points && i < count; ++i) {
        // The inverse of ToDevice: 80 - 10 + 30 = 100. A point that was saturated on the way to
        // the device does not come back to its old value.
        points[i].x = SaturateCoord(static_cast<std::int64_t>(points[i].x) - s.viewportOrg.x + s.windowOrg.x);
        points[i].y = SaturateCoord(static_cast<std::int64_t>(points[i].y) - s.viewportOrg.y + s.windowOrg.y);
    }
}
