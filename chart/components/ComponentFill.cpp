// The fill and outline operations of a component and the dispatch of the fill engine by fill
// kind. Gradients live in ComponentGradient.cpp, pictures in ComponentPicture.cpp.
#include <memory>

#include "chart/components/ClipGuard.h"
#include "chart/components/DCSelection.h"
#include "chart/components/GraphComponent.h"
#include "chart/data/Graph.h"
#include "core/Numeric.h"
#include "gdi/DC.h"
#include "gdi/GdiFunctions.h"

namespace {

constexpr int kComponentStyleKind = 1;

// The fill kind that kind 0 stands for: a component's own style keeps it in bits 8-11 of
// its frame word, item and group styles in bits 4-7 of their type word.
int StyleFillKind(const GVGraphStyle& style)
{
    return style.GetKind() == kComponentStyleKind ? (style.m_frameStyle & 0xF00) : style.FillKind();
}

int StyleOutlineKind(const GVGraphStyle& style)
{
    return style.GetKind() == kComponentStyleKind ? (style.m_frameStyle & 0xF) : style.LineKind();
}

// Fill kinds that paint a polygon in one colour: the automatic colour of the component's
// index (0x1, 0x10) or the style's own fill colour (0x20, 0x100).
bool IsSolidPolygonFill(int kind)
{
    return kind == 0x1 || kind == 0x10 || kind == 0x20 || kind == 0x100;
}

bool IsAutomaticFill(int kind)
{
    return kind == 0x1 || kind == 0x10;
}

// A region holding a copy of the device's clip region; empty when the device has none, null
// when no region can be made.
std::unique_ptr<CRgn> CopyClip(CDC* dc)
{
    auto region = std::make_unique<CRgn>();
    if (!region->CreateRectRgn(0, 0, 0, 0))
        return nullptr;
    if (dc == nullptr || GetClipRgn(dc, static_cast<HRGN>(*region)) != 1)
        region->SetRectRgn(0, 0, 0, 0);
    return region;
}

}  // namespace

void GVGraphComponent::FillCustom(CRgn*, GVGraphStyle*, int, int) {}

bool GVGraphComponent::SelectSolidFill(GVGSelection& select, bool automatic, const GVGraphStyle& style, CBrush& solid)
{
    CBrush* brush = &m_brush;
    if (automatic) {
        UseAutomaticBrush();
    } else {
        if (!solid.CreateSolidBrush(style.m_fillColor))
            return false;
        brush = &solid;
    }
    select.Brush(brush);
    select.Stock(NULL_PEN);
    return true;
}

void GVGraphComponent::UseAutomaticBrush()
{
    SetBrushColor(m_colorIndex, m_graph != nullptr ? m_graph->GetColorCount() : 16);
}

CPen* GVGraphComponent::OutlinePen(int kind, const GVGraphStyle& style)
{
    switch (kind) {
    case 1:
        SetPenStyle(m_colorIndex, style.m_lineWidth, 16);
        return m_pen;
    case 2:
        return GetPen(PS_SOLID, style.m_lineWidth, 0);
    case 4:
        return GetPen(PS_SOLID, style.m_lineWidth, style.m_lineColor);
    default:
        return nullptr;
    }
}

bool GVGraphComponent::PaintPlainPolygon(const POINT* points, int count, const GVGraphStyle& style)
{
    CDC* dc = DrawingDC();
    const int fillKind = StyleFillKind(style);
    if (dc == nullptr || !IsSolidPolygonFill(fillKind))
        return false;
    COLORREF fill = style.m_fillColor;
    if (IsAutomaticFill(fillKind)) {
        UseAutomaticBrush();
        LOGBRUSH brush{};
        if (m_brush.GetLogBrush(&brush) == 0 || brush.lbStyle != BS_SOLID)
            return false;
        fill = brush.lbColor;
    }
    const int outlineKind = StyleOutlineKind(style);
    if (outlineKind == 0)
        return dc->PaintSolidPolygon(points, count, fill, nullptr) != FALSE;
    CPen* pen = OutlinePen(outlineKind, style);
    LOGPEN line{};
    if (pen == nullptr || pen->GetLogPen(&line) == 0 || (line.lopnStyle & PS_STYLE_MASK) != PS_SOLID ||
        line.lopnWidth.x > 1)
        return false;
    return dc->PaintSolidPolygon(points, count, fill, &line.lopnColor) != FALSE;
}

