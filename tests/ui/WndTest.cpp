/*
 * Runs real GTK dialogs, built from a template, through DoModal and checks layout, texts, child
 * windows, keys, painting, screenshots and message boxes. DoModal blocks, so the checks run from
 * inside it: onInit during initialisation, whenShown from a timer once the main loop turns. Each
 * script has to end its dialog, unless a shown hook does, and a guard timer ends one that was
 * forgotten. The program name, the environment and the shown hook are global, so small guard
 * objects set them for one test and put them back.
 */
#include "support/TempFolder.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/MessageBoxDialog.h"
#include "ui/PaintDC.h"
#include "ui/Screenshot.h"
#include "ui/WinApp.h"
#include "ui/WindowData.h"
#include "ui/WndClass.h"

#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The tests rely on this template being 200 by 120 dialog units and holding controls 3, 1000,
// 1018, IDOK and IDCANCEL.
constexpr UINT kTestDialog = 500;

// The layout test computes its expected rectangles from these units, so the face and size have to
// match the font of the test template.
netglass::ui::DialogBaseUnits TestUnits() { return netglass::ui::MeasureDialogBaseUnits("ＭＳ Ｐゴシック", 9); }

// A dialog that runs a step of the test once it is shown, and ends with -2 when nothing
// ends it within a bound, so that a broken test fails instead of hanging.
class ScriptedDialog : public CDialog {
public:
    ScriptedDialog() : CDialog(kTestDialog) {}

    // Runs inside OnInitDialog, before the dialog is shown. Calling EndDialog here means it is
    // never shown at all.
    std::function<void(ScriptedDialog&)> onInit;
    // Runs once from the main loop, about 50 ms after initialisation, so it can send keys, click
    // buttons and wait for paints.
    std::function<void(ScriptedDialog&)> whenShown;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        if (whenShown)
            m_idle = g_timeout_add(50, &ScriptedDialog::RunShown, this);
        // Started even when onInit has already ended the dialog; the destructor then removes it.
        m_guard = g_timeout_add_seconds(20, &ScriptedDialog::Expire, this);
        return TRUE;
    }

    // Both timers hold a bare pointer to this object, so a pending one must be removed before the
    // object goes.
    ~ScriptedDialog() override
    {
        if (m_idle != 0)
            g_source_remove(m_idle);
        if (m_guard != 0)
            g_source_remove(m_guard);
    }

private:
    static gboolean RunShown(gpointer self)
    {
        auto* d = static_cast<ScriptedDialog*>(self);
        // Returning G_SOURCE_REMOVE drops the timer, so its id is cleared first. Otherwise the
        // destructor would remove a source that no longer exists, and GLib would complain.
        d->m_idle = 0;
        d->whenShown(*d);
        return G_SOURCE_REMOVE;
    }
    static gboolean Expire(gpointer self)
    {
        auto* d = static_cast<ScriptedDialog*>(self);
        d->m_guard = 0;
        d->EndDialog(-2);
        return G_SOURCE_REMOVE;
    }
    guint m_idle = 0;
    guint m_guard = 0;
};

// The dialogs' shown hook for one test.
class ShownHook {
public:
    // Setting a hook returns the one before it, which is kept so that the destructor can put it
    // back.
    explicit ShownHook(netglass::ui::DialogShownHook hook) : m_previous(netglass::ui::SetDialogShownHook(hook)) {}
    ~ShownHook() { netglass::ui::SetDialogShownHook(m_previous); }
    // A copy would put the previous hook back twice.
    ShownHook(const ShownHook&) = delete;
    ShownHook& operator=(const ShownHook&) = delete;

private:
    netglass::ui::DialogShownHook m_previous;
};

