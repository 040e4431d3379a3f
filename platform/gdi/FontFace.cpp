#include "gdi/FontFace.h"

#include "gdi/GdiObjectData.h"
#include "gdi/GlyphCache.h"
#include "gdi/Spans.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <strings.h>

#ifndef NETGLASS_FONTS_CONF
#define NETGLASS_FONTS_CONF ""
#endif

namespace netglass::gdi {

FontData::FontData() : ObjectData(ObjectKind::Font) {}
FontData::~FontData() = default;

std::string FontsConfPath()
{
    if (const char* env = std::getenv("NETGLASS_FONTS_CONF"); env && *env)
        return env;
    return NETGLASS_FONTS_CONF;
}

char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

namespace {

// The character height em and cell height of a LOGFONT height for a face whose cell is
// `cellRatio` em high.
double EmFor(LONG lfHeight, double cellRatio)
{
    if (lfHeight < 0)
        return std::min<double>(-static_cast<double>(lfHeight), 4096.0);
    if (lfHeight > 0)
        return std::min<double>(lfHeight, 4096.0) / cellRatio;
    return 12.0;
}

// The metrics that follow from the LOGFONT alone, the same for every face.
void SetStyleMetrics(TEXTMETRIC& m, const LOGFONT& lf)
{
    m.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    m.tmItalic = lf.lfItalic ? 1 : 0;
    m.tmUnderlined = lf.lfUnderline ? 1 : 0;
    m.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = '?';
    m.tmBreakChar = ' ';
    m.tmDigitizedAspectX = 96;
    m.tmDigitizedAspectY = 96;
    m.tmCharSet = lf.lfCharSet;
}

// --- the test font ---------------------------------------------------------------------------

class TestFace final : public FontFace {
public:
    explicit TestFace(const LOGFONT& lf)
    {
        const int em = std::max(1, static_cast<int>(std::lround(EmFor(lf.lfHeight, 1.0))));
        m_ascent = (em * 4 + 2) / 5;
        m_advance = lf.lfWidth > 0 ? std::min<int>(lf.lfWidth, 4096) : std::max(1, em / 2);
        m_metrics.tmHeight = em;
        m_metrics.tmAscent = m_ascent;
        m_metrics.tmDescent = em - m_ascent;
        m_metrics.tmAveCharWidth = m_advance;
        m_metrics.tmMaxCharWidth = m_advance;
        SetStyleMetrics(m_metrics, lf);
        m_family = kTestFontName;
        m_underlineOffset = 1;
        m_underlineThickness = 1;
        m_strikeOffset = -m_ascent / 2;
        // The box, and two pixels for the rounding of its turned corners.
        m_ink = InkBox{-2.0, -m_ascent - 2.0, m_advance + 2.0, 2.0};
    }

    int Advance(char32_t) override { return m_advance; }

