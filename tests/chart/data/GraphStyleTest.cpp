/*
 * Pins down the chart style record: its defaults, what a copy carries over, which setters raise
 * the changed mark or drop the loaded bit, and where each packed field sits in its int word.
 * Several settings share one word, so much of the work here is to show that writing one field
 * leaves its neighbours as they were. The expected words are written out as hex numbers because
 * stored charts depend on the exact bits. The last tests cover codes worked out from others, and
 * the default words read through the accessors.
 */
#include "chart/data/GraphStyle.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphStyleTest, Defaults)
{
    const GVGraphStyle s;
    EXPECT_EQ(s.m_changed, FALSE);
    // Read by nibbles, 0x1010 holds kind 0 (plain), label style 1 and legend entry style 1; the
    // other fields of the word are 0.
    EXPECT_EQ(s.m_flags, 0x1010);
    EXPECT_EQ(s.m_auxColor, 0x808000u);
    EXPECT_EQ(s.m_options, 1);
    EXPECT_EQ(s.m_sizeY, 1e7);
    EXPECT_EQ(s.m_sizeZ, 1e7);
    EXPECT_EQ(s.m_sizeX, 1e7);
    EXPECT_TRUE(s.m_name.IsEmpty());
    // Shape code 1 sits in bits 8 to 15 and line kind 2 in the low nibble. The nibble between them
    // is where ItemTypeWord puts the item fill.
    EXPECT_EQ(s.m_typeWord, 0x112);
    EXPECT_EQ(s.m_flagWord, 0);
    // Border and shadow are 0, and the fill nibble in bits 8 to 11 holds 1.
    EXPECT_EQ(s.m_frameStyle, 0x100);
    EXPECT_EQ(s.m_lineColor, 0u);
    EXPECT_TRUE(s.m_spareText.IsEmpty());
    EXPECT_EQ(s.m_lineWidth, 1);
    EXPECT_EQ(s.m_fillColor, 0xFFFFFFu);
    EXPECT_EQ(s.m_fillColor2, 0u);
    EXPECT_EQ(s.m_gradientAngle, 0.0);
    EXPECT_TRUE(s.m_imageName.IsEmpty());
    EXPECT_EQ(s.m_viewAngle, 30.0);
    EXPECT_EQ(s.m_spareValue, 0.0);
    EXPECT_EQ(s.m_rotation, 0.0);
    EXPECT_EQ(s.GetKind(), GVStyleKind::kPlain);
}

TEST(GraphStyleTest, CopyTakesEverythingButTheChangedMark)
{
    // Each field below gets a value other than its default, so a field that Copy leaves out shows
    // up as a mismatch. A new member of the style needs a line here and one among the checks.
    GVGraphStyle a;
    a.m_changed = TRUE;
    a.m_flags = 0x7654321;
    a.m_auxColor = 0x123456;
    a.m_options = 0x3000001;
    a.m_sizeY = 1.5;
    a.m_sizeZ = 2.5;
    a.m_sizeX = 3.5;
    a.m_name = "CIRCLE";
    a.m_typeWord = 0x2010324;
    a.m_flagWord = 0x40000000;
    a.m_frameStyle = 0x80000321;
    a.m_lineColor = 0xFF;
    a.m_spareText = "pattern";
    a.m_lineWidth = 4;
    a.m_fillColor = 0xABCDEF;
    a.m_fillColor2 = 0x010203;
    a.m_gradientAngle = 45.0;
    a.m_imageName = "fill.bmp";
    a.m_viewAngle = 60.0;
    a.m_spareValue = -1.25;
    a.m_rotation = 90.0;

    GVGraphStyle b;
    b.Copy(a);
    // The source is marked as changed, yet the target keeps its own FALSE.
    EXPECT_EQ(b.m_changed, FALSE);
    EXPECT_EQ(b.m_flags, a.m_flags);
    EXPECT_EQ(b.m_auxColor, a.m_auxColor);
    EXPECT_EQ(b.m_options, a.m_options);
    EXPECT_EQ(b.m_sizeY, a.m_sizeY);
    EXPECT_EQ(b.m_sizeZ, a.m_sizeZ);
    EXPECT_EQ(b.m_sizeX, a.m_sizeX);
    EXPECT_EQ(b.m_name, a.m_name);
    EXPECT_EQ(b.m_typeWord, a.m_typeWord);
    EXPECT_EQ(b.m_flagWord, a.m_flagWord);
    EXPECT_EQ(b.m_frameStyle, a.m_frameStyle);
    EXPECT_EQ(b.m_lineColor, a.m_lineColor);
    EXPECT_EQ(b.m_spareText, a.m_spareText);
    EXPECT_EQ(b.m_lineWidth, a.m_lineWidth);
    EXPECT_EQ(b.m_fillColor, a.m_fillColor);
    EXPECT_EQ(b.m_fillColor2, a.m_fillColor2);
    EXPECT_EQ(b.m_gradientAngle, a.m_gradientAngle);
    EXPECT_EQ(b.m_imageName, a.m_imageName);
    EXPECT_EQ(b.m_viewAngle, a.m_viewAngle);
    EXPECT_EQ(b.m_spareValue, a.m_spareValue);
    EXPECT_EQ(b.m_rotation, a.m_rotation);

    // A copy into a changed style leaves its mark alone.
    GVGraphStyle c;
    c.m_changed = TRUE;
    c.Copy(GVGraphStyle());
    EXPECT_EQ(c.m_changed, TRUE);
}

