/*
 * Checks the chart's draw from start to end: the order of steps for each component, the drawing
 * area, printing in bands, the cached image and the hit-test records. Probe components write each
 * step to a trace and can run an action in the middle of a draw, which is how the tests throw,
 * nest draws, add components or look at the chart's state. A large part deals with failure:
 * whatever ends a draw, the drawing flag, the clip stack and the device state have to be given
 * back so that the next draw works. One sweep makes each allocation of a draw fail in turn and
 * compares the picture drawn afterwards.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "chart/components/DrawingFlag.h"
#include "chart/components/GraphFeedback.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphException.h"
#include "chart/data/GraphStyle.h"
#include "chart/data/StyleCodes.h"
#include "core/MessageBox.h"
#include "gdi/DC.h"
#include "gdi/RecordingDC.h"
#include "support/AllocationFailure.h"
#include "support/BitmapDevice.h"
#include "support/ProbeComponent.h"

namespace {

// The graph takes the probe, and the returned pointer is for setting its action. The trace is only
// borrowed and must outlive the draws; tests that don't need one pass null.
ProbeComponent* AddProbe(GVGraph& g, const char* name, std::vector<std::string>* trace)
{
    auto* p = new ProbeComponent(name, trace);
    g.AddComponent(p);
    return p;
}

// One component finishes all four steps before the next begins, so a later component paints over
// an earlier one, shadow and border included.
TEST(GraphDrawTest, FrameStepsRunInOrderWithABalancedClipStack)
{
    GVGraph g;
    std::vector<std::string> trace;
    ProbeComponent* a = AddProbe(g, "a", &trace);
    AddProbe(g, "b", &trace);
    g.SetDoubleBuffering(FALSE);
    CRecordingDC dc(400, 300);
    g.DrawGraph(&dc, nullptr);
    const std::vector<std::string> want = {"a:background", "a:shadow", "a:border", "a:foreground",
                                           "b:background", "b:shadow", "b:border", "b:foreground"};
    EXPECT_EQ(trace, want);
    // Draw saves the clip once for the whole frame; each step comes back to that depth.
    EXPECT_EQ(a->m_depths, (std::vector<INT_PTR>{1, 1, 1, 1}));
    EXPECT_EQ(g.GetClipDepth(), 0);
    // Each saved device state must be restored once, or the caller's device would come back with
    // the chart's settings.
    EXPECT_EQ(dc.GetLog().Count("SaveDC"), dc.GetLog().Count("RestoreDC"));
    EXPECT_FALSE(g.m_inDraw);
    EXPECT_EQ(g.m_pDC, nullptr);
    EXPECT_FALSE(GVGDrawingFlag::IsSet());
}

// With an empty list the draw ends before it touches the device: not even a SaveDC is logged.
TEST(GraphDrawTest, ChartWithoutComponentsLeavesTheDeviceAlone)
{
    GVGraph g;
    CRecordingDC dc(100, 100);
    g.DrawGraph(&dc, nullptr);
    EXPECT_EQ(dc.GetLog().Size(), 0u);
}

TEST(GraphDrawTest, ComponentAddedDuringDrawIsDrawnRightAfterIt)
{
    GVGraph g;
    std::vector<std::string> trace;
    ProbeComponent* a = AddProbe(g, "a", &trace);
    AddProbe(g, "c", &trace);
    // Adds only while the list holds two components, so running the action again cannot add
    // another.
    a->m_action = [&](ProbeComponent& self) {
        if (self.GetGraph()->GetComponentList()->GetCount() == 2)
            self.GetGraph()->AddComponent(new ProbeComponent("tag", &trace));
    };
    g.SetDoubleBuffering(FALSE);
    CRecordingDC dc(200, 150);
    g.DrawGraph(&dc, nullptr);
    // One foreground entry stands for one drawn component. The new one comes after c because it
    // joined at the end of the list.
    std::vector<std::string> foregrounds;
    for (const std::string& t : trace)
        if (t.ends_with(":foreground"))
            foregrounds.push_back(t);
    // Appended at the tail, but taken up again from the component that added it.
    EXPECT_EQ(foregrounds, (std::vector<std::string>{"a:foreground", "c:foreground", "tag:foreground"}));
}

// Both kinds of failure are caught inside DrawGraph and turned into one message, so the caller
// sees no exception. DrawRanOutOfMemory is what tells them apart afterwards.
TEST(GraphDrawTest, AChartFailureOrAMemoryShortageIsReportedOnceAndEndsTheLoop)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* message;
        bool outOfMemory;
    };
    const Case cases[] = {
        {"chart exception", [] { ThrowGraphException(17); },
         "The labelling of this graph has reduced the display area to zero", false},
        {"no memory", [] { throw std::bad_alloc(); }, "There is not enough memory to draw the chart.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        std::vector<std::string> trace;
        AddProbe(g, "first", &trace);
        ProbeComponent* bad = AddProbe(g, "bad", &trace);
        AddProbe(g, "later", &trace);
        bad->m_action = [&](ProbeComponent&) { c.fail(); };
        // A fixed rectangle gives the back buffer a known size, which the copied image is checked
        // against below: 120 by 80 at the origin.
        g.m_useFixedRect = TRUE;
        g.m_fixedRect = RECT{0, 0, 120, 80};
        CRecordingDC dc(200, 150);

        // The report is read from the error stream in this test, so the capture is wrapped tightly
        // around the draw.
        testing::internal::CaptureStderr();
        g.DrawGraph(&dc, nullptr);
        const std::string report = testing::internal::GetCapturedStderr();

        // The second search starts one character after the first hit, so any repeat of the message
        // is found.
        const auto first = report.find(c.message);
        ASSERT_NE(first, std::string::npos) << report;
        EXPECT_EQ(report.find(c.message, first + 1), std::string::npos) << "reported more than once";
        EXPECT_EQ(g.DrawRanOutOfMemory(), c.outOfMemory);
        for (const std::string& t : trace)
            EXPECT_FALSE(t.starts_with("later:")) << t;
        // The double-buffered image is still copied to the device.
        const auto blits = dc.GetLog().Find("BitBlt");
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0]->ints[0], 0);
        EXPECT_EQ(blits[0]->ints[2], 120);
        EXPECT_EQ(blits[0]->ints[3], 80);
        EXPECT_EQ(g.GetClipDepth(), 0);
        EXPECT_FALSE(GVGDrawingFlag::IsSet());
        EXPECT_FALSE(g.m_inDraw);
        EXPECT_EQ(dc.GetLog().Count("SaveDC"), dc.GetLog().Count("RestoreDC"));

        // The next draw that goes well says so.
        bad->m_action = nullptr;
        // Three components with four steps each give twelve entries, so the component that failed
        // and the one after it are both drawn again. The memory flag is cleared by this good draw.
        trace.clear();
        g.DrawGraph(&dc, nullptr);
        EXPECT_EQ(trace.size(), 12u);
        EXPECT_FALSE(g.DrawRanOutOfMemory());
    }
}

// --- running out of memory ----------------------------------------------------------------

// A chart as a library caller makes it with the chart's defaults (double buffering and hit-test
// records on): a title, three series on a line display over classic axes, and their legend.
std::unique_ptr<GVGraph> DefaultChart()
{
    auto g = std::make_unique<GVGraph>();
    g->SetGraphAnnotation("Polls", g->GetAnnotationId());
    // Groups 0 and 2 rise and group 1 falls: at index 5 they stand at 25, 39 and 2. The lines
    // therefore cross, and every value stays positive.
    for (int group = 0; group < 3; ++group)
        for (int index = 0; index < 6; ++index)
            g->SetValue(index, group, 10.0 + 7.0 * group + 3.0 * index * (group % 2 == 0 ? 1 : -1), TRUE);
    // In percent: the title takes the top 12, and below it the display has the left 80 and the
    // legend the remaining 20, so the three do not overlap.
    const RECT title{0, 0, 100, 12};
    const RECT display{0, 12, 80, 100};
    const RECT legend{80, 12, 100, 100};
    constexpr int kSolidFill = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameSolid);
    g->CreateComponent(GVGraphComponent::kTitle, GVUnits::kPercent, &title, 0, 0, kSolidFill, 0, 0);
    g->CreateComponent(GVGraphComponent::kDisplay, GVUnits::kPercent, &display, 0, 0, kSolidFill,
                       GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE),
                       GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC));
    g->CreateComponent(GVGraphComponent::kLegend, GVUnits::kPercent, &legend, 1, 1, kSolidFill, 0, 0);
    EXPECT_EQ(g->GetComponentList()->GetCount(), 3);
    return g;
}

// Allocations fail only inside the draw under test; a report's message box counts without
// allocating, and keeps the reports of the sweep quiet.
bool g_drawing = false;
int g_reports = 0;
// The condition given to FailAllocation: allocations made while the flag is off, such as those
// that build the chart, are neither counted nor failed.
bool Drawing(const void*) { return g_drawing; }
// Answers as if the user had pressed OK, so the draw goes on as it would after a real message box.
int CountReport(LPCTSTR, UINT)
{
    ++g_reports;
    return IDOK;
}

// Installs the counting hook for its own lifetime, starting from zero reports, and puts the
// previous hook back at the end. It cannot be copied, because the first copy to go would take the
// hook away while another still relied on it.
class CountedReports {
public:
    CountedReports() : m_previous(AfxSetMessageBoxHook(&CountReport)) { g_reports = 0; }
    ~CountedReports() { AfxSetMessageBoxHook(m_previous); }
    CountedReports(const CountedReports&) = delete;
    CountedReports& operator=(const CountedReports&) = delete;

private:
    AfxMessageBoxHook m_previous;
};

// Shared by the reference picture and every picture of the sweep; pixel lists of different sizes
// could never be equal.
constexpr int kSweepWidth = 200;
constexpr int kSweepHeight = 150;

// Draws a new default chart with allocation `at` of its draw failing, then draws it again and
// compares the picture with want; false when the draw made no allocation `at`.
bool DrawWithAllocationFailing(long long at, const std::vector<std::uint32_t>& want)
{
    // A new chart each time means nothing is cached from an earlier round, so the number `at`
    // refers to the same allocation of the draw in every run.
    std::unique_ptr<GVGraph> g = DefaultChart();
    BitmapDevice device(kSweepWidth, kSweepHeight);
    EXPECT_TRUE(device.Ready());
    bool failed = false;
    {
        // Lives only in this block, so no failure is pending when the chart is drawn again below.
        netglass::test::FailAllocation fail(at, &Drawing);
        // Switched on last and off right after the draw, which keeps the test's own allocations
        // out of the count.
        g_drawing = true;
        EXPECT_NO_THROW(g->DrawGraph(device.Dc(), nullptr));
        g_drawing = false;
        // False means the draw finished with fewer allocations than `at`, which is how the sweep
        // learns that it is done.
        failed = fail.Failed();
    }
    EXPECT_FALSE(GVGDrawingFlag::IsSet());
    EXPECT_FALSE(g->m_inDraw);
    EXPECT_EQ(g->m_pDC, nullptr);
    EXPECT_EQ(g->GetClipDepth(), 0);
    // A draw that could not get its back buffer must not leave buffering switched off for the
    // following ones.
    EXPECT_TRUE(g->GetDoubleBuffering());
    // The chart draws again as if nothing had happened.
    g->DrawGraph(device.Dc(), nullptr);
    EXPECT_FALSE(g->DrawRanOutOfMemory());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two lists of 30000 pixels.
    EXPECT_TRUE(device.Pixels() == want);
    return failed;
}

TEST(GraphDrawTest, NoAllocationThatFailsInADrawLetsAnythingOutOfIt)
{
    CountedReports reports;
    // The picture of a chart drawn once already, as every chart of the sweep is drawn again.
    std::vector<std::uint32_t> want;
    {
        std::unique_ptr<GVGraph> g = DefaultChart();
        BitmapDevice device(kSweepWidth, kSweepHeight);
        ASSERT_TRUE(device.Ready());
        g->DrawGraph(device.Dc(), nullptr);
        g->DrawGraph(device.Dc(), nullptr);
        ASSERT_FALSE(g->DrawRanOutOfMemory());
        // Makes sure that the draw creates hit-test records, so their allocations are part of the
        // sweep.
        ASSERT_FALSE(g->GetFeedbackList()->IsEmpty());
        want = device.Pixels();
    }
    // Counts up from the first allocation until a draw ends without any failing, so the number of
    // rounds follows the code and needs no upkeep here.
    long long at = 0;
    for (;; ++at) {
        SCOPED_TRACE("when allocation " + std::to_string(at) + " of the draw fails");
        // Set up before the chart is built and read after it is gone, so anything still
        // outstanding was lost in this round.
        netglass::test::AllocationBalance balance;
        const bool failed = DrawWithAllocationFailing(at, want);
        // Nothing the failed draw made is lost when the chart goes.
        EXPECT_EQ(balance.Outstanding(), 0);
        // A failed check also ends the loop; otherwise one fault would be repeated for each
        // allocation that follows.
        if (!failed || HasFailure())
            break;
    }
    // Every allocation of the draw was made to fail once (the back buffer's, the saved device
    // state's, the fonts', the labels', the hit-test records'...), and the failures that ended
    // the draw were reported.
    EXPECT_GT(at, 100);
    EXPECT_GT(g_reports, 0);
}

// The draw turns only chart exceptions and memory shortage into a report. Anything else reaches
// the caller, but only after the flag, device, window and clip have been given back.
TEST(GraphDrawTest, OtherExceptionsPassOnWithTheStateGivenBack)
{
    GVGraph g;
    std::vector<std::string> trace;
    ProbeComponent* bad = AddProbe(g, "bad", &trace);
    bad->m_action = [](ProbeComponent& self) {
        self.GetGraph()->SaveClip();  // the frame's own guards must undo what it took
        throw std::runtime_error("not a chart failure");
    };
    // Read before the draw, so the later check compares with the chart's own setting and not with
    // an assumed one.
    const BOOL buffering = g.GetDoubleBuffering();
    g.m_useFixedRect = TRUE;
    g.m_fixedRect = RECT{0, 0, 50, 50};
    CRecordingDC dc(100, 100);
    EXPECT_THROW(g.DrawGraph(&dc, nullptr), std::runtime_error);
    EXPECT_FALSE(GVGDrawingFlag::IsSet());
    EXPECT_FALSE(g.m_inDraw);
    EXPECT_EQ(g.m_pDC, nullptr);
    EXPECT_EQ(g.m_pWnd, nullptr);
    EXPECT_EQ(g.GetDoubleBuffering(), buffering);
    EXPECT_EQ(dc.GetLog().Count("SaveDC"), dc.GetLog().Count("RestoreDC"));
    // The component has a drawing mark of its own, which must be cleared on this way out too.
    EXPECT_FALSE(bad->IsDrawing());

    // The chart draws again afterwards.
    bad->m_action = nullptr;
    trace.clear();
    g.DrawGraph(&dc, nullptr);
    EXPECT_EQ(trace.size(), 4u);
}

// A draw started from inside a draw returns at once, whether it is for the same chart or another
// one. The trace then holds only the four steps of the outer component.
TEST(GraphDrawTest, NestedDrawReturnsWithoutDrawing)
{
    struct Case {
        const char* name;
        bool sameChart;
    };
    const Case cases[] = {{"the same chart", true}, {"another chart", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph outer;
        GVGraph inner;
        std::vector<std::string> trace;
        ProbeComponent* host = AddProbe(outer, "outer", &trace);
        AddProbe(inner, "inner", &trace);
        inner.SetDoubleBuffering(FALSE);
        CRecordingDC innerDC(50, 50);
        // The inner draw gets its own device, so an empty log there proves that it returned before
        // touching anything.
        host->m_action = [&](ProbeComponent&) { (c.sameChart ? outer : inner).DrawGraph(&innerDC, nullptr); };
        outer.SetDoubleBuffering(FALSE);
        CRecordingDC dc(100, 100);
        outer.DrawGraph(&dc, nullptr);
        EXPECT_EQ(trace.size(), 4u);  // the outer frame only
        EXPECT_EQ(innerDC.GetLog().Size(), 0u);
    }
}

// The drawing flag holds across threads: the second chart's draw must return at once rather than
// wait. If it waited, this test would hang, because the first draw can end only after the second
// has returned.
TEST(GraphDrawTest, DrawOnAnotherThreadWhileOneRunsReturnsWithoutDrawing)
{
    GVGraph first;
    GVGraph second;
    std::vector<std::string> firstTrace;
    std::vector<std::string> secondTrace;
    ProbeComponent* holder = AddProbe(first, "first", &firstTrace);
    AddProbe(second, "second", &secondTrace);
    first.SetDoubleBuffering(FALSE);
    second.SetDoubleBuffering(FALSE);

    std::mutex m;
    std::condition_variable cv;
    bool inside = false;
    bool otherDone = false;
    // Runs on the drawing thread in the middle of its draw: it reports that it is inside, then
    // holds the draw open until the main thread is done. The wait releases the mutex, so the main
    // thread can take it.
    holder->m_action = [&](ProbeComponent&) {
        std::unique_lock lock(m);
        inside = true;
        cv.notify_all();
        cv.wait(lock, [&] { return otherDone; });
    };
    std::thread drawer([&] {
        CRecordingDC dc(100, 100);
        first.DrawGraph(&dc, nullptr);
    });
    {
        std::unique_lock lock(m);
        // The condition is tested along with the wait, so a notice sent before this thread starts
        // waiting is not missed.
        cv.wait(lock, [&] { return inside; });
    }
    CRecordingDC otherDC(100, 100);
    second.DrawGraph(&otherDC, nullptr);
    {
        std::lock_guard lock(m);
        otherDone = true;
    }
    cv.notify_all();
    // Joined before firstTrace is read, since the other thread writes to it until its draw is
    // over.
    drawer.join();
    EXPECT_TRUE(secondTrace.empty());
    EXPECT_EQ(otherDC.GetLog().Size(), 0u);
    EXPECT_EQ(firstTrace.size(), 4u);

    // Once the first draw is over, the second chart draws.
    second.DrawGraph(&otherDC, nullptr);
    EXPECT_EQ(secondTrace.size(), 4u);
}

// The high digit of the code places the rectangle across, the low digit down: 0 keeps its own
// position, 1 is the near edge, 2 the middle, 3 the far edge. Centred gives (400 - 100) / 2 = 150
// and (300 - 60) / 2 = 120. The size stays the same.
TEST(GraphDrawTest, FixedRectangleIsPlacedByItsAlignment)
{
    struct Case {
        const char* name;
        int align;
        RECT want;
    };
    // A 100 x 60 rectangle at (30, 20) inside an area of 400 x 300.
    const Case cases[] = {
        {"own position", 0x00, {30, 20, 130, 80}},
        {"at the origin", 0x11, {0, 0, 100, 60}},
        {"bottom right", 0x33, {300, 240, 400, 300}},
        {"centred", 0x22, {150, 120, 250, 180}},
        {"left edge, vertically centred", 0x12, {0, 120, 100, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        g.m_useFixedRect = TRUE;
        g.m_fixedRect = RECT{30, 20, 130, 80};
        g.m_fixedAlign = c.align;
        RECT r = g.m_fixedRect;
        g.AlignFixedRect(&r, 0, 0, 400, 300);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
    }
    // Without a fixed rectangle in use the call leaves its argument alone.
    GVGraph off;
    RECT untouched{1, 2, 3, 4};
    off.AlignFixedRect(&untouched, 0, 0, 400, 300);
    EXPECT_EQ(untouched.left, 1);
}

// The size has three sources here: an exception when there is nothing to go by, the fixed
// rectangle, or the area of the running draw.
TEST(GraphDrawTest, DrawingSize)
{
    GVGraph g;
    SIZE size{0, 0};
    // Outside a draw without a fixed rectangle there is no drawing area.
    try {
        g.GetDrawingSize(&size);
        ADD_FAILURE() << "no exception";
    } catch (GVGraphException* e) {
        EXPECT_EQ(e->m_code, 18);
        // The exception is thrown as a pointer, so whoever catches it has to release it.
        e->Delete();
    }
    g.m_useFixedRect = TRUE;
    g.m_fixedRect = RECT{10, 10, 410, 210};
    g.GetDrawingSize(&size);
    EXPECT_EQ(size.cx, 400);
    EXPECT_EQ(size.cy, 200);

    // Inside a draw onto a device without buffering or window: 200 x 150.
    GVGraph plain;
    plain.SetDoubleBuffering(FALSE);
    auto* p = new ProbeComponent("p", nullptr);
    // Starts at zero, so the check also fails if the action never ran. The 200 x 150 does not
    // depend on the device, which is 640 x 480.
    SIZE seen{0, 0};
    p->m_action = [&](ProbeComponent& self) { self.GetGraph()->GetDrawingSize(&seen); };
    plain.AddComponent(p);
    CRecordingDC dc(640, 480);
    plain.DrawGraph(&dc, nullptr);
    EXPECT_EQ(seen.cx, 200);
    EXPECT_EQ(seen.cy, 150);
}

// A page is printed as several draws of the whole chart, each showing one band of it.
TEST(GraphDrawTest, PrintsInBandsOf128Rows)
{
    GVGraph g;
    auto* p = new ProbeComponent("p", nullptr);
    std::vector<CPoint> origins;
    std::vector<RECT> areas;
    // Notes for each band where the page origin was and which area the chart was laid out in. An
    // origin of -128 brings row 128 of the page to the top of the band.
    p->m_action = [&](ProbeComponent& self) {
        origins.push_back(self.m_dc->GetViewportOrg());
        areas.push_back(self.GetGraph()->m_drawRect);
    };
    p->GetStyle()->m_fillColor = RGB(0, 0, 255);
    g.AddComponent(p);
    g.SetBandPrinting(TRUE);
    CDC printer;
    ASSERT_TRUE(printer.CreatePrinterDC(96, 50, 300));
    g.DrawGraph(&printer, nullptr);

    // 300 rows: bands of 128, 128 and 44 rows, each drawn with the page moved up.
    ASSERT_EQ(origins.size(), 3u);
    EXPECT_EQ(origins[0].y, 0);
    EXPECT_EQ(origins[1].y, -128);
    EXPECT_EQ(origins[2].y, -256);
    // The layout has the full page height in every band. If it followed the band, each would show
    // a squeezed chart of its own and the pieces would not fit together.
    for (const RECT& r : areas) {
        EXPECT_EQ(r.right - r.left, 50);
        EXPECT_EQ(r.bottom - r.top, 300);
    }
    // Every band reached the page.
    for (int y : {0, 127, 128, 255, 256, 298})
        EXPECT_EQ(printer.GetPixel(10, y), RGB(0, 0, 255)) << "row " << y;
    // The print leaves the chart as it was.
    EXPECT_FALSE(g.m_useFixedRect);
    // Band printing was switched on above and is off again after the print, so a caller must ask
    // for it before each print.
    EXPECT_FALSE(g.GetBandPrinting());
    EXPECT_TRUE(g.GetFeedbackEnabled());
    EXPECT_TRUE(g.GetDoubleBuffering());
}

// Records are kept in drawing order and the last match wins, so a hit names the item that was
// painted on top.
TEST(GraphDrawTest, HitTestGivesTheLastMatchingRecord)
{
    GVGraph g;
    auto* p = new ProbeComponent("p", nullptr);
    p->m_action = [](ProbeComponent& self) {
        GVGraph* graph = self.GetGraph();
        graph->AddFeedbackRect(RECT{40, 40, 0, 0}, 1, 10);  // normalised to (0, 0, 40, 40)
        graph->AddFeedbackPoint(30, 30, 2, 20);
        const POINT triangle[] = {{100, 100}, {140, 100}, {100, 140}};
        graph->AddFeedbackPolygon(triangle, 3, 3, 30);
        // The last argument sets the radius to 2 in place of the default 5. The point lies inside
        // the triangle, so the two records overlap.
        graph->AddFeedbackPoint(120, 105, 4, 40, 2);
    };
    g.AddComponent(p);
    g.SetDoubleBuffering(FALSE);
    CRecordingDC dc(200, 200);
    g.DrawGraph(&dc, nullptr);
    ASSERT_EQ(g.GetFeedbackList()->GetCount(), 4);

    struct Case {
        const char* name;
        int x;
        int y;
        int group;  // -1: no record
    };
    // The point (34, 26) is 4 pixels from (30, 30) each way, within the radius of 5. The point
    // (121, 106) is within 2 of (120, 105), and also in the triangle, whose long side runs where x
    // + y = 240.
    const Case cases[] = {
        {"rectangle only", 5, 5, 1},
        {"rectangle and point overlap: the later", 30, 30, 2},
        {"point radius 5 reaches 4 pixels", 34, 26, 2},
        {"right edge of the rectangle is out", 40, 10, -1},
        {"inside the triangle", 105, 105, 3},
        {"small point inside the triangle: the later", 121, 106, 4},
        {"outside everything", 190, 190, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphFeedback* hit = g.HitTest(c.x, c.y);
        // A negative group marks the places where no record may answer.
        if (c.group < 0) {
            EXPECT_EQ(hit, nullptr);
        } else {
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->GetGroup(), c.group);
        }
    }

    // The next draw starts from an empty list; with feedback off it stays empty.
    g.SetFeedbackEnabled(FALSE);
    g.DrawGraph(&dc, nullptr);
    EXPECT_EQ(g.GetFeedbackList()->GetCount(), 0);
    EXPECT_EQ(g.HitTest(5, 5), nullptr);
}

TEST(GraphDrawTest, PolygonRecordsKeepToThePartOfTheDeviceThatCanBePainted)
{
    // The bar of an outsized value, reaching two billion rows above a 200 x 200 device: its
    // record answers where the bar can be seen, and nowhere beyond the device or the clip
    // (which it could only do by holding every row of the bar).
    const POINT bar[] = {{10, 150}, {30, 150}, {30, -2000000000}, {10, -2000000000}};
    // x stays at 20, inside the bar's 10 to 30, so only the row and the clip decide between hit
    // and miss.
    struct Case {
        const char* name;
        RECT clip;  // empty: none
        int y;
        bool hit;
    };
    const Case cases[] = {
        {"inside the device", {}, 100, true},
        {"at the device's top row", {}, 0, true},
        {"just above the device", {}, -1, false},
        {"far above the device", {}, -1000000, false},
        {"inside the clip", {0, 50, 200, 200}, 60, true},
        {"above the clip, inside the device", {0, 50, 200, 200}, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        auto* p = new ProbeComponent("p", nullptr);
        p->m_action = [&](ProbeComponent& self) {
            GVGraph* graph = self.GetGraph();
            // An empty rectangle means that the case runs with the whole device open.
            if (c.clip.right > c.clip.left)
                graph->ClipToRect(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom, RGN_COPY);
            graph->AddFeedbackPolygon(bar, 4, 1, 7);
        };
        g.AddComponent(p);
        g.SetDoubleBuffering(FALSE);
        CRecordingDC dc(200, 200);
        g.DrawGraph(&dc, nullptr);
        GVGraphFeedback* hit = g.HitTest(20, c.y);
        EXPECT_EQ(hit != nullptr, c.hit);
        // The index is checked only when there is a hit, as a miss has no record to ask.
        EXPECT_TRUE(hit == nullptr || hit->GetIndex() == 7);
    }
}

// The chart recognises its temporary tags by their style name, not by class, so probes can stand
// in for them once the name is set. The component "keep" stays in each mode.
TEST(GraphDrawTest, TagComponentsAreDroppedUnlessTheTagModeKeepsThem)
{
    struct Case {
        const char* name;
        GVTagMode tagMode;
        int left;  // components after the draw
    };
    // Three components go in. Mode 1 leaves all of them in the list, while the other modes remove
    // the tag and the block after the draw, leaving one.
    const Case cases[] = {{"mode 0", GVTagMode::kAtOnce, 1},
                          {"mode 1 keeps them", GVTagMode::kKeptAtOnce, 3},
                          {"mode 2", GVTagMode::kComponents, 1},
                          {"mode 3", GVTagMode::kSharedBlock, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        g.GetGraphStyle()->SetTagMode(c.tagMode);
        g.AddComponent(new ProbeComponent("keep", nullptr));
        auto* tag = new ProbeComponent("tag", nullptr);
        tag->GetStyle()->m_name = "_XC_TEMPORARY_TAG_OBJECT_";
        g.AddComponent(tag);
        auto* block = new ProbeComponent("block", nullptr);
        block->GetStyle()->m_name = "_XC_TAG_BLOCK_";
        g.AddComponent(block);
        g.SetDoubleBuffering(FALSE);
        CRecordingDC dc(100, 100);
        g.DrawGraph(&dc, nullptr);
        EXPECT_EQ(g.GetComponentList()->GetCount(), c.left);
    }
}

// The image is reused only when the caller asks for it and the area still has the size the image
// was made for.
TEST(GraphDrawTest, CachedImageIsShownAgainUntilTheAreaChanges)
{
    GVGraph g;
    std::vector<std::string> trace;
    AddProbe(g, "p", &trace);
    g.m_useFixedRect = TRUE;
    g.m_fixedRect = RECT{0, 0, 80, 60};
    CRecordingDC dc(200, 150);
    g.DrawGraph(&dc, nullptr);
    EXPECT_EQ(trace.size(), 4u);
    EXPECT_FALSE(g.m_modified);

    g.SetUseCachedImage(TRUE);
    // The trace stays at four entries because no component runs, yet a second copy to the device
    // is logged.
    g.DrawGraph(&dc, nullptr);
    EXPECT_EQ(trace.size(), 4u);                 // not drawn again
    EXPECT_EQ(dc.GetLog().Count("BitBlt"), 2u);  // but shown again
    EXPECT_TRUE(g.GetUseCachedImage());

    g.m_fixedRect = RECT{0, 0, 90, 60};  // a new area needs a new image
    g.DrawGraph(&dc, nullptr);
    EXPECT_EQ(trace.size(), 8u);
    // The draw itself switches the setting off when the image no longer fits, so a caller who
    // wants the new image reused has to ask again.
    EXPECT_FALSE(g.GetUseCachedImage());
}

// Marking goes from the chart to its components only when the chart changes from unmarked to
// marked.
TEST(GraphDrawTest, SetModifiedMarksEveryComponentOnce)
{
    GVGraph g;
    auto* a = new ProbeComponent("a", nullptr);
    g.AddComponent(a);
    // Sets a state where chart and component disagree, so the early return can be seen: the
    // component's flag stays FALSE until the chart's own flag has been cleared.
    a->m_modified = FALSE;
    g.m_modified = TRUE;
    g.SetModified();  // already marked: nothing happens
    EXPECT_FALSE(a->m_modified);
    g.m_modified = FALSE;
    g.SetModified();
    EXPECT_TRUE(a->m_modified);
}

}  // namespace
