/*
 * Holds a chart title's text, face, height and flags and paints the text in the component's inner
 * rectangle. A draw first pulls the current text from the chart, then renews the font if it is
 * stale, then splits the text into lines and places them. The order matters because a fitted font
 * height is measured from the text. The font handle is either borrowed from the chart or the
 * title's own, and m_ownsFont decides how it is let go. The same settings travel through the
 * archive and through a template line, whose fields are scanned and written in one fixed order.
 */
#include "chart/text/GraphTitle.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "chart/components/DeviceResolution.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphException.h"
#include "chart/data/TemplateText.h"
#include "chart/text/TextLines.h"
#include "chart/text/TextState.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGraphTitle, GVGraphComponent, VERSIONABLE_SCHEMA | 1)

namespace {

using netglass::SatAdd;

constexpr int kTitleKind = 53529;
// Trial height in pixels for GetFontHeight, which multiplies its fit ratio by the same 10; the two
// must change together.
constexpr int kMeasureHeight = -10;
constexpr int kEmptyFitHeight = -20;
constexpr int kMinimumScreenPixels = 3;
// With the terminator this makes 31 bytes, which fits the 32 characters of lfFaceName; a longer
// face is cut in a fitted font.
constexpr int kFaceBytes = 30;
constexpr COLORREF kReliefLight = 0xFFFFFF;
constexpr COLORREF kReliefDark = 0x000000;
constexpr std::size_t kTemplateFaceBytes = 63;

}  // namespace

GVGraphTitle::GVGraphTitle() { m_kindId = kTitleKind; }

// A borrowed handle must be detached before m_font's own destructor runs, as that would delete a
// font the chart still hands out.
GVGraphTitle::~GVGraphTitle() { ReleaseFont(); }

void GVGraphTitle::RefreshStaleFont(BOOL printing)
{
    // A print always rebuilds the font and leaves m_fontChanged set, so that the next screen draw
    // replaces the printer's font with one for the screen.
    if (printing || m_modified || (m_fontFlags & kAutoFit))
        m_fontChanged = TRUE;
    if (m_fontChanged) {
        CreateFont();
        if (!printing)
            m_fontChanged = FALSE;
    }
}

// Deletes an owned font but merely detaches a borrowed one. Afterwards m_font is empty and counts
// as not owned, so a second call does no harm.
void GVGraphTitle::ReleaseFont()
{
    if (m_ownsFont)
        m_font.DeleteObject();
    else
        m_font.Detach();
    m_ownsFont = false;
}

void GVGraphTitle::BorrowFont(HFONT font)
{
    ReleaseFont();
    m_font.Attach(reinterpret_cast<HGDIOBJ>(font));
}

void GVGraphTitle::Serialize(CArchive& ar)
{
    GVGraphComponent::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_alignment) << static_cast<UINT>(m_textColor) << m_fontHeight << m_fontFlags;
        ar << m_text << m_faceName;
        ar << m_fixedText;
        return;
    }
    int alignment = 0;
    UINT color = 0;
    ar >> alignment >> color >> m_fontHeight >> m_fontFlags;
    m_alignment = static_cast<GVAlignment>(alignment);
    m_textColor = color;
    ar >> m_text >> m_faceName;
    m_fontChanged = TRUE;
    // Records below version 3 end before this field; reading it regardless would eat into whatever
    // follows. m_fixedText then keeps its value.
    if (GetLoadedVersion(ar) >= 3)
        ar >> m_fixedText;
}

void GVGraphTitle::UpdateText()
{
    if (m_fixedText || m_graph == nullptr)
        return;
    SetText(m_graph->GetGraphAnnotation(m_graph->GetAnnotationId()), m_alignment);
}

int GVGraphTitle::GetTextHeight() { return (m_fontFlags & kAutoFit) ? GetFontHeight() : m_fontHeight; }

void GVGraphTitle::CreateFont()
{
    ReleaseFont();
    CDC* dc = TextDC();
    if (m_graph == nullptr)
        return;
    // A custom font is borrowed even under auto-fit; GetTextHeight still supplies the fitted
    // height in that case.
    if ((m_fontFlags & kAutoFit) == 0 || m_pCustomFont != nullptr) {
        BorrowFont(m_graph->GetFont(m_faceName, GetTextHeight(), m_fontFlags, 0, AttributeDC(dc), m_pCustomFont));
        return;
    }
    // The fitted height changes with the text and the rectangle; the font of that height is
    // the title's own, built as the cache builds its fonts (a negative height is in pixels).
    LOGFONT lf{};
    lf.lfHeight = DeviceFontHeight(GetFontHeight());
    lf.lfWeight = (m_fontFlags & kBold) ? 700 : 400;
    lf.lfItalic = static_cast<BYTE>(m_fontFlags & 2);
    lf.lfUnderline = static_cast<BYTE>(m_fontFlags & 4);
    lf.lfStrikeOut = static_cast<BYTE>(m_fontFlags & 8);
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    std::snprintf(lf.lfFaceName, kFaceBytes + 1, "%s", m_faceName.GetString());
    m_ownsFont = m_font.CreateFontIndirect(&lf) != FALSE;
}