TEST(GraphStyleTest, SetImageNameClearsTheLoadedBitOnlyOnChange)
{
    // The loaded bit says that the picture belongs to the current name, so it may survive only
    // when the name stays exactly the same. The comparison is case-sensitive: "SKY.bmp" after
    // "sky.bmp" counts as a new name.
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        bool stillLoaded;
    };
    const Case cases[] = {
        {"same name", "sky.bmp", "sky.bmp", true},
        {"other name", "sky.bmp", "sea.bmp", false},
        {"case matters", "sky.bmp", "SKY.bmp", false},
        {"to empty", "sky.bmp", "", false},
        {"empty to empty", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphStyle s;
        // The name is assigned directly, not through the setter, so that only the call under test
        // can clear the bit.
        s.m_imageName = c.before;
        // The default options are 1, and 1 | 5 is 5, so the low byte holds exactly 0x5 before the
        // call.
        s.m_options |= GVGraphStyle::kImageLoaded | 0x5;
        s.SetImageName(c.after);
        EXPECT_EQ(s.m_imageName.Str(), c.after);
        EXPECT_EQ((s.m_options & GVGraphStyle::kImageLoaded) != 0, c.stillLoaded);
        EXPECT_EQ(s.m_options & 0xFF, 0x5);  // the legend mode is not touched
    }
}

