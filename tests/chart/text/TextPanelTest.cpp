#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "chart/text/TextPanel.h"
#include "core/MemFile.h"
#include "support/GraphTestSupport.h"
#include "support/LittleEndian.h"
#include "support/TextChart.h"

namespace {

using netglass::gdi::DrawRecord;

constexpr COLORREF kBodyColor = 0x0000C0;
constexpr COLORREF kHeadingColor = 0xC00000;
constexpr COLORREF kTextColor = 0x00A000;

// A panel over (10, 20, 210, 120) pixels without a frame, with a 10-pixel heading "Head"
// (20 x 10 in the test font) and a 12-pixel body of two lines (12 x 24). Its body and heading
// colours differ from the title's text colour, in which every line is drawn: they only stand
// in the device until a line is drawn.
GVGTextPanel* AddPanel(TextChart& chart, GVHeadingPosition position, BOOL autoSize, double margin)
{
    auto* panel = new GVGTextPanel;
    panel->SetRect(10, 20, 210, 120);
    panel->m_horzMargin = margin;
    panel->m_vertMargin = margin;
    panel->GetStyle()->ClearFrame();
    panel->SetHeadingPosition(position);
    panel->SetAutoSize(autoSize);
    panel->SetHeadingSize(-10);
    panel->SetHeadingFace(kTestFace);
    panel->SetBodySize(-12);
    panel->SetBodyFace(kTestFace);
    panel->SetBodyColor(kBodyColor);
    panel->SetHeadingColor(kHeadingColor);
    panel->SetTextColor(kTextColor);
    panel->SetHeadingText("Head", 1);
    panel->SetBodyText("ab\ncd", 1);
    chart.graph.AddComponent(panel);
    return panel;
}

struct Text {
    int x;
    int y;
    UINT align;
    int escapement;
    COLORREF color;
    RECT clip;
    const char* text;
};

void ExpectTexts(const TextChart& chart, const std::vector<Text>& expected)
{
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), expected.size()) << chart.Dump();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        const DrawRecord& r = *texts[i];
        EXPECT_EQ(r.texts[0], expected[i].text);
        EXPECT_EQ(r.ints[0], expected[i].x);
        EXPECT_EQ(r.ints[1], expected[i].y);
        EXPECT_EQ(r.state.textAlign, expected[i].align);
        EXPECT_EQ(r.state.font.escapement, expected[i].escapement);
        EXPECT_EQ(r.state.textColor, expected[i].color);
        EXPECT_EQ(r.ints[3], expected[i].clip.left);
        EXPECT_EQ(r.ints[4], expected[i].clip.top);
        EXPECT_EQ(r.ints[5], expected[i].clip.right);
        EXPECT_EQ(r.ints[6], expected[i].clip.bottom);
    }
}

