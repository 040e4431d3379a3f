/*
 * Draws a text label with an optional frame, border and shadow, all turned by the same rotation.
 * Settings are kept in the label's own units, and UpdateDevicePosition turns the position into
 * device pixels while a draw is in progress. GetFramePolygon then measures the text and fills a
 * cached polygon that the background, border, shadow, extent and region code read, so it has to
 * run before them. A label inside a block takes colour, graph, window and drawing state from the
 * block, and also font and style unless it keeps its own. Archive and template code store the
 * settings in two separate field orders.
 */
#include "chart/text/GraphLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart/components/ClipGuard.h"
#include "chart/components/ComponentDraw.h"
#include "chart/components/DCSelection.h"
#include "chart/components/DeviceResolution.h"
#include "chart/components/ScopeExit.h"
#include "chart/data/Graph.h"
#include "chart/data/TemplateText.h"
#include "chart/polygons/CompiledPolygon.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/TextLines.h"
#include "chart/text/TextState.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/Angles.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGraphLabel, GVGraphTitle, VERSIONABLE_SCHEMA | 1)

namespace {

using netglass::kDegreesToRadians;

constexpr int kLabelKind = 53531;
// An ellipse inscribed in a box this many times wider and higher than the text passes through the
// text's four corners, so round frames do not cut into it.
constexpr double kSqrt2 = 1.41421356237;
constexpr double kMillimetresPerInch = 25.4;
constexpr int kShadowPatternBitmap = 21561;
constexpr const char* kBoxShape = "_XC_STOCK_SHAPE_BOX";
constexpr const char* kCircleShape = "_XC_STOCK_SHAPE_CIRCLE";
constexpr const char* kFlashShape = "_XC_STOCK_SHAPE_FLASH";

// Which of the white, grey and black pens draws an edge of a raised frame, by edge and by
// octant of the rotation (four edges per octant), so that light and dark follow the turn.
constexpr int kEdgePens[32] = {0, 2, 2, 0, 0, 1, 2, 1, 0, 0, 2, 2, 1, 0, 1, 2,
                               2, 0, 0, 2, 2, 1, 0, 1, 2, 2, 0, 0, 1, 2, 1, 0};
// Indexed by the values of kEdgePens: 0 is white, 1 grey, 2 black.
constexpr COLORREF kEdgeColors[3] = {0xFFFFFF, 0xB3B3B3, 0x000000};

using netglass::SatAdd;

// The octant (0-7) of a rotation, counted from -27.5 degrees, for any input.
int Octant(double degrees)
{
    // fmod keeps the sign of its input and yields NaN for an infinite one, hence the two checks
    // that follow. 90 degrees gives 117.5, and 117.5 / 45 truncates to octant 2.
    double a = std::fmod(degrees + 27.5, 360.0);
    if (!std::isfinite(a))
        return 0;
    if (a < 0)
        a += 360.0;
    // A tiny negative remainder plus 360.0 can round to exactly 360.0, which would give 8; the
    // clamp keeps the result a valid octant.
    return std::clamp(netglass::TruncToInt(a / 45), 0, 7);
}

// How far a frame of a text w x h moves from the anchor point so that the text's anchor,
// not its centre, stands there: half the text towards the side opposite the anchor.
POINT FrameShift(int anchor, int w, int h)
{
    // The frame is built centred on the origin, so the shift is half the text's size. With
    // kTopLeft and a text of 60 x 16 it is (30, 8), which puts the text's top left corner on the
    // anchor point; the centre anchor falls to the default and moves nothing.
    switch (anchor) {
    case GVAnchor::kLeftMiddle: return {w / 2, 0};
    case GVAnchor::kTopLeft: return {w / 2, h / 2};
    case GVAnchor::kTopMiddle: return {0, h / 2};
    case GVAnchor::kTopRight: return {-w / 2, h / 2};
    case GVAnchor::kRightMiddle: return {-w / 2, 0};
    case GVAnchor::kBottomRight: return {-w / 2, -h / 2};
    case GVAnchor::kBottomMiddle: return {0, -h / 2};
    case GVAnchor::kBottomLeft: return {w / 2, -h / 2};
    default: return {0, 0};
    }
}

// An index into a table of size entries, reduced into its range (negative ones included).
int Wrap(int index, int size) { return ((index % size) + size) % size; }

}  // namespace