TEST(GraphStyleTest, SetLogFlagMarksOnlyRealChanges)
{
    struct Case {
        const char* name;
        bool before;
        BOOL set;
        bool after;
        bool changed;
    };
    // Setting the flag to the state it already has must not raise the changed mark. The last row
    // passes 5, which has to count as on: the setter tests for non-zero and doesn't compare with
    // TRUE.
    const Case cases[] = {
        {"off to on", false, TRUE, true, true},       {"on to off", true, FALSE, false, true},
        {"on stays on", true, TRUE, true, false},     {"off stays off", false, FALSE, false, false},
        {"any non-zero is on", false, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphStyle s;
        // Another bit of the same word is set beforehand, so a setter that overwrites the whole
        // word would be caught.
        s.m_flagWord = 0x40000000 | (c.before ? GVGraphStyle::kLogFlag : 0);
        s.SetLogFlag(c.set);
        EXPECT_EQ((s.m_flagWord & GVGraphStyle::kLogFlag) != 0, c.after);
        EXPECT_EQ(s.m_flagWord & 0x40000000, 0x40000000);
        EXPECT_EQ(s.m_changed != FALSE, c.changed);
    }
}

TEST(GraphStyleTest, KindLivesInTheLowNibble)
{
    GVGraphStyle s;
    // The low nibble 3 is the chart kind. Writing the data kind turns it into 2 and leaves
    // 0x30001010 above it alone.
    s.m_flags = 0x30001013;
    EXPECT_EQ(s.GetKind(), GVStyleKind::kChart);
    s.SetKind(GVStyleKind::kData);
    EXPECT_EQ(s.m_flags, 0x30001012);
}

// A field's accessors read and written as the int the field holds, whatever kind of code they
// take and return.
struct FieldAsInt {
    // Plain function pointers are enough, as the lambdas stored here capture nothing. They let one
    // table hold accessors whose types differ.
    int (*get)(const GVGraphStyle&);
    void (*set)(GVGraphStyle&, int);
};
template <auto Get, auto Set> FieldAsInt AsInt()
{
    // The getter's return type also serves as the setter's argument type, so a pair must agree on
    // it. An enum field is thereby cast from int on the way in and back to int on the way out.
    return {[](const GVGraphStyle& s) { return static_cast<int>((s.*Get)()); },
            [](GVGraphStyle& s, int v) { (s.*Set)(static_cast<decltype((s.*Get)())>(v)); }};
}

// Each field reads its own bits, and a setter leaves every other bit of every word alone: a
// word of all ones around the field shows a mask that is one bit too wide or too narrow.
TEST(GraphStyleTest, BitFieldsReadAndWriteOnlyTheirOwnBits)
{
    struct Case {
        const char* name;
        int GVGraphStyle::*word;
        FieldAsInt field;
        unsigned fieldMask;  // the field's bits within its word
    };
    using S = GVGraphStyle;
    // The eight rows on m_flags cover everything above the low nibble, which holds the style kind.
    // In m_typeWord the bits 0x00F0 have no row; the item fill lies there. A new field needs its
    // own row, with a mask that overlaps no other in the same word.
    const Case cases[] = {
        {"shape code", &S::m_typeWord, AsInt<&S::ShapeCode, &S::SetShapeCode>(), 0xFF00},
        {"line kind", &S::m_typeWord, AsInt<&S::LineKind, &S::SetLineKind>(), 0x000F},
        {"graph style", &S::m_typeWord, AsInt<&S::GraphStyleCode, &S::SetGraphStyleCode>(), 0x00FF0000},
        {"axis style", &S::m_typeWord, AsInt<&S::AxisStyleCode, &S::SetAxisStyleCode>(), 0xFF000000},
        {"highlight code", &S::m_flags, AsInt<&S::HighlightCode, &S::SetHighlightCode>(), 0x0F00},
        {"label style", &S::m_flags, AsInt<&S::LabelStyle, &S::SetLabelStyle>(), 0x00F0},
        {"label size code", &S::m_flags, AsInt<&S::LabelSizeCode, &S::SetLabelSizeCode>(), 0xC0000000},
        {"tag mode", &S::m_flags, AsInt<&S::TagMode, &S::SetTagMode>(), 0x30000000},
        {"rotation code", &S::m_flags, AsInt<&S::RotationCode, &S::SetRotationCode>(), 0x0F000000},
        {"anchor code", &S::m_flags, AsInt<&S::AnchorCode, &S::SetAnchorCode>(), 0x00F00000},
        {"frame shape", &S::m_flags, AsInt<&S::FrameShape, &S::SetFrameShape>(), 0x000F0000},
        {"legend entry style", &S::m_flags, AsInt<&S::LegendEntryStyle, &S::SetLegendEntryStyle>(), 0x0000F000},
        {"legend mode", &S::m_options, AsInt<&S::LegendMode, &S::SetLegendMode>(), 0x00FF},
        {"border style", &S::m_frameStyle, AsInt<&S::BorderStyle, &S::SetBorderStyle>(), 0x000F},
        {"shadow code", &S::m_frameStyle, AsInt<&S::ShadowCode, &S::SetShadowCode>(), 0x00F0},
    };
    // m_flagWord has no field in the table, but it is watched as well, so a setter that writes to
    // the wrong word is noticed.
    int GVGraphStyle::*const words[] = {&S::m_typeWord, &S::m_flags, &S::m_options, &S::m_frameStyle, &S::m_flagWord};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mask gives the field's position and its largest value. For the shape code 0xFF00 the
        // shift is 8, widest is 255 and outside is 0xFFFF00FF.
        int shift = 0;
        while (((c.fieldMask >> shift) & 1u) == 0)
            ++shift;
        const int widest = static_cast<int>(c.fieldMask >> shift);
        const int outside = static_cast<int>(~c.fieldMask);

        GVGraphStyle style;
        // With all bits set each word is negative. A getter for a field at the top, such as the
        // axis style, must still return 255; a signed shift without a mask would give -1.
        for (int GVGraphStyle::*w : words)
            style.*w = -1;
        EXPECT_EQ(c.field.get(style), widest);

        c.field.set(style, 0);
        EXPECT_EQ(c.field.get(style), 0);
        EXPECT_EQ(style.*c.word, outside);
        for (int GVGraphStyle::*w : words) {
            if (w != c.word) {
                EXPECT_EQ(style.*w, -1);
            }
        }

        // A value wider than the field is cut to it and never spills into the bits beside it.
        c.field.set(style, widest + 1 + 2);
        EXPECT_EQ(c.field.get(style), 2);
        EXPECT_EQ(style.*c.word, outside | (2 << shift));
    }
}

