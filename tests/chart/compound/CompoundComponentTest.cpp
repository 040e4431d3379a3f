/*
 * Checks the order in which GVGCompoundComponent runs its passes and hooks, how it treats deferred
 * children and exceptions, and how it finds, adopts and archives children. TraceChild and
 * TraceCompound append short names to one shared Trace, so a whole draw can be compared with an
 * expected list of strings. A "-" marks a child drawn in the hidden pass and a "+" one drawn in
 * the shown pass. Compounds and children are created with new and belong to whatever they are
 * added to, while the Trace belongs to the test and has to outlive them.
 */
#include "chart/compound/CompoundComponent.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/Graph.h"
#include "chart/scales/TickMarks.h"
#include "support/GraphTestSupport.h"
#include "support/TextChart.h"

namespace {

using Trace = std::vector<std::string>;

// A child that writes "name+" (drawing) or "name-" (measuring) into the trace at each draw and
// runs an optional action.
class TraceChild : public GVGraphComponent {
public:
    TraceChild(std::string name, Trace* trace) : m_name(std::move(name)), m_trace(trace) {}
    void Draw(CDC* dc, CWnd* window) override
    {
        // The entry is written before the action runs, so a draw that throws still leaves its mark
        // in the trace.
        m_trace->push_back(m_name + (m_drawEnabled ? "+" : "-"));
        // Most children have no action, and calling an empty std::function would throw an
        // exception of its own.
        if (m_action)
            m_action(*this);
        GVGraphComponent::Draw(dc, window);
    }
    // Gets the child itself, so an action can look at the pass and the style flags of the draw in
    // progress. It may throw, and then the base class Draw below is skipped.
    std::function<void(TraceChild&)> m_action;

private:
    std::string m_name;
    // Borrowed from the test, never deleted here.
    Trace* m_trace;
};

// A compound that writes each hook into the trace.
class TraceCompound : public GVGCompoundComponent {
public:
    // The prefix tells nested compounds apart: an inner one named "inner:" writes "inner:Layout",
    // while an unnamed one writes "Layout".
    explicit TraceCompound(Trace* trace, std::string name = "") : m_trace(trace), m_name(std::move(name)) {}
    // These overrides do not call the base class, so the hooks only leave a note and the trace
    // shows the order in which the base class Draw calls them.
    void Layout() override { Note("Layout"); }
    void RefreshLayout() override { Note("RefreshLayout"); }
    void FinishLayout() override { Note("FinishLayout"); }
    void FinishDraw() override { Note("FinishDraw"); }
    void DrawFrameHook() override { Note("FrameHook"); }
    void DrawChildrenHook() override { Note("ChildrenHook"); }
    void DrawBackground() override { Note("background"); }

private:
    void Note(const char* what) { m_trace->push_back(m_name + what); }
    Trace* m_trace;
    std::string m_name;
};

TraceChild* AddChild(GVGCompoundComponent& compound, const char* name, Trace* trace, bool deferred = false)
{
    auto* child = new TraceChild(name, trace);
    // The flag is set before the child is added, so the compound never holds it in its undeferred
    // state.
    if (deferred)
        child->GetStyle()->SetFlag(GVCompoundFlag::kDeferred, true);
    compound.AddComponent(child);
    return child;
}

// Draws compound alone, as a chart draws it (drawing enabled), unless drawEnabled says otherwise.
void DrawAlone(TextChart& chart, GVGCompoundComponent* compound, BOOL drawEnabled = TRUE)
{
    compound->SetUnits(GVUnits::kPixels);
    compound->SetRect(0, 0, 400, 300);
    // The graph owns the compound from here on, so a compound may go through this function only
    // once.
    chart.graph.AddComponent(compound);
    chart.graph.m_pDC = &chart.dc;
    // Set after adding and followed by a direct call to Draw, so the value given by the test
    // decides the pass.
    compound->m_drawEnabled = drawEnabled;
    compound->Draw(&chart.dc, nullptr);
    chart.graph.m_pDC = nullptr;
}

}  // namespace

