#include "chart/scales/IndexSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/components/GraphComponent.h"
#include "core/Numeric.h"
#include "gdi/GdiObjectData.h"

namespace netglass {

int ThinIndexLabels(int pointCount, int fit)
{
    const int n = std::max(pointCount, 1);
    const int f = std::max(fit, 1);
    long long every = TruncToInt(std::ceil(static_cast<double>(n) / f));
    if (every > 500)
        every = (every / 500 + 1) * 500;
    else if (every > 100)
        every = (every / 100 + 1) * 100;
    else if (every > 5)
        every = (every / 10 + 1) * 10;
    // Rounding up can pass the int range only for a step beyond the last point (an archive's
    // point count near the range's end), where any step leaves the first label alone.
    return std::max(ClampToInt(every), 1);
}

std::vector<IndexLabelSlot> PlanIndexLabels(const IndexLabelInput& in)
{
    std::vector<IndexLabelSlot> slots;
    const int n = std::max(in.pointCount, 1);
    double sx = in.start.x;
    double sy = in.start.y;
    double ex = in.end.x;
    double ey = in.end.y;
    if (!in.pointAligned) {
        const double hx = (ex - sx) / n * 0.5;
        const double hy = (ey - sy) / n * 0.5;
        sx += TruncToInt(hx + 0.5);
        ex -= TruncToInt(hx + 0.5);
        sy += TruncToInt(hy + 0.5);
        ey -= TruncToInt(hy + 0.5);
    }
    // A font of height 0 still takes one unit, so the fit never divides by zero.
    const long long height = std::llabs(static_cast<long long>(in.fontHeight) * 6 / 5);
    const double pitch = static_cast<double>(std::max<long long>(height, 1));
    const double length = GVGraphComponent::GetLineLength(TruncToInt(sx), TruncToInt(sy), TruncToInt(ex),
                                                          TruncToInt(ey));
    const int fit = std::max(TruncToInt(length / pitch), 1);

    int every = std::isfinite(in.userStep) ? TruncToInt(in.userStep) : 0;
    if (every <= 0)
        every = ThinIndexLabels(n, fit);
    const int m = n - 1;
    int count = m / every + 1;
    if (count < 2 && in.pointAligned) {
        every = n > 1 ? m : 0;
        count = 2;
    }
    // No more labels than the line has pixels, nor than the largest device has along a side
    // (a line far beyond the device, from a display rectangle of a template), as every scale.
    const double units = std::min(std::max(length, std::fabs(ex - sx) + std::fabs(ey - sy)),
                                  static_cast<double>(gdi::kMaxBitmapSide));
    if (count > units + 2)
        return slots;
    slots.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        long long point = static_cast<long long>(k) * every;
        if (point > m)
            point = m;
        IndexLabelSlot s;
        s.point = static_cast<int>(point);
        if (n > 1) {
            // The same arithmetic as the line drawer: a floating pitch, then rounded.
            s.x = RoundToInt(sx + point * ((ex - sx) / m));
            s.y = RoundToInt(sy + point * ((ey - sy) / m));
        } else {
            s.x = k == 0 ? sx : ex;
            s.y = k == 0 ? sy : ey;
        }
        slots.push_back(s);
    }
    return slots;
}

}  // namespace netglass
