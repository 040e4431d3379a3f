#include "gdi/DC.h"

#include "gdi/Angles.h"
#include "gdi/DeviceImpl.h"
#include "gdi/GdiFunctions.h"
#include "gdi/ThinLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

using namespace netglass::gdi;

namespace netglass::gdi {

DeviceImpl::~DeviceImpl() { Reset(); }

void DeviceImpl::Hold(ObjectData* o) { Retain(o); }

void DeviceImpl::Drop(ObjectData* o)
{
    if (!o || o->stock)
        return;
    // A deleted object whose last reference is this device's would vanish here, yet the caller
    // may still hold the wrapper SelectObject handed back: keep it until the device goes.
    if (o->deleted && o->refs.load() == 1) {
        deferred.push_back(o);
        return;
    }
    Release(o);
}


void DeviceImpl::HoldState(const DcState& s)
{
    for (ObjectData* o : {static_cast<ObjectData*>(s.pen), static_cast<ObjectData*>(s.brush),
                          static_cast<ObjectData*>(s.font), static_cast<ObjectData*>(s.bitmap),
                          static_cast<ObjectData*>(s.palette)})
        Hold(o);
}

void DeviceImpl::ReleaseState(DcState& s)
{
    for (ObjectData* o : {static_cast<ObjectData*>(s.pen), static_cast<ObjectData*>(s.brush),
                          static_cast<ObjectData*>(s.font), static_cast<ObjectData*>(s.bitmap),
                          static_cast<ObjectData*>(s.palette)})
        Drop(o);
    s.pen = nullptr;
    s.brush = nullptr;
    s.font = nullptr;
    s.bitmap = nullptr;
    s.palette = nullptr;
}

void DeviceImpl::Reset()
{
    if (state.bitmap && state.bitmap->selectedInto == owner)
        state.bitmap->selectedInto = nullptr;
    for (DcState& s : saved) {
        if (s.bitmap && s.bitmap->selectedInto == owner)
            s.bitmap->selectedInto = nullptr;
        ReleaseState(s);
    }
    saved.clear();
    ReleaseState(state);
    state = DcState{};
    for (ObjectData* o : deferred)
        Release(o);
    deferred.clear();
    page.clear();
    ownPage = false;
    path.clear();
    inPath = pathReady = false;
    ClipChanged();
    kind = DeviceKind::None;
}

void DeviceImpl::Init(DeviceKind k, int dpi, int width, int height, bool withPage)
{
    Reset();
    kind = k;
    dpiX = dpiY = dpi;
    horzRes = width;
    vertRes = height;
    printing = k == DeviceKind::Printer;
    technology = printing ? DT_RASPRINTER : DT_RASDISPLAY;
    state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    state.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    state.palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    if (k == DeviceKind::Memory) {
        // A new memory device holds a 1 x 1 bitmap of its own, which stays valid for the
        // caller that selects it back.
        HBITMAP b = CreateBitmap(1, 1, 1, 32, nullptr);
        b->deleted = true;
        b->selectedInto = owner;
        state.bitmap = b;
    }
    ownPage = withPage && width > 0 && height > 0;
}

Surface DeviceImpl::GetSurface()
{
    if (kind == DeviceKind::Memory) {
        if (!state.bitmap || state.bitmap->pixels.empty())
            return {};
        return {state.bitmap->pixels.data(), state.bitmap->width, state.bitmap->height, state.bitmap->width};
    }
    if (!ownPage)
        return {};
    if (page.empty())
        page.assign(static_cast<std::size_t>(horzRes) * vertRes, 0x00FFFFFF);
    return {page.data(), horzRes, vertRes, horzRes};
}

CRect DeviceImpl::Bounds() const
{
    if (kind == DeviceKind::Memory)
        return state.bitmap ? CRect(0, 0, state.bitmap->width, state.bitmap->height) : CRect();
    return kind == DeviceKind::None ? CRect() : CRect(0, 0, horzRes, vertRes);
}

CPoint DeviceImpl::ToDevice(int x, int y) const
{
    return {SaturateCoord(static_cast<std::int64_t>(x) - state.windowOrg.x + state.viewportOrg.x),
            SaturateCoord(static_cast<std::int64_t>(y) - state.windowOrg.y + state.viewportOrg.y)};
}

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

CRect DeviceImpl::ToDevice(const RECT& r) const
{
    const CPoint a = ToDevice(r.left, r.top), b = ToDevice(r.right, r.bottom);
    return {a.x, a.y, b.x, b.y};
}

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
    Clip();
    return *clipView;
}

bool DeviceImpl::Draws() { return paint && !inPath && GetSurface().IsValid(); }

bool DeviceImpl::BrushPaint(HBRUSH brush, Paint& p) const
{
    if (!brush || brush->style == BS_NULL)
        return false;
    p = Paint{};
    switch (brush->style) {
    case BS_SOLID:
        p.kind = Paint::Kind::Solid;
        p.color = ToPixel(brush->color);
        return true;
    case BS_HATCHED:
        p.kind = Paint::Kind::Hatch;
        p.color = ToPixel(brush->color);
        p.hatch = HatchMask(brush->hatch);
        p.opaqueBackground = state.bkMode == OPAQUE;
        p.background = ToPixel(state.bkColor);
        return true;
    case BS_PATTERN:
        p.kind = Paint::Kind::Pattern;
        p.pattern = &brush->pattern;
        return true;
    default:
        return false;
    }
}

Paint DeviceImpl::PenPaint() const
{
    Paint p;
    p.color = ToPixel(state.pen ? state.pen->color : 0);
    return p;
}

void DeviceImpl::FillSpans(const SpanList& list, const Paint& p, int rop2, POINT offset)
{
    if (list.empty())
        return;
    Painter painter(GetSurface(), PaintClip(), p, rop2);
    painter.Fill(list, offset.x, offset.y);
}

