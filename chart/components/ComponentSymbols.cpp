// The symbol operations of a component: line segments and data lines, shapes in a rectangle,
// wigets (small named polygons), markers and line ends. The item style decides what is drawn:
// its shape code (GVShape), line kind (GVLineKind) and fill kind (GVFill).
//
// The data displays call these once per point, so the common path of a data line (a segment,
// a wiget from the polygon cache, no line ends) allocates nothing but the compiled points.
#include <algorithm>
#include <vector>

#include "chart/components/ColorCode.h"
#include "chart/components/DCSelection.h"
#include "chart/components/DeviceResolution.h"
#include "chart/components/GraphComponent.h"
#include "chart/components/ScopeExit.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/polygons/CompiledPolygon.h"
#include "core/Numeric.h"
#include "gdi/Angles.h"
#include "gdi/DC.h"

namespace {

using netglass::kRadiansToDegrees;

// Draws the lines and symbols of a data line, one segment per call. DrawDataLine chooses by shape
// code and draws the segment first, so that wigets, markers and line ends lie on top of it.
// DrawWiget passes marker shapes on to DrawMarker and looks up the others by name in the graph's
// polygons, as DrawLineEnd does. They share m_colorIndex, which selects pens, brushes and default
// wigets and which DrawWiget changes for a while, so it must be restored before anything else
// reads it.
constexpr UINT kFirstWigetName = 53546;
// Marker half sizes beyond this cover any device; the bound keeps x +- g inside int.
constexpr int kLargestHalfSize = 1 << 20;

bool HasUserSizes(const GVGraphStyle& style) { return style.HasFlag(GVGRAPH_FLAG_USER_SIZES); }

// The part of text before (first) or after (!first) its first '|'; empty without a '|'.
CString HalfOfName(const CString& text, bool first)
{
    // Only the first bar divides: "A|B|C" has the halves "A" and "B|C".
    const int bar = text.Find('|');
    if (bar < 0)
        return CString();
    return first ? text.Left(bar) : text.Mid(bar + 1);
}

using netglass::ClampToInt;

}  // namespace

void GVGraphComponent::DrawCustomSymbol(int, int, GVGraphStyle*, GVGraphData*) {}

CPen* GVGraphComponent::GetDefaultPen(CPen** out)
{
    CPen* pen = GetPen(PS_SOLID, 1, 0);
    if (out != nullptr)
        *out = pen;
    return pen;
}

void GVGraphComponent::HighlightLineStyle(GVGraphStyle* style)
{
    style->SetLineKind(GVLineKind::kLineColor);
    style->m_lineWidth = 3;
    // Inverts all 24 colour bits, so red 0x0000FF becomes cyan 0xFFFF00. A second call would bring
    // the first colour back, so a style should pass through here once.
    style->m_lineColor ^= 0xFFFFFF;
}

void GVGraphComponent::HighlightWigetStyle(GVGraphStyle* style)
{
    style->m_sizeX = 3.0;
    style->m_sizeY = 3.0;
    // Without the flag the two sizes are ignored. With it DrawWiget makes a box of 30 by 30
    // pixels, and DrawMarker a half size of 3.
    style->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
}

void GVGraphComponent::HighlightShapeStyle(int, int, GVGraphStyle* style)
{
    style->SetLineKind(GVLineKind::kLineColor);
    style->m_lineWidth = 3;
    // A COLORREF keeps red in its low byte, so this is red.
    style->m_lineColor = 0x0000FF;
}

