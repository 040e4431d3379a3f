#pragma once
// The layer's record of one window (what an HWND points to) and how it sits in the toolkit:
//
//   top-level:  GtkWindow > [GtkHeaderBar: caption] GtkLayout (client area; children go here)
//   child:      parent's client GtkLayout > GtkLayout (the window; clips its content)
//                                             > control (label, button or drawing area)
//                                             > the window's own children, above the control
//
// Every GtkLayout gets exactly its window's size, so nothing a control draws spills out of
// its rectangle, as on the platform.
#include "core/Geometry.h"
#include "ui/WinUser.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace netglass::ui {

struct WindowData {
    CWnd* wnd = nullptr;         // the object that gets the window's messages
    std::unique_ptr<CWnd> kept;  // the object the layer made for a template control
    WindowData* parent = nullptr;
    std::vector<WindowData*> children;

    GtkWidget* toplevel = nullptr;  // GtkWindow of a top-level window
    GtkWidget* titleBar = nullptr;  // its GtkHeaderBar, when it has a caption
    GtkWidget* client = nullptr;    // GtkLayout holding the children
    GtkWidget* control = nullptr;   // what the window shows; null for a plain top-level
    GtkWidget* outer = nullptr;     // the widget that holds it all (toplevel or client)

    CRect rect;  // parent's client coordinates; screen for a top-level
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    std::string text;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HBRUSH background = nullptr;  // the class's background brush; null paints nothing

    cairo_t* paintTarget = nullptr;  // set while the toolkit asks the window to paint

    // The record of a live window, or null for a handle that is not (or no longer) one.
    static WindowData* Check(HWND h);

    // Makes a child window (a GtkLayout in the parent's client area) with an optional
    // control widget filling it; the record is linked to its parent.
    static WindowData* MakeChild(WindowData* parent, const CRect& rect, GtkWidget* control);
    // Makes a top-level window with a client area of that size at a screen position. With
    // WS_CAPTION it carries its caption in a title bar of its own (and a close box with
    // WS_SYSMENU), drawn by the toolkit whatever the window manager does.
    static WindowData* MakeTopLevel(const CRect& screenRect, const std::string& caption, DWORD style);

    // Destroys the window's children, its widgets and the record; detaches its object.
    static void Destroy(WindowData* w);

    // The window's origin in screen coordinates.
    CPoint ScreenOrigin() const;

    // Delivers a message to the window's object (or the default handling without one).
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
};

}  // namespace netglass::ui
