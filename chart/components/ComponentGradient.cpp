// The gradient fills of the fill engine: bands of solid colour from the style's first fill
// colour to its second, down, across or at an angle. Bands are at least 3 pixels (2 along an
// angled gradient) and their number is bounded by the colour range, so a gradient costs at
// most a few hundred rectangle fills whatever its size.
#include <algorithm>
#include <cmath>

#include "chart/components/GraphComponent.h"
#include "core/Numeric.h"
#include "gdi/Angles.h"
#include "gdi/DC.h"

namespace {

using netglass::kDegreesToRadians;

struct Channels {
    double r;
    double g;
    double b;
};

Channels ChannelsOf(COLORREF c) { return {double(GetRValue(c)), double(GetGValue(c)), double(GetBValue(c))}; }

// The colour of the running channels: each truncated, of which the low eight bits count.
COLORREF BandColor(const Channels& c)
{
    return RGB(netglass::TruncToInt(c.r) & 0xFF, netglass::TruncToInt(c.g) & 0xFF, netglass::TruncToInt(c.b) & 0xFF);
}

// Per-unit steps from the first colour to the second over length units.
Channels Steps(COLORREF first, COLORREF second, double length)
{
    const Channels a = ChannelsOf(first);
    const Channels z = ChannelsOf(second);
    return {(z.r - a.r) / length, (z.g - a.g) / length, (z.b - a.b) / length};
}

double LargestStep(const Channels& d) { return std::max({std::fabs(d.r), std::fabs(d.g), std::fabs(d.b)}); }

using netglass::ClampToInt;

void FillCell(CDC* dc, long long left, long long top, long long right, long long bottom, CBrush* brush)
{
    const RECT cell{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
    dc->FillRect(&cell, brush);
}

}  // namespace

void GVGraphComponent::FillLinearGradient(const GVGraphStyle& style, const RECT& rect, bool vertical)
{
    CDC* dc = m_dc;
    if (dc == nullptr)
        return;
    const long long start = vertical ? rect.top : rect.left;
    const long long end = vertical ? rect.bottom : rect.right;
    if (end <= start)
        return;
    const double extent = double(end - start);
    const Channels d = Steps(style.m_fillColor, style.m_fillColor2, extent);
    const double m = LargestStep(d);
    const double step = m < 1.0 / extent ? extent : std::max(1.0, std::floor(1.0 / m));
    const long long band = std::max(3LL, 3LL * netglass::TruncToInt(step));

    // Bands beyond the far edge of the clip box cannot be seen; the loop stops there.
    RECT clip{0, 0, 0, 0};
    dc->GetClipBox(&clip);
    const long long clipEnd = vertical ? clip.bottom : clip.right;

    Channels c = ChannelsOf(style.m_fillColor);
    for (long long p = start; p <= end && p < clipEnd; p += band) {
        CBrush brush;
        if (!brush.CreateSolidBrush(BandColor(c)))
            return;
        if (vertical)
            FillCell(dc, rect.left, p, rect.right, p + band, &brush);
        else
            FillCell(dc, p, rect.top, p + band, rect.bottom, &brush);
        c.r += double(band) * d.r;
        c.g += double(band) * d.g;
        c.b += double(band) * d.b;
    }
}

void GVGraphComponent::FillAngledGradient(const GVGraphStyle& style, const RECT& rect)
{
    CDC* dc = m_dc;
    if (dc == nullptr)
        return;
    // The angle folds onto 0-90 degrees; an angle that is not a number counts as 0.
    double phi = std::fabs(std::fmod(style.m_gradientAngle, 90.0));
    if (!std::isfinite(phi))
        phi = 0.0;
    if (phi < 5.0) {
        FillLinearGradient(style, rect, false);
        return;
    }
    if (phi > 85.0) {
        FillLinearGradient(style, rect, true);
        return;
    }
    const double theta = phi * kDegreesToRadians;
    const double w = static_cast<double>(netglass::RectWidth(rect));
    const double h = static_cast<double>(netglass::RectHeight(rect));
    const double diag = std::sqrt(w * w + h * h);
    const double length = std::cos(theta - std::asin(h / diag)) * diag * 1.2;
    const Channels d = Steps(style.m_fillColor, style.m_fillColor2, length);
    const double m = LargestStep(d);
    if (std::cos(theta) * w < 1.1) {
        FillLinearGradient(style, rect, true);
        return;
    }
    if (std::sin(theta) * h < 1.1) {
        FillLinearGradient(style, rect, false);
        return;
    }
    if (!(2.0 / length <= m)) {
        CBrush brush;
        if (brush.CreateSolidBrush(style.m_fillColor))
            dc->FillRect(&rect, &brush);
        return;
    }
    const double s = 2.0 * std::max(1.0, 1.0 / m);
    const long long sy = std::max(1, netglass::RoundToInt(s / std::sin(theta)));
    const long long sx = std::max(1, netglass::RoundToInt(s / std::cos(theta)));

    // Band k starts on the left edge, (k + 1) cells below the top, and climbs one cell up and
    // one cell right at a time until it leaves the top edge.
    Channels c = ChannelsOf(style.m_fillColor);
    for (long long k = -1;; ++k) {
        CBrush brush;
        if (!brush.CreateSolidBrush(BandColor(c)))
            return;
        long long x = rect.left;
        for (long long y = rect.top + (k + 1) * sy; y + sy >= rect.top; y -= sy, x += sx) {
            if (x > rect.right && y < rect.bottom)
                continue;
            FillCell(dc, x, y, x + sx, y + sy, &brush);
        }
        c.r += s * d.r;
        c.g += s * d.g;
        c.b += s * d.b;
        if (!(double(k) * s < length))
            break;
    }
}
