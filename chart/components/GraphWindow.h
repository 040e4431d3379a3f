#pragma once
// What the chart asks of a window it draws for: the client rectangle, a device for
// measuring, and repainting a rectangle. The window layer is a user-interface toolkit that a
// server must not load, so it hands these calls to the chart when it starts (SetGraphWindow-
// Services); without them a window has an empty client area and repaints nothing.
#include "core/WinTypes.h"

class CDC;
class CWnd;

struct GVGWindowServices {
    void (*clientRect)(CWnd* window, RECT* out);
    void (*invalidateRect)(CWnd* window, const RECT* rect, BOOL erase);
    CDC* (*getDC)(CWnd* window);
    void (*releaseDC)(CWnd* window, CDC* dc);
};

// Installs the window calls for the process; null removes them.
void SetGraphWindowServices(const GVGWindowServices* services);

// The window's client rectangle; (0, 0, 0, 0) for a null window or without window calls.
void WindowClientRect(CWnd* window, RECT* out);
void WindowInvalidateRect(CWnd* window, const RECT& rect, BOOL erase);

// The window's device for the scope, given back at its end; null without one.
class WindowDC {
public:
    explicit WindowDC(CWnd* window);
    ~WindowDC();
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    CDC* Get() const { return m_dc; }

private:
    CWnd* m_window;
    CDC* m_dc;
};
