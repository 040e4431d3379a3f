// Clipping: the clip region in device pixels, and paths, which become a clip or a fill.
#include "gdi/DC.h"

#include "gdi/DeviceImpl.h"
#include "gdi/GdiFunctions.h"

#include <utility>

using namespace netglass::gdi;

namespace netglass::gdi {

// The cached region is rebuilt only after ClipChanged has emptied it, so code that alters
// state.clip must call that afterwards. The reference returned is valid until the next
// ClipChanged.
const Region& DeviceImpl::Clip()
{
    if (!effectiveClip) {
        Region r(Bounds());
        if (state.clip)
            r.Intersect(*state.clip);
        effectiveClip = std::move(r);
        clipView.emplace(*effectiveClip);
    }
    return *effectiveClip;
}

const ClipView& DeviceImpl::PaintClip()
{
    // Called for its side effect: it fills clipView together with effectiveClip. Without it the
    // dereference below could meet an empty optional.
    Clip();
    return *clipView;
}

Region DeviceImpl::SelectedClip() const { return state.clip ? *state.clip : Region(Bounds()); }

void DeviceImpl::CombineClip(Region shape, int mode)
{
    if (mode == RGN_COPY) {
        state.clip = std::move(shape);
    } else {
        // With no clip selected the combination starts from the whole surface: on a 1024 x 768
        // screen, RGN_DIFF with a strip covering x 0 to 99 over the full height leaves x 100 to
        // 1023.
        Region result;
        result.Combine(SelectedClip(), shape, mode);
        state.clip = std::move(result);
    }
    ClipChanged();
}

void DeviceImpl::PathMoveTo(POINT p) { path.push_back({{p}, false}); }

// p is already in device pixels, but state.position is logical and is converted here. When the
// path is empty or its last figure is closed, a new figure starts at that position, which gives
// the line its first point.
void DeviceImpl::PathLineTo(POINT p)
{
    if (path.empty() || path.back().closed)
        path.push_back({{ToDevicePoint(state.position)}, false});
    path.back().points.push_back(p);
}

void DeviceImpl::PathAddFigure(const POINT* device, int count, bool closed)
{
    PathFigure f;
    f.points.assign(device, device + count);
    f.closed = closed;
    path.push_back(std::move(f));
}

namespace {

// Every figure of the path as one polygon set, as far as it could lie on any device (no
// surface has pixels outside the largest bitmap); open figures close themselves.
Region PathRegion(const std::vector<PathFigure>& path, int fillMode)
{
    constexpr RECT kAnyDevice{0, 0, kMaxBitmapSide, kMaxBitmapSide};
    std::vector<POINT> pts;
    std::vector<int> counts;
    for (const PathFigure& f : path) {
        // Fewer than three points enclose no area. Such a figure is left out of both lists, which
        // must stay in step: figures of 4, 2 and 3 points give counts {4, 3} and 7 points.
        if (f.points.size() < 3)
            continue;
        pts.insert(pts.end(), f.points.begin(), f.points.end());
        counts.push_back(static_cast<int>(f.points.size()));
    }
    return Region::FromPolygons(pts, counts, fillMode, kAnyDevice);
}

}  // namespace

// Clearing pathReady along with the path makes a second SelectClipPath or FillPath fail until
// another path has been begun and ended.
Region DeviceImpl::TakePath()
{
    Region shape = PathRegion(path, state.polyFillMode);
    path.clear();
    pathReady = false;
    return shape;
}

}  // namespace netglass::gdi

// --- CDC -------------------------------------------------------------------------------------

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    DeviceImpl& d = *m_impl;
    HRGN h = region ? static_cast<HRGN>(*region) : nullptr;
    if (d.log) {
        const CRect box = h ? h->region.Box() : CRect();
        d.Record("SelectClipRgn", {h ? 1 : 0, mode, box.left, box.top, box.right, box.bottom});
    }
    if (!m_hDC || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    if (!h) {
        if (mode != RGN_COPY)
            return ERROR;
        d.state.clip.reset();
        d.ClipChanged();
        return SIMPLEREGION;
    }
    d.CombineClip(h->region, mode);
    return d.state.clip->Kind();
}

int CDC::GetClipBox(LPRECT rect) const
{
    DeviceImpl& d = *m_impl;
    if (!rect)
        return ERROR;
    const Region& clip = d.Clip();
    CRect box = clip.Box();
    if (!clip.IsEmpty()) {
        // The device position of logical (0, 0) is the shift to undo. If it is (10, 20), a device
        // box of (10, 20, 110, 70) is returned as (0, 0, 100, 50). An empty box is not shifted.
        const CPoint o = d.ToDevice(0, 0);
        box.OffsetRect(-o.x, -o.y);
    }
    *rect = box;
    return clip.Kind();
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    DeviceImpl& d = *m_impl;
    d.Record("IntersectClipRect", {left, top, right, bottom});
    // Starts from the selected clip, not from Clip(), so a stored region is not cut to the surface
    // here; Clip() does that when it rebuilds its cache.
    Region current = d.SelectedClip();
    current.Intersect(d.ToDevice(CRect(left, top, right, bottom)));
    d.state.clip = std::move(current);
    d.ClipChanged();
    return d.state.clip->Kind();
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    DeviceImpl& d = *m_impl;
    d.Record("ExcludeClipRect", {left, top, right, bottom});
    Region current = d.SelectedClip();
    current.Subtract(Region(d.ToDevice(CRect(left, top, right, bottom))));
    d.state.clip = std::move(current);
    d.ClipChanged();
    return d.state.clip->Kind();
}

BOOL CDC::PtVisible(int x, int y) const
{
    const CPoint p = m_impl->ToDevice(x, y);
    return m_impl->Clip().Contains(p.x, p.y);
}

BOOL CDC::BeginPath()
{
    DeviceImpl& d = *m_impl;
    d.Record("BeginPath", {});
    if (!m_hDC)
        return FALSE;
    d.path.clear();
    // While this is set Draws() returns false, and with pathReady cleared an unfinished path
    // cannot become a clip or a fill.
    d.inPath = true;
    d.pathReady = false;
    return TRUE;
}

BOOL CDC::EndPath()
{
    DeviceImpl& d = *m_impl;
    d.Record("EndPath", {});
    if (!d.inPath)
        return FALSE;
    d.inPath = false;
    d.pathReady = true;
    return TRUE;
}

BOOL CDC::AbortPath()
{
    DeviceImpl& d = *m_impl;
    d.Record("AbortPath", {});
    d.path.clear();
    d.inPath = d.pathReady = false;
    return TRUE;
}

BOOL CDC::CloseFigure()
{
    DeviceImpl& d = *m_impl;
    d.Record("CloseFigure", {});
    if (!d.inPath || d.path.empty())
        return FALSE;
    // Only marks the figure; the next PathLineTo sees the mark and begins another one.
    d.path.back().closed = true;
    return TRUE;
}

BOOL CDC::SelectClipPath(int mode)
{
    DeviceImpl& d = *m_impl;
    d.Record("SelectClipPath", {mode});
    if (!d.pathReady || mode < RGN_AND || mode > RGN_COPY)
        return FALSE;
    d.CombineClip(d.TakePath(), mode);
    return TRUE;
}

BOOL CDC::FillPath()
{
    DeviceImpl& d = *m_impl;
    d.Record("FillPath", {});
    if (!d.pathReady)
        return FALSE;
    // Taken before the drawing check, so the path is used up even on a device that paints nothing.
    Region shape = d.TakePath();
    if (d.Draws()) {
        shape.Intersect(d.Clip());
        d.FillRegion(shape, d.state.brush);
    }
    return TRUE;
}
