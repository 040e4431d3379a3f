/*
 * Implements windows as records tied to GTK widgets, and the CWnd calls that work on them. An HWND
 * is the record's address, and nearly every CWnd method first passes it through Check, which knows
 * the live records. Messages go from Send to the object's WindowProc, then to the message map
 * through OnWndMsg, and to DefWindowProc when no handler takes them. GTK's draw signal enters the
 * same path as WM_PAINT. Destroy takes a window apart in a fixed order, so that handlers still
 * find a live record and no widget outlives it.
 */
#include "ui/Wnd.h"

#include "core/Utf8.h"
#include "ui/Icon.h"
#include "ui/WinApp.h"
#include "ui/WindowData.h"
#include "ui/WndClass.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace netglass::ui {
namespace {

// Windows live on the one user-interface thread; this set tells live handles from stale ones.
std::unordered_set<WindowData*>& LiveWindows()
{
    static std::unordered_set<WindowData*> windows;
    return windows;
}

// Negative sizes become 0, because GTK reads -1 in a size request as "use the natural size".
void PutChild(GtkWidget* layout, GtkWidget* child, int x, int y, int cx, int cy)
{
    gtk_widget_set_size_request(child, std::max(cx, 0), std::max(cy, 0));
    gtk_layout_put(GTK_LAYOUT(layout), child, x, y);
}

// Turns a draw signal into WM_PAINT. The cairo context is valid only during the signal, so
// paintTarget is cleared right after; returning FALSE lets GTK go on with its own drawing.
gboolean OnDrawControl(GtkWidget*, cairo_t* cr, gpointer data)
{
    WindowData* w = WindowData::Check(static_cast<HWND>(data));
    if (w == nullptr)
        return FALSE;
    w->paintTarget = cr;
    w->Send(WM_PAINT);
    w->paintTarget = nullptr;
    return FALSE;
}

}  // namespace

// The pointer is looked up before anything reads through it, so a stale handle is merely compared
// and gives null.
WindowData* WindowData::Check(HWND h) { return h != nullptr && LiveWindows().contains(h) ? h : nullptr; }

// The parent is used unchecked here, so callers must pass a live one, as CreateEx does.
WindowData* WindowData::MakeChild(WindowData* parent, const CRect& rect, GtkWidget* control)
{
    auto* w = new WindowData;
    w->parent = parent;
    w->rect = rect;
    w->client = gtk_layout_new(nullptr, nullptr);
    w->outer = w->client;
    PutChild(parent->client, w->client, rect.left, rect.top, rect.Width(), rect.Height());
    if (control != nullptr) {
        w->control = control;
        PutChild(w->client, control, 0, 0, rect.Width(), rect.Height());
        // Labels and buttons draw themselves; only a drawing area needs WM_PAINT for its content.
        if (GTK_IS_DRAWING_AREA(control))
            g_signal_connect(control, "draw", G_CALLBACK(OnDrawControl), w);
    }
    parent->children.push_back(w);
    LiveWindows().insert(w);
    return w;
}

WindowData* WindowData::MakeTopLevel(const CRect& screenRect, const std::string& caption, DWORD style)
{
    auto* w = new WindowData;
    w->rect = screenRect;
    w->toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    w->outer = w->toplevel;
    gchar* title = g_utf8_make_valid(caption.c_str(), static_cast<gssize>(caption.size()));
    gtk_window_set_title(GTK_WINDOW(w->toplevel), title);
    gtk_window_set_resizable(GTK_WINDOW(w->toplevel), FALSE);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a border
    // alone does not bring a title bar.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        w->titleBar = gtk_header_bar_new();
        gtk_header_bar_set_title(GTK_HEADER_BAR(w->titleBar), title);
        gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(w->titleBar), (style & WS_SYSMENU) != 0);
        // The layout names a close button only, at the right end, so no minimize or maximize
        // button appears.
        gtk_header_bar_set_decoration_layout(GTK_HEADER_BAR(w->titleBar), ":close");
        gtk_window_set_titlebar(GTK_WINDOW(w->toplevel), w->titleBar);
    } else {
        gtk_window_set_decorated(GTK_WINDOW(w->toplevel), FALSE);
    }
    g_free(title);
    w->client = gtk_layout_new(nullptr, nullptr);
    // The size is requested for the client area, not the window, so a title bar adds to the height
    // instead of eating into it.
    gtk_widget_set_size_request(w->client, screenRect.Width(), screenRect.Height());
    gtk_container_add(GTK_CONTAINER(w->toplevel), w->client);
    gtk_window_move(GTK_WINDOW(w->toplevel), screenRect.left, screenRect.top);
    // The dialog paints after the toolkit has drawn its controls, in client coordinates.
    g_signal_connect_after(w->client, "draw", G_CALLBACK(OnDrawControl), w);
    LiveWindows().insert(w);
    return w;
}