void GVGraphComponent::DrawLineSegment(int x1, int y1, int x2, int y2, GVGraphStyle* style, int colorCode,
                                       GVLineKind lineKind, GVGraphData*)
{
    if (!IsDrawing())
        return;
    // Declared outside the test because style may point to it for the rest of the method.
    GVGraphStyle fallback;
    if (style == nullptr)
        style = &fallback;
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    const bool band = style->ShapeCode() == GVShape::kBand;
    // Must come before the switch, whose colour code case uses the m_pen set up here.
    SetPenStyle(colorCode, style->m_lineWidth, 16);
    // An argument of kNone means the style decides; if the style also says kNone, no line is
    // drawn.
    if (lineKind == GVLineKind::kNone)
        lineKind = style->LineKind();
    if (lineKind == GVLineKind::kNone)
        return;
    CPen* pen = nullptr;
    const int width = style->m_lineWidth;
    switch (lineKind) {
    case GVLineKind::kColorCode: pen = m_pen; break;
    case GVLineKind::kSeries:
    case GVLineKind::kSolid:
    case GVLineKind::kLineColor: pen = GetPen(PS_SOLID, width, style->m_lineColor); break;
    case GVLineKind::kDash: pen = GetPen(PS_DASH, width, style->m_lineColor); break;
    case GVLineKind::kDot: pen = GetPen(PS_DOT, width, style->m_lineColor); break;
    case GVLineKind::kDashDot: pen = GetPen(PS_DASHDOT, width, style->m_lineColor); break;
    case GVLineKind::kDashDotDot: pen = GetPen(PS_DASHDOTDOT, width, style->m_lineColor); break;
    default: pen = GetDefaultPen(nullptr); break;
    }
    GVGSelection select(dc);
    if (pen != nullptr)
        select.Pen(pen);
    // Keeps the gaps of dashed and dotted pens from being filled with the background colour. The
    // old mode is put back at the end.
    const int oldBkMode = dc->SetBkMode(TRANSPARENT);
    if (band) {
        // The band's depth comes from the component's style, not from the item's, and is not
        // scaled to the device.
        const int c = netglass::TruncToInt(HasUserSizes(m_style) ? m_style.m_sizeZ : 10.0);
        // The line and its copy shifted right and up form the band: (10, 50) to (40, 30) with c =
        // 10 adds the corners (20, 40) and (50, 20).
        POINT points[5] = {{x1, y1},
                           {ClampToInt(1LL * x1 + c), ClampToInt(1LL * y1 - c)},
                           {ClampToInt(1LL * x2 + c), ClampToInt(1LL * y2 - c)},
                           {x2, y2},
                           {x1, y1}};
        GVGraphStyle colored(*style);
        // The mask keeps the code within 0 to 15: code 18 takes colour 2. The change is made on a
        // copy, so the caller's fill colour stays.
        colored.m_fillColor = ColorCodeColor(colorCode & 15);
        FillPolygon(points, 5, &colored, GVFill::kItemSolid);
    } else {
        dc->MoveTo(x1, y1);
        // LineTo leaves out the end point itself, as GDI lines do.
        dc->LineTo(x2, y2);
    }
    dc->SetBkMode(oldBkMode);
}

void GVGraphComponent::DrawDataLine(int x1, int y1, int x2, int y2, GVGraphStyle* style, int mode, GVGraphData* tag)
{
    if (style == nullptr)
        return;
    const GVLineKind penKind = DataLineKind(style->LineKind());
    const GVShape code = style->ShapeCode();
    switch (code) {
    case GVShape::kNone: return;
    case GVShape::kIndexWigets:
    case GVShape::kNamedWigets:
    case GVShape::kWholeNameWigets: {
        DrawLineSegment(x1, y1, x2, y2, style, m_colorIndex, penKind, tag);
        // Mode 0 marks the start, 1 the end and 2 both; other values draw no wiget. For a line
        // A-B-C, mode 2 on the first segment and 1 on the second marks each point once.
        if (mode == 0 || mode == 2)
            DrawWiget(x1, y1, style, tag);
        if (mode == 1 || mode == 2)
            DrawWiget(x2, y2, style, tag);
        if (style->m_name.Find('|') >= 0) {
            // GetLineAngle measures clockwise on a device whose y grows downwards; the minus sign
            // makes it counter-clockwise degrees. From (0, 0) to (10, -10) it gives 45. Both ends
            // get the same angle.
            const double angle = -(GetLineAngle(x1, y1, x2, y2) * kRadiansToDegrees);
            DrawLineEnd(x1, y1, style, 1, angle);
            DrawLineEnd(x2, y2, style, 2, angle);
        }
        return;
    }
    // Only the symbol at the second point; this code draws no line.
    case GVShape::kEndWiget: DrawWiget(x2, y2, style, tag); return;
    case GVShape::kTaggedLine:
    case GVShape::kBand:
        DrawLineSegment(x1, y1, x2, y2, style, m_colorIndex, penKind, tag);
        if (tag != nullptr)
            AddTagBlock(x2, y2, tag);
        return;
    case GVShape::kCircleMarker:
    case GVShape::kSquareMarker:
    case GVShape::kTriangleMarker:
        DrawLineSegment(x1, y1, x2, y2, style, m_colorIndex, penKind, tag);
        DrawMarker(x2, y2, style, tag);
        return;
    default:
        DrawLineSegment(x1, y1, x2, y2, style, m_colorIndex, penKind, tag);
        // Codes without a case of their own get a line and this call, which draws nothing in the
        // implementation above.
        DrawCustomSymbol(x2, y2, style, tag);
        return;
    }
}