TEST(TextPanelTest, HeadingBandOnEachSide)
{
    struct Case {
        const char* name;
        GVHeadingPosition position;
        BOOL autoSize;
        double margin;
        RECT heading;
        RECT body;
        std::vector<Text> texts;
    };
    const Case cases[] = {
        // The band is the heading's extent on top; the body's lines start at
        // (90 - 24) / 2 + 30 - 1 in the inner rectangle.
        {"top",
         GVHeadingPosition::kTop,
         FALSE,
         0,
         {10, 20, 210, 30},
         {10, 30, 210, 120},
         {{10, 62, TA_LEFT, 0, kTextColor, {10, 30, 210, 120}, "ab"},
          {10, 74, TA_LEFT, 0, kTextColor, {10, 30, 210, 120}, "cd"},
          {10, 20, TA_LEFT, 0, kTextColor, {10, 20, 210, 30}, "Head"}}},
        // Turned 90 degrees: the band is the text's height wide and reads upward from its
        // bottom; it reaches down as far as the body.
        {"left",
         GVHeadingPosition::kLeft,
         FALSE,
         0,
         {10, 20, 20, 120},
         {20, 20, 210, 120},
         {{20, 57, TA_LEFT, 0, kTextColor, {20, 20, 210, 120}, "ab"},
          {20, 69, TA_LEFT, 0, kTextColor, {20, 20, 210, 120}, "cd"},
          {10, 120, TA_LEFT, 900, kTextColor, {10, 20, 20, 120}, "Head"}}},
        // Turned 270 degrees: the band stands on the right and reads downward from its top.
        {"right",
         GVHeadingPosition::kRight,
         FALSE,
         0,
         {200, 20, 210, 120},
         {10, 20, 200, 120},
         {{10, 57, TA_LEFT, 0, kTextColor, {10, 20, 200, 120}, "ab"},
          {10, 69, TA_LEFT, 0, kTextColor, {10, 20, 200, 120}, "cd"},
          {210, 20, TA_LEFT, 2700, kTextColor, {200, 20, 210, 120}, "Head"}}},
        {"bottom",
         GVHeadingPosition::kBottom,
         FALSE,
         0,
         {10, 110, 210, 120},
         {10, 20, 210, 110},
         {{10, 52, TA_LEFT, 0, kTextColor, {10, 20, 210, 110}, "ab"},
          {10, 64, TA_LEFT, 0, kTextColor, {10, 20, 210, 110}, "cd"},
          {10, 110, TA_LEFT, 0, kTextColor, {10, 110, 210, 120}, "Head"}}},
        // A position outside 0-3 is laid out as the top.
        {"position 7 as top",
         static_cast<GVHeadingPosition>(7),
         FALSE,
         0,
         {10, 20, 210, 30},
         {10, 30, 210, 120},
         {{10, 62, TA_LEFT, 0, kTextColor, {10, 30, 210, 120}, "ab"},
          {10, 74, TA_LEFT, 0, kTextColor, {10, 30, 210, 120}, "cd"},
          {10, 20, TA_LEFT, 0, kTextColor, {10, 20, 210, 30}, "Head"}}},
        // Auto-size puts two margins between band and body and draws into the body itself.
        {"top, auto-size",
         GVHeadingPosition::kTop,
         TRUE,
         4,
         {10, 20, 210, 38},
         {10, 38, 210, 120},
         {{10, 66, TA_LEFT, 0, kTextColor, {10, 38, 210, 120}, "ab"},
          {10, 78, TA_LEFT, 0, kTextColor, {10, 38, 210, 120}, "cd"},
          {10, 24, TA_LEFT, 0, kTextColor, {10, 20, 210, 38}, "Head"}}},
        {"left, auto-size",
         GVHeadingPosition::kLeft,
         TRUE,
         4,
         {10, 20, 28, 120},
         {28, 20, 210, 120},
         {{28, 57, TA_LEFT, 0, kTextColor, {28, 20, 210, 120}, "ab"},
          {28, 69, TA_LEFT, 0, kTextColor, {28, 20, 210, 120}, "cd"},
          {14, 120, TA_LEFT, 900, kTextColor, {10, 20, 28, 120}, "Head"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGTextPanel* panel = AddPanel(chart, c.position, c.autoSize, c.margin);
        chart.Draw();
        EXPECT_EQ(CRect(panel->m_headingRect), CRect(c.heading));
        EXPECT_EQ(CRect(panel->m_bodyRect), CRect(c.body));
        ExpectTexts(chart, c.texts);
        // Drawing never moves the stored panel.
        EXPECT_EQ(panel->GetRect()->m_left, 10);
        EXPECT_EQ(panel->GetRect()->m_bottom, 120);
        EXPECT_FALSE(panel->IsDrawing());
    }
}

TEST(TextPanelTest, HeadingAlignmentAlongTheBand)
{
    struct Case {
        const char* name;
        GVHeadingPosition position;
        GVAlignment alignment;
        int x;
        int y;
        UINT align;
    };
    using P = GVHeadingPosition;
    using A = GVAlignment;
    const Case cases[] = {
        {"top right", P::kTop, A::kRight, 210, 20, TA_RIGHT},
        {"top centre", P::kTop, A::kCentre, 110, 20, TA_CENTER},
        {"left right", P::kLeft, A::kRight, 10, 20, TA_RIGHT},
        {"left centre", P::kLeft, A::kCentre, 10, 70, TA_CENTER},
        {"right right", P::kRight, A::kRight, 210, 120, TA_RIGHT},
        {"right centre", P::kRight, A::kCentre, 210, 70, TA_CENTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        GVGTextPanel* panel = AddPanel(chart, c.position, FALSE, 0);
        panel->SetHeadingAlignment(c.alignment);
        chart.Draw();
        const auto texts = chart.Texts();
        ASSERT_EQ(texts.size(), 3u) << chart.Dump();
        EXPECT_EQ(texts[2]->ints[0], c.x);
        EXPECT_EQ(texts[2]->ints[1], c.y);
        EXPECT_EQ(texts[2]->state.textAlign, c.align);
    }
}

TEST(TextPanelTest, AutoSizeGrowsTheDrawnPanelToItsBody)
{
    TextChart chart;
    GVGTextPanel* panel = AddPanel(chart, GVHeadingPosition::kTop, TRUE, 4);
    panel->SetBodyText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 1);
    chart.Draw();
    // Ten 12-pixel lines below the band: inner top 42 + 120 + the margin.
    EXPECT_EQ(panel->m_bodyRect.bottom, 42 + 120 + 4);
    EXPECT_EQ(panel->GetRect()->m_bottom, 120);
    // The background's outline takes in the grown body.
    bool reachesDown = false;
    for (const DrawRecord* r : chart.dc.GetLog().Find("Polyline"))
        for (int v : r->ints)
            reachesDown = reachesDown || v == 166;
    EXPECT_TRUE(reachesDown) << chart.Dump();
}

TEST(TextPanelTest, AutoSizeHoldsAHeadingBelowTheBodyAtTheEndOfTheIntRange)
{
    // An archive's panel far below the device: the heading moves down by the body's height
    // and stops at the end of the range.
    TextChart chart;
    GVGTextPanel* panel = AddPanel(chart, GVHeadingPosition::kBottom, TRUE, 4);
    panel->SetRect(10, 1e12, 210, 2e12);
    chart.Draw();
    EXPECT_EQ(panel->m_headingRect.bottom, std::numeric_limits<int>::max());
    EXPECT_LE(panel->m_headingRect.top, panel->m_headingRect.bottom);
}

TEST(TextPanelTest, WithoutHeadingOnlyTheBodyIsDrawn)
{
    TextChart chart;
    GVGTextPanel* panel = AddPanel(chart, GVHeadingPosition::kTop, FALSE, 0);
    panel->ShowHeading(FALSE);
    chart.Draw();
    ExpectTexts(chart, {{10, 57, TA_LEFT, 0, kTextColor, {10, 20, 210, 120}, "ab"},
                        {10, 69, TA_LEFT, 0, kTextColor, {10, 20, 210, 120}, "cd"}});
}

TEST(TextPanelTest, OnlyTheTextsAreDrawnWithoutTheClip)
{
    // The host draws the chart through a clip of its own: the panel's fill keeps it, its
    // texts are drawn without it, and the device has it back afterwards.
    TextChart chart;
    GVGTextPanel* panel = AddPanel(chart, GVHeadingPosition::kTop, FALSE, 0);
    panel->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameSolid);
    panel->GetHeadingStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone,
                                                                     GVFill::kFrameSolid);
    CRgn host;
    ASSERT_TRUE(host.CreateRectRgn(0, 0, 300, 200));
    chart.dc.SelectClipRgn(&host);
    chart.Draw();
    const auto fills = chart.dc.GetLog().Find("Polygon");
    ASSERT_EQ(fills.size(), 2u) << chart.Dump();
    for (const DrawRecord* r : fills) {
        EXPECT_TRUE(r->state.clipped);
        EXPECT_EQ(r->state.clipBox.right, 300);
        EXPECT_EQ(r->state.clipBox.bottom, 200);
    }
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 3u) << chart.Dump();
    for (const DrawRecord* r : texts)
        EXPECT_FALSE(r->state.clipped) << r->texts[0];
    RECT after{0, 0, 0, 0};
    chart.dc.GetClipBox(&after);
    EXPECT_EQ(after.right, 300);
    EXPECT_EQ(after.bottom, 200);
}

