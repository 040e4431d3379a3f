#pragma once
// The words of the style's fields: a name for every value that a packed field of GVGraphStyle
// holds (GraphStyle.h decodes the fields; the graph and axis styles and the bits of a display's
// flag word and options are DisplayCodes.h's). The numbers are those that archives and
// templates hold: a code is never renumbered.
//
// Each field's words are a scoped kind of their own over int (GVShape::kBand,
// GVBorder::kRaised, GVLegendFlag::kNoLine), which the style's accessors take and return, so
// that a code of one field cannot be given where another's is meant. Every number a field can
// hold is a value of its kind, named or not: a code without a name reads and writes back as it
// was. Only the archive and template readers and writers turn a kind into its number.

// Style kinds, bits 3-0 of m_flags: whose style it is. A component's style keeps its fill and
// outline in its frame word, every other style in its type word.
enum class GVStyleKind : int {
    kPlain = 0,
    kComponent = 1,
    kData = 2,   // an item's or a group's
    kChart = 3,  // the chart's own
};

// Shape codes, bits 15-8 of an item's m_typeWord: what a data line, a shape and a wiget draw
// for the item. A code without a name draws a line and the custom symbol, a rectangle, and
// the wiget named by m_name.
enum class GVShape : int {
    kNone = 0x00,          // nothing; as DrawShape's argument, the style's own code
    kIndexWigets = 0x01,   // a line with the colour code's wigets and the line ends
    kEndWiget = 0x02,      // the wiget at the end point only, no line
    kNamedWigets = 0x03,   // a line with the wigets m_name names up to its '|', line ends
    kTaggedLine = 0x04,    // a line, then a tag at the end point (legends: no wiget)
    kSquare = 0x05,        // freestyle: a bar; bubbles: squares
    kBox3D = 0x06,         // DrawShape: a 3D bar
    kHidden = 0x07,        // DrawShape: nothing
    kPolygon = 0x0A,       // DrawShape: the polygon m_name names
    kBand = 0x0B,          // a thick band, then a tag at the end point
    kCircleMarker = 0x0C,  // a line, then a marker at the end point
    kSquareMarker = 0x0D,
    kTriangleMarker = 0x0E,
    kStockCircle = 0x11,      // DrawShape: the stock circle
    kWholeNameWigets = 0x12,  // a line with the wigets the whole of m_name names, line ends
    kVerticalLine = 0x13,     // DrawShape: a vertical line through the middle
    kHorizontalLine = 0x14,   // DrawShape: a horizontal line through the middle
};
constexpr bool IsMarkerShape(GVShape code)
{
    return code >= GVShape::kCircleMarker && code <= GVShape::kTriangleMarker;
}
// The codes a freestyle display draws as bars rather than as points on a line.
constexpr bool IsBarShape(GVShape code)
{
    return code == GVShape::kSquare || code == GVShape::kBox3D || code == GVShape::kPolygon;
}

// Line kinds, bits 3-0 of an item's m_typeWord: the pen DrawLineSegment draws with (always
// m_lineWidth wide). Kinds 9-15 draw with the default pen, solid black and 1 pixel wide.
enum class GVLineKind : int {
    kNone = 0,        // no line; as DrawLineSegment's argument, the style's own kind
    kColorCode = 1,   // the colour code's pen: its table colour and dash
    kSeries = 2,      // solid in m_lineColor; a data line draws it with the colour code's pen
    kSolid = 3,       // solid in m_lineColor
    kLineColor = 4,   // solid in m_lineColor, the kind the highlights set
    kDash = 5,        // dashed in m_lineColor
    kDot = 6,         // dotted in m_lineColor
    kDashDot = 7,     // dash-dot in m_lineColor
    kDashDotDot = 8,  // dash-dot-dot in m_lineColor
};
// The kind a data line hands DrawLineSegment for a style of this kind: the colour code's pen
// for kSeries, else the style's own.
constexpr GVLineKind DataLineKind(GVLineKind kind)
{
    return kind == GVLineKind::kSeries ? GVLineKind::kColorCode : GVLineKind::kNone;
}

// Outline kinds, as OutlinePolygon and FrameRegion take them; kOwn stands for the style's own,
// which is the number of a component style's border style or of another style's line kind
// (GVGraphStyle::OwnOutlineKind). Any other kind frames the outline through the clip region.
enum class GVOutline : int {
    kOwn = 0,
    kColorCode = 1,  // the colour code's pen
    kBlack = 2,      // solid black, m_lineWidth wide
    kPattern = 3,    // FrameRegion: the pattern bitmap m_spareText names, m_lineWidth wide
    kLineColor = 4,  // solid m_lineColor, m_lineWidth wide
};
constexpr bool IsPenOutline(GVOutline kind)
{
    return kind == GVOutline::kColorCode || kind == GVOutline::kBlack || kind == GVOutline::kLineColor;
}

