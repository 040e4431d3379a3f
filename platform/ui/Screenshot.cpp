#include "ui/Screenshot.h"

#include "ui/Dialog.h"
#include "ui/WindowData.h"

#include <gtk/gtk.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace netglass::ui {
namespace {

std::string g_program;
bool g_failed = false;

// How long a screenshot waits for the window to be laid out and shown. A display that does
// not answer in this time makes the screenshot fail instead of hanging the program.
constexpr gint64 kShowTimeoutMicroseconds = 20 * G_USEC_PER_SEC;

}  // namespace

void SetProgramName(const char* argv0)
{
    g_program.clear();
    if (argv0 == nullptr)
        return;
    gchar* base = g_path_get_basename(argv0);
    for (const char* p = base; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        g_program += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    g_free(base);
}

std::string ScreenshotPath()
{
    if (g_program.empty())
        return {};
    const char* v = std::getenv((g_program + "_SCREENSHOT").c_str());
    return v != nullptr ? v : "";
}

bool WriteScreenshot(WindowData* w, const std::string& path)
{
    if (w == nullptr || w->toplevel == nullptr)
        return false;
    GtkWidget* top = w->toplevel;
    const gint64 deadline = g_get_monotonic_time() + kShowTimeoutMicroseconds;
    // Shown means mapped and given at least its size (a long caption may widen it); then
    // every pending paint request is let through.
    while (!(gtk_widget_get_mapped(top) && gtk_widget_get_allocated_width(w->client) >= w->rect.Width() &&
             gtk_widget_get_allocated_height(w->client) >= w->rect.Height())) {
        if (g_get_monotonic_time() > deadline) {
            std::fprintf(stderr, "screenshot: the window was not shown in time\n");
            return false;
        }
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    while (g_main_context_pending(nullptr) && g_get_monotonic_time() <= deadline)
        g_main_context_iteration(nullptr, FALSE);

    const int width = gtk_widget_get_allocated_width(top);
    const int height = gtk_widget_get_allocated_height(top);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(top, cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

void PaintDialogAndEnd(CDialog& dialog)
{
    if (!WriteScreenshot(WindowData::Check(dialog.GetSafeHwnd()), ScreenshotPath()))
        SetExitFailure();
    dialog.EndDialog(IDCANCEL);
}

void SetExitFailure() { g_failed = true; }

bool ExitFailure() { return g_failed; }

}  // namespace netglass::ui
