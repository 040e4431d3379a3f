/*
 * Keeps the area of one drawn item as a region, a rectangle or a point and tests picture positions
 * against it. Each constructor sets the kind and the fields that kind needs, and HitTest branches
 * on the kind. GVGraph appends records as it draws and asks them in that order, the last hit
 * winning.
 */
#include "chart/components/GraphFeedback.h"

#include <cstdlib>

GVGraphFeedback::GVGraphFeedback(const POINT* points, int count, int group, int index, GVGraph*)
    : m_index(index), m_group(group), m_region(std::make_unique<CRgn>()), m_kind(kPolygon)
{
    // A null m_region is the mark of an unusable polygon, and HitTest checks for it before asking
    // the region.
    if (points == nullptr || count < 1 || !m_region->CreatePolygonRgn(points, count, ALTERNATE))
        m_region.reset();
}

GVGraphFeedback::GVGraphFeedback(const POINT* points, int count, int group, int index, GVGraph*, const RECT& within)
    : m_index(index), m_group(group), m_region(std::make_unique<CRgn>()), m_kind(kPolygon)
{
    if (points == nullptr || count < 1 || !m_region->CreatePolygonRgn(points, count, ALTERNATE, within))
        m_region.reset();
}

GVGraphFeedback::GVGraphFeedback(RECT rect, int group, int index, GVGraph*)
    : m_index(index), m_group(group), m_rect(rect), m_kind(kRectangle)
{
}

GVGraphFeedback::GVGraphFeedback(int x, int y, int radius, int group, int index, GVGraph*)
    : m_index(index), m_group(group), m_radius(radius), m_point{x, y}, m_kind(kPoint)
{
}

GVGraphFeedback::~GVGraphFeedback() = default;

void GVGraphFeedback::Serialize(CArchive&) {}

POINT* GVGraphFeedback::GetPoint(POINT* out) const
{
    *out = m_point;
    return out;
}

RECT* GVGraphFeedback::GetRect(RECT* out) const
{
    *out = m_rect;
    return out;
}

BOOL GVGraphFeedback::HitTest(int x, int y) const
{
    switch (m_kind) {
    case kPolygon: return m_region != nullptr && m_region->PtInRegion(x, y);
    // Sides 10 and 20 are hit from 10 to 19; swapped sides are hit nowhere, so callers must sort
    // them, as GVGraph::AddFeedbackRect does.
    case kRectangle: return x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom;
    // Radius 5 around 100 is hit from 96 to 104, radius 0 nowhere.
    case kPoint:
        // Differences in 64 bits: a point near the int limits must not overflow.
        return std::llabs(static_cast<long long>(m_point.x) - x) < m_radius &&
               std::llabs(static_cast<long long>(m_point.y) - y) < m_radius;
    default: return FALSE;
    }
}
