#pragma once
// A chart with one component whose foreground runs a test's action, drawn unbuffered onto a
// recording device (painting too, so pixels can be read back). The component has no frame
// of its own, so the log holds only what the action draws.
#include <functional>
#include <string_view>
#include <vector>

#include "chart/components/GraphComponent.h"
#include "chart/data/Graph.h"
#include "gdi/RecordingDC.h"

class ActionComponent : public GVGraphComponent {
public:
    void DrawForeground() override
    {
        if (m_action)
            m_action(*this);
    }
    void FillCustom(CRgn* region, GVGraphStyle*, int extra, int kind) override
    {
        RECT box{0, 0, 0, 0};
        if (region != nullptr)
            region->GetRgnBox(&box);
        m_customFills.push_back({box, extra, kind});
    }
    void DrawCustomSymbol(int x, int y, GVGraphStyle*, GVGraphData*) override { m_customSymbols.push_back({x, y}); }

    struct CustomFill {
        RECT box;
        int extra;
        int kind;
    };
    std::function<void(ActionComponent&)> m_action;
    std::vector<CustomFill> m_customFills;
    std::vector<POINT> m_customSymbols;
};

struct ActionChart {
    explicit ActionChart(int width = 200, int height = 150) : dc(width, height, true)
    {
        component = new ActionComponent;
        component->GetStyle()->ClearFrame();
        graph.AddComponent(component);
        graph.SetDoubleBuffering(FALSE);
    }
    // Draws the chart once with the action; the log then holds that draw only.
    void Draw(std::function<void(ActionComponent&)> action)
    {
        component->m_action = std::move(action);
        dc.ClearLog();
        graph.DrawGraph(&dc, nullptr);
    }
    std::vector<const netglass::gdi::DrawRecord*> Find(std::string_view op) const { return dc.GetLog().Find(op); }

    GVGraph graph;
    ActionComponent* component;
    CRecordingDC dc;
};
