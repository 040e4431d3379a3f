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

// Fill kinds that paint a polygon in one colour: the automatic colour of the component's
// index or the style's own fill colour.
bool IsAutomaticFill(GVFill kind) { return kind == GVFill::kAutomatic || kind == GVFill::kItemAutomatic; }

// These are the kinds that one brush can paint, so FillPolygon needs no clipping for them and
// PaintPlainPolygon can consider them at all.
bool IsSolidPolygonFill(GVFill kind)
{
    return IsAutomaticFill(kind) || kind == GVFill::kItemSolid || kind == GVFill::kFrameSolid;
}

// A region holding a copy of the device's clip region; empty when the device has none, null
// when no region can be made.
std::unique_ptr<CRgn> CopyClip(CDC* dc)
{
    // GetClipRgn copies into a region that must exist already, hence the empty one made first.
    auto region = std::make_unique<CRgn>();
    if (!region->CreateRectRgn(0, 0, 0, 0))
        return nullptr;
    // GetClipRgn returns 1 only when the device has a clip region. No clip and an error both end
    // with an empty region.
    if (dc == nullptr || GetClipRgn(dc, static_cast<HRGN>(*region)) != 1)
        region->SetRectRgn(0, 0, 0, 0);
    return region;
}

}  // namespace

// Custom fills paint nothing at this level.
void GVGraphComponent::FillCustom(CRgn*, GVGraphStyle*, int, GVFill) {}

// The caller supplies the brush object for a solid fill, because it must outlive the selection. On
// false nothing has been selected and the caller must not paint.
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
    // Without a pen the fill gets no border of its own; outlines are drawn separately.
    select.Stock(NULL_PEN);
    return true;
}

void GVGraphComponent::UseAutomaticBrush()
{
    // A component without a chart works with 16 colours.
    SetBrushColor(m_colorIndex, m_graph != nullptr ? m_graph->GetColorCount() : 16);
}

// Gives null for the kinds that are not drawn with a pen. The callers here do not delete the pen
// they get.
CPen* GVGraphComponent::OutlinePen(GVOutline kind, const GVGraphStyle& style)
{
    switch (kind) {
    case GVOutline::kColorCode: SetPenStyle(m_colorIndex, style.m_lineWidth, 16); return m_pen;
    case GVOutline::kBlack: return GetPen(PS_SOLID, style.m_lineWidth, 0);
    case GVOutline::kLineColor: return GetPen(PS_SOLID, style.m_lineWidth, style.m_lineColor);
    default: return nullptr;
    }
}

// The short way for a polygon in one solid colour with a thin solid outline or none. Each early
// false comes before anything is painted, so a caller can still draw the polygon with FillPolygon
// and OutlinePolygon.
bool GVGraphComponent::PaintPlainPolygon(const POINT* points, int count, const GVGraphStyle& style)
{
    CDC* dc = DrawingDC();
    const GVFill fillKind = style.OwnFillKind();
    if (dc == nullptr || !IsSolidPolygonFill(fillKind))
        return false;
    COLORREF fill = style.m_fillColor;
    if (IsAutomaticFill(fillKind)) {
        UseAutomaticBrush();
        LOGBRUSH brush{};
        // The automatic brush is examined after it is set, since only a solid one can be reduced
        // to a single colour.
        if (m_brush.GetLogBrush(&brush) == 0 || brush.lbStyle != BS_SOLID)
            return false;
        fill = brush.lbColor;
    }
    const GVOutline outlineKind = style.OwnOutlineKind();
    // kOwn coming from the style itself means no outline, so the polygon is painted with a null
    // outline colour.
    if (outlineKind == GVOutline::kOwn)
        return dc->PaintSolidPolygon(points, count, fill, nullptr) != FALSE;
    CPen* pen = OutlinePen(outlineKind, style);
    LOGPEN line{};
    // The mask leaves only the dash style of the pen. Widths 0 and 1 both draw a one-pixel line
    // and pass; a width of 3 or a dashed pen is declined.
    if (pen == nullptr || pen->GetLogPen(&line) == 0 || (line.lopnStyle & PS_STYLE_MASK) != PS_SOLID ||
        line.lopnWidth.x > 1)
        return false;
    return dc->PaintSolidPolygon(points, count, fill, &line.lopnColor) != FALSE;
}

// Solid kinds go straight to Polygon. The others paint an area through a clip cut to the polygon:
// custom kinds get a copy of that clip as their region, the rest fill the bounding rectangle.
void GVGraphComponent::FillPolygon(POINT* points, int count, GVGraphStyle* style, GVFill kind)
{
    if (points == nullptr || count <= 0 || style == nullptr)
        return;
    if (kind == GVFill::kOwn)
        kind = style->OwnFillKind();
    CDC* dc = DrawingDC();
    if (IsSolidPolygonFill(kind)) {
        if (dc == nullptr)
            return;
        // Declared before select, so it is destroyed after it; a brush must not be deleted while a
        // device still has it selected.
        CBrush solid;
        GVGSelection select(dc);
        if (!SelectSolidFill(select, IsAutomaticFill(kind), *style, solid))
            return;
        // With ALTERNATE, parts that a self-crossing outline encloses twice stay unfilled.
        select.PolyFillMode(ALTERNATE);
        dc->Polygon(points, count);
        return;
    }
    // Holds until the function returns, so the narrowed clip covers both ways of filling below.
    GVGClipGuard clip(m_graph);
    if (m_graph != nullptr)
        m_graph->ClipToPolyline(points, count, RGN_AND);
    if (kind == GVFill::kItemCustom || kind == GVFill::kFrameCustom) {
        std::unique_ptr<CRgn> region = CopyClip(dc);
        FillCustom(region.get(), style, 0, GVFill::kOwn);
        return;
    }
    RECT bounds{0, 0, 0, 0};
    GetPointsBounds(&bounds, points, count);
    FillArea(nullptr, style, 0, GVFill::kOwn, bounds);
}

