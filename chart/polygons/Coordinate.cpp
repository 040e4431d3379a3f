/*
 * Narrows int and double values to the float a coordinate stores, keeping doubles within float
 * range.
 */
#include "chart/polygons/Coordinate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

float ToFloat(double v)
{
    // Clamping would let NaN through, since its comparisons are all false.
    if (std::isnan(v))
        return 0.0f;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -kMax, kMax));
}

}  // namespace

void GVGCoordinate::SetX(int x) { m_x = static_cast<float>(x); }
void GVGCoordinate::SetX(double x) { m_x = ToFloat(x); }
void GVGCoordinate::SetY(int y) { m_y = static_cast<float>(y); }
void GVGCoordinate::SetY(double y) { m_y = ToFloat(y); }
