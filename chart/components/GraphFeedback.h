#pragma once
// A hit-test record: the area that one drawn shape covers and the group and index of the data
// item it shows, so that a point of the picture can be traced back to the item.
#include <memory>

#include "core/Object.h"
#include "core/WinTypes.h"
#include "gdi/Rgn.h"

class GVGraph;

// The chart a record is made for owns it in its feedback list; the record needs nothing of it.
class GVGraphFeedback : public CObject {
public:
    enum Kind { kPolygon = 0, kRectangle = 1, kPoint = 2 };

    // The area inside the polygon by the alternate fill rule; a polygon that makes no region
    // (no points) is hit nowhere.
    GVGraphFeedback(const POINT* points, int count, int group, int index, GVGraph* graph);
    // The same area, only as far as it lies inside `within` (the part of the picture where the
    // shape can be seen); the record then costs no more than that part, whatever the shape.
    GVGraphFeedback(const POINT* points, int count, int group, int index, GVGraph* graph, const RECT& within);
    GVGraphFeedback(RECT rect, int group, int index, GVGraph* graph);
    // A square of half size `radius` around (x, y).
    GVGraphFeedback(int x, int y, int radius, int group, int index, GVGraph* graph);
    ~GVGraphFeedback() override;
    GVGraphFeedback(const GVGraphFeedback&) = delete;
    GVGraphFeedback& operator=(const GVGraphFeedback&) = delete;

    void Serialize(CArchive& ar) override;
    virtual int GetGroup() const { return m_group; }
    virtual int GetIndex() const { return m_index; }
    virtual POINT* GetPoint(POINT* out) const;
    virtual int GetRadius() const { return m_radius; }
    virtual RECT* GetRect(RECT* out) const;
    virtual int GetKind() const { return m_kind; }

    // Polygons by their region, rectangles with the left and top edges in and the right and
    // bottom out, points when both distances are below the radius.
    BOOL HitTest(int x, int y) const;

private:
    int m_index;
    int m_group;
    std::unique_ptr<CRgn> m_region;
    int m_radius = 5;
    POINT m_point{0, 0};
    RECT m_rect{0, 0, 0, 0};
    int m_kind;
};
