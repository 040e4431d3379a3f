/*
 * Turns a list of float coordinates into whole device points, which every compile writes into one
 * shared buffer, so the last compile is the one a caller sees. GetPoints returns that buffer and
 * first fills it with the plain shape if the dirty flag is set. CompileAt and CompileInRect clear
 * the flag, so their result stays until a coordinate is added or a rotation is set. Stretching
 * also keeps its offsets, which adding a coordinate invalidates.
 */
#include "chart/polygons/CompiledPolygon.h"

#include <cmath>

#include "core/Numeric.h"
#include "gdi/Angles.h"

namespace {

using netglass::kDegreesToRadians;

constexpr int kBufferBlock = 128;

// The stock outlines in their own coordinates; each repeats its first point at the end.
constexpr float kBox[][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}};
// The tip has the smallest y: CompileAt draws it on top, while CompileInRect puts it on the bottom
// edge of a rectangle of positive height.
constexpr float kTriangle[][2] = {{0, -50}, {25, 50}, {-25, 50}, {0, -50}};
constexpr float kFlash[][2] = {{-25, -10}, {-15, -5}, {0, -10}, {15, -5},  {25, -10}, {20, -3},
                               {25, 0},    {20, 3},   {25, 10}, {15, 5},   {0, 10},   {-15, 5},
                               {-25, 10},  {-20, 3},  {-25, 0}, {-20, -3}, {-25, -10}};
constexpr float kDiamond[][2] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}, {0, -10}};

// Takes the count from the array's type, so a table can gain points without a second number to
// update.
template <std::size_t N> constexpr int CountOf(const float (&)[N][2]) { return static_cast<int>(N); }

}  // namespace

GVGCompiledPolygon::GVGCompiledPolygon(int stockShapeType)
{
    switch (stockShapeType) {
    case 1: MakeRegular(18); break;
    case 2: AddStockPoints(kTriangle, CountOf(kTriangle)); break;
    case 3: AddStockPoints(kFlash, CountOf(kFlash)); break;
    case 4: MakeRegular(6); break;
    case 5: MakeRegular(5); break;
    case 6: AddStockPoints(kDiamond, CountOf(kDiamond)); break;
    default: AddStockPoints(kBox, CountOf(kBox)); break;
    }
    // Compiling here clears the dirty flag, so the first GetPoints call has nothing left to do.
    EnsureBuffer();
    GetPoints();
}

GVGCompiledPolygon::~GVGCompiledPolygon() = default;

void GVGCompiledPolygon::Serialize(CArchive&) {}

void GVGCompiledPolygon::AddStockPoints(const float (*points)[2], int count)
{
    for (int i = 0; i < count; ++i)
        AddPoint(points[i][0], points[i][1]);
}

void GVGCompiledPolygon::EnsureBuffer()
{
    const int n = GetPointCount();
    if (n <= m_capacity)
        return;
    // Rounds up to whole blocks: 129 points give (129 + 127) / 128 * 128 = 256. Growing frees the
    // old array, so a pointer returned before it must not be used afterwards.
    const int capacity = n <= kBufferBlock ? kBufferBlock : (n + kBufferBlock - 1) / kBufferBlock * kBufferBlock;
    m_points = std::make_unique<POINT[]>(static_cast<std::size_t>(capacity));
    m_capacity = capacity;
}

void GVGCompiledPolygon::MakeRegular(int corners)
{
    // The angle step is a whole number of degrees; a step of 0 would never reach 360.
    if (corners < 1 || corners > 360)
        return;
    // The step is a whole number of degrees, so n steps may stop short of a full turn (7
    // corners: 0 to 306 degrees); the outline still has n corners, never an extra one.
    const int step = 360 / corners;
    // The polygon may already hold points, so the closing copy must come from this outline's first
    // corner, not from index 0.
    const int first = GetPointCount();
    for (int i = 0; i < corners; ++i) {
        const double a = i * step * kDegreesToRadians;
        AddPoint(static_cast<float>(100.0 * std::sin(a) - 50.0), static_cast<float>(100.0 * std::cos(a) - 50.0));
    }
    const GVGCoordinate& start = *m_coordinates[static_cast<std::size_t>(first)];
    AddPoint(start.GetX(), start.GetY());
}

void GVGCompiledPolygon::SetRotation(double degrees, int)
{
    // A zero angle also clears the flag, which lets CompileAt skip the turn.
    m_rotate = std::fabs(degrees) != 0.0;
    m_angle = m_rotate ? degrees : 0.0;
    m_dirty = TRUE;
}

