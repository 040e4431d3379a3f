/*
 * Runs a dialog template as a modal GTK window: DoModal makes the window, adds one child widget
 * per template item, then blocks in a GLib main loop until EndDialog quits it. Button clicks and
 * keys become WM_COMMAND messages to the dialog's window, and the close box becomes WM_CLOSE. The
 * Modal record lives on DoModal's stack and m_modal points to it only while the dialog runs, so
 * EndDialog does nothing at other times.
 */
#include "ui/Dialog.h"

#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/WinApp.h"
#include "ui/WindowData.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

using netglass::ui::WindowData;

// State of one DoModal call. A separate ended flag is needed because EndDialog may come before
// loop exists, from OnInitDialog or the shown hook.
struct CDialog::Modal {
    GMainLoop* loop = nullptr;
    bool ended = false;
    // Stays -1 if the modal run finishes without a call to EndDialog.
    int result = -1;
    int defaultId = IDOK;
};

namespace {

netglass::ui::DialogShownHook g_shownHook = nullptr;

// Widgets of one dialog share a style sheet that gives them the template's font and keeps
// push buttons within their template size.
std::string DialogCss(const std::string& widgetName, const netglass::ui::DialogTemplate& t)
{
    std::string css;
    if (t.pointSize > 0) {
        std::string face;
        // The face name goes into a quoted CSS string, so a quote or backslash in it gets a
        // backslash in front; otherwise it would end the string early and spoil the rule.
        for (char c : t.faceName) {
            if (c == '"' || c == '\\')
                face += '\\';
            face += c;
        }
        css += "#" + widgetName + ", #" + widgetName + " * { font-family: \"" + face +
               "\"; font-size: " + std::to_string(t.pointSize) + "pt; }\n";
    }
    css += "#" + widgetName + " button { min-height: 0; min-width: 0; padding: 0 2px; }\n";
    return css;
}

GtkWidget* MakeControlWidget(const netglass::ui::DialogItem& item)
{
    using netglass::ui::ControlKind;
    // GTK takes only valid UTF-8, so bad bytes are replaced in a copy, which the widget copies in
    // turn and g_free releases below.
    gchar* text = g_utf8_make_valid(item.text.c_str(), static_cast<gssize>(item.text.size()));
    GtkWidget* widget = nullptr;
    switch (item.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: widget = gtk_button_new_with_label(text); break;
    case ControlKind::LeftText:
    case ControlKind::CenterText:
    case ControlKind::RightText: {
        widget = gtk_label_new(text);
        GtkLabel* label = GTK_LABEL(widget);
        gtk_label_set_line_wrap(label, TRUE);
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
        // xalign places the text block within the label (0 left, 0.5 centre, 1 right), while
        // justify below lines up the wrapped lines with each other; both are needed for text of
        // several lines.
        const float x = item.kind == ControlKind::LeftText ? 0.0f : item.kind == ControlKind::CenterText ? 0.5f : 1.0f;
        gtk_label_set_xalign(label, x);
        gtk_label_set_yalign(label, 0.0f);
        gtk_label_set_justify(label, item.kind == ControlKind::LeftText     ? GTK_JUSTIFY_LEFT
                                     : item.kind == ControlKind::CenterText ? GTK_JUSTIFY_CENTER
                                                                            : GTK_JUSTIFY_RIGHT);
        break;
    }
    }
    g_free(text);
    return widget;
}

void OnButtonClicked(GtkButton*, gpointer data)
{
    WindowData* w = WindowData::Check(static_cast<HWND>(data));
    // The cast to WORD keeps the low 16 bits, so a control with id -1 sends command 65535. The
    // parent gets the message, with the button's own handle as lParam.
    if (w != nullptr && w->parent != nullptr)
        w->parent->Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), 0), reinterpret_cast<LPARAM>(w));
}

gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data)
{
    if (WindowData* w = WindowData::Check(static_cast<HWND>(data)))
        w->Send(WM_CLOSE);
    return TRUE;  // the dialog ends through EndDialog, never by the toolkit
}

// Passed to OnKeyPress by address, so it must outlive the signal connection; DoModal keeps it on
// its stack until the window is destroyed.
struct KeyContext {
    HWND dialog;
    int defaultId;
};

gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data)
{
    // Returning FALSE leaves a key to GTK, so Tab and Space keep their usual effect; TRUE stops
    // further handling, so Enter does not also activate the focused button and send its command
    // twice.
    const auto* k = static_cast<const KeyContext*>(data);
    WindowData* w = WindowData::Check(k->dialog);
    if (w == nullptr)
        return FALSE;
    int id = 0;
    switch (event->keyval) {
    case GDK_KEY_Escape: id = IDCANCEL; break;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: {
        // A focused push button answers Enter with its own command, as the platform does.
        id = k->defaultId;
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
        for (WindowData* c : w->children)
            if (focus != nullptr && c->control == focus && GTK_IS_BUTTON(focus))
                id = c->id;
        break;
    }
    case GDK_KEY_F1: id = static_cast<int>(ID_HELP); break;
    default: return FALSE;
    }
    w->Send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return TRUE;
}

}  // namespace

// The entries name virtual functions, and a call through a pointer to a virtual member picks the
// override, so a derived class can replace OnOK or OnCancel without a map entry of its own.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, CDialog::OnOK)
    ON_COMMAND(IDCANCEL, CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    if (m_hWnd != nullptr)
        CWnd::DestroyWindow();
}

