// Who owns a component: every list that holds components (the chart's, a compound component's,
// the places of an axis manager, a label block's) takes only one that no list holds, so that
// none is deleted twice; what a list refuses, or has no memory for, stays with the caller. And
// the lists that drawing fills (a watcher's limit points, the pie's labels) lose nothing when
// memory runs out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "chart/components/GraphFeedback.h"
#include "chart/compound/AxisManager.h"
#include "chart/compound/CompoundComponent.h"
#include "chart/compound/CompoundDisplay.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabel.h"
#include "chart/text/GraphLabelBlock.h"
#include "core/MessageBox.h"
#include "gdi/RecordingDC.h"
#include "support/AllocationFailure.h"
#include "support/BitmapDevice.h"

namespace {

using netglass::test::AllocationBalance;
using netglass::test::FailAllocation;

// One list that owns components, holding labels for the test.
class Holder {
public:
    virtual ~Holder() = default;
    // Whether the list took the label; false leaves it with the caller.
    virtual bool Add(GVGraphLabel* label) = 0;
    // How many times the list holds the label.
    virtual int Count(const GVGraphLabel* label) = 0;
    // Takes the label out of the list by hand, as a caller with the list may.
    virtual void TakeOut(GVGraphLabel* label) = 0;
};

void RemoveFrom(CObList& list, CObject* object) { list.RemoveAt(list.Find(object)); }

int CountIn(CObList& list, const CObject* object)
{
    int n = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        n += list.GetNext(pos) == object ? 1 : 0;
    return n;
}

class ChartHolder : public Holder {
public:
    bool Add(GVGraphLabel* label) override { return graph.AddComponent(label) != nullptr; }
    int Count(const GVGraphLabel* label) override { return CountIn(*graph.GetComponentList(), label); }
    void TakeOut(GVGraphLabel* label) override { RemoveFrom(*graph.GetComponentList(), label); }
    GVGraph graph;
};

class CompoundHolder : public Holder {
public:
    bool Add(GVGraphLabel* label) override { return compound.AddComponent(label) != FALSE; }
    int Count(const GVGraphLabel* label) override { return CountIn(*compound.GetComponentList(), label); }
    void TakeOut(GVGraphLabel* label) override { RemoveFrom(*compound.GetComponentList(), label); }
    GVGCompoundComponent compound;
};

class AxisTitleHolder : public Holder {
public:
    bool Add(GVGraphLabel* label) override { return axis.SetAxisTitle(label) != FALSE; }
    int Count(const GVGraphLabel* label) override { return CountIn(*axis.GetComponentList(), label); }
    void TakeOut(GVGraphLabel* label) override { RemoveFrom(*axis.GetComponentList(), label); }
    GVGAxisManager axis;
};

class BlockHolder : public Holder {
public:
    bool Add(GVGraphLabel* label) override { return block.AddLabel(label, FALSE) != nullptr; }
    int Count(const GVGraphLabel* label) override { return CountIn(block.m_labels, label); }
    void TakeOut(GVGraphLabel* label) override { RemoveFrom(block.m_labels, label); }
    GVGraphLabelBlock block;
};

struct HolderKind {
    const char* name;
    std::function<std::unique_ptr<Holder>()> make;
    bool grows;  // the list makes room for each component it takes
};

const HolderKind kHolders[] = {
    {"chart", [] { return std::make_unique<ChartHolder>(); }, true},
    {"compound component", [] { return std::make_unique<CompoundHolder>(); }, true},
    {"axis manager's title", [] { return std::make_unique<AxisTitleHolder>(); }, false},
    {"label block", [] { return std::make_unique<BlockHolder>(); }, true},
};

TEST(Ownership, AComponentHasOneOwner)
{
    for (const HolderKind& first : kHolders) {
        for (const HolderKind& second : kHolders) {
            SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
            std::unique_ptr<Holder> owner = first.make();
            std::unique_ptr<Holder> other = second.make();
            auto* label = new GVGraphLabel;
            ASSERT_TRUE(owner->Add(label));
            EXPECT_FALSE(other->Add(label));
            EXPECT_EQ(other->Count(label), 0);
            // A second add to the same list leaves the label in it once (an axis keeps the
            // part it holds already; the other lists refuse it).
            owner->Add(label);
            EXPECT_EQ(owner->Count(label), 1);
            // Both lists go here: the label is deleted once, by its owner.
        }
    }
}

TEST(Ownership, WhatAListCannotMakeRoomForStaysWithTheCaller)
{
    for (const HolderKind& kind : kHolders) {
        if (!kind.grows)
            continue;
        SCOPED_TRACE(kind.name);
        std::unique_ptr<Holder> holder = kind.make();
        auto label = std::make_unique<GVGraphLabel>();
        {
            FailAllocation fail(0);
            EXPECT_THROW(holder->Add(label.get()), std::bad_alloc);
            EXPECT_TRUE(fail.Failed());
        }
        EXPECT_EQ(holder->Count(label.get()), 0);
        EXPECT_EQ(label->m_owner, nullptr);
        // Nobody's still: the caller may hand it on, and the list takes it once there is room.
        EXPECT_TRUE(holder->Add(label.release()));
    }
}

TEST(Ownership, ARefusedPartStaysAsTheCallerHadIt)
{
    GVGraph chart;
    auto* display = new GVGraphDisplay;
    const int frame = GVGraphStyle::FrameWord(GVBorder::kGroove, GVShadow::kMedium, GVFill::kFrameSolid);
    display->GetStyle()->m_frameStyle = frame;
    display->GetStyle()->SetLabelStyle(GVLabelStyle::kAnnotation);
    const int flags = display->GetStyle()->m_flags;
    const int flagWord = display->GetStyle()->m_flagWord;
    chart.AddComponent(display);

    GVGCompoundDisplay compound;
    EXPECT_FALSE(compound.SetAxisDisplay(GVGCompoundDisplay::kLeft, display));
    EXPECT_EQ(compound.GetAxis(GVGCompoundDisplay::kLeft)->GetDisplay(), nullptr);
    // Neither the frame, the label style nor the tick and grid bits were taken from it.
    EXPECT_EQ(display->GetStyle()->m_frameStyle, frame);
    EXPECT_EQ(display->GetStyle()->m_flags, flags);
    EXPECT_EQ(display->GetStyle()->m_flagWord, flagWord);
    EXPECT_EQ(display->GetGraph(), &chart);
    EXPECT_EQ(display->m_managed, 0);

    // An axis that does not exist takes nothing, and deletes nothing either.
    auto ticks = std::make_unique<GVGTickMarks>();
    EXPECT_FALSE(compound.SetAxisTickMarks(7, ticks.get()));
    EXPECT_EQ(ticks->m_owner, nullptr);
}

TEST(Ownership, APartTakenOutOfAnAxisIsNobodysAndMayJoinAnotherList)
{
    GVGCompoundDisplay compound;
    GVGAxisManager* axis = compound.GetAxis(GVGCompoundDisplay::kBottom);
    auto* grid = new GVGGridLines;
    ASSERT_TRUE(axis->SetGridLines(grid));
    EXPECT_EQ(axis->RemoveGridLines(FALSE), grid);
    EXPECT_EQ(grid->m_owner, nullptr);
    GVGraph chart;
    EXPECT_NE(chart.AddComponent(grid), nullptr);
    // ... and then it is the chart's alone.
    EXPECT_FALSE(compound.SetAxisGridLines(GVGCompoundDisplay::kLeft, grid));
}

TEST(Ownership, AComponentTakenOutOfItsListByHandMayGoBackToIt)
{
    for (const HolderKind& kind : kHolders) {
        // An axis's places are fixed: one taken out by hand does not come back.
        if (!kind.grows)
            continue;
        SCOPED_TRACE(kind.name);
        std::unique_ptr<Holder> holder = kind.make();
        std::unique_ptr<Holder> other = kind.make();
        auto* label = new GVGraphLabel;
        ASSERT_TRUE(holder->Add(label));
        holder->TakeOut(label);
        // Still marked as that list's: no other list takes it ...
        EXPECT_FALSE(other->Add(label));
        // ... but its own list does, once.
        EXPECT_TRUE(holder->Add(label));
        EXPECT_EQ(holder->Count(label), 1);
    }
}

TEST(Ownership, CompoundsDoNotOwnEachOther)
{
    GVGCompoundComponent outer;
    auto* inner = new GVGCompoundComponent;
    ASSERT_TRUE(outer.AddComponent(inner));
    auto* innermost = new GVGCompoundComponent;
    ASSERT_TRUE(inner->AddComponent(innermost));
    // The outer compound is nobody's, but it holds each of them, at any depth.
    EXPECT_FALSE(inner->AddComponent(&outer));
    EXPECT_FALSE(innermost->AddComponent(&outer));
    EXPECT_FALSE(outer.AddComponent(&outer));
    EXPECT_EQ(outer.m_owner, nullptr);
    EXPECT_EQ(inner->GetComponentList()->GetCount(), 1);
    EXPECT_EQ(innermost->GetComponentList()->GetCount(), 0);
}

// --- charts that misuse the lists still draw, and go once ----------------------------------

int Quiet(LPCTSTR, UINT) { return IDOK; }

// Keeps chart reports off standard error while it lives.
class QuietReports {
public:
    QuietReports() : m_old(AfxSetMessageBoxHook(&Quiet)) {}
    ~QuietReports() { AfxSetMessageBoxHook(m_old); }
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;

private:
    AfxMessageBoxHook m_old;
};

// A compound display as the chart's factory makes it (a line on classic axes), over two
// groups of five values.
GVGCompoundDisplay* AddCompoundDisplay(GVGraph& graph)
{
    for (int group = 0; group < 2; ++group)
        for (int index = 0; index < 5; ++index)
            graph.SetValue(index, group, 10.0 + 7 * group + 3 * index, FALSE);
    const RECT all{0, 0, 100, 100};
    auto* compound = static_cast<GVGCompoundDisplay*>(graph.CreateComponent(
        GVGraphComponent::kCompoundDisplay, GVUnits::kPercent, &all, 0, 0, 0,
        GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE), GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC)));
    return compound;
}

