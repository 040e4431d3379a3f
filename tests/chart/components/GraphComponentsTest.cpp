/*
 * Checks how a chart keeps its list of components: adding, finding, walking, removing, and
 * building them by kind. Most tests fill the list with plain components whose kind id is set by
 * hand, since the lookups go by that id and not by the C++ class. The factory tests then ask the
 * chart to build real classes and check their type, style fields and position. Lookups by a
 * definite kind also reach into compound components, which the nested test and the compound
 * display test rely on.
 */
#include <gtest/gtest.h>

#include "chart/components/GraphBackground.h"
#include "chart/components/GraphComponent.h"
#include "chart/compound/AxisManager.h"
#include "chart/compound/CompoundDisplay.h"
#include "chart/data/Graph.h"
#include "chart/display/GraphDisplay.h"
#include "chart/display/Legend.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/TextPanel.h"

namespace {

// A component of any kind id, optionally named.
GVGraphComponent* Make(int kind, const char* name = "")
{
    auto* c = new GVGraphComponent;
    // Written directly to the field, so one class can stand for any kind in the lookups. The
    // caller gets a plain pointer and passes it on to a chart or a compound.
    c->m_kindId = kind;
    c->GetStyle()->m_name = name;
    return c;
}

constexpr int kLabel = GVGraphComponent::kLabel;
constexpr int kDisplay = GVGraphComponent::kDisplay;

// The number counts matches of the asked kind, not places in the list: label 1 is the third
// component. A kind of -1 matches everything, and a number past the last match gives null.
TEST(GraphComponentsTest, FindByKindCountsFromZero)
{
    GVGraph g;
    GVGraphComponent* label0 = Make(kLabel);
    GVGraphComponent* display = Make(kDisplay);
    GVGraphComponent* label1 = Make(kLabel);
    g.AddComponent(label0);
    g.AddComponent(display);
    g.AddComponent(label1);
    struct Case {
        const char* name;
        int n;
        int kind;
        GVGraphComponent* want;
    };
    const Case cases[] = {
        {"first label", 0, kLabel, label0},      {"second label", 1, kLabel, label1},
        {"no third label", 2, kLabel, nullptr},  {"third component of any kind", 2, -1, label1},
        {"first display", 0, kDisplay, display}, {"kind not present", 0, GVGraphComponent::kLegend, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.FindComponentByKind(c.n, c.kind), c.want);
    }
}

// The list is a, compound, d, and the compound holds a display, b and an inner compound with c. A
// lookup by kind goes depth first, so the labels count a = 0, b = 1, c = 2, d = 3.
TEST(GraphComponentsTest, FindByKindDescendsIntoCompoundComponents)
{
    GVGraph g;
    GVGraphComponent* a = Make(kLabel);
    auto* compound = new GVGCompoundComponent;
    GVGraphComponent* b = Make(kLabel);
    auto* inner = new GVGCompoundComponent;
    GVGraphComponent* c = Make(kLabel);
    // The inner compound is filled before it joins the outer one, and both before the chart sees
    // them; the lookup still finds every level.
    inner->AddComponent(c);
    compound->AddComponent(Make(kDisplay));
    compound->AddComponent(b);
    compound->AddComponent(inner);
    GVGraphComponent* d = Make(kLabel);
    g.AddComponent(a);
    g.AddComponent(compound);
    g.AddComponent(d);
    struct Case {
        const char* name;
        int n;
        int kind;
        GVGraphComponent* want;
    };
    // With kind -1 only the chart's own list is counted, a = 0, compound = 1, d = 2, so the same
    // number can mean different components depending on the kind.
    const Case cases[] = {
        {"before the compound", 0, kLabel, a},
        {"inside, counted after the labels before it", 1, kLabel, b},
        {"inside a nested compound", 2, kLabel, c},
        {"after the compound", 3, kLabel, d},
        {"the compound itself by its kind", 0, GVGraphComponent::kCompoundComponent, compound},
        {"any kind does not descend", 2, -1, d},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(g.FindComponentByKind(cs.n, cs.kind), cs.want);
    }
}

// Follows one list through its life: names need not be unique, finding gives the first match, and
// removing takes out every match.
TEST(GraphComponentsTest, AddFindRemove)
{
    GVGraph g;
    g.SetAnnotationId(3);
    GVGraphComponent* first = Make(kLabel, "tag");
    EXPECT_NE(g.AddComponent(first), nullptr);
    EXPECT_EQ(first->GetGraph(), &g);
    // The rectangle keeps its own link to the chart, and adding the component has to set both.
    EXPECT_EQ(first->GetRect()->GetGraph(), &g);
    EXPECT_EQ(first->m_annotationId, 3);
    // A null component is refused and adds nothing, as the count further down confirms.
    EXPECT_EQ(g.AddComponent(nullptr), nullptr);
    g.AddComponent(Make(kDisplay, "keep"));
    g.AddComponent(Make(kLabel, "tag"));
    g.AddComponent(Make(kLabel, "tag"));
    EXPECT_EQ(g.FindComponent("tag"), first);
    EXPECT_EQ(g.FindComponent("TAG"), nullptr);  // names compare with case
    // Three of the four components are named "tag", so one is left. The pointer first must not be
    // used from here on.
    g.RemoveComponents("tag");
    EXPECT_EQ(g.GetComponentList()->GetCount(), 1);
    EXPECT_EQ(g.FindComponent("tag"), nullptr);
    EXPECT_NE(g.FindComponent("keep"), nullptr);
    g.RemoveAllComponents();
    EXPECT_EQ(g.GetComponentList()->GetCount(), 0);
}

// The position is passed by reference and moved on by each call, so the loop tests it before
// asking for the next component.
TEST(GraphComponentsTest, WalkByKind)
{
    GVGraph g;
    GVGraphComponent* l0 = Make(kLabel);
    GVGraphComponent* d0 = Make(kDisplay);
    GVGraphComponent* l1 = Make(kLabel);
    g.AddComponent(l0);
    g.AddComponent(d0);
    g.AddComponent(l1);
    std::vector<GVGraphComponent*> labels;
    POSITION pos = g.GetFirstComponentPosition(kLabel);
    // The display between the two labels is passed over. l1 is the last component of the chart, so
    // the position is null after it and the loop ends.
    while (pos != nullptr)
        labels.push_back(g.GetNextComponent(pos, kLabel));
    EXPECT_EQ(labels, (std::vector<GVGraphComponent*>{l0, l1}));
    std::vector<GVGraphComponent*> all;
    for (pos = g.GetFirstComponentPosition(-1); pos != nullptr;)
        all.push_back(g.GetNextComponent(pos, -1));
    EXPECT_EQ(all.size(), 3u);
    // The second call finds no display after d0 and returns null, not the label that follows it in
    // the list.
    pos = g.GetFirstComponentPosition(kDisplay);
    EXPECT_EQ(g.GetNextComponent(pos, kDisplay), d0);
    EXPECT_EQ(g.GetNextComponent(pos, kDisplay), nullptr);  // no later display
    EXPECT_EQ(g.GetFirstComponentPosition(GVGraphComponent::kLegend), nullptr);
}

// These setters find their component by number and kind first, so a number of 0 with the display
// kind reaches the second component here.
TEST(GraphComponentsTest, DataWindowFromOutside)
{
    GVGraph g;
    g.SetComponentFirstIndex(0, 5, kDisplay);  // no display: nothing happens
    GVGraphComponent* display = Make(kDisplay);
    g.AddComponent(Make(kLabel));
    g.AddComponent(display);
    // Cleared by hand so that the check below shows the setter marking the component as changed.
    display->m_modified = FALSE;
    g.SetComponentFirstIndex(0, 5, kDisplay);
    EXPECT_EQ(display->m_firstIndex, 5);
    EXPECT_TRUE(display->m_modified);
    g.SetComponentLastIndex(0, 9, kDisplay);
    g.SetComponentFirstGroup(0, 1, kDisplay);
    g.SetComponentLastGroup(0, 2, kDisplay);
    EXPECT_EQ(display->m_lastIndex, 9);
    EXPECT_EQ(display->m_firstGroup, 1);
    EXPECT_EQ(display->m_lastGroup, 2);
}

// A kind the factory knows gives a component that is already in the chart's list; any other gives
// null and leaves the list empty.
TEST(GraphComponentsTest, FactoryBuildsByKind)
{
    struct Case {
        const char* name;
        int kind;
        CRuntimeClass* made;  // null: the factory builds nothing
    };
    const Case cases[] = {
        {"background", GVGraphComponent::kBackground, RUNTIME_CLASS(GVGraphBackground)},
        {"display", GVGraphComponent::kDisplay, RUNTIME_CLASS(GVGraphDisplay)},
        {"title", GVGraphComponent::kTitle, RUNTIME_CLASS(GVGraphTitle)},
        {"legend", GVGraphComponent::kLegend, RUNTIME_CLASS(GVGraphLegend)},
        {"label", GVGraphComponent::kLabel, RUNTIME_CLASS(GVGraphLabel)},
        {"label block", GVGraphComponent::kLabelBlock, RUNTIME_CLASS(GVGraphLabelBlock)},
        {"text panel", GVGraphComponent::kTextPanel, RUNTIME_CLASS(GVGTextPanel)},
        {"compound display", GVGraphComponent::kCompoundDisplay, RUNTIME_CLASS(GVGCompoundDisplay)},
        {"plain component is not built", GVGraphComponent::kComponent, nullptr},
        // The kinds it builds are listed; a watcher is a host's to make (the template reader
        // makes its own).
        {"data watcher is not built", GVGraphComponent::kDataWatcher, nullptr},
        {"no kind 53536", 53536, nullptr},
        {"unknown id", 12345, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        // Read in the units passed along with it, so these are percent values, and they arrive in
        // the component's rectangle unchanged as doubles.
        const RECT rect{10, 20, 30, 40};
        // Each frame argument carries bits beside its own field, which the factory drops.
        GVGraphComponent* made = g.CreateComponent(
            c.kind, GVUnits::kPercent, &rect, 0x1F0 | GVGraphStyle::BorderInPlace(GVBorder::kGrooveThick),
            0x105 | GVGraphStyle::ShadowInPlace(GVShadow::kMedium),
            0x1045 | GVGraphStyle::FrameFillInPlace(GVFill::kFrameHorizontal),
            GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE), GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC));
        if (c.made == nullptr) {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(g.GetComponentList()->GetCount(), 0);
            continue;
        }
        ASSERT_NE(made, nullptr);
        // Compares the exact run-time class; a cast would also accept a class derived from the
        // expected one.
        EXPECT_EQ(made->GetRuntimeClass(), c.made);
        EXPECT_EQ(made->GetKindId(), c.kind);
        EXPECT_EQ(made->GetGraph(), &g);
        EXPECT_EQ(g.FindComponentByKind(0, c.kind), made);
        EXPECT_EQ(made->GetRect()->GetUnits(), GVUnits::kPercent);
        EXPECT_EQ(made->GetRect()->m_left, 10.0);
        EXPECT_EQ(made->GetRect()->m_bottom, 40.0);
        EXPECT_EQ(made->GetElementSize(), 1.25);  // the default sizes of percent
        EXPECT_EQ(made->GetStyle()->BorderStyle(), GVBorder::kGrooveThick);
        EXPECT_EQ(made->GetStyle()->ShadowCode(), GVShadow::kMedium);
        EXPECT_EQ(made->GetStyle()->FrameFillKind(), GVFill::kFrameHorizontal);
    }
    GVGraph g;
    // A null rectangle is accepted, and zero style words are valid too.
    GVGraphComponent* background = g.CreateComponent(GVGraphComponent::kBackground, GVUnits::kPixels, nullptr, 0, 0, 0,
                                                     0, 0);
    ASSERT_NE(background, nullptr);
    EXPECT_NE(dynamic_cast<GVGraphBackground*>(background), nullptr);
}

