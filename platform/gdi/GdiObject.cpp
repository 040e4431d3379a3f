/*
 * Implements pens, brushes, fonts, bitmaps, palettes and regions as shared records, where a handle
 * is a plain pointer to its record. The flat create calls here check their arguments, fill a new
 * record and return it, or null; the wrapper classes call them and take the handle through Attach.
 * Records are reference counted, so deleting a handle gives up one reference and the memory goes
 * with the last. A record may point back to the wrapper that registered with it and may own a
 * temporary one made for FromHandle. Stock records sit in one table built on first use and stand
 * outside the counting.
 */
#include "gdi/GdiObject.h"

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/Dib.h"
#include "gdi/Font.h"
#include "gdi/GdiFunctions.h"
#include "gdi/GdiObjectData.h"
#include "gdi/Palette.h"
#include "gdi/Pen.h"
#include "gdi/PictureFile.h"
#include "gdi/Rgn.h"

#include "core/Resource.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <utility>

using namespace netglass::gdi;

// MakeWrapper sets the temporary mark through this. The mark stops a wrapper's destructor from
// deleting the handle and keeps Attach from registering it as the record's wrapper.
struct GdiObjectAccess {
    static void SetTemporary(CGdiObject* o) { o->m_temporary = true; }
};

namespace netglass::gdi {

// Destroying a record also destroys the temporary wrapper it owns, so the destructor is defined
// where the wrapper class is complete.
ObjectData::~ObjectData() = default;

// Relaxed order is enough for taking a reference, since the caller must already hold a live
// record. Null and stock records are passed over.
void Retain(ObjectData* o)
{
    if (o && !o->stock)
        o->refs.fetch_add(1, std::memory_order_relaxed);
}

// The thread that brings the count from 1 to 0 deletes the record. The acquire-release order makes
// the other holders' earlier writes visible to it before the destructor runs.
void Release(ObjectData* o)
{
    if (o && !o->stock && o->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete o;
}

// Gives up the reference the handle itself stands for. A record that something else still retains
// lives on, marked as deleted, until its last Release.
bool DeleteHandle(ObjectData* o)
{
    if (!o)
        return false;
    // Deleting a stock object reports success and changes nothing, so callers need not tell stock
    // handles from their own.
    if (o->stock)
        return true;
    // The exchange lets one caller through: a second delete of a record that is still retained
    // elsewhere fails here instead of dropping a reference it does not own.
    if (o->deleted.exchange(true))
        return false;
    // The registered wrapper is emptied first, so its destructor will not delete the handle again.
    // This must come before Release, which may free the record.
    if (o->wrapper) {
        o->wrapper->m_hObject = nullptr;
        o->wrapper = nullptr;
    }
    Release(o);
    return true;
}

namespace {

// The stock mark makes Retain, Release and DeleteHandle leave the record alone, so it lasts as
// long as the process.
template <class T> T* MakeStock()
{
    auto* o = new T();
    o->stock = true;
    return o;
}

// Builds the wrapper class that matches the record's kind, which the casts in the typed FromHandle
// functions rely on. The handle is stored directly and no reference is taken: the record will own
// this wrapper, and a reference back would keep both alive for good.
std::unique_ptr<CGdiObject> MakeWrapper(ObjectData* h)
{
    std::unique_ptr<CGdiObject> w;
    switch (h->kind) {
    case ObjectKind::Pen: w = std::make_unique<CPen>(); break;
    case ObjectKind::Brush: w = std::make_unique<CBrush>(); break;
    case ObjectKind::Font: w = std::make_unique<CFont>(); break;
    case ObjectKind::Bitmap: w = std::make_unique<CBitmap>(); break;
    case ObjectKind::Palette: w = std::make_unique<CPalette>(); break;
    case ObjectKind::Region: w = std::make_unique<CRgn>(); break;
    }
    GdiObjectAccess::SetTemporary(w.get());
    w->m_hObject = h;
    return w;
}

// Fields not set here stay zero. A negative height asks for a character height rather than a cell
// height, as font mapping in GDI defines it.
LOGFONT StockFont(LONG height, LONG weight)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// Holds the stock records by their stock index. A slot that the constructor does not fill stays
// null, and GetStockObject then returns null for that index.
struct StockTable {
    ObjectData* objects[18] = {};
    StockTable()
    {
        auto brush = [](UINT style, COLORREF c) {
            auto* b = MakeStock<BrushData>();
            b->style = style;
            b->color = c;
            return b;
        };
        auto pen = [](UINT style, COLORREF c) {
            auto* p = MakeStock<PenData>();
            p->style = style;
            p->color = c;
            return p;
        };
        auto font = [](LONG height, LONG weight) {
            auto* f = MakeStock<FontData>();
            f->logFont = StockFont(height, weight);
            return f;
        };
        objects[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
        objects[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
        objects[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
        objects[NULL_BRUSH] = brush(BS_NULL, 0);
        objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = pen(PS_SOLID, 0);
        objects[NULL_PEN] = pen(PS_NULL, 0);
        objects[OEM_FIXED_FONT] = font(-12, FW_NORMAL);
        objects[ANSI_FIXED_FONT] = font(-12, FW_NORMAL);
        objects[ANSI_VAR_FONT] = font(-12, FW_NORMAL);
        objects[SYSTEM_FONT] = font(-16, FW_BOLD);
        objects[DEVICE_DEFAULT_FONT] = font(-16, FW_BOLD);
        objects[SYSTEM_FIXED_FONT] = font(-16, FW_NORMAL);
        objects[DEFAULT_GUI_FONT] = font(-11, FW_NORMAL);
        auto* palette = MakeStock<PaletteData>();
        // Builds 16 colours from the bits of i: 1 is red, 2 green, 4 blue, and 8 picks full
        // strength over half. So i = 3 gives (128, 128, 0) and i = 12 gives (0, 0, 255), while 0
        // and 8 both come out black.
        for (int i = 0; i < 16; ++i) {
            const BYTE v = (i & 8) ? 255 : 128;
            palette->entries.push_back({static_cast<BYTE>((i & 1) ? v : 0), static_cast<BYTE>((i & 2) ? v : 0),
                                        static_cast<BYTE>((i & 4) ? v : 0), 0});
        }
        objects[DEFAULT_PALETTE] = palette;
        // Wrappers exist before any thread asks for them.
        for (ObjectData* o : objects)
            if (o)
                o->temporary = MakeWrapper(o);
    }
};

// The table is built on the first call. C++ makes other threads wait for a static local under
// construction, so nobody sees it half filled.
StockTable& Stock()
{
    static StockTable table;
    return table;
}

// The create functions give null when memory runs out, as the functions they stand for do:
// a draw then takes the path it takes for any object that cannot be made.
template <class Make> auto OrNull(Make make) noexcept -> decltype(make())
{
    // Running out of memory is the one failure turned into null. Since the function is noexcept,
    // any other exception leaving make ends the program. The result type must be one that null
    // converts to, such as a handle or a unique_ptr.
    try {
        return make();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Takes over the decoded pixel buffer without copying it. The bitmap reports 32 bits whatever
// depth the source had. The allocation can throw, so callers run this inside OrNull.
HBITMAP BitmapFromImage(DecodedImage&& img)
{
    auto b = std::make_unique<BitmapData>();
    b->width = img.width;
    b->height = img.height;
    b->bitsPixel = 32;
    b->pixels = std::move(img.pixels);
    return b.release();
}

// Accepts resource data in two forms. Data that begins with the letters BM is read as a whole BMP
// file, anything else as a packed DIB that starts at its info header. The size is tested before
// the two bytes are read.
HBITMAP BitmapFromResource(std::span<const unsigned char> data)
{
    return OrNull([&]() -> HBITMAP {
        if (data.empty())
            return nullptr;
        DecodedImage img;
        const bool ok = data.size() >= 2 && data[0] == 'B' && data[1] == 'M' ? DecodeBmpFile(data, img)
                                                                             : DecodePackedDib(data, img);
        return ok ? BitmapFromImage(std::move(img)) : nullptr;
    });
}

}  // namespace

}  // namespace netglass::gdi

// --- flat object calls -----------------------------------------------------------------------

HGDIOBJ GetStockObject(int index)
{
    // The bound comes from the table itself, so negative and too large indexes give null without
    // touching it.
    if (index < 0 || index >= static_cast<int>(std::size(Stock().objects)))
        return nullptr;
    return Stock().objects[index];
}

BOOL DeleteObject(HGDIOBJ object) { return DeleteHandle(object) ? TRUE : FALSE; }

// Translates the record's kind to the platform's OBJ_ code; a null handle gives 0.
UINT GetObjectType(HGDIOBJ object)
{
    if (!object)
        return 0;
    switch (object->kind) {
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Palette: return OBJ_PAL;
    case ObjectKind::Region: return OBJ_REGION;
    }
    return 0;
}

// Describes an object in the platform's struct for its kind. With a null buffer the result is the
// size needed; otherwise it is the bytes written, or 0 for a null handle or a region.
int GetObject(HGDIOBJ object, int size, LPVOID buffer)
{
    if (!object)
        return 0;
    // A buffer that is too small gets nothing rather than a cut-off struct. A larger one is
    // accepted, and the bytes past the struct stay as they were.
    auto copy = [&](const auto& value) {
        const int n = static_cast<int>(sizeof(value));
        if (!buffer)
            return n;
        if (size < n)
            return 0;
        std::memcpy(buffer, &value, sizeof(value));
        return n;
    };
    switch (object->kind) {
    case ObjectKind::Pen: {
        // LOGPEN carries the width in the x of a point; y is unused and set to 0.
        auto* p = static_cast<PenData*>(object);
        return copy(LOGPEN{p->style, POINT{p->width, 0}, p->color});
    }
    case ObjectKind::Brush: {
        auto* b = static_cast<BrushData*>(object);
        return copy(LOGBRUSH{b->style, b->color, static_cast<std::uintptr_t>(b->hatch)});
    }
    case ObjectKind::Font: return copy(static_cast<FontData*>(object)->logFont);
    case ObjectKind::Bitmap: {
        auto* b = static_cast<BitmapData*>(object);
        // Rows are reported padded to 16 bits: 10 pixels at 24 bits are 240 bits, (240 + 15) / 16
        // = 15 words, so 30 bytes. The bits pointer in the result is null, so callers cannot reach
        // the pixels this way.
        const LONG widthBytes = ((b->width * b->bitsPixel + 15) / 16) * 2;
        return copy(BITMAP{0, b->width, b->height, widthBytes, static_cast<WORD>(b->planes),
                           static_cast<WORD>(b->bitsPixel), nullptr});
    }
    case ObjectKind::Palette: {
        // For a palette the buffer receives the number of entries as a WORD, and the return value
        // is the size of that WORD, not the count.
        const WORD n = static_cast<WORD>(static_cast<PaletteData*>(object)->entries.size());
        return copy(n);
    }
    case ObjectKind::Region: return 0;
    }
    return 0;
}

// Builds a pen that keeps the whole style word, including the bits outside PS_STYLE_MASK that
// CreatePen drops. Of the brush, the colour is used, and a null style makes the pen invisible; no
// brush means black.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    return OrNull([&]() -> HPEN {
        const UINT kind = style & PS_STYLE_MASK;
        if (kind > PS_ALTERNATE)
            return nullptr;
        // A user style needs its own dash list of 1 to 16 lengths. For the other styles the list
        // is ignored.
        if (kind == PS_USERSTYLE && (styleCount == 0 || styleCount > 16 || !styles))
            return nullptr;
        auto p = std::make_unique<PenData>();
        p->style = style;
        // The width is capled at 65536 while still unsigned, so the cast to int cannot turn
        // negative.
        p->width = static_cast<int>(std::min<DWORD>(width, 1u << 16));
        p->color = brush ? brush->lbColor : 0;
        // A null brush changes the line style to PS_NULL and keeps the other bits: 0x10001, a
        // geometric dashed pen, becomes 0x10005.
        if (brush && brush->lbStyle == BS_NULL)
            p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
        // The lengths are copied, so the caller's array may go once the call returns. The copy can
        // throw, which is why the pen is held in a unique_ptr until the end.
        if (kind == PS_USERSTYLE)
            p->dashes.assign(styles, styles + styleCount);
        return p.release();
    });
}

// Makes a plain pen. Bits outside the style mask are dropped, user styles are refused because no
// dash list comes with them, and the width is held to 0 to 65536, so -5 becomes 0.
HPEN CreatePen(int style, int width, COLORREF color)
{
    return OrNull([&]() -> HPEN {
        if (style < 0 || (style & PS_STYLE_MASK) > PS_INSIDEFRAME || (style & PS_STYLE_MASK) == PS_USERSTYLE)
            return nullptr;
        auto* p = new PenData();
        p->style = static_cast<UINT>(style) & PS_STYLE_MASK;
        p->width = std::clamp(width, 0, 1 << 16);
        p->color = color;
        return p;
    });
}

// Only the x of the width point counts. Checks are left to CreatePen.
HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    return logPen ? CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return OrNull([&]() -> HBRUSH {
        auto* b = new BrushData();
        b->style = BS_SOLID;
        // The top byte of a COLORREF is not part of the colour, so it is cleared and just the
        // three channels are stored.
        b->color = color & 0x00FFFFFF;
        return b;
    });
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    return OrNull([&]() -> HBRUSH {
        // The hatch styles are consecutive numbers, so a range test covers them.
        if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
            return nullptr;
        auto* b = new BrushData();
        b->style = BS_HATCHED;
        b->color = color & 0x00FFFFFF;
        b->hatch = hatch;
        return b;
    });
}

// Copies the bitmap into a fixed 8 by 8 tile. The brush keeps no link to the bitmap, which may be
// changed or deleted afterwards.
HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    return OrNull([&]() -> HBRUSH {
        if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 || bitmap->pixels.empty())
            return nullptr;
        auto* b = new BrushData();
        b->style = BS_PATTERN;
        // The remainders repeat a small bitmap and cut a large one to its top left corner. A
        // bitmap 3 pixels wide fills a tile row from columns 0, 1, 2, 0, 1, 2, 0, 1.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                b->pattern[static_cast<std::size_t>(y * 8 + x)] =
                    bitmap->pixels[static_cast<std::size_t>(y % bitmap->height) * bitmap->width + (x % bitmap->width)];
        return b;
    });
}

