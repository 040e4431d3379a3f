// The device itself: its kind, the surface it draws on, what it reports of itself, and how it
// paints spans with its selections. Each other concern of CDC has its own file, named in the
// sections of DC.h.
#include "gdi/DC.h"

#include "gdi/DeviceImpl.h"
#include "gdi/GdiFunctions.h"

#include <cmath>
#include <cstring>

using namespace netglass::gdi;

namespace netglass::gdi {

DeviceImpl::~DeviceImpl() { Reset(); }

// Lets go of what the device holds and leaves it with kind None. The selectedInto marks are
// cleared before ReleaseState, since dropping a reference may end the bitmap's life; the owner
// check leaves alone a mark that names another device.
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
    // Drained after the states are released, so that objects those releases put on the list go
    // too. The next link is read before Release, which may free o.
    while (ObjectData* o = deferred) {
        deferred = o->nextDeferred;
        o->nextDeferred = nullptr;
        Release(o);
    }
    page.clear();
    ownPage = false;
    path.clear();
    inPath = pathReady = false;
    ClipChanged();
    kind = DeviceKind::None;
}

bool DeviceImpl::Init(DeviceKind k, int dpi, int width, int height, bool withPage)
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
        if (!b) {
            Reset();
            return false;
        }
        // selectedInto must name this device, because Reset clears the mark only where it equals
        // owner.
        b->deleted = true;
        b->selectedInto = owner;
        state.bitmap = b;
    }
    ownPage = withPage && width > 0 && height > 0;
    return true;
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

// The order of the tests matters: GetSurface can allocate the page, so it is asked last, and a
// device that is building a path or has paint off does not pay for one here.
bool DeviceImpl::Draws() { return paint && !inPath && GetSurface().IsValid(); }

bool DeviceImpl::BrushPaint(HBRUSH brush, Paint& p) const
{
    if (!brush || brush->style == BS_NULL)
        return false;
    // Clears what an earlier brush left in p, since each case below sets only the fields it uses.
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
        // This points into the brush object, so the brush must outlive p.
        p.pattern = &brush->pattern;
        return true;
    default: return false;
    }
}

Paint DeviceImpl::PenPaint() const
{
    Paint p;
    // With no pen selected the colour falls back to 0, which is black.
    p.color = ToPixel(state.pen ? state.pen->color : 0);
    return p;
}

void DeviceImpl::FillSpans(const SpanList& list, const Paint& p, int rop2, POINT offset)
{
    // Returning before GetSurface also avoids allocating the page for an empty list.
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

void DeviceImpl::FillRegion(const Region& device, HBRUSH brush)
{
    // spans is a scratch list kept on the device, so its contents last only until the next call
    // that refills it.
    spans.clear();
    ScanRegion(device, spans);
    FillWithBrush(spans, brush, state.rop2);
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
    // A reference without a live device counts as none, which leaves 96 dpi and 1024 x 768. The
    // copied resolution does not size the drawing area, which Bounds() takes from the selected
    // bitmap.
    const bool useRef = ref && ref->kind != DeviceKind::None;
    // Without memory for its own bitmap the device is not made, as the platform's call fails.
    if (!m_impl->Init(DeviceKind::Memory, 96, 1024, 768, false))
        return FALSE;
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
    // The result can be dropped because Init returns false only for memory devices.
    static_cast<void>(m_impl->Init(DeviceKind::Screen, 96, 1024, 768, true));
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::CreatePrinterDC(int dpi, int pageWidth, int pageHeight)
{
    // One side is widened to 64 bits before multiplying: two sides of 50,000 would give
    // 2,500,000,000, more than a 32-bit int holds. The lower limit on dpi also keeps the divisions
    // in GetDeviceCaps away from zero.
    if (m_hDC || dpi < 1 || dpi > 9600 || pageWidth < 1 || pageHeight < 1 || pageWidth > kMaxBitmapSide ||
        pageHeight > kMaxBitmapSide || static_cast<std::int64_t>(pageWidth) * pageHeight > kMaxBitmapPixels)
        return FALSE;
    static_cast<void>(m_impl->Init(DeviceKind::Printer, dpi, pageWidth, pageHeight, true));
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

// Clearing m_hDC lets the same CDC create a device again and makes a second call return FALSE. The
// DeviceImpl itself stays, so m_impl can still be used after this.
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
    // Pixels become millimetres at 25.4 to the inch, rounded to the nearest: 1024 pixels at 96 dpi
    // give 270.93, reported as 271.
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
