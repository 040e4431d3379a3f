/*
 * Draws a grid: a major line at each point of the position list and evenly spaced minor lines
 * between neighbours. DrawForeground makes both pens, walks the list in order and remembers the
 * previous point for the minor lines. Each line goes through DrawLine, which asks ResolveLineKind
 * for the shape and uses the pen already selected unless it is given one. Whether a point lies on
 * the bottom or left edge of m_rcArea decides which way its line runs.
 */
#include "chart/scales/GridLines.h"

#include <memory>
#include <optional>

#include "chart/components/DCSelection.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphStyleTable.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/DC.h"
#include "gdi/Pen.h"

IMPLEMENT_SERIAL(GVGGridLines, GVGraphComponent, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kMaxMinorCount = 10000;
// A dash pattern has at most this many entries.
constexpr int kMaxDashCount = 16;

// The pen of one kind of line for this draw: its own description, its own dashes, or the
// chart's cached pen. owned receives a pen that the draw made.
CPen* MakePen(GVGraphComponent& c, const LOGPEN* logPen, int style, int width, COLORREF color, const DWORD* dashes,
              int dashCount, std::unique_ptr<CPen>& owned)
{
    if (logPen != nullptr) {
        // When creation fails the result is null and the lines are drawn with the pen already in
        // the device; otherwise owned keeps the new pen alive for the whole draw.
        owned = std::make_unique<CPen>();
        return owned->CreatePenIndirect(logPen) ? owned.get() : nullptr;
    }
    if (style == static_cast<int>(PS_USERSTYLE) && dashes != nullptr && dashCount != 0) {
        LOGBRUSH brush{BS_SOLID, color, 0};
        owned = std::make_unique<CPen>();
        const int count = dashCount < 0 ? 0 : (dashCount > kMaxDashCount ? kMaxDashCount : dashCount);
        return owned->CreatePen(PS_GEOMETRIC | PS_USERSTYLE, width, &brush, count, dashes) ? owned.get() : nullptr;
    }
    return c.GetPen(style, width, color);
}

}  // namespace

GVGGridLines::GVGGridLines() { m_kindId = kGridLines; }

CScale GVGGridLines::GetVersionStamp()
{
    CScale stamp = GVGraphComponent::GetVersionStamp();
    stamp.m_min = kRecordVersion;
    return stamp;
}

void GVGGridLines::Serialize(CArchive& ar)
{
    GVGraphComponent::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nMajorStyle << m_nMinorStyle << m_nMajorWidth << m_nMinorWidth << static_cast<UINT>(m_crMajorColor)
           << static_cast<UINT>(m_crMinorColor) << m_bVertical << m_nMinorCount;
        return;
    }
    UINT major = 0;
    UINT minor = 0;
    ar >> m_nMajorStyle >> m_nMinorStyle >> m_nMajorWidth >> m_nMinorWidth >> major >> minor >> m_bVertical;
    m_crMajorColor = major;
    m_crMinorColor = minor;
    // Older records end at the orientation, so reading on would take bytes of whatever follows;
    // the minor count then keeps its present value.
    if (GetLoadedVersion(ar) >= 2)
        ar >> m_nMinorCount;
}

void GVGGridLines::DrawForeground()
{
    if (!m_drawEnabled || m_pPositions == nullptr || m_pPositions->IsEmpty())
        return;
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    // Declared ahead of the selections below, so that a pen made for this draw outlives each
    // GVGSelection that uses it.
    std::unique_ptr<CPen> ownMajor;
    std::unique_ptr<CPen> ownMinor;
    CPen* major = MakePen(*this, m_pMajorLogPen, m_nMajorStyle, m_nMajorWidth, m_crMajorColor, m_pMajorDashes,
                          m_nMajorDashCount, ownMajor);
    CPen* minor = MakePen(*this, m_pMinorLogPen, m_nMinorStyle, m_nMinorWidth, m_crMinorColor, m_pMinorDashes,
                          m_nMinorDashCount, ownMinor);
    // Transparent mode leaves the gaps of dashed lines unpainted; the old mode is put back at the
    // end.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const bool vertical = m_bVertical != 0;
    const POINT* previous = nullptr;
    for (POSITION pos = m_pPositions->GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the null test, so a null entry is skipped without ending the
        // walk, and previous stays at the last real point.
        const POINT* p = static_cast<const POINT*>(m_pPositions->GetNext(pos));
        if (p == nullptr)
            continue;
        {
            GVGSelection select(dc);
            if (major != nullptr && major->GetSafeHandle() != nullptr)
                select.Pen(major);
            vertical ? DrawVerticalLine(p->x, p->y, nullptr) : DrawHorizontalLine(p->x, p->y, nullptr);
        }
        const int n = m_nMinorCount < kMaxMinorCount ? m_nMinorCount : kMaxMinorCount;
        if (previous != nullptr && n > 0) {
            GVGSelection select(dc);
            if (minor != nullptr && minor->GetSafeHandle() != nullptr)
                select.Pen(minor);
            // More minor lines than the gap has pixels stand on the same pixels: each is drawn once.
            std::optional<int> last;
            // The gap is divided into n + 1 parts, counted from this line back to the previous
            // one: between 60 and 100 with n = 3 the lines stand at 90, 80 and 70.
            for (int i = 1; i <= n; ++i) {
                const int at =
                    vertical ? netglass::RoundToInt(p->x + i * (static_cast<double>(previous->x) - p->x) / (n + 1))
                             : netglass::RoundToInt(p->y + i * (static_cast<double>(previous->y) - p->y) / (n + 1));
                // Positions run one way, so equal pixels come one after another and comparing with
                // the last is enough.
                if (last == at)
                    continue;
                last = at;
                vertical ? DrawVerticalLine(at, p->y, nullptr) : DrawHorizontalLine(p->x, at, nullptr);
            }
        }
        previous = p;
    }
    dc->SetBkMode(oldMode);
}

