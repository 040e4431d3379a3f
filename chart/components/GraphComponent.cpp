/*
 * Draws a component's frame from its style and rectangle, repaints it in a window and moves it to
 * and from an archive. Draw paints the background, shadow, border and foreground in turn, each
 * step working out the device rectangle anew. BeginDraw lends the component a device and EndDraw
 * takes it away, while DrawingDC prefers the chart's device when there is one. Pens come from the
 * chart's cache, but the brush is the component's own. DrawShadow and Invalidate share the same
 * strip geometry, so a shadow change repaints where the shadow lies.
 */
#include "chart/components/GraphComponent.h"

#include <array>
#include <cstdint>

#include "chart/components/ClipGuard.h"
#include "chart/components/ColorCode.h"
#include "chart/components/ComponentDraw.h"
#include "chart/components/DCSelection.h"
#include "chart/components/GraphWindow.h"
#include "chart/data/Graph.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "core/ObList.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGraphComponent, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kShadowPatternBitmap = 21561;
constexpr COLORREF kGrooveGrey = 0xC0C0C0;

// The result 0 stands for no shadow and for a custom code alike, so callers test for kNone first.
int ShadowDepth(GVShadow code)
{
    switch (code) {
    case GVShadow::kSmall: return 3;
    case GVShadow::kMedium: return 8;
    case GVShadow::kLarge: return 16;
    default: return 0;
    }
}

using netglass::SatAdd;

// The right and the bottom strip of a shadow dx, dy deep under the rectangle r. An edge may
// stand at the end of the int range (a rectangle far beyond the device, from a template or an
// archive): the strips end there too, rather than wrap round to the device's far side.
std::array<RECT, 2> ShadowStrips(const RECT& r, int dx, int dy)
{
    // For the rectangle 10, 10, 110, 60 and a depth of 3 the right strip is 110, 13, 114, 64 and
    // the bottom strip 13, 60, 111, 64. The extra 1 makes up for Rectangle, which draws one pixel
    // less each way with a null pen. It is added in 64 bits, so it cannot overflow before SatAdd
    // limits the sum.
    const int shadowBottom = SatAdd(r.bottom, std::int64_t{dy} + 1);
    return {RECT{r.right, SatAdd(r.top, dy), SatAdd(r.right, std::int64_t{dx} + 1), shadowBottom},
            RECT{SatAdd(r.left, dx), r.bottom, SatAdd(r.right, 1), shadowBottom}};
}

// r moved in by i on every side, each edge held at the int range.
RECT Inset(const RECT& r, int i)
{
    // Nothing stops the edges from crossing: a width from 0 to 4 moved in by 3 gives left 3 and
    // right 1.
    return RECT{SatAdd(r.left, i), SatAdd(r.top, i), SatAdd(r.right, -std::int64_t{i}),
                SatAdd(r.bottom, -std::int64_t{i})};
}

}  // namespace

GVGraphComponent::GVGraphComponent() { m_style.SetKind(GVStyleKind::kComponent); }

GVGraphComponent::~GVGraphComponent() = default;

bool GVGraphComponent::IsFreeFor(const CObject* owner, const CObList& list)
{
    // A component with no owner may be taken by anyone. One that already has this owner passes
    // only while it is not in the list, which keeps it from being added twice.
    return m_owner == nullptr || (m_owner == owner && list.Find(this) == nullptr);
}

CDC* GVGraphComponent::DrawingDC() const
{
    if (m_graph != nullptr && m_graph->m_pDC != nullptr)
        return m_graph->m_pDC;
    return m_dc;
}

RECT GVGraphComponent::DeviceRect()
{
    RECT r{0, 0, 0, 0};
    // This measures with the component's own device, even where DrawingDC would choose the
    // chart's.
    m_rect.GetDeviceRect(&r, m_dc, m_window);
    return r;
}

