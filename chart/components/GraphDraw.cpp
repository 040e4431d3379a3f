// The chart's drawing cycle: DrawGraph draws every component in list order into a device,
// straight or through the chart's memory bitmap, on screens, palette devices and printers;
// PrintGraph prints in bands; and the hit-test records that drawing leaves behind.
#include <memory>
#include <new>

#include "chart/components/DCSelection.h"
#include "chart/components/DeviceResolution.h"
#include "chart/components/DrawingFlag.h"
#include "chart/components/GraphComponent.h"
#include "chart/components/GraphFeedback.h"
#include "chart/components/GraphWindow.h"
#include "chart/components/ScopeExit.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphException.h"
#include "chart/data/OwnedAppend.h"
#include "core/MessageBox.h"
#include "gdi/DC.h"

namespace {

constexpr int kBandRows = 128;
constexpr const char* kOutOfMemoryText = "There is not enough memory to draw the chart.";
constexpr const char* kTemporaryTagName = "_XC_TEMPORARY_TAG_OBJECT_";
constexpr const char* kTagBlockName = "_XC_TAG_BLOCK_";

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Intersect(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom && a.left < a.right &&
           a.top < a.bottom && b.left < b.right && b.top < b.bottom;
}

// Paints the page white under a band, as paper is, before the band is drawn.
void FillWhite(CDC* dc, const RECT& page)
{
    GVGSelection select(dc);
    select.Stock(WHITE_BRUSH);
    select.Stock(NULL_PEN);
    dc->Rectangle(page.left, page.top, page.right, page.bottom);
}

// Tells the user that a draw ran out of memory, as a chart failure is told; a report that
// cannot get memory itself is dropped, the draw being over either way.
void ReportOutOfMemory() noexcept
{
    try {
        AfxMessageBox(kOutOfMemoryText, MB_ICONEXCLAMATION);
    } catch (const std::bad_alloc&) {
    }
}

// Puts a device's viewport origin back when the scope ends, however it ends.
class ViewportOriginGuard {
public:
    explicit ViewportOriginGuard(CDC* dc) : m_dc(dc), m_origin(dc->GetViewportOrg()) {}
    ~ViewportOriginGuard() { m_dc->SetViewportOrg(m_origin); }
    ViewportOriginGuard(const ViewportOriginGuard&) = delete;
    ViewportOriginGuard& operator=(const ViewportOriginGuard&) = delete;

private:
    CDC* m_dc;
    CPoint m_origin;
};

}  // namespace

// The memory device of a double-buffered draw, with the chart's bitmap selected into it;
// the previous bitmap goes back and the device is deleted when the draw ends.
class GVGraph::MemoryDevice {
public:
    MemoryDevice() = default;
    ~MemoryDevice()
    {
        if (m_dc == nullptr)
            return;
        if (m_previous != nullptr)
            m_dc->SelectObject(m_previous);
        m_dc->DeleteDC();
    }
    MemoryDevice(const MemoryDevice&) = delete;
    MemoryDevice& operator=(const MemoryDevice&) = delete;

    // False when the device cannot be made, memory for it included, as the platform's
    // CreateCompatibleDC fails.
    bool Create(CDC* reference, CBitmap* bitmap)
    {
        m_dc.reset(new (std::nothrow) CDC);
        if (m_dc == nullptr)
            return false;
        if (!m_dc->CreateCompatibleDC(reference)) {
            m_dc.reset();
            return false;
        }
        m_previous = m_dc->SelectObject(bitmap);
        return true;
    }
    CDC* Get() const { return m_dc.get(); }

private:
    std::unique_ptr<CDC> m_dc;
    CBitmap* m_previous = nullptr;
};

// --- drawing -------------------------------------------------------------------------------

void GVGraph::DrawGraph(CDC* dc, CWnd* window)
{
    m_drawOutOfMemory = FALSE;
    if (dc == nullptr || m_components.IsEmpty())
        return;
    GVGDrawingFlag flag;
    if (!flag.Acquired())
        return;
    try {
        DrawHoldingFlag(dc, window, flag);
    } catch (const std::bad_alloc&) {
        // Memory can run out in the steps around the component loop as well (the saved
        // device state, the back buffer's device, the tags of the last draw): the draw ends as
        // a failure in the loop does, every state it took given back on the way out.
        RanOutOfMemory();
    }
}

