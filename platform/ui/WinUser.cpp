/*
 * Answers size queries from fixed icon sizes or the GDK monitor, and provides the rounding
 * division used to scale dialog units.
 */
#include "ui/WinUser.h"

#include <gtk/gtk.h>

#include <cstdint>

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
        // Some displays name no primary monitor, so the first one stands in.
        if (monitor == nullptr && display != nullptr)
            monitor = gdk_display_get_monitor(display, 0);
        if (monitor == nullptr)
            return 0;
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        return index == SM_CXSCREEN ? area.width : area.height;
    }
    default: return 0;
    }
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    std::int64_t n = static_cast<std::int64_t>(a) * b;
    std::int64_t d = c;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Adding half the divisor to the magnitude rounds both signs alike: -42 / 4 becomes -((42 + 2)
    // / 4) = -11.
    const std::int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    if (q > INT32_MAX || q < INT32_MIN)
        return -1;
    return static_cast<int>(q);
}
