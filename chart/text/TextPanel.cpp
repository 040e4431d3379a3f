/*
 * Draws a body of text lines with an optional heading band along one of its four sides, turned to
 * read upwards or downwards at the left or right. Drawing runs the foreground twice. The layout
 * pass measures the texts, makes the fonts and settles the body, heading and text rectangles; the
 * drawing pass relies on them, so it has to come second. Between them the frame around both parts
 * stands in for the stored rectangle while background, border and shadow are drawn.
 */
#include "chart/text/TextPanel.h"

#include <algorithm>
#include <cstdio>

#include "chart/components/ClipGuard.h"
#include "chart/components/ComponentDraw.h"
#include "chart/components/DeviceResolution.h"
#include "chart/components/ScopeExit.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphException.h"
#include "chart/data/TemplateText.h"
#include "chart/text/TextLines.h"
#include "chart/text/TextState.h"
#include "core/Archive.h"
#include "core/Geometry.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGTextPanel, GVGraphTitle, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kFaceBytes = 30;
// Escapements count tenths of a degree counter-clockwise: 900 makes text read upwards, 2700
// downwards.
constexpr int kTurnedLeft = 900;
constexpr int kTurnedRight = 2700;
constexpr double kPointsPerInch = 72.0;

using netglass::SatAdd;
using netglass::TruncToInt;

void FillRect(GVGraphComponent& c, const RECT& r, GVGraphStyle* style)
{
    POINT corners[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    c.FillPolygon(corners, 5, style, GVFill::kOwn);
}

}  // namespace

GVGTextPanel::GVGTextPanel()
{
    m_kindId = kTextPanel;
    m_headingStyle.SetKind(GVStyleKind::kComponent);
}

GVGTextPanel::~GVGTextPanel() = default;

void GVGTextPanel::Serialize(CArchive& ar)
{
    GVGraphTitle::Serialize(ar);
    m_headingStyle.Serialize(ar);
    m_headingTexts.Serialize(ar);
    m_bodyTexts.Serialize(ar);
    if (ar.IsStoring()) {
        // Loading discards the layout switch, but its place in the record must stay, or the later
        // fields would be read from the wrong bytes.
        ar << m_layoutPass << m_showHeading << m_autoSize << static_cast<UINT>(m_bodyColor)
           << static_cast<UINT>(m_headingColor) << m_headingEscapement << m_headingSize << m_bodySize << m_headingFlags
           << m_bodyFlags;
        ar << m_headingFace << m_bodyFace;
        ar << static_cast<int>(m_headingPosition) << static_cast<int>(m_bodyAlignment)
           << static_cast<int>(m_headingAlignment);
        return;
    }
    UINT bodyColor = 0;
    UINT headingColor = 0;
    ar >> m_layoutPass >> m_showHeading >> m_autoSize >> bodyColor >> headingColor >> m_headingEscapement >>
        m_headingSize >> m_bodySize >> m_headingFlags >> m_bodyFlags;
    m_bodyColor = bodyColor;
    m_headingColor = headingColor;
    ar >> m_headingFace >> m_bodyFace;
    // The layout switch belongs to a draw in progress, never to a stored panel.
    m_layoutPass = FALSE;
    const int version = GetLoadedVersion(ar);
    // Older records end before these fields, so reading them unasked would run into whatever
    // follows; the members then keep the values they had.
    if (version > 1) {
        int position = 0;
        ar >> position;
        m_headingPosition = static_cast<GVHeadingPosition>(position);
    }
    if (version >= 3) {
        int body = 0;
        int heading = 0;
        ar >> body >> heading;
        m_bodyAlignment = static_cast<GVAlignment>(body);
        m_headingAlignment = static_cast<GVAlignment>(heading);
    }
}

// Loading casts the position from a plain integer, so layout and drawing ask here instead of
// reading the member; a code other than left, right or bottom acts as top.
GVHeadingPosition GVGTextPanel::HeadingSide() const
{
    switch (m_headingPosition) {
    case GVHeadingPosition::kLeft:
    case GVHeadingPosition::kRight:
    case GVHeadingPosition::kBottom: return m_headingPosition;
    default: return GVHeadingPosition::kTop;
    }
}

// --- drawing -------------------------------------------------------------------------------