void DeviceImpl::FillWithBrush(const SpanList& list, HBRUSH brush, int rop2, POINT offset)
{
    Paint p;
    if (BrushPaint(brush, p))
        FillSpans(list, p, rop2, offset);
}

namespace {

DashPattern CosmeticDashes(const PenData& pen)
{
    DashPattern d;
    switch (pen.Kind()) {
    case PS_DASH: d.lengths = {18, 6}; break;
    case PS_DOT: d.lengths = {3, 3}; break;
    case PS_DASHDOT: d.lengths = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: d.lengths = {9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: d.lengths = {1, 1}; break;
    case PS_USERSTYLE:
        for (DWORD v : pen.dashes)
            d.lengths.push_back(static_cast<int>(std::min<DWORD>(v, 1u << 16)));
        break;
    default: break;
    }
    return d;
}

// Splits a polyline into the pieces that a dash pattern (lengths along the path) leaves on.
std::vector<std::vector<POINT>> DashPieces(const POINT* pts, int count, bool closed, const DashPattern& dash)
{
    std::vector<std::vector<POINT>> pieces;
    const int period = dash.Period();
    if (period <= 0)
        return pieces;
    std::size_t k = 0;
    double left = dash.lengths[0];
    bool on = true;
    std::vector<POINT> cur;
    const int segments = closed ? count : count - 1;
    for (int s = 0; s < segments; ++s) {
        const POINT a = pts[s], b = pts[(s + 1) % count];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::sqrt(dx * dx + dy * dy);
        double t = 0;
        // The pattern repeats at most this often along one segment; stop if it would not end.
        for (int guard = 0; t < len && guard < 1 << 20; ++guard) {
            const double step = std::min(left, len - t);
            const POINT p0{static_cast<LONG>(std::lround(a.x + dx * t / len)), static_cast<LONG>(std::lround(a.y + dy * t / len))};
            t += step;
            left -= step;
            const POINT p1{static_cast<LONG>(std::lround(a.x + dx * t / len)), static_cast<LONG>(std::lround(a.y + dy * t / len))};
            if (on) {
                if (cur.empty())
                    cur.push_back(p0);
                cur.push_back(p1);
            }
            if (left <= 0) {
                if (on && !cur.empty()) {
                    pieces.push_back(std::move(cur));
                    cur.clear();
                }
                k = (k + 1) % dash.lengths.size();
                left = std::max(dash.lengths[k], 0);
                on = k % 2 == 0;
            }
        }
    }
    if (!cur.empty())
        pieces.push_back(std::move(cur));
    return pieces;
}

// The pixels of a polyline under a one-pixel pen, the dash's gaps to `gaps` (or nowhere).
void ScanCosmetic(const POINT* points, int count, bool closed, const DashPattern& dash, const RECT& limit,
                  SpanList& out, SpanList* gaps)
{
    std::int64_t phase = 0;
    const int segments = closed ? count : count - 1;
    for (int s = 0; s < segments; ++s) {
        const POINT a = points[s], b = points[(s + 1) % count];
        phase += ScanLine(a.x, a.y, b.x, b.y, dash, phase, limit, out, gaps);
    }
}

}  // namespace

// Caller: points are device pixels and a surface exists.
void DeviceImpl::Stroke(const POINT* points, int count, bool closed)
{
    const PenData* pen = state.pen;
    if (!pen || pen->Kind() == PS_NULL || count < 1)
        return;
    const CRect limit = Clip().Box();
    if (limit.IsRectEmpty())
        return;
    const bool wide = pen->width > 1;
    if (!wide && CosmeticDashes(*pen).IsSolid()) {
        ThinLinePainter(GetSurface(), PaintClip(), PenPaint().color, state.rop2).Polyline(points, count, closed);
        return;
    }
    spans.clear();
    gaps.clear();
    if (!wide) {
        const DashPattern dash = CosmeticDashes(*pen);
        const bool paintGaps = !dash.IsSolid() && state.bkMode == OPAQUE;
        ScanCosmetic(points, count, closed, dash, limit, spans, paintGaps ? &gaps : nullptr);
    } else {
        const double radius = pen->width / 2.0;
        const DashPattern dash = pen->Kind() == PS_USERSTYLE && pen->IsGeometric() ? CosmeticDashes(*pen) : DashPattern{};
        if (dash.IsSolid()) {
            ScanWideStroke({points, static_cast<std::size_t>(count)}, closed, radius, limit, spans);
        } else {
            for (const auto& piece : DashPieces(points, count, closed, dash))
                ScanWideStroke(piece, false, radius, limit, spans);
            NormalizeSpans(spans);
        }
    }
    FillSpans(spans, PenPaint(), state.rop2);
    if (!gaps.empty()) {
        Paint bk;
        bk.color = ToPixel(state.bkColor);
        FillSpans(gaps, bk, state.rop2);
    }
}

void DeviceImpl::StrokeSegment(POINT a, POINT b)
{
    const POINT pts[2] = {a, b};
    Stroke(pts, 2, false);
}

const ShapeSpans* DeviceImpl::KeptFill(std::span<const POINT> points, int mode)
{
    return shapes.Find(ShapeMemo::Kind::Fill, mode, points,
                       [mode](const RECT& limit, std::span<const POINT> shape, ShapeSpans& out) {
                           const int count = static_cast<int>(shape.size());
                           ScanPolygons(shape, {&count, 1}, mode, limit, out.spans);
                           return true;
                       });
}

const ShapeSpans* DeviceImpl::KeptStroke(std::span<const POINT> points, bool closed)
{
    return shapes.Find(ShapeMemo::Kind::Stroke, closed ? 1 : 0, points,
                       [closed](const RECT& limit, std::span<const POINT> shape, ShapeSpans& out) {
                           ScanCosmetic(shape.data(), static_cast<int>(shape.size()), closed, DashPattern{}, limit,
                                        out.spans, nullptr);
                           return true;
                       });
}

bool DeviceImpl::FillKeptPolygon(std::span<const POINT> points)
{
    const ShapeSpans* kept = KeptFill(points, state.polyFillMode);
    if (!kept)
        return false;
    FillWithBrush(kept->spans, state.brush, state.rop2, points.front());
    return true;
}

bool DeviceImpl::StrokeKept(const POINT* points, int count, bool closed)
{
    const PenData* pen = state.pen;
    if (!pen || pen->Kind() == PS_NULL || pen->width > 1 || count < 1 || !CosmeticDashes(*pen).IsSolid())
        return false;
    const ShapeSpans* kept = KeptStroke({points, static_cast<std::size_t>(count)}, closed);
    if (!kept)
        return false;
    FillSpans(kept->spans, PenPaint(), state.rop2, points[0]);
    return true;
}

bool DeviceImpl::EllipseKept(const CRect& box, bool ring)
{
    const POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    const ShapeSpans* kept = shapes.Find(ShapeMemo::Kind::Ellipse, ring ? 1 : 0, corners,
                                         [ring](const RECT& limit, std::span<const POINT> shape, ShapeSpans& out) {
                                             const POINT size = shape[1];
                                             if (!EllipseScanMovesExactly(size.x, size.y))
                                                 return false;
                                             ScanEllipse(RECT{0, 0, size.x, size.y}, limit, out.spans,
                                                         ring ? &out.ring : nullptr);
                                             return true;
                                         });
    if (!kept)
        return false;
    FillWithBrush(kept->spans, state.brush, state.rop2, corners[0]);
    if (ring)
        FillSpans(kept->ring, PenPaint(), state.rop2, corners[0]);
    return true;
}

HFONT DeviceImpl::CurrentFont() const
{
    return state.font ? state.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

DrawState DeviceImpl::Snapshot()
{
    DrawState s;
    if (const PenData* p = state.pen)
        s.pen = {static_cast<int>(p->Kind()), p->width, p->color};
    if (const BrushData* b = state.brush)
        s.brush = {static_cast<int>(b->style), b->color, b->hatch};
    if (const FontData* f = state.font) {
        const LOGFONT& lf = f->logFont;
        s.font = {std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)), lf.lfHeight, lf.lfWidth,
                  lf.lfWeight, lf.lfEscapement, lf.lfItalic != 0, lf.lfUnderline != 0};
    }
    s.rop2 = state.rop2;
    owner->GetClipBox(&s.clipBox);
    s.clipped = state.clip.has_value();
    s.bkMode = state.bkMode;
    s.textColor = state.textColor;
    s.bkColor = state.bkColor;
    s.textAlign = state.textAlign;
    s.polyFillMode = state.polyFillMode;
    return s;
}