TEST(TextPanelTest, APanelReadFromATemplateDrawsInItsBodyColour)
{
    // The line's first group (the body's) gives the colour every line is drawn in, the
    // heading's lines included; the second group (the heading's) gives the heading its font.
    TextChart chart;
    chart.graph.LoadTemplateText(
        "textpanel 10 20 210 120 0 0 0 0 192 0 0 \"Netglass Test\" -12 0 0 0 0 160 \"Netglass Test\" -10 0 0\r\n");
    auto* panel = dynamic_cast<GVGTextPanel*>(chart.graph.FindComponentByKind(0, GVGraphComponent::kTextPanel));
    ASSERT_NE(panel, nullptr);
    panel->SetHeadingText("Head", 1);
    panel->SetBodyText("ab\ncd", 1);
    chart.Draw();
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 3u) << chart.Dump();
    for (const DrawRecord* r : texts) {
        SCOPED_TRACE(r->texts[0]);
        EXPECT_EQ(r->state.textColor, RGB(192, 0, 0));
        EXPECT_EQ(r->state.font.height, r->texts[0] == "Head" ? -10 : -12);
    }
}

TEST(TextPanelTest, TextsFollowTheChartsAnnotationId)
{
    TextChart chart;
    GVGTextPanel* panel = AddPanel(chart, GVHeadingPosition::kTop, FALSE, 0);
    panel->SetHeadingText("Zwei", 2);
    panel->SetBodyText("zwei", 2);
    chart.graph.SetAnnotationId(2);
    chart.Draw();
    const auto texts = chart.Texts();
    ASSERT_EQ(texts.size(), 2u) << chart.Dump();
    EXPECT_EQ(texts[0]->texts[0], "zwei");
    EXPECT_EQ(texts[1]->texts[0], "Zwei");
}

