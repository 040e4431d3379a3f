/*
 * Measures a font through Pango and scales dialog-template rectangles into pixels with the result.
 * MeasureDialogBaseUnits needs an open display and yields the pair of units that MapDialogRect
 * takes. Neither function keeps state between calls.
 */
#include "ui/DialogUnits.h"

#include "ui/WinUser.h"

#include <gtk/gtk.h>

namespace netglass::ui {

CRect MapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits units)
{
    // MulDiv rounds halves away from zero: x = 7 with units.cx = 6 is 42 / 4 = 10.5 and gives 11.
    const int left = MulDiv(x, units.cx, 4);
    const int top = MulDiv(y, units.cy, 8);
    // Width and height are scaled on their own, so controls of equal template size get equal pixel
    // sizes wherever they stand.
    return CRect(left, top, left + MulDiv(cx, units.cx, 4), top + MulDiv(cy, units.cy, 8));
}

DialogBaseUnits MeasureDialogBaseUnits(const std::string& faceName, int pointSize)
{
    PangoContext* context = gdk_pango_context_get();
    PangoFontDescription* desc = nullptr;
    if (pointSize > 0) {
        desc = pango_font_description_new();
        pango_font_description_set_family(desc, faceName.c_str());
        pango_font_description_set_size(desc, pointSize * PANGO_SCALE);
    } else {
        // Without a font of its own a dialog uses the toolkit's.
        GtkSettings* settings = gtk_settings_get_default();
        gchar* name = nullptr;
        g_object_get(settings, "gtk-font-name", &name, nullptr);
        desc = pango_font_description_from_string(name != nullptr ? name : "Sans 9");
        g_free(name);
    }
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);

    PangoFontMetrics* metrics = pango_context_get_metrics(context, desc, nullptr);
    // Ascent and descent come in Pango units and are rounded to pixels separately before they are
    // added.
    const int height = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics)) +
                       PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    g_object_unref(layout);
    pango_font_description_free(desc);
    g_object_unref(context);
    return BaseUnitsFromMetrics(width, height);
}

}  // namespace netglass::ui