void GVGTextPanel::Draw(CDC* dc, CWnd* window)
{
    // The clip is left as the chart has it: the fills keep it, and the foreground, the border
    // and the shadow each draw without it and give it back.
    const GVGComponentDraw draw(*this, dc, window, GVGComponentDraw::Clip::kKeep);
    // The layout switch and the stored rectangle go back however the draw ends.
    GVGScopeExit state([this, saved = m_rect] {
        m_layoutPass = FALSE;
        m_rect = saved;
    });

    m_layoutPass = TRUE;
    DrawForeground();
    m_layoutPass = FALSE;

    // The frame goes around body and band together; the stored rectangle comes back after.
    const GVHeadingPosition side = HeadingSide();
    RECT heading = m_headingRect;
    if (HeadingShown() && (side == GVHeadingPosition::kTop || side == GVHeadingPosition::kBottom))
        heading.right = m_bodyRect.right;
    CRect frame;
    frame.UnionRect(m_bodyRect, HeadingShown() ? heading : RECT{0, 0, 0, 0});
    m_rect.SetFromDeviceRect(&frame, DrawingDC(), window);

    DrawBackground();
    DrawBorder();
    DrawShadow();
    DrawForeground();
}

void GVGTextPanel::DrawBackground()
{
    // The fills keep the clip they find; the guard gives back whatever a fill selects.
    GVGClipGuard clip(m_graph);
    FillRect(*this, m_bodyRect, &m_style);
    if (HeadingShown()) {
        GVGClipGuard headingClip(m_graph);
        FillRect(*this, m_headingRect, &m_headingStyle);
    }
}

void GVGTextPanel::DrawForeground()
{
    if (!m_drawEnabled)
        return;
    GVGClipGuard clip(m_graph);
    if (CDC* dc = DrawingDC())
        dc->SelectClipRgn(nullptr);
    if (m_layoutPass)
        LayoutPass();
    else
        DrawingPass();
}

// Takes the whole device rectangle as the body and cuts the band off one side. At fixed size, a
// panel {0,0,200,100} with a top heading of 120 by 16 gives the band {0,0,200,16} and the body
// {0,16,200,100}.
void GVGTextPanel::LayoutPass()
{
    CDC* dc = DrawingDC();
    const GVHeadingPosition side = HeadingSide();
    RECT& body = m_bodyRect;
    RECT& heading = m_headingRect;
    body = DeviceRect();
    heading = RECT{0, 0, 0, 0};

    if (HeadingShown()) {
        CalcHeadingRect(&heading);
        m_headingExtent = heading;
        if (m_autoSize) {
            // Margins and edges from an archive may lie anywhere in (or past) the int range.
            const int vertGap = TruncToInt(2 * GetVertMargin());
            const int horzGap = TruncToInt(2 * GetHorzMargin());
            // The gap goes on the edge facing the body, so the outer edge stays put: with a
            // vertical margin of 4, a top band 16 high becomes 24.
            switch (side) {
            case GVHeadingPosition::kTop: heading.bottom = SatAdd(heading.bottom, vertGap); break;
            case GVHeadingPosition::kBottom: heading.top = SatAdd(heading.top, -static_cast<long long>(vertGap)); break;
            case GVHeadingPosition::kLeft: heading.right = SatAdd(heading.right, horzGap); break;
            case GVHeadingPosition::kRight:
                heading.left = SatAdd(heading.left, -static_cast<long long>(horzGap));
                break;
            }
        }
        switch (side) {
        case GVHeadingPosition::kTop: body.top = heading.bottom; break;
        case GVHeadingPosition::kLeft: body.left = heading.right; break;
        case GVHeadingPosition::kRight: body.right = heading.left; break;
        case GVHeadingPosition::kBottom: body.bottom = heading.top; break;
        }
    }

    // The body's settings become the title's, so the inherited measuring and line drawing work in
    // the body font. This must follow the cutting of the band, because an auto-fit height is
    // worked out from the body rectangle, and precede FitBodyText, which measures with m_font.
    SetFont(m_bodySize, m_bodyFlags, m_bodyFace);
    CreateFont();

    m_textRect = body;
    if (HeadingShown() && (side == GVHeadingPosition::kTop || side == GVHeadingPosition::kBottom))
        heading.right = body.right = std::max(heading.right, body.right);

    if (!m_autoSize)
        m_textRect = GetInnerRect(m_textRect);
    else if (dc != nullptr)
        FitBodyText(dc);

    if (HeadingShown() && (side == GVHeadingPosition::kLeft || side == GVHeadingPosition::kRight))
        heading.bottom = body.bottom = std::max(heading.bottom, body.bottom);
}

