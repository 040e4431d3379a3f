#pragma once
// CDialog: a window laid out from a dialog template resource and run modally. OK and Cancel
// come as commands (IDOK, IDCANCEL) from the buttons with those ids, from Enter (the default
// push button's command) and Escape (IDCANCEL), and the close box sends WM_CLOSE, which a
// dialog answers with IDCANCEL.
#include "ui/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Makes the dialog, sends it WM_INITDIALOG (OnInitDialog), shows it, gives it to the
    // program's shown hook (see below) and runs until EndDialog; returns the value given to
    // EndDialog, or -1 when the template is missing or malformed or no display is open.
    virtual INT_PTR DoModal();
    // Ends the modal loop with nResult once the current message is handled.
    void EndDialog(int nResult);

    // Called once the controls exist and before the dialog shows; the base transfers data
    // into the controls (UpdateData(FALSE)) and returns TRUE.
    virtual BOOL OnInitDialog();
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    struct Modal;
    Modal* m_modal = nullptr;  // the running modal loop, or null

    DECLARE_MESSAGE_MAP()
};

namespace netglass::ui {

// What the program does with each modal dialog once it is shown and before it waits for the
// user; none by default. A hook that ends the dialog (EndDialog) ends it without waiting.
using DialogShownHook = void (*)(CDialog& dialog);
// Installs `hook` (null for none) and returns the one it replaces.
DialogShownHook SetDialogShownHook(DialogShownHook hook);

}  // namespace netglass::ui