    bool Render(char32_t c, double angle, double ox, double oy, GlyphImage& image, int& originX, int& originY) override
    {
        originX = static_cast<int>(std::floor(ox));
        originY = static_cast<int>(std::floor(oy));
        image = GlyphImage{};
        if (c == U' ' || m_advance < 2)
            return true;
        const double fx = ox - originX, fy = oy - originY;
        // The box in text space, turned and scanned like any polygon.
        const double ca = std::cos(angle), sa = std::sin(angle);
        const double u[4] = {0, static_cast<double>(m_advance - 1), static_cast<double>(m_advance - 1), 0};
        const double v[4] = {static_cast<double>(-m_ascent), static_cast<double>(-m_ascent), 0, 0};
        POINT pts[4];
        for (int k = 0; k < 4; ++k) {
            pts[k].x = static_cast<LONG>(std::lround(fx + u[k] * ca + v[k] * sa));
            pts[k].y = static_cast<LONG>(std::lround(fy - u[k] * sa + v[k] * ca));
        }
        const int count = 4;
        SpanList spans;
        const RECT limit{-8192, -8192, 8192, 8192};
        ScanPolygons({pts, 4}, {&count, 1}, ALTERNATE, limit, spans);
        if (spans.empty())
            return true;
        int x0 = spans[0].x0, x1 = spans[0].x1, y0 = spans[0].y, y1 = spans[0].y + 1;
        for (const Span& s : spans) {
            x0 = std::min(x0, s.x0);
            x1 = std::max(x1, s.x1);
            y0 = std::min(y0, s.y);
            y1 = std::max(y1, s.y + 1);
        }
        image.left = x0;
        image.top = y0;
        image.width = x1 - x0;
        image.height = y1 - y0;
        image.coverage.assign(static_cast<std::size_t>(image.width) * image.height, 0);
        for (const Span& s : spans)
            std::fill_n(image.coverage.begin() + static_cast<std::ptrdiff_t>((s.y - y0) * image.width + (s.x0 - x0)),
                        s.x1 - s.x0, std::uint8_t{255});
        return true;
    }

private:
    int m_ascent = 0;
    int m_advance = 1;
};

// --- FreeType faces --------------------------------------------------------------------------

struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;
    bool embolden = false;
    bool oblique = false;
};

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The font system's face: closed by the system when its owner goes.
struct FaceClose {
    void operator()(FT_Face face) const;
};
using OpenFace = std::unique_ptr<FT_FaceRec_, FaceClose>;

class FontSystem {
public:
    static FontSystem& Get()
    {
        static FontSystem system;
        return system;
    }

    bool Ready() const { return m_library != nullptr && m_config != nullptr; }

    // The face file for a face name, weight and slant; false when fontconfig finds none.
    bool Match(const std::string& face, int weight, bool italic, FaceFile& out)
    {
        std::lock_guard lock(m_mutex);
        const std::string key = face + '\x1f' + std::to_string(weight >= 600) + std::to_string(italic);
        if (auto it = m_matches.find(key); it != m_matches.end()) {
            out = it->second;
            return !out.path.empty();
        }
        const Pattern pattern = Request(face, weight, italic);
        FcResult result = FcResultNoMatch;
        const Pattern match(FcFontMatch(m_config, pattern.get(), &result));
        const FaceFile file = match ? FileOf(*match, weight, italic) : FaceFile{};
        m_matches[key] = file;
        out = file;
        return !file.path.empty();
    }

    // One number for each face file, size and style as it renders, so that faces that render
    // alike share their cached glyphs. A number is never given twice; when the table is full
    // it starts afresh (a face then gets a new number, and the glyphs kept under its old one
    // age out of the cache).
    std::uint64_t RenderId(const std::string& identity)
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_renderIds.find(identity); it != m_renderIds.end())
            return it->second;
        if (m_renderIds.size() >= kMostRenderIds)
            m_renderIds.clear();
        const std::uint64_t id = ++m_lastRenderId;
        m_renderIds.emplace(identity, id);
        return id;
    }

    // The face of a matched file; null when FreeType cannot open it.
    OpenFace Open(const FaceFile& file)
    {
        std::lock_guard lock(m_mutex);
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, file.path.c_str(), file.index, &face) != 0)
            return nullptr;
        return OpenFace(face);
    }

    void Close(FT_Face face)
    {
        std::lock_guard lock(m_mutex);
        if (m_library)  // at exit the library has already freed its faces
            FT_Done_Face(face);
    }

    ~FontSystem()
    {
        std::lock_guard lock(m_mutex);
        if (m_config)
            FcConfigDestroy(m_config);
        if (m_library)
            FT_Done_FreeType(m_library);
        m_config = nullptr;
        m_library = nullptr;
    }