GVGraphLabel::GVGraphLabel()
{
    m_faceName = "Arial";
    m_fontHeight = 10;
    m_fontFlags = 0;
    m_alignment = GVAlignment::kLeft;
    m_kindId = kLabelKind;
    m_style.m_rotation = 0.0;
}

GVGraphLabel::~GVGraphLabel() = default;

// Loading has to read the fields in exactly the order storing wrote them, after the title's record
// and the annotations. The device position travels as two plain ints, so loading goes through
// locals before it builds the POINT.
void GVGraphLabel::Serialize(CArchive& ar)
{
    GVGraphTitle::Serialize(ar);
    m_annotations.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_inBlock << m_quadrantRotation << m_spareFlag << m_ownStyle << m_rightAngle;
        ar << m_x << m_y << m_dirCos << m_dirSin;
        ar << m_anchor;
        ar << static_cast<int>(m_devicePos.x) << static_cast<int>(m_devicePos.y);
        return;
    }
    ar >> m_inBlock >> m_quadrantRotation >> m_spareFlag >> m_ownStyle >> m_rightAngle;
    ar >> m_x >> m_y >> m_dirCos >> m_dirSin;
    ar >> m_anchor;
    int x = 0;
    int y = 0;
    ar >> x >> y;
    m_devicePos = POINT{x, y};
}

// --- the block rule ------------------------------------------------------------------------

BOOL GVGraphLabel::IsDrawing() { return InBlock() ? m_pBlock->IsDrawing() : m_inDraw; }

// Unlike font and style, the height comes from the block even when the member keeps its own style.
int GVGraphLabel::GetFontHeight() { return InBlock() ? m_pBlock->GetFontHeight() : m_fontHeight; }

COLORREF GVGraphLabel::GetTextColor() { return InBlock() ? m_pBlock->GetTextColor() : m_textColor; }

GVGraph* GVGraphLabel::GetGraph() { return InBlock() ? m_pBlock->GetGraph() : m_graph; }

CWnd* GVGraphLabel::GetWindow() { return InBlock() ? m_pBlock->GetWindow() : m_window; }

CFont* GVGraphLabel::GetFont() { return InBlock() && !m_ownStyle ? m_pBlock->GetFont() : &m_font; }

// Callers that write through this pointer change the block's style when the label is a member
// without a style of its own.
GVGraphStyle* GVGraphLabel::GetStyle() { return InBlock() && !m_ownStyle ? m_pBlock->GetStyle() : &m_style; }

// --- settings ------------------------------------------------------------------------------

void GVGraphLabel::FreeFramePolygon()
{
    m_framePoints.clear();
    m_framePoints.shrink_to_fit();
    m_framePointCount = 0;
}

// Copies rotation, frame, fill and size from a data item's style; a null style leaves the label as
// it was. The values go through GetStyle, so they may land in the block's style.
void GVGraphLabel::SetFromItemStyle(GVGraphStyle* itemStyle)
{
    if (itemStyle == nullptr)
        return;
    GVGraphStyle* style = GetStyle();
    style->m_rotation = GVRotation::Degrees(itemStyle->RotationCode());
    // The tag stands beside its point on the anchor's side, so the label's own anchor is the
    // point across its box.
    m_anchor = GVAnchor::Opposite(itemStyle->AnchorCode());
    style->m_fillColor = itemStyle->m_auxColor;
    style->m_frameStyle = itemStyle->m_frameStyle;
    style->SetFrameShape(itemStyle->FrameShape());
    // A size code other than medium or default ends up as 8.
    int size = 8;
    switch (itemStyle->LabelSizeCode()) {
    case GVLabelSize::kMedium: size = 10; break;
    case GVLabelSize::kDefault: size = GetDefaultFontSize(); break;
    default: break;
    }
    // Set regardless of the size, because the rotation may have changed and SetTextSize raises the
    // flag just for a different size.
    m_fontChanged = TRUE;
    SetTextSize(size);
}

