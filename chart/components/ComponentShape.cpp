// DrawShape: one data point drawn as a shape inside its rectangle (a bar, a 3D bar, a named
// polygon, a circle or a thin line through the middle), with its hit-test record and tag.
#include <algorithm>
#include <vector>

#include "chart/components/DCSelection.h"
#include "chart/components/GraphComponent.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/polygons/CompiledPolygon.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

namespace {

// Draws a single data point: DrawShape orders the rectangle's edges, settles the shape code and
// builds the outline for it. Area shapes go through DrawFace, which records the polygon for hit
// testing before PaintFace fills, shades and outlines it. The two line shapes go to
// DrawLineSegment instead and add no such record here. The tag comes last, placed on the ordered
// rectangle.
constexpr UINT kLightenPattern = 21558;
constexpr UINT kDarkenPattern = 21559;

using netglass::ClampToInt;

// Where a tag stands on a shape's rectangle by its anchor code: a corner, the middle of an
// edge or the centre; any other code puts it at the middle of the left edge.
POINT TagAnchor(int left, int top, int right, int bottom, int anchor)
{
    // The width is taken in 64 bits since it can exceed int. Left 10 and right 15 give 12.
    const int mx = ClampToInt(left + (1LL * right - left) / 2);
    const int my = ClampToInt(top + (1LL * bottom - top) / 2);
    // On a shape, code 7 (the bottom left beside a point) stands at the middle of the bottom
    // edge, and 6 at the middle of the left one.
    switch (anchor) {
    case GVAnchor::kTopLeft: return {left, top};
    case GVAnchor::kTopMiddle: return {mx, top};
    case GVAnchor::kTopRight: return {right, top};
    case GVAnchor::kRightMiddle: return {right, my};
    case GVAnchor::kBottomRight: return {right, bottom};
    case GVAnchor::kBottomLeft: return {mx, bottom};
    case GVAnchor::kCentre: return {mx, my};
    default: return {left, my};
    }
}

}  // namespace

void GVGraphComponent::ShadeFace(POINT* points, int count, UINT pattern, int mixMode)
{
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    CBitmap bitmap;
    CBrush brush;
    if (!bitmap.LoadBitmap(pattern) || !brush.CreatePatternBrush(&bitmap))
        return;
    // Declared after the brush, so it is destroyed first; a GDI brush must not be deleted while a
    // DC still has it selected.
    GVGSelection select(dc);
    // No pen, so that shading leaves the edge alone; PaintFace draws the outline afterwards.
    select.Stock(NULL_PEN);
    select.Brush(&brush);
    select.Rop2(mixMode);
    dc->Polygon(points, count);
}

void GVGraphComponent::DrawFace(POINT* points, int count, int group, int index, GVGraphStyle* style,
                                GVOutline outlineKind, UINT pattern, int mixMode)
{
    // Uses m_graph without a check; DrawShape has already returned if there is none.
    m_graph->AddFeedbackPolygon(points, count, group, index);
    PaintFace(points, count, style, outlineKind, pattern, mixMode);
}

void GVGraphComponent::PaintFace(POINT* points, int count, GVGraphStyle* style, GVOutline outlineKind, UINT pattern,
                                 int mixMode)
{
    FillPolygon(points, count, style, GVFill::kOwn);
    // The switch for shading is on the component's style, not on the item's. It must run between
    // fill and outline: earlier the fill would cover it, later it would tint the outline.
    if (pattern != 0 && m_style.HasFlag(GVGRAPH_FLAG_SHADE_FACES))
        ShadeFace(points, count, pattern, mixMode);
    OutlinePolygon(points, count, style, outlineKind);
}