// A trailing newline counts as opening one more line: "a\nb\n" gives 3.
int GVGraphTitle::CountLines(LPCSTR text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    return 1 + static_cast<int>(std::count(text, text + std::char_traits<char>::length(text), '\n'));
}

SIZE* GVGraphTitle::GetTextExtent(SIZE* out, LPCSTR text)
{
    *out = SIZE{0, 0};
    CDC* dc = TextDC();
    if (text == nullptr || *text == '\0' || dc == nullptr)
        return out;
    // The device call does not break at newlines, so the height of the whole string is that of a
    // single line. Three lines of 12 give a height of 36, while the width is that of the widest
    // line.
    const int lineHeight = dc->GetTextExtent(text).cy;
    const std::vector<CString> lines = SplitTextLines(text);
    for (const CString& line : lines)
        out->cx = std::max<LONG>(out->cx, dc->GetTextExtent(line).cx);
    out->cy = netglass::TruncToInt(static_cast<double>(lines.size()) * lineHeight);
    return out;
}

// Relief is three passes: a light copy shifted one way, a dark copy shifted the other way, then
// the text on top. Engraving swaps the shifts, and embossing wins when both flags are set.
void GVGraphTitle::DrawLine(CDC* dc, int x, int y, const CString& line, const RECT* clip)
{
    const UINT options = clip != nullptr ? ETO_CLIPPED : 0;
    const UINT length = static_cast<UINT>(line.GetLength());
    int d = 0;
    if (m_fontFlags & kEmbossed)
        d = 1;
    else if (m_fontFlags & kEngraved)
        d = -1;
    if (d != 0) {
        const int dx = netglass::TruncToInt((GetScaleX(m_dc) + 0.5) * d);
        const int dy = netglass::TruncToInt((GetScaleY(m_dc) + 0.5) * d);
        // The line may stand at the end of the int range (a rectangle far beyond the device).
        dc->SetTextColor(kReliefLight);
        dc->ExtTextOut(SatAdd(x, dx), SatAdd(y, dy), options, clip, line, length, nullptr);
        dc->SetTextColor(kReliefDark);
        dc->ExtTextOut(SatAdd(x, -std::int64_t{dx}), SatAdd(y, -std::int64_t{dy}), options, clip, line, length,
                       nullptr);
    }
    // Asked through the virtual getter, so a derived class can supply another colour than
    // m_textColor.
    dc->SetTextColor(GetTextColor());
    dc->ExtTextOut(x, y, options, clip, line, length, nullptr);
}

void GVGraphTitle::DrawTextLines(CString text, RECT* rect)
{
    CDC* dc = TextDC();
    if (text.IsEmpty() || dc == nullptr || rect == nullptr)
        return;
    SIZE total{0, 0};
    GetTextExtent(&total, text);
    // Needs the drawing font already selected, since the pitch and the total height are measured
    // with it. For a rectangle from 100 to 200 and three lines of 12, the first line starts at
    // (100 - 36) / 2 + 100 - 1 = 131, the next at 143 and 155. Text taller than the rectangle
    // starts above it and is clipped.
    const int pitch = dc->GetTextExtent(text).cy;
    // A rectangle from a template may reach beyond what an int holds, or be upside down.
    int y = netglass::ClampToInt((static_cast<long long>(rect->bottom) - rect->top - total.cy) / 2 + rect->top - 1);
    const UINT savedAlign = dc->GetTextAlign();
    for (const CString& line : SplitTextLines(text)) {
        int x = rect->left;
        UINT align = TA_LEFT;
        if (m_alignment == GVAlignment::kRight) {
            x = rect->right;
            align = TA_RIGHT;
        } else if (m_alignment == GVAlignment::kCentre) {
            x = netglass::TruncToInt((static_cast<double>(rect->left) + rect->right) / 2);
            align = TA_CENTER;
        }
        dc->SetTextAlign(align);
        DrawLine(dc, x, y, line, rect);
        y = netglass::TruncToInt(static_cast<double>(y) + pitch);
    }
    dc->SetTextAlign(savedAlign);
}

void GVGraphTitle::DrawTextInRect(CString text, const RECT* rect)
{
    if (rect == nullptr)
        return;
    RECT copy = *rect;
    DrawTextLines(text, &copy);
}

