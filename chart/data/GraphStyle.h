#pragma once
// GVGraphStyle: the drawing style record embedded in every item, group, chart and component.
//
// m_flags:   31-30 label size code | 29-28 tag mode | 27-24 rotation code (x 45 deg)
//            23-20 anchor | 19-16 label frame shape | 15-12 legend entry style
//            11-8 highlight code | 7-4 label style | 3-0 kind (GVStyleKind)
// m_options: 31-25 display options | 24 fill image loaded | 7-0 legend mode
// m_typeWord: items and groups: 15-8 shape code | 7-4 fill kind | 3-0 line kind;
//            displays: 31-24 axis style | 23-16 graph style
// m_flagWord: display flags; bit 30 the user sizes apply, bit 27 logarithmic value axis,
//            bit 22 hidden group, bit 17 legend symbol without line
// m_frameStyle: 31 stretched picture fill | 11-8 fill kind | 7-4 shadow | 3-0 border
//
// Every field is read and written through the accessors below, and every value a field
// holds has its name in StyleCodes.h (the display codes and flags in DisplayCodes.h): no
// other file masks or shifts a style word.
//
// Archive record (19 fields; m_changed and m_spareText are not stored):
//   m_typeWord m_flagWord m_options m_frameStyle m_fillColor m_fillColor2 m_lineColor (4 bytes)
//   m_gradientAngle m_sizeZ m_sizeY m_sizeX (8 bytes) m_lineWidth (4 bytes)
//   m_imageName m_name (strings) m_flags m_auxColor (4 bytes)
//   m_viewAngle m_spareValue m_rotation (8 bytes)
#include "chart/data/DisplayCodes.h"
#include "chart/data/StyleCodes.h"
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

    static constexpr int kImageLoaded = 0x01000000;                      // in m_options
    static constexpr int kLogFlag = 0x08000000;                          // in m_flagWord
    static constexpr int kStretchImage = static_cast<int>(0x80000000u);  // in m_frameStyle

    // Whose style this is.
    GVStyleKind GetKind() const { return CodeField<GVStyleKind>(m_flags, kKindShift, kKindMask); }
    void SetKind(GVStyleKind kind) { SetCodeField(m_flags, kKindShift, kKindMask, kind); }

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

    // The symbol or shape drawn at an item.
    GVShape ShapeCode() const { return CodeField<GVShape>(m_typeWord, kShapeShift, kShapeMask); }
    void SetShapeCode(GVShape code) { SetCodeField(m_typeWord, kShapeShift, kShapeMask, code); }
    // The line kind of an item or group, as a line segment draws it.
    GVLineKind LineKind() const { return CodeField<GVLineKind>(m_typeWord, kLineShift, kLineMask); }
    void SetLineKind(GVLineKind kind) { SetCodeField(m_typeWord, kLineShift, kLineMask, kind); }
    // The highlight code (GVHighlight); pies pull a highlighted slice out by it.
    GVHighlight HighlightCode() const { return CodeField<GVHighlight>(m_flags, kHighlightShift, kHighlightMask); }
    void SetHighlightCode(GVHighlight code) { SetCodeField(m_flags, kHighlightShift, kHighlightMask, code); }
    // The label style (GVLabelStyle): whether a display draws its scales, which text an item's
    // tag and pie label show, how a label block treats overlapping labels.
    GVLabelStyle LabelStyle() const { return CodeField<GVLabelStyle>(m_flags, kLabelShift, kLabelMask); }
    void SetLabelStyle(GVLabelStyle labelStyle) { SetCodeField(m_flags, kLabelShift, kLabelMask, labelStyle); }
    // A display's graph style (what it plots) and axis style (what frames it); the parts that
    // serve a display carry its two codes in their own style.
    int GraphStyleCode() const { return Field(m_typeWord, kGraphShift, kCodeMask); }
    void SetGraphStyleCode(int code) { SetField(m_typeWord, kGraphShift, kCodeMask, code); }
    int AxisStyleCode() const { return Field(m_typeWord, kAxisShift, kCodeMask); }
    void SetAxisStyleCode(int code) { SetField(m_typeWord, kAxisShift, kCodeMask, code); }
    // The fill of an item's symbol or shape, kept in place in bits 7-4 (GVFill::kItemAutomatic,
    // kItemSolid, ...), as the fill engine takes it.
    GVFill FillKind() const { return static_cast<GVFill>(m_typeWord & kFillBits); }
    void SetFillKind(GVFill kind) { m_typeWord = (m_typeWord & ~kFillBits) | (static_cast<int>(kind) & kFillBits); }
    // Whether an item sets a fill or line of its own; one that sets neither is drawn in its
    // group's style.
    bool HasOwnFillOrLine() const { return (m_typeWord & kFillAndLineBits) != 0; }
    // The codes of the component factory's arguments, which carry them in place as the type
    // word and the frame word hold them, and the arguments for codes.
    static constexpr int GraphStyleOfInPlace(int bits) { return Field(bits, kGraphShift, kCodeMask); }
    static constexpr int AxisStyleOfInPlace(int bits) { return Field(bits, kAxisShift, kCodeMask); }
    static constexpr int GraphStyleInPlace(int code) { return InPlace(code, kGraphShift, kCodeMask); }
    static constexpr int AxisStyleInPlace(int code) { return InPlace(code, kAxisShift, kCodeMask); }
    static constexpr int BorderInPlace(GVBorder border)
    {
        return InPlace(static_cast<int>(border), kBorderShift, kNibble);
    }
    static constexpr int ShadowInPlace(GVShadow shadow)
    {
        return InPlace(static_cast<int>(shadow), kShadowShift, kNibble);
    }
    static constexpr int FrameFillInPlace(GVFill kind) { return static_cast<int>(kind) & kFrameFillBits; }
    // DrawShape takes its shape as the type word holds it, the code in bits 15-8 (0x0600 for
    // GVShape::kBox3D); 0 there stands for the style's own code.
    static constexpr int ShapeInPlace(GVShape code) { return InPlace(static_cast<int>(code), kShapeShift, kShapeMask); }
    static constexpr GVShape ShapeOfInPlace(int shape) { return CodeField<GVShape>(shape, kShapeShift, kShapeMask); }
    // Both codes of another style, every other bit kept.
    void TakeStyleCodes(const GVGraphStyle& from)
    {
        SetGraphStyleCode(from.GraphStyleCode());
        SetAxisStyleCode(from.AxisStyleCode());
    }

    // The fields of tags, labels, legends and the chart:
    //
    //   m_flags  31 30 29 28 27    24 23    20 19    16 15    12 11 ...
    //           +-----+-----+--------+--------+--------+--------+------
    //           |size | tag |rotation| anchor | frame  | legend |  (above)
    //           |code |mode |  code  |  code  | shape  | entry  |
    //           +-----+-----+--------+--------+--------+--------+------
    //   m_options    31 ... 8 7            0      m_frameStyle  31  ...  11  8 7    4 3    0
    //               +--------+--------------+                 +----+---+------+------+------+
    //               |  bits  | legend mode  |                 |str.|   | fill |shadow|border|
    //               +--------+--------------+                 +----+---+------+------+------+

    // The text size code of an item's tags (GVLabelSize).
    GVLabelSize LabelSizeCode() const { return CodeField<GVLabelSize>(m_flags, kLabelSizeShift, kLabelSizeMask); }
    void SetLabelSizeCode(GVLabelSize code) { SetCodeField(m_flags, kLabelSizeShift, kLabelSizeMask, code); }
    // How the chart keeps the tags it draws, read from the chart's own style (GVTagMode).
    GVTagMode TagMode() const { return CodeField<GVTagMode>(m_flags, kTagModeShift, kTagModeMask); }
    void SetTagMode(GVTagMode mode) { SetCodeField(m_flags, kTagModeShift, kTagModeMask, mode); }
    // An item's tag turns by this code's steps of 45 degrees (GVRotation).
    int RotationCode() const { return Field(m_flags, kRotationShift, kNibble); }
    void SetRotationCode(int code) { SetField(m_flags, kRotationShift, kNibble, code); }
    // Where an item's tag stands on its shape or point (GVAnchor).
    int AnchorCode() const { return Field(m_flags, kAnchorShift, kNibble); }
    void SetAnchorCode(int code) { SetField(m_flags, kAnchorShift, kNibble, code); }
    // The shape of a label's frame (GVFrameShape).
    GVFrameShape FrameShape() const { return CodeField<GVFrameShape>(m_flags, kFrameShapeShift, kNibble); }
    void SetFrameShape(GVFrameShape shape) { SetCodeField(m_flags, kFrameShapeShift, kNibble, shape); }
    // How a legend draws an entry's symbol (GVLegendEntry).
    GVLegendEntry LegendEntryStyle() const { return CodeField<GVLegendEntry>(m_flags, kLegendEntryShift, kNibble); }
    void SetLegendEntryStyle(GVLegendEntry entry) { SetCodeField(m_flags, kLegendEntryShift, kNibble, entry); }
    // What a legend lists (GVLegendMode).
    GVLegendMode LegendMode() const { return CodeField<GVLegendMode>(m_options, 0, kLegendModeMask); }
    void SetLegendMode(GVLegendMode mode) { SetCodeField(m_options, 0, kLegendModeMask, mode); }

    // A component's frame: border style (GVBorder), shadow code (GVShadow) and the fill kind
    // kept in place (GVFill::kFrameSolid, ...), and whether a picture fill stretches.
    GVBorder BorderStyle() const { return CodeField<GVBorder>(m_frameStyle, kBorderShift, kNibble); }
    void SetBorderStyle(GVBorder style) { SetCodeField(m_frameStyle, kBorderShift, kNibble, style); }
    GVShadow ShadowCode() const { return CodeField<GVShadow>(m_frameStyle, kShadowShift, kNibble); }
    void SetShadowCode(GVShadow code) { SetCodeField(m_frameStyle, kShadowShift, kNibble, code); }
    GVFill FrameFillKind() const { return static_cast<GVFill>(m_frameStyle & kFrameFillBits); }
    void SetFrameFillKind(GVFill kind)
    {
        m_frameStyle = (m_frameStyle & ~kFrameFillBits) | (static_cast<int>(kind) & kFrameFillBits);
    }
    bool StretchesImage() const { return (m_frameStyle & kStretchImage) != 0; }
    void SetStretchImage(bool stretch) { SetBits(m_frameStyle, kStretchImage, stretch); }
    // The three frame fields as the component factory takes them, each in place (the border
    // in bits 3-0, the shadow in 7-4, the fill in 11-8); what lies outside its field is dropped.
    void SetFrameInPlace(int border, int shadow, int fill)
    {
        m_frameStyle = (m_frameStyle & ~kFrameFieldBits) | (border & (kNibble << kBorderShift)) |
                       (shadow & (kNibble << kShadowShift)) | (fill & kFrameFillBits);
    }
    // No border, no shadow and no fill; the other bits of the frame word are kept.
    void ClearFrame() { SetFrameInPlace(0, 0, 0); }
    // A whole frame word of a border style, a shadow code, a fill kind (in place) and the
    // stretch bit, every other bit clear.
    static constexpr int FrameWord(GVBorder border, GVShadow shadow, GVFill fillKind, bool stretch = false)
    {
        return BorderInPlace(border) | ShadowInPlace(shadow) | FrameFillInPlace(fillKind) |
               (stretch ? kStretchImage : 0);
    }
    // A whole type word of an item: its shape code, fill kind (in place) and line kind.
    static constexpr int ItemTypeWord(GVShape shape, GVFill fillKind, GVLineKind lineKind)
    {
        return ShapeInPlace(shape) | (static_cast<int>(fillKind) & kFillBits) |
               InPlace(static_cast<int>(lineKind), kLineShift, kLineMask);
    }

    // The fill and outline kinds that kOwn stands for: a component's own style keeps them in
    // its frame word, every other style in its type word. An outline kind is the number of the
    // component's border style or of the other style's line kind, read as an outline kind.
    GVFill OwnFillKind() const { return GetKind() == GVStyleKind::kComponent ? FrameFillKind() : FillKind(); }
    GVOutline OwnOutlineKind() const
    {
        const int code = GetKind() == GVStyleKind::kComponent ? static_cast<int>(BorderStyle())
                                                              : static_cast<int>(LineKind());
        return static_cast<GVOutline>(code);
    }

    // The named bits of m_flagWord and of m_options: a display's (DisplayCodes.h) and those
    // one kind of component reads in its own style (StyleCodes.h).
    bool HasFlag(int bit) const { return (m_flagWord & bit) != 0; }
    void SetFlag(int bit, bool on) { SetBits(m_flagWord, bit, on); }
    bool HasOption(int bit) const { return (m_options & bit) != 0; }
    void SetOption(int bit, bool on) { SetBits(m_options, bit, on); }
    bool HasFlag(GVLegendFlag bit) const { return HasFlag(static_cast<int>(bit)); }
    void SetFlag(GVLegendFlag bit, bool on) { SetFlag(static_cast<int>(bit), on); }
    bool HasFlag(GVCompoundFlag bit) const { return HasFlag(static_cast<int>(bit)); }
    void SetFlag(GVCompoundFlag bit, bool on) { SetFlag(static_cast<int>(bit), on); }
    bool HasFlag(GVScaleFlag bit) const { return HasFlag(static_cast<int>(bit)); }
    void SetFlag(GVScaleFlag bit, bool on) { SetFlag(static_cast<int>(bit), on); }
    bool HasOption(GVCompoundOption bit) const { return HasOption(static_cast<int>(bit)); }
    void SetOption(GVCompoundOption bit, bool on) { SetOption(static_cast<int>(bit), on); }
    bool HasOption(GVLabelBlockOption bit) const { return HasOption(static_cast<int>(bit)); }
    void SetOption(GVLabelBlockOption bit, bool on) { SetOption(static_cast<int>(bit), on); }