// Passes solid and hatched brushes to their own functions, so the same colour masking and range
// test apply. Styles other than these and BS_NULL give null.
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    return OrNull([&]() -> HBRUSH {
        if (!logBrush)
            return nullptr;
        switch (logBrush->lbStyle) {
        case BS_SOLID: return CreateSolidBrush(logBrush->lbColor);
        case BS_HATCHED: return CreateHatchBrush(static_cast<int>(logBrush->lbHatch), logBrush->lbColor);
        case BS_NULL: {
            auto* b = new BrushData();
            b->style = BS_NULL;
            return b;
        }
        default: return nullptr;
        }
    });
}

HFONT CreateFontIndirect(const LOGFONT* logFont)
{
    return OrNull([&]() -> HFONT {
        if (!logFont)
            return nullptr;
        auto* f = new FontData();
        f->logFont = *logFont;
        // The caller's name may fill the whole array without a terminator; ending it here lets
        // later readers treat it as a C string.
        f->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
        return f;
    });
}

// Makes a bitmap whose pixels are kept as one 32-bit value each, whatever depth it was asked for.
// The depth is still remembered, for GetObject to report. With null bits the pixels start as zero.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return OrNull([&]() -> HBITMAP {
        // Each side is checked first, and the product is taken in 64 bits, so a large width and
        // height cannot overflow past the pixel limit.
        if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
            static_cast<std::int64_t>(width) * height > kMaxBitmapPixels || planes != 1)
            return nullptr;
        if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
            bitsPerPixel != 32 && !(bitsPerPixel >= 2 && bitsPerPixel <= 7))
            return nullptr;
        auto b = std::make_unique<BitmapData>();
        b->width = width;
        b->height = height;
        b->planes = static_cast<int>(planes);
        b->bitsPixel = static_cast<int>(bitsPerPixel);
        b->pixels.assign(static_cast<std::size_t>(width) * height, 0);
        if (bits) {
            // Device bitmap rows are padded to 16 bits.
            const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
            const auto* src = static_cast<const std::uint8_t*>(bits);
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* row = src + rowBytes * static_cast<std::size_t>(y);
                std::uint32_t* dst = b->pixels.data() + static_cast<std::size_t>(y) * width;
                for (int x = 0; x < width; ++x) {
                    switch (bitsPerPixel) {
                    // The leftmost pixel is the highest bit of its byte. Pixel 10 is in byte 1 and
                    // is brought down by a shift of 7 - 2 = 5. A set bit becomes white, a clear
                    // one black.
                    case 1: dst[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFF : 0; break;
                    // Source bytes run blue, green, red, and the stored value has red on top:
                    // bytes 0x10, 0x20, 0x30 become 0x302010. This is the reverse of the channel
                    // order in a COLORREF.
                    case 24: dst[x] = (std::uint32_t{row[3 * x + 2]} << 16) | (row[3 * x + 1] << 8) | row[3 * x]; break;
                    // Same order as at 24 bits; the fourth byte is dropped, so the top byte stays
                    // 0.
                    case 32: dst[x] = (std::uint32_t{row[4 * x + 2]} << 16) | (row[4 * x + 1] << 8) | row[4 * x]; break;
                    default: dst[x] = 0; break;
                    }
                }
            }
        }
        return b.release();
    });
}