private:
    FontSystem()
    {
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
        m_config = FcInitLoadConfigAndFonts();
        if (m_config) {
            const std::string conf = FontsConfPath();
            if (!conf.empty())
                FcConfigParseAndLoad(m_config, reinterpret_cast<const FcChar8*>(conf.c_str()), FcFalse);
        }
    }

    // What fontconfig is asked for: a scalable face of the name, weight and slant.
    Pattern Request(const std::string& face, int weight, bool italic) const
    {
        Pattern pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(face.empty() ? "Arial" : face.c_str()));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcConfigSubstitute(m_config, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        return pattern;
    }

    // The file of fontconfig's match, and what the renderer must add to it for the weight and
    // slant asked for; an empty path when the match names no file.
    static FaceFile FileOf(FcPattern& match, int weight, bool italic)
    {
        FaceFile file;
        FcChar8* path = nullptr;
        if (FcPatternGetString(&match, FC_FILE, 0, &path) != FcResultMatch)
            return file;
        file.path = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(&match, FC_INDEX, 0, &file.index);
        FcChar8* family = nullptr;
        if (FcPatternGetString(&match, FC_FAMILY, 0, &family) == FcResultMatch)
            file.family = reinterpret_cast<const char*>(family);
        int gotWeight = FC_WEIGHT_REGULAR, gotSlant = FC_SLANT_ROMAN;
        FcPatternGetInteger(&match, FC_WEIGHT, 0, &gotWeight);
        FcPatternGetInteger(&match, FC_SLANT, 0, &gotSlant);
        // fontconfig marks a regular face asked for in bold for emboldening (and may report the
        // asked weight), so both tell.
        FcBool embolden = FcFalse;
        FcPatternGetBool(&match, FC_EMBOLDEN, 0, &embolden);
        file.embolden = weight >= 600 && (embolden || gotWeight < FC_WEIGHT_DEMIBOLD);
        file.oblique = italic && gotSlant == FC_SLANT_ROMAN;
        return file;
    }

    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    FcConfig* m_config = nullptr;
    std::map<std::string, FaceFile> m_matches;
    static constexpr std::size_t kMostRenderIds = 1024;
    std::map<std::string, std::uint64_t> m_renderIds;
    std::uint64_t m_lastRenderId = 0;
};

void FaceClose::operator()(FT_Face face) const { FontSystem::Get().Close(face); }

constexpr double kSlant = 0.22;  // the shear of the oblique slant, a little more
constexpr double kRounding = 2.0;

// The box that holds every glyph of the face at the size it renders (x and y scale from font
// units), with room for the emboldening (strength in pixels, which widens a glyph), the slant
// and the rasteriser's rounding and hinting.
FontFace::InkBox InkBoxOf(const FT_FaceRec_& face, double xScale, double yScale, FT_Pos strength, bool oblique)
{
    // A face that gives no box of its own is never held to one.
    if (face.bbox.xMax <= face.bbox.xMin || face.bbox.yMax <= face.bbox.yMin) {
        constexpr double kAll = std::numeric_limits<double>::infinity();
        return {-kAll, -kAll, kAll, kAll};
    }
    const double top = face.bbox.yMax * yScale;
    const double bottom = face.bbox.yMin * yScale;
    const double slant = oblique ? kSlant * std::max(std::abs(top), std::abs(bottom)) : 0.0;
    const double grow = static_cast<double>(strength) + kRounding;
    return {face.bbox.xMin * xScale - slant - grow, -top - grow, face.bbox.xMax * xScale + slant + grow,
            -bottom + grow};
}

