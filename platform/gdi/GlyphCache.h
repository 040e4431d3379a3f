#pragma once
// GlyphCache: the glyph images and advances that the faces have made, kept for the process so
// that text drawn again (the scale labels of every chart) is not rendered from scratch.
//
// A key names everything the result depends on: the face as it renders (its file, size,
// emboldening and slant, one number per such face), the character, and for an image the angle
// and the pen origin's fraction in 1/64 pixel, which the rasteriser rounds to. Equal keys
// therefore give equal images, whichever face object asks. The cache is bounded in entries and
// in coverage bytes; the entry used least recently goes first. It holds nothing but glyphs,
// so nothing of one picture can reach another.
#include "gdi/FontFace.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>

namespace netglass::gdi {

struct GlyphKey {
    std::uint64_t face = 0;  // the face's render identity (FontFace::RenderId)
    char32_t glyph = 0;
    bool advance = false;     // the advance of the glyph; angle and fraction are then 0
    std::uint64_t angle = 0;  // the bits of the angle in radians
    int fractionX = 0;        // 1/64 pixel
    int fractionY = 0;
    bool operator==(const GlyphKey&) const = default;
};

class GlyphCache {
public:
    static constexpr std::size_t kMostEntries = 8192;
    static constexpr std::size_t kMostBytes = 4u << 20;

    // The cache of the process.
    static GlyphCache& Shared();

    GlyphCache(std::size_t mostEntries, std::size_t mostBytes);
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The image kept for key into image (its buffer reused); false when none is kept.
    bool FindImage(const GlyphKey& key, GlyphImage& image);
    // Keeps a copy of image for key, making room by dropping the least recently used
    // entries; an image larger than an eighth of the byte bound is not kept.
    void KeepImage(const GlyphKey& key, const GlyphImage& image);
    // The advance kept for key into advance; false when none is kept.
    bool FindAdvance(const GlyphKey& key, int& advance);
    void KeepAdvance(const GlyphKey& key, int advance);

    // New bounds; entries beyond them are dropped at once.
    void SetBounds(std::size_t mostEntries, std::size_t mostBytes);
    std::size_t Entries() const;
    std::size_t Bytes() const;
    void Clear();

private:
    struct Entry {
        GlyphKey key;
        GlyphImage image;
        int advance = 0;
    };
    struct KeyHash {
        std::size_t operator()(const GlyphKey& key) const noexcept;
    };
    using Order = std::list<Entry>;  // most recently used first

    // The entry of key moved to the front; null when none.
    Entry* Touch(const GlyphKey& key);
    void Keep(Entry entry);
    void Trim();

    mutable std::mutex m_mutex;
    std::size_t m_mostEntries;
    std::size_t m_mostBytes;
    std::size_t m_bytes = 0;
    Order m_order;
    std::unordered_map<GlyphKey, Order::iterator, KeyHash> m_index;
};

}  // namespace netglass::gdi