// The whole words made of named fields, and the fields kept in place, are the bytes that
// archives and templates hold.
TEST(GraphStyleTest, WordsOfNamedFieldsKeepTheirLayout)
{
    // Border 3 fills the low nibble, shadow 2 the next and the solid fill adds 0x100; the final
    // argument sets the top bit, which StretchesImage reads.
    EXPECT_EQ(GVGraphStyle::FrameWord(GVBorder::kGroove, GVShadow::kMedium, GVFill::kFrameSolid, true),
              static_cast<int>(0x80000123u));
    // Border 0x1F is cut to 0xF and shadow 0x12 to 2 before it moves up four bits. The fill comes
    // in already in place, so 0x1234 keeps just 0x200.
    EXPECT_EQ(
        GVGraphStyle::FrameWord(static_cast<GVBorder>(0x1F), static_cast<GVShadow>(0x12), static_cast<GVFill>(0x1234)),
        0x0000022F);  // each field cut to its own bits
    EXPECT_EQ(GVGraphStyle::ItemTypeWord(GVShape::kNamedWigets, GVFill::kItemSolid, GVLineKind::kLineColor), 0x0324);
    // "In place" means shifted to the position within the type word: graph style 1 becomes
    // 0x00010000 and axis style 2 becomes 0x02000000. The OfInPlace functions go the other way and
    // ignore the remaining bits.
    EXPECT_EQ(GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE), 0x00010000);
    EXPECT_EQ(GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC), 0x02000000);
    EXPECT_EQ(GVGraphStyle::GraphStyleOfInPlace(0x12345678), 0x34);
    EXPECT_EQ(GVGraphStyle::AxisStyleOfInPlace(0x12345678), 0x12);
    EXPECT_EQ(GVGraphStyle::ShapeInPlace(GVShape::kBox3D), 0x0600);
    EXPECT_EQ(GVGraphStyle::ShapeOfInPlace(0x1400), GVShape::kHorizontalLine);
    // Frame fills are numbered for callers by a small code, whereas the enum value is already in
    // its place in the frame word, so the two must be converted and not cast.
    EXPECT_EQ(FrameFillOfCode(5), GVFill::kFrameResource);
    EXPECT_EQ(CodeOfFrameFill(GVFill::kFrameFile), 6);

    GVGraphStyle s;
    s.m_frameStyle = static_cast<int>(0x70000FFFu);
    // The getter returns the raw field bits and doesn't replace an unnamed kind by a known one, so
    // callers that switch on the result can meet such a value.
    EXPECT_EQ(s.FrameFillKind(), static_cast<GVFill>(0xF00));  // a kind without a name
    s.SetFrameFillKind(GVFill::kFrameAngled);
    EXPECT_EQ(s.m_frameStyle, static_cast<int>(0x700004FFu));
    // Here the shadow is taken in place too, unlike in FrameWord: 0x1F1 gives 1, 0x125 gives 0x20
    // and 0x1345 gives 0x300, together 0x321.
    s.SetFrameInPlace(0x1F1, 0x125, 0x1345);  // bits beside each field are dropped
    EXPECT_EQ(s.m_frameStyle, static_cast<int>(0x70000321u));
    // Clearing takes out border, shadow and fill but leaves the bits 0x70000000, which belong to
    // none of them. The stretch bit then joins them: 0x70000000 plus 0x80000000 is 0xF0000000.
    s.ClearFrame();
    EXPECT_EQ(s.m_frameStyle, static_cast<int>(0x70000000u));
    EXPECT_FALSE(s.StretchesImage());
    s.SetStretchImage(true);
    EXPECT_TRUE(s.StretchesImage());
    EXPECT_EQ(s.m_frameStyle, static_cast<int>(0xF0000000u));

    s.m_flagWord = 0;
    // Several flags can be switched in one call, as the mask is applied as a whole; clearing one
    // of them afterwards leaves the other set.
    s.SetFlag(GVGRAPH_FLAG_USER_SIZES | GVGRAPH_FLAG_LOG, true);
    EXPECT_EQ(s.m_flagWord, 0x48000000);
    s.SetFlag(GVGRAPH_FLAG_LOG, false);
    EXPECT_TRUE(s.HasFlag(GVGRAPH_FLAG_USER_SIZES));
    EXPECT_FALSE(s.HasFlag(GVGRAPH_FLAG_LOG));
    s.SetOption(GVGRAPH_OPTION_LOG_X, true);
    EXPECT_TRUE(s.HasOption(GVGRAPH_OPTION_LOG_X));
}

