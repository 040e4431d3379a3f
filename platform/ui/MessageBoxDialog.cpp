/*
 * Builds a GTK message dialog from the message box flags, runs it modally and maps the response
 * back to a button id. The buttons carry the ids as their response codes, so a click needs no
 * translation. Only closing the box without a button takes the separate answer in closeAnswer.
 */
#include "ui/MessageBoxDialog.h"

#include "ui/WinApp.h"

#include <gtk/gtk.h>

namespace netglass::ui {

int ShowMessageBoxDialog(LPCTSTR lpszText, UINT nType)
{
    GtkMessageType kind = GTK_MESSAGE_OTHER;
    switch (nType & 0xF0) {
    case MB_ICONHAND: kind = GTK_MESSAGE_ERROR; break;
    case MB_ICONQUESTION: kind = GTK_MESSAGE_QUESTION; break;
    case MB_ICONEXCLAMATION: kind = GTK_MESSAGE_WARNING; break;
    case MB_ICONINFORMATION: kind = GTK_MESSAGE_INFO; break;
    default: break;
    }
    const char* raw = lpszText != nullptr ? lpszText : "";
    // GTK accepts only valid UTF-8, so bad bytes are replaced in a copy.
    gchar* text = g_utf8_make_valid(raw, -1);
    // Passing the text through "%s" keeps percent signs in it from being read as format codes.
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kind, GTK_BUTTONS_NONE, "%s", text);
    g_free(text);
    if (const CWinApp* app = AfxGetApp(); app != nullptr && app->m_pszAppName != nullptr)
        gtk_window_set_title(GTK_WINDOW(box), app->m_pszAppName);

    GtkDialog* d = GTK_DIALOG(box);
    int closeAnswer = IDCANCEL;
    switch (nType & 0x0F) {
    case MB_OKCANCEL:
        gtk_dialog_add_button(d, "OK", IDOK);
        gtk_dialog_add_button(d, "Cancel", IDCANCEL);
        break;
    case MB_YESNOCANCEL:
        gtk_dialog_add_button(d, "Yes", IDYES);
        gtk_dialog_add_button(d, "No", IDNO);
        gtk_dialog_add_button(d, "Cancel", IDCANCEL);
        break;
    case MB_YESNO:
        gtk_dialog_add_button(d, "Yes", IDYES);
        gtk_dialog_add_button(d, "No", IDNO);
        closeAnswer = IDNO;
        break;
    default:
        gtk_dialog_add_button(d, "OK", IDOK);
        closeAnswer = IDOK;
        break;
    }
    const int response = gtk_dialog_run(d);
    gtk_widget_destroy(box);
    // GTK's own responses, such as a closed window, are negative, while the button ids are
    // positive.
    return response > 0 ? response : closeAnswer;
}

}  // namespace netglass::ui
