#include "chart/components/ComponentDraw.h"

#include "chart/components/GraphComponent.h"
#include "gdi/DC.h"

GVGComponentDraw::GVGComponentDraw(GVGraphComponent& component, CDC* dc, CWnd* window, Clip clip, Mark mark)
    : m_component(component), m_mark(mark)
{
    if (clip == Clip::kNone) {
        m_clip.emplace(component.GetGraph());
        if (dc != nullptr)
            dc->SelectClipRgn(nullptr);
    }
    component.BeginDraw(dc, window);
}

GVGComponentDraw::~GVGComponentDraw()
{
    m_component.EndDraw();
    if (m_mark == Mark::kClear)
        m_component.m_modified = FALSE;
}