// Safe to call with null or a stale handle. Each nested call removes its window from the parent's
// children, which is what ends the loop below.
void WindowData::Destroy(WindowData* w)
{
    if (w == nullptr || !LiveWindows().contains(w))
        return;
    // Children go first, deepest first, so each object sees its own window end.
    while (!w->children.empty())
        Destroy(w->children.back());
    // WM_DESTROY goes out while the record is still registered and its widgets exist.
    if (w->wnd != nullptr)
        w->Send(WM_DESTROY);
    // From here on Check rejects the handle, so callbacks set off by the remaining steps find no
    // window.
    LiveWindows().erase(w);
    if (w->parent != nullptr)
        std::erase(w->parent->children, w);
    // The object may already have let go of this window, as DestroyWindow does, so only a matching
    // handle is cleared.
    if (w->wnd != nullptr && w->wnd->m_hWnd == w)
        w->wnd->m_hWnd = nullptr;
    // The kept object must not try to destroy the window again.
    if (w->kept)
        w->kept->m_hWnd = nullptr;
    // The widgets go before the record, because their draw handlers hold its address.
    if (w->outer != nullptr)
        gtk_widget_destroy(w->outer);
    delete w;
}

// Adds up the offsets along the parent chain: a child at (10, 20) in a top-level window at (100,
// 80) starts at (110, 100).
CPoint WindowData::ScreenOrigin() const
{
    CPoint p(rect.left, rect.top);
    for (const WindowData* up = parent; up != nullptr; up = up->parent)
        p.Offset(up->rect.left, up->rect.top);
    return p;
}

LRESULT WindowData::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wnd != nullptr)
        return wnd->WindowProc(message, wParam, lParam);
    // A window without an object borrows a temporary one, so the default handling has a CWnd to
    // run on.
    CWnd plain;
    plain.m_hWnd = this;
    const LRESULT r = plain.WindowProc(message, wParam, lParam);
    // Without this the temporary's destructor would destroy the real window.
    plain.m_hWnd = nullptr;
    return r;
}

}  // namespace netglass::ui

using netglass::ui::WindowData;

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    // The derived part of the object is already gone here, so WM_DESTROY reaches CWnd's own
    // handling and no derived handler. A class that needs the message must destroy its window
    // earlier.
    if (m_hWnd != nullptr)
        CWnd::DestroyWindow();
}

// Null for a stale handle and also for a live window that has no object.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    WindowData* w = WindowData::Check(hWnd);
    return w != nullptr ? w->wnd : nullptr;
}

// Creates child windows only: the object must not have a window yet, the parent must be live, the
// class must be known and WS_CHILD must be set. Otherwise it returns FALSE and creates nothing.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, UINT nID, LPVOID lpParam)
{
    WindowData* parent = WindowData::Check(hWndParent);
    const netglass::ui::WndClass* wc = netglass::ui::FindWndClass(lpszClassName);
    if (m_hWnd != nullptr || parent == nullptr || wc == nullptr || (dwStyle & WS_CHILD) == 0)
        return FALSE;

    // A drawing area makes MakeChild connect the draw signal, which is how the window gets
    // WM_PAINT.
    GtkWidget* area = gtk_drawing_area_new();
    WindowData* w = WindowData::MakeChild(parent, CRect(CPoint(x, y), CSize(std::max(nWidth, 0), std::max(nHeight, 0))),
                                          area);
    // The record and m_hWnd are complete before WM_CREATE is sent, so an OnCreate handler can
    // already use the window and add children.
    w->wnd = this;
    w->style = dwStyle;
    w->exStyle = dwExStyle;
    w->id = static_cast<int>(nID);
    w->text = lpszWindowName != nullptr ? lpszWindowName : "";
    w->background = wc->background;
    m_hWnd = w;

    // The structure lists height before width and y before x, so the order here differs from the
    // parameters.
    CREATESTRUCT cs{
        lpParam,        nullptr,       nullptr,  hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle),
        lpszWindowName, lpszClassName, dwExStyle};
    // A handler's -1 cancels the creation; Destroy then sends WM_DESTROY and clears m_hWnd.
    if (w->Send(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        WindowData::Destroy(w);
        return FALSE;
    }
    if (dwStyle & WS_VISIBLE)
        gtk_widget_show_all(w->outer);
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    WindowData* w = WindowData::Check(m_hWnd);
    // The handle is cleared first, so a WM_DESTROY handler that calls DestroyWindow again gets
    // FALSE instead of starting a second teardown.
    m_hWnd = nullptr;
    if (w == nullptr)
        return FALSE;
    WindowData::Destroy(w);
    return TRUE;
}

