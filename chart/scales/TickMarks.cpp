#include "chart/scales/TickMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "chart/components/DCSelection.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/Angles.h"
#include "gdi/DC.h"
#include "gdi/GdiObjectData.h"
#include "gdi/Pen.h"

IMPLEMENT_SERIAL(GVGTickMarks, GVGraphComponent, VERSIONABLE_SCHEMA | 1)

namespace {

using netglass::kHalfPi;
using netglass::kPi;
using netglass::SatAdd;

// A run of minor ticks or lines between two major ones must stay drawable: beyond this many
// per gap they would merge into a solid band anyway.
constexpr int kMaxMinorCount = 10000;

}  // namespace

GVGTickMarks::GVGTickMarks() { m_kindId = kTickMarks; }

void GVGTickMarks::Serialize(CArchive& ar)
{
    GVGraphComponent::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nMinorWidth << m_nMajorWidth << static_cast<UINT>(m_crMinorColor) << static_cast<UINT>(m_crMajorColor)
           << m_bInverted << m_nTickLength << m_dMinorRatio << m_nMinorCount;
        return;
    }
    UINT minor = 0;
    UINT major = 0;
    ar >> m_nMinorWidth >> m_nMajorWidth >> minor >> major >> m_bInverted >> m_nTickLength >> m_dMinorRatio >>
        m_nMinorCount;
    m_crMinorColor = minor;
    m_crMajorColor = major;
}

void GVGTickMarks::Draw(CDC* dc, CWnd* window)
{
    if (!m_drawEnabled)
        return;
    GVGraphComponent::Draw(dc, window);
}

POINT* GVGTickMarks::GetTickEnd(POINT* out, int x, int y, int length, double angle)
{
    POINT r{0, 0};
    RotatePoint(&r, length, 0, angle, TRUE);
    // A tick length from an archive may be any int, and a tick may stand anywhere an int
    // reaches: the end stops at the int range.
    out->x = SatAdd(x, r.x);
    out->y = SatAdd(y, r.y);
    return out;
}

void GVGTickMarks::DrawTick(int x, int y, int length, double angle, int width, COLORREF color)
{
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    // A width from an archive may be any int: a pen wider than the largest device covers it
    // as the largest one does.
    width = std::clamp(width, -netglass::gdi::kMaxBitmapSide, netglass::gdi::kMaxBitmapSide);
    POINT end{0, 0};
    GetTickEnd(&end, x, y, length, angle);
    // A tick whose stroke cannot reach the device draws nothing: a run of thousands of minor
    // ticks in a pen wide enough to cover the device would otherwise paint it thousands of
    // times over, wherever the run lies.
    RECT shown{};
    dc->GetClipBox(&shown);
    const long long reach = std::abs(width) / 2 + 1;
    if (std::max<long long>(x, end.x) + reach < shown.left || std::min<long long>(x, end.x) - reach >= shown.right ||
        std::max<long long>(y, end.y) + reach < shown.top || std::min<long long>(y, end.y) - reach >= shown.bottom)
        return;
    CPen pen;
    GVGSelection select(dc);
    if (pen.CreatePen(PS_SOLID, width, color))
        select.Pen(&pen);
    dc->MoveTo(x, y);
    dc->LineTo(end.x, end.y);
}

void GVGTickMarks::DrawForeground()
{
    if (!m_drawEnabled || m_pPositions == nullptr || m_pPositions->IsEmpty())
        return;
    const POINT first = *static_cast<POINT*>(m_pPositions->GetHead());
    const POINT last = *static_cast<POINT*>(m_pPositions->GetTail());
    const double base = GetLineAngle(first.x, first.y, last.x, last.y);
    const double angle = m_bInverted ? base + kHalfPi : base - kHalfPi;

    int major = m_nTickLength;
    int minor = netglass::RoundToInt(m_nTickLength * m_dMinorRatio);
    CDC* dc = DrawingDC();
    if (m_managed && dc != nullptr && dc->IsPrinting()) {
        const double dx = static_cast<double>(last.x) - first.x;
        const double dy = static_cast<double>(last.y) - first.y;
        const double factor = std::abs(dy) > std::abs(dx) ? GetScaleX(dc) : GetScaleY(dc);
        major = netglass::RoundToInt(factor * m_nTickLength);
        minor = netglass::RoundToInt(factor * m_nTickLength * m_dMinorRatio);
    }

    const POINT* previous = nullptr;
    for (POSITION pos = m_pPositions->GetHeadPosition(); pos != nullptr;) {
        const POINT* p = static_cast<const POINT*>(m_pPositions->GetNext(pos));
        if (p == nullptr)
            continue;
        DrawTick(p->x, p->y, major, angle, GetMajorWidth(), GetMajorColor());
        const int n = m_nMinorCount < kMaxMinorCount ? m_nMinorCount : kMaxMinorCount;
        if (previous != nullptr && n >= 1) {
            // More minor ticks than the gap has pixels stand on the same pixels: each is drawn once.
            std::optional<POINT> last;
            for (int i = 1; i <= n; ++i) {
                const int x = netglass::RoundToInt(p->x + i * (static_cast<double>(previous->x) - p->x) / (n + 1));
                const int y = netglass::RoundToInt(p->y + i * (static_cast<double>(previous->y) - p->y) / (n + 1));
                if (last && x == last->x && y == last->y)
                    continue;
                last = POINT{x, y};
                DrawTick(x, y, minor, angle, GetMinorWidth(), GetMinorColor());
            }
        }
        previous = p;
    }
}

void GVGTickMarks::OffsetLineByTicks(POINT* first, POINT* second)
{
    if (first == nullptr || second == nullptr)
        return;
    double angle = GetLineAngle(first->x, first->y, second->x, second->y) - kHalfPi;
    if (IsInverted())
        angle += kPi;
    const int major = GetTickLength();
    const int minor = netglass::RoundToInt(GetTickLength() * GetMinorRatio());
    const int offset = major > minor ? major : minor;
    GetTickEnd(first, first->x, first->y, offset, angle);
    GetTickEnd(second, second->x, second->y, offset, angle);
}