// Copies the entries out of the variable-length struct, so palNumEntries must match the entries
// that really follow the header. An empty palette is refused.
HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    return OrNull([&]() -> HPALETTE {
        if (!logPalette || logPalette->palNumEntries == 0)
            return nullptr;
        auto p = std::make_unique<PaletteData>();
        p->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
        return p.release();
    });
}

// Corners may come in any order: NormalizeRect swaps crossed edges, so (10, 0, 2, 5) gives the
// same region as (2, 0, 10, 5).
HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return OrNull([&]() -> HRGN {
        auto* r = new RegionData();
        CRect rect(left, top, right, bottom);
        rect.NormalizeRect();
        r->region.SetRect(rect);
        return r;
    });
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return OrNull([&]() -> HRGN {
        auto r = std::make_unique<RegionData>();
        CRect rect(left, top, right, bottom);
        rect.NormalizeRect();
        r->region = netglass::gdi::Region::FromEllipse(rect);
        return r.release();
    });
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

namespace {

// The polygons' region, only within `within` when it is given.
HRGN PolyPolygonRegion(const POINT* points, const int* counts, int polyCount, int mode, const RECT* within)
{
    return OrNull([&]() -> HRGN {
        if (!points || !counts || polyCount < 1 || (mode != ALTERNATE && mode != WINDING))
            return nullptr;
        // The points of all polygons lie one after another, so the counts add up to the length of
        // the array: counts 3 and 4 need 7 points. A negative count is refused, as it would spoil
        // that sum.
        std::size_t total = 0;
        for (int i = 0; i < polyCount; ++i) {
            if (counts[i] < 0)
                return nullptr;
            total += static_cast<std::size_t>(counts[i]);
        }
        const std::span<const POINT> all{points, total};
        const std::span<const int> sizes{counts, static_cast<std::size_t>(polyCount)};
        auto r = std::make_unique<RegionData>();
        r->region = within != nullptr ? netglass::gdi::Region::FromPolygons(all, sizes, mode, *within)
                                      : netglass::gdi::Region::FromPolygons(all, sizes, mode);
        return r.release();
    });
}

}  // namespace

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polyCount, int mode)
{
    return PolyPolygonRegion(points, counts, polyCount, mode, nullptr);
}

