// The glyph cache: its bounds hold, the entry used least recently goes first, and text drawn
// from cached glyphs (of any size and angle, after evictions too) is the text drawn from
// freshly rendered ones, pixel for pixel.
#include "gdi/GlyphCache.h"

#include "Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using netglass::gdi::GlyphCache;
using netglass::gdi::GlyphImage;
using netglass::gdi::GlyphKey;
using netglass::test::Canvas;

GlyphImage Image(int bytes, std::uint8_t ink)
{
    GlyphImage image;
    image.width = bytes;
    image.height = 1;
    image.coverage.assign(static_cast<std::size_t>(bytes), ink);
    return image;
}

GlyphKey Key(char32_t glyph) { return GlyphKey{.face = 7, .glyph = glyph}; }

TEST(GlyphCache, BoundsHoldAndTheLeastRecentlyUsedGoesFirst)
{
    GlyphCache cache(4, 1000);
    for (char32_t c = 'a'; c < 'a' + 10; ++c) {
        cache.KeepImage(Key(c), Image(100, static_cast<std::uint8_t>(c)));
        EXPECT_LE(cache.Entries(), 4u);
        EXPECT_LE(cache.Bytes(), 1000u);
    }
    GlyphImage found;
    EXPECT_FALSE(cache.FindImage(Key('f'), found));
    for (char32_t c = 'g'; c < 'a' + 10; ++c) {
        ASSERT_TRUE(cache.FindImage(Key(c), found));
        EXPECT_EQ(found.coverage, Image(100, static_cast<std::uint8_t>(c)).coverage);
    }
    // 'g' was used last but three: a new entry drops 'h', the least recently used.
    ASSERT_TRUE(cache.FindImage(Key('g'), found));
    ASSERT_TRUE(cache.FindImage(Key('i'), found));
    ASSERT_TRUE(cache.FindImage(Key('j'), found));
    cache.KeepImage(Key('k'), Image(100, 1));
    EXPECT_FALSE(cache.FindImage(Key('h'), found));
    EXPECT_TRUE(cache.FindImage(Key('g'), found));

    // The byte bound: images of 120 bytes, eight of them fit in 1000.
    cache.SetBounds(100, 1000);
    for (char32_t c = 'A'; c < 'A' + 20; ++c) {
        cache.KeepImage(Key(c), Image(120, 2));
        EXPECT_LE(cache.Bytes(), 1000u);
    }
    EXPECT_EQ(cache.Entries(), 8u);
    // An image over an eighth of the byte bound is not kept; an advance weighs nothing.
    cache.KeepImage(Key('Z' + 1), Image(126, 3));
    EXPECT_FALSE(cache.FindImage(Key('Z' + 1), found));
    const GlyphKey advance{.face = 7, .glyph = 'A', .advance = true};
    cache.KeepAdvance(advance, 9);
    int width = 0;
    ASSERT_TRUE(cache.FindAdvance(advance, width));
    EXPECT_EQ(width, 9);
    EXPECT_TRUE(cache.FindImage(Key('A' + 19), found)) << "an advance is its own entry, apart from the image";

    // Smaller bounds drop entries at once.
    cache.SetBounds(2, 1000);
    EXPECT_EQ(cache.Entries(), 2u);
    cache.Clear();
    EXPECT_EQ(cache.Entries(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

// Puts the shared cache's bounds back however the test ends.
struct SharedBounds {
    ~SharedBounds() { GlyphCache::Shared().SetBounds(GlyphCache::kMostEntries, GlyphCache::kMostBytes); }
};

struct TextCase {
    const char* name;
    const char* face;
    LONG height;
    LONG weight;
    LONG escapement;  // tenths of a degree
};

const TextCase kTextCases[] = {
    {"scale label size, level", "Arial", -11, FW_NORMAL, 0},
    {"scale label size, turned", "Arial", -11, FW_NORMAL, 900},
    {"small, turned the other way", "Arial", -8, FW_NORMAL, 2700},
    {"large bold, at 45 degrees", "Arial", -20, FW_BOLD, 450},
    {"odd angle, cell height", "Arial", 17, FW_NORMAL, 305},
    {"Japanese face, level", "MS PGothic", -16, FW_NORMAL, 0},
};

constexpr char kText[] = "0123 Aug 12:30 µs エラー";

// The text drawn in a fresh font of the case into a picture of its own.
std::vector<COLORREF> Drawn(const TextCase& c)
{
    LOGFONT lf{};
    lf.lfHeight = c.height;
    lf.lfWeight = c.weight;
    lf.lfEscapement = lf.lfOrientation = c.escapement;
    std::strcpy(lf.lfFaceName, c.face);
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    Canvas canvas(180, 180);
    canvas.dc().SelectObject(&font);
    canvas.dc().SetBkMode(TRANSPARENT);
    canvas.dc().TextOut(60, 90, kText);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

TEST(GlyphCache, CachedGlyphsDrawAsFreshOnes)
{
    SharedBounds restore;
    GlyphCache& cache = GlyphCache::Shared();
    // Nothing kept: every glyph rendered afresh.
    cache.SetBounds(0, 0);
    std::vector<std::vector<COLORREF>> fresh;
    for (const TextCase& c : kTextCases) {
        fresh.push_back(Drawn(c));
        EXPECT_EQ(cache.Entries(), 0u);
    }

    struct Pass {
        const char* name;
        std::size_t entries;
        std::size_t bytes;
    };
    // Twice through the table with room for all (the second pass draws from the cache only),
    // then with room for a few glyphs, so that every text evicts glyphs it draws again.
    const Pass passes[] = {{"filling the cache", GlyphCache::kMostEntries, GlyphCache::kMostBytes},
                           {"from the cache", GlyphCache::kMostEntries, GlyphCache::kMostBytes},
                           {"evicting", 5, 4096}};
    cache.Clear();
    for (const Pass& pass : passes) {
        cache.SetBounds(pass.entries, pass.bytes);
        for (std::size_t i = 0; i < std::size(kTextCases); ++i) {
            SCOPED_TRACE(std::string(pass.name) + ": " + kTextCases[i].name);
            const std::vector<COLORREF> drawn = Drawn(kTextCases[i]);
            std::size_t differing = 0;
            for (std::size_t p = 0; p < drawn.size(); ++p)
                differing += drawn[p] != fresh[i][p];
            EXPECT_EQ(differing, 0u);
            EXPECT_LE(cache.Entries(), pass.entries);
            EXPECT_LE(cache.Bytes(), pass.bytes);
        }
        EXPECT_GT(cache.Entries(), 0u);
    }
}

// A glyph whose ink cannot reach the clip is not rendered at all (so none is kept): text far
// off the device, or far larger than it, costs nothing for the glyphs that cannot show. A
// glyph that reaches into the clip is rendered, and so kept.
TEST(GlyphCache, OnlyGlyphsThatCanReachTheClipAreRendered)
{
    SharedBounds restore;
    GlyphCache& cache = GlyphCache::Shared();
    struct Case {
        const char* name;
        LONG height;
        LONG escapement;
        POINT at;
        bool rendered;
    };
    // On a device of 180 x 180 pixels; the text's reference point is its top left.
    const Case cases[] = {
        {"level, far left of the device", -11, 0, {-100000, 90}, false},
        {"level, just left of the device", -11, 0, {-120, 90}, false},
        {"level, its last glyph inside at the left edge", -11, 0, {-70, 90}, true},
        {"level, below the device", -11, 0, {60, 200}, false},
        {"level, the top of its ink inside at the bottom edge", -11, 0, {60, 172}, true},
        {"turned upward, far right of the device", -11, 900, {100000, 90}, false},
        {"turned upward, right of the device", -11, 900, {200, 90}, false},
        {"turned upward, its ink inside at the right edge", -11, 900, {172, 90}, true},
        {"200 pixels tall, its fourth glyph over the device", -200, 0, {-300, -100}, true},
        {"200 pixels tall, wholly below the device", -200, 0, {-300, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache.Clear();
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWeight = FW_NORMAL;
        lf.lfEscapement = lf.lfOrientation = c.escapement;
        std::strcpy(lf.lfFaceName, "Arial");
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        Canvas canvas(180, 180);
        canvas.dc().SelectObject(&font);
        canvas.dc().SetBkMode(TRANSPARENT);
        // Latin text only: the advances of its characters are kept by the face, not the cache.
        canvas.dc().TextOut(c.at.x, c.at.y, "0123 Aug 12:30");
        EXPECT_EQ(cache.Entries() > 0, c.rendered) << cache.Entries() << " glyphs kept";
    }
}

}  // namespace
