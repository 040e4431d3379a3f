/*
 * Checks how GVGraphTitle lays out, fits, measures and archives its text. Most tests place a title
 * of known size in a TextChart, draw it into a recording context and read position, clipping,
 * colour and font from the ExtTextOut records. The expected numbers rest on the test font, whose
 * characters are 6 x 12 pixels at height -12. Two tests prepare the device context themselves in
 * order to call the measuring methods without a full draw, and the archive tests use a title
 * without a chart.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart/text/GraphTitle.h"
#include "core/Archive.h"
#include "core/MemFile.h"
#include "support/GraphTestSupport.h"
#include "support/TextChart.h"

namespace {

using netglass::gdi::DrawRecord;

// A title over (0, 0, 200, 100) without frame or margins, in the 12-pixel test font, so that
// its inner rectangle is its rectangle.
GVGraphTitle* AddTitle(TextChart& chart, const char* text, GVAlignment alignment)
{
    auto* title = new GVGraphTitle;
    title->SetRect(0, 0, 200, 100);
    title->m_horzMargin = 0;
    title->m_vertMargin = 0;
    title->GetStyle()->ClearFrame();
    title->SetFont(-12, 0, kTestFace);
    // Keeps the given text. Without it the chart's own annotation would replace the text when the
    // title is drawn, as the test of the fixed text shows.
    title->m_fixedText = TRUE;
    title->SetText(text, alignment);
    chart.graph.AddComponent(title);
    return title;
}

// One expected output line. x is the reference point of the alignment, not always the left edge of
// the text: in a 200 pixel rectangle it is 0, 100 or 200.
struct Line {
    int x;
    int y;
    UINT align;
    const char* text;
};

TEST(GraphTitleTest, LinesAreCentredVerticallyAndAlignedAcross)
{
    struct Case {
        const char* name;
        const char* text;
        GVAlignment alignment;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"left", "abc", GVAlignment::kLeft, {{0, 43, TA_LEFT, "abc"}}},
        {"right", "abc", GVAlignment::kRight, {{200, 43, TA_RIGHT, "abc"}}},
        {"centre", "abc", GVAlignment::kCentre, {{100, 43, TA_CENTER, "abc"}}},
        // Any alignment but 1 and 2 draws as left.
        {"alignment 5 is left", "abc", static_cast<GVAlignment>(5), {{0, 43, TA_LEFT, "abc"}}},
        // Three 12-pixel lines in 100 pixels start at (100 - 36) / 2 - 1.
        {"three lines",
         "ab\ncd\nef",
         GVAlignment::kLeft,
         {{0, 31, TA_LEFT, "ab"}, {0, 43, TA_LEFT, "cd"}, {0, 55, TA_LEFT, "ef"}}},
        {"three centred lines",
         "a\nbcd\nef",
         GVAlignment::kCentre,
         {{100, 31, TA_CENTER, "a"}, {100, 43, TA_CENTER, "bcd"}, {100, 55, TA_CENTER, "ef"}}},
        // A final line feed makes an empty last line, which still takes its place.
        {"final line feed", "ab\n", GVAlignment::kLeft, {{0, 37, TA_LEFT, "ab"}, {0, 49, TA_LEFT, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        AddTitle(chart, c.text, c.alignment);
        chart.Draw();
        const auto texts = chart.Texts();
        ASSERT_EQ(texts.size(), c.lines.size()) << chart.Dump();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const DrawRecord& r = *texts[i];
            EXPECT_EQ(r.ints[0], c.lines[i].x);
            EXPECT_EQ(r.ints[1], c.lines[i].y);
            // After x and y the record holds the option flags and then the left, top, right and
            // bottom of the clipping rectangle.
            EXPECT_EQ(r.ints[2], static_cast<int>(ETO_CLIPPED));
            EXPECT_EQ(r.ints[3], 0);  // clipped to the inner rectangle
            EXPECT_EQ(r.ints[5], 200);
            EXPECT_EQ(r.ints[6], 100);
            EXPECT_EQ(r.state.textAlign, c.lines[i].align);
            EXPECT_EQ(r.texts[0], c.lines[i].text);
            EXPECT_EQ(r.state.font.height, -12);
            EXPECT_EQ(r.state.bkMode, TRANSPARENT);
        }
        // The device gets its text settings back.
        EXPECT_EQ(chart.dc.GetTextAlign(), 0u);
        // A new context has an opaque background mode, so the transparent mode used for the text
        // must not stay behind.
        EXPECT_NE(chart.dc.GetBkMode(), TRANSPARENT);
    }
}

TEST(GraphTitleTest, InnerRectangleLeavesBorderAndMargins)
{
    TextChart chart;
    GVGraphTitle* title = AddTitle(chart, "abc", GVAlignment::kLeft);
    title->m_horzMargin = 10;
    title->m_vertMargin = 4;
    title->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaisedThick, GVShadow::kNone,
                                                              GVFill::kFrameNone);  // 3 pixels
    chart.Draw();
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 1u) << chart.Dump();
    const DrawRecord& r = *texts[0];
    // Border and margin add up on each side: 3 + 10 = 13 across and 3 + 4 = 7 down, which leaves
    // 200 - 13 = 187 and 100 - 7 = 93. The extra parentheses keep the commas of the lists from
    // splitting the macro's arguments.
    EXPECT_EQ((std::vector<int>{r.ints[3], r.ints[4], r.ints[5], r.ints[6]}), (std::vector<int>{13, 7, 187, 93}));
    EXPECT_EQ(r.ints[0], 13);
    // The text is centred in the 86 pixels between 7 and 93, so it starts at 37 + 7 - 1 = 43.
    EXPECT_EQ(r.ints[1], (86 - 12) / 2 + 7 - 1);
}

TEST(GraphTitleTest, EmbossedAndEngravedTextsHaveARelief)
{
    struct Case {
        const char* name;
        int flags;
        std::vector<std::vector<int>> draws;  // x, y, colour of each ExtTextOut
    };
    const int y = 43;
    // The order of the draws matters: the white and the black copy are shifted by one pixel in
    // opposite directions, and the text in its own colour comes last to lie on top of both.
    // Engraved text swaps the two shifts.
    const Case cases[] = {
        {"plain", 0, {{0 + 10, y, 0x123456}}},
        {"embossed", 0x20, {{11, y + 1, 0xFFFFFF}, {9, y - 1, 0x000000}, {10, y, 0x123456}}},
        {"engraved", 0x40, {{9, y - 1, 0xFFFFFF}, {11, y + 1, 0x000000}, {10, y, 0x123456}}},
        // With both bits the text is embossed.
        {"both", 0x60, {{11, y + 1, 0xFFFFFF}, {9, y - 1, 0x000000}, {10, y, 0x123456}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGraphTitle* title = AddTitle(chart, "abc", GVAlignment::kLeft);
        // Starting at x = 10 keeps the copy that is shifted to the left at a positive coordinate,
        // 9. The height is unchanged, so the lines still start at 43.
        title->SetRect(10, 0, 210, 100);
        title->SetFont(-12, c.flags, kTestFace);
        title->SetTextColor(0x123456);
        chart.Draw();
        const auto texts = chart.Texts();
        ASSERT_EQ(texts.size(), c.draws.size()) << chart.Dump();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i]->ints[0], c.draws[i][0]);
            EXPECT_EQ(texts[i]->ints[1], c.draws[i][1]);
            EXPECT_EQ(texts[i]->state.textColor, static_cast<COLORREF>(c.draws[i][2]));
        }
    }
}

TEST(GraphTitleTest, TextFollowsTheChartAnnotationUnlessFixed)
{
    struct Case {
        const char* name;
        BOOL fixed;
        const char* afterSwitch;
    };
    const Case cases[] = {
        {"follows the chart", FALSE, "Umsatz"},
        {"fixed text stays", TRUE, "own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGraphTitle* title = AddTitle(chart, "own", GVAlignment::kLeft);
        // Overrides the fixed text that AddTitle switched on.
        title->m_fixedText = c.fixed;
        chart.graph.SetGraphAnnotation("Sales", 1);
        chart.graph.SetGraphAnnotation("Umsatz", 2);
        // Selects the second annotation. A title that follows the chart must show it although its
        // own text was set to something else.
        chart.graph.SetAnnotationId(2);
        chart.Draw();
        const auto texts = chart.Texts();
        ASSERT_EQ(texts.size(), 1u) << chart.Dump();
        EXPECT_EQ(texts[0]->texts[0], c.afterSwitch);
    }
}

TEST(GraphTitleTest, TextRules)
{
    GVGraphTitle title;
    EXPECT_EQ(title.CountLines(""), 0);
    // A null pointer counts as an empty text, with no lines.
    EXPECT_EQ(title.CountLines(nullptr), 0);
    EXPECT_EQ(title.CountLines("abc"), 1);
    // The count is the number of line feeds plus one, so a final feed adds an empty line.
    EXPECT_EQ(title.CountLines("a\nb\n"), 3);
    // An empty or null text is stored as a single space, while the alignment is still taken over.
    // A title set through SetText therefore has at least one line.
    title.SetText("", GVAlignment::kRight);
    EXPECT_EQ(title.m_text, " ");
    EXPECT_EQ(title.m_alignment, GVAlignment::kRight);
    title.SetText(nullptr, GVAlignment::kCentre);
    EXPECT_EQ(title.m_text, " ");
    // The face and the colour leave the font alone; SetFont marks it for re-creation.
    title.m_fontChanged = FALSE;
    title.SetFaceName("Courier");
    title.SetTextColor(0xFF);
    EXPECT_FALSE(title.m_fontChanged);
    EXPECT_TRUE(title.SetFont(14, 1, "Arial"));
    EXPECT_TRUE(title.m_fontChanged);
    EXPECT_EQ(title.GetTextHeight(), 14);
    EXPECT_EQ(title.GetKindId(), GVGraphComponent::kTitle);
}

TEST(GraphTitleTest, AutoFitHeightFillsTheInnerRectangle)
{
    // At -10 pixels "abcd" measures 20 x 10.
    struct Case {
        const char* name;
        const char* text;
        int width;
        int height;
        int fontHeight;
    };
    // The font height is 10 times the smaller of the two ratios between box and text. For 40 x 100
    // these are 40 / 20 = 2 and 100 / 10 = 10, which gives 20. In the tiny box 4 / 20 = 0.2 would
    // give 2, and the lower limit makes it 3. Two lines measure 10 x 20, so the height decides
    // with 40 / 20 = 2.
    const Case cases[] = {
        {"fills a large box", "abcd", 200, 100, -100},
        {"the narrower ratio wins", "abcd", 40, 100, -20},
        {"small box", "abcd", 20, 5, -5},
        // Never below 3 screen pixels.
        {"tiny box", "abcd", 4, 2, -3},
        {"two lines", "ab\ncd", 100, 40, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGraphTitle* title = AddTitle(chart, c.text, GVAlignment::kLeft);
        title->SetRect(0, 0, c.width, c.height);
        // With the auto-fit flag the height of 10 passed here does not decide the result, which
        // follows the rectangle in every case.
        title->SetFont(10, GVGraphTitle::kAutoFit, kTestFace);
        chart.Draw();
        const auto texts = chart.Texts();
        ASSERT_FALSE(texts.empty()) << chart.Dump();
        EXPECT_EQ(texts[0]->state.font.height, c.fontHeight);
    }
}

TEST(GraphTitleTest, AutoFitKeepsTheFontCacheBounded)
{
    TextChart chart;
    GVGraphTitle* title = AddTitle(chart, "a", GVAlignment::kLeft);
    title->SetFont(10, GVGraphTitle::kAutoFit, kTestFace);
    chart.Draw();
    // Taken after a first draw, so that the title's own font is already counted in the cache.
    const std::size_t fonts = chart.graph.m_fontCache.size();
    std::string text = "a";
    std::vector<int> heights;
    // Texts of 2 to 13 characters. Up to four characters the rectangle's height limits the font at
    // about 100 pixels, and beyond that its width does. At 13 characters about 30 pixels are left,
    // so the first and last heights must differ.
    for (int i = 0; i < 12; ++i) {
        text += "b";
        title->SetText(text.c_str(), GVAlignment::kLeft);
        chart.Draw();
        const auto texts = chart.Texts();
        ASSERT_EQ(texts.size(), 1u);
        heights.push_back(texts[0]->state.font.height);
    }
    // Every text got its own fitted height, and the cache did not grow with them.
    EXPECT_NE(heights.front(), heights.back());
    EXPECT_EQ(chart.graph.m_fontCache.size(), fonts);
}

TEST(GraphTitleTest, AutoFitOfAnEmptyTextAsksForTwentyPixels)
{
    TextChart chart;
    GVGraphTitle* title = AddTitle(chart, "x", GVAlignment::kLeft);
    title->SetFont(10, GVGraphTitle::kAutoFit, kTestFace);
    // Emptied directly, because SetText would store a space instead.
    title->m_text.Empty();
    title->BeginDraw(&chart.dc, nullptr);
    // Stands in for a running draw, so that GetFontHeight finds a device context. It is taken back
    // at the end, before the chart is destroyed.
    chart.graph.m_pDC = &chart.dc;
    EXPECT_EQ(title->GetFontHeight(), -20);
    chart.graph.m_pDC = nullptr;
}

TEST(GraphTitleTest, TextExtentIsTheWidestLineByTheLineCount)
{
    TextChart chart;
    GVGraphTitle* title = AddTitle(chart, "x", GVAlignment::kLeft);
    title->BeginDraw(&chart.dc, nullptr);
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", kTestFace);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    // The text is measured with the font selected in the device context, so the test selects a
    // known one itself.
    CFont* old = chart.dc.SelectObject(&font);
    struct Case {
        const char* text;
        SIZE want;
    };
    // The width is that of the longest line and the height 12 pixels per line. "a\nbcde\nfg" gives
    // 4 * 6 = 24 by 3 * 12 = 36, and a final line feed adds an empty line to the height only.
    const Case cases[] = {{"", {0, 0}}, {"abc", {18, 12}}, {"a\nbcde\nfg", {24, 36}}, {"ab\n", {12, 24}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at -1, so that the zeros expected for the empty text must really be written.
        SIZE got{-1, -1};
        title->GetTextExtent(&got, c.text);
        EXPECT_EQ(got.cx, c.want.cx);
        EXPECT_EQ(got.cy, c.want.cy);
    }
    // Takes the font out of the context before it is destroyed, as GDI does not delete a font that
    // is still selected.
    chart.dc.SelectObject(old);
}

TEST(GraphTitleTest, ArchiveRoundTripKeepsTheTextSettings)
{
    GVGraphTitle written;
    written.SetText("Load\naverage", GVAlignment::kRight);
    written.SetFont(-14, 3, "Courier");
    written.SetTextColor(0x00FF8040);
    written.m_fixedText = TRUE;
    GVGraphTitle read;
    // Cleared first, because loading must mark the font for re-creation: the font settings have
    // just changed.
    read.m_fontChanged = FALSE;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.m_text, "Load\naverage");
    EXPECT_EQ(read.m_alignment, GVAlignment::kRight);
    EXPECT_EQ(read.m_fontHeight, -14);
    EXPECT_EQ(read.m_fontFlags, 3);
    EXPECT_EQ(read.m_faceName, "Courier");
    EXPECT_EQ(read.m_textColor, 0x00FF8040u);
    EXPECT_TRUE(read.m_fixedText);
    EXPECT_TRUE(read.m_fontChanged);
}

TEST(GraphTitleTest, RecordOfVersionTwoHasNoFixedTextFlag)
{
    GVGraphTitle source;
    CMemFile file;
    {
        // The inner block ends the storing archive before the same file is read back.
        CArchive ar(&file, CArchive::store);
        // The values have to be written in the order and with the types in which Serialize reads
        // them, since the archive holds no field names. One wrong type would shift everything
        // after it.
        source.GetStyle()->Serialize(ar);
        source.GetRect()->Serialize(ar);
        ar << 0.0 << 2.0 << static_cast<BOOL>(TRUE);  // the stamp of version 2
        ar << 0 << -1 << -1 << -1 << -1;
        ar << 5.0 << 5.0 << 5.0;
        ar << GVGraphComponent::kTitle;
        ar << 1 << 1;
        ar << 0 << static_cast<UINT>(0xFF) << 12 << 1;
        ar << CString("old") << CString("Arial");
        // Shows that the reader stops at the right place. If it tried to read a fixed text flag
        // from this record, it would use up these bytes and the check at the end would fail.
        ar << 99;  // the next record
        ar.Close();
    }
    file.SeekToBegin();
    GVGraphTitle read;
    // Set beforehand, so that a loader that resets the missing flag to FALSE would be noticed.
    read.m_fixedText = TRUE;
    CArchive ar(&file, CArchive::load);
    read.Serialize(ar);
    EXPECT_EQ(read.m_text, "old");
    EXPECT_EQ(read.m_textColor, 0xFFu);
    EXPECT_TRUE(read.m_fixedText);  // kept as it was
    int next = 0;
    ar >> next;
    EXPECT_EQ(next, 99);
}

}  // namespace