// Reads the label's own fields even inside a block. Outside pixel units the size lives in
// m_elementSize and is rounded here; in pixels it is the font height.
int GVGraphLabel::GetTextSize()
{
    if (m_rect.GetUnits() != GVUnits::kPixels)
        return netglass::RoundToInt(m_elementSize);
    return m_fontHeight;
}

void GVGraphLabel::SetTextSize(double size)
{
    if (m_rect.GetUnits() != GVUnits::kPixels) {
        if (m_elementSize != size)
            m_fontChanged = TRUE;
        m_elementSize = size;
        return;
    }
    // In pixels a fraction is dropped before the comparison, so going from 10.2 to 10.9 keeps
    // height 10 and does not mark the font as changed.
    const int height = netglass::TruncToInt(size);
    if (height != m_fontHeight)
        m_fontChanged = TRUE;
    m_fontHeight = height;
}

void GVGraphLabel::SetX(double x)
{
    m_x = x;
    // In pixels the device position follows at once. The other units need a device's resolution or
    // the graph's size, so they wait for UpdateDevicePosition.
    if (m_rect.GetUnits() == GVUnits::kPixels)
        m_devicePos.x = netglass::TruncToInt(x);
}

void GVGraphLabel::SetY(double y)
{
    m_y = y;
    if (m_rect.GetUnits() == GVUnits::kPixels)
        m_devicePos.y = netglass::TruncToInt(y);
}

void GVGraphLabel::SetPosition(double x, double y)
{
    SetX(x);
    SetY(y);
    UpdateDevicePosition();
}

// Picks one of four unit vectors, stored as cosine and sine: direction 2 gives (1, 0). A value
// outside 0 to 3 clears the right-angle flag but keeps the previous vector.
void GVGraphLabel::SetOffsetDirection(int direction)
{
    static constexpr double kDirections[4][2] = {{0.0, -1.0}, {-1.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}};
    if (direction < 0 || direction > 3) {
        m_rightAngle = FALSE;
        return;
    }
    m_dirCos = kDirections[direction][0];
    m_dirSin = kDirections[direction][1];
    m_rightAngle = TRUE;
}

void GVGraphLabel::SetOffsetAngle(double degrees)
{
    const double a = degrees * kDegreesToRadians;
    m_dirCos = std::cos(a);
    m_dirSin = std::sin(a);
    // Decided from the degrees, not from the computed cosine and sine: the cosine of 90 degrees
    // comes out as a tiny non-zero number.
    m_rightAngle = degrees == 0.0 || degrees == 90.0 || degrees == 180.0 || degrees == 270.0;
}

// Quadrant 3 means 270 degrees. A value outside 0 to 3 clears the flag and leaves the rotation in
// place.
void GVGraphLabel::SetRotationQuadrant(int quadrant)
{
    if (quadrant < 0 || quadrant > 3) {
        m_quadrantRotation = FALSE;
        return;
    }
    GetStyle()->m_rotation = quadrant * 90.0;
    m_quadrantRotation = TRUE;
    // CreateFont builds the rotation into the font, so a font made for the old angle cannot be
    // kept.
    m_fontChanged = TRUE;
}

void GVGraphLabel::SetAnnotationText(LPCSTR text)
{
    GVGraph* graph = GetGraph();
    // Without a graph the text is filed under annotation id 1.
    AddAnnotation(graph != nullptr ? graph->GetAnnotationId() : 1, text);
}

// --- geometry ------------------------------------------------------------------------------

double GVGraphLabel::Rotation() { return GetStyle()->m_rotation * kDegreesToRadians; }