const POINT* GVGCompiledPolygon::CompileInRect(const RECT* rect)
{
    if (rect == nullptr || m_coordinates.empty())
        return nullptr;
    EnsureBuffer();
    const double w = static_cast<double>(rect->right) - rect->left;
    const double h = static_cast<double>(rect->bottom) - rect->top;
    if (!Stretch(w, h))
        return nullptr;
    // Offsets count up from the bottom edge, so y is subtracted. For the stock box in a rectangle
    // from (10, 20) to (30, 30), corner (5, -5) has offset (20, 0) and lands on (30, 30). Scale
    // and rotation play no part here.
    for (std::size_t i = 0; i < m_coordinates.size(); ++i) {
        m_points[i].x = netglass::ClampToInt(static_cast<long long>(rect->left) + m_stretch[i].x);
        m_points[i].y = netglass::ClampToInt(static_cast<long long>(rect->bottom) - m_stretch[i].y);
    }
    m_dirty = FALSE;
    return m_points.get();
}

bool GVGCompiledPolygon::Stretch(double w, double h)
{
    // Symbols stretch one shape to one size at every point: the offsets are those of the last
    // stretch. The coordinates never change once added, and adding one drops the offsets.
    if (m_stretchValid && m_stretchWidth == w && m_stretchHeight == h)
        return true;
    // Stays false until all offsets are written, so a shape refused below leaves no stale match
    // for the next call.
    m_stretchValid = false;
    float xmin = m_coordinates.front()->GetX(), xmax = xmin;
    float ymin = m_coordinates.front()->GetY(), ymax = ymin;
    for (const auto& c : m_coordinates) {
        xmin = std::min(xmin, c->GetX());
        xmax = std::max(xmax, c->GetX());
        ymin = std::min(ymin, c->GetY());
        ymax = std::max(ymax, c->GetY());
    }
    // Widened to double first, since the difference of two large floats can overflow a float.
    const double spanX = static_cast<double>(xmax) - xmin;
    const double spanY = static_cast<double>(ymax) - ymin;
    // Both spans are divisors below; the negated form refuses NaN as well as zero.
    if (!(spanX > 0.0) || !(spanY > 0.0))
        return false;
    m_stretch.resize(m_coordinates.size());
    for (std::size_t i = 0; i < m_coordinates.size(); ++i) {
        const GVGCoordinate& c = *m_coordinates[i];
        m_stretch[i].x = netglass::RoundToInt((static_cast<double>(c.GetX()) - xmin) / spanX * w);
        m_stretch[i].y = netglass::RoundToInt((static_cast<double>(c.GetY()) - ymin) / spanY * h);
    }
    m_stretchWidth = w;
    m_stretchHeight = h;
    m_stretchValid = true;
    return true;
}

void GVGCompiledPolygon::CompileAt(float x0, float y0)
{
    EnsureBuffer();
    // Both are needed: SetRotate can switch the turn off while the angle stays stored.
    const bool turn = m_rotate && m_angle != 0.0;
    const double a = m_angle * kDegreesToRadians;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    for (std::size_t i = 0; i < m_coordinates.size(); ++i) {
        const GVGCoordinate& c = *m_coordinates[i];
        // Scaling rounds before the turn, and the turn then drops fractions: (10, 0) at 45 degrees
        // gives 7.07 and -7.07, so (7, -7). A positive angle turns counterclockwise with y
        // pointing down.
        int y = netglass::RoundToInt(c.GetY() * m_scaleY);
        int x = netglass::RoundToInt(c.GetX() * m_scaleX);
        if (turn) {
            const int xr = netglass::TruncToInt(x * cosA + y * sinA);
            const int yr = netglass::TruncToInt(y * cosA - x * sinA);
            x = xr;
            y = yr;
        }
        m_points[i].x = netglass::RoundToInt(x + static_cast<double>(x0));
        m_points[i].y = netglass::RoundToInt(y + static_cast<double>(y0));
    }
    // Without this, GetPoints would overwrite the placed points with the plain shape.
    m_dirty = FALSE;
}

const POINT* GVGCompiledPolygon::GetPoints()
{
    if (m_dirty) {
        EnsureBuffer();
        for (std::size_t i = 0; i < m_coordinates.size(); ++i) {
            m_points[i].x = netglass::RoundToInt(m_coordinates[i]->GetX());
            m_points[i].y = netglass::RoundToInt(m_coordinates[i]->GetY());
        }
        m_dirty = FALSE;
    }
    return m_points.get();
}

void GVGCompiledPolygon::AddPoint(int x, int y) { AddPoint(static_cast<float>(x), static_cast<float>(y)); }

void GVGCompiledPolygon::AddPoint(float x, float y) { AddCoordinate(new GVGCoordinate(x, y)); }

void GVGCompiledPolygon::AddCoordinate(GVGCoordinate* coordinate)
{
    if (coordinate == nullptr)
        return;
    // Owned from here, also when the list cannot grow.
    std::unique_ptr<GVGCoordinate> owned(coordinate);
    m_coordinates.push_back(std::move(owned));
    m_dirty = TRUE;
    m_stretchValid = false;
}

// Resets to fixed values instead of restoring earlier ones, so an inner pose on the same polygon
// also ends the outer one's scale and turn. SetRotation marks the points stale, which the scale
// setters do not.
GVGPolygonPose::~GVGPolygonPose()
{
    m_polygon.SetScaleX(1.0);
    m_polygon.SetScaleY(1.0);
    m_polygon.SetRotation(0.0);
}