// Measures the text at the trial height and scales by the tighter ratio. A text of 50 by 12 in a
// rectangle of 200 by 60 gives min(4, 5) = 4, hence -40; the minus sign marks pixels.
int GVGraphTitle::GetFontHeight()
{
    CDC* dc = TextDC();
    if (m_graph == nullptr || dc == nullptr)
        return kEmptyFitHeight;
    SIZE extent{0, 0};
    {
        CFont measure;
        measure.Attach(reinterpret_cast<HGDIOBJ>(
            m_graph->GetFont(m_faceName, kMeasureHeight, m_fontFlags, 0, AttributeDC(dc), m_pCustomFont)));
        CFont* previous = dc->SelectObject(&measure);
        GetTextExtent(&extent, m_text);
        if (previous != nullptr)
            dc->SelectObject(previous);
        // The handle belongs to the chart, so it is deselected and detached before measure goes
        // out of scope and would delete it.
        measure.Detach();
    }
    if (extent.cx == 0 || extent.cy == 0)
        return kEmptyFitHeight;
    const RECT inner = GetInnerRect(DeviceRect());
    const double w = static_cast<double>(netglass::RectWidth(inner));
    const double h = static_cast<double>(netglass::RectHeight(inner));
    const double r = std::min(w / extent.cx, h / extent.cy);
    const double scaleY = GetScaleY(m_dc);
    if (r * 10 >= kMinimumScreenPixels * scaleY)
        return -netglass::TruncToInt(r * 10);
    return -netglass::TruncToInt(kMinimumScreenPixels * scaleY);
}

BOOL GVGraphTitle::SetFont(int height, int flags, CString face)
{
    m_fontHeight = height;
    m_fontFlags = flags;
    m_faceName = face;
    m_fontChanged = TRUE;
    return TRUE;
}

// An empty text becomes one space, so m_text still has an extent to measure. The font is not
// marked stale: only a fitted height depends on the text, and auto-fit renews the font on every
// draw.
void GVGraphTitle::SetText(LPCSTR text, GVAlignment alignment)
{
    m_text = (text == nullptr || *text == '\0') ? " " : text;
    m_alignment = alignment;
}

void GVGraphTitle::DrawForeground()
{
    if (!m_drawEnabled)
        return;
    UpdateText();
    CDC* dc = TextDC();
    if (dc == nullptr)
        return;
    const BOOL printing = dc->IsPrinting();
    RefreshStaleFont(printing);
    GVGTextState state(dc);
    // Selected only after the refresh, which may have replaced the handle in m_font.
    state.Font(&m_font);
    dc->SetTextColor(m_textColor);
    dc->SetBkMode(TRANSPARENT);
    RECT inner = GetInnerRect(DeviceRect());
    DrawTextLines(m_text, &inner);
}

// --- template part -------------------------------------------------------------------------

bool GVGraphTitle::ScanTitlePart(GVGTemplateFields& fields, TitlePart& out)
{
    // A face is at least one character: the format's face field never matched an empty name,
    // so "" fails the part. (An empty picture name is another field, and stays readable.)
    int alignment = 0;
    // Must keep the field order of TitlePartText. On failure out may be partly filled, so the
    // caller has to discard it.
    if (!(fields.Color(out.color) && fields.Quoted(out.face, kTemplateFaceBytes) && !out.face.empty() &&
          fields.Int(out.height) && fields.Int(out.flags) && fields.Int(alignment)))
        return false;
    out.alignment = static_cast<GVAlignment>(alignment);
    return true;
}

void GVGraphTitle::ReadTitlePart(GVGTemplateFields& fields)
{
    // Scanned into a local first, so a malformed part raises the font error with the title
    // unchanged.
    TitlePart part;
    if (!ScanTitlePart(fields, part))
        ThrowGraphException(GVGraphException::kFontError);
    SetText("", part.alignment);
    SetTextColor(part.color);
    SetFont(part.height, part.flags, part.face.c_str());
}

int GVGraphTitle::ReadTemplateParameters(LPCSTR text)
{
    GVGTemplateFields fields(text != nullptr ? text : "");
    ReadTitlePart(fields);
    // The count of characters used lets a derived class go on with its own fields behind the title
    // part.
    return static_cast<int>(fields.Consumed());
}

// After the colour, face Serif with height 12, flags 1 and alignment 0 becomes "Serif" 12 1 0,
// with a closing space to part it from fields a derived class appends.
std::string GVGraphTitle::TitlePartText(COLORREF color, const CString& face, int height, int flags,
                                        GVAlignment alignment)
{
    CString text;
    text.Format("\"%s\" %d %d %d ", face.GetString(), height, flags, static_cast<int>(alignment));
    return FormatTemplateColor(color) + text.Str();
}

void GVGraphTitle::WriteKeyword(CFile* file) { WriteTemplateText(file, "title "); }

void GVGraphTitle::WriteParameters(CFile* file)
{
    WriteTemplateText(file, TitlePartText(m_textColor, m_faceName, m_fontHeight, m_fontFlags, m_alignment));
}