void GVGraphComponent::DrawShape(int left, int top, int right, int bottom, int group, int index, GVGraphStyle* style,
                                 int shape, GVGraphData* tag)
{
    if (style == nullptr || m_graph == nullptr)
        return;
    // Lives at function level because style may point to it until the end. The highlight changes
    // this copy and leaves the caller's style as it was.
    GVGraphStyle highlighted;
    if (style->HighlightCode() != GVHighlight::kNone) {
        highlighted = *style;
        HighlightShapeStyle(index, group, &highlighted);
        style = &highlighted;
    }
    // The depth offsets and the tag anchors below count on left <= right and top <= bottom.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // A shape other than 0 overrides the style's own code.
    const GVShape code = shape != 0 ? GVGraphStyle::ShapeOfInPlace(shape) : style->ShapeCode();
    if (code == GVShape::kNone)
        return;
    const int mx = ClampToInt(left + (1LL * right - left) / 2);
    const int my = ClampToInt(top + (1LL * bottom - top) / 2);
    const GVOutline outlineKind = style->LineKind() == GVLineKind::kColorCode ? GVOutline::kBlack : GVOutline::kOwn;

    switch (code) {
    case GVShape::kBox3D: {
        // The box's depth keeps within the part of the device it can be drawn on.
        RECT visible{0, 0, 0, 0};
        // Without a DC the rectangle stays empty, DepthOffset returns 0 by 0 and the box is drawn
        // flat.
        if (CDC* dc = DrawingDC())
            dc->GetClipBox(&visible);
        const POINT depth = DepthOffset(m_dc, visible, false);
        const int dx = depth.x;
        const int dy = depth.y;
        const int r2 = ClampToInt(1LL * right + dx);
        const int l2 = ClampToInt(1LL * left + dx);
        const int t2 = ClampToInt(1LL * top - dy);
        const int b2 = ClampToInt(1LL * bottom - dy);
        // The depth goes right and up: a box 10, 20, 50, 80 with depth 10 has the top face (10,
        // 20), (50, 20), (60, 10), (20, 10), closed by repeating its first point.
        POINT topFace[5] = {{left, top}, {right, top}, {r2, t2}, {l2, t2}, {left, top}};
        POINT sideFace[5] = {{right, top}, {r2, t2}, {r2, b2}, {right, bottom}, {right, top}};
        POINT frontFace[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
        // R2_MERGEPEN ORs the pattern into the fill and can only raise colour bits; R2_MASKPEN
        // ANDs it and can only clear them.
        DrawFace(topFace, 5, group, index, style, outlineKind, kLightenPattern, R2_MERGEPEN);
        DrawFace(sideFace, 5, group, index, style, outlineKind, kDarkenPattern, R2_MASKPEN);
        // The front face comes last, so its outline lies on top along the edges it shares with the
        // others.
        DrawFace(frontFace, 5, group, index, style, outlineKind, 0, R2_COPYPEN);
        break;
    }
    // Draws nothing but still gets its tag below, unlike kNone, which returned above.
    case GVShape::kHidden: break;
    case GVShape::kPolygon:
    case GVShape::kStockCircle: {
        GVGCompiledPolygon* polygon = nullptr;
        const bool named = code == GVShape::kPolygon;
        if (!m_graph->GetPolygon(named ? static_cast<LPCSTR>(style->m_name) : "_XC_STOCK_SHAPE_CIRCLE",
                                 named ? "POLYGON" : "", &polygon, 0.0) ||
            polygon == nullptr)
            break;
        const RECT box{left, top, right, bottom};
        const POINT* compiled = polygon->CompileInRect(&box);
        // DrawFace takes writable points, so it works on a copy and the polygon's own buffer is
        // not handed out.
        std::vector<POINT> points(compiled, compiled + polygon->GetPointCount());
        const int count = static_cast<int>(points.size());
        DrawFace(points.data(), count, group, index, style, named ? outlineKind : GVOutline::kOwn, 0, R2_COPYPEN);
        break;
    }
    case GVShape::kVerticalLine:
        // kNone lets DrawLineSegment take the line kind from the style. It ignores the tag it is
        // given, so the block added below is the only one.
        DrawLineSegment(mx, bottom, mx, top, style, m_colorIndex, GVLineKind::kNone, tag);
        break;
    case GVShape::kHorizontalLine:
        DrawLineSegment(right, my, left, my, style, m_colorIndex, GVLineKind::kNone, tag);
        break;
    default: {
        POINT points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
        DrawFace(points, 5, group, index, style, GVOutline::kOwn, 0, R2_COPYPEN);
        break;
    }
    }
    if (tag == nullptr)
        return;
    // The anchor comes from the tag's own style, not from the style of the shape.
    const POINT at = TagAnchor(left, top, right, bottom, tag->GetStyle()->AnchorCode());
    AddTagBlock(at.x, at.y, tag);
}
