/*
 * Passes the chart's window requests on to a process-wide table of functions installed from
 * outside. Each call loads the table pointer once and checks the window, the table and the entry
 * it needs, so an incomplete table is allowed.
 */
#include "chart/components/GraphWindow.h"

#include <atomic>

namespace {

// Only the pointer is kept, so the table must outlive its use.
std::atomic<const GVGWindowServices*> g_services{nullptr};

}  // namespace

void SetGraphWindowServices(const GVGWindowServices* services) { g_services.store(services); }

void WindowClientRect(CWnd* window, RECT* out)
{
    *out = RECT{0, 0, 0, 0};
    const GVGWindowServices* s = g_services.load();
    if (window != nullptr && s != nullptr && s->clientRect != nullptr)
        s->clientRect(window, out);
}

void WindowInvalidateRect(CWnd* window, const RECT& rect, BOOL erase)
{
    const GVGWindowServices* s = g_services.load();
    if (window != nullptr && s != nullptr && s->invalidateRect != nullptr)
        s->invalidateRect(window, &rect, erase);
}

WindowDC::WindowDC(CWnd* window) : m_window(window), m_dc(nullptr)
{
    const GVGWindowServices* s = g_services.load();
    if (window != nullptr && s != nullptr && s->getDC != nullptr)
        m_dc = s->getDC(window);
}

WindowDC::~WindowDC()
{
    // The table is loaded afresh, so it must stay installed until the device is given back.
    const GVGWindowServices* s = g_services.load();
    if (m_dc != nullptr && s != nullptr && s->releaseDC != nullptr)
        s->releaseDC(m_window, m_dc);
}