// Treats the one polygon as a list of length one, with the address of the count parameter serving
// as the array of counts.
HRGN CreatePolygonRgn(const POINT* points, int count, int mode)
{
    if (count < 1)
        return nullptr;
    return CreatePolyPolygonRgn(points, &count, 1, mode);
}

// Replaces dest's region with the combination, so dest must be an existing region. The result is
// the kind of the new region, or ERROR, in which case dest is unchanged.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    if (!dest || !a || (mode != RGN_COPY && !b) || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // RGN_COPY needs no second source, but Combine takes a reference, so a stands in when b is
    // null.
    dest->region.Combine(a->region, b ? b->region : a->region, mode);
    return dest->region.Kind();
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    if (!region)
        return ERROR;
    region->region.Offset(dx, dy);
    return region->region.Kind();
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    if (!region || !rect)
        return ERROR;
    *rect = region->region.Box();
    return region->region.Kind();
}

BOOL PtInRegion(HRGN region, int x, int y) { return region && region->region.Contains(x, y); }

BOOL RectInRegion(HRGN region, const RECT* rect) { return region && rect && region->region.Intersects(*rect); }

// Two null handles do not count as equal.
BOOL EqualRgn(HRGN a, HRGN b) { return a && b && a->region == b->region; }

// Changes the region in place: the handle stays the same, so whoever holds it sees the new
// rectangle.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    if (!region)
        return FALSE;
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    region->region.SetRect(r);
    return TRUE;
}

