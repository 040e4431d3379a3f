/*
 * Feeds template text to charts, compares what the reader built, reported and left unread with
 * tables of expected results, then writes charts out, reads them back and compares text, kinds and
 * pixels. ReadingGraph records the lines its reader passes to two hooks, while ReportedMessages
 * collects the message texts, so a failed read can be checked from both sides. Each row of a table
 * gets a new chart and a new message collector, which keeps rows independent. The round trips
 * depend on an order: values, group names and panel texts are not in the template, so the copy has
 * to be given them by the same builders before the pictures are compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chart/components/GraphBackground.h"
#include "chart/compound/AxisManager.h"
#include "chart/compound/CompoundDisplay.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/TemplateText.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/display/Legend.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/TextPanel.h"
#include "support/ChartPicture.h"
#include "support/GraphTestSupport.h"
#include "support/NamedFiles.h"
#include "support/TempFolder.h"

namespace {

// A chart that keeps what its template reader tells the user instead of showing it.
class ReadingGraph : public GVGraph {
public:
    // The base version is not called, which keeps its own box, the heading followed by the line,
    // out of ReportedMessages. A failed read therefore leaves one message there, the reason, which
    // the error tables count on. The line has to be a non-null, null-terminated string, since it
    // is copied into a std::string.
    void ShowTemplateError(LPCSTR line) override
    {
        errors.emplace_back(line);
        calls.emplace_back("error");
    }
    // Recording the line here does not stop the error report: for an unknown command the reader
    // calls this hook and then ShowTemplateError with the same line, and calls keeps that order.
    void OnUnknownTemplateCommand(LPCSTR line) override
    {
        unknown.emplace_back(line);
        calls.emplace_back("unknown");
    }

    std::vector<std::string> errors;
    std::vector<std::string> unknown;
    std::vector<std::string> calls;  // the two hooks, in the order they were called
};

// The lines of a template text, as the reader splits them.
std::vector<std::string> TemplateLines(const std::string& text)
{
    // The loop ends through its break, since pos never gets past text.size(): a single line end
    // moves it at most to the end, and two characters are skipped only where both are present.
    // Empty text gives one empty line, and text that ends in a line end gives an empty last line.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos)
            break;
        // CR LF counts as one line end, a lone CR or LF as one each. For "a\r\nb" the CR is found
        // at 1, pos becomes 3 and the lines are "a" and "b"; adding 1 there would put an empty
        // line between them and shift the line numbers of the error table.
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// The -1 asks for no particular kind, so n counts the chart's own components across kinds, from 0;
// labels inside a block are not counted. The result is null both when there is no n-th component
// and when it is of another class, so a test of the pointer covers both.
template <class T> T* Component(GVGraph& graph, int n) { return dynamic_cast<T*>(graph.FindComponentByKind(n, -1)); }

TEST(GraphTemplateTest, EachKeywordBuildsItsComponent)
{
    // The check functions are plain function pointers, so their lambdas cannot capture this
    // string. The row that uses it builds the same 300 characters again, and the two lengths have
    // to be changed together.
    const std::string longText(300, 'w');
    struct Case {
        const char* name;
        std::string text;
        void (*check)(ReadingGraph& graph);
    };
    // A line holds left, top, right, bottom, units, border, fill, shadow, then whatever the fill
    // kind needs. Kinds with text go on with three colour numbers, face, size, font flags and
    // alignment, and last come the kind's own values. In the first row 3 is percent, 0 0 0 is no
    // border, fill or shadow, 0 0 0 is the text colour, and 12 1 2 is size, bold and centred.
    const Case cases[] = {
        {"title in percent, bold, centred", "title 10 10 90 20 3 0 0 0 0 0 0 \"Arial\" 12 1 2",
         [](ReadingGraph& g) {
             auto* t = Component<GVGraphTitle>(g, 0);
             // A failing ASSERT returns from this lambda alone. The loop below then goes on with
             // the next row, so one broken keyword does not hide the others.
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->GetKindId(), GVGraphComponent::kTitle);
             EXPECT_EQ(t->GetRect()->GetUnits(), GVUnits::kPercent);
             EXPECT_EQ(t->GetRect()->m_right, 90);
             // Without a picture fill the stretch bit stays clear.
             EXPECT_EQ(t->GetStyle()->m_frameStyle, 0);
             EXPECT_EQ(t->m_fontHeight, 12);
             EXPECT_EQ(t->m_fontFlags, 1);
             EXPECT_EQ(t->m_faceName, "Arial");
             EXPECT_EQ(t->m_alignment, GVAlignment::kCentre);
             EXPECT_EQ(t->m_text, " ");
         }},
        {"background with a solid fill, border and shadow", "background 0 0 -1 -1 0 1 1 2 255 128 0",
         [](ReadingGraph& g) {
             auto* b = Component<GVGraphBackground>(g, 0);
             ASSERT_NE(b, nullptr);
             // The line gives border, fill, shadow as 1 1 2, but FrameWord takes border, shadow,
             // fill. The shadow has a number of its own here, so a reader that swapped the last
             // two would fail this check.
             EXPECT_EQ(b->GetStyle()->m_frameStyle,
                       GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kMedium, GVFill::kFrameSolid));
             // A COLORREF keeps red in its lowest byte, so the numbers 255 128 0 become 0x0080FF,
             // the reverse of how they stand in the line. The other colour checks follow the same
             // order.
             EXPECT_EQ(b->GetStyle()->m_fillColor, 0x0080FFu);
         }},
        {"angled gradient keeps a fractional angle", "background 0 0 10 10 0 0 4 0 1 2 3 4 5 6 30.5",
         [](ReadingGraph& g) {
             GVGraphStyle* s = Component<GVGraphBackground>(g, 0)->GetStyle();
             EXPECT_EQ(s->m_fillColor, 0x030201u);
             EXPECT_EQ(s->m_fillColor2, 0x060504u);
             // 30.5 has an exact binary form, so the comparison for equality is sound; reading the
             // angle as an integer would give 30.
             EXPECT_EQ(s->m_gradientAngle, 30.5);
         }},
        {"bitmap fill, stretched", "background 0 0 10 10 0 0 5 0 \"NETGLASS_TEST_CHECKER\" 1",
         [](ReadingGraph& g) {
             GVGraphStyle* s = Component<GVGraphBackground>(g, 0)->GetStyle();
             EXPECT_EQ(s->m_imageName, "NETGLASS_TEST_CHECKER");
             // The number after the picture name is the stretch switch: 1 adds the stretch bit to
             // the frame word, which is the fourth argument here. The next row has 0 and expects
             // the same word without it.
             EXPECT_EQ(s->m_frameStyle,
                       GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameResource, true));
         }},
        {"bitmap fill, tiled", "background 0 0 10 10 0 0 5 0 \"tile.bmp\" 0",
         [](ReadingGraph& g) {
             EXPECT_EQ(Component<GVGraphBackground>(g, 0)->GetStyle()->m_frameStyle,
                       GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameResource));
         }},
        {"legend with four values takes entry style 1", "legend 0 80 100 100 3 0 0 0 0 0 0 \"Arial\" 10 0 0 5 4.5 1 1",
         [](ReadingGraph& g) {
             auto* l = Component<GVGraphLegend>(g, 0);
             ASSERT_NE(l, nullptr);
             // The layout value 5 is 1 + 4, the bits for fitting the width and keeping the left
             // edge. The bits 2 and 8 are clear, so the height is not fitted and the top is not
             // kept.
             EXPECT_TRUE(l->m_fitWidth && !l->m_fitHeight && l->m_keepLeft && !l->m_keepTop);
             EXPECT_EQ(l->m_symbolSize, 4.5);
             EXPECT_EQ(l->GetStyle()->LegendMode(), GVLegendMode::kAutomatic);
             // The line stops after its fourth value, so the entry style is not read but falls
             // back to this one. The fourth value is 1, which leaves kNoLine clear.
             EXPECT_EQ(l->GetStyle()->LegendEntryStyle(), GVLegendEntry::kByGraphStyle);
             EXPECT_FALSE(l->GetStyle()->HasFlag(GVLegendFlag::kNoLine));
         }},
        {"legend with a fifth value", "legend 0 80 100 100 3 0 0 0 0 0 0 \"Arial\" 10 0 0 5 4.5 1 0 3",
         [](ReadingGraph& g) {
             auto* l = Component<GVGraphLegend>(g, 0);
             // Here the fourth value is 0, which sets kNoLine, and the fifth, 3, picks the entry
             // style. The fifth is optional, but a legend with three values is an error, as the
             // table of malformed lines shows.
             EXPECT_EQ(l->GetStyle()->LegendEntryStyle(), GVLegendEntry::kShape);
             EXPECT_TRUE(l->GetStyle()->HasFlag(GVLegendFlag::kNoLine));
         }},
        {"data", "data 5 5 95 75 3 0 0 0 0 0 0 \"Arial\" 10 0 2 2 1 5 1",
         [](ReadingGraph& g) {
             auto* d = Component<GVGraphDisplay>(g, 0);
             ASSERT_NE(d, nullptr);
             // The display's own values are the four after the font group, 2 1 5 1: the two style
             // codes, a word of label bits and the logarithmic switch. In the label word the 1 bit
             // moves the X labels, while the bit for the Y labels is clear.
             EXPECT_EQ(d->GetAxisStyleCode(), GVGRAPH_AXIS_CLASSIC);
             EXPECT_EQ(d->GetGraphStyleCode(), GVGRAPH_STYLE_LINE);
             EXPECT_TRUE(d->HasFlag(GVGRAPH_FLAG_MOVE_X_LABELS));
             EXPECT_FALSE(d->HasFlag(GVGRAPH_FLAG_MOVE_Y_LABELS));
             EXPECT_FALSE(d->GetStyle()->HasOption(GVGRAPH_OPTION_FREE_LABELS));
             EXPECT_TRUE(d->HasFlag(GVGRAPH_FLAG_LOG));
             EXPECT_TRUE(d->GetStyle()->m_changed);
         }},
        {"label with its annotations",
         "label 0 0 -1 -1 0 0 0 0 255 0 0 \"Arial\" 9 0 0 12.5 40 0 1 90 8 0\r\n"
         "annotation 2 Sales total \r\n"
         "annotation 3 \\stwo\\nlines\r\n",
         [](ReadingGraph& g) {
             auto* l = Component<GVGraphLabel>(g, 0);
             ASSERT_NE(l, nullptr);
             EXPECT_EQ(l->m_x, 12.5);
             EXPECT_EQ(l->m_y, 40);
             // The values after the position, 0 1 90 8 0, begin with the two parts of the text's
             // direction. The sine of 1 goes with the rotation of 90 degrees, and 8 is the anchor.
             EXPECT_EQ(l->m_dirSin, 1);
             EXPECT_EQ(l->GetStyle()->m_rotation, 90);
             EXPECT_EQ(l->m_anchor, 8);
             EXPECT_EQ(l->m_textColor, 0x0000FFu);
             // One blank separates the id from the text, and the rest of the line belongs to the
             // annotation. The blank before CR LF is therefore kept, and a reader that trimmed the
             // line would lose it.
             EXPECT_EQ(l->GetAnnotation(2), "Sales total ");
             // The escape \s gives a blank at the start of the text and \n a line feed, so an
             // annotation of several lines still fits on one template line.
             EXPECT_EQ(l->GetAnnotation(3), " two\nlines");
         }},
        {"label with fewer label values keeps its defaults", "label 0 0 -1 -1 0 0 0 0 0 0 0 \"Arial\" 9 0 0 12.5 40",
         [](ReadingGraph& g) {
             auto* l = Component<GVGraphLabel>(g, 0);
             ASSERT_NE(l, nullptr);
             // The label's own values are taken as a whole group or not at all: 12.5 and 40 stand
             // in the line, but with the rest missing m_x stays 0. Unlike a short legend or
             // display part, this is no error.
             EXPECT_EQ(l->m_x, 0);
             EXPECT_EQ(l->m_anchor, 1);
             EXPECT_TRUE(g.errors.empty());
         }},
        {"label block with its labels",
         "labelblock 0 0 -1 -1 0 0 0 0 0 0 0 \"Arial\" 9 0 0\n"
         "annotation 1 block\n"
         "label 0 0 -1 -1 0 0 0 0 0 0 0 \"Arial\" 9 0 0 10 10 1 0 0 1 1\n"
         "annotation 1 first\n"
         "label 0 0 -1 -1 0 0 0 0 0 0 0 \"Arial\" 9 0 0 50 10 1 0 0 1 1\n"
         "annotation 1 second\n"
         "endblock\n"
         "title 0 0 10 10 0 0 0 0 0 0 0 \"Arial\" 9 0 0\n",
         [](ReadingGraph& g) {
             // Two is the block and the title. The labels belong to the block and do not appear in
             // the chart's own list, and the title after endblock does.
             ASSERT_EQ(g.GetComponentList()->GetCount(), 2);
             auto* b = Component<GVGraphLabelBlock>(g, 0);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->GetAnnotation(1), "block");
             ASSERT_EQ(b->GetLabelCount(), 2);
             EXPECT_EQ(b->GetLabel(0)->GetAnnotation(1), "first");
             EXPECT_EQ(b->GetLabel(1)->GetAnnotation(1), "second");
             EXPECT_EQ(b->GetLabel(1)->m_x, 50);
             // Each label points back to the block that holds it, so a label read inside a block
             // has to be attached there and not merely stored.
             EXPECT_EQ(b->GetLabel(1)->m_pBlock, b);
         }},
        {"labels after a text panel are free again",
         "labelblock 0 0 -1 -1 0 0 0 0 0 0 0 \"Arial\" 9 0 0\n"
         "textpanel 0 0 50 50 0 0 0 0 1 2 3 \"Body\" 9 1 2 4 5 6 \"Head\" 11 2 1\n"
         "label 0 0 -1 -1 0 0 0 0 0 0 0 \"Arial\" 9 0 0\n",
         [](ReadingGraph& g) {
             // The block is never closed here. The text panel line ends it, so the label after it
             // is the third component of the chart and not the block's first label.
             ASSERT_EQ(g.GetComponentList()->GetCount(), 3);
             auto* p = Component<GVGTextPanel>(g, 1);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->GetBodyColor(), 0x030201u);
             EXPECT_EQ(p->GetBodyFace(), "Body");
             EXPECT_EQ(p->GetBodySize(), 9);
             EXPECT_EQ(p->GetBodyFlags(), 1);
             EXPECT_EQ(p->GetBodyAlignment(), GVAlignment::kCentre);
             EXPECT_EQ(p->GetHeadingColor(), 0x060504u);
             EXPECT_EQ(p->GetHeadingFace(), "Head");
             EXPECT_EQ(p->GetHeadingSize(), 11);
             EXPECT_EQ(p->GetHeadingFlags(), 2);
             EXPECT_EQ(p->GetHeadingAlignment(), GVAlignment::kRight);
             EXPECT_NE(Component<GVGraphLabel>(g, 2), nullptr);
         }},
        {"a text panel line with the body's group alone", "textpanel 0 0 50 50 0 0 0 0 1 2 3 \"Body\" 9 1 2",
         [](ReadingGraph& g) {
             auto* p = Component<GVGTextPanel>(g, 0);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->GetBodyFace(), "Body");
             // The heading's group may be absent as a whole, and then the heading keeps its
             // default face. A group that starts and breaks off is an error.
             EXPECT_EQ(p->GetHeadingFace(), "Arial");
         }},
        {"compound display, its display's parts on the left axis",
         "compounddisplay 5 10 95 90 3 1 1 0 255 255 240 0 0 128 \"Arial\" 11 1 0 2 1 1 0",
         [](ReadingGraph& g) {
             auto* c = Component<GVGCompoundDisplay>(g, 0);
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->GetKindId(), GVGraphComponent::kCompoundDisplay);
             EXPECT_EQ(c->GetRect()->GetUnits(), GVUnits::kPercent);
             EXPECT_EQ(c->GetRect()->m_bottom, 90);
             EXPECT_EQ(c->GetStyle()->m_frameStyle,
                       GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kNone, GVFill::kFrameSolid));
             EXPECT_EQ(c->GetStyle()->m_fillColor, 0xF0FFFFu);
             // The line has one set of text and display values. They go to the display on the left
             // axis, whereas box, frame and fill stay with the compound display itself.
             GVGraphDisplay* d = c->GetAxis(GVGCompoundDisplay::kLeft)->GetDisplay();
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(d->GetAxisStyleCode(), GVGRAPH_AXIS_CLASSIC);
             EXPECT_EQ(d->GetGraphStyleCode(), GVGRAPH_STYLE_LINE);
             EXPECT_TRUE(d->HasFlag(GVGRAPH_FLAG_MOVE_X_LABELS));
             // The numbers 0 0 128 are blue, and blue is the high byte of a COLORREF, so the
             // display's text colour is 0x800000.
             EXPECT_EQ(d->m_textColor, 0x800000u);
             EXPECT_EQ(d->m_fontHeight, 11);
             // The axes carry the factory's parts.
             EXPECT_NE(dynamic_cast<GVGIndexScale*>(c->GetAxis(GVGCompoundDisplay::kBottom)->GetScale()), nullptr);
             EXPECT_NE(dynamic_cast<GVGDecimalScale*>(c->GetAxis(GVGCompoundDisplay::kLeft)->GetScale()), nullptr);
         }},
        {"compound display without a display",
         "compounddisplay 0 0 100 100 3 0 0 0 \r\n"
         "title 0 0 1 1 0 0 0 0 0 0 0 \"A\" 9 0 0",
         [](ReadingGraph& g) {
             // The line ends after its shadow value, before any text colour, and that is allowed
             // for a compound display. The title is counted too, which shows that the read went
             // on.
             ASSERT_EQ(g.GetComponentList()->GetCount(), 2);
             auto* c = Component<GVGCompoundDisplay>(g, 0);
             ASSERT_NE(c, nullptr);
             for (int k = 0; k < GVGCompoundDisplay::kAxisCount; ++k)
                 EXPECT_EQ(c->GetAxis(k)->GetDisplay(), nullptr) << k;
             // Leaving out the display does not leave out the axes: the left one still has its
             // scale.
             EXPECT_NE(c->GetAxis(GVGCompoundDisplay::kLeft)->GetScale(), nullptr);
         }},
        {"comments, empty lines, surface and every line end",
         "// a chart\r\n\r\nsurface anything\rtitle 0 0 1 1 0 0 0 0 0 0 0 \"A\" 9 0 0\n"
         "//title 0 0 1 1 0 0 0 0 0 0 0 \"B\" 9 0 0\r\n"
         "title 0 0 1 1 0 0 0 0 0 0 0 \"C\" 9 0 0",
         [](ReadingGraph& g) {
             // A lone CR ends the surface line, so title A starts a line of its own. Comment
             // lines, the empty line and the surface line add nothing, and the title behind // is
             // not read, which leaves A and C.
             ASSERT_EQ(g.GetComponentList()->GetCount(), 2);
             EXPECT_EQ(Component<GVGraphTitle>(g, 0)->m_faceName, "A");
             EXPECT_EQ(Component<GVGraphTitle>(g, 1)->m_faceName, "C");
             EXPECT_TRUE(g.errors.empty());
         }},
        // What the reader keeps whole.
        // No line is cut: an annotation of 300 characters stays one text.
        {"a line longer than 255 bytes",
         "label 0 0 -1 -1 0 0 0 0 0 0 0 \"Arial\" 9 0 0 1 2 1 0 0 1 0\r\nannotation 1 " + longText + "\r\n",
         [](ReadingGraph& g) {
             auto* l = Component<GVGraphLabel>(g, 0);
             ASSERT_NE(l, nullptr);
             EXPECT_EQ(l->GetAnnotation(1).Str(), std::string(300, 'w'));
             EXPECT_EQ(g.GetComponentList()->GetCount(), 1);
         }},
        // Coordinates are not narrowed to single precision.
        {"numbers keep their precision", "title 12.3456789 0.1 90.0000001 20 3 0 0 0 0 0 0 \"Arial\" 12 1 2",
         [](ReadingGraph& g) {
             auto* t = Component<GVGraphTitle>(g, 0);
             ASSERT_NE(t, nullptr);
             // Single precision holds about seven digits, so 12.3456789 and 90.0000001 would both
             // come back changed. The literals are doubles and are compared exactly.
             EXPECT_EQ(t->GetRect()->m_left, 12.3456789);
             EXPECT_EQ(t->GetRect()->m_top, 0.1);
             EXPECT_EQ(t->GetRect()->m_right, 90.0000001);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables expect message counts for one read, so the collector is made anew for each
        // row and before the chart loads.
        ReportedMessages messages;
        ReadingGraph graph;
        graph.LoadTemplateText(c.text);
        // The text after << is evaluated only when the check fails, that is when errors is not
        // empty, so front() is not called on an empty list.
        EXPECT_TRUE(graph.errors.empty()) << graph.errors.front();
        c.check(graph);
    }
}

TEST(GraphTemplateTest, MalformedLinesAreReportedWithTheLine)
{
    const std::string title = "title 0 0 10 10 0 0 0 0 0 0 0 \"Arial\" 9 0 0\n";
    struct Case {
        const char* name;
        std::string text;
        int kept;  // components the chart holds afterwards
        int line;  // the failing line
        // A part of the message is enough, and it names the stage that gave up: the command word,
        // the common part, the fill, the font or the kind's own values. A line refused at the
        // wrong stage fails the row even though the line itself was reported.
        const char* message;
    };
    // Where a row begins with a good title, that title has to stay: kept is then 1, as an error
    // does not undo what was read before it. Limits are tested just past their edge: 44 characters
    // for the first word, 16 for a border or fill number, 32 for a picture name and 64 for a face.
    const Case cases[] = {
        // Words of the format that no reader takes.
        {"rect", title + "rect 0 0 1 1\n" + title, 1, 2, "Unrecognised template command."},
        {"a line of blanks", "   \n" + title, 0, 1, "Unrecognised template command."},
        {"a keyword in the wrong case", "Title 0 0 1 1 0 0 0 0 0 0 0 \"A\" 9 0 0", 0, 1, "Unrecognised"},
        {"a first word over 43 characters", std::string(44, 'x'), 0, 1, "Unrecognised"},
        // The common part stops after three numbers.
        {"short common part", "title 1 2 3", 0, 1, "component declaration"},
        {"a border that spills into the shadow", "title 0 0 1 1 0 16 0 0 0 0 0 \"A\" 9 0 0", 0, 1,
         "component declaration"},
        {"a rectangle that is not a number", "title a b c d 0 0 0 0", 0, 1, "component declaration"},
        {"a fill kind past the nibble", "title 0 0 1 1 0 0 16 0", 0, 1, "fill style"},
        {"too few fill colours", "background 0 0 1 1 0 0 2 0 1 2 3 4", 0, 1, "fill style"},
        // A picture name may not name a path.
        {"an image name with a slash", "background 0 0 1 1 0 0 6 0 \"../etc\" 1", 0, 1, "fill style"},
        {"an image name of 32 characters", "background 0 0 1 1 0 0 5 0 \"" + std::string(32, 'a') + "\" 1", 0, 1,
         "fill style"},
        {"an image name without its closing quote", "background 0 0 1 1 0 0 5 0 \"abc", 0, 1, "fill style"},
        {"a title part without alignment", "title 0 0 1 1 0 0 0 0 0 0 0 \"Arial\" 9 0", 0, 1, "font declaration"},
        {"a face of 64 characters", "title 0 0 1 1 0 0 0 0 0 0 0 \"" + std::string(64, 'f') + "\" 9 0 0", 0, 1,
         "font declaration"},
        {"a face cut inside its quotes", "title 0 0 1 1 0 0 0 0 0 0 0 \"Ari", 0, 1, "font declaration"},
        // A face name is at least one of the characters it may hold.
        {"an empty face", "title 0 0 1 1 0 0 0 0 0 0 0 \"\" 9 0 0", 0, 1, "font declaration"},
        {"a text panel with an empty body face", "textpanel 0 0 1 1 0 0 0 0 1 2 3 \"\" 9 1 2 4 5 6 \"Head\" 11 2 1", 0,
         1, "font declaration"},
        {"a legend part of three values", "legend 0 0 1 1 0 0 0 0 0 0 0 \"A\" 9 0 0 1 2.5 1", 0, 1,
         "legend declaration"},
        {"a display part of three values", "data 0 0 1 1 0 0 0 0 0 0 0 \"A\" 9 0 0 2 1 0", 0, 1,
         "data component declaration"},
        {"a compound display whose display part stops", "compounddisplay 0 0 1 1 0 0 0 0 0 0 0 \"A\" 9 0 0 2 1 0", 0, 1,
         "data component declaration"},
        {"a text panel whose heading group stops", "textpanel 0 0 1 1 0 0 0 0 1 2 3 \"B\" 9 1 2 4 5", 0, 1,
         "font declaration"},
        {"an annotation after a title", title + "annotation 2 Sales total", 1, 2, "Unrecognised"},
        {"an annotation after the end of a block",
         "labelblock 0 0 1 1 0 0 0 0 0 0 0 \"A\" 9 0 0\nendblock\nannotation 1 x", 1, 3, "Unrecognised"},
        {"an annotation without an id", "label 0 0 1 1 0 0 0 0 0 0 0 \"A\" 9 0 0\nannotation x y", 1, 2,
         "syntax error in the template"},
        // The first error ends the read: the title after it is never read.
        {"the read ends at the first error", title + "title 1\n" + title, 1, 2, "component declaration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportedMessages messages;
        ReadingGraph graph;
        graph.LoadTemplateText(c.text);
        EXPECT_EQ(graph.GetComponentList()->GetCount(), c.kept);
        // The error box shows the failing line itself, after its own heading text.
        const std::vector<std::string> lines = TemplateLines(c.text);
        // Line numbers in the table start at 1. The check guards the index below it, since a row
        // with a wrong number would otherwise read past the end of the list.
        ASSERT_LE(static_cast<std::size_t>(c.line), lines.size());
        // Comparing whole lists proves that one line was reported, and that it is the entire line
        // without its line end.
        EXPECT_EQ(graph.errors, std::vector<std::string>{lines[static_cast<std::size_t>(c.line) - 1]});
        const std::vector<std::string>& boxes = ReportedMessages::Messages();
        // The count does not end the row, so the text is still compared when there are two
        // messages; the test for empty keeps boxes[0] valid when there are none.
        EXPECT_EQ(boxes.size(), 1u);
        if (!boxes.empty()) {
            EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
        }
    }
}

TEST(GraphTemplateTest, UnknownCommandsGoToTheHookAndAreReported)
{
    // A derived chart sees the line first; the error box then tells the user, so that a typo
    // does not end the read silently; the lines after it are not read.
    ReportedMessages messages;
    ReadingGraph graph;
    graph.LoadTemplateText("style 1 2 3\r\ntitle 0 0 1 1 0 0 0 0 0 0 0 \"A\" 9 0 0\r\n");
    ASSERT_EQ(graph.unknown.size(), 1u);
    EXPECT_EQ(graph.unknown[0], "style 1 2 3");
    // The calls list is shared by both hooks, so it can prove their order, which the separate
    // lists cannot.
    EXPECT_EQ(graph.calls, (std::vector<std::string>{"unknown", "error"}));
    ASSERT_EQ(graph.errors.size(), 1u);
    EXPECT_EQ(graph.errors[0], "style 1 2 3");
    EXPECT_EQ(graph.GetComponentList()->GetCount(), 0);
}

TEST(GraphTemplateTest, TheErrorBoxShowsItsHeadingAndTheLine)
{
    ReportedMessages messages;
    // A plain GVGraph is needed, because ReadingGraph replaces the function that puts up this box.
    // The reason for the error is reported as well, so back() is used to pick the box with the
    // line, which comes last.
    GVGraph graph;
    graph.LoadTemplateText("title 1 2 3");
    ASSERT_FALSE(ReportedMessages::Messages().empty());
    EXPECT_EQ(ReportedMessages::Messages().back(), "Syntax error in..>title 1 2 3");
}

TEST(GraphTemplateTest, TheWritersOwnFillKindsReadBack)
{
    // Fill kinds 6 to 15 are the custom fills the writer writes: read back, written again,
    // they give the same line.
    struct Case {
        const char* name;
        const char* line;
        // The number in the line is turned into the fill kind by FrameFillOfCode. The image stays
        // empty for the kinds that carry no picture name, and the check compares with that too.
        int fill;
        const char* image;
    };
    const Case cases[] = {
        {"6: a picture file, stretched", "background 0 0 10 10 0 0 6 0 \"tile.bmp\" 1", 6, "tile.bmp"},
        {"7: nothing more", "background 0 0 10 10 0 0 7 0", 7, ""},
        {"11: nothing more", "background 0 0 10 10 0 2 11 1", 11, ""},
        {"15: nothing more", "background 0 0 10 10 0 0 15 0", 15, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportedMessages messages;
        ReadingGraph first;
        first.LoadTemplateText(c.line);
        ASSERT_TRUE(first.errors.empty()) << first.errors.front();
        auto* b = Component<GVGraphBackground>(first, 0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetStyle()->FrameFillKind(), FrameFillOfCode(c.fill));
        EXPECT_EQ(b->GetStyle()->m_imageName, c.image);
        const std::string written = ChartTemplateText(first);
        ReadingGraph second;
        second.LoadTemplateText(written);
        ASSERT_TRUE(second.errors.empty()) << second.errors.front();
        // The second text is compared with the first one written and not with the table's line.
        // Blanks or number formats may differ from the line, but from the first writing on the
        // text has to stay the same.
        EXPECT_EQ(ChartTemplateText(second), written);
    }
}

TEST(GraphTemplateTest, AlignmentCodesReadAndWriteBackAsTheyWere)
{
    // A title's alignment and a text panel's body and heading alignments are read as the numbers
    // the line holds, named or not, and written again as the same line.
    struct Case {
        const char* name;
        const char* line;
        // One field serves both kinds of row, and expectCodes picks its meaning from the class of
        // the component it finds. The heading value of a title row is not looked at.
        int title;  // the title's alignment, or the panel's body alignment
        int heading;
    };
    const Case cases[] = {
        {"title, left", "title 10 10 90 20 3 0 0 0 0 0 0 \"Arial\" 12 1 0", 0, 0},
        {"title, centred", "title 10 10 90 20 3 0 0 0 0 0 0 \"Arial\" 12 1 2", 2, 0},
        {"title, a code without a name", "title 10 10 90 20 3 0 0 0 0 0 0 \"Arial\" 12 1 7", 7, 0},
        {"title, a negative code", "title 10 10 90 20 3 0 0 0 0 0 0 \"Arial\" 12 1 -4", -4, 0},
        {"text panel, right and centred", "textpanel 0 0 50 50 0 0 0 0 1 2 3 \"Body\" 9 1 1 4 5 6 \"Head\" 11 2 2", 1,
         2},
        {"text panel, codes without a name", "textpanel 0 0 50 50 0 0 0 0 1 2 3 \"Body\" 9 1 9 4 5 6 \"Head\" 11 2 -1",
         9, -1},
    };
    const auto expectCodes = [](ReadingGraph& g, const Case& c) {
        // Component gives null for a title, which leads to the other branch. The codes are
        // compared as int because a value such as 7 or -4 has no name among the alignments, and it
        // must pass through the enum unchanged.
        if (auto* panel = Component<GVGTextPanel>(g, 0)) {
            EXPECT_EQ(static_cast<int>(panel->GetBodyAlignment()), c.title);
            EXPECT_EQ(static_cast<int>(panel->GetHeadingAlignment()), c.heading);
        } else {
            auto* title = Component<GVGraphTitle>(g, 0);
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(static_cast<int>(title->m_alignment), c.title);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportedMessages messages;
        ReadingGraph first;
        first.LoadTemplateText(c.line);
        ASSERT_TRUE(first.errors.empty()) << first.errors.front();
        expectCodes(first, c);
        // The codes are checked again after the second read, so a writer that replaced an unnamed
        // code by a named one would be caught there, even if its own text were stable.
        const std::string written = ChartTemplateText(first);
        ReadingGraph second;
        second.LoadTemplateText(written);
        ASSERT_TRUE(second.errors.empty()) << second.errors.front();
        expectCodes(second, c);
        EXPECT_EQ(ChartTemplateText(second), written);
    }
}

TEST(GraphTemplateTest, TruncatedTemplatesNeverReadPastTheirEnd)
{
    // Every prefix of a template of every kind ends the read cleanly: what was read whole
    // stays, the cut line is reported or read as far as it goes.
    const std::string text =
        "background 0 0 400 300 0 1 4 1 10 20 30 200 210 220 45 \r\n"
        "title 10 2 90 12 3 0 0 0 0 0 255 \"Arial\" 12 1 2 \r\n"
        "data 5 15 95 70 3 0 0 0 0 0 0 \"Arial\" 10 0 2 2 1 1 0\r\n"
        "legend 5 72 95 85 3 0 1 0 255 255 255 0 0 0 \"Arial\" 10 0 0  1 20 3 1 1 \r\n"
        "labelblock 0 0 -1 -1 0 0 0 0 0 0 0 \"Arial\" 9 0 0 1 2 1 0 0 1 0\r\n"
        "annotation 1 a\\nb\r\n"
        "label 0 0 -1 -1 0 0 5 0 \"NETGLASS_TEST_CHECKER\" 1 0 0 0 \"Arial\" 9 0 0 10 10 1 0 0 1 1\r\n"
        "endblock\r\n"
        "textpanel 0 0 50 50 0 0 0 0 1 2 3 \"Body\" 9 1 2 4 5 6 \"Head\" 11 2 1 \r\n";
    // The bound is inclusive: n = 0 is the empty template and n = text.size() the whole one. The
    // cuts between them fall inside words, numbers, quotes, escapes and between a CR and its LF.
    for (std::size_t n = 0; n <= text.size(); ++n) {
        ReportedMessages messages;
        ReadingGraph graph;
        // This string serves the failure message and the copy. It is not passed to the reader
        // itself, because its terminating null would make a read of one byte past the end look
        // harmless.
        const std::string prefix = text.substr(0, n);
        // A copy in a buffer of exactly its length, so that the sanitizer sees any read past it.
        std::vector<char> exact(prefix.begin(), prefix.end());
        graph.LoadTemplateText(std::string_view(exact.data(), exact.size()));
        // A cut may leave a line that is still valid, so no error is fine. Two would mean that the
        // reader went on after its first error.
        EXPECT_LE(graph.errors.size(), 1u) << prefix;
    }
}

TEST(GraphTemplateTest, TemplateFileAndResource)
{
    const netglass::test::TempFolder folder("netglass-template");
    const std::filesystem::path& dir = folder.Path();
    const std::string small = (dir / "small.tpl").string();
    const std::string large = (dir / "large.tpl").string();
    const std::string fifo = (dir / "template.fifo").string();
    ASSERT_TRUE(netglass::test::MakeFifo(fifo));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a chart opens it.
    std::ofstream(small, std::ios::binary) << "title 0 0 10 10 0 0 0 0 0 0 0 \"Arial\" 9 0 0\r\n";
    {
        std::ofstream out(large, std::ios::binary);
        // With its line feed this makes 1024 bytes, and as it starts with // it is a valid
        // comment. The large file thus has no bad line and no component line, which leaves its
        // size as the reason to refuse it.
        const std::string comment(1023, '/');
        // The loop still runs when written equals the limit, so the file ends past it. With a
        // limit of 1048576 bytes it writes 1025 lines, 1049600 bytes.
        for (std::size_t written = 0; written <= GVGraph::kMostTemplateBytes; written += 1024)
            out << comment << '\n';
    }
    // Templates of `lines` display lines, with comments between them that do not count.
    const auto displays = [&](const char* leaf, std::size_t lines) {
        const std::string path = (dir / leaf).string();
        std::ofstream out(path, std::ios::binary);
        // Each display takes two lines in the file, and one of them is a comment. A reader that
        // counted comments would refuse the file with exactly the allowed number of displays.
        for (std::size_t i = 0; i < lines; ++i)
            out << "// display " << i << "\r\ndata 5 5 95 75 3 0 0 0 0 0 0 \"Arial\" 10 0 2 2 1 5 1\r\n";
        // The stream is a local variable and is closed on return, so the caller gets the path of a
        // finished file.
        return path;
    };
    const std::string most = displays("most.tpl", GVGraph::kMostTemplateLines);
    const std::string overMost = displays("over-most.tpl", GVGraph::kMostTemplateLines + 1);
    // The probe's template: 1 MiB of display lines of 66 bytes.
    const std::string mebibyte = (dir / "mebibyte.tpl").string();
    {
        std::ofstream out(mebibyte, std::ios::binary);
        const std::string line = "data 5 5 95 75 3 0 0 0 0 0 0 \"Arial\" 10 0 2 2 1 5 1             \r\n";
        // A line is added only while it still fits, so the file stays within the byte limit and
        // can be refused for its lines alone. With 1048576 bytes, 15887 lines of 66 bytes fit,
        // 1048542 bytes in all.
        for (std::size_t written = 0; written + line.size() <= GVGraph::kMostTemplateBytes; written += line.size())
            out << line;
    }
    struct Case {
        const char* name;
        std::string path;
        int components;
        // No row expects a syntax error. A template that is refused is not parsed in part: one
        // line over the most gives an empty chart, not one filled up to the limit.
        std::size_t errors;
        const char* message;
    };
    const Case cases[] = {
        {"a file", small, 1, 0, nullptr},
        {"a missing file", (dir / "missing.tpl").string(), 0, 0, "GVGraph template not found"},
        {"a folder", dir.string(), 0, 0, "GVGraph template not found"},
        // opened without waiting for a writer, and refused as no regular file
        {"a FIFO", fifo, 0, 0, "GVGraph template not found"},
        // Refused before it is read, with the message of every template the reader does not
        // take.
        {"a file over the limit", large, 0, 0, "GVGraph template not found"},
        // What a template makes is bounded with its lines, so that its draw is too.
        {"the most lines", most, static_cast<int>(GVGraph::kMostTemplateLines), 0, nullptr},
        {"one line more than the most", overMost, 0, 0, "GVGraph template not found"},
        {"1 MiB of display lines", mebibyte, 0, 0, "GVGraph template not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportedMessages messages;
        ReadingGraph graph;
        graph.LoadTemplate(c.path.c_str());
        EXPECT_EQ(graph.GetComponentList()->GetCount(), c.components);
        EXPECT_EQ(graph.errors.size(), c.errors);
        if (c.message != nullptr) {
            ASSERT_EQ(ReportedMessages::Messages().size(), 1u);
            EXPECT_EQ(ReportedMessages::Messages()[0], c.message);
        } else {
            // A template that loads says nothing. Together with the component count this separates
            // a file that was read from one that was silently left out.
            EXPECT_EQ(ReportedMessages::Messages().size(), 0u);
        }
    }
}

TEST(GraphTemplateTest, EscapesKeepAnnotationsWhole)
{
    // The list holds what a plain line would lose or change: blanks and tabs at either end, line
    // ends, and backslashes. "\\n is not a line feed" starts with a real backslash and an n; if
    // the backslash were written as it stands, the reader would turn the two into a line feed.
    const char* texts[] = {"",         "plain",       " leading blank",         "\tleading tab",     "two\nlines",
                           "cr\r\nlf", "back\\slash", "\\n is not a line feed", "trailing blanks  ", "\\"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const std::string escaped = EscapeTemplateText(t);
        // A raw CR or LF would end the annotation's line, and the rest of the text would be read
        // as a new command.
        EXPECT_EQ(escaped.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(UnescapeTemplateText(escaped), t);
    }
    // A backslash before any other character is kept, as older templates wrote it.
    EXPECT_EQ(UnescapeTemplateText("C:\\temp\\x"), "C:\\temp\\x");
}

// --- write, then read --------------------------------------------------------------------

// A chart holding every kind of component the template has a keyword for, each with settings
// its line carries: fills of every kind, the stretch flag, a fractional gradient angle,
// multi-line annotations, a block with its labels.
void BuildEveryKind(GVGraph& graph)
{
    // The factor g + 2 gives each group its own curve, so that mixed-up groups would show in the
    // picture. Group 0 runs 10, 16, 22, 13, 19, 10, and group 1 starts at 17.
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 6; ++i)
            graph.SetValue(i, g, 10 + 7 * g + ((i * (g + 2)) % 5) * 3, TRUE);
        graph.SetGroupText(g, g == 0 ? "in" : g == 1 ? "out" : "drops", TRUE);
    }
    graph.SetGraphAnnotation("Write, then read", 1);

    auto* background = new GVGraphBackground;
    background->SetUnits(GVUnits::kPixels);
    background->SetRect(0, 0, 480, 360);
    // The components use different frame fills on purpose: the gradient with an angle here, then
    // horizontal, solid, vertical and a picture. Each writes a different set of values after its
    // shadow number, so the reader has to find the following values at different places.
    background->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kNone,
                                                                   GVFill::kFrameAngled);
    background->SetFillColors(0xF0E0D0, 0x806040);
    background->GetStyle()->m_gradientAngle = 37.5;
    // Components are added in the order in which they are written and drawn, so the background has
    // to come first or it would cover the others. Nothing here deletes them after they have been
    // added.
    graph.AddComponent(background);

    auto* title = new GVGraphTitle;
    title->SetUnits(GVUnits::kPercent);
    title->SetRect(10, 1, 90, 12);
    title->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kSunken, GVShadow::kMedium,
                                                              GVFill::kFrameHorizontal);
    title->SetFillColors(0xFFFFFF, 0xC0C0FF);
    title->SetTextColor(0x800000);
    title->SetFont(14, 1, "Arial");
    title->m_alignment = GVAlignment::kCentre;
    graph.AddComponent(title);

    auto* display = new GVGraphDisplay;
    display->SetUnits(GVUnits::kPercent);
    display->SetRect(3, 14, 70, 72);
    display->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kLineColor, GVShadow::kNone,
                                                                GVFill::kFrameSolid);
    display->SetFillColors(0xFFFFF0, 0);
    display->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
    display->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
    display->GetStyle()->SetFlag(GVGRAPH_FLAG_MOVE_X_LABELS, true);
    display->SetFont(9, 0, "Arial");
    graph.AddComponent(display);

    auto* legend = new GVGraphLegend;
    legend->SetUnits(GVUnits::kPercent);
    legend->SetRect(3, 74, 70, 86);
    legend->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kNone,
                                                               GVFill::kFrameVertical);
    legend->SetFillColors(0xFFFFFF, 0xE0E0E0);
    legend->SetLayoutFlags(GVGraphLegend::kFitWidth);
    legend->SetSymbolSize(4.5);
    legend->GetStyle()->SetLegendMode(GVLegendMode::kPerGroup);
    legend->SetFont(9, 0, "Arial");
    graph.AddComponent(legend);

    auto* label = new GVGraphLabel;
    label->SetUnits(GVUnits::kPixels);
    // The last argument is the stretch bit, which the template carries as the number after the
    // picture's name.
    label->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kSmall,
                                                              GVFill::kFrameResource, true);
    label->SetImageName("NETGLASS_TEST_CHECKER");
    label->SetPosition(360, 60);
    label->m_anchor = GVAnchor::kCentre;
    label->SetTextColor(0x0000C0);
    label->SetFont(12, 1, "Arial");
    // The two annotations need both escapes: the first holds a line feed, the second starts with a
    // blank. They have different ids, so a reader that put the texts under one id would not give
    // the same template again.
    label->AddAnnotation(1, "two\nlines");
    label->AddAnnotation(2, " other id");
    graph.AddComponent(label);

    auto* block = new GVGraphLabelBlock;
    block->SetUnits(GVUnits::kPixels);
    block->GetStyle()->ClearFrame();
    block->SetFont(10, 0, "Arial");
    block->SetTextColor(0x006000);
    graph.AddComponent(block);
    const char* words[] = {"north", "east", "south"};
    for (int i = 0; i < 3; ++i) {
        // AddLabelText appends, so the new label is at index i and can be placed at once. The
        // labels stand at x = 20, 80 and 140, all at y = 330.
        block->AddLabelText(words[i]);
        block->GetLabel(i)->SetUnits(GVUnits::kPixels);
        block->GetLabel(i)->SetPosition(20 + 60 * i, 330);
    }

    auto* panel = new GVGTextPanel;
    panel->SetUnits(GVUnits::kPercent);
    panel->SetRect(73, 20, 97, 60);
    panel->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaisedThick, GVShadow::kSmall,
                                                              GVFill::kFrameSolid);
    panel->SetFillColors(0xE0FFFF, 0);
    panel->SetBodyColor(0x202020);
    panel->SetHeadingColor(0x800000);
    // The lines are drawn in the title's text colour; the template carries the body's, which
    // the reader gives the title.
    panel->SetTextColor(0x202020);
    panel->SetBodySize(9);
    panel->SetHeadingSize(11);
    panel->SetHeadingFlags(1);
    panel->SetBodyAlignment(GVAlignment::kCentre);
    graph.AddComponent(panel);

    auto* watcher = new GVGDataWatcher;
    watcher->SetUnits(GVUnits::kPercent);
    // The same box as the display's, so that the watcher lies over the plot. It is added last and
    // thus comes after the display in the template.
    watcher->SetRect(3, 14, 70, 72);
    watcher->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kSunken, GVShadow::kNone,
                                                                GVFill::kFrameSolid);
    watcher->SetFillColors(0x102030, 0);
    graph.AddComponent(watcher);
}

// The panel's texts are its content, like the chart's data: the host sets them, the
// template does not carry them (nor the panel's heading position and band style).
void SetPanelTexts(GVGraph& graph)
{
    POSITION pos = graph.GetFirstComponentPosition(GVGraphComponent::kTextPanel);
    // The cast is not checked, but the kind filter passed to both calls allows a text panel.
    // Should there be none, the ASSERT ends this function and not the test that called it.
    auto* panel = static_cast<GVGTextPanel*>(graph.GetNextComponent(pos, GVGraphComponent::kTextPanel));
    ASSERT_NE(panel, nullptr);
    panel->SetHeadingText("Notes", 1);
    panel->SetBodyText("polled\nevery\n5 min", 1);
}

void ExpectSamePicture(GVGraph& original, GVGraph& readBack, int width, int height, const char* name)
{
    ChartPicture a(original, width, height);
    ChartPicture b(readBack, width, height);
    ASSERT_TRUE(a.Ready() && b.Ready());
    // The images are written before the comparison, so both are there to look at when it fails.
    a.WritePng((std::string(name) + "-written.png").c_str());
    b.WritePng((std::string(name) + "-read.png").c_str());
    int differ = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differ += a.Dc().GetPixel(x, y) != b.Dc().GetPixel(x, y);
    EXPECT_EQ(differ, 0);
}

TEST(GraphTemplateTest, WrittenChartReadsBackToTheSamePicture)
{
    GVGraph original;
    BuildEveryKind(original);
    SetPanelTexts(original);
    const std::string text = ChartTemplateText(original);

    // Every line ends in CR LF.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << i;
        }
    }

    ReportedMessages messages;
    ReadingGraph readBack;
    // Building the whole chart and then removing its components leaves the values, group names and
    // graph annotation. The template has none of these, and without them the display and legend of
    // the copy would be drawn differently.
    BuildEveryKind(readBack);
    readBack.RemoveAllComponents();
    readBack.LoadTemplateText(text);
    ASSERT_TRUE(readBack.errors.empty()) << readBack.errors.front() << "\n" << text;
    ASSERT_EQ(readBack.GetComponentList()->GetCount(), original.GetComponentList()->GetCount()) << text;
    // The removal took the first panel away, so the texts are set again on the one that was just
    // read. This has to come before the pictures are made.
    SetPanelTexts(readBack);
    // Each line came back as the kind it was written from, the data watcher's among them.
    for (int n = 0; n < original.GetComponentList()->GetCount(); ++n) {
        SCOPED_TRACE(n);
        // Component is asked for the base class here, so it accepts a component of any class; the
        // kind ids are what is compared. The counts were asserted equal before, so neither pointer
        // is null.
        EXPECT_EQ(Component<GVGraphComponent>(readBack, n)->GetKindId(),
                  Component<GVGraphComponent>(original, n)->GetKindId());
    }

    // Written again, the chart read back gives the same template.
    EXPECT_EQ(ChartTemplateText(readBack), text);
    ExpectSamePicture(original, readBack, 480, 360, "template-round-trip");
}

// A compound display as the factory builds it, between a title and a legend, with the settings
// of its display and its own frame that its template line carries.
void BuildCompoundChart(GVGraph& graph)
{
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 6; ++i)
            graph.SetValue(i, g, 10 + 7 * g + ((i * (g + 2)) % 5) * 3, TRUE);
        graph.SetGroupText(g, g == 0 ? "in" : g == 1 ? "out" : "drops", TRUE);
    }
    const char* polls[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
    for (int i = 0; i < 6; ++i)
        graph.SetItemText(i, 0, polls[i]);
    graph.SetGraphAnnotation("Compound, then read", 1);

    auto* title = new GVGraphTitle;
    title->SetUnits(GVUnits::kPercent);
    title->SetRect(10, 1, 90, 12);
    title->SetFont(14, 1, "Arial");
    graph.AddComponent(title);

    // Left, top, right, bottom, in percent because of the unit that is passed with it below.
    const RECT area{3, 14, 97, 84};
    // CreateComponent also puts the result into the chart: no AddComponent follows, yet the
    // written text has its line. Calling it between the title and the legend therefore fixes the
    // place of that line.
    auto* compound = static_cast<GVGCompoundDisplay*>(graph.CreateComponent(
        GVGraphComponent::kCompoundDisplay, GVUnits::kPercent, &area, GVGraphStyle::BorderInPlace(GVBorder::kRaised),
        GVGraphStyle::ShadowInPlace(GVShadow::kSmall), GVGraphStyle::FrameFillInPlace(GVFill::kFrameSolid),
        GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_VBAR), GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC)));
    // A failure leaves this function but not the test that called it. The chart then has no
    // compound display, and the caller's search for its line in the written text stops the test.
    ASSERT_NE(compound, nullptr);
    compound->SetFillColors(0xF0FFF0, 0);
    // Font, text colour and label flags are set on the left axis's display, since that is where
    // the compound display's line takes them from and gives them back. The fill set above belongs
    // to the outer frame.
    GVGraphDisplay* display = compound->GetAxis(GVGCompoundDisplay::kLeft)->GetDisplay();
    ASSERT_NE(display, nullptr);
    display->SetFont(9, 0, "Arial");
    display->SetTextColor(0x400000);
    display->GetStyle()->SetFlag(GVGRAPH_FLAG_MOVE_Y_LABELS, true);

    auto* legend = new GVGraphLegend;
    legend->SetUnits(GVUnits::kPercent);
    legend->SetRect(3, 86, 97, 98);
    legend->SetFont(9, 0, "Arial");
    graph.AddComponent(legend);
}

// The class of every part in its place, axis by axis.
std::vector<std::string> AxisParts(GVGraph& graph)
{
    std::vector<std::string> parts;
    auto* compound = dynamic_cast<GVGCompoundDisplay*>(
        graph.FindComponentByKind(0, GVGraphComponent::kCompoundDisplay));
    if (compound == nullptr)
        return parts;
    for (int k = 0; k < GVGCompoundDisplay::kAxisCount; ++k) {
        GVGAxisManager* axis = compound->GetAxis(k);
        // The places of an axis are filled without gaps, so the first null child ends it. An entry
        // is the axis number, a colon and the class name, which makes a part on the wrong axis or
        // in another order a difference.
        for (int place = 0; axis != nullptr && axis->GetChildAt(place) != nullptr; ++place)
            parts.push_back(std::to_string(k) + ": " + axis->GetChildAt(place)->GetRuntimeClass()->m_lpszClassName);
    }
    return parts;
}

TEST(GraphTemplateTest, ACompoundChartReadsBackToTheSamePicture)
{
    // The compound display's line is read back into a compound display with the same axes
    // and parts, and the lines after it are read too.
    GVGraph original;
    BuildCompoundChart(original);
    const std::string text = ChartTemplateText(original);
    // The line end in front proves that the keyword begins a line, and that the title's line was
    // closed before it.
    ASSERT_NE(text.find("\r\ncompounddisplay "), std::string::npos) << text;

    ReportedMessages messages;
    ReadingGraph readBack;
    BuildCompoundChart(readBack);
    // As in the other round trip, this keeps the data and item texts that the template leaves out.
    readBack.RemoveAllComponents();
    readBack.LoadTemplateText(text);
    ASSERT_TRUE(readBack.errors.empty()) << readBack.errors.front() << "\n" << text;
    ASSERT_EQ(readBack.GetComponentList()->GetCount(), original.GetComponentList()->GetCount()) << text;
    for (int n = 0; n < original.GetComponentList()->GetCount(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Component<GVGraphComponent>(readBack, n)->GetKindId(),
                  Component<GVGraphComponent>(original, n)->GetKindId());
    }
    const std::vector<std::string> parts = AxisParts(original);
    // Fixing the number keeps the next comparison from passing on two empty lists, which AxisParts
    // gives for charts without a compound display.
    ASSERT_EQ(parts.size(), 24u);
    EXPECT_EQ(AxisParts(readBack), parts);

    EXPECT_EQ(ChartTemplateText(readBack), text);
    ExpectSamePicture(original, readBack, 480, 360, "compound-template-round-trip");
}

TEST(GraphTemplateTest, ScalesAndWatchlessKindsWriteTheirLines)
{
    GVGraph graph;
    auto* block = new GVGraphLabelBlock;
    graph.AddComponent(block);
    // The block is already in the chart when its label is added, and the label is still written
    // between the block's line and endblock.
    block->AddLabelText("inside");
    auto* plain = new GVGraphComponent;
    graph.AddComponent(plain);
    const std::string text = ChartTemplateText(graph);
    // The block opens, its label follows, the block closes; a plain component writes no keyword.
    EXPECT_EQ(text.rfind("labelblock ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nlabel "), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nendblock\r\n"), std::string::npos) << text;
    // Four times -1 is the box of a component whose rectangle was never set. With no keyword, its
    // line starts with these numbers directly after endblock.
    EXPECT_NE(text.find("\r\n-1 -1 -1 -1 "), std::string::npos) << text;
}

TEST(GraphTemplateTest, ALineWithoutAKeywordReadsBackAsAPlainComponent)
{
    // The kinds that write no keyword stand between a title and a legend: each comes back as a
    // plain component with its box and frame, the legend after it is read too, nobody is told
    // anything, and the chart writes the same template again.
    struct Case {
        const char* name;
        // A factory and not an object, so that each row makes its component inside the loop, for a
        // chart that exists only there.
        std::function<GVGraphComponent*()> make;
        int frame;  // GVGraphStyle::FrameWord
        // Only the values that a fill kind writes can come back. A row with a solid fill therefore
        // has 0 as its second colour and its angle, a row without a fill has 0 in all three, and
        // the angled row alone has an angle.
        COLORREF fill1;
        COLORREF fill2;
        double angle;
    };
    const Case cases[] = {
        {"plain component", [] { return new GVGraphComponent; },
         GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kNone, GVFill::kFrameSolid), RGB(255, 255, 255), 0, 0.0},
        {"tick marks", [] { return new GVGTickMarks; },
         GVGraphStyle::FrameWord(GVBorder::kLineColor, GVShadow::kMedium, GVFill::kFrameVertical), RGB(10, 20, 30),
         RGB(200, 210, 220), 0.0},
        {"grid lines", [] { return new GVGGridLines; },
         GVGraphStyle::FrameWord(GVBorder::kSunken, GVShadow::kSmall, GVFill::kFrameAngled), RGB(0, 128, 0),
         RGB(255, 0, 255), 30.0},
        {"compound component", [] { return new GVGCompoundComponent; },
         GVGraphStyle::FrameWord(GVBorder::kRaisedThick, GVShadow::kLarge, GVFill::kFrameNone), 0, 0, 0.0},
        {"axis manager", [] { return new GVGAxisManager; },
         GVGraphStyle::FrameWord(GVBorder::kSunkenThick, GVShadow::kNone, GVFill::kFrameHorizontal), RGB(1, 2, 3),
         RGB(4, 5, 6), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph original;
        auto* title = new GVGraphTitle;
        title->SetRect(0, 0, 100, 10);
        title->SetUnits(GVUnits::kPercent);
        original.AddComponent(title);
        GVGraphComponent* box = c.make();
        // The box goes in between the title and the legend, at index 1. A reader that took its
        // line for an error would lose the legend, and one that skipped it would move the legend
        // to index 1.
        original.AddComponent(box);
        box->SetRect(5, 15, 95, 80);
        box->SetUnits(GVUnits::kPercent);
        box->GetStyle()->m_frameStyle = c.frame;
        box->SetFillColors(c.fill1, c.fill2);
        box->GetStyle()->m_gradientAngle = c.angle;
        auto* legend = new GVGraphLegend;
        legend->SetRect(5, 85, 95, 99);
        legend->SetUnits(GVUnits::kPercent);
        original.AddComponent(legend);
        const std::string text = ChartTemplateText(original);
        // Box and unit stand right behind the line end, which shows that no keyword was written in
        // front of them.
        ASSERT_NE(text.find("\r\n5 15 95 80 3 "), std::string::npos) << text;

        ReportedMessages messages;
        ReadingGraph readBack;
        readBack.LoadTemplateText(text);
        EXPECT_TRUE(ReportedMessages::Messages().empty()) << ReportedMessages::Messages().front();
        EXPECT_TRUE(readBack.errors.empty()) << readBack.errors.front();
        EXPECT_TRUE(readBack.unknown.empty()) << readBack.unknown.front();
        ASSERT_EQ(readBack.GetComponentList()->GetCount(), 3) << text;
        EXPECT_NE(Component<GVGraphTitle>(readBack, 0), nullptr);
        EXPECT_NE(Component<GVGraphLegend>(readBack, 2), nullptr);
        GVGraphComponent* plain = Component<GVGraphComponent>(readBack, 1);
        ASSERT_NE(plain, nullptr);
        // Component would also accept a derived class here, so the exact class is compared. Tick
        // marks or an axis manager come back as the base class, since the line does not say what
        // they were.
        EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(GVGraphComponent));
        EXPECT_EQ(plain->GetKindId(), GVGraphComponent::kComponent);
        const GVGraphRect* rect = plain->GetRect();
        EXPECT_EQ(rect->m_left, 5.0);
        EXPECT_EQ(rect->m_top, 15.0);
        EXPECT_EQ(rect->m_right, 95.0);
        EXPECT_EQ(rect->m_bottom, 80.0);
        EXPECT_EQ(rect->GetUnits(), GVUnits::kPercent);
        EXPECT_EQ(plain->GetStyle()->m_frameStyle, c.frame);
        EXPECT_EQ(plain->GetStyle()->m_fillColor, c.fill1);
        EXPECT_EQ(plain->GetStyle()->m_fillColor2, c.fill2);
        EXPECT_EQ(plain->GetStyle()->m_gradientAngle, c.angle);
        EXPECT_EQ(ChartTemplateText(readBack), text);
    }
}

TEST(GraphTemplateTest, ALineOfGarbageBetweenComponentsStillEndsTheRead)
{
    // Only a line that starts with a number is a component without a keyword; any other
    // unknown word, and such a line whose common part cannot be read, is reported with the
    // line and ends the read, the legend after it unread.
    const std::string title = "title 0 0 100 10 3 0 0 0 0 0 0 \"Arial\" 9 0 0\r\n";
    const std::string legend = "legend 5 85 95 99 3 0 0 0 0 0 0 \"Arial\" 9 0 0 0 1 0 1 1\r\n";
    struct Case {
        const char* name;
        std::string line;
        const char* message;
    };
    // The last two rows show the two stages after the leading number. "5 15 95 80 3 0" has six of
    // the eight common numbers; "5 15 95 80 3 0 1 0" has all eight, but its fill 1 asks for a
    // colour that is not there.
    const Case cases[] = {
        {"garbage", "xyzzy plugh", "Unrecognised template command."},
        // The common part read as if a keyword stood before it.
        {"a word glued to the first number", "5x 15 95 80 3 0 1 0 255 255 255", "Unrecognised template command."},
        {"a number alone", "5", "component declaration"},
        {"a common part that stops", "5 15 95 80 3 0", "component declaration"},
        {"a fill without its colour", "5 15 95 80 3 0 1 0", "fill style"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportedMessages messages;
        ReadingGraph graph;
        graph.LoadTemplateText(title + c.line + "\r\n" + legend);
        // The title before the bad line is the one component left. If the read had gone on, the
        // legend would make it two.
        EXPECT_EQ(graph.GetComponentList()->GetCount(), 1);
        EXPECT_EQ(graph.errors, std::vector<std::string>{c.line});
        const std::vector<std::string>& boxes = ReportedMessages::Messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
    }
}

}  // namespace

namespace {

TEST(GraphTemplateTest, ADisplayStretchedPastEveryDeviceDrawsBoundedScales)
{
    // The display's bottom lies 7.7e24 percent down: its value axis is two billion pixels
    // long, and its scale takes no more labels than the largest device could show.
    ReportedMessages messages;
    ReadingGraph graph;
    // Small values from 1 to 5, which give the display something to scale. The length of the axis
    // comes from the box, not from the data.
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 4; ++i)
            graph.SetValue(i, g, 1.0 + g + i, TRUE);
    graph.LoadTemplateText(
        "data 3 14 70 7777777777777777777777772 3 7 1 0 240 255 255 0 0 0 \"Arial\" 9 0 2 2 1 5 0\r\n");
    ASSERT_TRUE(graph.errors.empty()) << graph.errors.front();
    // The picture is made before the scales are looked at, as the labels are counted on a chart
    // that has been drawn. With 64 by 48 pixels it is tiny next to the axis.
    ChartPicture picture(graph, 64, 48);
    ASSERT_TRUE(picture.Ready());
    auto* display = Component<GVGraphDisplay>(graph, 0);
    ASSERT_NE(display, nullptr);
    for (GVGraphLabelBlock* scale : {display->GetXScale(), display->GetYScale()}) {
        // A display need not have both scales, so a missing one is passed over.
        if (scale != nullptr) {
            EXPECT_LE(scale->GetLabelCount(), 32769);
        }
    }
}

}  // namespace
