#pragma once
// Window classes: what windows made with CWnd::CreateEx share (class style, cursor,
// background brush, icon). Classes are registered by their attributes, so registering the
// same attributes twice gives the same class.
#include "ui/WinUser.h"

#include <string>

// Registers (or finds) the class with these attributes and returns its name, which stays
// valid for the life of the program.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);

namespace netglass::ui {

struct WindowData;

struct WndClass {
    std::string name;
    UINT style = 0;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
};

// The registered class of that name, or null (also for a null name).
const WndClass* FindWndClass(LPCTSTR name);

// The default painting of a window: its class's background brush over the area being
// painted; nothing without a brush.
void PaintBackground(WindowData& w);

}  // namespace netglass::ui
