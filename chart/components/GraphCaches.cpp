// The chart's caches of fonts, pens and polygons, its default palette, its colour count and
// the clip stack through which components save and restore the clip of the drawing device.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chart/components/DCSelection.h"
#include "chart/components/DeviceResolution.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphException.h"
#include "chart/polygons/CompiledPolygon.h"
#include "chart/polygons/PolygonText.h"
#include "chart/polygons/StockShape.h"
#include "core/Numeric.h"
#include "core/RegularFile.h"
#include "core/Resource.h"
#include "gdi/DC.h"
#include "gdi/GdiFunctions.h"

namespace {

constexpr int kPolygonError = 19;
constexpr std::uint64_t kMaxPolygonFile = 1 << 20;
constexpr double kPointsToPixels = -0.013888888888888888;
constexpr int kFaceBytes = 30;
// The face a font falls back to when the asked one cannot be made.
constexpr const char* kFallbackFace = "Arial";

// One entry of the clip stack: the clip region that was in force, or none.
class SavedClip : public CObject {
public:
    std::unique_ptr<CRgn> m_region;
};

std::string FontKey(const LOGFONT& lf)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "custom,%ld,%ld,%ld,%ld,%ld,%u,%u,%u,%u,%u,%u,%u,%u,",
                  static_cast<long>(lf.lfHeight), static_cast<long>(lf.lfWidth), static_cast<long>(lf.lfEscapement),
                  static_cast<long>(lf.lfOrientation), static_cast<long>(lf.lfWeight), lf.lfItalic, lf.lfUnderline,
                  lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,
                  lf.lfPitchAndFamily);
    std::string key = buffer;
    key.append(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
    return key;
}

}  // namespace

// --- fonts ---------------------------------------------------------------------------------

HFONT GVGraph::GetFont(LPCSTR face, int height, int flags, int orientation, HDC dc, const LOGFONT* custom)
{
    if (face == nullptr)
        face = "";
    if (height >= 0)
        height = netglass::TruncToInt(static_cast<double>(DeviceCaps(dc, LOGPIXELSY)) * height * kPointsToPixels);
    height = DeviceFontHeight(height);
    std::string key;
    if (custom != nullptr) {
        key = FontKey(*custom);
    } else {
        CString text;
        text.Format("%s,%x,%x,%d", face, static_cast<unsigned>(height), static_cast<unsigned>(flags), orientation);
        key = text.Str();
    }
    if (auto it = m_fontCache.find(key); it != m_fontCache.end())
        return static_cast<HFONT>(*it->second);

    LOGFONT lf{};
    if (custom != nullptr) {
        lf = *custom;
    } else {
        lf.lfHeight = height;
        lf.lfEscapement = lf.lfOrientation = netglass::TruncToInt(orientation * 10.0);
        lf.lfWeight = (flags & 1) ? 700 : 400;
        lf.lfItalic = static_cast<BYTE>(flags & 2);
        lf.lfUnderline = static_cast<BYTE>(flags & 4);
        lf.lfStrikeOut = static_cast<BYTE>(flags & 8);
        lf.lfOutPrecision = 3;
        lf.lfClipPrecision = 2;
        lf.lfQuality = 1;
        std::snprintf(lf.lfFaceName, kFaceBytes + 1, "%s", face);
    }
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&lf)) {
        // A face that cannot be made falls back to the default face; a failure is never
        // kept, so the next request tries again.
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", kFallbackFace);
        font = std::make_unique<CFont>();
        if (!font->CreateFontIndirect(&lf))
            return nullptr;
    }
    const HFONT handle = static_cast<HFONT>(*font);
    m_fontCache.emplace(std::move(key), std::move(font));
    return handle;
}

// --- pens ----------------------------------------------------------------------------------

std::size_t GVGraph::PenKeyHash::operator()(const PenKey& key) const noexcept
{
    const std::uint64_t style = static_cast<std::uint32_t>(key.style);
    const std::uint64_t width = static_cast<std::uint32_t>(key.width);
    return std::hash<std::uint64_t>{}((style << 32 | width) * 0x9E3779B97F4A7C15ull ^ key.color);
}

CPen* GVGraph::GetPen(int style, int width, COLORREF color)
{
    const PenKey key{style, width, color};
    if (auto it = m_penCache.find(key); it != m_penCache.end())
        return it->second.get();
    auto pen = std::make_unique<CPen>(style, width, static_cast<COLORREF>(color));
    // A pen that cannot be made (memory ran out, or no such pen) is not kept: the next request
    // tries again, as for fonts.
    if (pen->GetSafeHandle() == nullptr)
        return nullptr;
    CPen* result = pen.get();
    m_penCache.emplace(key, std::move(pen));
    return result;
}

// --- polygons ------------------------------------------------------------------------------