// The instance is not used; the name is looked up among the program's resources under the type
// BITMAP.
HBITMAP LoadBitmap(HINSTANCE, LPCSTR name)
{
    return name ? BitmapFromResource(netglass::FindResourceData("BITMAP", name)) : nullptr;
}

HBITMAP LoadBitmap(HINSTANCE, UINT id)
{
    return BitmapFromResource(netglass::FindResourceData("BITMAP", static_cast<int>(id)));
}

// Loads bitmaps and no other image type. LR_LOADFROMFILE decides whether the name is a file path
// or a resource name. The size arguments are not used: the picture keeps its own size.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT flags)
{
    return OrNull([&]() -> HANDLE {
        if (type != IMAGE_BITMAP || !name)
            return nullptr;
        if (!(flags & LR_LOADFROMFILE))
            return LoadBitmap(instance, name);
        DecodedImage img;
        if (!ReadBmpFile(name, img))
            return nullptr;
        return BitmapFromImage(std::move(img));
    });
}

// --- wrappers --------------------------------------------------------------------------------

CGdiObject::~CGdiObject()
{
    // A temporary wrapper does not own its handle. It is destroyed by the record itself, so
    // deleting the handle from here would re-enter a record already being torn down.
    if (m_hObject && !m_temporary)
        DeleteObject();
}

