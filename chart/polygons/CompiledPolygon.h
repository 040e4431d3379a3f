#pragma once
// A polygon of float coordinates and the integer device points it was last compiled into:
// unscaled, at a position with a scale and a rotation, or stretched over a rectangle. Symbols,
// line ends, label frames and named shapes are drawn from these; the chart keeps them in its
// polygon cache under their resource type and name.
#include <memory>
#include <vector>

#include "chart/polygons/Coordinate.h"
#include "core/CString.h"
#include "core/Object.h"
#include "core/WinTypes.h"

class GVGCompiledPolygon : public CObject {
public:
    GVGCompiledPolygon() = default;
    // One of the stock shapes by its type (0 box, 1 circle, 2 triangle, 3 flash, 4 hexagon,
    // 5 pentagon, 6 diamond; any other type a box), compiled once unscaled.
    explicit GVGCompiledPolygon(int stockShapeType);
    ~GVGCompiledPolygon() override;
    GVGCompiledPolygon(const GVGCompiledPolygon&) = delete;
    GVGCompiledPolygon& operator=(const GVGCompiledPolygon&) = delete;

    // Polygons are not archived; the chart reloads them by name.
    void Serialize(CArchive& ar) override;

    // Grows the point buffer to hold every coordinate: 128 points, or the count rounded up to
    // a multiple of 128. What the old buffer held is dropped.
    virtual void EnsureBuffer();

    // The scale, rotation flag and angle are only stored; the next compile uses them.
    virtual void SetScaleY(double scale) { m_scaleY = scale; }
    virtual double GetScaleY() const { return m_scaleY; }
    virtual void SetScaleX(double scale) { m_scaleX = scale; }
    virtual double GetScaleX() const { return m_scaleX; }
    virtual void SetRotate(BOOL rotate) { m_rotate = rotate; }
    virtual BOOL IsRotated() const { return m_rotate; }
    virtual void SetAngle(double degrees) { m_angle = degrees; }
    virtual double GetAngle() const { return m_angle; }

    // Appends n corners, a whole number of degrees (360 / n) apart, on a circle of radius 100
    // around (-50, -50), starting straight below the centre, and a copy of the first corner.
    // Fewer than 1 or more than 360 corners add nothing.
    virtual void MakeRegular(int corners);
    // Turns the next compile by `degrees` (0 turns nothing) and marks the points stale.
    virtual void SetRotation(double degrees, int reserved = 0);

    // Stretches the shape's bounding box over `rect`, y pointing up (a rectangle of negative
    // height keeps the shape's own y-down orientation). Returns the points, or null when there
    // is nothing to draw: no coordinates, or a shape without width or height.
    virtual const POINT* CompileInRect(const RECT* rect);
    // Places the shape at (x, y) with the current scales and, when rotated, the angle.
    virtual void CompileAt(float x, float y);

    virtual CString& GetName() { return m_name; }
    virtual void SetName(LPCSTR name) { m_name = name; }
    // The points of the last compile; when the coordinates changed since, first compiles them
    // unscaled and unrotated. Null while the polygon has no coordinates.
    virtual const POINT* GetPoints();
    virtual void AddPoint(int x, int y);
    virtual void AddPoint(float x, float y);
    // Takes ownership of the coordinate and appends it.
    virtual void AddCoordinate(GVGCoordinate* coordinate);
    virtual int GetPointCount() const { return static_cast<int>(m_coordinates.size()); }

    // The resource type the polygon was loaded as; with the name it keys the chart's cache.
    const CString& GetResourceType() const { return m_resourceType; }
    void SetResourceType(LPCSTR type) { m_resourceType = type; }

    int GetCapacity() const { return m_capacity; }
    const GVGCoordinate* GetCoordinate(int i) const { return m_coordinates[static_cast<std::size_t>(i)].get(); }

private:
    void AddStockPoints(const float (*points)[2], int count);
    // Sets m_stretch to each coordinate's offset from the bottom left of a w x h rectangle the
    // shape's bounding box is stretched over; false for a shape without width or height.
    bool Stretch(double w, double h);

    double m_scaleY = 1.0;
    double m_scaleX = 1.0;
    BOOL m_rotate = FALSE;
    double m_angle = 0.0;
    CString m_name;
    std::unique_ptr<POINT[]> m_points;
    int m_capacity = 0;
    std::vector<std::unique_ptr<GVGCoordinate>> m_coordinates;
    BOOL m_dirty = TRUE;
    CString m_resourceType;
    std::vector<POINT> m_stretch;  // offsets of the last stretch, right and up
    double m_stretchWidth = 0.0;
    double m_stretchHeight = 0.0;
    bool m_stretchValid = false;
};

// Hands a cached polygon to one drawing operation and puts it back to unscaled and unturned
// when the operation ends, however it ends, so that the next user starts from the plain shape.
class GVGPolygonPose {
public:
    explicit GVGPolygonPose(GVGCompiledPolygon& polygon) : m_polygon(polygon) {}
    ~GVGPolygonPose();
    GVGPolygonPose(const GVGPolygonPose&) = delete;
    GVGPolygonPose& operator=(const GVGPolygonPose&) = delete;

private:
    GVGCompiledPolygon& m_polygon;
};
