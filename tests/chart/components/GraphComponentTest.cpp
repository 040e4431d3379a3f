/*
 * Checks how one chart component draws its frame, makes its brush and pen, and stores itself in an
 * archive. The drawing tests mostly go through Bench, which draws a single component in its
 * constructor; the test then compares the logged calls, with the pen, brush and mix mode in force
 * at each, with an expected list. Where the painted result matters, pixels are read back from a
 * painting or printer device instead. The archive tests write to a memory file, close the archive,
 * rewind and read into a fresh component, and one writes the fields of a record by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/components/GraphBackground.h"
#include "chart/components/GraphComponent.h"
#include "chart/data/Graph.h"
#include "core/Archive.h"
#include "core/MemFile.h"
#include "gdi/RecordingDC.h"

namespace {

using netglass::gdi::DrawRecord;

// Counts the calls that reach the overridable hooks. The overrides draw nothing, so a custom frame
// code shows up as a count of one and an empty stroke list.
class HookedComponent : public GVGraphComponent {
public:
    void DrawCustomBorder() override { ++m_customBorders; }
    void DrawCustomShadow() override { ++m_customShadows; }
    void ReservedNotify() override { ++m_notified; }
    int m_customBorders = 0;
    int m_customShadows = 0;
    int m_notified = 0;
};

// Draws one component at (10, 10, 110, 60) in pixels on a recording device, unbuffered.
struct Bench {
    // The draw happens inside the constructor, so a test finds a complete log as soon as the
    // object exists. Style and rectangle have to be set before DrawGraph for the same reason: a
    // later change would not be in the log.
    explicit Bench(int frameStyle, bool paint = false) : dc(300, 200, paint)
    {
        component = new HookedComponent;
        component->SetRect(10, 10, 110, 60);
        component->GetStyle()->m_frameStyle = frameStyle;
        graph.AddComponent(component);
        // Without this the strokes would go to the back buffer, and the log of dc would show the
        // copied image instead of the single lines and rectangles.
        graph.SetDoubleBuffering(FALSE);
        graph.DrawGraph(&dc, nullptr);
    }
    GVGraph graph;
    // Handed to the graph by AddComponent and not deleted here; use it only while the graph still
    // holds the component.
    HookedComponent* component;
    CRecordingDC dc;
};

// The style is tested before the colour because a null pen still carries a colour value but draws
// nothing. An unexpected colour becomes "other", which matches no expected stroke and so fails the
// comparison.
const char* PenName(const DrawRecord& r)
{
    if (r.state.pen.style == PS_NULL)
        return "null";
    switch (r.state.pen.color) {
    case 0xFFFFFF: return "white";
    case 0x000000: return "black";
    case 0xC0C0C0: return "grey";
    default: return "other";
    }
}

// The lines and rectangles of the log, with the pen each was drawn with.
std::vector<std::string> Strokes(const CRecordingDC& dc)
{
    std::vector<std::string> out;
    for (const DrawRecord& r : dc.GetLog().Records()) {
        // Other records, such as state changes and clipping, are left out, so the expected lists
        // need not follow how the device was prepared.
        if (r.op != "MoveTo" && r.op != "LineTo" && r.op != "Rectangle")
            continue;
        std::string s = r.op;
        for (int v : r.ints)
            s += " " + std::to_string(v);
        // A move paints nothing, so the pen selected at that moment says nothing; Ring leaves it
        // out in the same way.
        if (r.op != "MoveTo")
            s += std::string(" ") + PenName(r);
        out.push_back(s);
    }
    return out;
}

// The six records of one bevel ring, i pixels inside the component. The first pen draws the left
// and top edges, the second the right and bottom ones. Ring(1, ...) goes from (11, 59) up to (11,
// 11) and across to (109, 11), then down to (109, 59) and back to (11, 59).
std::vector<std::string> Ring(int i, const char* first, const char* second)
{
    const int l = 10 + i, t = 10 + i, r = 110 - i, b = 60 - i;
    auto p = [](const char* op, int x, int y, const char* pen) {
        std::string s = std::string(op) + " " + std::to_string(x) + " " + std::to_string(y);
        return pen ? s + " " + pen : s;
    };
    return {p("MoveTo", l, b, nullptr), p("LineTo", l, t, first),  p("LineTo", r, t, first),
            p("MoveTo", r, t, nullptr), p("LineTo", r, b, second), p("LineTo", l, b, second)};
}

// A rectangle drawn o pixels inside the component: Rect(3, "grey") gives "Rectangle 13 13 107 57
// grey".
std::string Rect(int o, const char* pen)
{
    return "Rectangle " + std::to_string(10 + o) + " " + std::to_string(10 + o) + " " + std::to_string(110 - o) + " " +
           std::to_string(60 - o) + " " + pen;
}

// Keeps the order of the parts, which counts because the strokes are compared as a sequence. A
// single Rect is passed in braces to make it a list of one.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each border code must give exactly its strokes, in order. Swapping the two pens of a ring is all
// that tells raised from sunken, and the thick forms repeat the ring at insets 0, 1 and 2.
TEST(GraphComponentTest, BorderStyles)
{
    struct Case {
        const char* name;
        GVBorder border;
        std::vector<std::string> strokes;
        int customHooks;
    };
    // The wide groove alternates a ring with a grey rectangle three pixels further in: insets 0
    // and 3, then 1 and 4, then 2 and 5. Codes 9 and 15 have no strokes of their own and must
    // reach DrawCustomBorder once each.
    const Case cases[] = {
        {"none", GVBorder::kNone, {}, 0},
        {"raised", GVBorder::kRaised, Ring(0, "white", "black"), 0},
        {"sunken", GVBorder::kSunken, Ring(0, "black", "white"), 0},
        {"groove", GVBorder::kGroove, Join({Ring(0, "white", "black"), {Rect(1, "grey")}}), 0},
        {"raised thick", GVBorder::kRaisedThick,
         Join({Ring(0, "white", "black"), Ring(1, "white", "black"), Ring(2, "white", "black")}), 0},
        {"sunken thick", GVBorder::kSunkenThick,
         Join({Ring(0, "black", "white"), Ring(1, "black", "white"), Ring(2, "black", "white")}), 0},
        {"wide groove", GVBorder::kGrooveThick,
         Join({Ring(0, "white", "black"),
               {Rect(3, "grey")},
               Ring(1, "white", "black"),
               {Rect(4, "grey")},
               Ring(2, "white", "black"),
               {Rect(5, "grey")}}),
         0},
        {"line colour", GVBorder::kLineColor, {Rect(0, "black")}, 0},
        {"custom", static_cast<GVBorder>(9), {}, 1},
        {"custom, highest", static_cast<GVBorder>(15), {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case starts with an empty log and hook counts of zero.
        Bench bench(GVGraphStyle::FrameWord(c.border, GVShadow::kNone, GVFill::kFrameNone));  // no background strokes
        EXPECT_EQ(Strokes(bench.dc), c.strokes) << bench.dc.GetLog().Dump();
        EXPECT_EQ(bench.component->m_customBorders, c.customHooks);
        EXPECT_EQ(bench.graph.GetClipDepth(), 0);
    }
}

// Rectangle fills its inside with the selected brush, so without a null brush this border would
// paint over what the component had drawn beneath it.
TEST(GraphComponentTest, LineColourBorderIsHollow)
{
    Bench bench(GVGraphStyle::FrameWord(GVBorder::kLineColor, GVShadow::kNone, GVFill::kFrameNone));
    const auto rects = bench.dc.GetLog().Find("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->state.brush.style, static_cast<int>(BS_NULL));
}

// With a depth d of 3, 8 or 16, the right strip is (110, 10 + d, 110 + d + 1, 60 + d + 1) and the
// bottom strip (10 + d, 60, 111, 60 + d + 1). The extra 1 makes up for the last column and row
// that a null pen leaves out. The bottom strip thus ends at x 109 and the right one begins at 110,
// so no pixel is covered twice.
TEST(GraphComponentTest, ShadowStrips)
{
    struct Case {
        const char* name;
        GVShadow shadow;
        std::vector<std::vector<int>> strips;
        int customHooks;
    };
    // The rectangle is (10, 10, 110, 60).
    const Case cases[] = {
        {"none", GVShadow::kNone, {}, 0},
        {"small", GVShadow::kSmall, {{110, 13, 114, 64}, {13, 60, 111, 64}}, 0},
        {"medium", GVShadow::kMedium, {{110, 18, 119, 69}, {18, 60, 111, 69}}, 0},
        {"large", GVShadow::kLarge, {{110, 26, 127, 77}, {26, 60, 111, 77}}, 0},
        {"custom", GVShadow::kFirstCustom, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(GVGraphStyle::FrameWord(GVBorder::kNone, c.shadow, GVFill::kFrameNone));
        std::vector<std::vector<int>> strips;
        for (const DrawRecord* r : bench.dc.GetLog().Find("Rectangle")) {
            strips.push_back(r->ints);
            // This mix mode combines the brush with the page by a bitwise AND: black pattern
            // pixels darken, white ones leave the page as it is. A plain copy would paint the
            // white pixels over it.
            EXPECT_EQ(r->state.rop2, R2_MASKPEN);
            EXPECT_EQ(r->state.pen.style, static_cast<int>(PS_NULL));
            EXPECT_EQ(r->state.brush.style, static_cast<int>(BS_PATTERN));
        }
        EXPECT_EQ(strips, c.strips);
        EXPECT_EQ(bench.component->m_customShadows, c.customHooks);
        // Mix mode and objects are put back after the strips.
        const DrawRecord& last = bench.dc.GetLog().Records().back();
        EXPECT_EQ(last.state.rop2, R2_COPYPEN);
    }
}

// The log shows only which calls were made, so this bench paints, and the pattern is checked on
// the pixels of row 30, which lies inside the right strip's rows.
TEST(GraphComponentTest, ShadowDarkensEveryOtherPixel)
{
    Bench bench(GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kMedium, GVFill::kFrameNone), true);
    // The right strip covers x 110-117 (the null pen leaves out the last column); the pattern
    // darkens every other pixel of it and leaves the page white beyond.
    int black = 0;
    // Eight columns, 110 to 117, with every second one black gives four; the two neighbours
    // compared below show that the pattern alternates rather than filling one half.
    for (int x = 110; x < 118; ++x)
        black += bench.dc.GetPixel(x, 30) == 0 ? 1 : 0;
    EXPECT_EQ(black, 4);
    EXPECT_NE(bench.dc.GetPixel(110, 30), bench.dc.GetPixel(111, 30));
    EXPECT_EQ(bench.dc.GetPixel(118, 30), RGB(255, 255, 255));
}

// The depth is 8 * dpi / 96, so 300 dpi gives 25 and the last dark column is 110 + 25 - 1 = 134.
// Each case needs its own printer device, since the resolution is fixed when the device is made.
TEST(GraphComponentTest, ShadowGrowsWithThePrinterResolution)
{
    struct Case {
        const char* name;
        int dpi;
        int depth;  // 8 pixels on a screen, scaled by the printer's resolution over 96
    };
    const Case cases[] = {{"screen resolution", 96, 8}, {"double resolution", 192, 16}, {"300 dpi", 300, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        auto* comp = new GVGraphComponent;
        comp->SetRect(10, 10, 110, 60);
        comp->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kMedium,
                                                                 GVFill::kFrameNone);
        g.AddComponent(comp);
        CDC printer;
        ASSERT_TRUE(printer.CreatePrinterDC(c.dpi, 200, 120));
        // The shadow can only darken what is there, so the page must be white for it to be seen.
        printer.FillSolidRect(0, 0, 200, 120, RGB(255, 255, 255));
        g.DrawGraph(&printer, nullptr);
        // The right strip runs from x 110 to 110 + depth (the null pen leaves out the last
        // column); count its dark columns on a row inside it.
        int lastDark = -1;
        // Two neighbouring rows are read because the pattern shifts from row to row: in the last
        // column only one of them may be dark. lastDark ends as the rightmost hit, or stays -1
        // when there is no shadow at all.
        for (int x = 100; x < 200; ++x)
            if (printer.GetPixel(x, 40) == 0 || printer.GetPixel(x, 41) == 0)
                lastDark = x;
        EXPECT_EQ(lastDark, 110 + c.depth - 1);
    }
}

// A component with an untouched style has a white fill, no outline and no border.
TEST(GraphComponentTest, NewComponentFillsItsRectangleWhite)
{
    GVGraph g;
    auto* c = new GVGraphComponent;
    c->SetRect(5, 5, 25, 15);
    g.AddComponent(c);
    g.SetDoubleBuffering(FALSE);
    CRecordingDC dc(60, 40, true);
    // A black page makes the white fill visible, and shows at (30, 10), right of the rectangle,
    // that nothing outside was painted.
    dc.FillSolidRect(0, 0, 60, 40, RGB(0, 0, 0));
    g.DrawGraph(&dc, nullptr);
    const auto polygons = dc.GetLog().Find("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    // The outline repeats its first corner at the end, hence five points for four corners.
    EXPECT_EQ(polygons[0]->ints, (std::vector<int>{5, 5, 25, 5, 25, 15, 5, 15, 5, 5}));
    EXPECT_EQ(polygons[0]->state.brush.color, RGB(255, 255, 255));
    EXPECT_EQ(polygons[0]->state.pen.style, static_cast<int>(PS_NULL));
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(30, 10), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetLog().Count("MoveTo"), 0u);  // no border
}

// Both setters take one code that packs a colour entry together with a hatch or a line style, plus
// the number of colours the entry is taken from.
TEST(GraphComponentTest, ColourCodeMakesBrushAndPen)
{
    struct BrushCase {
        const char* name;
        int code;
        UINT style;
        COLORREF color;
        int hatch;
    };
    // With 16 colours the low four bits give the entry, so 0x05, 0x25 and 0x85 share a colour.
    // Bits 4 to 6 give the hatch: 2 is a cross, while 3 and 7 both end as the diagonal cross. Bit
    // 7 alone does not make a hatch.
    const BrushCase brushes[] = {
        {"solid entry 5", 0x05, BS_SOLID, 0xFF00FF, 0},
        {"hatch cross entry 5", 0x25, BS_HATCHED, 0xFF00FF, HS_CROSS},
        {"bit 7 without hatch bits", 0x85, BS_SOLID, 0xFF00FF, 0},
        {"diagonal cross entry 0", 0x30, BS_HATCHED, 0x0000FF, HS_DIAGCROSS},
        {"last hatch entry", 0x7A, BS_HATCHED, 0x0080FF, HS_DIAGCROSS},
    };
    for (const BrushCase& c : brushes) {
        SCOPED_TRACE(c.name);
        GVGraphComponent comp;
        ASSERT_TRUE(comp.SetBrushColor(c.code, 16));
        LOGBRUSH lb{};
        ASSERT_NE(comp.m_brush.GetLogBrush(&lb), 0);
        EXPECT_EQ(lb.lbStyle, c.style);
        EXPECT_EQ(lb.lbColor, c.color);
        // The hatch field means nothing for a solid brush, so it is compared for hatched ones
        // only.
        if (c.style == BS_HATCHED) {
            EXPECT_EQ(static_cast<int>(lb.lbHatch), c.hatch);
        }
    }
    GVGraphComponent comp;
    comp.SetBrushColor(0x25, 16);
    // An equal handle shows that the brush was kept. The early return looks at the code alone, so
    // a call that changes just the number of colours keeps the old brush as well.
    const HGDIOBJ first = comp.m_brush.GetSafeHandle();
    comp.SetBrushColor(0x25, 16);  // same code: nothing is made again
    EXPECT_EQ(comp.m_brush.GetSafeHandle(), first);
    comp.SetBrushColor(0x25, 8);  // another count: a solid brush
    LOGBRUSH lb{};
    comp.m_brush.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));  // same code still returns at once

    struct PenCase {
        const char* name;
        int code;
        int width;
        UINT style;
        COLORREF color;
    };
    // Bit 3 of a pen code counts twice, for the colour entry and for the line style: 0x30 is entry
    // 0 with dash-dot-dot, 0x38 is entry 8 with the null pen.
    const PenCase pens[] = {
        {"dash entry 9", 9, 1, PS_DASH, 0x800080},
        {"solid entry 0", 0, 2, PS_SOLID, 0x0000FF},
        {"dash-dot-dot", 0x30, 1, PS_DASHDOTDOT, 0x0000FF},
        {"null pen", 0x38, 1, PS_NULL, 0x800000},
    };
    GVGraph g;
    for (const PenCase& c : pens) {
        SCOPED_TRACE(c.name);
        auto* pc = new GVGraphComponent;
        // The component joins the chart before SetPenStyle because the pen comes from the chart's
        // cache; m_pen then points to a shared pen, not to one of the component's own.
        g.AddComponent(pc);
        EXPECT_TRUE(pc->SetPenStyle(c.code, c.width, 16));
        ASSERT_NE(pc->m_pen, nullptr);
        LOGPEN lp{};
        ASSERT_NE(pc->m_pen->GetLogPen(&lp), 0);
        EXPECT_EQ(lp.lopnStyle, c.style);
        EXPECT_EQ(lp.lopnWidth.x, c.width);
        EXPECT_EQ(lp.lopnColor, c.color);
        EXPECT_EQ(pc->m_pen, g.GetPen(static_cast<int>(c.style), c.width, c.color));  // from the chart's cache
    }
}

// The stamp is written in the place of the value range, so a save has to leave the range in memory
// as it was. The range is given a value first to make a lost one noticeable.
TEST(GraphComponentTest, ArchiveRecordCarriesTheVersionStamp)
{
    GVGraphBackground written;
    written.SetRect(1.5, 2.5, 30.0, 40.0);
    written.SetUnits(GVUnits::kPercent);
    written.SetDataWindow(2, 9, 1, 4);
    written.SetIndexStep(3);
    written.SetGroupStep(2);
    written.m_yValueRange.Update(5.0);  // a live range
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        written.Serialize(ar);
        // Closing flushes the archive's buffer into the file; reading before that could find the
        // record incomplete.
        ar.Close();
    }
    // Saving leaves the live range alone.
    EXPECT_FALSE(written.m_yValueRange.IsEmpty());
    EXPECT_EQ(written.m_yValueRange.m_max, 5.0);

    file.SeekToBegin();
    GVGraphBackground read;
    CArchive ar(&file, CArchive::load);
    read.Serialize(ar);
    EXPECT_EQ(read.GetLoadedVersion(ar), 3);
    EXPECT_EQ(read.GetRect()->m_left, 1.5);
    EXPECT_EQ(read.GetRect()->GetUnits(), GVUnits::kPercent);
    EXPECT_EQ(read.m_firstIndex, 2);
    EXPECT_EQ(read.m_lastIndex, 9);
    EXPECT_EQ(read.m_firstGroup, 1);
    EXPECT_EQ(read.m_lastGroup, 4);
    // Not set by hand above: it is the default size that came with the change to percent units.
    EXPECT_EQ(read.m_elementSize, 1.25);
    EXPECT_EQ(read.GetIndexStep(), 3);
    EXPECT_EQ(read.GetGroupStep(), 2);
    EXPECT_EQ(read.GetKindId(), GVGraphComponent::kBackground);
}

TEST(GraphComponentTest, RecordWithoutStampSkipsTheSteps)
{
    // An old record: an ordinary range where the stamp goes, and no steps after the kind id.
    GVGraphComponent source;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        source.GetStyle()->Serialize(ar);
        source.GetRect()->Serialize(ar);
        // The range fields go out in the order the reader expects: maximum, minimum, empty flag.
        // Ordinary values here are what tells the reader that no stamp was written.
        ar << 7.0 << 1.0 << static_cast<BOOL>(FALSE);  // max 7, min 1, not empty
        ar << 0 << -1 << -1 << -1 << -1;
        ar << 5.0 << 5.0 << 5.0;
        ar << GVGraphComponent::kTitle;
        ar << 99 << 99;  // whatever follows belongs to the next record
        ar.Close();
    }
    file.SeekToBegin();
    GVGraphComponent read;
    CArchive ar(&file, CArchive::load);
    read.Serialize(ar);
    // -1 stands for a record without a stamp, and both steps then keep their default of 1.
    EXPECT_EQ(read.GetLoadedVersion(ar), -1);
    EXPECT_EQ(read.GetIndexStep(), 1);
    EXPECT_EQ(read.GetGroupStep(), 1);
    EXPECT_EQ(read.GetKindId(), GVGraphComponent::kTitle);
    // Had the reader taken two steps that are not there, it would have swallowed both 99s, and
    // every object after this one in the archive would be read from the wrong place.
    int next = 0;
    ar >> next;
    EXPECT_EQ(next, 99);
}

// A component's archive record and template line, as one text.
std::string RecordAndLine(GVGraphComponent& component)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        component.Serialize(ar);
        // The template line goes straight to the same file, so the archive's buffered bytes must
        // be written out first or the two parts would land in the wrong order.
        ar.Close();
    }
    component.WriteTemplate(&file);
    file.SeekToBegin();
    // Sized from the file length, so zero bytes inside the record are kept and compared too.
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

TEST(GraphComponentTest, ReservedNotifyDoesNothingAndNothingSendsIt)
{
    // A derived component may take the notification, but a draw, an archive and a template
    // of its chart never send it.
    Bench bench(GVGraphStyle::FrameWord(GVBorder::kRaisedThick, GVShadow::kSmall, GVFill::kFrameSolid));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        bench.graph.Serialize(ar);
        ar.Close();
    }
    bench.graph.WriteTemplate(&file);
    // The draw took place in the bench's constructor, so all three operations are over by now.
    EXPECT_EQ(bench.component->m_notified, 0);

    // The base leaves the component as it was.
    GVGraphComponent plain;
    plain.SetRect(5, 15, 95, 80);
    plain.SetUnits(GVUnits::kPercent);
    plain.GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kMedium,
                                                             GVFill::kFrameVertical);
    plain.SetDataWindow(1, 4, 0, 2);
    // Comparing the stored bytes covers every field that is written, without naming each one.
    const std::string before = RecordAndLine(plain);
    plain.ReservedNotify();
    EXPECT_EQ(RecordAndLine(plain), before);
}

// A component has an id of its own, which starts as the chart's when it is added and can differ
// afterwards. Passing -1 asks for the id in force instead of setting one.
TEST(GraphComponentTest, AnnotationIdFollowsTheChart)
{
    GVGraphComponent loose;
    loose.m_annotationId = 4;
    EXPECT_EQ(loose.SetAnnotationId(-1), 4);  // no chart: its own id
    GVGraph g;
    g.SetAnnotationId(7);
    auto* c = new GVGraphComponent;
    g.AddComponent(c);  // SetGraph takes the chart's id
    EXPECT_EQ(c->m_annotationId, 7);
    EXPECT_EQ(c->SetAnnotationId(2), 2);
    // Changing the component's id to 2 leaves the chart's id at 7.
    EXPECT_EQ(c->GetGraphAnnotationId(), 7);
}

}  // namespace