// Makes this wrapper the owner of the handle. It fails for a null handle, which is how a failed
// create call turns into FALSE, and for a wrapper that already holds one.
BOOL CGdiObject::Attach(HGDIOBJ h)
{
    if (m_hObject || !h)
        return FALSE;
    m_hObject = h;
    // The first wrapper to attach is the one FromHandle returns. Stock records are left out
    // because many wrappers may hold the same one at once.
    if (!h->stock && !m_temporary && !h->wrapper)
        h->wrapper = this;
    return TRUE;
}

// Hands the handle back to the caller, who must now delete it. The back link is cleared only if it
// points here, so another wrapper's registration survives.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h && h->wrapper == this)
        h->wrapper = nullptr;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    // Detaching first leaves the flat call no wrapper link to this object to follow.
    HGDIOBJ h = Detach();
    if (!h)
        return FALSE;
    // Nothing of this object may be touched after the handle goes: a temporary wrapper is
    // owned by the record it wraps.
    return ::DeleteObject(h);
}

// No test for a held handle is needed before the lookup: if Attach refuses, the stock record is
// not lost.
BOOL CGdiObject::CreateStockObject(int index)
{
    HGDIOBJ h = GetStockObject(index);
    return h ? Attach(h) : FALSE;
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

// Finds the wrapper for a handle: the registered one if there is one, else a temporary made once
// and kept in the record. Repeated calls thus give the same pointer, which the caller must not
// delete and which dies with the record.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    if (h->wrapper)
        return h->wrapper;
    // Without memory for a wrapper there is none to hand out: the caller sees no object, as
    // for a null handle. Guards that put back a selection as they unwind call this.
    if (!h->temporary)
        h->temporary = OrNull([h] { return MakeWrapper(h); });
    return h->temporary.get();
}