void GVGTextPanel::FitBodyText(CDC* dc)
{
    const GVHeadingPosition side = HeadingSide();
    RECT& body = m_bodyRect;
    RECT& heading = m_headingRect;
    SIZE text{0, 0};
    {
        GVGTextState measure(dc);
        measure.Font(&m_font);
        GetTextExtent(&text, GetBodyText(GetDefaultAnnotationId()));
    }
    const RECT inner = GetInnerRect(m_textRect);

    if (side == GVHeadingPosition::kBottom) {
        // A panel from an archive may stand at the end of the int range.
        heading.top = SatAdd(heading.top, text.cy);
        // Moving both edges keeps the band's thickness: a band from 84 to 100 and a text 20 high
        // give 104 to 120, and the body then ends at 104.
        heading.bottom = SatAdd(heading.bottom, text.cy);
        body.bottom = heading.top;
        m_textRect = body;
        const std::int64_t room = netglass::RectWidth(GetInnerRect(body));
        if (text.cx > room)
            body.right = netglass::ClampToInt(body.right + (text.cx - room));
        if (HeadingShown())
            heading.right = body.right = std::max(heading.right, body.right);
        m_textRect.right = body.right;
        return;
    }

    // The new bottom is the inner top plus the text and the lower margin: an inner top of 44, a
    // text 60 high and a margin of 4 put it at 108.
    if (text.cy > netglass::RectHeight(m_textRect))
        body.bottom = TruncToInt(static_cast<double>(inner.top) + text.cy + GetVertMargin());
    if (text.cx > netglass::RectWidth(inner)) {
        const std::int64_t grow = text.cx - netglass::RectWidth(inner);
        body.right = SatAdd(body.right, grow);
        // The band is shifted by what the body gained, not widened, so it stays against the body's
        // edge: a text 30 too wide moves a band from 200..220 to 230..250.
        if (side == GVHeadingPosition::kRight) {
            heading.left = SatAdd(heading.left, grow);
            heading.right = SatAdd(heading.right, grow);
        }
    }
    // The text rectangle was copied before the body grew, so it has to be brought up to the final
    // edges; beside a right band it ends where the band begins.
    switch (side) {
    case GVHeadingPosition::kLeft:
        heading.bottom = body.bottom = std::max(heading.bottom, body.bottom);
        m_textRect.right = body.right;
        m_textRect.bottom = body.bottom;
        break;
    case GVHeadingPosition::kRight:
        heading.bottom = body.bottom = std::max(heading.bottom, body.bottom);
        m_textRect.right = heading.left;
        m_textRect.bottom = body.bottom;
        break;
    default:
        if (HeadingShown())
            heading.right = body.right = std::max(heading.right, body.right);
        m_textRect.right = body.right;
        m_textRect.bottom = body.bottom;
        break;
    }
}

void GVGTextPanel::DrawingPass()
{
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    const int id = GetDefaultAnnotationId();
    GVGTextState state(dc);
    dc->SetBkMode(TRANSPARENT);
    state.Font(&m_font);
    // Body and heading colours only stand in the device until a line is drawn: every line
    // takes the title's text colour, which a template sets from the body's group.
    dc->SetTextColor(m_bodyColor);
    DrawTextLines(GetBodyText(id), &m_textRect);
    if (HeadingShown()) {
        if (m_headingFont.GetSafeHandle() != nullptr)
            dc->SelectObject(&m_headingFont);
        dc->SetTextColor(m_headingColor);
        DrawHeading(GetHeadingText(id), &m_headingRect);
    }
}

void GVGTextPanel::DrawTextLines(CString text, RECT* rect)
{
    // The title draws in its own alignment; the body's stands in for it while the body draws.
    const GVAlignment titleAlignment = m_alignment;
    m_alignment = m_bodyAlignment;
    // The alignment belongs to the title's archive record, so the swap must not outlast the call;
    // the guard undoes it even if the drawing throws.
    GVGScopeExit restore([this, titleAlignment] { m_alignment = titleAlignment; });
    GVGraphTitle::DrawTextLines(text, rect);
}

int GVGTextPanel::GetFontHeight()
{
    // Counting at least two lines keeps a single line from filling the whole body: a body 120 high
    // gives -60 for one line and -30 for four.
    const int lines = std::max(2, CountLines(GetBodyText(GetDefaultAnnotationId())));
    return netglass::ClampToInt(-(netglass::RectHeight(m_bodyRect) / lines));
}