// Outside a draw this returns early and the last computed position stays in force. An unknown
// unit, or a percentage without a graph, also leaves it untouched.
void GVGraphLabel::UpdateDevicePosition()
{
    if (!IsDrawing())
        return;
    CDC* dc = DrawingDC();
    double x = 0.0;
    double y = 0.0;
    switch (m_rect.GetUnits()) {
    case GVUnits::kPixels:
        x = m_x;
        y = m_y;
        break;
    case GVUnits::kMillimetres:
        // Millimetres go through inches: 50.8 mm at 96 pixels per inch is 192 pixels. Each axis
        // uses its own resolution, as the two can differ on a printer.
        x = m_x * DeviceCaps(dc, LOGPIXELSX) / kMillimetresPerInch;
        y = m_y * DeviceCaps(dc, LOGPIXELSY) / kMillimetresPerInch;
        break;
    case GVUnits::kInches:
        x = m_x * DeviceCaps(dc, LOGPIXELSX);
        y = m_y * DeviceCaps(dc, LOGPIXELSY);
        break;
    case GVUnits::kPercent: {
        GVGraph* graph = GetGraph();
        if (graph == nullptr)
            return;
        SIZE size{0, 0};
        graph->GetDrawingSize(&size);
        // 25 percent of a drawing 800 pixels wide is 200.
        x = m_x * 0.01 * size.cx;
        y = m_y * 0.01 * size.cy;
        break;
    }
    default: return;
    }
    m_devicePos = POINT{netglass::RoundToInt(x), netglass::RoundToInt(y)};
}

POINT* GVGraphLabel::GetDevicePosition(POINT* out)
{
    UpdateDevicePosition();
    *out = m_devicePos;
    return out;
}

// Rebuilds the cached frame and, when out is a different buffer, copies at most count points
// there. Without a graph or a stock polygon it empties the cache and leaves out unwritten.
void GVGraphLabel::GetFramePolygon(POINT* out, int count)
{
    // Has to be settled first: the assign below may reallocate the cache, after which out would no
    // longer compare equal and would point to freed memory.
    const bool intoCache = out == m_framePoints.data();
    GVGraph* graph = GetGraph();
    if (graph == nullptr) {
        m_framePoints.clear();
        m_framePointCount = 0;
        return;
    }
    const GVFrameShape shape = GetStyle()->FrameShape();
    // The box is the fallback for every shape that is neither circle nor flash.
    const char* name = kBoxShape;
    double scale = 1.0;
    if (shape == GVFrameShape::kCircle || shape == GVFrameShape::kFlash) {
        name = shape == GVFrameShape::kCircle ? kCircleShape : kFlashShape;
        scale = kSqrt2;
    }
    GVGCompiledPolygon* polygon = nullptr;
    if (!graph->GetPolygon(name, "", &polygon, 0.0) || polygon == nullptr) {
        m_framePoints.clear();
        m_framePointCount = 0;
        return;
    }
    const int n = polygon->GetPointCount();
    // Resizing only on a change keeps the storage from draw to draw; afterwards the vector holds
    // exactly m_framePointCount points.
    if (n != m_framePointCount)
        m_framePoints.assign(static_cast<std::size_t>(n), POINT{0, 0});
    m_framePointCount = n;

    int cy = 0;
    SIZE extent{0, 0};
    // The label's font has to be selected before measuring. With no DC the extent stays zero and
    // the box shrinks to a single point.
    if (CDC* dc = DrawingDC()) {
        GVGTextState state(dc);
        state.Font(GetFont());
        const CString& text = GetCurrentText();
        cy = dc->GetTextExtent(text).cy;
        GetTextExtent(&extent, text);
    }
    const int w = extent.cx;
    const int h = extent.cy;
    const int bw = netglass::TruncToInt(w * scale);
    const int bh = netglass::TruncToInt(h * scale);
    RECT box{-bw / 2, -bh / 2, bw / 2, bh / 2};
    // The margin around the text is a sixth of cy, the height DrawForeground also uses as its line
    // step: 16 gives 2 pixels on each side.
    const int grow = cy / 6;
    box.left -= grow;
    box.top -= grow;
    box.right += grow;
    box.bottom += grow;
    // Uses the unscaled text size, so a circle or flash grows around the text's centre. For a 60 x
    // 16 text with kTopLeft, a box of -32..32 by -10..10 becomes -2..62 by -2..18.
    const POINT shift = FrameShift(m_anchor, w, h);
    box.left += shift.x;
    box.right += shift.x;
    box.top += shift.y;
    box.bottom += shift.y;

    const POINT* points = polygon->CompileInRect(&box);
    const double theta = Rotation();
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    for (int i = 0; i < n && points != nullptr; ++i) {
        const double px = points[i].x;
        const double py = points[i].y;
        POINT& p = m_framePoints[static_cast<std::size_t>(i)];
        // Device y grows downwards, so these signs turn the frame counter-clockwise on screen: at
        // 90 degrees the point (10, 0) goes to (0, -10). The unrotated branch stays in integers
        // and loses nothing to truncation.
        if (theta != 0.0) {
            p.x = SatAdd(m_devicePos.x, netglass::TruncToInt(c * px + s * py));
            p.y = SatAdd(m_devicePos.y, netglass::TruncToInt(c * py - s * px));
        } else {
            p.x = SatAdd(m_devicePos.x, points[i].x);
            p.y = SatAdd(m_devicePos.y, points[i].y);
        }
    }
    // The clamp stops the copy at the smaller of the caller's room and the polygon's size, and
    // turns a negative count into no copy.
    if (!intoCache && out != nullptr)
        std::copy_n(m_framePoints.begin(), std::clamp(count, 0, n), out);
}

