/*
 * Brackets one draw of a component. The constructor notes the device, window and drawing flag
 * before BeginDraw; the destructor calls EndDraw only for the outermost step, then puts all three
 * back. The clip returns last, because the member guard is destroyed after the destructor's body.
 */
#include "chart/components/ComponentDraw.h"

#include "chart/components/GraphComponent.h"
#include "gdi/DC.h"

GVGComponentDraw::GVGComponentDraw(GVGraphComponent& component, CDC* dc, CWnd* window, Clip clip, Mark mark)
    : m_component(component), m_mark(mark), m_heldDC(component.m_dc), m_heldWindow(component.m_window),
      m_heldInDraw(component.m_inDraw)
{
    if (clip == Clip::kNone) {
        // The clip must be saved before the next step takes it off the device.
        m_clip.emplace(component.GetGraph());
        if (dc != nullptr)
            dc->SelectClipRgn(nullptr);
    }
    component.BeginDraw(dc, window);
}

GVGComponentDraw::~GVGComponentDraw()
{
    // Inside an outer step the component's draw goes on with what that step lent it.
    if (m_heldInDraw == FALSE)
        m_component.EndDraw();
    m_component.m_dc = m_heldDC;
    m_component.m_window = m_heldWindow;
    m_component.m_inDraw = m_heldInDraw;
    if (m_mark == Mark::kClear)
        m_component.m_modified = FALSE;
}