// A screenshot run as the program's entry sets it up, for one test: the program's name, the
// file named by the environment and the dialogs' shown hook.
class ScreenshotRun {
public:
    // Only the pointer to the variable's name is kept, so that string must outlive the object. The
    // file name may be temporary, since setenv copies it.
    ScreenshotRun(const char* program, const char* variable, const char* file) : m_variable(variable)
    {
        netglass::ui::SetProgramName(program);
        setenv(variable, file, 1);
    }
    ~ScreenshotRun()
    {
        unsetenv(m_variable);
        netglass::ui::SetProgramName(nullptr);
    }
    ScreenshotRun(const ScreenshotRun&) = delete;
    ScreenshotRun& operator=(const ScreenshotRun&) = delete;

private:
    const char* m_variable;
    // A member, so the hook is set before the constructor's body runs and put back after the
    // destructor's body, when the variable and the program name are already cleared.
    ShownHook m_hook{&netglass::ui::PaintDialogAndEnd};
};

TEST(Dialog, LaysOutControlsInDialogUnitsOfItsFont)
{
    const netglass::ui::DialogBaseUnits units = TestUnits();
    ASSERT_GT(units.cx, 0);
    ASSERT_GT(units.cy, 0);
    const auto tmpl = netglass::ui::LoadDialogTemplate(kTestDialog);
    ASSERT_TRUE(tmpl);

    ScriptedDialog dlg;
    // A failed ASSERT inside a script leaves only the lambda, so EndDialog is skipped. The dialog
    // then runs until the guard ends it with -2, and the check on DoModal's result fails too.
    dlg.onInit = [&](ScriptedDialog& d) {
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(client, netglass::ui::MapDialogRect(0, 0, 200, 120, units));
        for (const auto& item : tmpl->items) {
            SCOPED_TRACE(item.text);
            CWnd* control = d.GetDlgItem(item.id);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->GetDlgCtrlID(), item.id);
            EXPECT_EQ(control->GetParent(), &d);
            // GetWindowRect gives screen coordinates, so the rectangle is moved into the dialog's
            // client area before it is compared with the mapped template values.
            CRect r;
            control->GetWindowRect(&r);
            d.ScreenToClient(&r);
            EXPECT_EQ(r, netglass::ui::MapDialogRect(item.x, item.y, item.cx, item.cy, units));
            // The texts of the template have to stay below 64 bytes, or they would be cut and the
            // length check would fail.
            char text[64];
            EXPECT_EQ(control->GetWindowText(text, sizeof text), static_cast<int>(item.text.size()));
            EXPECT_EQ(std::string(text), item.text);
        }
        EXPECT_EQ(d.GetDlgItem(4242), nullptr);
        d.EndDialog(77);
    };
    // Ended during its initialisation, the dialog never shows and returns the value at once.
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST(Dialog, WindowTextsKeepWholeCharacters)
{
    ScriptedDialog dlg;
    dlg.onInit = [](ScriptedDialog& d) {
        CWnd* label = d.GetDlgItem(1000);
        ASSERT_NE(label, nullptr);
        struct Case {
            const char* name;
            const char* text;
            int buffer;
            const char* expected;
        };
        // The buffer size includes the closing null. With 5 bytes there is room for 4, so one
        // 3-byte character fits and the second, which would end at 6, is left out whole.
        const Case cases[] = {
            {"fits", "Harbormon Netglass Ver1.0", 64, "Harbormon Netglass Ver1.0"},
            {"cut to the buffer", "abcdef", 4, "abc"},
            {"never half a character", "バージョン", 5, "バ"},  // 3-byte characters
            {"empty", "", 8, ""},
            {"null is empty", nullptr, 8, ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            label->SetWindowText(c.text);
            // Filled beforehand, so an empty text passes only if the terminator is really written.
            char buffer[64] = "garbage";
            EXPECT_EQ(label->GetWindowText(buffer, c.buffer), static_cast<int>(std::strlen(c.expected)));
            EXPECT_STREQ(buffer, c.expected);
        }
        label->SetWindowText("バージョン");
        // The length counts bytes, not characters: 5 characters of 3 bytes each.
        EXPECT_EQ(label->GetWindowTextLength(), 15);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// A window made with CreateEx that counts its messages and paints one colour.
class ColourWnd : public CWnd {
public:
    int creates = 0;
    int paints = 0;
    int destroys = 0;
    bool refuseCreate = false;
    COLORREF colour = RGB(200, 30, 40);

    // The structure is copied so that the test can look at it after CreateEx has returned; its
    // strings are still only pointers. Returning -1 makes the creation fail.
    int OnCreate(LPCREATESTRUCT cs)
    {
        ++creates;
        lastCreate = *cs;
        return refuseCreate ? -1 : 0;
    }
    void OnPaint()
    {
        ++paints;
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, colour);
    }
    // WM_DESTROY has no entry in the map, so it is counted here and then passed on.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY)
            ++destroys;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    CREATESTRUCT lastCreate{};
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Wnd, CreateExMakesChildWindowsOfRegisteredClasses)
{
    ScriptedDialog dlg;
    dlg.onInit = [](ScriptedDialog& d) {
        CWnd* placeholder = d.GetDlgItem(1018);
        ASSERT_NE(placeholder, nullptr);
        CRect r;
        placeholder->GetWindowRect(&r);
        // A window's own rectangle in its own client coordinates starts at (0, 0), so r.right and
        // r.bottom are also its width and height. They are passed to CreateEx as such below.
        placeholder->ScreenToClient(&r);
        EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
        CRect inDialog;
        placeholder->GetWindowRect(&inDialog);
        d.ScreenToClient(&inDialog);
        EXPECT_EQ(r.Size(), inDialog.Size());

        LPCTSTR cls = AfxRegisterWndClass(0);
        EXPECT_STREQ(AfxRegisterWndClass(0), cls);  // same attributes, same class
        EXPECT_STRNE(AfxRegisterWndClass(CS_HREDRAW), cls);

        struct Case {
            const char* name;
            LPCTSTR cls;
            HWND parent;
            DWORD style;
            bool refuse;
            BOOL expected;
            // How often OnCreate must have run. A bad class, parent or style is refused before the
            // handler is called, hence 0; a handler that refuses has run once.
            int creates;
        };
        const Case cases[] = {
            {"registered class", cls, placeholder->GetSafeHwnd(), WS_CHILD | WS_VISIBLE, false, TRUE, 1},
            {"create handler refuses", cls, placeholder->GetSafeHwnd(), WS_CHILD | WS_VISIBLE, true, FALSE, 1},
            {"unknown class", "NoSuchClass", placeholder->GetSafeHwnd(), WS_CHILD, false, FALSE, 0},
            {"null class", nullptr, placeholder->GetSafeHwnd(), WS_CHILD, false, FALSE, 0},
            {"no parent", cls, nullptr, WS_CHILD, false, FALSE, 0},
            {"not a child", cls, placeholder->GetSafeHwnd(), WS_POPUP, false, FALSE, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Declared inside the loop, so its destructor takes the window away before the next
            // case uses control id 7 again.
            ColourWnd w;
            w.refuseCreate = c.refuse;
            EXPECT_EQ(w.CreateEx(0, c.cls, "Colour", c.style, r.left, r.top, r.right, r.bottom, c.parent, 7),
                      c.expected);
            EXPECT_EQ(w.creates, c.creates);
            EXPECT_EQ(w.GetSafeHwnd() != nullptr, c.expected == TRUE);
            if (c.creates > 0) {
                EXPECT_STREQ(w.lastCreate.lpszName, "Colour");
                EXPECT_EQ(w.lastCreate.cx, r.right);
                EXPECT_EQ(w.lastCreate.hwndParent, placeholder->GetSafeHwnd());
            }
            if (c.refuse) {
                // A window refused by its own create handler has existed for a moment, so it must
                // still be told of its end.
                EXPECT_EQ(w.destroys, 1);
            }
            if (c.expected) {
                CRect wr;
                w.GetWindowRect(&wr);
                CRect pr;
                placeholder->GetWindowRect(&pr);
                // Placed at (0, 0) with the placeholder's size, the child covers it exactly.
                EXPECT_EQ(wr, pr);
                EXPECT_EQ(w.GetParent(), placeholder);
                EXPECT_EQ(placeholder->GetDlgItem(7), &w);
                EXPECT_FALSE(w.IsIconic());
                // A second window through the same object is refused.
                EXPECT_FALSE(w.CreateEx(0, cls, "", WS_CHILD, 0, 0, 1, 1, c.parent, 8));
            }
        }
        // Every window above went with its object.
        EXPECT_EQ(placeholder->GetDlgItem(7), nullptr);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(Dialog, DestroyingTheDialogDestroysChildWindowsFirst)
{
    // Declared before the dialog and still alive after DoModal, so the one WM_DESTROY counted
    // below comes from the dialog's end and not from the child's destructor.
    ColourWnd child;
    ScriptedDialog dlg;
    dlg.onInit = [&](ScriptedDialog& d) {
        ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5,
                                   d.GetDlgItem(1018)->GetSafeHwnd(), 0));
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(child.destroys, 1);
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

// Gives the GTK top-level widget behind a window, or null when its handle has no window data.
GtkWidget* TopLevelOf(CWnd& d)
{
    netglass::ui::WindowData* w = netglass::ui::WindowData::Check(d.GetSafeHwnd());
    return w != nullptr ? w->toplevel : nullptr;
}

// Builds a key press by hand and delivers it to the top-level widget. The handlers run before
// gtk_widget_event returns, so a following key or click sees their effect. The dialog must already
// have a GDK window, so this is for whenShown and not for onInit.
void PressKey(CWnd& d, guint keyval)
{
    GtkWidget* top = TopLevelOf(d);
    ASSERT_NE(top, nullptr);
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // The event owns a reference to its window, which gdk_event_free releases, so one is taken
    // here.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(top)));
    event->key.keyval = keyval;
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(top, event);
    gdk_event_free(event);
}

// Clicks through the GTK button, so the way from its signal to the command handler is tested as
// well. A failed ASSERT returns from this helper only.
void ClickButton(CWnd& d, int id)
{
    CWnd* button = d.GetDlgItem(id);
    ASSERT_NE(button, nullptr);
    netglass::ui::WindowData* w = netglass::ui::WindowData::Check(button->GetSafeHwnd());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(GTK_IS_BUTTON(w->control));
    gtk_button_clicked(GTK_BUTTON(w->control));
}

class CommandDialog : public ScriptedDialog {
public:
    std::string log;
    void OnOther() { log += "other;"; }
    void OnOK() override
    {
        // Logged before the base handler, which ends the dialog.
        log += "ok;";
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        log += "cancel;";
        CDialog::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

// The parent map is CDialog's, because ScriptedDialog declares none of its own.
BEGIN_MESSAGE_MAP(CommandDialog, CDialog)
    ON_COMMAND(3, CommandDialog::OnOther)
END_MESSAGE_MAP()

TEST(Dialog, EndsByButtonsKeysAndCloseBox)
{
    struct Case {
        const char* name;
        std::function<void(CommandDialog&)> act;
        INT_PTR result;
        const char* log;
    };
    // The log tells apart endings that give the same result. Button 3 only logs and leaves the
    // dialog open, so those cases need Escape to finish. EndDialog called directly runs neither
    // OnOK nor OnCancel, hence the empty log.
    const Case cases[] = {
        {"OK button", [](CommandDialog& d) { ClickButton(d, IDOK); }, IDOK, "ok;"},
        {"Cancel button", [](CommandDialog& d) { ClickButton(d, IDCANCEL); }, IDCANCEL, "cancel;"},
        {"other button, then Escape",
         [](CommandDialog& d) {
             ClickButton(d, 3);
             PressKey(d, GDK_KEY_Escape);
         },
         IDCANCEL, "other;cancel;"},
        {"Enter runs the default button", [](CommandDialog& d) { PressKey(d, GDK_KEY_Return); }, IDOK, "ok;"},
        {"keypad Enter too", [](CommandDialog& d) { PressKey(d, GDK_KEY_KP_Enter); }, IDOK, "ok;"},
        {"Enter on a focused button runs that button",
         [](CommandDialog& d) {
             auto* w = netglass::ui::WindowData::Check(d.GetDlgItem(3)->GetSafeHwnd());
             // With the focus on button 3, Enter must press that button and not the default one,
             // so "ok;" must not appear in the log.
             gtk_widget_grab_focus(w->control);
             PressKey(d, GDK_KEY_Return);
             PressKey(d, GDK_KEY_Escape);
         },
         IDCANCEL, "other;cancel;"},
        {"close box", [](CommandDialog& d) { d.SendMessage(WM_CLOSE); }, IDCANCEL, "cancel;"},
        {"EndDialog from outside", [](CommandDialog& d) { d.EndDialog(42); }, 42, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandDialog dlg;
        dlg.whenShown = [&](ScriptedDialog& d) {
            EXPECT_TRUE(d.IsWindowVisible());
            EXPECT_FALSE(d.IsIconic());
            // The cast holds because the only dialog given this script is the CommandDialog above.
            c.act(static_cast<CommandDialog&>(d));
        };
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.log, c.log);
    }
}

TEST(Wnd, InvalidateBringsAFreshPaint)
{
    ColourWnd child;
    ScriptedDialog dlg;
    // The -1 stays if the script never runs, and then the check that before is above 0 fails.
    int before = -1;
    int after = -1;
    dlg.onInit = [&](ScriptedDialog& d) {
        ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20,
                                   d.GetDlgItem(1018)->GetSafeHwnd(), 0));
    };
    dlg.whenShown = [&](ScriptedDialog& d) {
        // Let the first paint through, then ask for another of the whole dialog.
        const gint64 bound = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
        // Paints arrive only while the main loop turns, and this script is itself a callback of
        // that loop, so it has to turn it by hand. FALSE keeps each turn from blocking, so the
        // time limit is checked again and again.
        while (child.paints == 0 && g_get_monotonic_time() < bound)
            g_main_context_iteration(nullptr, FALSE);
        before = child.paints;
        // Invalidates the dialog and not the child, so the repaint has to reach the child window
        // as well.
        d.Invalidate();
        while (child.paints == before && g_get_monotonic_time() < bound)
            g_main_context_iteration(nullptr, FALSE);
        after = child.paints;
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_GT(before, 0);
    EXPECT_GT(after, before);
}

TEST(Dialog, MissingTemplateFails)
{
    // No template has this id, so there is nothing to show and DoModal reports -1.
    CDialog dlg(4711);
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST(Screenshot, PaintsTheDialogWithItsWindowsIntoAPng)
{
    const netglass::test::TempFolder folder("netglass-ui-shot");
    const std::string file = folder.File("shot.png");
    ColourWnd child;
    ScriptedDialog dlg;
    CRect placeholder;
    CRect client;
    dlg.onInit = [&](ScriptedDialog& d) {
        CWnd* p = d.GetDlgItem(1018);
        p->GetWindowRect(&placeholder);
        d.ScreenToClient(&placeholder);
        d.GetClientRect(&client);
        // The child fills the placeholder with one known colour, which the pixel checks look for.
        ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, placeholder.Width(),
                                   placeholder.Height(), p->GetSafeHwnd(), 0));
    };
    // The inner scope puts the hook, the variable and the program name back before the picture is
    // examined.
    INT_PTR result = 0;
    {
        // The variable belongs to the program's name without its folders: ui-shot becomes UI_SHOT,
        // followed by _SCREENSHOT.
        const ScreenshotRun run("/some/where/ui-shot", "UI_SHOT_SCREENSHOT", file.c_str());
        result = dlg.DoModal();
    }
    // The script never ends the dialog; the shown hook does, after painting, and the result is
    // that of a cancelled dialog.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GE(child.paints, 1);

    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(png);
    const int height = cairo_image_surface_get_height(png);
    // The picture holds the title bar above the client area and any frame around both.
    ASSERT_GE(width, client.Width());
    ASSERT_GT(height, client.Height());
    // Takes the frame to be equally wide on the left, the right and the bottom, with the rest of
    // the extra height above the client area. A picture of 304 by 230 around a client area of 300
    // by 200 gives left = 2 and top = 230 - 200 - 2 = 28.
    const int left = (width - client.Width()) / 2;
    const int top = height - client.Height() - left;
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    auto pixel = [&](int x, int y) {
        // Cairo stores such a pixel as one 32-bit word in the machine's byte order, with red in
        // bits 16 to 23, so reading whole words works on either byte order. Rows are stride bytes
        // apart, which may be more than width * 4.
        const std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    struct Case {
        const char* name;
        int x, y;
        bool colour;
    };
    // The right and bottom edges of a rectangle lie just outside it, so right - 1 and bottom - 1
    // are the last painted pixels. The two neighbours outside must differ, which shows that the
    // child is neither shifted nor too large.
    const Case cases[] = {
        {"top left of the window", placeholder.left, placeholder.top, true},
        {"bottom right of the window", placeholder.right - 1, placeholder.bottom - 1, true},
        {"just left of it", placeholder.left - 1, placeholder.top, false},
        {"just below it", placeholder.left, placeholder.bottom, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pixel(left + c.x, top + c.y) == child.colour, c.colour);
    }
    cairo_surface_destroy(png);
}

TEST(Screenshot, UnwritableFileFailsTheRun)
{
    // The folder does not exist, so the picture cannot be written. The dialog must still end, and
    // the failure is reported through ExitFailure.
    const ScreenshotRun run("ui-shot", "UI_SHOT_SCREENSHOT", "/nonexistent-folder/x.png");
    ScriptedDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(netglass::ui::ExitFailure());
}

TEST(Dialog, AShownHookThatDoesNotEndTheDialogLeavesItToTheUser)
{
    // Static, so that a lambda without captures can reach it, and set to 0 again in case the test
    // is repeated in one process.
    static int hooked = 0;
    hooked = 0;
    const ShownHook hook([](CDialog&) { ++hooked; });
    ScriptedDialog dlg;
    dlg.whenShown = [](ScriptedDialog& d) { d.EndDialog(IDOK); };
    const INT_PTR result = dlg.DoModal();
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(result, IDOK);
}

TEST(MessageBox, ShowsARealDialogAndReturnsTheButton)
{
    struct Case {
        const char* name;
        UINT type;
        int response;  // what the user does: a button's answer, or closing the box
        int expected;
    };
    // Closing the box must give an answer that its buttons offer: OK when that is the only one, No
    // for yes/no, and Cancel where there is a Cancel button.
    const Case cases[] = {
        {"OK", MB_OK | MB_ICONINFORMATION, IDOK, IDOK},
        {"OK box closed", MB_OK, GTK_RESPONSE_DELETE_EVENT, IDOK},
        {"Yes", MB_YESNO | MB_ICONQUESTION, IDYES, IDYES},
        {"yes/no box closed", MB_YESNO, GTK_RESPONSE_DELETE_EVENT, IDNO},
        {"Cancel", MB_OKCANCEL | MB_ICONERROR, IDCANCEL, IDCANCEL},
        {"yes/no/cancel box closed", MB_YESNOCANCEL, GTK_RESPONSE_DELETE_EVENT, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Answer {
            int response;
            std::string text;
            bool answered = false;
        } answer{c.response, {}};
        // Started before the box opens, because ShowMessageBoxDialog returns only once the box is
        // answered. The timer looks for a visible message dialog every 50 ms and stops after
        // answering the first it finds. It writes to answer through a pointer, so it must not
        // outlive this pass of the loop.
        const guint source = g_timeout_add(
            50,
            [](gpointer p) -> gboolean {
                auto* a = static_cast<Answer*>(p);
                // The list itself belongs to the caller, but the windows in it do not, so both
                // ways out free the list alone.
                GList* all = gtk_window_list_toplevels();
                for (GList* l = all; l != nullptr; l = l->next)
                    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
                        gchar* text = nullptr;
                        // g_object_get hands out a copy of the text, which has to be freed here.
                        g_object_get(l->data, "text", &text, nullptr);
                        a->text = text != nullptr ? text : "";
                        g_free(text);
                        gtk_dialog_response(GTK_DIALOG(l->data), a->response);
                        a->answered = true;
                        g_list_free(all);
                        return G_SOURCE_REMOVE;
                    }
                g_list_free(all);
                return G_SOURCE_CONTINUE;
            },
            &answer);
        EXPECT_EQ(netglass::ui::ShowMessageBoxDialog("エラー: chart 12", c.type), c.expected);
        EXPECT_EQ(answer.text, "エラー: chart 12");
        // An answered timer has already removed itself. One that never found a box is still
        // running and would use answer after its end.
        if (!answer.answered)
            g_source_remove(source);
    }
}

}  // namespace
