#pragma once
// GVGraphStyle: the drawing style record embedded in every item, group, chart and component.
//
// m_flags:   31-30 label font size code | 29-28 tag mode | 27-24 label rotation code (x 45 deg)
//            23-20 label anchor | 19-16 label frame shape | 15-12 legend entry style
//            11-8 highlight code | 7-4 label style | 3-0 kind (0 plain, 1 component, 2 data,
//            3 the chart's own style)
// m_options: 31-25 display options | 24 fill image loaded | 7-0 legend mode
// m_typeWord: items and groups: 15-8 symbol source | 7-4 fill colour mode | 3-0 line style;
//            displays: 31-24 axis style | 23-16 graph style
// m_flagWord: display flags; bit 30 the user sizes apply, bit 27 logarithmic value axis,
//            bit 22 hidden group, bit 17 legend symbol without line
// m_frameStyle: 31 image fill | 11-8 fill kind | 7-4 shadow | 3-0 border
//
// Archive record (19 fields; m_changed and m_spareText are not stored):
//   m_typeWord m_flagWord m_options m_frameStyle m_fillColor m_fillColor2 m_lineColor (4 bytes)
//   m_gradientAngle m_sizeZ m_sizeY m_sizeX (8 bytes) m_lineWidth (4 bytes)
//   m_imageName m_name (strings) m_flags m_auxColor (4 bytes)
//   m_viewAngle m_spareValue m_rotation (8 bytes)
#include "core/CString.h"
#include "core/Object.h"

class GVGraphStyle : public CObject {
    DECLARE_SERIAL(GVGraphStyle)
public:
    GVGraphStyle() = default;
    GVGraphStyle(const GVGraphStyle& other) : CObject() { *this = other; }
    GVGraphStyle& operator=(const GVGraphStyle& other)
    {
        if (this != &other) {
            Copy(other);
            m_changed = other.m_changed;
        }
        return *this;
    }
    ~GVGraphStyle() override = default;

    void Serialize(CArchive& ar) override;

    // Copies every field but m_changed, the texts included.
    void Copy(const GVGraphStyle& other);
    // Stores the image name; a different name clears the "image loaded" bit so the fill
    // code loads the new image.
    void SetImageName(LPCSTR name);
    // Sets or clears the logarithmic-axis bit; a change marks the style changed.
    void SetLogFlag(BOOL bLog);

    static constexpr int kKindMask = 0xF;
    static constexpr int kImageLoaded = 0x01000000;  // in m_options
    static constexpr int kLogFlag = 0x08000000;      // in m_flagWord

    int GetKind() const { return m_flags & kKindMask; }
    void SetKind(int kind) { m_flags = (m_flags & ~kKindMask) | (kind & kKindMask); }

    // The fields every drawer reads, each decoded here only:
    //
    //   m_flags     31        12 11      8 7       4 3     0
    //              +-----------+----------+---------+-------+
    //              |    ...    |highlight |  label  | kind  |
    //              +-----------+----------+---------+-------+
    //   m_typeWord  31      16 15         8 7       4 3     0
    //              +----------+------------+---------+-------+
    //   (items)    |   ...    | shape code |  fill   | line  |
    //              +----------+------------+---------+-------+
    //   m_typeWord  31      24 23        16 15                0
    //              +----------+------------+-----------------+
    //   (displays) |   axis   |   graph    |       ...       |
    //              +----------+------------+-----------------+
    //
    // A setter keeps every other bit of its word; a value wider than its field is cut to it.

