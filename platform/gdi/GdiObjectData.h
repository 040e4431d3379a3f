#pragma once
// The records behind GDI handles. A handle is a pointer to one of these; the record lives
// while its owner holds the handle or a device context has it selected (or saved), so an
// object deleted while selected stays valid until it is deselected, and deleting a stock
// object does nothing.
#include "gdi/GdiObject.h"
#include "gdi/GdiTypes.h"
#include "gdi/Region.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace netglass::gdi {

class FontFace;

enum class ObjectKind { Pen, Brush, Font, Bitmap, Palette, Region };

struct ObjectData {
    explicit ObjectData(ObjectKind k) : kind(k) {}
    virtual ~ObjectData();
    ObjectData(const ObjectData&) = delete;
    ObjectData& operator=(const ObjectData&) = delete;

    const ObjectKind kind;
    bool stock = false;
    std::atomic<int> refs{1};  // the owner's handle plus one per selection or saved state
    std::atomic<bool> deleted{false};
    CGdiObject* wrapper = nullptr;          // the object that owns the handle, if any
    ObjectData* nextDeferred = nullptr;     // in the list of a device that keeps it (DeviceImpl)
    std::unique_ptr<CGdiObject> temporary;  // handed out by FromHandle when there is no owner
};

// Adds a reference (stock objects are never counted).
void Retain(ObjectData* o);
// Drops a reference; the record is freed with the last one.
void Release(ObjectData* o);
// The owner lets go of its handle; returns false for a null handle.
bool DeleteHandle(ObjectData* o);

struct PenData : ObjectData {
    PenData() : ObjectData(ObjectKind::Pen) {}
    UINT style = PS_SOLID;  // full style word, type and caps included
    int width = 1;
    COLORREF color = 0;
    std::vector<DWORD> dashes;  // user style lengths
    UINT Kind() const { return style & PS_STYLE_MASK; }
    bool IsGeometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct BrushData : ObjectData {
    BrushData() : ObjectData(ObjectKind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    std::array<std::uint32_t, 64> pattern{};  // BS_PATTERN: 8 x 8 pixels, 0x00RRGGBB
};

struct FontData : ObjectData {
    FontData();
    ~FontData() override;
    LOGFONT logFont{};
    std::mutex mutex;                // guards face, which renders for one caller at a time
    std::unique_ptr<FontFace> face;  // made on first use
};

struct BitmapData : ObjectData {
    BitmapData() : ObjectData(ObjectKind::Bitmap) {}
    int width = 0;
    int height = 0;
    int planes = 1;
    int bitsPixel = 32;
    std::vector<std::uint32_t> pixels;  // width x height, top row first, 0x00RRGGBB
    std::atomic<CDC*> selectedInto{nullptr};
};

struct PaletteData : ObjectData {
    PaletteData() : ObjectData(ObjectKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct RegionData : ObjectData {
    RegionData() : ObjectData(ObjectKind::Region) {}
    Region region;
};

// Pixel format of every bitmap: 0x00RRGGBB, so a 32-bit DIB row reads B, G, R, 0.
constexpr std::uint32_t ToPixel(COLORREF c)
{
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}
constexpr COLORREF ToColor(std::uint32_t p)
{
    return RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
}

// Largest bitmap side and pixel count accepted, so sizes from outside cannot exhaust memory.
constexpr int kMaxBitmapSide = 32768;
constexpr std::int64_t kMaxBitmapPixels = 64LL * 1024 * 1024;

}  // namespace netglass::gdi
