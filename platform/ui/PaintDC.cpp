/*
 * Gives a paint handler an off-screen 32-bit bitmap and copies it to the window's cairo context at
 * the end. The constructor makes the bitmap, selects it and fills it with the colour beneath the
 * window. The destructor reads the pixels back and paints them into paintTarget, which is set only
 * while the toolkit asks for a paint. If construction stops early, the members left at their
 * defaults tell the destructor that there is nothing to copy.
 */
#include "ui/PaintDC.h"

#include "core/Numeric.h"
#include "gdi/GdiFunctions.h"
#include "ui/WindowData.h"
#include "ui/Wnd.h"

#include <vector>

using netglass::ui::WindowData;

namespace {

// What the toolkit paints under a window without a brush: the top-level window's background.
COLORREF UnderlyingColor(const WindowData& w)
{
    if (w.background != nullptr) {
        LOGBRUSH lb{};
        CGdiObject* brush = CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(w.background));
        // Only a solid brush has one colour to report; other kinds fall through to the toolkit's
        // background.
        if (brush != nullptr && brush->GetObject(sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID)
            return lb.lbColor;
    }
    const WindowData* top = &w;
    while (top->parent != nullptr)
        top = top->parent;
    if (top->toplevel == nullptr)
        return RGB(255, 255, 255);
    GtkStyleContext* style = gtk_widget_get_style_context(top->toplevel);
    GdkRGBA* rgba = nullptr;
    gtk_style_context_get(style, gtk_style_context_get_state(style), "background-color", &rgba, nullptr);
    if (rgba == nullptr)
        return RGB(255, 255, 255);
    const COLORREF c = RGB(netglass::RoundToInt(rgba->red * 255), netglass::RoundToInt(rgba->green * 255),
                           netglass::RoundToInt(rgba->blue * 255));
    gdk_rgba_free(rgba);
    return c;
}

}  // namespace

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr)
{
    const WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr || !CreateCompatibleDC(nullptr))
        return;
    m_width = w->rect.Width();
    m_height = w->rect.Height();
    if (m_width <= 0 || m_height <= 0 || !m_bitmap.CreateBitmap(m_width, m_height, 1, 32, nullptr))
        return;
    m_oldBitmap = SelectObject(&m_bitmap);
    FillSolidRect(0, 0, m_width, m_height, UnderlyingColor(*w));
}

CPaintDC::~CPaintDC()
{
    WindowData* w = WindowData::Check(m_hWnd);
    // The bitmap has to leave the device before GetDIBits reads it and before m_bitmap is
    // destroyed, which happens ahead of the CDC base.
    if (m_oldBitmap != nullptr)
        SelectObject(m_oldBitmap);
    // Only a paint that the toolkit asked for reaches the screen.
    if (w == nullptr || w->paintTarget == nullptr || m_bitmap.GetSafeHandle() == nullptr)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_width;
    // A negative height asks for rows from the top down, the order cairo expects.
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, m_width);
    // The buffer is filled as tightly packed four-byte pixels, so cairo must agree on the row
    // length.
    if (stride != m_width * 4)
        return;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * m_height);
    if (GetDIBits(this, m_bitmap, 0, static_cast<UINT>(m_height), pixels.data(), &info, DIB_RGB_COLORS) == 0)
        return;
    // A 32-bit DIB row is blue, green, red, unused per pixel: cairo's RGB24 on this machine.
    cairo_surface_t* image = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB24, m_width, m_height,
                                                                 stride);
    cairo_save(w->paintTarget);
    cairo_set_source_surface(w->paintTarget, image, 0, 0);
    cairo_rectangle(w->paintTarget, 0, 0, m_width, m_height);
    cairo_fill(w->paintTarget);
    // Restoring also takes image off the context as its source; the surface only borrows pixels,
    // which are freed on return.
    cairo_restore(w->paintTarget);
    cairo_surface_destroy(image);
}
