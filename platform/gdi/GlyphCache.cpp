/*
 * Keeps finished glyph results in a list ordered by use, with a hash index from key to list node.
 * A lookup finds the node and moves it to the front; a store adds at the front, then trims from
 * the back. The public methods that touch the contents take the mutex, while Touch, Keep and Trim
 * expect it to be held already and would deadlock if they locked it again. Index, list and byte
 * count must change together.
 */
#include "gdi/GlyphCache.h"

#include <functional>
#include <utility>

namespace netglass::gdi {

GlyphCache& GlyphCache::Shared()
{
    static GlyphCache cache(kMostEntries, kMostBytes);
    return cache;
}

GlyphCache::GlyphCache(std::size_t mostEntries, std::size_t mostBytes)
    : m_mostEntries(mostEntries), m_mostBytes(mostBytes)
{
}

std::size_t GlyphCache::KeyHash::operator()(const GlyphKey& key) const noexcept
{
    std::uint64_t h = key.face * 0x9E3779B97F4A7C15ull;
    // The advance flag takes the low bit, so glyph 65 gives 130 for an image and 131 for an
    // advance.
    h ^= (static_cast<std::uint64_t>(key.glyph) << 1 | (key.advance ? 1u : 0u)) + 0x7F4A7C159E3779B9ull + (h << 6) +
         (h >> 2);
    h ^= key.angle + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.fractionX)) << 32 |
          static_cast<std::uint32_t>(key.fractionY)) +
         (h << 6) + (h >> 2);
    return std::hash<std::uint64_t>{}(h);
}

GlyphCache::Entry* GlyphCache::Touch(const GlyphKey& key)
{
    const auto it = m_index.find(key);
    if (it == m_index.end())
        return nullptr;
    // Splicing relinks the node without copying it, so the iterator stored in the index stays
    // valid.
    m_order.splice(m_order.begin(), m_order, it->second);
    return &*it->second;
}

bool GlyphCache::FindImage(const GlyphKey& key, GlyphImage& image)
{
    std::lock_guard lock(m_mutex);
    const Entry* entry = Touch(key);
    if (entry == nullptr)
        return false;
    image.left = entry->image.left;
    image.top = entry->image.top;
    image.width = entry->image.width;
    image.height = entry->image.height;
    image.coverage.assign(entry->image.coverage.begin(), entry->image.coverage.end());
    return true;
}

bool GlyphCache::FindAdvance(const GlyphKey& key, int& advance)
{
    std::lock_guard lock(m_mutex);
    const Entry* entry = Touch(key);
    if (entry == nullptr)
        return false;
    advance = entry->advance;
    return true;
}

void GlyphCache::KeepImage(const GlyphKey& key, const GlyphImage& image)
{
    std::lock_guard lock(m_mutex);
    // With the default bound of 4 MiB the limit is 524288 bytes; one huge glyph would otherwise
    // push out many small ones.
    if (image.coverage.size() > m_mostBytes / 8)
        return;
    Keep(Entry{key, image, 0});
}

void GlyphCache::KeepAdvance(const GlyphKey& key, int advance)
{
    std::lock_guard lock(m_mutex);
    Keep(Entry{key, GlyphImage{}, advance});
}

void GlyphCache::Keep(Entry entry)
{
    // The first result for a key stays, and a second node would be one the index could not reach.
    if (m_index.contains(entry.key))
        return;
    m_bytes += entry.image.coverage.size();
    m_order.push_front(std::move(entry));
    m_index.emplace(m_order.front().key, m_order.begin());
    Trim();
}

void GlyphCache::Trim()
{
    while (!m_order.empty() && (m_order.size() > m_mostEntries || m_bytes > m_mostBytes)) {
        m_bytes -= m_order.back().image.coverage.size();
        // The index entry goes while the node still exists, because the key is read from it.
        m_index.erase(m_order.back().key);
        m_order.pop_back();
    }
}

void GlyphCache::SetBounds(std::size_t mostEntries, std::size_t mostBytes)
{
    std::lock_guard lock(m_mutex);
    m_mostEntries = mostEntries;
    m_mostBytes = mostBytes;
    Trim();
}

std::size_t GlyphCache::Entries() const
{
    std::lock_guard lock(m_mutex);
    return m_order.size();
}

std::size_t GlyphCache::Bytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

void GlyphCache::Clear()
{
    std::lock_guard lock(m_mutex);
    m_index.clear();
    m_order.clear();
    m_bytes = 0;
}

}  // namespace netglass::gdi
