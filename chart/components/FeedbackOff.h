#pragma once
// Switches the chart's hit-test records off for one scope and back to what they were when it
// ends, however it ends: for drawing that must not be hit-tested, or that records its hit
// areas itself.
#include "chart/data/Graph.h"

class GVGFeedbackOff {
public:
    explicit GVGFeedbackOff(GVGraph* graph) : m_graph(graph), m_saved(graph->IsFeedbackEnabled())
    {
        m_graph->SetFeedbackEnabled(FALSE);
    }
    ~GVGFeedbackOff() { m_graph->SetFeedbackEnabled(m_saved); }
    GVGFeedbackOff(const GVGFeedbackOff&) = delete;
    GVGFeedbackOff& operator=(const GVGFeedbackOff&) = delete;

private:
    GVGraph* m_graph;
    BOOL m_saved;
};