void GVGraphComponent::SetGraph(GVGraph* graph)
{
    m_graph = graph;
    m_rect.SetGraph(graph);
    // The graph must be set first, because -1 asks for the default id, which is read from the
    // graph. With a null graph the present id stays.
    SetAnnotationId(-1);
}

int GVGraphComponent::SetAnnotationId(int id)
{
    m_annotationId = id == -1 ? GetDefaultAnnotationId() : id;
    return m_annotationId;
}

int GVGraphComponent::GetDefaultAnnotationId()
{
    return m_graph != nullptr ? m_graph->GetAnnotationId() : m_annotationId;
}

int GVGraphComponent::GetGraphAnnotationId()
{
    return m_graph != nullptr ? m_graph->GetAnnotationId() : m_annotationId;
}

void GVGraphComponent::SetFillColors(COLORREF first, COLORREF second)
{
    m_style.m_fillColor = first;
    m_style.m_fillColor2 = second;
}

void GVGraphComponent::BeginDraw(CDC* dc, CWnd* window)
{
    m_dc = dc;
    m_window = window;
    m_inDraw = TRUE;
}

void GVGraphComponent::EndDraw()
{
    m_inDraw = FALSE;
    m_dc = nullptr;
    m_window = nullptr;
}

GVGCompiledPolygon* GVGraphComponent::LoadPolygon(LPCSTR name, LPCSTR type)
{
    // The chart owns the polygon and adds a new one to its list at each call, without looking for
    // an earlier one as its GetPolygon does. Null means there is no chart; a polygon that cannot
    // be read throws.
    return m_graph != nullptr ? m_graph->LoadPolygon(name, type) : nullptr;
}

GVGraphComponent* GVGraphComponent::FindComponent(int, int, int*) { return nullptr; }

CPen* GVGraphComponent::GetPen(int style, int width, COLORREF color)
{
    return m_graph != nullptr ? m_graph->GetPen(style, width, color) : nullptr;
}

// --- the frame ---------------------------------------------------------------------------

void GVGraphComponent::Draw(CDC* dc, CWnd* window)
{
    const GVGComponentDraw draw(*this, dc, window);
    // The border must follow the fill, which would otherwise paint over its inner rings.
    DrawBackground();
    DrawShadow();
    DrawBorder();
    DrawForeground();
}