void GVGraphComponent::FillPolygon(POINT* points, int count, GVGraphStyle* style, int kind)
{
    if (points == nullptr || count <= 0 || style == nullptr)
        return;
    if (kind == 0)
        kind = StyleFillKind(*style);
    CDC* dc = DrawingDC();
    if (IsSolidPolygonFill(kind)) {
        if (dc == nullptr)
            return;
        CBrush solid;
        GVGSelection select(dc);
        if (!SelectSolidFill(select, IsAutomaticFill(kind), *style, solid))
            return;
        select.PolyFillMode(ALTERNATE);
        dc->Polygon(points, count);
        return;
    }
    GVGClipGuard clip(m_graph);
    if (m_graph != nullptr)
        m_graph->ClipToPolyline(points, count, RGN_AND);
    if (kind == 0xC0 || kind == 0xC00) {
        std::unique_ptr<CRgn> region = CopyClip(dc);
        FillCustom(region.get(), style, 0, 0);
        return;
    }
    RECT bounds{0, 0, 0, 0};
    GetPointsBounds(&bounds, points, count);
    FillArea(nullptr, style, 0, 0, bounds);
}

void GVGraphComponent::FillRegion(CRgn* region, GVGraphStyle* style, int extra, int kind)
{
    FillArea(region, style, extra, kind, RECT{0, 0, 0, 0});
}

void GVGraphComponent::FillArea(CRgn* region, GVGraphStyle* style, int extra, int kind, RECT rect)
{
    if (style == nullptr)
        return;
    std::unique_ptr<GVGClipGuard> clip;
    if (region != nullptr) {
        clip = std::make_unique<GVGClipGuard>(m_graph);
        if (m_dc != nullptr)
            m_dc->SelectClipRgn(region);
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            region->GetRgnBox(&rect);
    }
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    if (kind == 0)
        kind = StyleFillKind(*style);
    CDC* dc = DrawingDC();
    switch (kind) {
    case 0x00:
        break;
    case 0x10:
    case 0x20:
    case 0x100: {
        if (dc == nullptr)
            break;
        CBrush solid;
        GVGSelection select(dc);
        if (!SelectSolidFill(select, kind == 0x10, *style, solid))
            break;
        dc->Rectangle(rect.left, rect.top, netglass::SatAdd(rect.right, 1), netglass::SatAdd(rect.bottom, 1));
        break;
    }
    case 0x30: case 0x200:
        FillLinearGradient(*style, rect, true);
        break;
    case 0x40: case 0x300:
        FillLinearGradient(*style, rect, false);
        break;
    case 0x50: case 0x400:
        FillAngledGradient(*style, rect);
        break;
    case 0x60: case 0x500:
        DrawPicture(ResourcePicture(*style), *style, rect);
        break;
    case 0x70: case 0x600:
        DrawPicture(FilePicture(*style), *style, rect);
        break;
    default:
        if (region != nullptr) {
            FillCustom(region, style, extra, kind);
        } else {
            CRgn temporary;
            if (temporary.CreateRectRgnIndirect(&rect))
                FillCustom(&temporary, style, extra, kind);
        }
        break;
    }
}

void GVGraphComponent::OutlinePolygon(POINT* points, int count, GVGraphStyle* style, int kind)
{
    if (points == nullptr || count <= 0 || style == nullptr)
        return;
    if (kind == 0)
        kind = StyleOutlineKind(*style);
    if (kind == 0)
        return;
    CDC* dc = DrawingDC();
    if (kind == 1 || kind == 2 || kind == 4) {
        if (dc == nullptr)
            return;
        GVGSelection select(dc);
        select.Pen(OutlinePen(kind, *style));
        dc->Polyline(points, count);
        return;
    }
    GVGClipGuard clip(m_graph);
    if (m_graph != nullptr)
        m_graph->ClipToPolyline(points, count, RGN_AND);
    std::unique_ptr<CRgn> region = CopyClip(dc);
    FrameRegion(region.get(), style, 0, 0);
}

void GVGraphComponent::FrameRegion(CRgn* region, GVGraphStyle* style, int, int kind)
{
    if (region == nullptr || style == nullptr)
        return;
    RECT box{0, 0, 0, 0};
    if (region->GetRgnBox(&box) == NULLREGION)
        return;
    if (kind == 0)
        kind = StyleOutlineKind(*style);
    CDC* dc = DrawingDC();
    if (kind == 0 || dc == nullptr)
        return;
    GVGClipGuard clip(m_graph);
    dc->SelectClipRgn(region);
    CBrush brush;
    CBitmap pattern;
    int width = 1;
    if (kind == 3) {
        width = style->m_lineWidth;
        if (!pattern.LoadBitmap(style->m_spareText) || !brush.CreatePatternBrush(&pattern))
            return;
    } else if (kind == 4) {
        width = style->m_lineWidth;
        if (!brush.CreateSolidBrush(style->m_lineColor))
            return;
    } else if (!brush.CreateSolidBrush(0)) {
        return;
    }
    dc->FrameRgn(region, &brush, width, width);
}