// Moves just the cached points; the next GetFramePolygon computes them afresh from m_devicePos and
// the move is gone.
void GVGraphLabel::OffsetFramePolygon(int dx, int dy)
{
    for (POINT& p : m_framePoints) {
        p.x = SatAdd(p.x, dx);
        p.y = SatAdd(p.y, dy);
    }
}

// Yields the device position of the text's top left corner, not of the anchor itself. The corner's
// offset is found for upright text, then turned about m_devicePos: a 60 x 16 text with
// kRightMiddle starts at (-60, -8), which at 90 degrees becomes (-8, 60).
POINT* GVGraphLabel::GetAnchorPoint(POINT* out)
{
    SIZE extent{0, 0};
    GetTextExtent(&extent, GetCurrentText());
    const int w = extent.cx;
    const int h = extent.cy;
    // These values centre the text on the position and hold for any anchor the switch does not
    // list.
    int ox = -w / 2;
    int oy = -h / 2;
    switch (m_anchor) {
    case GVAnchor::kLeftMiddle:
        ox = 0;
        oy = -h / 2;
        break;
    case GVAnchor::kTopLeft:
        ox = 0;
        oy = 0;
        break;
    case GVAnchor::kTopMiddle:
        ox = -w / 2;
        oy = 0;
        break;
    case GVAnchor::kTopRight:
        ox = -w;
        oy = 0;
        break;
    case GVAnchor::kRightMiddle:
        ox = -w;
        oy = -h / 2;
        break;
    case GVAnchor::kBottomRight:
        ox = -w;
        oy = -h;
        break;
    case GVAnchor::kBottomMiddle:
        ox = -w / 2;
        oy = -h;
        break;
    case GVAnchor::kBottomLeft:
        ox = 0;
        oy = -h;
        break;
    default: break;
    }
    const double theta = Rotation();
    if (theta != 0.0) {
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        out->x = SatAdd(m_devicePos.x, netglass::TruncToInt(c * ox + s * oy));
        out->y = SatAdd(m_devicePos.y, netglass::TruncToInt(c * oy - s * ox));
    } else {
        out->x = SatAdd(m_devicePos.x, ox);
        out->y = SatAdd(m_devicePos.y, oy);
    }
    return out;
}