TEST(CompoundComponent, RunsItsPassesAndHooksInOrder)
{
    struct Case {
        const char* name;
        // With 1 the hidden pass runs first and the shown pass after it. With 0 a single pass
        // runs, and drawEnabled says which one.
        int twoPass;
        BOOL drawEnabled;
        int frame;
        int childrenHook;
        // Matters only when childrenHook is set; it moves that hook from before the shown pass's
        // children to after them.
        int hookAfter;
        int drawDeferred;
        bool children;
        // The exact sequence, with nothing extra allowed. The frame's "background" comes before
        // the first Layout, so it is painted ahead of both passes, and the children hook appears
        // in the shown pass only.
        Trace want;
    };
    const Case cases[] = {
        {"two passes: each child measured, then drawn",
         1,
         TRUE,
         0,
         0,
         0,
         0,
         true,
         {"Layout", "a-", "b-", "FinishLayout", "RefreshLayout", "a+", "b+", "FinishDraw"}},
        {"one pass, drawing disabled: only the hidden pass",
         0,
         FALSE,
         0,
         0,
         0,
         0,
         true,
         {"Layout", "a-", "b-", "FinishLayout"}},
        {"one pass, drawing enabled: only the shown pass",
         0,
         TRUE,
         0,
         0,
         0,
         0,
         true,
         {"RefreshLayout", "a+", "b+", "FinishDraw"}},
        {"no children: frame and hooks",
         1,
         TRUE,
         1,
         1,
         0,
         0,
         false,
         {"background", "Layout", "FinishLayout", "RefreshLayout", "ChildrenHook", "FinishDraw"}},
        {"children hook before the shown pass's children",
         1,
         TRUE,
         0,
         1,
         0,
         0,
         true,
         {"Layout", "a-", "b-", "FinishLayout", "RefreshLayout", "ChildrenHook", "a+", "b+", "FinishDraw"}},
        {"children hook after them",
         1,
         TRUE,
         0,
         1,
         1,
         0,
         true,
         {"Layout", "a-", "b-", "FinishLayout", "RefreshLayout", "a+", "b+", "ChildrenHook", "FinishDraw"}},
        // Drawing disabled on entry: no frame, even when asked for.
        {"hidden pass draws no frame", 0, FALSE, 1, 0, 0, 0, false, {"Layout", "FinishLayout"}},
        {"deferred drawing with nothing deferred adds nothing",
         1,
         TRUE,
         0,
         0,
         0,
         1,
         true,
         {"Layout", "a-", "b-", "FinishLayout", "RefreshLayout", "a+", "b+", "FinishDraw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the chart so that it is destroyed after it, because the children that
        // the graph owns point to it.
        Trace trace;
        TextChart chart;
        auto* compound = new TraceCompound(&trace);
        compound->SetTwoPass(c.twoPass);
        compound->SetDrawFrame(c.frame);
        compound->SetChildrenHook(c.childrenHook);
        compound->SetHookAfterChildren(c.hookAfter);
        compound->SetDrawDeferred(c.drawDeferred);
        if (c.children) {
            AddChild(*compound, "a", &trace);
            AddChild(*compound, "b", &trace);
        }
        DrawAlone(chart, compound, c.drawEnabled);
        EXPECT_EQ(trace, c.want);
        EXPECT_FALSE(compound->IsDrawing());
        // Every clip region that was pushed during the draw must have been popped again.
        EXPECT_EQ(chart.graph.GetClipDepth(), 0);
    }
}

TEST(CompoundComponent, DeferredChildrenPaintAfterTheCompoundThatDrawsThem)
{
    struct Case {
        const char* name;
        int outerDeferred;
        int innerDeferred;
        // In the second case "d+" appears three times: in the inner compound's shown pass, after
        // the inner FinishDraw, and after the outer FinishDraw. In the first case only the last of
        // these is left, and in the third case none.
        Trace want;
    };
    const Case cases[] = {
        // The inner compound skips its deferred child when shown; the outer one draws it last.
        {"outer draws, inner does not",
         1,
         0,
         {"Layout", "inner:Layout", "x-", "d-", "inner:FinishLayout", "FinishLayout", "RefreshLayout",
          "inner:RefreshLayout", "x+", "inner:FinishDraw", "FinishDraw", "d+"}},
        // A compound that draws its deferred children draws them in both passes and once more.
        {"both draw them",
         1,
         1,
         {"Layout", "inner:Layout", "x-", "d-", "inner:FinishLayout", "FinishLayout", "RefreshLayout",
          "inner:RefreshLayout", "x+", "d+", "inner:FinishDraw", "d+", "FinishDraw", "d+"}},
        // Nobody draws them: the child is measured and never painted.
        {"nobody draws them",
         0,
         0,
         {"Layout", "inner:Layout", "x-", "d-", "inner:FinishLayout", "FinishLayout", "RefreshLayout",
          "inner:RefreshLayout", "x+", "inner:FinishDraw", "FinishDraw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace trace;
        TextChart chart;
        auto* outer = new TraceCompound(&trace);
        // Only the outer compound is two-pass. The inner one runs a single pass each time it is
        // drawn and follows the pass of the outer, hence "x-" first and "x+" later.
        outer->SetTwoPass(1);
        outer->SetDrawDeferred(c.outerDeferred);
        auto* inner = new TraceCompound(&trace, "inner:");
        inner->SetDrawDeferred(c.innerDeferred);
        AddChild(*inner, "x", &trace);
        TraceChild* deferred = AddChild(*inner, "d", &trace, true);
        outer->AddComponent(inner);
        DrawAlone(chart, outer);
        EXPECT_EQ(trace, c.want);
        // The final draw works with the deferred flag cleared, so the flag has to be put back or
        // the next draw would treat the child as an ordinary one.
        EXPECT_TRUE(deferred->GetStyle()->HasFlag(GVCompoundFlag::kDeferred));
    }
}

TEST(CompoundComponent, AChildThatThrowsLeavesACleanStateForTheNextDraw)
{
    struct Case {
        const char* name;
        bool inDeferredDraw;  // the throw comes while the deferred child paints last
    };
    const Case cases[] = {
        {"throw in the shown pass", false},
        {"throw while a deferred child paints", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace trace;
        TextChart chart;
        auto* compound = new TraceCompound(&trace);
        compound->SetUnits(GVUnits::kPixels);
        compound->SetRect(0, 0, 400, 300);
        compound->SetTwoPass(1);
        compound->SetDrawDeferred(1);
        TraceChild* child = AddChild(*compound, "a", &trace, c.inDeferredDraw);
        // Allows one throw only, so the second draw of the same chart runs to its end.
        int throws = 1;
        child->m_action = [&](TraceChild& self) {
            // Drawn with the deferred bit cleared only in the final deferred draw.
            const bool deferredDraw = !self.GetStyle()->HasFlag(GVCompoundFlag::kDeferred) && c.inDeferredDraw;
            // A deferred child is also drawn in the shown pass here, with its flag still set, and
            // must not throw there. A cleared flag marks the final draw, which is the moment the
            // second case needs.
            if (self.m_drawEnabled && throws > 0 && (deferredDraw || !c.inDeferredDraw)) {
                --throws;
                ThrowGraphException(17);
            }
        };
        chart.graph.AddComponent(compound);
        // The child's exception must not come out of this call, since nothing here would catch it.
        chart.Draw();
        EXPECT_EQ(chart.graph.GetClipDepth(), 0);
        EXPECT_FALSE(compound->IsDrawing());
        EXPECT_TRUE(compound->m_drawEnabled);
        // The throw hits while the flag is cleared, so it must be restored on the way out of an
        // exception as well.
        EXPECT_EQ(child->GetStyle()->HasFlag(GVCompoundFlag::kDeferred), c.inDeferredDraw);
        EXPECT_NE(std::find(trace.begin(), trace.end(), "a+"), trace.end());
        // A throw in the shown pass cuts the draw off before FinishDraw, while the final deferred
        // draw starts only after FinishDraw is already in the trace.
        EXPECT_EQ(std::find(trace.begin(), trace.end(), "FinishDraw") != trace.end(), c.inDeferredDraw);

        // The next draw runs whole.
        trace.clear();
        chart.Draw();
        // The deferred child paints twice, once in the shown pass and once after FinishDraw,
        // because this compound draws its deferred children itself.
        const Trace whole = c.inDeferredDraw
                                ? Trace{"Layout", "a-", "FinishLayout", "RefreshLayout", "a+", "FinishDraw", "a+"}
                                : Trace{"Layout", "a-", "FinishLayout", "RefreshLayout", "a+", "FinishDraw"};
        EXPECT_EQ(trace, whole);
        EXPECT_EQ(chart.graph.GetClipDepth(), 0);
    }
}

TEST(CompoundComponent, FindsChildrenDepthFirst)
{
    // Puts the kind straight into a plain component, since the search looks at the kind and needs
    // no real label.
    auto make = [](int kind) {
        auto* c = new GVGraphComponent;
        c->m_kindId = kind;
        return c;
    };
    constexpr int kLabel = GVGraphComponent::kLabel;
    GVGCompoundComponent outer;
    GVGraphComponent* a = make(kLabel);
    auto* inner = new GVGCompoundComponent;
    GVGraphComponent* b = make(kLabel);
    GVGraphComponent* d = make(kLabel);
    inner->AddComponent(b);
    // The order of adding sets the search order. Labels are met as a, then b inside the nested
    // compound, then d, which gives them the indexes 0, 1 and 2.
    outer.AddComponent(a);
    outer.AddComponent(inner);
    outer.AddComponent(d);
    struct Case {
        const char* name;
        // Counts only components of the wanted kind, so the nested compound does not use up a
        // number in a search for labels.
        int index;
        int kind;
        GVGraphComponent* want;
    };
    const Case cases[] = {
        {"first", 0, kLabel, a},
        {"inside the nested compound", 1, kLabel, b},
        {"after it", 2, kLabel, d},
        {"past the last", 3, kLabel, nullptr},
        {"the nested compound by its kind", 0, GVGraphComponent::kCompoundComponent, inner},
        {"a kind nobody has", 0, GVGraphComponent::kLegend, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count runs on through nested compounds by way of this pointer, so each search has to
        // start from 0 again.
        int counter = 0;
        EXPECT_EQ(outer.FindComponent(c.index, c.kind, &counter), c.want);
    }
    // The chart's search counts on through the compound.
    GVGraph graph;
    GVGraphComponent* before = make(kLabel);
    graph.AddComponent(before);
    auto* compound = new GVGCompoundComponent;
    GVGraphComponent* inside = make(kLabel);
    compound->AddComponent(inside);
    graph.AddComponent(compound);
    // Index 0 is the label added directly to the graph, so index 1 must be the one inside the
    // compound.
    EXPECT_EQ(graph.FindComponentByKind(1, kLabel), inside);
    EXPECT_EQ(inside->GetGraph(), &graph);
}

TEST(CompoundComponent, AdoptsEachChildOnce)
{
    GVGCompoundComponent first;
    GVGCompoundComponent second;
    auto* child = new GVGraphComponent;
    first.AddComponent(child);
    EXPECT_EQ(child->m_managed, 1);
    // If this were accepted, both compounds would delete the child when the test ends.
    second.AddComponent(child);  // refused: it has an owner
    first.AddComponent(child);   // refused: already a child
    first.AddComponent(nullptr);
    // A compound that held itself would never finish a walk through its children.
    first.AddComponent(&first);  // refused: itself
    EXPECT_EQ(first.GetComponentList()->GetCount(), 1);
    EXPECT_EQ(second.GetComponentList()->GetCount(), 0);
}

TEST(CompoundComponent, ArchiveRoundTrip)
{
    GVGCompoundComponent written;
    auto* label = new GVGraphLabel;
    label->SetAnnotationText("inside");
    written.AddComponent(label);
    auto* inner = new GVGCompoundComponent;
    // Puts a child two levels down, so that loading has to work through a nested compound.
    inner->AddComponent(new GVGTickMarks);
    written.AddComponent(inner);
    written.SetDrawDeferred(1);
    written.SetTwoPass(1);
    written.SetChildrenHook(1);
    written.SetHookAfterChildren(1);
    written.m_bFrameHook = 1;
    written.SetDrawFrame(1);
    // Four different values, so that swapped edges show up when the left and bottom are read back.
    written.m_rcArea = RECT{1, 2, 3, 4};

    GVGCompoundComponent read;
    ArchiveRoundTrip(written, read);
    ASSERT_EQ(read.GetComponentList()->GetCount(), 2);
    auto* readLabel = dynamic_cast<GVGraphLabel*>(read.GetChildAt(0));
    ASSERT_NE(readLabel, nullptr);
    EXPECT_STREQ(readLabel->GetAnnotation(1).GetString(), "inside");
    auto* readInner = dynamic_cast<GVGCompoundComponent*>(read.GetChildAt(1));
    ASSERT_NE(readInner, nullptr);
    ASSERT_EQ(readInner->GetComponentList()->GetCount(), 1);
    EXPECT_NE(dynamic_cast<GVGTickMarks*>(readInner->GetChildAt(0)), nullptr);
    // Children on both levels must be marked as owned after loading, although AddComponent was not
    // called for them by the test.
    for (GVGraphComponent* c : {read.GetChildAt(0), read.GetChildAt(1), readInner->GetChildAt(0)})
        EXPECT_EQ(c->m_managed, 1);
    EXPECT_EQ(read.GetDrawDeferred(), 1);
    EXPECT_EQ(read.IsTwoPass(), 1);
    EXPECT_EQ(read.GetChildrenHook(), 1);
    EXPECT_EQ(read.GetHookAfterChildren(), 1);
    EXPECT_EQ(read.GetFrameHook(), 1);
    EXPECT_EQ(read.GetDrawFrame(), 1);
    EXPECT_EQ(read.m_rcArea.left, 1);
    EXPECT_EQ(read.m_rcArea.bottom, 4);

    // The children draw with the chart once the chart sets it.
    GVGraph graph;
    auto* inChart = new GVGCompoundComponent;
    // The compound is loaded before it belongs to a graph, so its children have none yet. Adding
    // it must then pass the graph down to both levels, which the last two checks look at.
    ArchiveRoundTrip(written, *inChart);
    graph.AddComponent(inChart);
    EXPECT_EQ(inChart->GetChildAt(0)->GetGraph(), &graph);
    EXPECT_EQ(static_cast<GVGCompoundComponent*>(inChart->GetChildAt(1))->GetChildAt(0)->GetGraph(), &graph);
}
