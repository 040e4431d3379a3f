/*
 * Matches shapes against a ring of eight kept entries and claims an entry for a new one. Kept
 * compares points taken relative to the first one with the entries in use, so a shape matches
 * wherever it is drawn. On a miss, Bounds turns away large shapes and Add prepares an entry, which
 * ShapeMemo::Find then fills with the scan. All three read the first point, so the points must not
 * be empty; Find checks that beforehand.
 */
#include "gdi/ShapeMemo.h"

#include <algorithm>
#include <atomic>

namespace netglass::gdi {
namespace {

std::atomic<bool> g_shapeMemoEnabled{true};

}  // namespace

void SetShapeMemoEnabled(bool on) { g_shapeMemoEnabled.store(on, std::memory_order_relaxed); }

bool ShapeMemoEnabled() { return g_shapeMemoEnabled.load(std::memory_order_relaxed); }

bool ShapeMemo::Bounds(std::span<const POINT> points, RECT& limit)
{
    const auto [xMin, xMax] = std::minmax_element(points.begin(), points.end(),
                                                  [](const POINT& a, const POINT& b) { return a.x < b.x; });
    const auto [yMin, yMax] = std::minmax_element(points.begin(), points.end(),
                                                  [](const POINT& a, const POINT& b) { return a.y < b.y; });
    if (std::int64_t{xMax->x} - xMin->x > kLargestShape || std::int64_t{yMax->y} - yMin->y > kLargestShape)
        return false;
    const POINT anchor = points.front();
    // Right and bottom are exclusive, hence the added one: points (10, 10) and (14, 12) give {0,
    // 0, 5, 3}.
    limit = {xMin->x - anchor.x, yMin->y - anchor.y, xMax->x - anchor.x + 1, yMax->y - anchor.y + 1};
    return true;
}

// Device points lie within kCoordLimit, so their differences fit an int.
const ShapeMemo::Entry* ShapeMemo::Kept(Kind kind, int parameter, std::span<const POINT> points)
{
    const POINT anchor = points.front();
    const auto same = [&](const Entry& e) {
        if (!e.used || e.kind != kind || e.parameter != parameter || e.points.size() != points.size())
            return false;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (e.points[i].x != points[i].x - anchor.x || e.points[i].y != points[i].y - anchor.y)
                return false;
        return true;
    };
    if (same(m_entries[m_last]))
        return &m_entries[m_last];
    for (std::size_t i = 0; i < kEntries; ++i) {
        if (i != m_last && same(m_entries[i])) {
            m_last = i;
            return &m_entries[i];
        }
    }
    return nullptr;
}

ShapeMemo::Entry& ShapeMemo::Add(Kind kind, int parameter, std::span<const POINT> points)
{
    m_last = m_next;
    m_next = (m_next + 1) % kEntries;
    Entry& e = m_entries[m_last];
    // Until Find sets used again after the scan, Kept passes over this entry, so a scan that
    // throws leaves no half-made spans to be found.
    e.used = false;
    e.kind = kind;
    e.parameter = parameter;
    const POINT anchor = points.front();
    e.points.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        e.points[i] = {points[i].x - anchor.x, points[i].y - anchor.y};
    e.spans.spans.clear();
    e.spans.ring.clear();
    return e;
}

}  // namespace netglass::gdi
