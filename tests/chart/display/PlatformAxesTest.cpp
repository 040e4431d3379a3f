// The platform and stage axes on the recording device: the floor, walls, ticks and grid around
// a given face of the oblique 3D layouts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/Graph.h"
#include "chart/display/GraphDisplay.h"
#include "gdi/RecordingDC.h"

namespace {

// A display whose 3D face is given, so that the axes can be checked on their own.
class FacedDisplay : public GVGraphDisplay {
public:
    int Get3DFaceRect(RECT* face) override
    {
        *face = m_face;
        return m_offset;
    }
    RECT m_face{0, 0, 120, 100};
    int m_offset = 0;
};

void AddPoint(CPtrList& list, int x, int y) { list.AddTail(new POINT{x, y}); }

// Each record of the operation as its integer arguments.
std::vector<std::vector<int>> Calls(const CRecordingDC& dc, const char* op)
{
    std::vector<std::vector<int>> out;
    for (const auto* r : dc.GetLog().Find(op))
        out.push_back(r->ints);
    return out;
}

struct Case {
    const char* name;
    int axisStyle;
    std::vector<std::vector<int>> rectangles;
    std::vector<std::vector<int>> polygons;   // walls, then the floor
    std::vector<std::vector<int>> polylines;  // Y grid, X grid, depth grid
    std::vector<std::vector<int>> ticks;      // MoveTo and LineTo of the Y ticks
};

TEST(PlatformAxes, FloorWallsTicksAndGrid)
{
    // Data area 300 x 200, face 120 x 100; a Y tick at y = 150 on the left edge, an X tick at
    // x = 60 (x = 200 for the south-east layouts), a depth tick at (250, 180) ((50, 180)).
    const Case cases[] = {
        {"stage south west: the face at the right end, the floor running left",
         GVGRAPH_AXIS_STAGE_SW,
         {{180, 0, 300, 100}},
         {{180, 0, 180, 100, 0, 200, 0, 100, 180, 0}, {300, 100, 180, 100, 0, 200, 120, 200, 300, 100}},
         {{0, 150, 180, 50, 300, 50}, {60, 200, 240, 100, 240, 0}, {240, 180, 120, 180, 120, 80}},
         {{5, 150}, {-5, 150}}},
        {"stage south east: the face at the left, the floor running right",
         GVGRAPH_AXIS_STAGE_SE,
         {{0, 0, 120, 100}},
         {{120, 0, 120, 100, 300, 200, 300, 100, 120, 0}, {120, 100, 0, 100, 180, 200, 300, 200, 120, 100}},
         {{300, 150, 120, 50, 0, 50}, {200, 200, 20, 100, 20, 0}, {60, 180, 180, 180, 180, 80}},
         {{5, 150}, {-5, 150}}},
        {"platform south west: the floor only",
         GVGRAPH_AXIS_PLATFORM_SW,
         {},
         {{300, 100, 180, 100, 0, 200, 120, 200, 300, 100}},
         {},
         {}},
        {"platform south east: the floor only",
         GVGRAPH_AXIS_PLATFORM_SE,
         {},
         {{120, 100, 0, 100, 180, 200, 300, 200, 120, 100}},
         {},
         {}},
        {"classic axes: nothing", GVGRAPH_AXIS_CLASSIC, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        auto* display = new FacedDisplay;
        graph.AddComponent(display);
        display->SetAxisStyleCode(c.axisStyle);
        display->SetDataArea(0, 0, 300, 200, TRUE);
        const bool southEast = c.axisStyle == GVGRAPH_AXIS_STAGE_SE || c.axisStyle == GVGRAPH_AXIS_PLATFORM_SE;
        AddPoint(display->m_yTicks, 0, 150);
        AddPoint(display->m_xTicks, southEast ? 200 : 60, 200);
        AddPoint(display->m_zTicks, southEast ? 50 : 250, 180);
        CRecordingDC dc(400, 300);
        display->BeginDraw(&dc, nullptr);
        display->DrawPlatformAxes();
        display->EndDraw();
        EXPECT_EQ(Calls(dc, "Rectangle"), c.rectangles) << dc.GetLog().Dump();
        EXPECT_EQ(Calls(dc, "Polygon"), c.polygons);
        EXPECT_EQ(Calls(dc, "Polyline"), c.polylines);
        std::vector<std::vector<int>> ticks = Calls(dc, "MoveTo");
        for (const auto& l : Calls(dc, "LineTo"))
            ticks.push_back(l);
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST(PlatformAxes, AnOffsetFaceAndTheFlagsThatLeaveOutTicksAndGrid)
{
    // With an offset the south-west face moves by it plus the index steps (2 x 15 pixels);
    // the flags leave out the ticks and each grid.
    GVGraph graph;
    auto* display = new FacedDisplay;
    graph.AddComponent(display);
    display->m_offset = 20;
    display->SetAxisStyleCode(GVGRAPH_AXIS_STAGE_SW);
    display->SetDataArea(0, 0, 300, 200, TRUE);
    display->GetStyle()->m_sizeX = 15;
    display->m_indexCount = 2;
    display->GetStyle()->SetFlag(
        GVGRAPH_FLAG_NO_Y_TICKS | GVGRAPH_FLAG_NO_Y_GRID | GVGRAPH_FLAG_NO_X_GRID | GVGRAPH_FLAG_NO_Z_GRID, true);
    AddPoint(display->m_yTicks, 0, 150);
    AddPoint(display->m_xTicks, 60, 200);
    AddPoint(display->m_zTicks, 250, 180);
    CRecordingDC dc(400, 300);
    display->BeginDraw(&dc, nullptr);
    display->DrawPlatformAxes();
    display->EndDraw();
    EXPECT_EQ(Calls(dc, "Rectangle"), (std::vector<std::vector<int>>{{50, 0, 170, 100}})) << dc.GetLog().Dump();
    EXPECT_TRUE(Calls(dc, "Polyline").empty());
    EXPECT_TRUE(Calls(dc, "LineTo").empty());
    // The left wall meets the data area's bottom at the offset.
    ASSERT_EQ(Calls(dc, "Polygon").size(), 2u);
    EXPECT_EQ(Calls(dc, "Polygon")[0], (std::vector<int>{50, 0, 50, 100, 20, 200, 20, 100, 50, 0}));
}

}  // namespace
