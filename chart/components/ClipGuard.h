#pragma once
// Pushes the clip region of the chart's drawing device on the chart's clip stack and pops it
// back when the scope ends, however it ends, so that the stack stays balanced.
class GVGraph;

class GVGClipGuard {
public:
    // A null chart saves and restores nothing.
    explicit GVGClipGuard(GVGraph* graph);
    ~GVGClipGuard();
    GVGClipGuard(const GVGClipGuard&) = delete;
    GVGClipGuard& operator=(const GVGClipGuard&) = delete;

private:
    GVGraph* m_graph;
};