void GVGraphComponent::DrawBackground()
{
    GVGClipGuard clip(m_graph);
    if (CDC* dc = DrawingDC())
        dc->SelectClipRgn(nullptr);
    const RECT r = DeviceRect();
    POINT corners[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    FillPolygon(corners, 5, &m_style, GVFill::kOwn);
}

void GVGraphComponent::DrawShadow()
{
    const GVShadow code = m_style.ShadowCode();
    if (code == GVShadow::kNone)
        return;
    GVGClipGuard clip(m_graph);
    // The shadow lies outside the component's rectangle, so a clip held to that rectangle would
    // cut it off.
    if (m_dc != nullptr)
        m_dc->SelectClipRgn(nullptr);
    const RECT r = DeviceRect();
    const int d = ShadowDepth(code);
    // The code is not kNone here, so a depth of 0 can only mean a custom shadow.
    if (d == 0) {
        DrawCustomShadow();
        return;
    }
    int dx = d;
    int dy = d;
    if (m_dc != nullptr && m_dc->IsPrinting()) {
        // On a printer the depth grows with the device: a depth of 8 at a scale of 6.25 becomes
        // 50.
        dx = netglass::TruncToInt(d * GetScaleX(m_dc));
        dy = netglass::TruncToInt(d * GetScaleY(m_dc));
    }
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    CBitmap pattern;
    CBrush brush;
    if (!pattern.LoadBitmap(kShadowPatternBitmap) || !brush.CreatePatternBrush(&pattern))
        return;
    // Declared after the brush, this is destroyed before it, so the brush is out of the device by
    // the time it is deleted.
    GVGSelection select(dc);
    select.Brush(&brush);
    select.Stock(NULL_PEN);
    // The pattern is ANDed with what is already drawn: its white pixels leave the background
    // visible and its black ones darken it.
    select.Rop2(R2_MASKPEN);
    for (const RECT& strip : ShadowStrips(r, dx, dy))
        dc->Rectangle(strip.left, strip.top, strip.right, strip.bottom);
}

void GVGraphComponent::DrawRing(CDC* dc, const RECT& r, int i, int firstStock, int secondStock)
{
    const RECT ring = Inset(r, i);
    GVGSelection select(dc);
    select.Stock(firstStock);
    // LineTo leaves out its end point, so each corner is drawn once: the bottom left and top right
    // by the pen whose stroke starts there.
    dc->MoveTo(ring.left, ring.bottom);
    dc->LineTo(ring.left, ring.top);
    dc->LineTo(ring.right, ring.top);
    select.Stock(secondStock);
    dc->MoveTo(ring.right, ring.top);
    dc->LineTo(ring.right, ring.bottom);
    dc->LineTo(ring.left, ring.bottom);
}

void GVGraphComponent::DrawBorder()
{
    GVGClipGuard clip(m_graph);
    if (m_dc != nullptr)
        m_dc->SelectClipRgn(nullptr);
    const GVBorder style = m_style.BorderStyle();
    if (style == GVBorder::kNone)
        return;
    if (style >= GVBorder::kFirstCustom) {
        DrawCustomBorder();
        return;
    }
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    const RECT r = DeviceRect();
    GVGSelection select(dc);
    // Without the null brush, the Rectangle calls below would fill the inside and hide the
    // background.
    select.Stock(NULL_BRUSH);
    switch (style) {
    case GVBorder::kRaised: DrawRing(dc, r, 0, WHITE_PEN, BLACK_PEN); break;
    case GVBorder::kSunken: DrawRing(dc, r, 0, BLACK_PEN, WHITE_PEN); break;
    case GVBorder::kRaisedThick:
    case GVBorder::kSunkenThick: {
        const bool raised = style == GVBorder::kRaisedThick;
        // Three rings one pixel wide, moved in by 0, 1 and 2, make the thick edge.
        for (int i = 0; i < 3; ++i)
            DrawRing(dc, r, i, raised ? WHITE_PEN : BLACK_PEN, raised ? BLACK_PEN : WHITE_PEN);
        break;
    }
    case GVBorder::kGroove:
    case GVBorder::kGrooveThick: {
        const int b = style == GVBorder::kGroove ? 1 : 3;
        for (int i = 0; i < b; ++i) {
            DrawRing(dc, r, i, WHITE_PEN, BLACK_PEN);
            GVGSelection grey(dc);
            grey.Pen(GetPen(PS_SOLID, 1, kGrooveGrey));
            // The grey outlines lie inside all the rings: with b = 3 the rings are moved in by 0
            // to 2 and the outlines by 3 to 5.
            const RECT groove = Inset(r, b + i);
            dc->Rectangle(groove.left, groove.top, groove.right, groove.bottom);
        }
        break;
    }
    case GVBorder::kLineColor: {
        GVGSelection line(dc);
        line.Pen(GetPen(PS_SOLID, 1, m_style.m_lineColor));
        dc->Rectangle(r.left, r.top, r.right, r.bottom);
        break;
    }
    default: break;
    }
}

// --- brush and pen ------------------------------------------------------------------------

BOOL GVGraphComponent::SetBrushColor(int code, int colorCount)
{
    if (code == m_brushCode)
        return TRUE;
    m_brushCode = code;
    // The old brush has to go before m_brush can take a new handle.
    m_brush.DeleteObject();
    // With another colour count than the 16 of the fixed table the code still picks from
    // that table, as a solid brush.
    const int hatch = ColorCodeHatch(code);
    const BOOL made = colorCount == 16 && code > 15 && hatch >= 0
                          ? m_brush.CreateHatchBrush(hatch, ColorCodeColor(code))
                          : m_brush.CreateSolidBrush(ColorCodeColor(code));
    // A brush that could not be made (memory ran out) is made anew by the next call.
    if (!made)
        m_brushCode = -1;
    return made;
}

// TRUE comes back even when no pen could be had, so m_pen may still be null. The pen belongs to
// the chart's cache and must not be deleted here.
BOOL GVGraphComponent::SetPenStyle(int code, int width, int)
{
    // A pen the cache could not give is asked for again next time.
    if (code != m_penCode || width != m_penWidth || m_pen == nullptr) {
        m_penCode = code;
        m_penWidth = width;
        m_pen = GetPen(ColorCodePenStyle(code), width, ColorCodeColor(code));
    }
    return TRUE;
}

// --- repainting ----------------------------------------------------------------------------

void GVGraphComponent::Invalidate(CWnd* window)
{
    if (window == nullptr)
        return;
    m_window = window;
    const int hint = m_graph != nullptr ? m_graph->m_changeHint : 0;
    // Hints 1 and 256 repaint the whole rectangle and 16 only the shadow strips. Without a chart
    // the hint is 0, so nothing is repainted.
    if (hint != 1 && hint != 256 && hint != 16)
        return;
    WindowDC windowDC(window);
    RECT r{0, 0, 0, 0};
    m_rect.GetDeviceRect(&r, windowDC.Get(), window);
    if (hint != 16) {
        WindowInvalidateRect(window, r, TRUE);
        return;
    }
    const GVShadow code = m_style.ShadowCode();
    if (code == GVShadow::kNone)
        return;
    const int d = ShadowDepth(code);
    // The depth stays unscaled, as it does in DrawShadow when not printing.
    for (const RECT& strip : ShadowStrips(r, d, d))
        WindowInvalidateRect(window, strip, TRUE);
}

// --- archive -------------------------------------------------------------------------------

CScale GVGraphComponent::GetVersionStamp()
{
    CScale stamp;
    stamp.m_max = 0.0;
    // The version travels as the minimum of a range marked empty with maximum 0. It has to be
    // above 0, or GetLoadedVersion would not recognise the stamp.
    stamp.m_min = kRecordVersion;
    stamp.m_empty = TRUE;
    return stamp;
}

int GVGraphComponent::GetLoadedVersion(CArchive& ar)
{
    if (ar.IsLoading() && m_yValueRange.m_empty && m_yValueRange.m_min > m_yValueRange.m_max)
        return netglass::TruncToInt(m_yValueRange.m_min);
    // An ordinary range in the stamp's place gives -1, which fails every minimum version test.
    return -1;
}

void GVGraphComponent::Serialize(CArchive& ar)
{
    // Both directions must handle the fields in the same order, since the archive holds no names
    // to match them by.
    m_style.Serialize(ar);
    m_rect.Serialize(ar);
    if (ar.IsStoring()) {
        // The stamp travels in the place of the first range; the live range stays as it is.
        CScale stamp = GetVersionStamp();
        stamp.Serialize(ar);
        ar << m_useItemRanges << m_lastIndex << m_firstIndex << m_lastGroup << m_firstGroup;
        ar << m_elementSize << m_vertMargin << m_horzMargin;
        ar << m_kindId;
        ar << m_indexStep << m_groupStep;
        return;
    }
    m_yValueRange.Serialize(ar);
    ar >> m_useItemRanges >> m_lastIndex >> m_firstIndex >> m_lastGroup >> m_firstGroup;
    ar >> m_elementSize >> m_vertMargin >> m_horzMargin;
    ar >> m_kindId;
    // A record without a stamp, or below version 2, does not hold these two steps. They keep their
    // present values, and reading them anyway would consume bytes of whatever follows.
    if (GetLoadedVersion(ar) >= 2)
        ar >> m_indexStep >> m_groupStep;
}