class FreeTypeFace final : public FontFace {
public:
    FreeTypeFace(OpenFace open, const FaceFile& file, const LOGFONT& lf) : m_face(std::move(open)), m_file(file)
    {
        const FT_Face face = m_face.get();
        m_family = file.family;
        const int upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        double winAscent = face->ascender, winDescent = -face->descender;
        double avgWidth = upem / 2.0;
        if (os2 && os2->version != 0xFFFF) {
            if (os2->usWinAscent + os2->usWinDescent > 0) {
                winAscent = os2->usWinAscent;
                winDescent = os2->usWinDescent;
            }
            if (os2->xAvgCharWidth > 0)
                avgWidth = os2->xAvgCharWidth;
        }
        const double cellRatio = std::max(0.1, (winAscent + winDescent) / upem);
        const double em = EmFor(lf.lfHeight, cellRatio);
        LONG ascent, descent;
        if (lf.lfHeight > 0) {
            const LONG cell = std::min<LONG>(lf.lfHeight, 4096);
            ascent = std::lround(cell * winAscent / (winAscent + winDescent));
            descent = cell - ascent;
        } else {
            ascent = std::lround(winAscent * em / upem);
            descent = std::lround(winDescent * em / upem);
        }
        double xEm = em;
        if (lf.lfWidth > 0) {
            const double natural = avgWidth * em / upem;
            xEm = natural > 0 ? em * std::min<LONG>(lf.lfWidth, 4096) / natural : em;
        }
        const long xSize = std::lround(xEm * 64), ySize = std::lround(em * 64);
        FT_Set_Char_Size(face, xSize, ySize, 72, 72);
        m_strength = m_file.embolden ? std::max<FT_Pos>(32, std::lround(em * 64 / 24)) : 0;
        m_renderId = FontSystem::Get().RenderId(file.path + '\n' + std::to_string(file.index) + ',' +
                                                std::to_string(xSize) + ',' + std::to_string(ySize) + ',' +
                                                std::to_string(m_strength) + ',' + std::to_string(file.oblique));
        m_asciiAdvances.fill(kUnknownAdvance);

        m_metrics.tmAscent = ascent;
        m_metrics.tmDescent = descent;
        m_metrics.tmHeight = ascent + descent;
        m_metrics.tmInternalLeading = std::max<LONG>(0, m_metrics.tmHeight - std::lround(em));
        m_metrics.tmExternalLeading = 0;
        m_metrics.tmAveCharWidth = std::max<LONG>(1, std::lround(avgWidth * xEm / upem));
        m_metrics.tmMaxCharWidth = std::max<LONG>(1, std::lround(face->max_advance_width * xEm / upem));
        SetStyleMetrics(m_metrics, lf);
        m_metrics.tmOverhang = m_file.embolden ? static_cast<LONG>((m_strength + 32) >> 6) : 0;

        const double scale = em / upem;
        m_ink = InkBoxOf(*face, xEm / upem, scale, (m_strength + 63) / 64, m_file.oblique);
        m_underlineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
        m_underlineOffset = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
        if (os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0)
            m_strikeOffset = -static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
        else
            m_strikeOffset = -static_cast<int>(ascent / 3);
    }

