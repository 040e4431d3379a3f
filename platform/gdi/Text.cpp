// Text output: the reference point is placed by the alignment flags along the (possibly
// rotated) baseline, the glyphs are blended in the text colour as grey-scale coverage, and
// the background, underline and strike-out are polygons turned with the text.
#include "gdi/DC.h"

#include "gdi/Angles.h"
#include "gdi/DeviceImpl.h"
#include "gdi/GdiFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace netglass::gdi;

namespace netglass::gdi {

FaceLock::FaceLock(HFONT font) : m_lock(font->mutex)
{
    if (!font->face)
        font->face = FontFace::Create(font->logFont);
    m_face = font->face.get();
}

HFONT DeviceImpl::CurrentFont() const
{
    return state.font ? state.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

namespace {

struct Layout {
    std::vector<char32_t> chars;
    std::vector<int> pens;  // pen position of each character along the baseline
    int width = 0;
};

// Calls each(c, pen) for the characters of text with the pen position of each along the
// baseline (the face's advances, or dx); gives the text's width.
template <typename Each> int WalkText(FontFace& face, std::string_view text, const int* dx, Each each)
{
    std::size_t i = 0;
    std::size_t count = 0;
    std::int64_t pen = 0;
    while (i < text.size() && count < (1u << 20)) {
        const char32_t c = NextCodePoint(text, i);
        each(c, static_cast<int>(pen));
        const int advance = dx ? dx[count] : face.Advance(c);
        ++count;
        pen = std::clamp<std::int64_t>(pen + advance, -kCoordLimit, kCoordLimit);
    }
    return static_cast<int>(pen);
}

Layout LayOut(FontFace& face, std::string_view text, const int* dx)
{
    Layout l;
    l.width = WalkText(face, text, dx, [&l](char32_t c, int pen) {
        l.chars.push_back(c);
        l.pens.push_back(pen);
    });
    return l;
}

// A box in text space: left..right along the baseline, top..bottom down across it.
struct TextBox {
    double left;
    double top;
    double right;
    double bottom;
};

// Where a text's pixels go. Text space: u along the baseline, from the start that the alignment
// gives, v down across it; the device point of (u, v) is ref + (u cos + v sin, -u sin + v cos).
struct TextFrame {
    CPoint ref;
    double ca, sa;
    double u0;  // where the text starts along the baseline
    double v0;  // where the baseline lies below the reference point
    std::pair<double, double> At(double u, double v) const
    {
        return {ref.x + u * ca + v * sa, ref.y - u * sa + v * ca};
    }
    // The text-space box that holds the device box r. With d the offset from ref, u is
    // dx cos - dy sin and v is dx sin + dy cos: each term is least and greatest at an edge.
    TextBox TextSpaceOf(const CRect& r) const
    {
        const double x0 = static_cast<double>(r.left) - ref.x, x1 = static_cast<double>(r.right) - ref.x;
        const double y0 = static_cast<double>(r.top) - ref.y, y1 = static_cast<double>(r.bottom) - ref.y;
        const auto span = [](double a, double b) { return a < b ? std::pair{a, b} : std::pair{b, a}; };
        const auto [uxLow, uxHigh] = span(x0 * ca, x1 * ca);
        const auto [uyLow, uyHigh] = span(-y0 * sa, -y1 * sa);
        const auto [vxLow, vxHigh] = span(x0 * sa, x1 * sa);
        const auto [vyLow, vyHigh] = span(y0 * ca, y1 * ca);
        return {uxLow + uyLow, vxLow + vyLow, uxHigh + uyHigh, vxHigh + vyHigh};
    }
};

// The frame of a text `width` wide at ref, turned by angle (radians), placed by the TA_ flags.
TextFrame PlaceText(CPoint ref, double angle, UINT align, int width, const TEXTMETRIC& tm)
{
    TextFrame f{ref, std::cos(angle), std::sin(angle), 0, 0};
    if ((align & TA_CENTER) == TA_CENTER)
        f.u0 = -(width / 2);
    else if (align & TA_RIGHT)
        f.u0 = -width;
    f.v0 = tm.tmAscent;  // TA_TOP: the baseline lies one ascent below the point
    if ((align & TA_BASELINE) == TA_BASELINE)
        f.v0 = 0;
    else if (align & TA_BOTTOM)
        f.v0 = -tm.tmDescent;
    return f;
}

// Paints one text's parts within the clip of its call: bands of text space (the background,
// underline and strike-out, turned with the text) and the glyphs.
class TextPainter {
public:
    TextPainter(const Surface& surface, const Region& clip, const TextFrame& frame)
        : m_surface(surface), m_clip(clip), m_frame(frame)
    {
    }

    // Fills [ua, ub) x [va, vb) of text space.
    void Band(double ua, double ub, double va, double vb, std::uint32_t color) const
    {
        POINT pts[4];
        const double us[4] = {ua, ub, ub, ua}, vs[4] = {va, va, vb, vb};
        for (int k = 0; k < 4; ++k) {
            const auto [px, py] = m_frame.At(us[k], vs[k]);
            pts[k] = {SaturateCoord(std::llround(px)), SaturateCoord(std::llround(py))};
        }
        const int count = 4;
        SpanList band;
        ScanPolygons({pts, 4}, {&count, 1}, ALTERNATE, m_clip.Box(), band);
        Paint p;
        p.color = color;
        Painter(m_surface, m_clip, p, R2_COPYPEN).Fill(band);
    }

    // Blends each character's glyph, rendered at its pen position on the baseline, in color.
    void Glyphs(FontFace& face, const Layout& l, double angle, std::uint32_t color) const
    {
        const CRect clipBox = m_clip.Box();
        // A glyph whose ink cannot reach the clip is not rendered: a text far larger than the
        // device, or far off it, costs no more than the glyphs it shows. The ink of a glyph
        // lies within the face's glyph box from its pen origin, in text space.
        const TextBox visible = m_frame.TextSpaceOf(clipBox);
        const FontFace::InkBox& reach = face.GlyphInk();
        if (m_frame.v0 + reach.bottom < visible.top || m_frame.v0 + reach.top > visible.bottom)
            return;
        // Only a glyph whose pen lies between these can reach the clip along the baseline.
        const double firstPen = visible.left - reach.right;
        const double lastPen = visible.right - reach.left;
        Paint ink;
        ink.color = color;
        Painter painter(m_surface, m_clip, ink, R2_COPYPEN);
        GlyphImage image;
        for (std::size_t k = 0; k < l.chars.size(); ++k) {
            const double u = m_frame.u0 + l.pens[k];
            if (u < firstPen || u > lastPen)
                continue;
            const FontFace::InkBox own = face.CharInk(l.chars[k]);
            if (own.right < own.left || u + own.right < visible.left || u + own.left > visible.right ||
                m_frame.v0 + own.bottom < visible.top || m_frame.v0 + own.top > visible.bottom)
                continue;
            const auto [ox, oy] = m_frame.At(u, m_frame.v0);
            int baseX = 0, baseY = 0;
            if (!face.Render(l.chars[k], angle, ox, oy, image, baseX, baseY) || image.width <= 0)
                continue;
            const std::int64_t left = static_cast<std::int64_t>(baseX) + image.left;
            const std::int64_t top = static_cast<std::int64_t>(baseY) + image.top;
            if (left >= clipBox.right || left + image.width <= clipBox.left || top >= clipBox.bottom ||
                top + image.height <= clipBox.top)
                continue;
            for (int row = 0; row < image.height; ++row)
                painter.Blend(static_cast<int>(top + row), static_cast<int>(left),
                              image.coverage.data() + static_cast<std::size_t>(row) * image.width, image.width);
        }
    }

private:
    const Surface m_surface;
    const Region& m_clip;
    const TextFrame m_frame;
};

}  // namespace

CSize DeviceImpl::MeasureText(std::string_view text)
{
    FaceLock face(CurrentFont());
    // Only the width is wanted: no layout is kept.
    const int width = WalkText(*face, text, nullptr, [](char32_t, int) {});
    return {width, face->Metrics().tmHeight};
}

BOOL DeviceImpl::DrawText(int x, int y, UINT options, const RECT* rect, std::string_view text, const int* dx)
{
    HFONT font = CurrentFont();
    FaceLock face(font);
    const TEXTMETRIC& tm = face->Metrics();
    const Layout l = LayOut(*face, text, dx);
    const UINT align = state.textAlign;
    if (align & TA_UPDATECP) {
        x = state.position.x;
        y = state.position.y;
    }
    const double angle = font->logFont.lfEscapement / 10.0 * kDegreesToRadians;
    const TextFrame frame = PlaceText(ToDevice(x, y), angle, align, l.width, tm);
    if (align & TA_UPDATECP) {
        state.position.x = SaturateCoord(static_cast<std::int64_t>(std::lround(x + l.width * frame.ca)));
        state.position.y = SaturateCoord(static_cast<std::int64_t>(std::lround(y - l.width * frame.sa)));
    }
    if (!Draws())
        return TRUE;

    // The clip of this call: the device's, and the rectangle for ETO_CLIPPED.
    Region clip = Clip();
    const CRect box = rect ? ToDevice(*rect) : CRect();
    if (rect && (options & ETO_OPAQUE)) {
        Region area(box);
        area.Intersect(clip);
        SpanList fill;
        ScanRegion(area, fill);
        FillSpans(fill, Paint{.color = ToPixel(state.bkColor)}, R2_COPYPEN);
    }
    if (rect && (options & ETO_CLIPPED))
        clip.Intersect(box);
    if (clip.IsEmpty())
        return TRUE;

    const TextPainter paint(GetSurface(), clip, frame);
    const double u0 = frame.u0, u1 = frame.u0 + l.width, v0 = frame.v0;
    if (state.bkMode == OPAQUE && l.width > 0)
        paint.Band(u0, u1, v0 - tm.tmAscent, v0 + tm.tmDescent, ToPixel(state.bkColor));
    const std::uint32_t ink = ToPixel(state.textColor);
    paint.Glyphs(*face, l, angle, ink);
    const int line = face->UnderlineThickness();
    if (font->logFont.lfUnderline && l.width > 0)
        paint.Band(u0, u1, v0 + face->UnderlineOffset(), v0 + face->UnderlineOffset() + line, ink);
    if (font->logFont.lfStrikeOut && l.width > 0)
        paint.Band(u0, u1, v0 + face->StrikeOffset(), v0 + face->StrikeOffset() + line, ink);
    return TRUE;
}

}  // namespace netglass::gdi

// --- CDC -------------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    DeviceImpl& d = *m_impl;
    if (!text || !m_hDC)
        return FALSE;
    const std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    const std::string_view s(text, n);
    d.Record("TextOut", {x, y}, {std::string(s)});
    return d.DrawText(x, y, 0, nullptr, s, nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, LPINT dx)
{
    DeviceImpl& d = *m_impl;
    if (!m_hDC)
        return FALSE;
    const std::string_view s = text ? std::string_view(text, count) : std::string_view();
    if (d.log) {
        const CRect r = rect ? CRect(*rect) : CRect();
        d.Record("ExtTextOut", {x, y, static_cast<int>(options), r.left, r.top, r.right, r.bottom}, {std::string(s)});
    }
    return d.DrawText(x, y, options, rect, s, dx);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    if (!text || !m_hDC)
        return {};
    const std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return m_impl->MeasureText(std::string_view(text, n));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    if (!metrics || !m_hDC)
        return FALSE;
    FaceLock face(m_impl->CurrentFont());
    *metrics = face->Metrics();
    return TRUE;
}

int CDC::GetTextFace(int count, LPSTR out) const
{
    if (!m_hDC)
        return 0;
    FaceLock face(m_impl->CurrentFont());
    const std::string& name = face->FamilyName();
    if (!out || count <= 0)
        return static_cast<int>(name.size()) + 1;
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(count - 1));
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}
