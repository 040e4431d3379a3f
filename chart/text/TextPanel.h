#pragma once
// GVGTextPanel: a boxed block of text with an optional heading band along one side. The body
// text is drawn in the title's manner inside the panel; the heading text in a band on top, at
// the bottom, or on the left or right with the text turned by 90 or 270 degrees. Body and
// heading each have their own face, size, flags, alignment and texts per annotation id; every
// line of both is drawn in the title's text colour (the body and heading colours stand in the
// device only until a line is drawn). The band has a fill style of its own. With auto-size on, the drawn panel grows to
// fit its body text while its stored rectangle stays as it was.
//
// Heading positions (GVHeadingPosition):  0 top | 1 left (turned 90 degrees) | 2 right (turned
// 270) | 3 bottom; any other value is laid out and drawn as top. Body and heading alignments are
// GVAlignment codes, as the title's.
//
// Archive record: the title's record, then m_headingStyle (style record) | m_headingTexts
//   m_bodyTexts (list records) | m_layoutPass m_showHeading m_autoSize m_bodyColor
//   m_headingColor m_headingEscapement m_headingSize m_bodySize m_headingFlags m_bodyFlags
//   (4 bytes each) | m_headingFace m_bodyFace | m_headingPosition (4 bytes; read only from
//   records of version 2 or more) | m_bodyAlignment m_headingAlignment (4 bytes each; read
//   only from records of version 3 or more)
#include "chart/data/GraphAnnotation.h"
#include "chart/text/GraphTitle.h"

class GVGTextPanel : public GVGraphTitle {
    DECLARE_SERIAL(GVGTextPanel)
public:
    GVGTextPanel();
    ~GVGTextPanel() override;

    void Serialize(CArchive& ar) override;
    // The texts come from the panel's own lists.
    void UpdateText() override {}
    // A layout pass, then the frame around body and heading band and the drawing pass. The
    // stored rectangle and the draw state are given back on every path; the clip is the
    // chart's, which each part of the frame gives back.
    void Draw(CDC* dc, CWnd* window) override;
    // Body and band filled within the chart's clip.
    void DrawBackground() override;
    // The layout pass or the drawing pass, by m_layoutPass, without the clip; nothing without
    // m_drawEnabled.
    void DrawForeground() override;
    // The body lines in the body alignment.
    void DrawTextLines(CString text, RECT* rect) override;
    // An equal share of the body height per line of the body text (at least two shares).
    int GetFontHeight() override;
    // The body's colour, face, size, flags and alignment, then the heading's (which a line
    // may leave out); the body's colour is the title's text colour as well. Chart exception 10
    // for a group that cannot be read.
    int ReadTemplateParameters(LPCSTR text) override;
    void WriteKeyword(CFile* file) override;
    void WriteParameters(CFile* file) override;

    // The heading lines along the band, turned with the heading font; nothing for an empty text.
    virtual void DrawHeading(CString text, RECT* rect);
    virtual CString GetHeadingText(int id) { return m_headingTexts.GetText(id); }
    virtual void SetHeadingPosition(GVHeadingPosition position) { m_headingPosition = position; }
    virtual GVHeadingPosition GetHeadingPosition() { return m_headingPosition; }
    virtual void SetHeadingColor(COLORREF color) { m_headingColor = color; }
    virtual void SetBodyColor(COLORREF color) { m_bodyColor = color; }
    virtual COLORREF GetHeadingColor() { return m_headingColor; }
    virtual COLORREF GetBodyColor() { return m_bodyColor; }
    virtual GVGraphStyle* GetHeadingStyle() { return &m_headingStyle; }
    // The panel's own heading font of its face, size, flags and the position's escapement.
    virtual void CreateHeadingFont();
    // The band for the heading text at the edge of m_bodyRect that the position names; an
    // empty rectangle without a drawing device.
    virtual RECT* CalcHeadingRect(RECT* out);
    virtual void SetBodyText(CString text, int id) { m_bodyTexts.SetText(id, text); }
    virtual CString GetBodyText(int id) { return m_bodyTexts.GetText(id); }
    virtual void SetHeadingText(CString text, int id) { m_headingTexts.SetText(id, text); }
    virtual void SetBodySize(int size) { m_bodySize = size; }
    virtual int GetBodySize() { return m_bodySize; }
    virtual void SetHeadingSize(int size) { m_headingSize = size; }
    virtual int GetHeadingSize() { return m_headingSize; }
    virtual void SetBodyFlags(int flags) { m_bodyFlags = flags; }
    virtual int GetBodyFlags() { return m_bodyFlags; }
    virtual void SetHeadingFlags(int flags) { m_headingFlags = flags; }
    virtual int GetHeadingFlags() { return m_headingFlags; }
    virtual void SetBodyFace(CString face) { m_bodyFace = face; }
    virtual CString GetBodyFace() { return m_bodyFace; }
    virtual void SetHeadingFace(CString face) { m_headingFace = face; }
    virtual CString GetHeadingFace() { return m_headingFace; }
    virtual BOOL IsHeadingShown() { return m_showHeading; }
    virtual void ShowHeading(BOOL show) { m_showHeading = show; }
    virtual void SetAutoSize(BOOL autoSize) { m_autoSize = autoSize; }
    virtual BOOL GetAutoSize() { return m_autoSize; }
    virtual void SetHeadingAlignment(GVAlignment alignment) { m_headingAlignment = alignment; }
    virtual GVAlignment GetHeadingAlignment() { return m_headingAlignment; }
    virtual void SetBodyAlignment(GVAlignment alignment) { m_bodyAlignment = alignment; }
    virtual GVAlignment GetBodyAlignment() { return m_bodyAlignment; }

    GVHeadingPosition m_headingPosition = GVHeadingPosition::kTop;
    GVAlignment m_bodyAlignment = GVAlignment::kLeft;
    GVAlignment m_headingAlignment = GVAlignment::kLeft;
    RECT m_bodyRect{0, 0, 0, 0};
    RECT m_headingExtent{0, 0, 0, 0};
    GVGraphStyle m_headingStyle;
    RECT m_headingRect{0, 0, 0, 0};
    BOOL m_layoutPass = FALSE;
    COLORREF m_bodyColor = 0;
    COLORREF m_headingColor = 0;
    int m_headingEscapement = 0;
    CFont m_headingFont;
    GVGraphAnnotationList m_headingTexts;
    GVGraphAnnotationList m_bodyTexts;
    RECT m_textRect{0, 0, 0, 0};
    BOOL m_showHeading = TRUE;
    BOOL m_autoSize = TRUE;
    int m_headingSize = 10;
    int m_bodySize = 10;
    int m_headingFlags = 0;
    int m_bodyFlags = 0;
    CString m_headingFace = "Arial";
    CString m_bodyFace = "Arial";

private:
    // The position as laid out: a position without a name as kTop.
    GVHeadingPosition HeadingSide() const;
    bool HeadingShown() const { return m_showHeading != FALSE; }
    void LayoutPass();
    // Grows the body (and moves the band) so that the body text fits, for auto-size.
    void FitBodyText(CDC* dc);
    void DrawingPass();
};
