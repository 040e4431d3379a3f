#pragma once
// CWnd: the object side of a window. A window is a rectangle in its parent's client area (a
// top-level window's in screen coordinates) shown by the toolkit; its messages reach the
// object through WindowProc and the message maps. Windows have no borders of their own, so
// a window's client area is its whole rectangle.
#include "core/Geometry.h"
#include "ui/CmdTarget.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Destroys the window when it still exists.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object of a window: its own, or for a control made from a template the one the
    // layer keeps for it; null for a null or destroyed handle.
    static CWnd* FromHandle(HWND hWnd);

    // Makes a child window of a class registered with AfxRegisterWndClass, at (x, y) in the
    // parent's client area; sends WM_CREATE and fails (destroying the window) when the
    // handler returns -1. FALSE for an unknown class, a missing parent or a window that
    // already exists; top-level windows are made only by dialogs.
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, UINT nID, LPVOID lpParam = nullptr);
    // Destroys the window and its children; FALSE when there is none.
    virtual BOOL DestroyWindow();

    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;

    // Asks for a repaint of the whole client area (a rectangle only narrows what is asked).
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);

    // The child window with that control id, or null.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;

    void SetWindowText(LPCTSTR lpszString);
    // Copies the text (at most nMaxCount - 1 bytes, never cutting a character) and returns
    // the bytes copied.
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    int GetWindowTextLength() const;

    // TRUE when the window is minimised.
    BOOL IsIconic() const;
    BOOL IsWindowVisible() const;
    DWORD GetStyle() const;

    // Sets the big or small icon of a top-level window; returns the previous one.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Runs one message through the object: its message map, else the default handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Finds and calls the handler of a message; FALSE when the maps have none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Routes a command: this window's map, then the application's.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

public:
    // Handlers the message maps name; the defaults do the default handling.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

private:
    friend struct netglass::ui::WindowData;
    UINT m_currentMessage = 0;
    WPARAM m_currentWParam = 0;
    LPARAM m_currentLParam = 0;

    DECLARE_MESSAGE_MAP()
};