// Leaves *lpRect untouched when there is no live window, so callers should initialize it.
void CWnd::GetWindowRect(LPRECT lpRect) const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr || lpRect == nullptr)
        return;
    const CPoint origin = w->ScreenOrigin();
    *lpRect = CRect(origin, w->rect.Size());
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr || lpRect == nullptr)
        return;
    *lpRect = CRect(0, 0, w->rect.Width(), w->rect.Height());
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr || lpPoint == nullptr)
        return;
    const CPoint origin = w->ScreenOrigin();
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
}

// Treats the rectangle as two points, left/top and right/bottom, which relies on those fields
// lying next to each other. Both move by the same offset, so the size stays.
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->left));
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr || lpPoint == nullptr)
        return;
    const CPoint origin = w->ScreenOrigin();
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->left));
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->right));
}

// Only queues a redraw; WM_PAINT comes later from the main loop. The erase flag has no effect, as
// CPaintDC fills the background each time.
void CWnd::Invalidate(BOOL)
{
    WindowData* w = WindowData::Check(m_hWnd);
    if (w != nullptr)
        gtk_widget_queue_draw(w->outer);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr)
        return;
    if (lpRect == nullptr) {
        Invalidate(bErase);
        return;
    }
    // The rectangle is in client coordinates, and an empty one queues nothing.
    const CRect r(*lpRect);
    if (!r.IsRectEmpty())
        gtk_widget_queue_draw_area(w->client, r.left, r.top, r.Width(), r.Height());
}

// Searches direct children in creation order and stops at the first match, so with duplicate ids
// the oldest wins. Grandchildren are not searched.
CWnd* CWnd::GetDlgItem(int nID) const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr)
        return nullptr;
    for (WindowData* c : w->children)
        if (c->id == nID)
            return c->wnd;
    return nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    return w != nullptr ? w->id : 0;
}

CWnd* CWnd::GetParent() const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    return w != nullptr && w->parent != nullptr ? w->parent->wnd : nullptr;
}

// Goes through WM_SETTEXT, so a window that handles the message sees the change; null counts as
// empty text.
void CWnd::SetWindowText(LPCTSTR lpszString)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString != nullptr ? lpszString : ""));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    if (lpszStringBuf == nullptr || nMaxCount <= 0)
        return 0;
    // The buffer is terminated before the window is checked, so a missing window reads as empty
    // text.
    lpszStringBuf[0] = '\0';
    if (w == nullptr)
        return 0;
    // One byte is held back for the terminator: nMaxCount = 8 gives a limit of 7 bytes.
    const std::size_t n = netglass::Utf8PrefixLength(w->text, static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpszStringBuf, w->text.data(), n);
    lpszStringBuf[n] = '\0';
    return static_cast<int>(n);
}

// Counts bytes, not characters: a two-byte UTF-8 letter adds 2.
int CWnd::GetWindowTextLength() const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    return w != nullptr ? static_cast<int>(w->text.size()) : 0;
}

BOOL CWnd::IsIconic() const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr)
        return FALSE;
    if (w->toplevel != nullptr) {
        // A top-level window that is not yet realized has no GdkWindow and counts as not
        // minimized.
        GdkWindow* g = gtk_widget_get_window(w->toplevel);
        return g != nullptr && (gdk_window_get_state(g) & GDK_WINDOW_STATE_ICONIFIED) != 0;
    }
    return (w->style & WS_MINIMIZE) != 0;
}