// Draws the chart as the web chart does: straight into a 400 x 300 bitmap.
void Draw(GVGraph& graph)
{
    BitmapDevice device(400, 300);
    ASSERT_TRUE(device.Ready());
    graph.SetDoubleBuffering(FALSE);
    graph.m_useFixedRect = TRUE;
    graph.m_fixedRect = RECT{0, 0, 400, 300};
    graph.DrawGraph(device.Dc(), nullptr);
}

// Where a hit-test record surely holds: its point, or the middle of its rectangle.
bool InsidePoint(const GVGraphFeedback& record, POINT* at)
{
    if (record.GetKind() == GVGraphFeedback::kPoint) {
        record.GetPoint(at);
        return true;
    }
    if (record.GetKind() == GVGraphFeedback::kRectangle) {
        RECT r{};
        record.GetRect(&r);
        *at = POINT{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
        return r.right > r.left && r.bottom > r.top;
    }
    return false;
}

TEST(Ownership, ChartsWithListsMisusedDrawAndAreDeletedOnce)
{
    struct Case {
        const char* name;
        // Builds the chart; with misuse it also does what the row is about.
        std::function<void(GVGraph&, bool misuse)> build;
    };
    const Case cases[] = {
        {"a label of the chart added to a compound too",
         [](GVGraph& graph, bool misuse) {
             AddCompoundDisplay(graph);
             auto* label = new GVGraphLabel;
             label->SetAnnotationText("label");
             graph.AddComponent(label);
             auto* compound = new GVGCompoundComponent;
             if (misuse) {
                 EXPECT_FALSE(compound->AddComponent(label));
             }
             graph.AddComponent(compound);
         }},
        {"a compound added to the chart twice",
         [](GVGraph& graph, bool misuse) {
             GVGCompoundDisplay* compound = AddCompoundDisplay(graph);
             if (misuse) {
                 EXPECT_EQ(graph.AddComponent(compound), nullptr);
                 EXPECT_EQ(graph.GetComponentList()->GetCount(), 1);
             }
         }},
        {"an axis manager whose head child was removed from its list",
         [](GVGraph& graph, bool misuse) {
             GVGCompoundDisplay* compound = AddCompoundDisplay(graph);
             if (!misuse)
                 return;
             GVGAxisManager* axis = compound->GetAxis(GVGCompoundDisplay::kBottom);
             // Taken out behind the axis's back: the caller's to delete.
             delete axis->GetComponentList()->RemoveHead();
             // What now stands at each place is not the part its flag names.
             EXPECT_EQ(axis->GetScale(), nullptr);
             EXPECT_EQ(axis->GetTickMarks(), nullptr);
             EXPECT_EQ(axis->GetGridLines(), nullptr);
         }},
    };
    QuietReports quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph plain;
        c.build(plain, false);
        Draw(plain);
        auto graph = std::make_unique<GVGraph>();
        c.build(*graph, true);
        Draw(*graph);
        EXPECT_FALSE(graph->DrawRanOutOfMemory());
        // Inside the data area a hit test still finds the item it finds in the chart drawn
        // without the misuse.
        int tested = 0;
        CObList* records = plain.GetFeedbackList();
        for (POSITION pos = records->GetHeadPosition(); pos != nullptr;) {
            const auto* record = static_cast<GVGraphFeedback*>(records->GetNext(pos));
            POINT at{};
            if (!InsidePoint(*record, &at))
                continue;
            const GVGraphFeedback* want = plain.HitTest(at.x, at.y);
            const GVGraphFeedback* got = graph->HitTest(at.x, at.y);
            ASSERT_NE(got, nullptr) << at.x << "," << at.y;
            EXPECT_EQ(got->GetGroup(), want->GetGroup());
            EXPECT_EQ(got->GetIndex(), want->GetIndex());
            ++tested;
        }
        EXPECT_GT(tested, 0);
        // Deleting the chart deletes each component once.
        graph.reset();
    }
}