void DeviceImpl::Record(std::string_view op, std::initializer_list<int> ints, std::vector<std::string> texts)
{
    if (!log)
        return;
    log->Add({std::string(op), std::vector<int>(ints), std::move(texts), Snapshot()});
}

void DeviceImpl::RecordPoints(std::string_view op, const POINT* points, int count, std::initializer_list<int> prefix)
{
    if (!log)
        return;
    DrawRecord r{std::string(op), std::vector<int>(prefix), {}, Snapshot()};
    for (int i = 0; points && i < count && i < (1 << 20); ++i) {
        r.ints.push_back(points[i].x);
        r.ints.push_back(points[i].y);
    }
    log->Add(std::move(r));
}

void DeviceImpl::PathMoveTo(POINT p)
{
    path.push_back({{p}, false});
}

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

}  // namespace netglass::gdi

// --- CDC -------------------------------------------------------------------------------------

CDC::CDC() : m_impl(std::make_unique<DeviceImpl>(this)) {}

CDC::~CDC() { DeleteDC(); }

BOOL CDC::CreateCompatibleDC(CDC* reference)
{
    if (m_hDC)
        return FALSE;
    const DeviceImpl* ref = reference ? reference->m_impl.get() : nullptr;
    const bool useRef = ref && ref->kind != DeviceKind::None;
    m_impl->Init(DeviceKind::Memory, 96, 1024, 768, false);
    if (useRef) {
        m_impl->dpiX = ref->dpiX;
        m_impl->dpiY = ref->dpiY;
        m_impl->horzRes = ref->horzRes;
        m_impl->vertRes = ref->vertRes;
        m_impl->technology = ref->technology;
    }
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*)
{
    if (m_hDC || !driver || std::strcmp(driver, "DISPLAY") != 0)
        return FALSE;
    m_impl->Init(DeviceKind::Screen, 96, 1024, 768, true);
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::CreatePrinterDC(int dpi, int pageWidth, int pageHeight)
{
    if (m_hDC || dpi < 1 || dpi > 9600 || pageWidth < 1 || pageHeight < 1 || pageWidth > kMaxBitmapSide ||
        pageHeight > kMaxBitmapSide || static_cast<std::int64_t>(pageWidth) * pageHeight > kMaxBitmapPixels)
        return FALSE;
    m_impl->Init(DeviceKind::Printer, dpi, pageWidth, pageHeight, true);
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

void CDC::InitRecording(int width, int height, int dpi, bool paint)
{
    width = std::clamp(width, 1, kMaxBitmapSide);
    height = std::clamp(height, 1, kMaxBitmapSide);
    m_impl->Init(DeviceKind::Recording, std::clamp(dpi, 1, 9600), width, height, paint);
    m_impl->paint = paint;
    m_impl->log = std::make_unique<DrawLog>();
    m_hDC = m_hAttribDC = this;
}

const DrawLog* CDC::Log() const { return m_impl->log.get(); }
DrawLog* CDC::Log() { return m_impl->log.get(); }

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    m_impl->Reset();
    m_impl->log.reset();
    m_hDC = m_hAttribDC = nullptr;
    return TRUE;
}

BOOL CDC::IsPrinting() const { return m_impl->printing; }

int CDC::GetDeviceCaps(int index) const
{
    const DeviceImpl& d = *m_impl;
    if (d.kind == DeviceKind::None)
        return 0;
    switch (index) {
    case TECHNOLOGY: return d.technology;
    case HORZSIZE: return static_cast<int>(std::lround(d.horzRes * 25.4 / d.dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(d.vertRes * 25.4 / d.dpiY));
    case HORZRES: return d.horzRes;
    case VERTRES: return d.vertRes;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return d.dpiX;
    case LOGPIXELSY: return d.dpiY;
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}

int CDC::SaveDC()
{
    if (!m_hDC)
        return 0;
    m_impl->Record("SaveDC", {});
    m_impl->HoldState(m_impl->state);
    m_impl->saved.push_back(m_impl->state);
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int level)
{
    DeviceImpl& d = *m_impl;
    d.Record("RestoreDC", {level});
    const int depth = static_cast<int>(d.saved.size());
    if (level < 0)
        level = depth + 1 + level;
    if (level < 1 || level > depth)
        return FALSE;
    while (static_cast<int>(d.saved.size()) > level) {
        d.ReleaseState(d.saved.back());
        d.saved.pop_back();
    }
    HBITMAP before = d.state.bitmap;
    d.ReleaseState(d.state);
    d.state = std::move(d.saved.back());
    d.saved.pop_back();
    if (before != d.state.bitmap) {
        if (before && before->selectedInto == this)
            before->selectedInto = nullptr;
        if (d.state.bitmap)
            d.state.bitmap->selectedInto = this;
    }
    d.ClipChanged();
    return TRUE;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    DeviceImpl& d = *m_impl;
    if (!object || !m_hDC)
        return nullptr;
    if (d.log)
        d.Record("SelectObject", {static_cast<int>(GetObjectType(object))});
    switch (object->kind) {
    case ObjectKind::Pen: {
        HGDIOBJ old = d.state.pen;
        d.SetObject(d.state.pen, static_cast<decltype(d.state.pen)>(object));
        return old;
    }
    case ObjectKind::Brush: {
        HGDIOBJ old = d.state.brush;
        d.SetObject(d.state.brush, static_cast<decltype(d.state.brush)>(object));
        return old;
    }
    case ObjectKind::Font: {
        HGDIOBJ old = d.state.font;
        d.SetObject(d.state.font, static_cast<decltype(d.state.font)>(object));
        return old;
    }
    case ObjectKind::Bitmap: {
        auto* b = static_cast<HBITMAP>(object);
        if (d.kind != DeviceKind::Memory)
            return nullptr;
        CDC* holder = b->selectedInto.load();
        if (holder && holder != this)
            return nullptr;
        HBITMAP old = d.state.bitmap;
        if (old == b)
            return old;
        if (old)
            old->selectedInto = nullptr;
        b->selectedInto = this;
        d.SetObject(d.state.bitmap, b);
        d.ClipChanged();
        return old;
    }
    case ObjectKind::Region:
        SelectClipRgn(CRgn::FromHandle(static_cast<HRGN>(object)));
        return nullptr;
    case ObjectKind::Palette:
        return SelectPalette(CPalette::FromHandle(static_cast<HPALETTE>(object)), FALSE) ? object : nullptr;
    }
    return nullptr;
}

CPen* CDC::SelectObject(CPen* pen)
{
    return pen ? static_cast<CPen*>(CGdiObject::FromHandle(SelectObject(pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush ? static_cast<CBrush*>(CGdiObject::FromHandle(SelectObject(brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font)
{
    return font ? static_cast<CFont*>(CGdiObject::FromHandle(SelectObject(font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap ? static_cast<CBitmap*>(CGdiObject::FromHandle(SelectObject(bitmap->m_hObject))) : nullptr;
}
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return object ? CGdiObject::FromHandle(SelectObject(object->m_hObject)) : nullptr;
}
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }
CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ h = GetStockObject(index);
    return h ? CGdiObject::FromHandle(SelectObject(h)) : nullptr;
}
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(m_impl->state.pen); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(m_impl->state.brush); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(m_impl->state.font); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(m_impl->state.bitmap); }
CPalette* CDC::GetCurrentPalette() const { return CPalette::FromHandle(m_impl->state.palette); }

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    DeviceImpl& d = *m_impl;
    if (!palette || !palette->m_hObject || !m_hDC)
        return nullptr;
    d.Record("SelectPalette", {forceBackground});
    HGDIOBJ old = d.state.palette;
    d.SetObject(d.state.palette, static_cast<HPALETTE>(*palette));
    return CPalette::FromHandle(static_cast<HPALETTE>(old));
}

UINT CDC::RealizePalette()
{
    m_impl->Record("RealizePalette", {});
    // A true-colour device maps no palette entries.
    return 0;
}

#define NETGLASS_SETTER(Name, field, type)                  \
    type CDC::Set##Name(type value)                         \
    {                                                       \
        m_impl->Record("Set" #Name, {static_cast<int>(value)}); \
        const type old = m_impl->state.field;               \
        m_impl->state.field = value;                        \
        return old;                                         \
    }                                                       \
    type CDC::Get##Name() const { return m_impl->state.field; }

int CDC::SetROP2(int mode)
{
    m_impl->Record("SetROP2", {mode});
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    const int old = m_impl->state.rop2;
    m_impl->state.rop2 = mode;
    return old;
}
int CDC::GetROP2() const { return m_impl->state.rop2; }
int CDC::SetBkMode(int mode)
{
    m_impl->Record("SetBkMode", {mode});
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int old = m_impl->state.bkMode;
    m_impl->state.bkMode = mode;
    return old;
}
int CDC::GetBkMode() const { return m_impl->state.bkMode; }
NETGLASS_SETTER(BkColor, bkColor, COLORREF)
NETGLASS_SETTER(TextColor, textColor, COLORREF)
NETGLASS_SETTER(TextAlign, textAlign, UINT)
int CDC::SetPolyFillMode(int mode)
{
    m_impl->Record("SetPolyFillMode", {mode});
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    const int old = m_impl->state.polyFillMode;
    m_impl->state.polyFillMode = mode;
    return old;
}
int CDC::GetPolyFillMode() const { return m_impl->state.polyFillMode; }
NETGLASS_SETTER(StretchBltMode, stretchMode, int)
#undef NETGLASS_SETTER

int CDC::SetMapMode(int mode)
{
    m_impl->Record("SetMapMode", {mode});
    const int old = m_impl->state.mapMode;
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
    SetViewportOrg(SaturateCoord(static_cast<std::int64_t>(old.x) + dx), SaturateCoord(static_cast<std::int64_t>(old.y) + dy));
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
    for (int i = 0; points && i < count; ++i)
        points[i] = m_impl->ToDevicePoint(points[i]);
}
void CDC::DPtoLP(LPPOINT points, int count) const
{
    const DcState& s = m_impl->state;
    for (int i = 0; points && i < count; ++i) {
        points[i].x = SaturateCoord(static_cast<std::int64_t>(points[i].x) - s.viewportOrg.x + s.windowOrg.x);
        points[i].y = SaturateCoord(static_cast<std::int64_t>(points[i].y) - s.viewportOrg.y + s.windowOrg.y);
    }
}

// --- lines and shapes ------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    DeviceImpl& d = *m_impl;
    d.Record("MoveTo", {x, y});
    const CPoint old = d.state.position;
    d.state.position = CPoint(x, y);
    if (d.inPath)
        d.PathMoveTo(d.ToDevice(x, y));
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    DeviceImpl& d = *m_impl;
    d.Record("LineTo", {x, y});
    if (d.inPath) {
        d.PathLineTo(d.ToDevice(x, y));
    } else if (d.Draws()) {
        d.StrokeSegment(d.ToDevicePoint(d.state.position), d.ToDevice(x, y));
    }
    d.state.position = CPoint(x, y);
    return m_hDC != nullptr;
}

CPoint CDC::GetCurrentPosition() const { return m_impl->state.position; }

BOOL CDC::Polyline(const POINT* points, int count)
{
    DeviceImpl& d = *m_impl;
    d.RecordPoints("Polyline", points, count);
    if (!points || count < 2 || !m_hDC)
        return FALSE;
    const std::span<const POINT> dev = d.ToDevicePoints(points, static_cast<std::size_t>(count));
    if (d.inPath)
        d.PathAddFigure(dev.data(), count, false);
    else if (d.Draws() && !d.StrokeKept(dev.data(), count, false))
        d.Stroke(dev.data(), count, false);
    return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polyCount)
{
    DeviceImpl& d = *m_impl;
    if (!points || !counts || polyCount < 1 || !m_hDC)
        return FALSE;
    std::size_t total = 0;
    for (int i = 0; i < polyCount; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += static_cast<std::size_t>(counts[i]);
    }
    if (d.log) {
        DrawRecord r{"PolyPolygon", {polyCount}, {}, d.Snapshot()};
        for (int i = 0; i < polyCount; ++i)
            r.ints.push_back(counts[i]);
        for (std::size_t i = 0; i < total; ++i) {
            r.ints.push_back(points[i].x);
            r.ints.push_back(points[i].y);
        }
        d.log->Add(std::move(r));
    }
    const std::span<const POINT> dev = d.ToDevicePoints(points, total);
    if (d.inPath) {
        std::size_t at = 0;
        for (int i = 0; i < polyCount; ++i) {
            d.PathAddFigure(dev.data() + at, counts[i], true);
            at += static_cast<std::size_t>(counts[i]);
        }
        return TRUE;
    }
    if (!d.Draws())
        return TRUE;
    if (polyCount > 1 || !d.FillKeptPolygon(dev)) {
        d.spans.clear();
        ScanPolygons(dev, {counts, static_cast<std::size_t>(polyCount)}, d.state.polyFillMode, d.Clip().Box(),
                     d.spans);
        d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
    }
    std::size_t at = 0;
    for (int i = 0; i < polyCount; ++i) {
        if (!d.StrokeKept(dev.data() + at, counts[i], true))
            d.Stroke(dev.data() + at, counts[i], true);
        at += static_cast<std::size_t>(counts[i]);
    }
    return TRUE;
}

BOOL CDC::PaintSolidPolygon(const POINT* points, int count, COLORREF fill, const COLORREF* outline)
{
    DeviceImpl& d = *m_impl;
    if (!points || count < 2 || !m_hDC || d.log || d.inPath)
        return FALSE;
    if (!d.Draws())
        return TRUE;
    const std::span<const POINT> dev = d.ToDevicePoints(points, static_cast<std::size_t>(count));
    const ShapeSpans* inside = d.KeptFill(dev, ALTERNATE);
    const ShapeSpans* line = outline ? d.KeptStroke(dev, false) : nullptr;
    if (!inside || (outline && !line))
        return FALSE;
    Paint paint;
    paint.color = ToPixel(fill);
    d.FillSpans(inside->spans, paint, d.state.rop2, dev.front());
    if (line) {
        paint.color = ToPixel(*outline);
        d.FillSpans(line->spans, paint, d.state.rop2, dev.front());
    }
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    DeviceImpl& d = *m_impl;
    if (!d.log)
        return PolyPolygon(points, &count, 1);
    d.RecordPoints("Polygon", points, count);
    const RecordingPause pause(d);
    return PolyPolygon(points, &count, 1);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    DeviceImpl& d = *m_impl;
    d.Record("Rectangle", {left, top, right, bottom});
    if (!m_hDC)
        return FALSE;
    CRect r = d.ToDevice(CRect(left, top, right, bottom));
    r.NormalizeRect();
    if (d.inPath) {
        const POINT pts[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        d.PathAddFigure(pts, 4, true);
        return TRUE;
    }
    if (!d.Draws())
        return TRUE;
    const PenData* pen = d.state.pen;
    const bool outline = pen && pen->Kind() != PS_NULL;
    const CRect inner = outline ? CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1)
                                : CRect(r.left, r.top, r.right - 1, r.bottom - 1);
    d.spans.clear();
    const CRect limit = d.Clip().Box();
    if (inner.left < inner.right)
        for (int y = std::max(inner.top, limit.top); y < std::min(inner.bottom, limit.bottom); ++y)
            d.spans.push_back({y, std::max(inner.left, limit.left), std::min(inner.right, limit.right)});
    d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
    if (outline && r.right - r.left >= 1 && r.bottom - r.top >= 1) {
        int inset = 0;
        if (pen->Kind() == PS_INSIDEFRAME && pen->width > 1)
            inset = pen->width / 2;
        const POINT pts[4] = {{r.left + inset, r.top + inset},
                              {r.right - 1 - inset, r.top + inset},
                              {r.right - 1 - inset, r.bottom - 1 - inset},
                              {r.left + inset, r.bottom - 1 - inset}};
        if (r.right - r.left == 1 || r.bottom - r.top == 1) {
            // A box one pixel wide or high: its outline is the line itself, end pixel included.
            d.spans.clear();
            for (int y = std::max(r.top, limit.top); y < std::min(r.bottom, limit.bottom); ++y)
                d.spans.push_back({y, std::max(r.left, limit.left), std::min(r.right, limit.right)});
            std::erase_if(d.spans, [](const Span& s) { return s.x0 >= s.x1; });
            d.FillSpans(d.spans, d.PenPaint(), d.state.rop2);
        } else {
            d.Stroke(pts, 4, true);
        }
    }
    return TRUE;
}

namespace {

// Points on the ellipse inscribed in the pixel-centre box of r, for paths and wide pens.
std::vector<POINT> EllipsePoints(const CRect& r)
{
    const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    const double a = (r.right - r.left - 1) / 2.0, b = (r.bottom - r.top - 1) / 2.0;
    const int n = std::clamp(static_cast<int>(std::max(a, b) * 2), 16, 720);
    std::vector<POINT> pts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = netglass::kTwoPi * i / n;
        pts[static_cast<std::size_t>(i)] = {static_cast<LONG>(std::lround(cx + a * std::cos(t))),
                                            static_cast<LONG>(std::lround(cy + b * std::sin(t)))};
    }
    return pts;
}

}  // namespace

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    DeviceImpl& d = *m_impl;
    d.Record("Ellipse", {left, top, right, bottom});
    if (!m_hDC)
        return FALSE;
    CRect r = d.ToDevice(CRect(left, top, right, bottom));
    r.NormalizeRect();
    if (d.inPath) {
        const auto pts = EllipsePoints(r);
        d.PathAddFigure(pts.data(), static_cast<int>(pts.size()), true);
        return TRUE;
    }
    if (!d.Draws())
        return TRUE;
    const PenData* pen = d.state.pen;
    const bool outline = pen && pen->Kind() != PS_NULL;
    const CRect limit = d.Clip().Box();
    d.spans.clear();
    if (!outline) {
        const CRect inner(r.left, r.top, r.right - 1, r.bottom - 1);
        if (d.EllipseKept(inner, false))
            return TRUE;
        ScanEllipse(inner, limit, d.spans, nullptr);
        d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
        return TRUE;
    }
    if (pen->width <= 1) {
        if (d.EllipseKept(r, true))
            return TRUE;
        SpanList ring;
        ScanEllipse(r, limit, d.spans, &ring);
        d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
        if (!ring.empty()) {
            // The dash styles of an ellipse outline are not drawn; it is always solid.
            d.FillSpans(ring, d.PenPaint(), d.state.rop2);
        }
        return TRUE;
    }
    ScanEllipse(r, limit, d.spans, nullptr);
    d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
    const auto pts = EllipsePoints(r);
    d.Stroke(pts.data(), static_cast<int>(pts.size()), true);
    return TRUE;
}

// --- areas -----------------------------------------------------------------------------------

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    DeviceImpl& d = *m_impl;
    if (!rect)
        return;
    d.Record("FillRect", {rect->left, rect->top, rect->right, rect->bottom});
    if (!brush || !d.Draws())
        return;
    const CRect r = d.ToDevice(*rect);
    const CRect limit = d.Clip().Box();
    d.spans.clear();
    for (int y = std::max(r.top, limit.top); y < std::min(r.bottom, limit.bottom); ++y) {
        const int x0 = std::max(r.left, limit.left), x1 = std::min(r.right, limit.right);
        if (x0 < x1)
            d.spans.push_back({y, x0, x1});
    }
    d.FillWithBrush(d.spans, *brush, R2_COPYPEN);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    CBrush brush(color);
    FillRect(rect, &brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

namespace {

void RegionSpans(const Region& region, SpanList& out)
{
    out.clear();
    for (const pixman_box32_t& b : region.Rects())
        for (int y = b.y1; y < b.y2; ++y)
            out.push_back({y, b.x1, b.x2});
}

// The region in device pixels, clipped to what may be painted.
Region DeviceRegion(DeviceImpl& d, const Region& logical)
{
    Region r = logical;
    const CPoint o = d.ToDevice(0, 0);
    r.Offset(o.x, o.y);
    r.Intersect(d.Clip());
    return r;
}

}  // namespace

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    DeviceImpl& d = *m_impl;
    HRGN h = region ? static_cast<HRGN>(*region) : nullptr;
    if (d.log) {
        const CRect box = h ? h->region.Box() : CRect();
        d.Record("FillRgn", {box.left, box.top, box.right, box.bottom});
    }
    if (!h || !brush || !brush->m_hObject)
        return FALSE;
    if (d.Draws()) {
        RegionSpans(DeviceRegion(d, h->region), d.spans);
        d.FillWithBrush(d.spans, *brush, d.state.rop2);
    }
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* region)
{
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
    if (d.Draws()) {
        RegionSpans(DeviceRegion(d, rgn->region.Frame(w, h)), d.spans);
        d.FillWithBrush(d.spans, *brush, d.state.rop2);
    }
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    DeviceImpl& d = *m_impl;
    const Surface s = d.GetSurface();
    const CPoint p = d.ToDevice(x, y);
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
    if (!d.paint || !s.IsValid() || !d.Clip().Contains(p.x, p.y))
        return 0xFFFFFFFF;
    s.pixels[static_cast<std::size_t>(p.y) * s.stride + p.x] = ToPixel(color);
    return color & 0x00FFFFFF;
}

// --- block transfers -------------------------------------------------------------------------

namespace {

std::uint32_t Rop3(DWORD rop, std::uint32_t dst, std::uint32_t src, std::uint32_t pat)
{
    switch (rop) {
    case SRCCOPY: return src;
    case SRCPAINT: return dst | src;
    case SRCAND: return dst & src;
    case SRCINVERT: return dst ^ src;
    case PATCOPY: return pat;
    case BLACKNESS: return 0;
    case WHITENESS: return 0x00FFFFFF;
    default: return dst;
    }
}

bool KnownRop(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT || rop == PATCOPY ||
           rop == BLACKNESS || rop == WHITENESS;
}

bool UsesSource(DWORD rop) { return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT; }

}  // namespace

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     DWORD rop)
{
    DeviceImpl& d = *m_impl;
    d.Record("StretchBlt", {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, static_cast<int>(rop)});
    if (!m_hDC || !KnownRop(rop) || width == 0 || height == 0)
        return FALSE;
    const bool needSource = UsesSource(rop);
    if (needSource && (!source || !source->m_hDC || srcWidth == 0 || srcHeight == 0))
        return FALSE;
    if (!d.Draws())
        return TRUE;
    Surface src{};
    CPoint so;
    std::vector<std::uint32_t> copy;
    if (needSource) {
        DeviceImpl& s = *source->m_impl;
        src = s.GetSurface();
        if (!src.IsValid())
            return FALSE;
        so = s.ToDevice(xSrc, ySrc);
        if (source == this) {
            // Overlapping source and destination: read from a copy.
            copy.assign(src.pixels, src.pixels + static_cast<std::size_t>(src.stride) * src.height);
            src.pixels = copy.data();
        }
    }
    Paint pat;
    const bool hasPattern = d.BrushPaint(d.state.brush, pat);
    const Surface dst = d.GetSurface();
    const CPoint o = d.ToDevice(x, y);
    // Destination columns [dx0, dx1) map to source columns by nearest pixel centre; negative
    // sizes mirror.
    const std::int64_t aw = std::llabs(width), ah = std::llabs(height);
    const std::int64_t dx0 = width > 0 ? o.x : static_cast<std::int64_t>(o.x) + width + 1;
    const std::int64_t dy0 = height > 0 ? o.y : static_cast<std::int64_t>(o.y) + height + 1;
    const bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
    const std::int64_t sw = std::llabs(srcWidth), sh = std::llabs(srcHeight);
    const std::int64_t sx0 = srcWidth > 0 ? so.x : static_cast<std::int64_t>(so.x) + srcWidth + 1;
    const std::int64_t sy0 = srcHeight > 0 ? so.y : static_cast<std::int64_t>(so.y) + srcHeight + 1;
    const Region& clip = d.Clip();
    const CRect box = clip.Box();
    const std::int64_t rowBegin = std::max<std::int64_t>(dy0, box.top), rowEnd = std::min<std::int64_t>(dy0 + ah, box.bottom);
    const std::int64_t colBegin = std::max<std::int64_t>(dx0, box.left), colEnd = std::min<std::int64_t>(dx0 + aw, box.right);
    if (colBegin >= colEnd)
        return TRUE;
    // The painter walks the clip's runs; each pixel's value comes from the source and pattern.
    Painter painter(dst, clip, pat, R2_COPYPEN);
    for (std::int64_t py = rowBegin; py < rowEnd; ++py) {
        std::int64_t iy = py - dy0;
        if (mirrorY)
            iy = ah - 1 - iy;
        const std::int64_t sy = sy0 + (needSource ? ((2 * iy + 1) * sh) / (2 * ah) : 0);
        std::uint32_t* row = dst.pixels + py * dst.stride;
        painter.ForEachVisible(static_cast<int>(py), static_cast<int>(colBegin), static_cast<int>(colEnd), [&](int a, int b) {
            for (std::int64_t px = a; px < b; ++px) {
                std::uint32_t s = 0;
                if (needSource) {
                    std::int64_t ix = px - dx0;
                    if (mirrorX)
                        ix = aw - 1 - ix;
                    const std::int64_t sx = sx0 + ((2 * ix + 1) * sw) / (2 * aw);
                    if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height)
                        continue;
                    s = src.pixels[sy * src.stride + sx];
                }
                std::uint32_t p = 0;
                if (rop == PATCOPY) {
                    if (!hasPattern)
                        continue;
                    switch (pat.kind) {
                    case Paint::Kind::Solid: p = pat.color; break;
                    case Paint::Kind::Pattern: p = (*pat.pattern)[static_cast<std::size_t>((py & 7) * 8 + (px & 7))]; break;
                    case Paint::Kind::Hatch:
                        p = ((pat.hatch >> ((py & 7) * 8 + (px & 7))) & 1) ? pat.color : ToPixel(d.state.bkColor);
                        break;
                    }
                }
                row[px] = Rop3(rop, row[px], s, p);
            }
        });
    }
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    DeviceImpl& d = *m_impl;
    d.Record("BitBlt", {x, y, width, height, xSrc, ySrc, static_cast<int>(rop)});
    const RecordingPause pause(d);
    return width > 0 && height > 0 ? StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop) : FALSE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    DeviceImpl& d = *m_impl;
    d.Record("PatBlt", {x, y, width, height, static_cast<int>(rop)});
    if (UsesSource(rop))
        return FALSE;
    const RecordingPause pause(d);
    return StretchBlt(x, y, width, height, nullptr, 0, 0, width, height, rop);
}

// --- clipping --------------------------------------------------------------------------------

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
    if (mode == RGN_COPY) {
        d.state.clip = h->region;
    } else {
        Region current = d.state.clip ? *d.state.clip : Region(d.Bounds());
        Region result;
        result.Combine(current, h->region, mode);
        d.state.clip = std::move(result);
    }
    d.ClipChanged();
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
    Region current = d.state.clip ? *d.state.clip : Region(d.Bounds());
    current.Intersect(d.ToDevice(CRect(left, top, right, bottom)));
    d.state.clip = std::move(current);
    d.ClipChanged();
    return d.state.clip->Kind();
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    DeviceImpl& d = *m_impl;
    d.Record("ExcludeClipRect", {left, top, right, bottom});
    Region current = d.state.clip ? *d.state.clip : Region(d.Bounds());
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
    d.path.back().closed = true;
    return TRUE;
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
        if (f.points.size() < 3)
            continue;
        pts.insert(pts.end(), f.points.begin(), f.points.end());
        counts.push_back(static_cast<int>(f.points.size()));
    }
    return Region::FromPolygons(pts, counts, fillMode, kAnyDevice);
}

}  // namespace