private:
    static constexpr int kKindShift = 0;
    static constexpr unsigned kKindMask = 0xF;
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
    static constexpr unsigned kNibble = 0xF;
    static constexpr int kLabelSizeShift = 30;
    static constexpr unsigned kLabelSizeMask = 0x3;
    static constexpr int kTagModeShift = 28;
    static constexpr unsigned kTagModeMask = 0x3;
    static constexpr int kRotationShift = 24;
    static constexpr int kAnchorShift = 20;
    static constexpr int kFrameShapeShift = 16;
    static constexpr int kLegendEntryShift = 12;
    static constexpr unsigned kLegendModeMask = 0xFF;
    static constexpr int kBorderShift = 0;
    static constexpr int kShadowShift = 4;
    static constexpr int kFrameFillBits = 0xF00;
    static constexpr int kFrameFieldBits = 0xFFF;

    static constexpr int Field(int word, int shift, unsigned mask)
    {
        return static_cast<int>((static_cast<unsigned>(word) >> shift) & mask);
    }
    static constexpr int InPlace(int value, int shift, unsigned mask)
    {
        return static_cast<int>((static_cast<unsigned>(value) & mask) << shift);
    }
    static void SetField(int& word, int shift, unsigned mask, int value)
    {
        const unsigned bits = static_cast<unsigned>(word) & ~(mask << shift);
        word = static_cast<int>(bits | ((static_cast<unsigned>(value) & mask) << shift));
    }
    // A code field as its kind: every value the field can hold is a value of the kind, named
    // or not, so that a code without a name reads and writes back as it was.
    template <class Code> static constexpr Code CodeField(int word, int shift, unsigned mask)
    {
        return static_cast<Code>(Field(word, shift, mask));
    }
    template <class Code> static void SetCodeField(int& word, int shift, unsigned mask, Code code)
    {
        SetField(word, shift, mask, static_cast<int>(code));
    }
    static void SetBits(int& word, int bits, bool on)
    {
        const auto b = static_cast<unsigned>(bits);
        word = static_cast<int>(on ? static_cast<unsigned>(word) | b : static_cast<unsigned>(word) & ~b);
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