// Measures the upright bounding box of up to five cached points, so it reflects the last
// GetFramePolygon and is zero while there is no frame.
SIZE* GVGraphLabel::GetExtent(SIZE* out)
{
    *out = SIZE{0, 0};
    const int n = std::min(m_framePointCount, 5);
    if (n <= 0)
        return out;
    // Doubles, because the distance between two coordinates near opposite ends of the int range
    // does not fit an int.
    double minX = m_framePoints[0].x;
    double maxX = minX;
    double minY = m_framePoints[0].y;
    double maxY = minY;
    for (int i = 1; i < n; ++i) {
        minX = std::min<double>(minX, m_framePoints[static_cast<std::size_t>(i)].x);
        maxX = std::max<double>(maxX, m_framePoints[static_cast<std::size_t>(i)].x);
        minY = std::min<double>(minY, m_framePoints[static_cast<std::size_t>(i)].y);
        maxY = std::max<double>(maxY, m_framePoints[static_cast<std::size_t>(i)].y);
    }
    out->cx = netglass::TruncToInt(maxX - minX);
    out->cy = netglass::TruncToInt(maxY - minY);
    return out;
}

// The caller owns the region. Null means there is no frame yet or the region could not be created.
std::unique_ptr<CRgn> GVGraphLabel::CreateFrameRegion()
{
    const int n = std::min(m_framePointCount, 5);
    if (n <= 0)
        return nullptr;
    auto region = std::make_unique<CRgn>();
    if (!region->CreatePolygonRgn(m_framePoints.data(), n, ALTERNATE))
        return nullptr;
    return region;
}

// --- drawing -------------------------------------------------------------------------------

void GVGraphLabel::CreateFont()
{
    // The old font goes first, so a label without a graph is left without one. Size, flags, face
    // and rotation must be final by now, as they are all built into the font.
    ReleaseFont();
    GVGraph* graph = GetGraph();
    if (graph == nullptr)
        return;
    const int orientation = netglass::TruncToInt(GetStyle()->m_rotation);
    BorrowFont(
        graph->GetFont(m_faceName, GetTextSize(), m_fontFlags, orientation, AttributeDC(DrawingDC()), m_pCustomFont));
}

void GVGraphLabel::Draw(CDC* dc, CWnd* window)
{
    // A member of a block draws through the block's clip; the modified mark is the block's to
    // read.
    using Clip = GVGComponentDraw::Clip;
    const GVGComponentDraw draw(*this, dc, window, InBlock() ? Clip::kKeep : Clip::kNone,
                                GVGComponentDraw::Mark::kKeep);
    m_drawMark = 0;
    // Resets the mark on every way out, including an exception from a drawing step.
    GVGScopeExit mark([this] { m_drawMark = 0; });
    const BOOL printing = dc != nullptr && dc->IsPrinting();
    if (!InBlock()) {
        RefreshStaleFont(printing);
    } else if (m_ownStyle && (m_fontChanged || m_font.GetSafeHandle() == nullptr)) {
        // A member that keeps its own style draws with its own font, which nothing else makes.
        CreateFont();
        m_fontChanged = FALSE;
    }
    // Comes after the font work, since the frame's size is measured with that font. The shadow can
    // come last because it leaves out the frame's own area and so cannot cover the text inside it.
    GetFramePolygon(m_framePoints.data(), 5);
    DrawBackground();
    DrawBorder();
    DrawForeground();
    DrawShadow();
}

void GVGraphLabel::DrawBackground()
{
    if (!DrawsOwnFrame() || m_framePointCount <= 0)
        return;
    GVGraphStyle* style = GetStyle();
    // A box without a fill is skipped; the other shapes go to FillPolygon whatever their fill
    // kind.
    if (style->FrameFillKind() != GVFill::kFrameNone || style->FrameShape() != GVFrameShape::kBox)
        FillPolygon(m_framePoints.data(), m_framePointCount, style, GVFill::kOwn);
}