TEST(TextPanelTest, ArchiveKeepsEveryField)
{
    GVGTextPanel written;
    written.SetHeadingPosition(GVHeadingPosition::kRight);
    written.SetBodyAlignment(GVAlignment::kRight);
    written.SetHeadingAlignment(GVAlignment::kCentre);
    written.SetBodyColor(0x123456);
    written.SetHeadingColor(0x654321);
    written.SetHeadingSize(14);
    written.SetBodySize(-9);
    written.SetHeadingFlags(3);
    written.SetBodyFlags(0x20);
    written.SetHeadingFace("Heading Face");
    written.SetBodyFace("Body Face");
    written.ShowHeading(FALSE);
    written.SetAutoSize(FALSE);
    written.SetHeadingText("h1", 1);
    written.SetBodyText("b2", 2);
    written.GetHeadingStyle()->m_fillColor = 0xABCDEF;
    GVGTextPanel read;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.GetHeadingPosition(), GVHeadingPosition::kRight);
    EXPECT_EQ(read.GetBodyAlignment(), GVAlignment::kRight);
    EXPECT_EQ(read.GetHeadingAlignment(), GVAlignment::kCentre);
    EXPECT_EQ(read.GetBodyColor(), 0x123456u);
    EXPECT_EQ(read.GetHeadingColor(), 0x654321u);
    EXPECT_EQ(read.GetHeadingSize(), 14);
    EXPECT_EQ(read.GetBodySize(), -9);
    EXPECT_EQ(read.GetHeadingFlags(), 3);
    EXPECT_EQ(read.GetBodyFlags(), 0x20);
    EXPECT_EQ(read.GetHeadingFace(), "Heading Face");
    EXPECT_EQ(read.GetBodyFace(), "Body Face");
    EXPECT_FALSE(read.IsHeadingShown());
    EXPECT_FALSE(read.GetAutoSize());
    EXPECT_EQ(read.GetHeadingText(1), "h1");
    EXPECT_EQ(read.GetBodyText(2), "b2");
    EXPECT_EQ(read.GetHeadingStyle()->m_fillColor, 0xABCDEFu);
    EXPECT_EQ(read.GetKindId(), GVGraphComponent::kTextPanel);
}

// The bytes of the panel's archive record.
std::vector<std::uint8_t> Stored(GVGTextPanel& panel)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    panel.Serialize(ar);
    ar.Close();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The title's alignment, the heading position and the body's and heading's alignments go into
// the record as the numbers they are, named or not, and a panel read from it keeps them and
// writes the same bytes again.
TEST(TextPanelTest, EveryCodeReadsAndWritesBackAsItWas)
{
    struct Case {
        const char* name;
        int title;
        int position;
        int body;
        int heading;
    };
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    const Case cases[] = {
        {"the first names", 0, 0, 0, 0},
        {"the last names", 2, 3, 2, 2},
        {"names in between", 1, 1, 1, 1},
        {"codes without a name", 3, 7, 5, -1},
        {"codes at the ends of the range", kLowest, kHighest, kHighest, kLowest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGTextPanel written;
        written.SetText("panel", static_cast<GVAlignment>(c.title));
        written.SetHeadingPosition(static_cast<GVHeadingPosition>(c.position));
        written.SetBodyAlignment(static_cast<GVAlignment>(c.body));
        written.SetHeadingAlignment(static_cast<GVAlignment>(c.heading));
        const std::vector<std::uint8_t> bytes = Stored(written);

        // The record ends in the position and the two alignments, four bytes each.
        std::vector<std::uint8_t> tail(12);
        netglass::test::Put32(tail, 0, static_cast<std::uint32_t>(c.position));
        netglass::test::Put32(tail, 4, static_cast<std::uint32_t>(c.body));
        netglass::test::Put32(tail, 8, static_cast<std::uint32_t>(c.heading));
        ASSERT_GE(bytes.size(), tail.size());
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 12, bytes.end()), tail);

        GVGTextPanel read;
        ArchiveRoundTrip(written, read);
        EXPECT_EQ(static_cast<int>(read.m_alignment), c.title);
        EXPECT_EQ(static_cast<int>(read.GetHeadingPosition()), c.position);
        EXPECT_EQ(static_cast<int>(read.GetBodyAlignment()), c.body);
        EXPECT_EQ(static_cast<int>(read.GetHeadingAlignment()), c.heading);
        EXPECT_EQ(Stored(read), bytes);
    }
}

}  // namespace