// Fill kinds, as the fill engine takes them: an item's in place in bits 7-4 of its
// m_typeWord, a component's own in place in bits 11-8 of its m_frameStyle. The two fields
// number the same fills differently and the engine takes both; kOwn stands for the style's
// own kind, and a kind without a name goes to the custom fill hook.
enum class GVFill : int {
    kOwn = 0,
    kAutomatic = 0x1,  // FillPolygon's kItemAutomatic

    kItemNone = 0x00,
    kItemAutomatic = 0x10,   // the colour code's brush
    kItemSolid = 0x20,       // m_fillColor
    kItemVertical = 0x30,    // a gradient from m_fillColor at the top to m_fillColor2
    kItemHorizontal = 0x40,  // a gradient from m_fillColor at the left to m_fillColor2
    kItemAngled = 0x50,      // a gradient at m_gradientAngle
    kItemResource = 0x60,    // the bitmap resource m_imageName names
    kItemFile = 0x70,        // the picture file m_imageName names
    kItemCustom = 0xC0,      // the custom hook over the clip region

    kFrameNone = 0x000,
    kFrameSolid = 0x100,
    kFrameVertical = 0x200,
    kFrameHorizontal = 0x300,
    kFrameAngled = 0x400,
    kFrameResource = 0x500,
    kFrameFile = 0x600,
    kFrameCustom = 0xC00,
};
// A template line writes a component's fill kind as its code, 0-15.
constexpr GVFill FrameFillOfCode(int code) { return static_cast<GVFill>((code & 0xF) << 8); }
constexpr int CodeOfFrameFill(GVFill kind) { return (static_cast<int>(kind) >> 8) & 0xF; }

// Border styles, bits 3-0 of a component's m_frameStyle. Styles 8-15 go to the custom
// border hook.
enum class GVBorder : int {
    kNone = 0,
    kRaised = 1,       // one light ring over a dark one
    kSunken = 2,       // one dark ring over a light one
    kGroove = 3,       // a raised ring and a grey one inside it
    kRaisedThick = 4,  // three raised rings
    kSunkenThick = 5,  // three sunken rings
    kGrooveThick = 6,  // three raised rings and three grey ones inside them
    kLineColor = 7,    // one ring in m_lineColor
    kFirstCustom = 8,
};

// Shadow codes, bits 7-4 of a component's m_frameStyle. Codes 4-15 go to the custom shadow
// hook.
enum class GVShadow : int {
    kNone = 0,
    kSmall = 1,
    kMedium = 2,
    kLarge = 3,
    kFirstCustom = 4,
};

// Tag anchors, bits 23-20 of an item's m_flags: where a tag or label stands on the shape or
// point it belongs to. 0, 6 and the codes without a name stand at the middle of the left edge.
// The corners count round the box, and the drawers work them out from angles (an octant each)
// and turn them about, so an anchor stays a number with names, as a rotation does.
struct GVAnchor {
    enum Code : int {
        kLeftMiddle = 0,
        kTopLeft = 1,
        kTopMiddle = 2,
        kTopRight = 3,
        kRightMiddle = 4,
        kBottomRight = 5,
        kBottomMiddle = 6,  // a tag placed beside a point; DrawShape reads it as kLeftMiddle
        kBottomLeft = 7,    // DrawShape reads it as the middle of the bottom edge
        kCentre = 8,
    };
    static constexpr int kCorners = 8;  // the codes 0-7 that go round the box
    // The anchor across the box from code: a label placed by an item's anchor code stands
    // with that point at the position. Codes past the corners give the centre.
    static constexpr int Opposite(int code)
    {
        return code >= 0 && code < kCorners ? (code + kCorners / 2) % kCorners : kCentre;
    }
};

// Label styles, bits 7-4 of m_flags. One field read three ways: a display draws its scales
// unless its label style is kNone; an item's label style gives the text of its tag and of its
// pie slice's label; a label block moves the labels that overlap one before them with
// kMoveOverlapping and hides them with every other style. A tag shows text for kValue,
// kAnnotation and kAnnotationValue only; a pie label of a style without a text of its own
// below shows the value and the share ("%g (%.2f%%)").
enum class GVLabelStyle : int {
    kNone = 0,                  // no scales; no tag, an empty pie label
    kDefault = 1,               // the default flags' style
    kValue = 2,                 // the value ("%g" in a tag, "%f" in a pie label)
    kShare = 3,                 // the slice's share of the pie, "%.2f%%"
    kAnnotation = 5,            // the item's annotation
    kAnnotationValue = 6,       // "annotation (value)"
    kAnnotationValueShare = 7,  // pie labels: "annotation=value (share%)"
    kAnnotationShare = 8,       // pie labels: "annotation (share%)"
    kHideOverlapping = 9,       // label blocks: a label that overlaps is left out
    kMoveOverlapping = 10,      // label blocks: a label that overlaps moves along its direction
};