BOOL CWnd::IsWindowVisible() const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    // GTK checks the ancestors too, so a child of a hidden window is not visible.
    return w != nullptr && gtk_widget_is_visible(w->outer);
}

DWORD CWnd::GetStyle() const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    return w != nullptr ? w->style : 0;
}

// Returns the icon that was set before, which the default handling of WM_SETICON passes back.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    const WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr)
        return nullptr;
    return bBigIcon ? w->bigIcon : w->smallIcon;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowData* w = WindowData::Check(m_hWnd);
    return w != nullptr ? w->Send(message, wParam, lParam) : 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers may send further messages; Default() must see the one it was called for.
    const UINT savedMessage = m_currentMessage;
    const WPARAM savedWParam = m_currentWParam;
    const LPARAM savedLParam = m_currentLParam;
    m_currentMessage = message;
    m_currentWParam = wParam;
    m_currentLParam = lParam;
    LRESULT result = 0;
    // The default handling runs only when no handler took the message; a handler that wants it as
    // well calls Default().
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    // If a WM_PAINT handler calls SetWindowText, the nested call puts WM_PAINT back here, and a
    // following Default() still paints the background.
    m_currentMessage = savedMessage;
    m_currentWParam = savedWParam;
    m_currentLParam = savedLParam;
    return result;
}

// TRUE means the message was handled and *pResult is set; FALSE sends it on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0);
    if (e == nullptr)
        return FALSE;
    // The entry's signature tells which function pointer form is stored and how the arguments and
    // result are converted, so each new signature needs a case here.
    switch (e->nSig) {
    case AfxSig_vv:
        (this->*e->pfn.vv)();
        *pResult = 0;
        return TRUE;
    // The handler's int becomes the message result, which is how -1 from OnCreate reaches
    // CreateEx.
    case AfxSig_is: {
        *pResult = (this->*e->pfn.is)(reinterpret_cast<LPCREATESTRUCT>(lParam));
        return TRUE;
    }
    case AfxSig_hv: {
        *pResult = reinterpret_cast<LRESULT>((this->*e->pfn.hv)());
        return TRUE;
    }
    case AfxSig_end: break;
    }
    return FALSE;
}

// Offers the command to the window first and then to the application object. Only the low 16 bits
// of wParam are the id: 0x1E146 gives 0xE146.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    if (OnCmdMsg(id))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id);
}

// Works on the message being handled, so it makes sense only inside a handler.
LRESULT CWnd::Default() { return DefWindowProc(m_currentMessage, m_currentWParam, m_currentLParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowData* w = WindowData::Check(m_hWnd);
    if (w == nullptr)
        return 0;
    switch (message) {
    case WM_SETTEXT: {
        // The record keeps its own copy with the bytes as given; only the text shown by GTK is
        // made valid UTF-8.
        w->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        gchar* shown = g_utf8_make_valid(w->text.c_str(), static_cast<gssize>(w->text.size()));
        if (w->toplevel != nullptr) {
            gtk_window_set_title(GTK_WINDOW(w->toplevel), shown);
            if (w->titleBar != nullptr)
                gtk_header_bar_set_title(GTK_HEADER_BAR(w->titleBar), shown);
        } else if (w->control != nullptr && GTK_IS_LABEL(w->control))
            gtk_label_set_text(GTK_LABEL(w->control), shown);
        else if (w->control != nullptr && GTK_IS_BUTTON(w->control))
            gtk_button_set_label(GTK_BUTTON(w->control), shown);
        g_free(shown);
        return TRUE;
    }
    case WM_SETICON: {
        HICON icon = reinterpret_cast<HICON>(lParam);
        // A reference, so that storing the icon below updates the record that ApplyWindowIcons
        // then reads.
        HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
        HICON previous = slot;
        slot = icon;
        if (w->toplevel != nullptr)
            netglass::ui::ApplyWindowIcons(GTK_WINDOW(w->toplevel), w->bigIcon, w->smallIcon);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_PAINT: netglass::ui::PaintBackground(*w); return 0;
    case WM_CREATE: return 0;
    default: return 0;
    }
}

// The default result for WM_CREATE is 0, which lets the creation go on.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }

void CWnd::OnPaint() { Default(); }

// The default result is 0, so without an override the caller gets a null cursor.
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
