#pragma once
// A data display on the recording device for the drawer tests: axis style None over a fixed
// data area and a fixed Y range, with the values of each group set by the test, and the
// hit-test records and strokes read back after one draw of the chart.
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/components/GraphFeedback.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "gdi/RecordingDC.h"
#include "support/GraphTestSupport.h"

struct Hit {
    int x, y, group, index;
    bool operator==(const Hit&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Hit& h)
{
    return os << "(" << h.x << ", " << h.y << " g" << h.group << " i" << h.index << ")";
}

// One polygon as drawn: its corners, the mix mode and the brush style it met.
struct DrawnPolygon {
    std::vector<POINT> points;
    int rop2 = R2_COPYPEN;
    int brushStyle = BS_SOLID;
    COLORREF brushColor = 0;
};

// One hit-test record: its kind, group and index (the shape is tested by HitTest).
struct HitRecord {
    int kind, group, index;
    bool operator==(const HitRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const HitRecord& r)
{
    return os << "(kind " << r.kind << " g" << r.group << " i" << r.index << ")";
}

inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& os, const POINT& p) { return os << "(" << p.x << "," << p.y << ")"; }

// Each MoveTo-LineTo pair drawn on dc as "x0 y0 x1 y1", in a pen of that colour unless it is
// -1 (paths that make clips are not drawn); the clip box the last one met into *clip.
inline std::vector<std::string> StrokesOf(const CRecordingDC& dc, long long colour = -1, RECT* clip = nullptr)
{
    std::vector<std::string> out;
    const auto& records = dc.GetLog().Records();
    bool inPath = false;
    for (size_t i = 1; i < records.size(); ++i) {
        if (records[i].op == "BeginPath")
            inPath = true;
        else if (records[i].op == "EndPath")
            inPath = false;
        if (inPath || records[i].op != "LineTo" || records[i - 1].op != "MoveTo")
            continue;
        if (colour >= 0 && records[i].state.pen.color != static_cast<COLORREF>(colour))
            continue;
        const auto& a = records[i - 1].ints;
        const auto& b = records[i].ints;
        out.push_back(Stroke(a[0], a[1], b[0], b[1]));
        if (clip != nullptr)
            *clip = records[i].state.clipBox;
    }
    return out;
}

// By default the data area is (10, 10)-(200, 110) and the Y range 0..100, so that a value v
// plots at y = 110 - v.
struct DrawerChart {
    explicit DrawerChart(int graphStyle, int flags = 0, RECT area = RECT{10, 10, 200, 110})
        : DrawerChart(graphStyle, GVGRAPH_AXIS_NONE, flags, area, 0.0, 100.0)
    {
    }
    // Any axis style and Y range yMin..yMax.
    DrawerChart(int graphStyle, int axisStyle, int flags, RECT area, double yMin, double yMax)
    {
        display = new GVGraphDisplay;
        display->SetGraphStyleCode(graphStyle);
        display->SetAxisStyleCode(axisStyle);
        display->GetStyle()->m_flagWord = flags | GVGRAPH_FLAG_FIXED_RANGE;
        display->SetYMinimum(yMin);
        display->SetYMaximum(yMax);
        display->SetDataArea(area.left, area.top, area.right, area.bottom, TRUE);
        display->GetStyle()->ClearFrame();
        graph.AddComponent(display);
        graph.SetDoubleBuffering(FALSE);
    }
    void Values(int group, const std::vector<double>& values)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            if (std::isnan(values[i]))
                graph.GetDataCreate(static_cast<int>(i), group);
            else
                graph.SetValue(static_cast<int>(i), group, values[i], FALSE);
        }
    }
    // An item without a value that still holds the value it had before it was set null.
    void NullHolding(int index, int group, double stored)
    {
        graph.SetValue(index, group, stored, FALSE);
        graph.GetData(index, group)->SetNull(TRUE);
    }
    // With paint the device also draws the pixels, for GetPixel.
    void Draw(bool paint = false)
    {
        dc = std::make_unique<CRecordingDC>(640, 640, paint);
        graph.DrawGraph(dc.get(), nullptr);
    }
    // The records drawn, in order, without those of the paths that make clips.
    std::vector<const netglass::gdi::DrawRecord*> Drawn() const
    {
        std::vector<const netglass::gdi::DrawRecord*> out;
        bool inPath = false;
        for (const auto& r : dc->GetLog().Records()) {
            if (r.op == "BeginPath")
                inPath = true;
            else if (r.op == "EndPath")
                inPath = false;
            else if (!inPath)
                out.push_back(&r);
        }
        return out;
    }
    // The polygons filled (or, by op, outlined), in order.
    std::vector<DrawnPolygon> Polygons(const char* op = "Polygon") const
    {
        std::vector<DrawnPolygon> out;
        for (const auto* drawn : Drawn()) {
            const auto& r = *drawn;
            if (r.op != op)
                continue;
            DrawnPolygon p;
            for (size_t i = 0; i + 1 < r.ints.size(); i += 2)
                p.points.push_back(POINT{r.ints[i], r.ints[i + 1]});
            p.rop2 = r.state.rop2;
            p.brushStyle = r.state.brush.style;
            p.brushColor = r.state.brush.color;
            out.push_back(std::move(p));
        }
        return out;
    }
    // The corners of each filled polygon drawn with a copy mix (fills, not shading).
    std::vector<std::vector<POINT>> Fills() const
    {
        std::vector<std::vector<POINT>> out;
        for (const DrawnPolygon& p : Polygons())
            if (p.rop2 == R2_COPYPEN && p.brushStyle != BS_NULL)
                out.push_back(p.points);
        return out;
    }
    // The point records among the hit-test records.
    std::vector<Hit> Points()
    {
        std::vector<Hit> out;
        for (POSITION pos = graph.GetFeedbackList()->GetHeadPosition(); pos != nullptr;) {
            auto* f = static_cast<GVGraphFeedback*>(graph.GetFeedbackList()->GetNext(pos));
            POINT p{0, 0};
            if (f->GetKind() != GVGraphFeedback::kPoint)
                continue;
            f->GetPoint(&p);
            out.push_back({p.x, p.y, f->GetGroup(), f->GetIndex()});
        }
        return out;
    }
    std::vector<HitRecord> Records()
    {
        std::vector<HitRecord> out;
        for (POSITION pos = graph.GetFeedbackList()->GetHeadPosition(); pos != nullptr;) {
            auto* f = static_cast<GVGraphFeedback*>(graph.GetFeedbackList()->GetNext(pos));
            out.push_back({f->GetKind(), f->GetGroup(), f->GetIndex()});
        }
        return out;
    }

    std::vector<Hit> Hits()
    {
        std::vector<Hit> out;
        for (POSITION pos = graph.GetFeedbackList()->GetHeadPosition(); pos != nullptr;) {
            auto* f = static_cast<GVGraphFeedback*>(graph.GetFeedbackList()->GetNext(pos));
            POINT p{0, 0};
            f->GetPoint(&p);
            out.push_back({p.x, p.y, f->GetGroup(), f->GetIndex()});
            EXPECT_EQ(f->GetKind(), GVGraphFeedback::kPoint);
            EXPECT_EQ(f->GetRadius(), 5);
        }
        return out;
    }
    // Each MoveTo-LineTo pair drawn as "x0 y0 x1 y1" (paths that make clips are not drawn).
    std::vector<std::string> Strokes() const { return StrokesOf(*dc); }
    std::string Dump() const { return dc->GetLog().Dump(); }

    GVGraph graph;
    GVGraphDisplay* display;
    std::unique_ptr<CRecordingDC> dc;
};

// A display of the graph style in graph, its data window taken as the first `indices` indices
// and `groups` groups without a draw, for calling a range computer on its own.
inline GVGraphDisplay* WindowedDisplay(GVGraph& graph, int graphStyle, int flags, int indices, int groups)
{
    auto* display = new GVGraphDisplay;
    display->SetGraphStyleCode(graphStyle);
    display->GetStyle()->m_flagWord = flags;
    graph.AddComponent(display);
    display->m_resolvedFirstIndex = 0;
    display->m_indexCount = indices;
    display->m_resolvedFirstGroup = 0;
    display->m_groupCount = groups;
    return display;
}