BOOL GVGraph::GetPolygon(LPCSTR name, LPCSTR type, GVGCompiledPolygon** out, double angle)
{
    if (out != nullptr)
        *out = nullptr;
    if (name == nullptr)
        ThrowGraphException(kPolygonError);
    const std::string_view typeText = type != nullptr ? type : "";
    GVGCompiledPolygon* polygon = nullptr;
    for (const auto& p : m_polygons) {
        if (p->GetName() == name && p->GetResourceType().View() == typeText) {
            polygon = p.get();
            break;
        }
    }
    if (polygon == nullptr && IsStockShapeName(name)) {
        const std::string_view suffix = std::string_view(name).substr(kStockShapePrefix.size());
        auto stock = std::make_unique<GVGCompiledPolygon>(StockShapeType(suffix));
        stock->SetName(name);
        stock->SetResourceType(std::string(typeText).c_str());
        polygon = stock.get();
        m_polygons.push_back(std::move(stock));
    }
    if (polygon == nullptr)
        polygon = LoadPolygon(name, type);
    if (polygon == nullptr)
        return FALSE;
    // Every user gets the plain shape turned by its own angle, whatever the last user left.
    polygon->SetScaleX(1.0);
    polygon->SetScaleY(1.0);
    polygon->SetRotation(angle);
    if (out != nullptr)
        *out = polygon;
    return TRUE;
}

GVGCompiledPolygon* GVGraph::LoadPolygon(LPCSTR name, LPCSTR type)
{
    if (name == nullptr || *name == '\0')
        ThrowGraphException(kPolygonError);
    const std::string_view typeText = type != nullptr ? type : "";
    std::optional<std::vector<PolygonTextPoint>> points;
    const std::span<const unsigned char> resource = netglass::FindResourceData(typeText, name);
    if (!resource.empty()) {
        points = ParsePolygonText(std::string_view(reinterpret_cast<const char*>(resource.data()), resource.size()));
    } else if (const auto file = netglass::ReadRegularFile(name, kMaxPolygonFile)) {
        points = ParsePolygonText(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
    }
    if (!points)
        ThrowGraphException(kPolygonError);
    auto polygon = std::make_unique<GVGCompiledPolygon>();
    for (const PolygonTextPoint& p : *points)
        polygon->AddPoint(p.x, p.y);
    polygon->SetName(name);
    polygon->SetResourceType(std::string(typeText).c_str());
    m_polygons.push_back(std::move(polygon));
    return m_polygons.back().get();
}

// --- palette and colours -------------------------------------------------------------------

void GVGraph::CreateDefaultPalette(CPalette* palette)
{
    if (palette == nullptr || palette->GetSafeHandle() != nullptr)
        return;
    constexpr int kEntries = 256;
    std::vector<unsigned char> block(sizeof(LOGPALETTE) + (kEntries - 1) * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = kEntries;
    PALETTEENTRY* entries = lp->palPalEntry;
    for (int i = 0; i < kEntries; ++i) {
        // A 3-3-2 colour cube: three bits of red, three of green, two of blue.
        entries[i].peRed = static_cast<BYTE>((i & 7) * 255 / 7);
        entries[i].peGreen = static_cast<BYTE>(((i >> 3) & 7) * 255 / 7);
        entries[i].peBlue = static_cast<BYTE>(((i >> 6) & 3) * 255 / 3);
        entries[i].peFlags = 0;
    }
    // A palette that cannot be made leaves the chart drawing in the device's own colours.
    static_cast<void>(palette->CreatePalette(lp));
}

// --- clip stack ----------------------------------------------------------------------------

void GVGraph::SaveClip()
{
    auto entry = std::make_unique<SavedClip>();
    if (m_pDC != nullptr) {
        auto region = std::make_unique<CRgn>();
        if (region->CreateRectRgn(0, 0, 1, 1) && ::GetClipRgn(m_pDC, static_cast<HRGN>(*region)) == 1)
            entry->m_region = std::move(region);
    }
    // The stack owns the entry once it holds it; one it could not make room for goes here.
    m_clipStack.Push(entry.get());
    entry.release();
}

void GVGraph::RestoreClip()
{
    std::unique_ptr<CObject> top(m_clipStack.Pop());
    if (top == nullptr) {
        if (m_pDC != nullptr)
            m_pDC->SelectClipRgn(nullptr);
        return;
    }
    auto* entry = static_cast<SavedClip*>(top.get());
    if (m_pDC == nullptr)
        return;
    // An entry without a region stands for the device without a clip: a clip set since the
    // save is taken off again, so every save and restore pair leaves the clip as it found it.
    if (entry->m_region != nullptr)
        m_pDC->SelectClipRgn(entry->m_region.get(), RGN_COPY);
    else
        m_pDC->SelectClipRgn(nullptr);
}

void GVGraph::ClipToRect(int left, int top, int right, int bottom, int mode)
{
    if (m_pDC == nullptr)
        return;
    CPen nullPen(static_cast<int>(PS_NULL), 1, COLORREF{0});
    GVGSelection select(m_pDC);
    select.Pen(&nullPen);
    m_pDC->BeginPath();
    m_pDC->MoveTo(left, top);
    m_pDC->LineTo(right, top);
    m_pDC->LineTo(right, bottom);
    m_pDC->LineTo(left, bottom);
    m_pDC->CloseFigure();
    m_pDC->EndPath();
    m_pDC->SelectClipPath(mode);
}

void GVGraph::ClipToPolyline(const POINT* points, int count, int mode)
{
    if (m_pDC == nullptr || points == nullptr || count <= 0)
        return;
    CPen nullPen(static_cast<int>(PS_NULL), 1, COLORREF{0});
    GVGSelection select(m_pDC);
    select.Pen(&nullPen);
    m_pDC->BeginPath();
    m_pDC->Polyline(points, count);
    m_pDC->CloseFigure();
    m_pDC->EndPath();
    m_pDC->SelectClipPath(mode);
}