// One call builds the whole tree: four axis managers, with the scales, tick marks, grid lines and
// the display hung on the bottom and left ones.
TEST(GraphComponentsTest, FactoryAssemblesTheCompoundDisplay)
{
    GVGraph g;
    auto* compound = dynamic_cast<GVGCompoundDisplay*>(g.CreateComponent(
        GVGraphComponent::kCompoundDisplay, GVUnits::kPixels, nullptr, 0, 0, 0,
        GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_VBAR), GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC)));
    ASSERT_NE(compound, nullptr);
    GVGAxisManager* bottom = compound->GetAxis(GVGCompoundDisplay::kBottom);
    GVGAxisManager* left = compound->GetAxis(GVGCompoundDisplay::kLeft);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(left, nullptr);
    // The display belongs to the left axis, the one with the value scale; the bottom axis has
    // none, as checked below. Graph and axis style passed to the factory end up on this inner
    // display.
    GVGraphDisplay* display = left->GetDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetGraphStyleCode(), GVGRAPH_STYLE_VBAR);
    EXPECT_EQ(display->GetAxisStyleCode(), GVGRAPH_AXIS_CLASSIC);
    EXPECT_EQ(display->GetGraph(), &g);
    // The bottom axis counts indexes, the left one measures values, so their scales are of
    // different classes.
    auto* index = dynamic_cast<GVGIndexScale*>(bottom->GetScale());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetLabelSide(), 0);
    EXPECT_EQ(index->GetStep(), 0.0);
    EXPECT_EQ(index->m_anchor, 2);
    auto* values = dynamic_cast<GVGDecimalScale*>(left->GetScale());
    ASSERT_NE(values, nullptr);
    // The cast before this would also accept a class derived from the decimal scale, so an index
    // scale on the value axis is ruled out separately.
    EXPECT_EQ(dynamic_cast<GVGIndexScale*>(values), nullptr);
    ASSERT_NE(bottom->GetTickMarks(), nullptr);
    ASSERT_NE(left->GetTickMarks(), nullptr);
    // The two axes differ in this flag: 0 for the bottom tick marks, 1 for the left ones.
    EXPECT_EQ(bottom->GetTickMarks()->IsInverted(), 0);
    EXPECT_EQ(left->GetTickMarks()->IsInverted(), 1);
    EXPECT_NE(bottom->GetGridLines(), nullptr);
    EXPECT_NE(left->GetGridLines(), nullptr);
    EXPECT_EQ(bottom->GetDisplay(), nullptr);
    // The unused sides still have a manager, but an empty one. Code that walks the axes has to
    // test the scale and the tick marks for null, not just the manager.
    for (int axis : {GVGCompoundDisplay::kTop, GVGCompoundDisplay::kRight}) {
        GVGAxisManager* empty = compound->GetAxis(axis);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->GetScale(), nullptr);
        EXPECT_EQ(empty->GetTickMarks(), nullptr);
    }
    // The display inside is found by kind after the components before the compound.
    EXPECT_EQ(g.FindComponentByKind(0, GVGraphComponent::kDisplay), display);
}

// Only the stored hint and the flag are checked; no draw takes place, and both pointer arguments
// may be null.
TEST(GraphComponentsTest, InvalidateStoresTheHint)
{
    GVGraph g;
    g.AddComponent(Make(kLabel));
    g.InvalidateComponents(nullptr, 16, nullptr);
    EXPECT_EQ(g.m_changeHint, 16);
    EXPECT_TRUE(g.m_invalidated);
}

}  // namespace