void GVGraph::RanOutOfMemory()
{
    m_drawOutOfMemory = TRUE;
    ReportOutOfMemory();
}

void GVGraph::DrawHoldingFlag(CDC* dc, CWnd* window, GVGDrawingFlag& flag)
{
    RemoveDrawnTags();
    CDCStateGuard dcState(dc);
    const BOOL printing = dc->IsPrinting();
    if (printing && m_bandPrinting) {
        flag.Release();  // the bands are draws of their own
        PrintGraph(dc, window);
        return;
    }
    // Whether this draw goes through the bitmap is its own choice; the setting stays.
    const BOOL doubleBuffer = m_doubleBuffer;
    GVGScopeExit restoreBuffering([&] { m_doubleBuffer = doubleBuffer; });
    if (m_useCachedImage)
        m_doubleBuffer = TRUE;
    if (printing || m_bandPrinting)
        m_doubleBuffer = FALSE;
    while (!m_feedback.IsEmpty())
        delete m_feedback.RemoveHead();

    MemoryDevice memory;
    CDC* drawDC = dc;
    {
        // Whatever the draw sets in the chart's state is cleared however it ends.
        GVGScopeExit clearState([&] {
            m_pDC = nullptr;
            m_pWnd = nullptr;
            m_inDraw = FALSE;
        });
        UsePaletteOf(dc);
        const RECT r = ChooseDrawRect(dc, window);
        if (m_doubleBuffer)
            drawDC = OpenBackBuffer(dc, r, memory);
        DrawAt(drawDC, window, r);
    }
    m_invalidated = FALSE;
    Present(dc, drawDC, memory);
}

void GVGraph::RemoveDrawnTags()
{
    // Tags are made again by every draw, unless the tag mode keeps them.
    if (m_graphStyle.TagMode() == GVTagMode::kKeptAtOnce)
        return;
    RemoveComponents(kTemporaryTagName);
    RemoveComponents(kTagBlockName);
}