    int Advance(char32_t c) override
    {
        // Scale labels are digits and Latin letters: their advances are kept in the face itself,
        // the others' in the shared cache.
        const bool ascii = c < m_asciiAdvances.size();
        if (ascii && m_asciiAdvances[c] != kUnknownAdvance)
            return m_asciiAdvances[c];
        const GlyphKey key{.face = m_renderId, .glyph = c, .advance = true};
        int advance = 0;
        if (!ascii && GlyphCache::Shared().FindAdvance(key, advance))
            return advance;
        if (FT_Load_Glyph(m_face.get(), FT_Get_Char_Index(m_face.get(), c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
            advance = static_cast<int>((m_face->glyph->advance.x + m_strength + 32) >> 6);
        if (ascii)
            m_asciiAdvances[c] = advance;
        else
            GlyphCache::Shared().KeepAdvance(key, advance);
        return advance;
    }

    InkBox CharInk(char32_t c) override
    {
        const bool ascii = c < m_asciiInk.size();
        if (ascii && m_asciiInk[c])
            return *m_asciiInk[c];
        // The glyph's own box from its outline, unrendered, grown as the face's box is for
        // emboldening, slant and rounding; hinting moves an edge by less than the rounding.
        InkBox ink = m_ink;
        if (FT_Load_Glyph(m_face.get(), FT_Get_Char_Index(m_face.get(), c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0 &&
            m_face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_BBox box{};
            FT_Outline_Get_CBox(&m_face->glyph->outline, &box);
            const double top = box.yMax / 64.0;
            const double bottom = box.yMin / 64.0;
            const double slant = m_file.oblique ? kSlant * std::max(std::abs(top), std::abs(bottom)) : 0.0;
            const double grow = static_cast<double>((m_strength + 63) / 64) + kRounding;
            ink = {std::max(m_ink.left, box.xMin / 64.0 - slant - grow), std::max(m_ink.top, -top - grow),
                   std::min(m_ink.right, box.xMax / 64.0 + slant + grow), std::min(m_ink.bottom, -bottom + grow)};
            // A glyph with no ink (a space) has an empty box: it reaches nothing.
            if (box.xMax <= box.xMin || box.yMax <= box.yMin)
                ink = {0.0, 0.0, -1.0, -1.0};
        }
        if (ascii)
            m_asciiInk[c] = ink;
        return ink;
    }

    bool Render(char32_t c, double angle, double ox, double oy, GlyphImage& image, int& originX, int& originY) override
    {
        originX = static_cast<int>(std::floor(ox));
        originY = static_cast<int>(std::floor(oy));
        const double fx = ox - originX, fy = oy - originY;
        // The outline is moved by the fraction in 1/64 pixel: the rounded fraction, with the
        // angle, decides the image.
        const long shiftX = std::lround(fx * 64), shiftY = std::lround(fy * 64);
        const GlyphKey key{.face = m_renderId,
                           .glyph = c,
                           .angle = std::bit_cast<std::uint64_t>(angle),
                           .fractionX = static_cast<int>(shiftX),
                           .fractionY = static_cast<int>(shiftY)};
        if (GlyphCache::Shared().FindImage(key, image))
            return true;
        image = GlyphImage{};
        const FT_Int32 flags = FT_LOAD_NO_BITMAP | (angle == 0.0 ? FT_LOAD_DEFAULT : FT_LOAD_NO_HINTING);
        if (FT_Load_Glyph(m_face.get(), FT_Get_Char_Index(m_face.get(), c), flags) != 0)
            return false;
        FT_GlyphSlot slot = m_face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;
        if (m_strength)
            FT_Outline_EmboldenXY(&slot->outline, m_strength, 0);
        if (m_file.oblique) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // a slant of about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (angle != 0.0) {
            const FT_Fixed ca = std::lround(std::cos(angle) * 65536.0), sa = std::lround(std::sin(angle) * 65536.0);
            FT_Matrix turn{ca, -sa, sa, ca};
            FT_Outline_Transform(&slot->outline, &turn);
        }
        // FreeType's y grows upward.
        FT_Outline_Translate(&slot->outline, shiftX, -shiftY);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return false;
        const FT_Bitmap& bm = slot->bitmap;
        image.left = slot->bitmap_left;
        image.top = -slot->bitmap_top;
        image.width = static_cast<int>(bm.width);
        image.height = static_cast<int>(bm.rows);
        image.coverage.resize(static_cast<std::size_t>(image.width) * image.height);
        for (int y = 0; y < image.height; ++y)
            std::memcpy(image.coverage.data() + static_cast<std::size_t>(y) * image.width,
                        bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, static_cast<std::size_t>(image.width));
        GlyphCache::Shared().KeepImage(key, image);
        return true;
    }

private:
    OpenFace m_face;
    FaceFile m_file;
    FT_Pos m_strength = 0;
    std::uint64_t m_renderId = 0;
    static constexpr int kUnknownAdvance = INT_MIN;
    std::array<int, 128> m_asciiAdvances{};
    std::array<std::optional<InkBox>, 128> m_asciiInk{};
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Create(const LOGFONT& lf)
{
    const std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    if (strcasecmp(face.c_str(), kTestFontName) == 0)
        return std::make_unique<TestFace>(lf);
    FontSystem& system = FontSystem::Get();
    FaceFile file;
    if (system.Ready() && system.Match(face, lf.lfWeight, lf.lfItalic != 0, file))
        if (OpenFace ft = system.Open(file))
            return std::make_unique<FreeTypeFace>(std::move(ft), file, lf);
    return std::make_unique<TestFace>(lf);
}

}  // namespace netglass::gdi