INT_PTR CDialog::DoModal()
{
    // A dialog that already has a window or a running loop is refused, since a second run would
    // overwrite m_hWnd and m_modal.
    if (m_hWnd != nullptr || m_modal != nullptr)
        return -1;
    std::string error;
    const auto tmpl = netglass::ui::LoadDialogTemplate(m_nIDTemplate, &error);
    if (!tmpl) {
        std::fprintf(stderr, "dialog %u: %s\n", m_nIDTemplate, error.c_str());
        return -1;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        std::fprintf(stderr, "dialog %u: no display is open\n", m_nIDTemplate);
        return -1;
    }

    const netglass::ui::DialogBaseUnits units = netglass::ui::MeasureDialogBaseUnits(
        tmpl->pointSize > 0 ? tmpl->faceName : std::string(), tmpl->pointSize);
    const CRect client = netglass::ui::MapDialogRect(0, 0, tmpl->cx, tmpl->cy, units);

    // Dialogs open centred on the screen, like a dialog without an owner.
    CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // With a 1920 pixel wide screen and a 400 pixel wide client area, x is (1920 - 400) / 2 = 760.
    // A dialog larger than the screen starts at 0, so its top left corner stays visible.
    const CPoint origin(std::max(0, (screen.Width() - client.Width()) / 2),
                        std::max(0, (screen.Height() - client.Height()) / 2));
    WindowData* w = WindowData::MakeTopLevel(CRect(origin, client.Size()), tmpl->caption, tmpl->style);
    w->wnd = this;
    w->style = tmpl->style;
    w->exStyle = tmpl->exStyle;
    w->text = tmpl->caption;
    m_hWnd = w;

    // The style provider below applies to the whole screen, so each run takes a new widget name to
    // keep its rules from reaching other dialogs.
    static unsigned serial = 0;
    const std::string name = "netglass-dialog-" + std::to_string(++serial);
    gtk_widget_set_name(w->toplevel, name.c_str());
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, DialogCss(name, *tmpl).c_str(), -1, nullptr);
    GdkScreen* gdkScreen = gtk_widget_get_screen(w->toplevel);
    gtk_style_context_add_provider_for_screen(gdkScreen, GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    Modal modal;
    for (const auto& item : tmpl->items) {
        GtkWidget* control = MakeControlWidget(item);
        const CRect r = netglass::ui::MapDialogRect(item.x, item.y, item.cx, item.cy, units);
        WindowData* c = WindowData::MakeChild(w, r, control);
        c->style = item.style;
        c->id = item.id;
        c->text = item.text;
        // The child's record owns this CWnd through kept; c->wnd is only a plain pointer to the
        // same object.
        c->kept = std::make_unique<CWnd>();
        c->kept->m_hWnd = c;
        c->wnd = c->kept.get();
        if (GTK_IS_BUTTON(control))
            g_signal_connect(control, "clicked", G_CALLBACK(OnButtonClicked), c);
        // With several default buttons the last one wins; with none, defaultId remains IDOK.
        if (item.kind == netglass::ui::ControlKind::DefPushButton) {
            modal.defaultId = item.id;
            gtk_widget_set_can_default(control, TRUE);
        }
    }
    // Built after the loop because it copies defaultId, which is final only once the items have
    // been read.
    KeyContext keys{w, modal.defaultId};
    g_signal_connect(w->toplevel, "delete-event", G_CALLBACK(OnDeleteEvent), w);
    g_signal_connect(w->toplevel, "key-press-event", G_CALLBACK(OnKeyPress), &keys);

    // Must be set before OnInitDialog, so that a call to EndDialog from there is recorded and the
    // dialog is never shown.
    m_modal = &modal;
    OnInitDialog();

    if (!modal.ended && WindowData::Check(m_hWnd) != nullptr) {
        if (tmpl->style & WS_VISIBLE)
            gtk_widget_show_all(w->toplevel);
        for (WindowData* c : w->children)
            if (c->id == modal.defaultId && c->control != nullptr && GTK_IS_BUTTON(c->control))
                gtk_widget_grab_default(c->control);
        if (g_shownHook != nullptr)
            g_shownHook(*this);
        // Checked again because the hook may have ended the dialog. Running a loop now would
        // block, as no later call would be due to quit it.
        if (!modal.ended) {
            modal.loop = g_main_loop_new(nullptr, FALSE);
            g_main_loop_run(modal.loop);
            g_main_loop_unref(modal.loop);
            modal.loop = nullptr;
        }
    }
    // Cleared before the window goes, so an EndDialog call during destruction can't change the
    // result.
    m_modal = nullptr;
    CWnd::DestroyWindow();
    // The screen holds its own reference to the provider, so it has to be removed there as well as
    // released here; otherwise the rules of each run would pile up.
    gtk_style_context_remove_provider_for_screen(gdkScreen, GTK_STYLE_PROVIDER(css));
    g_object_unref(css);
    return modal.result;
}

// If called twice, the last result counts. The window is hidden at once, but it is destroyed only
// after the loop has returned to DoModal.
void CDialog::EndDialog(int nResult)
{
    if (m_modal == nullptr)
        return;
    m_modal->result = nResult;
    m_modal->ended = true;
    if (m_modal->loop != nullptr)
        g_main_loop_quit(m_modal->loop);
    if (WindowData* w = WindowData::Check(m_hWnd); w != nullptr && w->toplevel != nullptr)
        gtk_widget_hide(w->toplevel);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

// One DoDataExchange override serves both directions: TRUE reads the controls into members, FALSE
// fills the controls from them.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        // Sent as a command rather than ended directly, so closing takes the same path through the
        // message map as Escape and reaches an overridden OnCancel.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

netglass::ui::DialogShownHook netglass::ui::SetDialogShownHook(DialogShownHook hook)
{
    // The old hook is handed back so that a caller can put it back later.
    return std::exchange(g_shownHook, hook);
}