void GVGraph::UsePaletteOf(CDC* dc)
{
    m_paletteDevice = (AttributeDC(dc)->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    if (m_paletteDevice) {
        m_pDC = dc;
        CreateDefaultPalette(&m_palette);
    }
}

RECT GVGraph::ChooseDrawRect(CDC* dc, CWnd* window)
{
    if (dc->IsPrinting())
        return RECT{0, 0, AttributeDC(dc)->GetDeviceCaps(HORZRES), AttributeDC(dc)->GetDeviceCaps(VERTRES)};
    if (m_bandPrinting)
        return m_bandRect;
    if (m_useFixedRect)
        return m_fixedRect;
    RECT r{0, 0, 0, 0};
    if (window != nullptr) {
        WindowClientRect(window, &r);
        return r;
    }
    // The device's own size, asked as a component would ask it during the draw.
    m_inDraw = TRUE;
    m_pDC = dc;
    SIZE size{0, 0};
    GetDrawingSize(&size);
    return RECT{0, 0, size.cx, size.cy};
}

CDC* GVGraph::OpenBackBuffer(CDC* dc, const RECT& r, MemoryDevice& memory)
{
    if (!SameRect(r, m_bitmapRect) || m_bitmap.GetSafeHandle() == nullptr) {
        m_bitmap.DeleteObject();
        const int w = (r.right - r.left) + (m_useFixedRect ? m_fixedRect.left : 0);
        const int h = (r.bottom - r.top) + (m_useFixedRect ? m_fixedRect.top : 0);
        m_bitmapRect = RECT{0, 0, 0, 0};
        m_useCachedImage = FALSE;  // a new bitmap holds no image yet
        // An area too small for a bitmap is drawn straight into the device.
        if (!m_bitmap.CreateCompatibleBitmap(dc, w, h)) {
            m_doubleBuffer = FALSE;
            return dc;
        }
    }
    if (!memory.Create(dc, &m_bitmap)) {
        m_doubleBuffer = FALSE;
        return dc;
    }
    CDC* mem = memory.Get();
    mem->SetMapMode(MM_TEXT);
    mem->SetViewportOrg(dc->GetViewportOrg());
    mem->SetWindowOrg(dc->GetWindowOrg());
    mem->SetViewportExt(1, 1);
    mem->SetWindowExt(1, 1);
    m_bitmapRect = r;
    if (m_paletteDevice) {
        m_pDC = mem;
        CPalette* previous = mem->SelectPalette(&m_palette, FALSE);
        mem->RealizePalette();
        if (previous != nullptr)
            mem->SelectPalette(previous, FALSE);
    }
    return mem;
}

void GVGraph::DrawAt(CDC* drawDC, CWnd* window, const RECT& r)
{
    ViewportOriginGuard origin(drawDC);
    m_drawRect = r;
    if (m_useFixedRect) {
        m_drawRect = m_fixedRect;
        AlignFixedRect(&m_drawRect, r.left, r.top, r.right, r.bottom);
    }
    m_inDraw = TRUE;
    m_pWnd = window;
    m_pDC = drawDC;
    if (!m_useCachedImage)
        DrawComponents(drawDC, window);
}

void GVGraph::Present(CDC* dc, CDC* drawDC, const MemoryDevice& memory)
{
    if (drawDC->IsPrinting()) {
        SetModified();
        return;
    }
    if (memory.Get() == nullptr)
        return;
    dc->BitBlt(m_drawRect.left, m_drawRect.top, m_drawRect.right - m_drawRect.left, m_drawRect.bottom - m_drawRect.top,
               memory.Get(), m_drawRect.left, m_drawRect.top, SRCCOPY);
    m_modified = FALSE;
}

void GVGraph::DrawComponents(CDC* drawDC, CWnd* window)
{
    POSITION pos = m_components.GetHeadPosition();
    while (pos != nullptr) {
        m_currentComponent = pos;
        const INT_PTR count = m_components.GetCount();
        auto* c = static_cast<GVGraphComponent*>(m_components.GetNext(pos));
        c->m_drawEnabled = TRUE;
        try {
            c->Draw(drawDC, window);
        } catch (GVGraphException* e) {
            // A chart failure ends the loop; what was drawn so far still makes the image.
            CExceptionGuard guard(e);
            e->Report();
            break;
        } catch (const std::bad_alloc&) {
            // So does a component that cannot get memory, the one other failure the loop
            // takes: the caller still gets its image, and learns from DrawRanOutOfMemory that
            // the image lacks what the later components would have drawn.
            RanOutOfMemory();
            break;
        }
        // Components appended during the draw (tags) follow right after it in this pass.
        if (m_components.GetCount() > count) {
            pos = m_currentComponent;
            m_components.GetNext(pos);
        }
    }
}

void GVGraph::PrintGraph(CDC* dc, CWnd* window)
{
    if (dc == nullptr)
        return;
    m_bandPrinting = TRUE;
    const RECT page{0, 0, AttributeDC(dc)->GetDeviceCaps(HORZRES), AttributeDC(dc)->GetDeviceCaps(VERTRES)};
    m_bandRect = page;
    const int pageWidth = page.right - page.left;
    const int pageHeight = page.bottom - page.top;
    int bandHeight = pageHeight < kBandRows ? pageHeight : kBandRows;

    const BOOL doubleBuffer = m_doubleBuffer;
    const BOOL feedback = m_feedbackEnabled;
    const BOOL ownFixedRect = !m_useFixedRect;
    GVGScopeExit restore([&] {
        m_doubleBuffer = doubleBuffer;
        m_feedbackEnabled = feedback;
        if (ownFixedRect) {
            m_useFixedRect = FALSE;
            m_fixedRect = RECT{0, 0, 0, 0};
        }
        SetModified();
        m_bandPrinting = FALSE;
    });
    if (pageWidth <= 0 || pageHeight <= 0)
        return;

    CBitmap band;
    if (!band.CreateCompatibleBitmap(dc, pageWidth, bandHeight))
        return;
    MemoryDevice memory;
    if (!memory.Create(dc, &band))
        return;
    CDC* mem = memory.Get();
    m_doubleBuffer = FALSE;
    m_feedbackEnabled = FALSE;

    RECT target = m_useFixedRect ? m_fixedRect : page;
    AlignFixedRect(&target, page.left, page.top, page.right, page.bottom);
    SetModified();
    if (ownFixedRect) {
        m_fixedRect = page;
        m_useFixedRect = TRUE;
    }

    int remaining = pageHeight;
    for (int y = 0; remaining > 0; y += kBandRows) {
        const RECT b{0, y, pageWidth, y + bandHeight};
        if (Intersect(b, target)) {
            mem->SetViewportOrg(0, -y);
            FillWhite(mem, page);
            DrawGraph(mem, window);
            mem->SetViewportOrg(0, 0);
            dc->BitBlt(0, y, pageWidth, bandHeight, mem, 0, 0, SRCCOPY);
        }
        remaining -= bandHeight;
        if (remaining < kBandRows)
            bandHeight = remaining;
    }
}

SIZE* GVGraph::GetDrawingSize(SIZE* out)
{
    SIZE size{200, 150};
    if (m_useFixedRect) {
        size = SIZE{m_fixedRect.right - m_fixedRect.left, m_fixedRect.bottom - m_fixedRect.top};
    } else if (!m_inDraw || m_pDC == nullptr) {
        ThrowGraphException(GVGraphException::kOutsideDrawError);
    } else if (m_pDC->IsPrinting() || m_bandPrinting) {
        size = SIZE{AttributeDC(m_pDC)->GetDeviceCaps(HORZRES), AttributeDC(m_pDC)->GetDeviceCaps(VERTRES)};
    } else if (m_doubleBuffer) {
        BITMAP bm{};
        CBitmap* bitmap = AttributeDC(m_pDC)->GetCurrentBitmap();
        if (bitmap != nullptr && bitmap->GetBitmap(&bm) != 0)
            size = SIZE{bm.bmWidth, bm.bmHeight};
        else
            size = SIZE{0, 0};
    } else if (m_pWnd != nullptr) {
        RECT client{0, 0, 0, 0};
        WindowClientRect(m_pWnd, &client);
        size = SIZE{client.right - client.left, client.bottom - client.top};
    }
    if (out != nullptr)
        *out = size;
    return out;
}

void GVGraph::AlignFixedRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (!m_useFixedRect || rect == nullptr)
        return;
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    int x = 0;
    int y = 0;
    switch (m_fixedAlign & 0xF) {
    case 0: y = m_fixedRect.top; break;
    case 1: y = 0; break;
    case 3: y = bottom - h; break;
    default: y = (bottom - top) / 2 - h / 2; break;
    }
    switch ((m_fixedAlign >> 4) & 0xF) {
    case 0: x = m_fixedRect.left; break;
    case 1: x = 0; break;
    case 3: x = right - left - w; break;
    default: x = (right - left) / 2 - w / 2; break;
    }
    *rect = RECT{x, y, x + w, y + h};
}

