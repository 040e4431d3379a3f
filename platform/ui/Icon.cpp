/*
 * Decodes icon resources into shared pixbufs, hands them out as HICON, and draws them or gives
 * them to GTK windows. LoadIconResource looks in the cache first and decodes only on a miss; the
 * handle it returns is the address of the cached record. The other functions merely borrow that
 * record, so callers must not free it.
 */
#include "ui/Icon.h"

#include "core/Resource.h"
#include "gdi/DC.h"

#include <map>

namespace netglass::ui {
namespace {

// Icons are shared like the platform's resource icons: loaded once, kept for good.
std::map<UINT, IconData>& LoadedIcons()
{
    // A map's nodes do not move, so handles already given out stay valid while more icons are
    // added.
    static std::map<UINT, IconData> icons;
    return icons;
}

GdkPixbuf* DecodeIcon(std::span<const unsigned char> data)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, data.data(), data.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        // The loader owns its pixbuf; this extra reference keeps the image alive after the loader
        // is released below.
        if (pixbuf != nullptr)
            g_object_ref(pixbuf);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return pixbuf;
}

}  // namespace

void ApplyWindowIcons(GtkWindow* window, HICON big, HICON small)
{
    GList* list = nullptr;
    if (big != nullptr && big->pixbuf != nullptr)
        list = g_list_append(list, big->pixbuf);
    // One icon used for both sizes is listed once.
    if (small != nullptr && small->pixbuf != nullptr && small != big)
        list = g_list_append(list, small->pixbuf);
    gtk_window_set_icon_list(window, list);
    g_list_free(list);
}

}  // namespace netglass::ui

HICON LoadIconResource(UINT id)
{
    auto& icons = netglass::ui::LoadedIcons();
    if (auto it = icons.find(id); it != icons.end())
        return &it->second;
    const auto data = netglass::FindResourceData("ICON", static_cast<int>(id));
    if (data.empty())
        return nullptr;
    GdkPixbuf* pixbuf = netglass::ui::DecodeIcon(data);
    if (pixbuf == nullptr)
        return nullptr;
    // The entry is made only after decoding succeeded, so a failed load leaves no empty record and
    // is tried again next time.
    auto& icon = icons[id];
    icon.pixbuf = pixbuf;
    return &icon;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    if (hDC == nullptr || hIcon == nullptr || hIcon->pixbuf == nullptr)
        return FALSE;
    GdkPixbuf* p = hIcon->pixbuf;
    const int width = gdk_pixbuf_get_width(p);
    const int height = gdk_pixbuf_get_height(p);
    const int channels = gdk_pixbuf_get_n_channels(p);
    const int stride = gdk_pixbuf_get_rowstride(p);
    const bool alpha = gdk_pixbuf_get_has_alpha(p) && channels == 4;
    const guchar* pixels = gdk_pixbuf_read_pixels(p);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const guchar* s = pixels + static_cast<std::size_t>(row) * stride +
                              static_cast<std::size_t>(col) * channels;
            const int a = alpha ? s[3] : 255;
            if (a == 0)
                continue;
            int r = s[0], g = s[1], b = s[2];
            if (a < 255) {
                const COLORREF under = hDC->GetPixel(x + col, y + row);
                // Rounded mix by alpha: 200 over 100 with a = 128 is (25600 + 12700 + 127) / 255 =
                // 150.
                r = (r * a + GetRValue(under) * (255 - a) + 127) / 255;
                g = (g * a + GetGValue(under) * (255 - a) + 127) / 255;
                b = (b * a + GetBValue(under) * (255 - a) + 127) / 255;
            }
            hDC->SetPixel(x + col, y + row, RGB(r, g, b));
        }
    }
    return TRUE;
}
