/*
 * Wraps a pixman region as a value that can be copied, moved and combined. Polygons, ellipses and
 * rows first become spans, which InitFromSpans turns into boxes one row high for pixman to merge
 * into bands. Set operations go through Combine, except for intersection with a plain rectangle,
 * and a painter reads the result through Box, IsSingleRect and Rects. Every constructor leaves
 * m_region initialised, as the destructor and the assignments rely on it. The const_casts are
 * there because pixman's parameters are not const, even for calls that just read.
 */
#include "gdi/Region.h"

#include "gdi/GdiTypes.h"
#include "gdi/Spans.h"

#include <algorithm>
#include <cassert>

namespace netglass::gdi {
namespace {

// Stands in as the bound for the overloads without one, so both forms share one scan.
const RECT kEverywhere{static_cast<LONG>(-kCoordLimit), static_cast<LONG>(-kCoordLimit), static_cast<LONG>(kCoordLimit),
                       static_cast<LONG>(kCoordLimit)};

// The region must be initialised already: its old storage is released before the new boxes go in.
// Three rows of [5, 9) at y = 0, 1 and 2 end up as the single box (5, 0, 9, 3).
void InitFromSpans(pixman_region32_t* region, const SpanList& spans)
{
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(spans.size());
    for (const Span& s : spans)
        boxes.push_back({s.x0, s.y, s.x1, s.y + 1});
    pixman_region32_fini(region);
    // Rows arrive in order and spans in a row do not overlap, so pixman only has to merge
    // equal rows into bands.
    pixman_region32_init_rects(region, boxes.data(), static_cast<int>(boxes.size()));
}

}  // namespace

Region::Region() { pixman_region32_init(&m_region); }

Region::Region(const RECT& r)
{
    if (r.right > r.left && r.bottom > r.top) {
        // By its corners: a rectangle may be wider or taller than an int holds.
        const pixman_box32_t box{r.left, r.top, r.right, r.bottom};
        pixman_region32_init_with_extents(&m_region, &box);
    } else {
        pixman_region32_init(&m_region);
    }
}

Region::Region(const Region& other)
{
    // The copy reuses or frees what its target holds, so the target has to be a valid empty region
    // first.
    pixman_region32_init(&m_region);
    pixman_region32_copy(&m_region, const_cast<pixman_region32_t*>(&other.m_region));
}

// Starting empty and swapping leaves other as an empty region that its destructor can release.
Region::Region(Region&& other) noexcept : Region() { std::swap(m_region, other.m_region); }

Region& Region::operator=(const Region& other)
{
    if (this != &other)
        pixman_region32_copy(&m_region, const_cast<pixman_region32_t*>(&other.m_region));
    return *this;
}

Region& Region::operator=(Region&& other) noexcept
{
    // The old contents move into other and are released with it, not here.
    std::swap(m_region, other.m_region);
    return *this;
}

Region::~Region() { pixman_region32_fini(&m_region); }

Region Region::FromPolygons(std::span<const POINT> points, std::span<const int> counts, int fillMode)
{
    return FromPolygons(points, counts, fillMode, kEverywhere);
}

Region Region::FromPolygons(std::span<const POINT> points, std::span<const int> counts, int fillMode,
                            const RECT& within)
{
    SpanList spans;
    ScanPolygons(points, counts, fillMode, within, spans);
    Region r;
    InitFromSpans(&r.m_region, spans);
    return r;
}

Region Region::FromEllipse(const RECT& box) { return FromEllipse(box, kEverywhere); }

Region Region::FromEllipse(const RECT& box, const RECT& within)
{
    SpanList spans;
    ScanEllipse(box, within, spans, nullptr);
    Region r;
    InitFromSpans(&r.m_region, spans);
    return r;
}

Region Region::FromRows(int top, std::span<const int> x0, std::span<const int> x1)
{
    SpanList spans;
    // A row with x0 >= x1 adds no span but still uses up its y: top 10 with [2, 6), [5, 5), [2, 6)
    // fills rows 10 and 12. The shorter array sets the number of rows.
    for (std::size_t i = 0; i < x0.size() && i < x1.size(); ++i)
        if (x0[i] < x1[i])
            spans.push_back({top + static_cast<int>(i), x0[i], x1[i]});
    Region r;
    InitFromSpans(&r.m_region, spans);
    return r;
}

bool Region::IsEmpty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&m_region)); }

bool Region::IsSingleRect() const { return pixman_region32_n_rects(const_cast<pixman_region32_t*>(&m_region)) == 1; }

CRect Region::Box() const
{
    if (IsEmpty())
        return {};
    const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(&m_region));
    return {b->x1, b->y1, b->x2, b->y2};
}

bool Region::Contains(int x, int y) const
{
    return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&m_region), x, y, nullptr) != 0;
}

bool Region::Intersects(const RECT& r) const
{
    if (r.right <= r.left || r.bottom <= r.top)
        return false;
    pixman_box32_t box{r.left, r.top, r.right, r.bottom};
    // Partial and full overlap both count; just PIXMAN_REGION_OUT means no shared pixel.
    return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&m_region), &box) != PIXMAN_REGION_OUT;
}