// --- the heading ---------------------------------------------------------------------------

void GVGTextPanel::CreateHeadingFont()
{
    m_headingFont.DeleteObject();
    const int dpiY = DeviceCaps(DrawingDC(), LOGPIXELSY);
    LOGFONT lf{};
    // A size of zero or more is in points, a negative one already a pixel height: 12 points at 96
    // dots per inch give 12 * 96 / 72 = 16, passed on as -16.
    lf.lfHeight = DeviceFontHeight(
        m_headingSize >= 0 ? -TruncToInt(static_cast<double>(dpiY) * m_headingSize / kPointsPerInch) : m_headingSize);
    lf.lfWeight = (m_headingFlags & kBold) ? 700 : 400;
    lf.lfItalic = static_cast<BYTE>((m_headingFlags & 2) != 0);
    lf.lfUnderline = static_cast<BYTE>((m_headingFlags & 4) != 0);
    lf.lfStrikeOut = static_cast<BYTE>((m_headingFlags & 8) != 0);
    // Windows' default graphics mode expects both angles to be equal, so that the letters turn
    // with the line.
    lf.lfEscapement = m_headingEscapement;
    lf.lfOrientation = m_headingEscapement;
    std::snprintf(lf.lfFaceName, kFaceBytes + 1, "%s", m_headingFace.GetString());
    // Without a font of its own the heading is measured and drawn in the device's font.
    static_cast<void>(m_headingFont.CreateFontIndirect(&lf));
}

// The angle is set before the font is made, because the font takes it from m_headingEscapement.
// m_bodyRect must still hold the whole panel here, since the strip is laid along its edge; without
// a device the result stays all zero.
RECT* GVGTextPanel::CalcHeadingRect(RECT* out)
{
    *out = RECT{0, 0, 0, 0};
    const GVHeadingPosition side = HeadingSide();
    m_headingEscapement = side == GVHeadingPosition::kLeft    ? kTurnedLeft
                          : side == GVHeadingPosition::kRight ? kTurnedRight
                                                              : 0;
    CreateHeadingFont();
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return out;
    SIZE text{0, 0};
    {
        GVGTextState measure(dc);
        measure.Font(&m_headingFont);
        GetTextExtent(&text, GetHeadingText(GetDefaultAnnotationId()));
    }
    const int dpiX = DeviceCaps(dc, LOGPIXELSX);
    // A missing horizontal resolution counts as square pixels, which avoids a zero divisor here.
    // Extents are measured as if unturned: with k at 1, a side heading of 80 by 16 gives a band 16
    // wide and 80 long.
    const double k = dpiX > 0 ? static_cast<double>(DeviceCaps(dc, LOGPIXELSY)) / dpiX : 1.0;
    const RECT& body = m_bodyRect;
    const int across = TruncToInt(text.cy * k);
    const int along = TruncToInt(text.cx / k);
    // The body stands where an archive put it, up to the ends of the int range.
    switch (side) {
    case GVHeadingPosition::kLeft:
        *out = RECT{body.left, body.top, SatAdd(body.left, across), SatAdd(body.top, along)};
        break;
    case GVHeadingPosition::kRight:
        *out = RECT{SatAdd(body.right, -static_cast<long long>(across)), body.top, body.right, SatAdd(body.top, along)};
        break;
    case GVHeadingPosition::kBottom:
        *out = RECT{body.left, SatAdd(body.bottom, -static_cast<long long>(text.cy)), SatAdd(body.left, text.cx),
                    body.bottom};
        break;
    default: *out = RECT{body.left, body.top, SatAdd(body.left, text.cx), SatAdd(body.top, text.cy)}; break;
    }
    return out;
}

