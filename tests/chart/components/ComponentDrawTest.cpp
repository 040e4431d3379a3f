// The entry step of a component's draw: what it takes, and that it gives all of it back however
// the draw ends.
#include "chart/components/ComponentDraw.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "chart/components/GraphComponent.h"
#include "chart/compound/CompoundComponent.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "chart/text/GraphLabelBlock.h"
#include "gdi/RecordingDC.h"
#include "support/TextChart.h"

namespace {

// Each case builds the step in an inner scope, looks at the component, the graph and the device
// while it lives, and looks again after its destructor has run, either at the normal end of the
// scope or while an exception unwinds it.
TEST(ComponentDrawTest, TheEntryStepIsGivenBackHoweverTheDrawEnds)
{
    using Clip = GVGComponentDraw::Clip;
    using Mark = GVGComponentDraw::Mark;
    struct Case {
        const char* name;
        Clip clip;
        Mark mark;
        bool throws;
        RECT clipInside;  // the device's clip box while the component draws
        // Mark::kClear leaves the component unmodified and Mark::kKeep leaves the mark as it was.
        // The throwing rows expect the same as the rows that end normally.
        BOOL modifiedAfter;
    };
    // The host clip is smaller than the device on every side, so the clip box tells which of the
    // two is in force.
    const RECT host{10, 10, 50, 50};
    const RECT device{0, 0, 100, 100};
    const Case cases[] = {
        {"drawn without a clip", Clip::kNone, Mark::kClear, false, device, FALSE},
        {"drawn through the chart's clip", Clip::kKeep, Mark::kClear, false, host, FALSE},
        {"a part measured by its owner", Clip::kKeep, Mark::kKeep, false, host, TRUE},
        {"a draw that throws", Clip::kNone, Mark::kClear, true, device, FALSE},
        {"a measurement that throws", Clip::kKeep, Mark::kKeep, true, host, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        CRecordingDC dc(100, 100, true);
        graph.m_pDC = &dc;
        CRgn clip;
        ASSERT_TRUE(clip.CreateRectRgnIndirect(&host));
        dc.SelectClipRgn(&clip);
        GVGraphComponent component;
        component.SetGraph(&graph);
        // The mark is set beforehand, since otherwise a cleared mark and a kept one would look the
        // same afterwards.
        component.m_modified = TRUE;
        try {
            // The step must be a named object: its destructor gives everything back, and a
            // temporary would do so before the first check.
            const GVGComponentDraw draw(component, &dc, nullptr, c.clip, c.mark);
            EXPECT_TRUE(component.IsDrawing());
            EXPECT_EQ(component.m_dc, &dc);
            RECT box{};
            dc.GetClipBox(&box);
            EXPECT_EQ(box.left, c.clipInside.left);
            EXPECT_EQ(box.right, c.clipInside.right);
            // Clip::kNone puts the host clip aside on the graph's clip stack, which makes the
            // depth 1. Clip::kKeep draws through the clip already there and leaves the depth at 0.
            EXPECT_EQ(graph.GetClipDepth(), c.clip == Clip::kNone ? 1 : 0);
            // The throw comes after the checks inside the draw, so a throwing case still verifies
            // what the step took.
            if (c.throws)
                throw std::runtime_error("the draw fails");
        } catch (const std::runtime_error&) {
            // This fails the test when a runtime_error arrives in a case that did not ask for one.
            EXPECT_TRUE(c.throws);
        }
        EXPECT_FALSE(component.IsDrawing());
        EXPECT_EQ(component.m_modified, c.modifiedAfter);
        // Depth and clip box are checked separately: a stack that is empty again does not prove
        // that the host's region is back on the device.
        EXPECT_EQ(graph.GetClipDepth(), 0);
        RECT box{};
        dc.GetClipBox(&box);
        EXPECT_EQ(box.left, host.left);
        EXPECT_EQ(box.right, host.right);
        // The device is declared after the graph and so is destroyed before it. Clearing the
        // pointer keeps the graph from holding a dead device during its own destruction.
        graph.m_pDC = nullptr;
    }
}

TEST(ComponentDrawTest, ANestedStepGivesBackWhatTheOuterOneLent)
{
    // A part its owner measures, whose own draw runs inside that measure: the inner step ends
    // with the part back in the outer step's draw, and the outer one ends with it as before.
    GVGraph graph;
    CRecordingDC dc(100, 100, true);
    graph.m_pDC = &dc;
    GVGraphComponent part;
    part.SetGraph(&graph);
    {
        // Measuring returns the step as an object, and the braces set its lifetime: the outer step
        // ends at the closing brace, after the checks on the inner one.
        const auto measuring = GVGComponentDraw::Measuring(part, &dc, nullptr);
        part.Draw(&dc, nullptr);
        // An inner step that simply cleared the drawing state and the device at its end would fail
        // here. It has to put back the values it found.
        EXPECT_TRUE(part.IsDrawing());
        EXPECT_EQ(part.m_dc, &dc);
    }
    // The part was in no draw before the outer step, so putting back the old values means no
    // device and no window.
    EXPECT_FALSE(part.IsDrawing());
    EXPECT_EQ(part.m_dc, nullptr);
    EXPECT_EQ(part.m_window, nullptr);
    graph.m_pDC = nullptr;
}

// Every component of a chart and every part one keeps between draws: a compound's children, a
// display's scales and label row, the labels of a block, the label a component reuses for tags.
void CollectParts(GVGraphComponent* component, std::vector<GVGraphComponent*>& parts)
{
    // Tag label, scales and label block may each be absent, so null ends the recursion here
    // instead of being tested at every call.
    if (component == nullptr)
        return;
    // The list holds borrowed pointers. It must be used before anything changes or destroys the
    // chart's components.
    parts.push_back(component);
    CollectParts(component->m_tagLabel.get(), parts);
    // The three casts are separate tests, not alternatives, so a component that answers to more
    // than one has the parts of each kind collected. GetNext returns the element and moves pos on,
    // to null after the last.
    if (auto* compound = dynamic_cast<GVGCompoundComponent*>(component))
        for (POSITION pos = compound->GetComponentList()->GetHeadPosition(); pos != nullptr;)
            CollectParts(static_cast<GVGraphComponent*>(compound->GetComponentList()->GetNext(pos)), parts);
    if (auto* display = dynamic_cast<GVGDisplayBase*>(component))
        for (GVGraphLabelBlock* kept : {display->GetXScale(), display->GetYScale(), display->GetLabelBlock()})
            CollectParts(kept, parts);
    if (auto* block = dynamic_cast<GVGraphLabelBlock*>(component))
        for (POSITION pos = block->m_labels.GetHeadPosition(); pos != nullptr;)
            CollectParts(static_cast<GVGraphComponent*>(block->m_labels.GetNext(pos)), parts);
}

// Each row is a chart whose draw sets up other parts. After each draw the whole tree of kept parts
// is searched for one that still points to the device or window or still counts as drawing.
TEST(ComponentDrawTest, NoPartKeepsTheDeviceOfADraw)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        int flags;
        GVLabelStyle itemLabelStyle;  // the items' label style: the text of their tags and pie labels
        GVTagMode tagMode;
        bool compound;  // the display stands in a compound display with axes of its own
    };
    // The first rows vary the graph and axis style, the pie and tag rows add item labels and tag
    // modes, and the last row puts the display into a compound.
    const Case cases[] = {
        {"classic axes", GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_CLASSIC, 0, GVLabelStyle::kDefault, GVTagMode::kAtOnce,
         false},
        {"classic 3D axes on the right", GVGRAPH_STYLE_VBAR_3D, GVGRAPH_AXIS_CLASSIC_3D_RIGHT, 0,
         GVLabelStyle::kDefault, GVTagMode::kAtOnce, false},
        {"date scale", GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_DATE, 0, GVLabelStyle::kDefault, GVTagMode::kAtOnce, false},
        {"X-Y scales", GVGRAPH_STYLE_SCATTER_INDEX, GVGRAPH_AXIS_SCATTER, 0, GVLabelStyle::kDefault, GVTagMode::kAtOnce,
         false},
        // The Y scale is set up for the layout before the flag leaves it out.
        {"X-Y scales without the Y scale", GVGRAPH_STYLE_SCATTER_INDEX, GVGRAPH_AXIS_SCATTER, GVGRAPH_FLAG_NO_Y_SCALE,
         GVLabelStyle::kDefault, GVTagMode::kAtOnce, false},
        {"platform scales", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SE, 0, GVLabelStyle::kDefault,
         GVTagMode::kAtOnce, false},
        {"stage scales", GVGRAPH_STYLE_ROOFTOP, GVGRAPH_AXIS_STAGE_SW, 0, GVLabelStyle::kDefault, GVTagMode::kAtOnce,
         false},
        {"horizontal scales", GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_HORIZONTAL, 0, GVLabelStyle::kDefault,
         GVTagMode::kAtOnce, false},
        {"vertical group scales", GVGRAPH_STYLE_STRATA_VBAR_GROUP, GVGRAPH_AXIS_AUTOMATIC, 0, GVLabelStyle::kDefault,
         GVTagMode::kAtOnce, false},
        {"horizontal group scales", GVGRAPH_STYLE_STRATA_HBAR_GROUP, GVGRAPH_AXIS_AUTOMATIC, 0, GVLabelStyle::kDefault,
         GVTagMode::kAtOnce, false},
        {"web scales", GVGRAPH_STYLE_WEB, GVGRAPH_AXIS_WEB, 0, GVLabelStyle::kDefault, GVTagMode::kAtOnce, false},
        // The spoke labels are set up with the radius scale and then left out.
        {"web scales without the spoke labels", GVGRAPH_STYLE_WEB, GVGRAPH_AXIS_WEB, GVGRAPH_FLAG_NO_X_SCALE,
         GVLabelStyle::kDefault, GVTagMode::kAtOnce, false},
        {"polar scales", GVGRAPH_STYLE_POLAR, GVGRAPH_AXIS_POLAR, 0, GVLabelStyle::kDefault, GVTagMode::kAtOnce, false},
        {"pie labels", GVGRAPH_STYLE_PIE, GVGRAPH_AXIS_PIE, 0, GVLabelStyle::kAnnotationValueShare, GVTagMode::kAtOnce,
         false},
        {"tags drawn at once", GVGRAPH_STYLE_LINE_ONLY, GVGRAPH_AXIS_CLASSIC, 0, GVLabelStyle::kValue,
         GVTagMode::kAtOnce, false},
        {"tags left to the chart", GVGRAPH_STYLE_LINE_ONLY, GVGRAPH_AXIS_CLASSIC, 0, GVLabelStyle::kAnnotation,
         GVTagMode::kComponents, false},
        {"tags in the shared block", GVGRAPH_STYLE_LINE_ONLY, GVGRAPH_AXIS_CLASSIC, 0, GVLabelStyle::kAnnotationValue,
         GVTagMode::kSharedBlock, false},
        {"a compound display's axes", GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_CLASSIC, 0, GVLabelStyle::kDefault,
         GVTagMode::kAtOnce, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextChart chart;
        chart.graph.GetGraphStyle()->SetTagMode(c.tagMode);
        // Two groups of four items: group 0 has the values 10 to 13, group 1 has 50 to 53. Each
        // item also gets a text, p0 to p3, so that annotation labels have something to show.
        for (int g = 0; g < 2; ++g)
            for (int i = 0; i < 4; ++i) {
                chart.graph.SetValue(i, g, 10.0 + 40.0 * g + i, FALSE);
                chart.graph.GetData(i, g)->GetStyle()->SetLabelStyle(c.itemLabelStyle);
                chart.graph.SetItemText(i, g, ("p" + std::to_string(i)).c_str());
            }
        // Only the plain display receives the flags of the case. A compound row that sets flags
        // would need them passed on in this branch too.
        if (c.compound) {
            const RECT whole{0, 0, 400, 300};
            ASSERT_NE(chart.graph.CreateComponent(GVGraphComponent::kCompoundDisplay, GVUnits::kPixels, &whole, 0, 0, 0,
                                                  GVGraphStyle::GraphStyleInPlace(c.graphStyle),
                                                  GVGraphStyle::AxisStyleInPlace(c.axisStyle)),
                      nullptr);
        } else {
            AddTestDisplay(chart.graph, c.graphStyle, c.axisStyle, c.flags, 0, 100);
        }
        // The second draw starts with the parts the first one kept, so both creating a part and
        // using it again are covered.
        for (int draw = 0; draw < 2; ++draw) {
            chart.Draw();
            // The parts are collected anew after each draw, because a draw can create parts that
            // were not there before.
            std::vector<GVGraphComponent*> parts;
            for (POSITION pos = chart.graph.GetComponentList()->GetHeadPosition(); pos != nullptr;)
                CollectParts(static_cast<GVGraphComponent*>(chart.graph.GetComponentList()->GetNext(pos)), parts);
            // With an empty list the loop below would pass without checking anything.
            ASSERT_FALSE(parts.empty());
            for (GVGraphComponent* part : parts) {
                // The runtime class name tells which kind of part failed, as one chart can hold
                // many.
                const std::string kind = part->GetRuntimeClass()->m_lpszClassName;
                EXPECT_FALSE(part->m_inDraw) << kind << " is still drawing after draw " << draw;
                EXPECT_EQ(part->m_dc, nullptr) << kind << " keeps the device of draw " << draw;
                EXPECT_EQ(part->m_window, nullptr) << kind;
            }
        }
    }
}

}  // namespace
