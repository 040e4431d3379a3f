/*
 * Runs a component's outline and fill operations inside a chart draw and checks the device calls
 * they lead to. DrawWith hands an operation to a CustomFill, adds that to the graph and draws on a
 * recording device; Drawn then picks the matching calls from the device's log. Custom fill kinds
 * are not looked for in the log: CustomFill overrides their hook and notes the arguments. Log
 * records and noted calls are read after the draw, while graph and device are still in scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "chart/data/Graph.h"
#include "gdi/RecordingDC.h"
#include "support/ProbeComponent.h"

namespace {

using netglass::gdi::DrawRecord;

// A probe that runs the operation given to it and records every call of the custom fill hook
// instead of drawing anything.
class CustomFill : public ProbeComponent {
public:
    // The action starts out null; DrawWith sets it before the component is drawn.
    CustomFill() : ProbeComponent("fill", nullptr) {}
    void FillCustom(CRgn* region, GVGraphStyle*, int extra, GVFill kind) override
    {
        // The box starts at zero, so a call without a region is still recorded, with four zeros in
        // front.
        RECT box{};
        if (region != nullptr)
            region->GetRgnBox(&box);
        // The order is left, top, right, bottom, extra value, fill kind. The expected vectors in
        // the tests rely on it.
        m_calls.push_back({box.left, box.top, box.right, box.bottom, extra, static_cast<int>(kind)});
    }
    std::vector<std::vector<int>> m_calls;
};

// Runs the operation inside the foreground of a component with no frame of its own, drawn
// by the chart on a recording device.
void DrawWith(GVGraph& g, CRecordingDC& dc, CustomFill* c, std::function<void(CustomFill&)> op)
{
    c->GetStyle()->ClearFrame();
    // The action holds its own copy of op, but the tests' lambdas capture locals by reference.
    // That works because DrawGraph runs the action before it returns. The cast is valid since the
    // action is only ever set on a CustomFill.
    c->m_action = [op](ProbeComponent& self) { op(static_cast<CustomFill&>(self)); };
    g.AddComponent(c);
    // Without double buffering the calls go straight to the given device, where the log can show
    // them one by one.
    g.SetDoubleBuffering(FALSE);
    g.DrawGraph(&dc, nullptr);
    // Whatever the operation did, the draw must have taken back every clip it put on the graph's
    // stack.
    EXPECT_EQ(g.GetClipDepth(), 0);
}

// The records of one call outside clip paths (the frame's own clipping draws figures too).
std::vector<const DrawRecord*> Drawn(const CRecordingDC& dc, const char* op)
{
    // The pointers lead into the device's log, so they are good only while the device lives and
    // records nothing more.
    std::vector<const DrawRecord*> out;
    bool inPath = false;
    for (const DrawRecord& r : dc.GetLog().Records()) {
        // The path marks are handled before the name is compared, so BeginPath and EndPath
        // themselves are never returned.
        if (r.op == "BeginPath")
            inPath = true;
        else if (r.op == "EndPath")
            inPath = false;
        else if (!inPath && r.op == op)
            out.push_back(&r);
    }
    return out;
}

// The outline is closed by repeating the first corner, hence the count of 5 at each call. Its box
// is 40 wide and 30 high.
POINT kSquare[] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}, {10, 10}};

// The kind passed to OutlinePolygon is varied against the kind stored in the style. kOwn defers to
// the style, while a framed region needs the style itself to have that kind: with kOwn in the
// style nothing is drawn.
TEST(ComponentFillTest, OutlineKinds)
{
    struct Case {
        const char* name;
        GVOutline styleKind;  // the outline kind of the item style: the number of its line kind
        GVOutline kind;
        const char* op;  // the drawing call, or null for none
        // The pen style, width and colour are compared only in the Polyline rows. For a framed
        // region the test checks the box and the frame size.
        int penStyle;
        int penWidth;
        COLORREF color;
    };
    // The style draws 3 pixels wide in dark blue; the component's colour index is 9.
    const Case cases[] = {
        {"colour code pen", GVOutline::kOwn, GVOutline::kColorCode, "Polyline", PS_DASH, 3, 0x800080},
        {"black pen", GVOutline::kOwn, GVOutline::kBlack, "Polyline", PS_SOLID, 3, 0x000000},
        {"line colour pen", GVOutline::kOwn, GVOutline::kLineColor, "Polyline", PS_SOLID, 3, RGB(0, 0, 128)},
        {"the own kind takes the style's", GVOutline::kLineColor, GVOutline::kOwn, "Polyline", PS_SOLID, 3,
         RGB(0, 0, 128)},
        // The region is framed by the style's own outline kind.
        {"framed region in black", static_cast<GVOutline>(6), static_cast<GVOutline>(6), "FrameRgn", 0, 1, 0x000000},
        {"framed region, a style of its own kind", GVOutline::kOwn, static_cast<GVOutline>(6), nullptr, 0, 0, 0},
        {"a style without an outline draws nothing", GVOutline::kOwn, GVOutline::kOwn, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc(100, 100);
        GVGraph g;
        auto* comp = new CustomFill;
        DrawWith(g, dc, comp, [&](CustomFill& self) {
            GVGraphStyle style;
            style.m_lineWidth = 3;
            style.m_lineColor = RGB(0, 0, 128);
            style.m_typeWord = GVGraphStyle::ItemTypeWord(GVShape::kNone, GVFill::kItemNone,
                                                          static_cast<GVLineKind>(c.styleKind));
            // The index is set inside the action, directly before the outline, so the value in
            // force during the call is the one the colour code row expects.
            self.m_colorIndex = 9;
            self.OutlinePolygon(kSquare, 5, &style, c.kind);
        });
        const auto polylines = Drawn(dc, "Polyline");
        const auto frames = Drawn(dc, "FrameRgn");
        // Both kinds of call are checked, so an outline drawn the other way is noticed too.
        if (c.op == nullptr) {
            EXPECT_TRUE(polylines.empty());
            EXPECT_TRUE(frames.empty());
        } else if (std::string(c.op) == "Polyline") {
            ASSERT_EQ(polylines.size(), 1u);
            // The five points appear as x, y pairs in the order given, with the closing corner
            // still there.
            EXPECT_EQ(polylines[0]->ints, (std::vector<int>{10, 10, 50, 10, 50, 40, 10, 40, 10, 10}));
            EXPECT_EQ(polylines[0]->state.pen.style, c.penStyle);
            EXPECT_EQ(polylines[0]->state.pen.width, c.penWidth);
            EXPECT_EQ(polylines[0]->state.pen.color, c.color);
        } else {
            ASSERT_EQ(frames.size(), 1u);
            // The region of the square, framed one pixel wide.
            EXPECT_EQ(frames[0]->ints, (std::vector<int>{10, 10, 50, 40, 1, 1}));
        }
    }
}

// The fill kind is either passed in or, with kOwn, looked up in the style. Frame and item codes
// for the same fill must give the same brush, and custom kinds must reach the hook without drawing
// a polygon or rectangle.
TEST(ComponentFillTest, FillKinds)
{
    struct Case {
        const char* name;
        // Decides which word kOwn reads: the frame word for a component style, the type word for a
        // data style.
        GVStyleKind styleKind;
        GVFill frameFill;  // the component style's own fill kind
        GVFill itemFill;   // the item style's
        GVFill kind;
        int brushStyle;  // -1: no polygon or rectangle expected
        COLORREF color;
        int customCalls;
    };
    constexpr GVStyleKind kComponent = GVStyleKind::kComponent;
    constexpr GVStyleKind kItem = GVStyleKind::kData;
    const Case cases[] = {
        {"colour code, hatched", kItem, GVFill::kFrameNone, GVFill::kItemNone, GVFill::kItemAutomatic, BS_HATCHED,
         0xFF00FF, 0},
        {"fill colour, component code", kComponent, GVFill::kFrameNone, GVFill::kItemNone, GVFill::kFrameSolid,
         BS_SOLID, RGB(10, 20, 30), 0},
        {"fill colour, item code", kItem, GVFill::kFrameNone, GVFill::kItemNone, GVFill::kItemSolid, BS_SOLID,
         RGB(10, 20, 30), 0},
        {"kind from a component style", kComponent, GVFill::kFrameSolid, GVFill::kItemNone, GVFill::kOwn, BS_SOLID,
         RGB(10, 20, 30), 0},
        {"kind from an item style", kItem, GVFill::kFrameNone, GVFill::kItemSolid, GVFill::kOwn, BS_SOLID,
         RGB(10, 20, 30), 0},
        {"no fill", kComponent, GVFill::kFrameNone, GVFill::kItemNone, GVFill::kOwn, -1, 0, 0},
        // A fill kind without a name of its own.
        {"custom kind from a component style", kComponent, static_cast<GVFill>(0x700), GVFill::kItemNone, GVFill::kOwn,
         -1, 0, 1},
        {"custom kind, item code", kItem, GVFill::kFrameNone, GVFill::kItemNone, GVFill::kItemCustom, -1, 0, 1},
        {"custom kind, component code", kComponent, GVFill::kFrameNone, GVFill::kItemNone, GVFill::kFrameCustom, -1, 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc(100, 100);
        GVGraph g;
        auto* comp = new CustomFill;
        DrawWith(g, dc, comp, [&](CustomFill& self) {
            GVGraphStyle style;
            style.SetKind(c.styleKind);
            // Both words are filled in every case, so a lookup in the wrong one shows. For "kind
            // from an item style" the frame word says no fill and the type word says solid;
            // reading the frame word would draw nothing.
            style.m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, c.frameFill);
            style.m_typeWord = GVGraphStyle::ItemTypeWord(GVShape::kNone, c.itemFill, GVLineKind::kNone);
            style.m_fillColor = RGB(10, 20, 30);
            // Only the colour code row depends on this index. The solid rows must show the style's
            // fill colour, 10, 20, 30, regardless of it.
            self.m_colorIndex = 0x25;
            self.FillPolygon(kSquare, 5, &style, c.kind);
        });
        // A fill may be recorded as a polygon or as a rectangle. The two lists are joined, so
        // exactly one call of either kind is accepted.
        std::vector<const DrawRecord*> fills = Drawn(dc, "Polygon");
        for (const DrawRecord* r : Drawn(dc, "Rectangle"))
            fills.push_back(r);
        if (c.brushStyle < 0) {
            EXPECT_TRUE(fills.empty()) << dc.GetLog().Dump();
        } else {
            ASSERT_EQ(fills.size(), 1u) << dc.GetLog().Dump();
            EXPECT_EQ(fills[0]->state.brush.style, c.brushStyle);
            EXPECT_EQ(fills[0]->state.brush.color, c.color);
            // The null pen keeps the fill from drawing an outline of its own.
            EXPECT_EQ(fills[0]->state.pen.style, static_cast<int>(PS_NULL));
        }
        // The count must be right before the first recorded call is read below.
        ASSERT_EQ(static_cast<int>(comp->m_calls.size()), c.customCalls);
        if (c.customCalls > 0) {
            // The hook gets the polygon's area as a region.
            EXPECT_EQ(comp->m_calls[0][0], 10);
            EXPECT_EQ(comp->m_calls[0][1], 10);
        }
    }
}

// Three fills share one draw: a solid one, a custom one and one of an empty region. The counts at
// the end show that each had only its own effect.
TEST(ComponentFillTest, RegionFillCoversItsBox)
{
    CRecordingDC dc(100, 100);
    GVGraph g;
    auto* comp = new CustomFill;
    DrawWith(g, dc, comp, [&](CustomFill& self) {
        GVGraphStyle style;
        style.SetKind(GVStyleKind::kComponent);
        style.m_fillColor = RGB(1, 2, 3);
        CRgn region;
        // A failing ASSERT leaves only the lambda, so the checks after DrawWith still run.
        ASSERT_TRUE(region.CreateRectRgn(5, 6, 25, 16));
        self.FillRegion(&region, &style, 0, GVFill::kFrameSolid);
        self.FillRegion(&region, &style, 42,
                        static_cast<GVFill>(0x900));  // custom: the hook gets the region and the extra value
        CRgn empty;
        ASSERT_TRUE(empty.CreateRectRgn(0, 0, 0, 0));
        self.FillRegion(&empty, &style, 0, GVFill::kFrameSolid);  // an empty box draws nothing
    });
    // One rectangle for three fills: the custom kind and the empty region must not add any.
    const auto rects = Drawn(dc, "Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    // The null pen leaves out the last row and column, so the rectangle reaches one further.
    EXPECT_EQ(rects[0]->ints, (std::vector<int>{5, 6, 26, 17}));
    EXPECT_EQ(rects[0]->state.brush.color, RGB(1, 2, 3));
    ASSERT_EQ(comp->m_calls.size(), 1u);
    // The hook sees the region's true box, ending at 25, 16, without the extra pixel that the
    // rectangle needs for its null pen.
    EXPECT_EQ(comp->m_calls[0], (std::vector<int>{5, 6, 25, 16, 42, 0x900}));
}

}  // namespace
