#pragma once
// A component for the chart tests that writes each step of its frame into a shared trace and
// runs an optional action in its foreground.
#include <functional>
#include <string>
#include <vector>

#include "chart/components/GraphComponent.h"
#include "chart/data/Graph.h"

class ProbeComponent : public GVGraphComponent {
public:
    ProbeComponent(std::string name, std::vector<std::string>* trace) : m_name(std::move(name)), m_trace(trace) {}

    void DrawBackground() override
    {
        Note("background");
        GVGraphComponent::DrawBackground();
    }
    void DrawShadow() override
    {
        Note("shadow");
        GVGraphComponent::DrawShadow();
    }
    void DrawBorder() override
    {
        Note("border");
        GVGraphComponent::DrawBorder();
    }
    void DrawForeground() override
    {
        Note("foreground");
        if (m_action)
            m_action(*this);
    }

    // Runs in the foreground, while the chart is drawing this component.
    std::function<void(ProbeComponent&)> m_action;
    // The clip-stack depth seen at each step of the frame.
    std::vector<INT_PTR> m_depths;

private:
    void Note(const char* step)
    {
        if (m_trace != nullptr)
            m_trace->push_back(m_name + ":" + step);
        if (m_graph != nullptr)
            m_depths.push_back(m_graph->GetClipDepth());
    }

    std::string m_name;
    std::vector<std::string>* m_trace;
};
