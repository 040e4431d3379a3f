/*
 * Pins the defaults of GVGraphStyle, its Copy, and the setters that change part of a packed word.
 * Several settings share the ints m_flags, m_typeWord, m_options and m_flagWord, so the setter
 * tests fill neighbouring bits first and check that they come through. m_changed is a mark kept
 * beside the settings: SetLogFlag raises it on a real change, and Copy leaves the target's own
 * mark as it was. Table rows each get a fresh style, so no row depends on another.
 */
#include "chart/data/GraphStyle.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphStyleTest, Defaults)
{
    const GVGraphStyle s;
    EXPECT_EQ(s.m_changed, FALSE);
    EXPECT_EQ(s.m_flags, 0x1010);
    EXPECT_EQ(s.m_auxColor, 0x808000u);
    EXPECT_EQ(s.m_options, 1);
    EXPECT_EQ(s.m_sizeY, 1e7);
    EXPECT_EQ(s.m_sizeZ, 1e7);
    EXPECT_EQ(s.m_sizeX, 1e7);
    EXPECT_TRUE(s.m_name.IsEmpty());
    EXPECT_EQ(s.m_typeWord, 0x112);
    EXPECT_EQ(s.m_flagWord, 0);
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
    // The kind is the low nibble of m_flags, which is 0 in the default 0x1010.
    EXPECT_EQ(s.GetKind(), 0);
}

TEST(GraphStyleTest, CopyTakesEverythingButTheChangedMark)
{
    GVGraphStyle a;
    // Each value set here differs from its default, so a field that Copy left out would keep the
    // default in b and fail its check. The three sizes also differ from one another, which shows a
    // swapped pair.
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
    // The source's mark is TRUE, so FALSE here means that b kept its own.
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
        s.m_imageName = c.before;
        // The default options word is 1, and 1 | 0x5 is 0x5, so the low byte is known to be 5
        // before the name is set.
        s.m_options |= GVGraphStyle::kImageLoaded | 0x5;
        s.SetImageName(c.after);
        EXPECT_EQ(s.m_imageName.Str(), c.after);
        // The bit goes by whether the old and new names differ, not by whether the new one is
        // empty: empty to empty keeps it.
        EXPECT_EQ((s.m_options & GVGraphStyle::kImageLoaded) != 0, c.stillLoaded);
        EXPECT_EQ(s.m_options & 0xFF, 0x5);  // the legend mode is not touched
    }
}

TEST(GraphStyleTest, SetLogFlagMarksOnlyRealChanges)
{
    struct Case {
        const char* name;
        bool before;
        // A BOOL is an int, so the row with 5 would catch a setter that compares its argument with
        // TRUE.
        BOOL set;
        bool after;
        bool changed;
    };
    const Case cases[] = {
        {"off to on", false, TRUE, true, true},
        {"on to off", true, FALSE, false, true},
        {"on stays on", true, TRUE, true, false},
        {"off stays off", false, FALSE, false, false},
        {"any non-zero is on", false, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphStyle s;
        // The 0x40000000 bit stands for the rest of the word: it must outlive both setting and
        // clearing the log flag.
        s.m_flagWord = 0x40000000 | (c.before ? GVGraphStyle::kLogFlag : 0);
        s.SetLogFlag(c.set);
        EXPECT_EQ((s.m_flagWord & GVGraphStyle::kLogFlag) != 0, c.after);
        EXPECT_EQ(s.m_flagWord & 0x40000000, 0x40000000);
        // A new style starts unmarked, so a mark found here was raised by SetLogFlag.
        EXPECT_EQ(s.m_changed != FALSE, c.changed);
    }
}

TEST(GraphStyleTest, KindLivesInTheLowNibble)
{
    GVGraphStyle s;
    // Only the last digit may change, 3 to 2; the bits above it hold other settings, the label
    // style in the next nibble among them.
    s.m_flags = 0x30001013;
    EXPECT_EQ(s.GetKind(), 3);
    s.SetKind(2);
    EXPECT_EQ(s.m_flags, 0x30001012);
}

// Each field reads its own bits, and a setter leaves every other bit of both words alone: a
// word of all ones around the field shows a mask that is one bit too wide or too narrow.
TEST(GraphStyleTest, BitFieldsReadAndWriteOnlyTheirOwnBits)
{
    struct Case {
        const char* name;
        // Member pointers let one loop body test each field through its own word, getter and
        // setter.
        int GVGraphStyle::*word;
        int (GVGraphStyle::*get)() const;
        void (GVGraphStyle::*set)(int);
        int fieldMask;  // the field's bits within its word
    };
    const Case cases[] = {
        {"shape code", &GVGraphStyle::m_typeWord, &GVGraphStyle::ShapeCode, &GVGraphStyle::SetShapeCode, 0xFF00},
        {"line kind", &GVGraphStyle::m_typeWord, &GVGraphStyle::LineKind, &GVGraphStyle::SetLineKind, 0x000F},
        {"highlight code", &GVGraphStyle::m_flags, &GVGraphStyle::HighlightCode, &GVGraphStyle::SetHighlightCode,
         0x0F00},
        {"label style", &GVGraphStyle::m_flags, &GVGraphStyle::LabelStyle, &GVGraphStyle::SetLabelStyle, 0x00F0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mask gives the field's position and largest value: 0x0F00 has shift 8 and widest
        // 0xF, 0xFF00 has shift 8 and widest 0xFF. The mask must not be 0, or the loop would find
        // no set bit to stop at.
        int shift = 0;
        while (((c.fieldMask >> shift) & 1) == 0)
            ++shift;
        const int widest = c.fieldMask >> shift;

        GVGraphStyle style;
        // As an int, -1 has every bit set, so the getter must mask after shifting or the
        // neighbouring ones would show in its result.
        style.m_typeWord = -1;
        style.m_flags = -1;
        EXPECT_EQ((style.*c.get)(), widest);

        (style.*c.set)(0);
        EXPECT_EQ((style.*c.get)(), 0);
        // With the field cleared, the word is all ones but for the mask: 0xFFFFF0FF for 0x0F00.
        EXPECT_EQ(style.*c.word, ~c.fieldMask);
        // The word that this field does not live in, still all ones if the setter wrote only its
        // own.
        const int other = c.word == &GVGraphStyle::m_flags ? style.m_typeWord : style.m_flags;
        EXPECT_EQ(other, -1);

        // A value wider than the field is cut to it and never spills into the bits above.
        (style.*c.set)(widest + 1 + 2);
        // For the mask 0x0F00 the value passed is 15 + 3 = 18, or 0x12; its low four bits are 2,
        // so the word becomes 0xFFFFF2FF.
        EXPECT_EQ((style.*c.get)(), 2);
        EXPECT_EQ(style.*c.word, ~c.fieldMask | (2 << shift));
    }
}

// The default words decode to shape code 1, line kind 2, label style 1 and no highlight.
TEST(GraphStyleTest, BitFieldsOfTheDefaultStyle)
{
    // In the type word 0x112 the shape code is bits 8 to 15 and the line kind bits 0 to 3; the set
    // bit 4 belongs to neither. In the flags 0x1010 the label style is bits 4 to 7 and the
    // highlight code bits 8 to 11.
    const GVGraphStyle style;
    EXPECT_EQ(style.ShapeCode(), 1);
    EXPECT_EQ(style.LineKind(), 2);
    EXPECT_EQ(style.LabelStyle(), 1);
    EXPECT_EQ(style.HighlightCode(), 0);
}

}  // namespace