bool Region::operator==(const Region& other) const
{
    return pixman_region32_equal(const_cast<pixman_region32_t*>(&m_region),
                                 const_cast<pixman_region32_t*>(&other.m_region)) != 0;
}

void Region::SetEmpty() { pixman_region32_clear(&m_region); }

void Region::SetRect(const RECT& r) { *this = Region(r); }

void Region::Offset(int dx, int dy)
{
    if (!IsEmpty())
        pixman_region32_translate(&m_region, dx, dy);
}

// The result may be a or b itself, as Intersect, Unite and Subtract use it.
void Region::Combine(const Region& a, const Region& b, int mode)
{
    auto* pa = const_cast<pixman_region32_t*>(&a.m_region);
    auto* pb = const_cast<pixman_region32_t*>(&b.m_region);
    switch (mode) {
    case RGN_AND: pixman_region32_intersect(&m_region, pa, pb); break;
    case RGN_OR: pixman_region32_union(&m_region, pa, pb); break;
    case RGN_DIFF: pixman_region32_subtract(&m_region, pa, pb); break;
    // Pixels in exactly one operand: (a - b) joined with (b - a). Both differences go to
    // temporaries because m_region may be an operand, and writing the first there would spoil the
    // second.
    case RGN_XOR: {
        pixman_region32_t ab, ba;
        pixman_region32_init(&ab);
        pixman_region32_init(&ba);
        pixman_region32_subtract(&ab, pa, pb);
        pixman_region32_subtract(&ba, pb, pa);
        pixman_region32_union(&m_region, &ab, &ba);
        pixman_region32_fini(&ab);
        pixman_region32_fini(&ba);
        break;
    }
    case RGN_COPY:
        if (this != &a)
            pixman_region32_copy(&m_region, pa);
        break;
    // With asserts compiled out, an unknown mode leaves the region as it was.
    default: assert(false && "unknown region combine mode"); break;
    }
}

void Region::Intersect(const Region& other) { Combine(*this, other, RGN_AND); }

void Region::Intersect(const RECT& r)
{
    // An inverted rectangle must not reach the unsigned subtraction below, where 2 - 5 would wrap
    // to 4294967293.
    if (r.right <= r.left || r.bottom <= r.top) {
        SetEmpty();
        return;
    }
    // The width and height in unsigned arithmetic, as pixman takes them: a rectangle may be
    // wider or taller than an int holds.
    pixman_region32_intersect_rect(&m_region, &m_region, r.left, r.top,
                                   static_cast<unsigned>(r.right) - static_cast<unsigned>(r.left),
                                   static_cast<unsigned>(r.bottom) - static_cast<unsigned>(r.top));
}

void Region::Unite(const Region& other) { Combine(*this, other, RGN_OR); }

void Region::Subtract(const Region& other) { Combine(*this, other, RGN_DIFF); }

int Region::Kind() const
{
    // Emptiness comes first: an empty region has no rectangles, so IsSingleRect alone would class
    // it as complex.
    if (IsEmpty())
        return NULLREGION;
    return IsSingleRect() ? SIMPLEREGION : COMPLEXREGION;
}

// The span views the region's own storage, so it holds until the region is changed, moved from or
// destroyed.
std::span<const pixman_box32_t> Region::Rects() const
{
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&m_region), &n);
    return {boxes, static_cast<std::size_t>(n)};
}

Region Region::Frame(int w, int h) const
{
    // Erode by a (2w + 1) x (2h + 1) box, one shift at a time; what erosion removes is the
    // frame.
    const CRect box = Box();
    // Shifting by the whole box width already leaves no overlap, so larger values would just add
    // passes. A negative value becomes 0 and erodes nothing in that direction.
    w = std::clamp(w, 0, box.Width());
    h = std::clamp(h, 0, box.Height());
    Region eroded = *this;
    // Every shift from 1 to w is needed, not just w: with w = 3 and a one-pixel hole at x = 5, a
    // shift by 3 alone would put x = 2 and 8 in the frame but miss the pixels between.
    for (int k = 1; k <= w; ++k) {
        Region left = *this, right = *this;
        left.Offset(-k, 0);
        right.Offset(k, 0);
        eroded.Intersect(left);
        eroded.Intersect(right);
    }
    // The vertical pass shifts the finished horizontal result, which makes the eroding shape a
    // full box, corners included. A 10 x 10 square with w = h = 1 erodes to 8 x 8, leaving a frame
    // of 36 pixels.
    const Region horizontal = eroded;
    for (int k = 1; k <= h; ++k) {
        Region up = horizontal, down = horizontal;
        up.Offset(0, -k);
        down.Offset(0, k);
        eroded.Intersect(up);
        eroded.Intersect(down);
    }
    Region frame;
    frame.Combine(*this, eroded, RGN_DIFF);
    return frame;
}

bool Region::Validate() const { return pixman_region32_selfcheck(const_cast<pixman_region32_t*>(&m_region)) != 0; }

}  // namespace netglass::gdi
