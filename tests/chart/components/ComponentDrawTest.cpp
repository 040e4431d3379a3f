// The entry step of a component's draw: what it takes, and that it gives all of it back however
// the draw ends.
#include "chart/components/ComponentDraw.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "chart/components/GraphComponent.h"
#include "chart/data/Graph.h"
#include "gdi/RecordingDC.h"

namespace {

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
        BOOL modifiedAfter;
    };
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
        component.m_modified = TRUE;
        try {
            const GVGComponentDraw draw(component, &dc, nullptr, c.clip, c.mark);
            EXPECT_TRUE(component.IsDrawing());
            EXPECT_EQ(component.m_dc, &dc);
            RECT box{};
            dc.GetClipBox(&box);
            EXPECT_EQ(box.left, c.clipInside.left);
            EXPECT_EQ(box.right, c.clipInside.right);
            EXPECT_EQ(graph.GetClipDepth(), c.clip == Clip::kNone ? 1 : 0);
            if (c.throws)
                throw std::runtime_error("the draw fails");
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(c.throws);
        }
        EXPECT_FALSE(component.IsDrawing());
        EXPECT_EQ(component.m_modified, c.modifiedAfter);
        EXPECT_EQ(graph.GetClipDepth(), 0);
        RECT box{};
        dc.GetClipBox(&box);
        EXPECT_EQ(box.left, host.left);
        EXPECT_EQ(box.right, host.right);
        graph.m_pDC = nullptr;
    }
}

}  // namespace