// An object the constructing arguments cannot make stays empty (no handle), which every
// selection and drawing call takes as "nothing selected".
CPen::CPen(int style, int width, COLORREF color) { static_cast<void>(CreatePen(style, width, color)); }
CPen::CPen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    static_cast<void>(CreatePen(style, width, brush, styleCount, styles));
}
BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    // The held handle is tested before creating anything. If Attach were left to refuse, the new
    // pen would have no owner. The other create and load functions of the wrappers follow the same
    // rule.
    return m_hObject ? FALSE : Attach(::CreatePen(style, width, color));
}
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    // Negative values are refused before the casts: a width of -1 would become 4294967295 and end
    // up as a pen 65536 wide.
    if (m_hObject || width < 0 || styleCount < 0)
        return FALSE;
    return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
                                 static_cast<DWORD>(styleCount), styles));
}
BOOL CPen::CreatePenIndirect(const LOGPEN* logPen) { return m_hObject ? FALSE : Attach(::CreatePenIndirect(logPen)); }
int CPen::GetLogPen(LOGPEN* logPen) const { return ::GetObject(m_hObject, sizeof(LOGPEN), logPen); }
CPen* CPen::FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }

CBrush::CBrush(COLORREF color) { static_cast<void>(CreateSolidBrush(color)); }
CBrush::CBrush(int hatch, COLORREF color) { static_cast<void>(CreateHatchBrush(hatch, color)); }
CBrush::CBrush(CBitmap* bitmap) { static_cast<void>(CreatePatternBrush(bitmap)); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return m_hObject ? FALSE : Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    return m_hObject ? FALSE : Attach(::CreateHatchBrush(hatch, color));
}
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    // The pointer is tested before it is dereferenced to get the bitmap's handle.
    return m_hObject || !bitmap ? FALSE : Attach(::CreatePatternBrush(*bitmap));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    return m_hObject ? FALSE : Attach(::CreateBrushIndirect(logBrush));
}
int CBrush::GetLogBrush(LOGBRUSH* logBrush) const { return ::GetObject(m_hObject, sizeof(LOGBRUSH), logBrush); }
CBrush* CBrush::FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    return m_hObject ? FALSE : Attach(::CreateFontIndirect(logFont));
}
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR faceName)
{
    // The initializers follow the field order of LOGFONT, so the two must stay in step. The empty
    // braces zero the face name, which keeps its last byte 0 after the bounded copy below.
    LOGFONT lf{height,    width,   escapement,   orientation,   weight,  italic,         underline,
               strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}
BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName)
{
    // Tenths of a point at 96 dpi, as a character height in pixels.
    const int height = -((pointSize * 96 + 360) / 720);
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, faceName);
}
int CFont::GetLogFont(LOGFONT* logFont) const { return ::GetObject(m_hObject, sizeof(LOGFONT), logFont); }
CFont* CFont::FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return m_hObject ? FALSE : Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return m_hObject ? FALSE : Attach(::CreateCompatibleBitmap(dc, width, height));
}
// The flat function ignores the instance, so null will do.
BOOL CBitmap::LoadBitmap(UINT id) { return m_hObject ? FALSE : Attach(::LoadBitmap(nullptr, id)); }
BOOL CBitmap::LoadBitmap(LPCSTR name) { return m_hObject ? FALSE : Attach(::LoadBitmap(nullptr, name)); }
int CBitmap::GetBitmap(BITMAP* bm) const { return ::GetObject(m_hObject, sizeof(BITMAP), bm); }
CSize CBitmap::GetBitmapDimension() const
{
    // Reads the size in pixels straight from the record, the same numbers GetBitmap reports.
    auto* b = static_cast<BitmapData*>(m_hObject);
    return b ? CSize(b->width, b->height) : CSize();
}
CBitmap* CBitmap::FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette)
{
    return m_hObject ? FALSE : Attach(::CreatePalette(logPalette));
}
int CPalette::GetEntryCount() const
{
    auto* p = static_cast<PaletteData*>(m_hObject);
    return p ? static_cast<int>(p->entries.size()) : 0;
}
UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    auto* p = static_cast<PaletteData*>(m_hObject);
    // A start at or past the end is refused first, since the unsigned subtraction below would wrap
    // around.
    if (!p || !entries || start >= p->entries.size())
        return 0;
    // With 16 entries, a start of 10 and a count of 20, the result is 6 entries.
    const UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size()) - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}