// --- lists that drawing fills --------------------------------------------------------------

// Runs scenario with each allocation of it, one at a time, failing, counted among those for
// which when(context) holds; each run must give back all it allocated. Returns the number of
// allocations swept.
long long SweepAllocationFailures(const std::function<void()>& scenario, bool (*when)(const void*) = nullptr,
                                  const void* context = nullptr)
{
    // A first run fills what the process keeps once made (fonts, string tables).
    scenario();
    for (long long at = 0;; ++at) {
        AllocationBalance balance;
        bool failed = false;
        {
            FailAllocation fail(at, when, context);
            try {
                scenario();
            } catch (const std::bad_alloc&) {
            }
            failed = fail.Failed();
        }
        EXPECT_EQ(balance.Outstanding(), 0) << "when allocation " << at << " fails";
        if (!failed || balance.Outstanding() != 0)
            return at;
    }
}

TEST(Ownership, AWatcherLosesNoLimitPointWhenMemoryRunsOut)
{
    const auto scenario = [] {
        GVGDataWatcher watcher;
        watcher.SetMode(5);  // both limits
        watcher.SetLowLimit(25.0);
        watcher.SetHighLimit(75.0);
        watcher.m_yValueRange.Update(0.0);
        watcher.m_yValueRange.Update(100.0);
        watcher.SetArea(RECT{0, 0, 100, 100});
        CRecordingDC dc(100, 100);
        watcher.BeginDraw(&dc, nullptr);
        watcher.DrawForeground();
        watcher.EndDraw();
    };
    EXPECT_GT(SweepAllocationFailures(scenario), 4);
}

