#pragma once
// GVGraphLabel: a free text anchored at a point, possibly multi-line and rotated, optionally
// inside a frame (box, circle or flash) with a fill, a 3D border and a checkered shadow. Its
// texts are its own annotations: it shows the one whose id is the chart's current annotation
// id. A label inside a label block takes its font, style, text colour, window, chart, draw
// state and font height from the block (its style and font only while m_ownStyle is clear).
//
// Anchor (GVAnchor: the point of the text box at the position; y grows downward):
//     1 ---- 2 ---- 3        0 middle of the left edge     8 (and any other value) centre
//     |             |
//     0      8      4
//     |             |
//     7 ---- 6 ---- 5
//
// Style fields read: the frame shape (GVFrameShape), the border style, shadow code and fill
// kind of the frame word; m_rotation in degrees.
//
// Archive record: the title's record, then m_annotations (list record), m_inBlock,
//   m_quadrantRotation, m_spareFlag, m_ownStyle, m_rightAngle (4 bytes each), m_x, m_y,
//   m_dirCos, m_dirSin (8 bytes each), m_anchor (4 bytes), m_devicePos.x, m_devicePos.y
//   (4 bytes each). The block link is not stored: the block restores it.
#include <memory>
#include <vector>

#include "chart/data/GraphAnnotation.h"
#include "chart/text/GraphTitle.h"

class CRgn;
class CWnd;
class GVGraphLabelBlock;

class GVGraphLabel : public GVGraphTitle {
    DECLARE_SERIAL(GVGraphLabel)
public:
    GVGraphLabel();
    ~GVGraphLabel() override;

    void Serialize(CArchive& ar) override;
    // The text comes from the annotations, not from the chart's text.
    void UpdateText() override {}
    double GetVertMargin() override { return m_vertMargin; }
    double GetHorzMargin() override { return m_horzMargin; }
    double GetElementSize() override { return m_elementSize; }
    // The frame polygon, then background, border, text and shadow, with no clip region
    // selected; m_modified is left as it was.
    void Draw(CDC* dc, CWnd* window) override;
    BOOL IsDrawing() override;
    void DrawBackground() override;
    void DrawBorder() override;
    void DrawForeground() override;
    void DrawShadow() override;
    // The font of the face, the text size and the flags, turned by the style's rotation.
    void CreateFont() override;
    int GetFontHeight() override;
    COLORREF GetTextColor() override;
    // The title part, then position, direction, rotation, anchor and block flag: all seven
    // are taken, or none (the label keeps its values; no error).
    int ReadTemplateParameters(LPCSTR text) override;
    void WriteKeyword(CFile* file) override;
    // The label part and a line per annotation.
    void WriteExtraParameters(CFile* file) override;

    virtual int GetDefaultFontSize() { return 12; }
    virtual void FreeFramePolygon();
    // Rotation, anchor, fill colour, frame and font size from an item's style bits, so that
    // a display can label a data point in the item's manner.
    virtual void SetFromItemStyle(GVGraphStyle* itemStyle);
    // In pixel units the font height, else the element size rounded.
    virtual int GetTextSize();
    virtual void SetTextSize(double size);
    virtual void SetX(double x);
    virtual void SetY(double y);
    virtual void SetPosition(double x, double y);
    virtual CString& GetAnnotation(int id) { return m_annotations.GetText(id); }
    virtual GVGraph* GetGraph();
    // Width and height of the bounding box of the frame polygon's first five points.
    virtual SIZE* GetExtent(SIZE* out);
    virtual CWnd* GetWindow();
    // 0 up, 1 left, 2 right, 3 down; any other value only clears m_rightAngle.
    virtual void SetOffsetDirection(int direction);
    // A region of the frame polygon's first five points; null without a frame polygon.
    [[nodiscard]] virtual std::unique_ptr<CRgn> CreateFrameRegion();
    // Computes the frame polygon into the label's cache and copies its first count points
    // into out (out may be the cache itself).
    virtual void GetFramePolygon(POINT* out, int count);
    // The top-left reference point of the text, turned with the label.
    virtual POINT* GetAnchorPoint(POINT* out);
    virtual POINT* GetDevicePosition(POINT* out);
    // 0-3: 0, 90, 180 or 270 degrees; any other value only clears m_quadrantRotation.
    virtual void SetRotationQuadrant(int quadrant);
    virtual CFont* GetFont();
    virtual GVGraphStyle* GetStyle();
    // The text for the chart's current annotation id (id 1 without a chart).
    virtual void SetAnnotationText(LPCSTR text);
    virtual void AddAnnotation(int id, LPCSTR text) { m_annotations.SetText(id, text ? text : ""); }
    virtual void ReservedLabelHook() {}
    // Called once per edge for border styles 8-15.
    virtual void DrawCustomFrame() {}

    // Direction cosine and sine from degrees; right-angled only for exactly 0, 90, 180, 270.
    void SetOffsetAngle(double degrees);
    // The current text: the annotation of the default annotation id.
    CString& GetCurrentText() { return GetAnnotation(GetDefaultAnnotationId()); }
    // The frame polygon of the last GetFramePolygon, in device pixels.
    const POINT* GetFramePoints() const { return m_framePoints.data(); }
    int GetFramePointCount() const { return m_framePointCount; }
    // Moves the cached frame polygon by (dx, dy).
    void OffsetFramePolygon(int dx, int dy);

    int m_drawMark = 0;
    double m_y = 0.0;
    double m_x = 0.0;
    BOOL m_rightAngle = TRUE;
    BOOL m_quadrantRotation = TRUE;
    int m_spareFlag = 0;
    double m_dirCos = 1.0;
    double m_dirSin = 0.0;
    int m_anchor = GVAnchor::kTopLeft;  // a GVAnchor code, counted round the box
    GVGraphLabelBlock* m_pBlock = nullptr;
    BOOL m_inBlock = FALSE;
    BOOL m_ownStyle = TRUE;
    POINT m_devicePos{0, 0};
    GVGraphAnnotationList m_annotations;

protected:
    // The label belongs to a block that it asks for its settings.
    bool InBlock() const { return m_inBlock && m_pBlock != nullptr; }
    // Draws its own background, border and shadow: outside a block or with its own style.
    bool DrawsOwnFrame() const { return !InBlock() || m_ownStyle; }
    // Recomputes m_devicePos from m_x, m_y and the units while the label is drawing.
    void UpdateDevicePosition();
    // The style's rotation in radians.
    double Rotation();

    std::vector<POINT> m_framePoints;
    int m_framePointCount = 0;
};