// A component's own style keeps its fill and outline in its frame word, every other style in
// its type word.
TEST(GraphStyleTest, OwnFillAndOutlineByKind)
{
    // The two words get different fills and outlines, so an answer taken from the wrong word can't
    // pass by chance.
    GVGraphStyle s;
    s.m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kLineColor, GVShadow::kNone, GVFill::kFrameVertical);
    s.m_typeWord = GVGraphStyle::ItemTypeWord(GVShape::kIndexWigets, GVFill::kItemSolid, GVLineKind::kSeries);
    s.SetKind(GVStyleKind::kComponent);
    EXPECT_EQ(s.OwnFillKind(), GVFill::kFrameVertical);
    // Outlines are compared as ints because the expected values come from two enums, GVBorder for
    // a component and GVLineKind for the other kinds.
    EXPECT_EQ(static_cast<int>(s.OwnOutlineKind()), static_cast<int>(GVBorder::kLineColor));
    for (GVStyleKind kind : {GVStyleKind::kPlain, GVStyleKind::kData, GVStyleKind::kChart}) {
        SCOPED_TRACE(static_cast<int>(kind));
        s.SetKind(kind);
        EXPECT_EQ(s.OwnFillKind(), GVFill::kItemSolid);
        EXPECT_EQ(static_cast<int>(s.OwnOutlineKind()), static_cast<int>(GVLineKind::kSeries));
    }
}

// The words of a field that a reader works out from another.
TEST(GraphStyleTest, DerivedCodes)
{
    struct Case {
        const char* name;
        int anchor;
        int opposite;
    };
    // The opposite anchor is mirrored through the centre, so top left becomes bottom right and the
    // centre stays put. Codes outside the set, 12 and -1 here, fall back to the centre.
    const Case anchors[] = {
        {"left middle", GVAnchor::kLeftMiddle, GVAnchor::kRightMiddle},
        {"top left", GVAnchor::kTopLeft, GVAnchor::kBottomRight},
        {"top middle", GVAnchor::kTopMiddle, GVAnchor::kBottomMiddle},
        {"bottom left", GVAnchor::kBottomLeft, GVAnchor::kTopRight},
        {"centre", GVAnchor::kCentre, GVAnchor::kCentre},
        {"a code past the corners", 12, GVAnchor::kCentre},
        {"a negative code", -1, GVAnchor::kCentre},
    };
    for (const Case& c : anchors) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GVAnchor::Opposite(c.anchor), c.opposite);
    }
    // This mapping must be applied only once: kSeries becomes kColorCode, and mapping that result
    // again would give kNone.
    EXPECT_EQ(DataLineKind(GVLineKind::kSeries), GVLineKind::kColorCode);
    EXPECT_EQ(DataLineKind(GVLineKind::kColorCode), GVLineKind::kNone);
    EXPECT_EQ(DataLineKind(GVLineKind::kDash), GVLineKind::kNone);
    // Code 3 stands for 3 x 45 = 135 degrees; code 8 gives 0, not 360.
    EXPECT_EQ(GVRotation::Degrees(3), 135.0);
    EXPECT_EQ(GVRotation::Degrees(8), 0.0);
    EXPECT_TRUE(IsMarkerShape(GVShape::kTriangleMarker));
    EXPECT_FALSE(IsMarkerShape(GVShape::kStockCircle));
    EXPECT_TRUE(IsBarShape(GVShape::kPolygon));
    EXPECT_FALSE(IsBarShape(GVShape::kBand));
}

// The default words decode to shape code 1, line kind 2, label style 1 and no highlight.
TEST(GraphStyleTest, BitFieldsOfTheDefaultStyle)
{
    const GVGraphStyle style;
    // These results come from the default words 0x112 and 0x1010, so changing a default or moving
    // a field breaks this test.
    EXPECT_EQ(style.ShapeCode(), GVShape::kIndexWigets);
    EXPECT_EQ(style.LineKind(), GVLineKind::kSeries);
    EXPECT_EQ(style.LabelStyle(), GVLabelStyle::kDefault);
    EXPECT_EQ(style.HighlightCode(), GVHighlight::kNone);
}

}  // namespace