void GVGraphLabel::DrawBorder()
{
    if (!DrawsOwnFrame())
        return;
    GVGraphStyle* style = GetStyle();
    const GVBorder border = style->BorderStyle();
    CDC* dc = DrawingDC();
    if (border == GVBorder::kNone || dc == nullptr || m_framePointCount < 2)
        return;
    GVGClipGuard clip(GetGraph());
    dc->SelectClipRgn(nullptr);
    // Relies on the order of the GVBorder values: those up to kGroove get thin edges, those after
    // it thick ones. The width applies to the raised and sunken pens; the line-colour pen stays at
    // 1.
    const int width = border <= GVBorder::kGroove ? 1 : 3;
    CPen pens[3];
    for (int i = 0; i < 3; ++i) {
        if (!pens[i].CreatePen(PS_SOLID, width, kEdgeColors[i]))
            return;
    }
    CPen line;
    if (!line.CreatePen(PS_SOLID, 1, style->m_lineColor))
        return;
    const int octant = Octant(style->m_rotation);
    // n points make n - 1 segments, so the loop never reads past the last point; a closed box of
    // five points gives four edges.
    const int edges = std::min(4, m_framePointCount - 1);
    for (int i = 0; i < edges; ++i) {
        CPen* pen = nullptr;
        switch (border) {
        case GVBorder::kRaised:
        // Four table entries per octant: edge 2 in octant 1 reads entry 6, which is black.
        case GVBorder::kRaisedThick: pen = &pens[kEdgePens[Wrap(i + 4 * octant, 32)]]; break;
        case GVBorder::kSunken:
        // Going back 16 entries is four octants, half a turn, which puts light where the raised
        // frame has dark. Edge 0 in octant 0 wraps from -16 to entry 16, black, where the raised
        // frame uses entry 0, white.
        case GVBorder::kSunkenThick: pen = &pens[kEdgePens[Wrap(i + 4 * octant - 16, 32)]]; break;
        case GVBorder::kGroove:
        case GVBorder::kGrooveThick:
        case GVBorder::kLineColor: pen = &line; break;
        default: DrawCustomFrame(); continue;
        }
        // Created anew for each edge inside the loop, so it is gone before the pens it selects are
        // destroyed.
        GVGSelection select(dc);
        select.Pen(pen);
        const POINT& a = m_framePoints[static_cast<std::size_t>(i)];
        const POINT& b = m_framePoints[static_cast<std::size_t>(i + 1)];
        dc->MoveTo(a.x, a.y);
        dc->LineTo(b.x, b.y);
    }
}

void GVGraphLabel::DrawForeground()
{
    CDC* dc = DrawingDC();
    if (!m_drawEnabled || dc == nullptr)
        return;
    GVGTextState state(dc);
    state.Font(GetFont());
    dc->SetBkMode(TRANSPARENT);
    // GetAnchorPoint works from m_devicePos, so the position has to be brought up to date first.
    UpdateDevicePosition();
    POINT p{0, 0};
    GetAnchorPoint(&p);
    const CString text = GetCurrentText();
    if (text.IsEmpty())
        return;
    const int cy = dc->GetTextExtent(text).cy;
    SIZE extent{0, 0};
    GetTextExtent(&extent, text);
    const double w = extent.cx;
    const double theta = Rotation();
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    int x = p.x;
    int y = p.y;
    UINT align = TA_LEFT;
    // The start point moves along the text's direction to its far end or middle, and the matching
    // GDI alignment makes each line end or centre there. For width 100 at 90 degrees, right
    // alignment moves y by -100 and leaves x alone.
    if (m_alignment == GVAlignment::kRight) {
        x = SatAdd(p.x, netglass::TruncToInt(c * w));
        y = SatAdd(p.y, -netglass::TruncToInt(s * w));
        align = TA_RIGHT;
    } else if (m_alignment == GVAlignment::kCentre) {
        x = SatAdd(p.x, netglass::TruncToInt(c * w / 2));
        y = SatAdd(p.y, -netglass::TruncToInt(s * w / 2));
        align = TA_CENTER;
    }
    dc->SetTextAlign(align);
    // The next line lies a quarter turn clockwise from the reading direction. At rotation 0 the
    // step is (0, cy), straight down; at 90, where text reads upwards, it is (cy, 0).
    const double down = (GetStyle()->m_rotation - 90.0) * kDegreesToRadians;
    const int stepX = netglass::TruncToInt(std::cos(down) * cy);
    const int stepY = -netglass::TruncToInt(std::sin(down) * cy);
    for (const CString& line : SplitTextLines(text)) {
        DrawLine(dc, x, y, line, nullptr);
        x = SatAdd(x, stepX);
        y = SatAdd(y, stepY);
    }
}

