/*
 * Runs the chart against a fake window to check which areas it asks to have repainted and how
 * large it takes its drawing area to be. The chart reaches windows through a table of functions;
 * the fixture installs one whose entries cast the window pointer back to a FakeWindow, then answer
 * from it or record the call there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "chart/components/GraphComponent.h"
#include "chart/components/GraphWindow.h"
#include "chart/data/Graph.h"
#include "gdi/RecordingDC.h"
#include "support/ProbeComponent.h"

namespace {

// A window as the chart sees it through the window calls: a client area, a device, and the
// rectangles asked to be repainted. The chart only passes the window pointer on.
struct FakeWindow {
    RECT client{0, 0, 0, 0};
    CRecordingDC dc{640, 480};
    std::vector<std::vector<int>> invalidated;
    int devicesOut = 0;
};

// The two casts belong together: the pointer is a CWnd in type alone, and using a CWnd member
// through it would misread FakeWindow's memory.
FakeWindow* Of(CWnd* w) { return reinterpret_cast<FakeWindow*>(w); }
CWnd* AsWindow(FakeWindow& w) { return reinterpret_cast<CWnd*>(&w); }

// Entries match the table's members by position, so their order must follow its declaration.
const GVGWindowServices kServices = {
    [](CWnd* w, RECT* out) { *out = Of(w)->client; },
    [](CWnd* w, const RECT* r, BOOL) {
        Of(w)->invalidated.push_back({r->left, r->top, r->right, r->bottom});
    },
    [](CWnd* w) -> CDC* {
        ++Of(w)->devicesOut;
        return &Of(w)->dc;
    },
    [](CWnd* w, CDC*) { --Of(w)->devicesOut; },
};

class GraphWindowTest : public testing::Test {
protected:
    void SetUp() override { SetGraphWindowServices(&kServices); }
    // The table outlives a single test, so it is cleared here to keep later tests from having
    // their windows cast to FakeWindow.
    void TearDown() override { SetGraphWindowServices(nullptr); }
};

TEST_F(GraphWindowTest, ComponentsRepaintTheirAreaByTheHint)
{
    struct Case {
        const char* name;
        int hint;
        GVShadow shadow;
        // Left, top, right, bottom of each request, in order. A shadow gives two strips: one to
        // the right from x 110 to 119, starting 8 below the component's top, and one beneath from
        // y 70 to 79, starting 8 in from its left.
        std::vector<std::vector<int>> want;
    };
    // The component lies at (10, 20, 110, 70).
    const Case cases[] = {
        {"whole component", 1, GVShadow::kNone, {{10, 20, 110, 70}}},
        {"whole component, other hint", 256, GVShadow::kMedium, {{10, 20, 110, 70}}},
        {"shadow only", 16, GVShadow::kMedium, {{110, 28, 119, 79}, {18, 70, 111, 79}}},
        {"shadow hint without a shadow", 16, GVShadow::kNone, {}},
        {"unknown hint", 2, GVShadow::kMedium, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow window;
        GVGraph g;
        g.m_drawRect = RECT{0, 0, 640, 480};
        auto* comp = new GVGraphComponent;
        comp->SetRect(10, 20, 110, 70);
        comp->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, c.shadow, GVFill::kFrameNone);
        g.AddComponent(comp);
        g.InvalidateComponents(AsWindow(window), c.hint, nullptr);
        EXPECT_EQ(window.invalidated, c.want);
        EXPECT_EQ(window.devicesOut, 0);  // every device taken is given back
    }
    // No window: nothing to repaint.
    GVGraph g;
    g.AddComponent(new GVGraphComponent);
    g.InvalidateComponents(nullptr, 1, nullptr);
    // The hint is stored even with no window to repaint.
    EXPECT_EQ(g.m_changeHint, 1);
}

TEST_F(GraphWindowTest, DrawsIntoTheClientArea)
{
    FakeWindow window;
    // Smaller than the 640 x 480 device, so a size taken from the device would fail the checks
    // below.
    window.client = RECT{0, 0, 300, 120};
    GVGraph g;
    g.SetDoubleBuffering(FALSE);
    auto* p = new ProbeComponent("p", nullptr);
    RECT seen{};
    SIZE size{};
    p->m_action = [&](ProbeComponent& self) {
        seen = self.GetGraph()->m_drawRect;
        self.GetGraph()->GetDrawingSize(&size);
    };
    g.AddComponent(p);
    CRecordingDC dc(640, 480);
    g.DrawGraph(&dc, AsWindow(window));
    EXPECT_EQ(seen.right, 300);
    EXPECT_EQ(seen.bottom, 120);
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 120);
}

}  // namespace
