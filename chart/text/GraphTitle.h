#pragma once
// GVGraphTitle: a block of text lines drawn inside the component's rectangle in one font, one
// colour and one alignment. It is the base of every text-bearing component (labels, label
// blocks and scales, text panels, legends, displays), which inherit its font handling and its
// line drawing. Unless its text is fixed, a title shows the chart's own annotation of the
// chart's current annotation id, so switching the id switches every title at once.
//
// m_alignment: a GVAlignment, a code without a name standing at the left.
// m_fontFlags:  bit 0 bold | 1 italic | 2 underline | 3 strike-out | 4 auto-fit height |
//               5 embossed | 6 engraved (only when 5 is clear)
//
// Archive record: the component's record, then
//   m_alignment m_textColor m_fontHeight m_fontFlags (4 bytes each) | m_text m_faceName |
//   m_fixedText (4 bytes; read only from records of version 3 or more)
#include <string>

#include "chart/components/GraphComponent.h"
#include "chart/data/StyleCodes.h"
#include "core/CString.h"
#include "gdi/Font.h"

class GVGTemplateFields;

class GVGraphTitle : public GVGraphComponent {
    DECLARE_SERIAL(GVGraphTitle)
public:
    static constexpr int kBold = 0x01;
    static constexpr int kAutoFit = 0x10;
    static constexpr int kEmbossed = 0x20;
    static constexpr int kEngraved = 0x40;

    GVGraphTitle();
    // Gives the borrowed font back to the chart's cache (an auto-fit font is the title's own).
    ~GVGraphTitle() override;

    void Serialize(CArchive& ar) override;
    // Takes the chart's annotation of its current id, unless the text is fixed.
    void UpdateText() override;
    void DrawForeground() override;
    // The title part of a template line: text colour, face, height, font flags, alignment.
    // Chart exception 10 when fewer than the seven fields can be read.
    int ReadTemplateParameters(LPCSTR text) override;
    void WriteKeyword(CFile* file) override;
    void WriteParameters(CFile* file) override;

    // A font for the face, height and flags from the chart's font cache. An auto-fitting title
    // makes its own font of the fitted height instead, so that the cache does not gain one
    // entry for every size a text was ever fitted to.
    virtual void CreateFont();
    // 0 for an empty or null text, else 1 + the number of line feeds.
    virtual int CountLines(LPCSTR text);
    // Draws the lines of text centred vertically in rect, each clipped to rect.
    virtual void DrawTextLines(CString text, RECT* rect);
    virtual void DrawTextInRect(CString text, const RECT* rect);
    // The height that makes the text just fill the inner rectangle, as a negative pixel
    // height; never smaller than 3 screen pixels; -20 for a text without extent.
    virtual int GetFontHeight();
    virtual void SetFontChanged(BOOL changed) { m_fontChanged = changed; }
    // Widest line and number of lines times the line height, measured with the font selected
    // in the chart's drawing device; (0, 0) for an empty text or without a device.
    virtual SIZE* GetTextExtent(SIZE* out, LPCSTR text);
    virtual COLORREF GetTextColor() { return m_textColor; }
    virtual void SetFaceName(LPCSTR face) { m_faceName = face; }
    virtual void SetFaceName(const CString& face) { m_faceName = face; }
    virtual CString& GetFaceName() { return m_faceName; }
    // Sets height, flags and face and marks the font for re-creation; TRUE.
    virtual BOOL SetFont(int height, int flags, CString face);
    // An empty or null text is kept as a single blank.
    virtual void SetText(LPCSTR text, GVAlignment alignment);
    virtual void SetTextColor(COLORREF color) { m_textColor = color; }

    // The auto-fit height when auto-fit is on, else the stored height.
    int GetTextHeight();

    GVAlignment m_alignment = GVAlignment::kCentre;
    CString m_text;
    CFont m_font;
    COLORREF m_textColor = 0;
    BOOL m_fontChanged = TRUE;
    int m_fontHeight = 10;
    int m_fontFlags = 0;
    CString m_faceName = "Arial";
    BOOL m_fixedText = FALSE;
    const LOGFONT* m_pCustomFont = nullptr;

protected:
    // One title part of a template line.
    struct TitlePart {
        COLORREF color = 0;
        std::string face;
        int height = 0;
        int flags = 0;
        GVAlignment alignment = GVAlignment::kLeft;
    };
    // A title part from fields; false, with fields wherever the scan stopped, when it cannot
    // be read whole or its face is empty.
    static bool ScanTitlePart(GVGTemplateFields& fields, TitlePart& out);
    // The title part read from fields into the title; chart exception 10 when it cannot be read.
    void ReadTitlePart(GVGTemplateFields& fields);
    // The text of a title part: colour, quoted face, height, flags, alignment.
    static std::string TitlePartText(COLORREF color, const CString& face, int height, int flags, GVAlignment alignment);
    // Makes the font anew when it may be stale: after a change, for text that fits itself to
    // its box, and on every band of a print, where the font stays marked for the next band.
    void RefreshStaleFont(BOOL printing);
    // Lets go of m_font: a cached handle is detached, an own one deleted.
    void ReleaseFont();
    // m_font takes a font handle of the chart's cache without owning it.
    void BorrowFont(HFONT font);
    // Draws one line at (x, y) with the embossed or engraved relief of m_fontFlags, then in
    // the text colour; clip null draws unclipped.
    void DrawLine(CDC* dc, int x, int y, const CString& line, const RECT* clip);
    // The device the title draws and measures on.
    CDC* TextDC() const { return DrawingDC(); }

    // m_font holds a font the title made itself (auto-fit) rather than one of the cache.
    bool m_ownsFont = false;
};
