/*
 * Saves the chart's clip on construction and restores it on destruction, unless the chart is null.
 */
#include "chart/components/ClipGuard.h"

#include "chart/data/Graph.h"

GVGClipGuard::GVGClipGuard(GVGraph* graph) : m_graph(graph)
{
    if (m_graph != nullptr)
        m_graph->SaveClip();
}

GVGClipGuard::~GVGClipGuard()
{
    if (m_graph != nullptr)
        m_graph->RestoreClip();
}