void GVGTextPanel::DrawHeading(CString text, RECT* rect)
{
    CDC* dc = DrawingDC();
    if (text.IsEmpty() || rect == nullptr || dc == nullptr)
        return;
    SIZE total{0, 0};
    GetTextExtent(&total, text);
    // The device call does not break at line feeds, so its height is that of one line, while
    // total.cy covers all of them.
    const int pitch = dc->GetTextExtent(text).cy;
    const GVHeadingPosition side = HeadingSide();
    const int middleX = TruncToInt((static_cast<double>(rect->left) + rect->right) / 2);
    const int middleY = TruncToInt((static_cast<double>(rect->top) + rect->bottom) / 2);

    // Where the first line starts, how each next line moves, and the alignment along the band.
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    UINT align = TA_LEFT;
    if (side == GVHeadingPosition::kLeft || side == GVHeadingPosition::kRight) {
        const bool left = side == GVHeadingPosition::kLeft;
        // Turned letters have their tops to the left in a left band and to the right in a right
        // one, so lines advance in opposite directions. In a band from 0 to 40, two lines of 16
        // start at 4 and 20 on the left, at 36 and 20 on the right.
        x = TruncToInt((static_cast<double>(rect->left) + rect->right + (left ? -total.cy : total.cy)) / 2);
        dx = left ? pitch : -pitch;
        // Text in a left band runs upwards and ends at the top, in a right band downwards and ends
        // at the bottom; TA_RIGHT makes y that end.
        if (m_headingAlignment == GVAlignment::kRight) {
            y = left ? rect->top : rect->bottom;
            align = TA_RIGHT;
        } else if (m_headingAlignment == GVAlignment::kCentre) {
            y = middleY;
            align = TA_CENTER;
        } else {
            y = left ? rect->bottom : rect->top;
        }
    } else {
        // No vertical flag is set in align, so y is the top of a line, and the block is centred by
        // its full height: 32 in a band of 50 starts 9 below its top.
        y = TruncToInt((static_cast<double>(rect->top) + rect->bottom - total.cy) / 2);
        dy = pitch;
        if (m_headingAlignment == GVAlignment::kRight) {
            x = rect->right;
            align = TA_RIGHT;
        } else if (m_headingAlignment == GVAlignment::kCentre) {
            x = middleX;
            align = TA_CENTER;
        } else {
            x = rect->left;
        }
    }
    const UINT savedAlign = dc->GetTextAlign();
    dc->SetTextAlign(align);
    for (const CString& line : SplitTextLines(text)) {
        // The relief follows m_fontFlags, which the layout set from the body's flags, so it
        // applies to the heading as well.
        DrawLine(dc, x, y, line, rect);
        x = TruncToInt(static_cast<double>(x) + dx);
        y = TruncToInt(static_cast<double>(y) + dy);
    }
    dc->SetTextAlign(savedAlign);
}

// --- template part -------------------------------------------------------------------------

int GVGTextPanel::ReadTemplateParameters(LPCSTR text)
{
    // Both groups are scanned into locals before any setter runs, so a line that fails leaves the
    // panel unchanged. A null text is read as empty and fails the first scan.
    GVGTemplateFields fields(text != nullptr ? text : "");
    TitlePart body;
    if (!ScanTitlePart(fields, body))
        ThrowGraphException(GVGraphException::kFontError);
    // A line that gives only the body's group keeps the heading's settings; a group begun
    // must be whole.
    TitlePart heading;
    const GVGTemplateFields afterBody = fields;
    const bool hasHeading = ScanTitlePart(fields, heading);
    if (!hasHeading) {
        // A failed scan may stop anywhere in the text, so reading resumes from the copy; anything
        // but blanks there means a group begun and not finished.
        fields = afterBody;
        fields.SkipBlanks();
        if (!fields.Rest().empty())
            ThrowGraphException(GVGraphException::kFontError);
    }
    SetBodyColor(body.color);
    // Every line is drawn in the title's colour, which the line has no field of its own for:
    // the body's is it. (Face, size, flags and alignment the layout takes from the body's
    // fields, so the title needs no copy of them.)
    SetTextColor(body.color);
    SetBodyFace(body.face.c_str());
    SetBodySize(body.height);
    SetBodyFlags(body.flags);
    SetBodyAlignment(body.alignment);
    if (hasHeading) {
        SetHeadingColor(heading.color);
        SetHeadingFace(heading.face.c_str());
        SetHeadingSize(heading.height);
        SetHeadingFlags(heading.flags);
        SetHeadingAlignment(heading.alignment);
    }
    return static_cast<int>(fields.Consumed());
}

void GVGTextPanel::WriteKeyword(CFile* file) { WriteTemplateText(file, "textpanel "); }

// Both groups are written even when no heading is shown, in the order ReadTemplateParameters scans
// them. The heading's position, its visibility and the auto-size switch have no field in the line.
void GVGTextPanel::WriteParameters(CFile* file)
{
    WriteTemplateText(
        file, TitlePartText(m_bodyColor, m_bodyFace, m_bodySize, m_bodyFlags, m_bodyAlignment) +
                  TitlePartText(m_headingColor, m_headingFace, m_headingSize, m_headingFlags, m_headingAlignment));
}
