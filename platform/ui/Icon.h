#pragma once
// Icons from the module's resources: resource type "ICON" holds an icon file (.ico, one or
// more images) or a PNG. A loaded icon is shared and lives as long as the program.
#include "ui/WinUser.h"

#include <gtk/gtk.h>

// The icon of resource id in this module, or null when it is missing or does not decode.
HICON LoadIconResource(UINT id);

// Draws the icon with its top-left corner at (x, y), blending its transparent parts over
// what the device holds; FALSE for a null device or icon.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);

namespace netglass::ui {

struct IconData {
    GdkPixbuf* pixbuf = nullptr;  // owned; the largest image of the icon file
};

// Gives a top-level window its icons (either may be null).
void ApplyWindowIcons(GtkWindow* window, HICON big, HICON small);

}  // namespace netglass::ui