    // The symbol or shape drawn at an item (0 none).
    int ShapeCode() const { return Field(m_typeWord, kShapeShift, kShapeMask); }
    void SetShapeCode(int code) { SetField(m_typeWord, kShapeShift, kShapeMask, code); }
    // The line kind of an item or group, as a line segment draws it (0 no line).
    int LineKind() const { return Field(m_typeWord, kLineShift, kLineMask); }
    void SetLineKind(int kind) { SetField(m_typeWord, kLineShift, kLineMask, kind); }
    // The highlight code (0 none); pies explode a highlighted slice by it.
    int HighlightCode() const { return Field(m_flags, kHighlightShift, kHighlightMask); }
    void SetHighlightCode(int code) { SetField(m_flags, kHighlightShift, kHighlightMask, code); }
    // The label style: whether a display draws its scales (0 not), which text an item's tag
    // shows, how a label block treats overlapping labels.
    int LabelStyle() const { return Field(m_flags, kLabelShift, kLabelMask); }
    void SetLabelStyle(int labelStyle) { SetField(m_flags, kLabelShift, kLabelMask, labelStyle); }
    // A display's graph style (what it plots) and axis style (what frames it); the parts that
    // serve a display carry its two codes in their own style.
    int GraphStyleCode() const { return Field(m_typeWord, kGraphShift, kCodeMask); }
    void SetGraphStyleCode(int code) { SetField(m_typeWord, kGraphShift, kCodeMask, code); }
    int AxisStyleCode() const { return Field(m_typeWord, kAxisShift, kCodeMask); }
    void SetAxisStyleCode(int code) { SetField(m_typeWord, kAxisShift, kCodeMask, code); }
    // The fill of an item's symbol or shape, kept in place in bits 7-4 (0x10 the automatic
    // colours, 0x20 solid, 0x30 gradient, ...), as the drawers name them.
    int FillKind() const { return m_typeWord & kFillBits; }
    void SetFillKind(int kind) { m_typeWord = (m_typeWord & ~kFillBits) | (kind & kFillBits); }
    // Whether an item sets a fill or line of its own; one that sets neither is drawn in its
    // group's style.
    bool HasOwnFillOrLine() const { return (m_typeWord & kFillAndLineBits) != 0; }
    // Both codes of another style, every other bit kept.
    void TakeStyleCodes(const GVGraphStyle& from)
    {
        SetGraphStyleCode(from.GraphStyleCode());
        SetAxisStyleCode(from.AxisStyleCode());
    }

private:
    static constexpr int kLineShift = 0;
    static constexpr unsigned kLineMask = 0xF;
    static constexpr int kLabelShift = 4;
    static constexpr unsigned kLabelMask = 0xF;
    static constexpr int kShapeShift = 8;
    static constexpr unsigned kShapeMask = 0xFF;
    static constexpr int kHighlightShift = 8;
    static constexpr unsigned kHighlightMask = 0xF;
    static constexpr int kGraphShift = 16;
    static constexpr int kAxisShift = 24;
    static constexpr unsigned kCodeMask = 0xFF;
    static constexpr int kFillBits = 0xF0;
    static constexpr int kFillAndLineBits = 0xFF;

    static int Field(int word, int shift, unsigned mask)
    {
        return static_cast<int>((static_cast<unsigned>(word) >> shift) & mask);
    }
    static void SetField(int& word, int shift, unsigned mask, int value)
    {
        const unsigned bits = static_cast<unsigned>(word) & ~(mask << shift);
        word = static_cast<int>(bits | ((static_cast<unsigned>(value) & mask) << shift));
    }

public:
    BOOL m_changed = FALSE;
    int m_flags = 0x1010;
    COLORREF m_auxColor = 0x808000;
    int m_options = 1;
    double m_sizeY = 1e7;
    double m_sizeZ = 1e7;
    double m_sizeX = 1e7;
    CString m_name;
    int m_typeWord = 0x112;
    int m_flagWord = 0;
    int m_frameStyle = 0x100;
    COLORREF m_lineColor = 0;
    CString m_spareText;
    int m_lineWidth = 1;
    COLORREF m_fillColor = 0xFFFFFF;
    COLORREF m_fillColor2 = 0;
    double m_gradientAngle = 0.0;
    CString m_imageName;
    double m_viewAngle = 30.0;
    double m_spareValue = 0.0;
    double m_rotation = 0.0;
};
