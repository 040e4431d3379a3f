#pragma once
// FontFace: a logical font made real. The face name is matched through fontconfig (with the
// project's fonts.conf loaded on top of the system's: "Arial" is Liberation Sans, the
// Japanese gothic faces are IPA's) and rendered with FreeType as grey-scale coverage.
// "Netglass Test" is the built-in test font: every glyph but the blank is a solid box of a
// fixed advance, so text extents are exact numbers:
//
//   character height em (|lfHeight|, or lfHeight as cell height, 12 for 0)
//   ascent (4 em + 2) / 5, descent em - ascent, no leading
//   advance lfWidth, or em / 2 (at least 1); ink x in [0, advance - 1), y in [-ascent, 0)
#include "gdi/GdiTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace netglass::gdi {

inline constexpr const char* kTestFontName = "Netglass Test";

// Coverage of one glyph; (left, top) is the position of its first pixel relative to the pen
// origin on the baseline, y down.
struct GlyphImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width x height
};

class FontFace {
public:
    virtual ~FontFace() = default;
    // Never null: a face that cannot be found falls back to fontconfig's default sans face,
    // and failing that to the test font.
    static std::unique_ptr<FontFace> Create(const LOGFONT& lf);

    const TEXTMETRIC& Metrics() const { return m_metrics; }
    const std::string& FamilyName() const { return m_family; }
    // Advance of one character along the unrotated baseline, in whole pixels.
    virtual int Advance(char32_t c) = 0;
    // The glyph at pen origin (ox, oy) (fractional device pixels) turned by angle radians
    // counter-clockwise; origin receives the integer pixel the image is relative to.
    virtual bool Render(char32_t c, double angle, double ox, double oy, GlyphImage& image, int& originX,
                        int& originY) = 0;
    // A box that holds every pixel of any glyph's image, in text space (along the baseline and
    // down across it, in pixels) from the glyph's pen origin, whatever the angle it is drawn
    // at: a glyph whose box misses a clip cannot paint in it. Not tight, never too small.
    struct InkBox {
        double left;
        double top;
        double right;
        double bottom;
    };
    const InkBox& GlyphInk() const { return m_ink; }
    // The same for one character: within the face's box, and as tight as the face can tell
    // without rendering it (a face thousands of pixels tall has glyphs megabytes each).
    virtual InkBox CharInk(char32_t) { return m_ink; }
    // Underline and strike-out bands: offset of their top below the baseline and thickness.
    int UnderlineOffset() const { return m_underlineOffset; }
    int UnderlineThickness() const { return m_underlineThickness; }
    int StrikeOffset() const { return m_strikeOffset; }

protected:
    TEXTMETRIC m_metrics{};
    std::string m_family;
    int m_underlineOffset = 1;
    int m_underlineThickness = 1;
    int m_strikeOffset = -3;
    InkBox m_ink{0.0, 0.0, 0.0, 0.0};
};

// Decodes one UTF-8 character at text[i], advancing i; a bad sequence gives U+FFFD and
// skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

// The fontconfig file that the layer loads: $NETGLASS_FONTS_CONF when set, else the one in
// the source tree's res/ folder.
std::string FontsConfPath();

}  // namespace netglass::gdi