void GVGraphLabel::DrawShadow()
{
    if (!DrawsOwnFrame())
        return;
    const GVShadow code = GetStyle()->ShadowCode();
    CDC* dc = DrawingDC();
    if (code == GVShadow::kNone || dc == nullptr)
        return;
    GVGClipGuard clip(GetGraph());
    dc->SelectClipRgn(nullptr);
    int d = 0;
    switch (code) {
    case GVShadow::kSmall: d = 3; break;
    case GVShadow::kMedium: d = 8; break;
    case GVShadow::kLarge: d = 16; break;
    default: DrawCustomShadow(); return;
    }
    int dx = d;
    int dy = d;
    // The offsets are in screen pixels, so on a printer each axis is scaled to keep the shadow in
    // proportion.
    if (dc->IsPrinting()) {
        dx = netglass::TruncToInt(d * GetScaleX(dc));
        dy = netglass::TruncToInt(d * GetScaleY(dc));
    }
    if (m_framePointCount <= 0)
        return;
    CRgn frame;
    CRgn shadow;
    if (!frame.CreatePolygonRgn(m_framePoints.data(), m_framePointCount, ALTERNATE) ||
        !shadow.CreatePolygonRgn(m_framePoints.data(), m_framePointCount, ALTERNATE))
        return;
    // What remains is the frame's shifted copy minus the frame itself: the strip that shows beyond
    // its edges.
    shadow.OffsetRgn(dx, dy);
    if (shadow.CombineRgn(&shadow, &frame, RGN_DIFF) == ERROR)
        return;
    CBitmap pattern;
    CBrush brush;
    // If the pattern cannot be loaded, no shadow is drawn at all.
    if (!pattern.LoadBitmap(kShadowPatternBitmap) || !brush.CreatePatternBrush(&pattern))
        return;
    GVGSelection select(dc);
    // R2_MASKPEN ANDs the pattern with the pixels already there: white bits keep the picture and
    // black bits darken it.
    select.Rop2(R2_MASKPEN);
    dc->FillRgn(&shadow, &brush);
}

// --- template part -------------------------------------------------------------------------

int GVGraphLabel::ReadTemplateParameters(LPCSTR text)
{
    GVGTemplateFields fields(text != nullptr ? text : "");
    ReadTitlePart(fields);
    // Reading goes on in a copy, so the label's seven fields are taken together or not at all. If
    // one is missing, no value of the label part changes and the result counts the title part
    // alone.
    GVGTemplateFields part = fields;
    double x = 0;
    double y = 0;
    double dirCos = 0;
    double dirSin = 0;
    double rotation = 0;
    int anchor = 0;
    int inBlock = 0;
    if (part.Real(x) && part.Real(y) && part.Real(dirCos) && part.Real(dirSin) && part.Real(rotation) &&
        part.Int(anchor) && part.Int(inBlock)) {
        // Goes through SetPosition rather than the fields, so the device position follows as well.
        SetPosition(x, y);
        m_dirCos = dirCos;
        m_dirSin = dirSin;
        m_style.m_rotation = rotation;
        m_anchor = anchor;
        m_inBlock = inBlock;
        fields = part;
    }
    return static_cast<int>(fields.Consumed());
}

void GVGraphLabel::WriteKeyword(CFile* file) { WriteTemplateText(file, "label "); }

// Writes the seven values in the order ReadTemplateParameters expects them, each after a space,
// and ends the line before the annotations follow.
void GVGraphLabel::WriteExtraParameters(CFile* file)
{
    std::string text;
    for (double v : {m_x, m_y, m_dirCos, m_dirSin, m_style.m_rotation})
        text += " " + FormatTemplateNumber(v);
    CString codes;
    codes.Format(" %d %d\n", m_anchor, m_inBlock);
    WriteTemplateText(file, text + codes.Str());
    m_annotations.WriteTemplate(file);
}