BOOL CDC::SelectClipPath(int mode)
{
    DeviceImpl& d = *m_impl;
    d.Record("SelectClipPath", {mode});
    if (!d.pathReady || mode < RGN_AND || mode > RGN_COPY)
        return FALSE;
    Region shape = PathRegion(d.path, d.state.polyFillMode);
    d.path.clear();
    d.pathReady = false;
    if (mode == RGN_COPY) {
        d.state.clip = std::move(shape);
    } else {
        Region current = d.state.clip ? *d.state.clip : Region(d.Bounds());
        Region result;
        result.Combine(current, shape, mode);
        d.state.clip = std::move(result);
    }
    d.ClipChanged();
    return TRUE;
}

BOOL CDC::FillPath()
{
    DeviceImpl& d = *m_impl;
    d.Record("FillPath", {});
    if (!d.pathReady)
        return FALSE;
    Region shape = PathRegion(d.path, d.state.polyFillMode);
    d.path.clear();
    d.pathReady = false;
    if (d.Draws()) {
        shape.Intersect(d.Clip());
        RegionSpans(shape, d.spans);
        d.FillWithBrush(d.spans, d.state.brush, d.state.rop2);
    }
    return TRUE;
}

// --- text ------------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    DeviceImpl& d = *m_impl;
    if (!text || !m_hDC)
        return FALSE;
    const std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    const std::string_view s(text, n);
    d.Record("TextOut", {x, y}, {std::string(s)});
    return d.DrawText(x, y, 0, nullptr, s, nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, LPINT dx)
{
    DeviceImpl& d = *m_impl;
    if (!m_hDC)
        return FALSE;
    const std::string_view s = text ? std::string_view(text, count) : std::string_view();
    if (d.log) {
        const CRect r = rect ? CRect(*rect) : CRect();
        d.Record("ExtTextOut", {x, y, static_cast<int>(options), r.left, r.top, r.right, r.bottom}, {std::string(s)});
    }
    return d.DrawText(x, y, options, rect, s, dx);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    if (!text || !m_hDC)
        return {};
    const std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return m_impl->MeasureText(std::string_view(text, n));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    if (!metrics || !m_hDC)
        return FALSE;
    FaceLock face(m_impl->CurrentFont());
    *metrics = face->Metrics();
    return TRUE;
}

