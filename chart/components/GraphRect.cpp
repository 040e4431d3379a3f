/*
 * Converts a component's stored sides into device pixels for drawing, and device pixels back into
 * sides in the current units. GetDeviceRect scales by the device's resolution or by the chart's
 * m_drawRect, which GVGraph sets before its components draw, so the result belongs to that draw.
 * SetFromDeviceRect divides where the other multiplies, but takes its percent reference from the
 * window or the chart. The chart is a plain pointer, neither owned here nor written to the
 * archive.
 */
#include "chart/components/GraphRect.h"

#include "chart/components/DeviceResolution.h"
#include "chart/components/GraphWindow.h"
#include "chart/data/Graph.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGraphRect, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Forward and backward millimetre factors differ in the ninth digit; both are kept as the
// stored charts were made with them.
constexpr double kMillimetreToInch = 0.03937007933143675;
constexpr double kInchPerMillimetre = 0.03937007874015748;

}  // namespace

GVGraphRect& GVGraphRect::operator=(const GVGraphRect& other)
{
    m_left = other.m_left;
    m_top = other.m_top;
    m_right = other.m_right;
    m_bottom = other.m_bottom;
    m_units = other.m_units;
    m_graph = other.m_graph;
    return *this;
}

void GVGraphRect::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_left << m_top << m_right << m_bottom << m_units;
    else
        ar >> m_left >> m_top >> m_right >> m_bottom >> m_units;
}

void GVGraphRect::SetRect(double left, double top, double right, double bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

void GVGraphRect::SetRect(const RECT& rect) { SetRect(rect.left, rect.top, rect.right, rect.bottom); }

RECT* GVGraphRect::GetDeviceRect(RECT* out, CDC* dc, CWnd*)
{
    const double px = DeviceCaps(dc, LOGPIXELSX);
    const double py = DeviceCaps(dc, LOGPIXELSY);
    const RECT d = m_graph != nullptr ? m_graph->m_drawRect : RECT{0, 0, 0, 0};
    const int w = netglass::ClampToInt(netglass::RectWidth(d));
    const int h = netglass::ClampToInt(netglass::RectHeight(d));
    double fx = 1.0;
    double fy = 1.0;
    switch (GetUnits()) {
    case GVUnits::kMillimetres:
        fx = px * kMillimetreToInch;
        fy = py * kMillimetreToInch;
        break;
    case GVUnits::kInches:
        fx = px;
        fy = py;
        break;
    case GVUnits::kPercent:
        // In an area 800 pixels wide, a side of 25 percent gives 25 * 8 = 200.
        fx = w * 0.01;
        fy = h * 0.01;
        break;
    default: break;
    }
    RECT r{netglass::TruncToInt(m_left * fx), netglass::TruncToInt(m_top * fy), netglass::TruncToInt(m_right * fx),
           netglass::TruncToInt(m_bottom * fy)};
    // The stored side is tested, not the scaled one, so -1 has its meaning in every unit; the
    // comparison is exact, and -2 is an ordinary position.
    if (m_left == -1.0)
        r.left = 0;
    if (m_top == -1.0)
        r.top = 0;
    if (m_right == -1.0)
        r.right = w;
    if (m_bottom == -1.0)
        r.bottom = h;
    // This follows the -1 edges so that they move too: in a drawing area from 50 to 450, the edges
    // 0 and 400 become 50 and 450. The sums are made in double, where two ints cannot overflow.
    if (m_graph != nullptr && m_graph->m_useFixedRect) {
        r.left = netglass::TruncToInt(static_cast<double>(r.left) + d.left);
        r.right = netglass::TruncToInt(static_cast<double>(r.right) + d.left);
        r.top = netglass::TruncToInt(static_cast<double>(r.top) + d.top);
        r.bottom = netglass::TruncToInt(static_cast<double>(r.bottom) + d.top);
    }
    m_deviceRect = r;
    if (out != nullptr)
        *out = r;
    return out;
}

void GVGraphRect::SetFromDeviceRect(const RECT* rect, CDC* dc, CWnd* window)
{
    if (rect == nullptr)
        return;
    switch (GetUnits()) {
    case GVUnits::kPercent: {
        RECT ref{0, 0, 0, 0};
        if (window != nullptr) {
            WindowClientRect(window, &ref);
        } else if (m_graph != nullptr && m_graph->m_useFixedRect) {
            ref = m_graph->m_fixedRect;
        } else if (m_graph != nullptr) {
            SIZE size{0, 0};
            // Throws a chart exception outside a draw, before any side has changed; a caller there
            // must pass a window or have a fixed rectangle set.
            m_graph->GetDrawingSize(&size);
            ref = RECT{0, 0, size.cx, size.cy};
        }
        const double w = static_cast<double>(netglass::RectWidth(ref));
        const double h = static_cast<double>(netglass::RectHeight(ref));
        if (w != 0.0) {
            // The inverse of the percent scaling: 200 / 800 * 100 = 25.
            m_left = rect->left / w * 100.0;
            m_right = rect->right / w * 100.0;
        }
        if (h != 0.0) {
            m_top = rect->top / h * 100.0;
            m_bottom = rect->bottom / h * 100.0;
        }
        break;
    }
    case GVUnits::kMillimetres:
    case GVUnits::kInches: {
        const double factor = GetUnits() == GVUnits::kMillimetres ? kInchPerMillimetre : 1.0;
        const double qx = DeviceCaps(dc, LOGPIXELSX) * factor;
        const double qy = DeviceCaps(dc, LOGPIXELSY) * factor;
        // A device that reports no resolution on an axis leaves that axis's sides as they were.
        if (qx != 0.0) {
            m_left = rect->left / qx;
            m_right = rect->right / qx;
        }
        if (qy != 0.0) {
            m_top = rect->top / qy;
            m_bottom = rect->bottom / qy;
        }
        break;
    }
    default: SetRect(*rect); break;
    }
}