// Highlight codes, bits 11-8 of an item's m_flags: any code but kNone draws the item's symbol
// or shape in a highlighted copy of its style. A pie pulls a highlighted slice out by a share
// of its radii and stands its label further off (1.1 of the radii for the others); a code
// without a name is pulled out by nothing but drawn as pulled out.
enum class GVHighlight : int {
    kNone = 0,
    kPulled = 1,     // a tenth of the radii; its label at 1.2
    kNudged = 2,     // a twentieth; its label at 1.15
    kMarked = 3,     // what a data watcher marks an offending value with; as kPulled
    kPulledFar = 4,  // a fifth; its label at 1.3
};

// Units of a component's rectangle (GVGraphRect) and of its sizes. A rectangle in a unit
// without a name counts its sides as pixels.
enum class GVUnits : int {
    kPixels = 0,
    kMillimetres = 1,  // by the device's pixels per inch
    kInches = 2,       // by the device's pixels per inch
    kPercent = 3,      // of the drawing area: left and right of its width, top and bottom of its height
};

// Label frame shapes, bits 19-16 of a label's m_flags; every other value frames it as a box.
enum class GVFrameShape : int {
    kBox = 0,
    kCircle = 3,
    kFlash = 4,
};

// Label size codes, bits 31-30 of an item's m_flags: the text size of the tags it gets.
enum class GVLabelSize : int {
    kSmall = 0,     // 8
    kSmallToo = 1,  // 8
    kMedium = 2,    // 10
    kDefault = 3,   // the label's default font size
};

// Rotation codes, bits 27-24 of an item's m_flags: a tag's turn in steps of 45 degrees; codes
// from 8 up turn it not at all. A count of steps, not a kind: it stays a number.
struct GVRotation {
    static constexpr int kSteps = 8;
    static constexpr double kStepDegrees = 45.0;
    static constexpr double Degrees(int code) { return code >= 0 && code < kSteps ? code * kStepDegrees : 0.0; }
};

// Tag modes, bits 29-28 of the chart's own m_flags: how a drawn tag is kept.
enum class GVTagMode : int {
    kAtOnce = 0,       // drawn at once
    kKeptAtOnce = 1,   // drawn at once, and the tags left from the last draw are kept
    kComponents = 2,   // left to the chart as temporary components
    kSharedBlock = 3,  // gathered in the chart's one tag block that keeps them apart
};

// Legend modes, bits 7-0 of a legend's m_options: what it lists an entry for.
enum class GVLegendMode : int {
    kNone = 0,
    kAutomatic = 1,  // by the linked display's graph style
    kPerIndex = 2,
    kPerGroup = 3,  // and every code without a name
    kPerItem = 4,
    kPerIndexToo = 6,
};

// Legend entry styles, bits 15-12 of a legend's m_flags (and of an item's, for kOwn): how an
// entry's symbol is drawn. A style without a name goes to the custom entry hook.
enum class GVLegendEntry : int {
    kNone = 0,
    kByGraphStyle = 1,  // a line (with its wiget) for the line styles, else the shape
    kLine = 2,
    kShape = 3,
    kWiget = 4,
    kOwn = 5,  // the item's own entry style
};

// Bits of a legend's m_flagWord.
enum class GVLegendFlag : int {
    kFixedGrid = 0x2,    // a grid of m_sizeX columns and m_sizeY rows
    kSymbolFirst = 0x8,  // the symbol before the text
    kNoLine = 0x20000,   // no line under a line entry's wiget
};

// Bits that one kind of component reads in its own style.
// m_flagWord of a compound component's child: drawn in the second (deferred) pass only.
enum class GVCompoundFlag : int {
    kDeferred = 0x1,
};
// m_flagWord of a decimal scale: its labels keep the style's rotation and the scale's anchor.
enum class GVScaleFlag : int {
    kFixedOrientation = static_cast<int>(0x80000000u),
};
// m_options of a compound display: the horizontal axes show Y, the vertical ones X.
enum class GVCompoundOption : int {
    kSwapAxes = 0x20000000,
};
// m_options of a label block: a marker from each label to its point; a component hands its
// own bit on to the chart's shared tag block.
enum class GVLabelBlockOption : int {
    kMarkers = 0x04000000,
};

// Codes a text component keeps beside its style, each a field of its own record.
// Alignments of a title's lines, and of a text panel's body and heading: where each line
// stands across its box (along the band, for a turned heading). An alignment without a name
// stands at the left.
enum class GVAlignment : int {
    kLeft = 0,
    kRight = 1,
    kCentre = 2,
};
// Heading positions of a text panel: the edge of the body its heading band stands at. A
// position without a name is laid out and drawn as kTop.
enum class GVHeadingPosition : int {
    kTop = 0,
    kLeft = 1,   // the text turned by 90 degrees
    kRight = 2,  // the text turned by 270 degrees
    kBottom = 3,
};
