#pragma once
// A chart with one component whose foreground runs a test's action, drawn unbuffered onto a
// recording device (painting too, so pixels can be read back). The component has no frame
// of its own, so the log holds only what the action draws.
#include <functional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "chart/components/GraphComponent.h"
#include "chart/data/Graph.h"
#include "gdi/RecordingDC.h"
#include "gdi/Rgn.h"

class ActionComponent : public GVGraphComponent {
public:
    void DrawForeground() override
    {
        if (m_action)
            m_action(*this);
    }
    void FillCustom(CRgn* region, GVGraphStyle*, int extra, GVFill kind) override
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
        GVFill kind;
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
    // The ints of every record of one operation.
    std::vector<std::vector<int>> Ints(std::string_view op) const
    {
        std::vector<std::vector<int>> out;
        for (const netglass::gdi::DrawRecord* r : Find(op))
            out.push_back(r->ints);
        return out;
    }

    GVGraph graph;
    ActionComponent* component;
    CRecordingDC dc;
};

// Fills the rectangle's region with the component's own style, or the one given, and the kind
// given.
inline void FillBox(ActionChart& chart, RECT box, GVFill kind, GVGraphStyle* style = nullptr)
{
    chart.Draw([&](ActionComponent& c) {
        CRgn region;
        ASSERT_TRUE(region.CreateRectRgnIndirect(&box));
        c.FillRegion(&region, style != nullptr ? style : c.GetStyle(), 0, kind);
    });
}

// An item style of a shape code, a fill kind and a line kind (which is also the outline kind
// the polygons of its wigets and shapes take).
inline GVGraphStyle ItemStyle(GVShape shape, GVFill fill, GVLineKind line, const char* name = "")
{
    GVGraphStyle s;
    s.SetKind(GVStyleKind::kData);
    s.m_typeWord = GVGraphStyle::ItemTypeWord(shape, fill, line);
    s.m_name = name;
    return s;
}

// The same with the automatic fill and the series line, as a new item has them.
inline GVGraphStyle ItemStyle(GVShape shape, const char* name = "")
{
    return ItemStyle(shape, GVFill::kItemAutomatic, GVLineKind::kSeries, name);
}
