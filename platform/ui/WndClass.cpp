/*
 * Keeps the registered window classes in one process-wide list and paints window backgrounds.
 * Registration searches the list by attributes and appends on a miss, while lookup goes by the
 * name that registration returned.
 */
#include "ui/WndClass.h"

#include "gdi/Brush.h"
#include "ui/WindowData.h"

#include <cstdio>
#include <deque>

namespace netglass::ui {
namespace {

// A deque keeps every class (and so every name handed out) at its place for good.
std::deque<WndClass>& Classes()
{
    // Built on the first call, so registering works even while other static objects are still
    // being constructed.
    static std::deque<WndClass> classes;
    return classes;
}

}  // namespace

const WndClass* FindWndClass(LPCTSTR name)
{
    if (name == nullptr)
        return nullptr;
    for (const WndClass& c : Classes())
        if (c.name == name)
            return &c;
    return nullptr;
}

void PaintBackground(WindowData& w)
{
    if (w.background == nullptr || w.paintTarget == nullptr)
        return;
    LOGBRUSH lb{};
    CGdiObject* brush = CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(w.background));
    // Anything but a solid brush leaves the target untouched.
    if (brush == nullptr || brush->GetObject(sizeof lb, &lb) != sizeof lb || lb.lbStyle != BS_SOLID)
        return;
    // Cairo takes channels from 0.0 to 1.0, so a byte of 255 becomes 1.0 and 51 becomes 0.2.
    cairo_set_source_rgb(w.paintTarget, GetRValue(lb.lbColor) / 255.0, GetGValue(lb.lbColor) / 255.0,
                         GetBValue(lb.lbColor) / 255.0);
    cairo_paint(w.paintTarget);
}

}  // namespace netglass::ui

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    using netglass::ui::WndClass;
    for (const WndClass& c : netglass::ui::Classes())
        if (c.style == nClassStyle && c.cursor == hCursor && c.background == hbrBackground && c.icon == hIcon)
            return c.name.c_str();
    WndClass c;
    char name[96];
    // All four attributes go into the name, so different classes cannot share one.
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    c.name = name;
    c.style = nClassStyle;
    c.cursor = hCursor;
    c.background = hbrBackground;
    c.icon = hIcon;
    netglass::ui::Classes().push_back(std::move(c));
    // The pointer must come from the stored element, because c ends with this call.
    return netglass::ui::Classes().back().name.c_str();
}