void GVGraphComponent::DrawWiget(int x, int y, GVGraphStyle* style, GVGraphData* tag)
{
    if (style == nullptr || m_graph == nullptr)
        return;
    GVGraphStyle highlighted;
    if (style->HighlightCode() != GVHighlight::kNone) {
        highlighted = *style;
        HighlightWigetStyle(&highlighted);
        style = &highlighted;
    }
    const GVShape code = style->ShapeCode();
    // Tested after the highlight, so a marker gets the enlarged style too. DrawMarker adds the tag
    // itself, hence the return.
    if (IsMarkerShape(code)) {
        DrawMarker(x, y, style, tag);
        return;
    }
    if (code == GVShape::kNone)
        return;
    // The end wiget and the named wigets take m_name up to its '|' (the line ends' names
    // follow it); every other code but the index wigets takes the whole name.
    const bool upToBar = code == GVShape::kEndWiget || code == GVShape::kNamedWigets;
    CString name;
    if (upToBar) {
        const int bar = style->m_name.Find('|');
        name = bar > 0 ? style->m_name.Left(bar) : style->m_name;
    } else if (code != GVShape::kIndexWigets) {
        name = style->m_name;
    }
    // The low three bits of the colour index choose one of eight consecutive string resources:
    // index 10 gives 2, the string 53548. This has to happen before the index is shifted below.
    if (code == GVShape::kIndexWigets || (upToBar && style->m_name.IsEmpty()))
        name.LoadString(kFirstWigetName + static_cast<UINT>(m_colorIndex & 7));
    if (name.IsEmpty())
        return;

    GVGCompiledPolygon* polygon = nullptr;
    if (!m_graph->GetPolygon(name, "WIGETS", &polygon, 0.0) || polygon == nullptr)
        return;
    {
        // The wiget fills with the colour code's upper bits while it is drawn.
        const int colorIndex = m_colorIndex;
        // Index 10 fills with colour code 1, so neighbouring indices differ in shape first and in
        // colour after every eight.
        m_colorIndex = colorIndex >> 3;
        // Restores the index however the block is left, also by an exception, and before the tag
        // is added.
        GVGScopeExit fillCode([this, colorIndex] { m_colorIndex = colorIndex; });
        const bool printing = m_dc != nullptr && m_dc->IsPrinting();
        if (HasUserSizes(*style) || printing) {
            // Sizes count in tens of pixels: m_sizeX 3.0 is 30 wide. Without user sizes, a printer
            // at scale 6.25 gets 62.
            const int w = HasUserSizes(*style) ? netglass::TruncToInt(style->m_sizeX * 10)
                                               : netglass::TruncToInt(GetScaleX(m_dc) * 10);
            // The height is negative, so the box's top lies below its bottom: y 100 with h -30
            // gives top 115 and bottom 85.
            const int h = HasUserSizes(*style) ? netglass::TruncToInt(style->m_sizeY * -10)
                                               : netglass::TruncToInt(GetScaleY(m_dc) * -10);
            const long long left = 1LL * x - w / 2;
            const long long top = 1LL * y - h / 2;
            const RECT box{ClampToInt(left), ClampToInt(top), ClampToInt(left + w), ClampToInt(top + h)};
            polygon->CompileInRect(&box);
        } else {
            polygon->CompileAt(static_cast<float>(x), static_cast<float>(y));
        }
        const POINT* compiled = polygon->GetPoints();
        // The usual path paints straight from the polygon's points. Only when that is refused are
        // they copied, because the fill and outline calls need a writable array.
        if (!PaintPlainPolygon(compiled, polygon->GetPointCount(), *style)) {
            std::vector<POINT> points(compiled, compiled + polygon->GetPointCount());
            FillPolygon(points.data(), static_cast<int>(points.size()), style, GVFill::kOwn);
            OutlinePolygon(points.data(), static_cast<int>(points.size()), style, GVOutline::kOwn);
        }
    }
    if (tag != nullptr)
        AddTagBlock(x, y, tag);
}

