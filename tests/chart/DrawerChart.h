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

#include "chart/Graph.h"
#include "chart/GraphDisplay.h"
#include "chart/GraphFeedback.h"
#include "gdi/RecordingDC.h"

struct Hit {
    int x, y, group, index;
    bool operator==(const Hit&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Hit& h)
{
    return os << "(" << h.x << ", " << h.y << " g" << h.group << " i" << h.index << ")";
}

// A stroke from (x0, y0) to (x1, y1) as DrawerChart::Strokes writes it.
inline std::string Stroke(int x0, int y0, int x1, int y1)
{
    return std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " + std::to_string(y1);
}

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
    {
        display = new GVGraphDisplay;
        display->SetGraphStyleCode(graphStyle);
        display->SetAxisStyleCode(GVGRAPH_AXIS_NONE);
        display->GetStyle()->m_flagWord = flags | GVGRAPH_FLAG_FIXED_RANGE;
        display->SetYMinimum(0.0);
        display->SetYMaximum(100.0);
        display->SetDataArea(area.left, area.top, area.right, area.bottom, TRUE);
        display->GetStyle()->m_frameStyle = 0;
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
    void Draw()
    {
        dc = std::make_unique<CRecordingDC>(400, 300);
        graph.DrawGraph(dc.get(), nullptr);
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