// A pie whose labels note when they are being made.
class LabelledPie : public GVGraphDisplay {
public:
    void DrawPieLabels() override
    {
        m_labelling = true;
        GVGraphDisplay::DrawPieLabels();
        m_labelling = false;
    }
    static bool Labelling(const void* pie) { return static_cast<const LabelledPie*>(pie)->m_labelling; }

private:
    bool m_labelling = false;
};

// The pie of the current run, whose labelling the sweep watches.
LabelledPie* g_pie = nullptr;

bool PieLabelling(const void*) { return g_pie != nullptr && LabelledPie::Labelling(g_pie); }

TEST(Ownership, APieLosesNoLabelWhenMemoryRunsOut)
{
    QuietReports quiet;
    const auto scenario = [] {
        GVGraph graph;
        for (int index = 0; index < 3; ++index)
            graph.SetValue(index, 0, 1.0 + index, FALSE);
        auto pie = std::make_unique<LabelledPie>();
        GVGraphStyle* style = pie->GetStyle();
        style->m_typeWord = GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_PIE) |
                            GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_PIE);
        style->SetLabelStyle(GVLabelStyle::kDefault);  // labels shown
        style->m_changed = TRUE;
        // In the test font, whose glyphs no cache of the process keeps: a label kept clear of
        // the pie in one run may be drawn in another (a clear zone without memory to be made
        // keeps none clear), and its glyphs would count as what the run kept.
        pie->SetFaceName("Netglass Test");
        graph.AddComponent(pie.get());
        g_pie = pie.release();
        Draw(graph);
        g_pie = nullptr;
    };
    // Only the allocations of the labels' drawing fail, one at a time.
    EXPECT_GT(SweepAllocationFailures(scenario, &PieLabelling), 3);
}

}  // namespace
