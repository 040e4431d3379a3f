// The thin-line painter against the general path (ScanLine's spans painted by a Painter), pixel
// for pixel, for random polylines through every kind of clip and every mix mode; and the
// general path against the line rule written out pixel by pixel, so that a fault in the rule
// the two share cannot hide.
#include "gdi/ThinLine.h"
#include "gdi/GdiTypes.h"
#include "gdi/Painter.h"
#include "gdi/Spans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace netglass::gdi;

constexpr int kWidth = 40;
constexpr int kHeight = 30;

struct Picture {
    std::vector<std::uint32_t> pixels;
    Surface surface() { return {pixels.data(), kWidth, kHeight, kWidth}; }
};

struct Polyline {
    std::vector<POINT> points;
    bool closed = false;
};

std::string Describe(const char* clip, int rop2, const Polyline& line)
{
    std::ostringstream out;
    out << "clip \"" << clip << "\", rop2 " << rop2 << ", " << (line.closed ? "closed" : "open") << " {";
    for (const POINT& p : line.points)
        out << "{" << p.x << ", " << p.y << "}, ";
    out << "}";
    return out.str();
}

// The segments of the polyline, as the device strokes them.
void ForEachSegment(const Polyline& line, const std::function<void(POINT, POINT)>& f)
{
    const int count = static_cast<int>(line.points.size());
    const int segments = line.closed ? count : count - 1;
    for (int s = 0; s < segments; ++s)
        f(line.points[static_cast<std::size_t>(s)], line.points[static_cast<std::size_t>((s + 1) % count)]);
}

// The rule in its plainest form: pixel i at major0 + s i, minor0 + t round(i dMinor / dMajor),
// halves up, for the steps whose major coordinate lies on the surface; each pixel the clip
// contains is mixed in.
void PaintByTheRule(Picture& picture, const Region& clip, const Polyline& line, std::uint32_t color, int rop2)
{
    ForEachSegment(line, [&](POINT a, POINT b) {
        const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
        const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        const bool xMajor = adx >= ady;
        const std::int64_t steps = xMajor ? adx : ady;
        const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        const std::int64_t m0 = xMajor ? a.x : a.y;
        const int s = xMajor ? sx : sy;
        const std::int64_t end = xMajor ? kWidth : kHeight;
        for (std::int64_t c = 0; c < end; ++c) {
            const std::int64_t i = s > 0 ? c - m0 : m0 - c;
            if (i < 0 || i >= steps)
                continue;
            const std::int64_t x = xMajor ? c : a.x + sx * ((2 * i * adx + ady) / (2 * ady));
            const std::int64_t y = xMajor ? a.y + sy * ((2 * i * ady + adx) / (2 * adx)) : c;
            if (x < 0 || x >= kWidth || y < 0 || y >= kHeight ||
                !clip.Contains(static_cast<int>(x), static_cast<int>(y)))
                continue;
            std::uint32_t& p = picture.pixels[static_cast<std::size_t>(y * kWidth + x)];
            p = Mix(rop2, p, color);
        }
    });
}

void PaintBySpans(Picture& picture, const Region& clip, const Polyline& line, std::uint32_t color, int rop2)
{
    SpanList spans;
    ForEachSegment(
        line, [&](POINT a, POINT b) { ScanLine(a.x, a.y, b.x, b.y, DashPattern{}, 0, clip.Box(), spans, nullptr); });
    Paint paint;
    paint.color = color;
    Painter(picture.surface(), clip, paint, rop2).Fill(spans);
}

void PaintThin(Picture& picture, const Region& clip, const Polyline& line, std::uint32_t color, int rop2)
{
    ThinLinePainter(picture.surface(), ClipView(clip), color, rop2)
        .Polyline(line.points.data(), static_cast<int>(line.points.size()), line.closed);
}

// The first pixel where the two differ, as text; empty when none does.
std::string FirstDifference(const Picture& a, const Picture& b)
{
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i]) {
            std::ostringstream out;
            out << "pixel (" << i % kWidth << ", " << i / kWidth << "): " << std::hex << a.pixels[i] << " against "
                << b.pixels[i];
            return out.str();
        }
    return {};
}

Region Rect(int l, int t, int r, int b) { return Region(RECT{l, t, r, b}); }

Region Union(std::initializer_list<Region> parts)
{
    Region all;
    for (const Region& r : parts)
        all.Unite(r);
    return all;
}

// Polylines mostly on and around the surface, some reaching far off it (the device saturates
// coordinates to kCoordLimit), some with points repeated.
Polyline RandomPolyline(std::mt19937& rng)
{
    std::uniform_int_distribution<int> kind(0, 9), near(-8, 48), count(2, 5);
    std::uniform_int_distribution<std::int64_t> far(-kCoordLimit, kCoordLimit);
    Polyline line;
    line.closed = kind(rng) < 3;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
        const int k = kind(rng);
        POINT p;
        if (k == 0)
            p = {static_cast<int>(far(rng)), near(rng)};
        else if (k == 1)
            p = {near(rng), static_cast<int>(far(rng))};
        else if (k == 2 && i > 0)
            p = line.points.back();
        else
            p = {near(rng), near(rng)};
        line.points.push_back(p);
    }
    return line;
}

TEST(ThinLine, PaintsAsTheSpanPathForRandomLinesClipsAndMixModes)
{
    // A clip of a device lies within its surface.
    const struct {
        const char* name;
        Region region;
    } clips[] = {
        {"the whole surface", Rect(0, 0, kWidth, kHeight)},
        {"one rectangle", Rect(7, 4, 31, 22)},
        {"a rectangle one pixel wide", Rect(12, 0, 13, kHeight)},
        {"several rectangles", Union({Rect(2, 2, 9, 28), Rect(14, 6, 38, 11), Rect(20, 16, 26, 29)})},
        {"an ellipse with a hole",
         [] {
             Region r = Region::FromEllipse(RECT{1, 1, 39, 29});
             r.Subtract(Rect(15, 10, 25, 20));
             return r;
         }()},
        {"a star",
         [] {
             const POINT star[] = {{20, 0}, {32, 29}, {2, 10}, {38, 10}, {8, 29}};
             const int count = 5;
             return Region::FromPolygons(star, {&count, 1}, ALTERNATE);
         }()},
        {"nothing", Region()},
    };
    std::mt19937 rng(20261217);
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    for (const auto& clip : clips) {
        for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
            for (int round = 0; round < 40; ++round) {
                const Polyline line = RandomPolyline(rng);
                const std::uint32_t color = colour(rng);
                Picture background;
                for (int i = 0; i < kWidth * kHeight; ++i)
                    background.pixels.push_back(colour(rng));
                Picture spans = background, thin = background, rule = background;
                PaintBySpans(spans, clip.region, line, color, rop2);
                PaintThin(thin, clip.region, line, color, rop2);
                PaintByTheRule(rule, clip.region, line, color, rop2);
                const std::string thinDiffers = FirstDifference(thin, spans);
                const std::string spansDiffer = FirstDifference(spans, rule);
                if (!thinDiffers.empty() || !spansDiffer.empty()) {
                    ADD_FAILURE() << Describe(clip.name, rop2, line) << ", colour " << std::hex << color
                                  << (thinDiffers.empty() ? "" : "\n  thin against spans: " + thinDiffers)
                                  << (spansDiffer.empty() ? "" : "\n  spans against the rule: " + spansDiffer);
                    return;
                }
            }
        }
    }
}

}  // namespace