void GVGraphComponent::DrawMarker(int x, int y, GVGraphStyle* style, GVGraphData* tag)
{
    if (style == nullptr)
        return;
    const GVShape code = style->ShapeCode();
    if (code == GVShape::kNone)
        return;
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    const int colorCount = m_graph != nullptr ? m_graph->GetColorCount() : 16;
    // The own pen and brush outlive the selection block further down, so they are not deleted
    // while selected.
    CPen ownPen;
    CBrush ownBrush;
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    // Automatic fill takes the shared pen and brush of the colour code; every other kind uses the
    // style's fill colour for both edge and inside.
    if (style->FillKind() == GVFill::kItemAutomatic) {
        SetBrushColor(m_colorIndex, colorCount);
        SetPenStyle(m_colorIndex, 1, colorCount);
        pen = m_pen;
        brush = &m_brush;
    } else {
        if (!ownPen.CreatePen(PS_SOLID, 1, style->m_fillColor) || !ownBrush.CreateSolidBrush(style->m_fillColor))
            return;
        pen = &ownPen;
        brush = &ownBrush;
    }
    // g is half the marker's width, so the default 5 spans 10 pixels. The minimum of 2 also
    // catches zero and negative user sizes.
    int g = HasUserSizes(*style) ? netglass::TruncToInt(style->m_sizeX) : 5;
    g = std::max(g, 2);
    if (dc->IsPrinting()) {
        const int screen = DeviceCaps(nullptr, LOGPIXELSX);
        // Guards the division; with no screen resolution the size stays unscaled. At 600 against
        // 96 dpi, 5 becomes 31.
        if (screen > 0)
            g = netglass::TruncToInt(double(DeviceCaps(dc, LOGPIXELSX)) / screen * g);
    }
    // Applied after the scaling, which could have pushed the size past the bound again.
    g = std::min(g, kLargestHalfSize);
    const int left = ClampToInt(1LL * x - g);
    const int top = ClampToInt(1LL * y - g);
    const int right = ClampToInt(1LL * x + g);
    const int bottom = ClampToInt(1LL * y + g);
    {
        GVGSelection select(dc);
        if (pen != nullptr)
            select.Pen(pen);
        select.Brush(brush);
        if (code == GVShape::kSquareMarker) {
            dc->Rectangle(left, top, right, bottom);
        } else if (code == GVShape::kTriangleMarker) {
            const POINT triangle[4] = {{x, top}, {left, bottom}, {right, bottom}, {x, top}};
            dc->Polygon(triangle, 4);
        } else {
            // The circle marker, and any other code that arrives here directly.
            dc->Ellipse(left, top, right, bottom);
        }
    }
    if (tag != nullptr)
        AddTagBlock(x, y, tag);
}

void GVGraphComponent::DrawLineEnd(int x, int y, GVGraphStyle* style, int end, double angle)
{
    if (style == nullptr || m_graph == nullptr || (end != 1 && end != 2))
        return;
    // End 1 takes the part before the bar and end 2 the part after it. An empty part draws
    // nothing, so "|ARROW" puts a shape on the second end only.
    const CString name = HalfOfName(style->m_name, end == 1);
    if (name.IsEmpty())
        return;
    GVGCompiledPolygon* polygon = nullptr;
    if (!m_graph->GetPolygon(name, "LINE_ENDS", &polygon, angle) || polygon == nullptr)
        return;
    const double size = HasUserSizes(*style) ? style->m_sizeZ : 10.0;
    // One factor, from the horizontal resolution, serves both directions and keeps the
    // proportions. A size of 10 on a 600 dpi printer against a 96 dpi screen gives 62.5.
    const double scale = GetScaleX(m_dc) * size;
    // The polygon comes from the graph and may carry another scale, so both are set each time
    // before the points are compiled.
    polygon->SetScaleX(scale);
    polygon->SetScaleY(scale);
    polygon->CompileAt(static_cast<float>(x), static_cast<float>(y));
    const POINT* compiled = polygon->GetPoints();
    std::vector<POINT> points(compiled, compiled + polygon->GetPointCount());
    FillPolygon(points.data(), static_cast<int>(points.size()), style, GVFill::kOwn);
    OutlinePolygon(points.data(), static_cast<int>(points.size()), style, GVOutline::kOwn);
}