GVGraphComponent* GVGraph::GetCurrentComponent()
{
    if (!m_inDraw || m_currentComponent == nullptr)
        return nullptr;
    return static_cast<GVGraphComponent*>(m_components.GetAt(m_currentComponent));
}

// --- hit-test records ----------------------------------------------------------------------

void GVGraph::AddFeedbackPoint(int x, int y, int code1, int code2) { AddFeedbackPoint(x, y, code1, code2, 5); }

void GVGraph::AddFeedbackPoint(int x, int y, int code1, int code2, int radius)
{
    if (m_feedbackEnabled)
        AppendOwned(m_feedback, std::make_unique<GVGraphFeedback>(x, y, radius, code1, code2, this));
}

void GVGraph::AddFeedbackRect(RECT rect, int code1, int code2)
{
    if (!m_feedbackEnabled)
        return;
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    AppendOwned(m_feedback, std::make_unique<GVGraphFeedback>(rect, code1, code2, this));
}

void GVGraph::AddFeedbackPolygon(const POINT* points, int count, int code1, int code2)
{
    if (!m_feedbackEnabled)
        return;
    // Only the part of the shape that can be painted is kept: the drawing device's clip (the
    // device itself when it has none), or outside a draw the last drawing rectangle. A shape
    // of an outsized value would otherwise cost a span for every row of its whole height.
    RECT within = m_drawRect;
    if (m_pDC != nullptr)
        m_pDC->GetClipBox(&within);
    AppendOwned(m_feedback, std::make_unique<GVGraphFeedback>(points, count, code1, code2, this, within));
}

GVGraphFeedback* GVGraph::HitTest(int x, int y)
{
    GVGraphFeedback* hit = nullptr;
    for (POSITION pos = m_feedback.GetHeadPosition(); pos != nullptr;) {
        auto* record = static_cast<GVGraphFeedback*>(m_feedback.GetNext(pos));
        if (record->HitTest(x, y))
            hit = record;
    }
    return hit;
}