CPalette* CPalette::FromHandle(HPALETTE h) { return static_cast<CPalette*>(CGdiObject::FromHandle(h)); }

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) { return m_hObject ? FALSE : Attach(::CreateRectRgn(l, t, r, b)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return m_hObject ? FALSE : Attach(::CreateRectRgnIndirect(rect)); }
BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b)
{
    return m_hObject ? FALSE : Attach(::CreateEllipticRgn(l, t, r, b));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect)
{
    return m_hObject ? FALSE : Attach(::CreateEllipticRgnIndirect(rect));
}
// Like the plain form, but the ellipse is built within the given rectangle. The box is normalized
// here because this path does not go through the flat function that would do it.
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect, const RECT& within)
{
    if (m_hObject || rect == nullptr)
        return FALSE;
    CRect box(*rect);
    box.NormalizeRect();
    return Attach(OrNull([&]() -> HRGN {
        auto r = std::make_unique<RegionData>();
        r->region = netglass::gdi::Region::FromEllipse(box, within);
        return r.release();
    }));
}
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int mode)
{
    return m_hObject ? FALSE : Attach(::CreatePolygonRgn(points, count, mode));
}
// Goes to the shared helper directly, since the flat calls have no parameter for the limiting
// rectangle.
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int mode, const RECT& within)
{
    if (m_hObject || count < 1)
        return FALSE;
    return Attach(PolyPolygonRegion(points, &count, 1, mode, &within));
}
BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const int* counts, int polyCount, int mode)
{
    return m_hObject ? FALSE : Attach(::CreatePolyPolygonRgn(points, counts, polyCount, mode));
}
// The result goes into this object's own region, which must already have been created; an empty
// wrapper gives ERROR. A null b is accepted for RGN_COPY alone, and CopyRgn relies on that.
int CRgn::CombineRgn(CRgn* a, CRgn* b, int mode)
{
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
}
int CRgn::CopyRgn(CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
void CRgn::SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
void CRgn::SetRectRgn(LPCRECT rect)
{
    // A null rectangle leaves the region as it was.
    if (rect)
        ::SetRectRgn(*this, rect->left, rect->top, rect->right, rect->bottom);
}
int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
int CRgn::OffsetRgn(POINT p) { return ::OffsetRgn(*this, p.x, p.y); }
int CRgn::GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL CRgn::PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
BOOL CRgn::RectInRegion(LPCRECT rect) const { return ::RectInRegion(*this, rect); }
BOOL CRgn::EqualRgn(CRgn* other) const { return other && ::EqualRgn(*this, *other); }
CRgn* CRgn::FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