int CDC::GetTextFace(int count, LPSTR out) const
{
    if (!m_hDC)
        return 0;
    FaceLock face(m_impl->CurrentFont());
    const std::string& name = face->FamilyName();
    if (!out || count <= 0)
        return static_cast<int>(name.size()) + 1;
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(count - 1));
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

// --- recording device ------------------------------------------------------------------------

CRecordingDC::CRecordingDC(int width, int height, bool paint, int dpi) { InitRecording(width, height, dpi, paint); }

std::vector<const DrawRecord*> DrawLog::Find(std::string_view op) const
{
    std::vector<const DrawRecord*> out;
    for (const DrawRecord& r : m_records)
        if (r.op == op)
            out.push_back(&r);
    return out;
}

std::size_t DrawLog::Count(std::string_view op) const
{
    return static_cast<std::size_t>(
        std::count_if(m_records.begin(), m_records.end(), [op](const DrawRecord& r) { return r.op == op; }));
}

std::string DrawLog::Dump() const
{
    std::ostringstream out;
    for (const DrawRecord& r : m_records) {
        out << r.op;
        for (int v : r.ints)
            out << ' ' << v;
        for (const std::string& t : r.texts)
            out << " \"" << t << '"';
        const DrawState& s = r.state;
        out << " | pen " << s.pen.style << ' ' << s.pen.width << ' ' << std::hex << std::setw(6) << std::setfill('0')
            << s.pen.color << std::dec << " brush " << s.brush.style << ' ' << std::hex << std::setw(6)
            << s.brush.color << std::dec << " font \"" << s.font.face << "\" " << s.font.height << " rop " << s.rop2
            << " clip " << s.clipBox.left << ',' << s.clipBox.top << ',' << s.clipBox.right << ','
            << s.clipBox.bottom << '\n';
    }
    return out.str();
}