void GVGraphComponent::FillRegion(CRgn* region, GVGraphStyle* style, int extra, GVFill kind)
{
    FillArea(region, style, extra, kind, RECT{0, 0, 0, 0});
}

// A rectangle with an area is used as given, with the region only clipping it; otherwise the
// region's bounding box takes its place.
void GVGraphComponent::FillArea(CRgn* region, GVGraphStyle* style, int extra, GVFill kind, RECT rect)
{
    if (style == nullptr)
        return;
    std::unique_ptr<GVGClipGuard> clip;
    if (region != nullptr) {
        clip = std::make_unique<GVGClipGuard>(m_graph);
        // This replaces the device's clip instead of narrowing it, so the guard has to be in place
        // first.
        if (m_dc != nullptr)
            m_dc->SelectClipRgn(region);
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            region->GetRgnBox(&rect);
    }
    // Also catches an empty region, whose box has no area.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    if (kind == GVFill::kOwn)
        kind = style->OwnFillKind();
    CDC* dc = DrawingDC();
    switch (kind) {
    case GVFill::kItemNone: break;
    case GVFill::kItemAutomatic:
    case GVFill::kItemSolid:
    case GVFill::kFrameSolid: {
        if (dc == nullptr)
            break;
        CBrush solid;
        GVGSelection select(dc);
        if (!SelectSolidFill(select, kind == GVFill::kItemAutomatic, *style, solid))
            break;
        // With no pen selected, Rectangle stops one pixel short on the right and at the bottom.
        // For a rect from 10 to 20 it is given 21 and so covers pixels 10 to 19.
        dc->Rectangle(rect.left, rect.top, netglass::SatAdd(rect.right, 1), netglass::SatAdd(rect.bottom, 1));
        break;
    }
    case GVFill::kItemVertical:
    case GVFill::kFrameVertical: FillLinearGradient(*style, rect, true); break;
    case GVFill::kItemHorizontal:
    case GVFill::kFrameHorizontal: FillLinearGradient(*style, rect, false); break;
    case GVFill::kItemAngled:
    case GVFill::kFrameAngled: FillAngledGradient(*style, rect); break;
    case GVFill::kItemResource:
    case GVFill::kFrameResource: DrawPicture(ResourcePicture(*style), *style, rect); break;
    case GVFill::kItemFile:
    case GVFill::kFrameFile: DrawPicture(FilePicture(*style), *style, rect); break;
    default:
        if (region != nullptr) {
            FillCustom(region, style, extra, kind);
        } else {
            // FillCustom works on a region, so a plain rectangle is wrapped in one that lives only
            // for this call.
            CRgn temporary;
            if (temporary.CreateRectRgnIndirect(&rect))
                FillCustom(&temporary, style, extra, kind);
        }
        break;
    }
}

void GVGraphComponent::OutlinePolygon(POINT* points, int count, GVGraphStyle* style, GVOutline kind)
{
    if (points == nullptr || count <= 0 || style == nullptr)
        return;
    if (kind == GVOutline::kOwn)
        kind = style->OwnOutlineKind();
    // Still kOwn after asking the style means that there is no outline to draw.
    if (kind == GVOutline::kOwn)
        return;
    CDC* dc = DrawingDC();
    if (IsPenOutline(kind)) {
        if (dc == nullptr)
            return;
        GVGSelection select(dc);
        select.Pen(OutlinePen(kind, *style));
        // Polyline does not join the last point to the first, so a closed outline needs the first
        // point repeated at the end.
        dc->Polyline(points, count);
        return;
    }
    GVGClipGuard clip(m_graph);
    if (m_graph != nullptr)
        m_graph->ClipToPolyline(points, count, RGN_AND);
    // The clip has just been cut to the polygon, so its copy serves as the region to frame. If no
    // region can be made, FrameRegion returns on the null.
    std::unique_ptr<CRgn> region = CopyClip(dc);
    FrameRegion(region.get(), style, 0, GVOutline::kOwn);
}

void GVGraphComponent::FrameRegion(CRgn* region, GVGraphStyle* style, int, GVOutline kind)
{
    if (region == nullptr || style == nullptr)
        return;
    RECT box{0, 0, 0, 0};
    if (region->GetRgnBox(&box) == NULLREGION)
        return;
    if (kind == GVOutline::kOwn)
        kind = style->OwnOutlineKind();
    CDC* dc = DrawingDC();
    if (kind == GVOutline::kOwn || dc == nullptr)
        return;
    GVGClipGuard clip(m_graph);
    // The device takes a copy of the region, so the same region can still be framed below.
    dc->SelectClipRgn(region);
    CBrush brush;
    CBitmap pattern;
    int width = 1;
    if (kind == GVOutline::kPattern) {
        width = style->m_lineWidth;
        // The pattern is a bitmap resource named by m_spareText. If it cannot be loaded, the frame
        // is left out and the guard still restores the clip.
        if (!pattern.LoadBitmap(style->m_spareText) || !brush.CreatePatternBrush(&pattern))
            return;
    } else if (kind == GVOutline::kLineColor) {
        width = style->m_lineWidth;
        if (!brush.CreateSolidBrush(style->m_lineColor))
            return;
    } else if (!brush.CreateSolidBrush(0)) {
        return;
    }
    dc->FrameRgn(region, &brush, width, width);
}