GVGGridLines::LineKind GVGGridLines::ResolveLineKind(bool vertical)
{
    int axis = m_style.AxisStyleCode();
    if (axis == GVGRAPH_AXIS_AUTOMATIC) {
        const int resolved = GraphStyleTraits(m_style.GraphStyleCode()).gridAxisStyle;
        // Without an entry the style stays automatic and the line is plain.
        if (resolved < 0)
            return LineKind::Plain;
        // Writing the choice back lets later lines skip the graph style table; from then on the
        // component no longer counts as automatic.
        m_style.SetAxisStyleCode(resolved);
        m_style.m_changed = TRUE;
        axis = resolved;
    }
    switch (AxisStyleTraits(axis).gridLines) {
    case GVGridLineKind::None: return LineKind::None;
    case GVGridLineKind::Depth: return LineKind::Depth;
    case GVGridLineKind::DepthRight: return vertical ? LineKind::Depth : LineKind::DepthRight;
    case GVGridLineKind::Other: return LineKind::Other;
    case GVGridLineKind::Plain: break;
    }
    return LineKind::Plain;
}

void GVGGridLines::DrawVerticalLine(int x, int y, CPen* pen) { DrawLine(x, y, pen, true); }

void GVGGridLines::DrawHorizontalLine(int x, int y, CPen* pen) { DrawLine(x, y, pen, false); }

void GVGGridLines::DrawLine(int x, int y, CPen* pen, bool vertical)
{
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    const POINT depth = DepthOffset(dc, m_rcArea);
    const long long dx = depth.x;
    const long long dy = depth.y;
    GVGSelection select(dc);
    if (pen != nullptr)
        select.Pen(pen);

    const LineKind kind = ResolveLineKind(vertical);
    // The area may be wider or taller than an int reaches (a display rectangle far beyond the
    // device): the geometry is worked in 64 bits and each end saturated.
    const RECT& a = m_rcArea;
    const long long w = netglass::RectWidth(a);
    const long long h = netglass::RectHeight(a);
    // Negative for an upright rectangle: top 20 and bottom 220 give -200, so a line from the
    // bottom edge ends at 20.
    const long long up = static_cast<long long>(a.top) - a.bottom;
    const auto lineTo = [dc](long long toX, long long toY) {
        dc->LineTo(netglass::ClampToInt(toX), netglass::ClampToInt(toY));
    };
    switch (kind) {
    case LineKind::None: return;
    case LineKind::Other: vertical ? DrawOtherVerticalLine(x, y) : DrawOtherHorizontalLine(x, y); return;
    case LineKind::Plain:
        dc->MoveTo(x, y);
        // A start that is not on the bottom edge is taken as the top, and one not on the left edge
        // as the right; the run is a full height or width either way.
        if (vertical)
            lineTo(x, y == a.bottom ? y + up : y + h);
        else
            lineTo(x == a.left ? x + w : x - w, y);
        return;
    case LineKind::Depth:
    case LineKind::DepthRight:
        dc->MoveTo(x, y);
        if (vertical) {
            // With a depth of (10, 6), a height of 200 and y = 220 at the bottom, the line slants
            // to (x + 10, 214) and then rises to y = 20. From the top the straight part comes
            // first and the slant last.
            if (y == a.bottom) {
                lineTo(x + dx, y - dy);
                lineTo(x + dx, y + up);
            } else {
                lineTo(x, y + h - dy);
                lineTo(x - dx, y + h);
            }
        } else if (x == a.left) {
            lineTo(x + dx, y - dy);
            lineTo(x + w, y - dy);
        } else if (kind == LineKind::Depth) {
            lineTo(x - w + dx, y);
            lineTo(x - w, y + dy);
        } else {
            // DepthRight runs the full width and ends with a vertical stroke of dy, where Depth
            // stops dx short and slants.
            lineTo(x - w, y);
            lineTo(x - w, y + dy);
        }
        return;
    }
}
