#pragma once
// CInfopaneDlg: the about box. It shows the add-on's product name and version from its
// package key in the registry, and the main product's splash bitmap over the placeholder.
#include "about/BitmapCtl.h"
#include "about/InfopaneIds.h"
#include "setup/reg/tstring.h"
#include "ui/Dialog.h"

class CInfopaneDlg : public CDialog {
public:
    enum { IDD = IDD_INFOPANE_DIALOG };

    explicit CInfopaneDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // Minimised, the dialog paints its icon centred; otherwise the default painting.
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    // Puts the bitmap control over the placeholder and the title line into item 1000.
    void LoadProductInfo();
    // The full path below HKEY_LOCAL_MACHINE of the first package key whose ProductName is
    // the add-on's; false (keyPath unchanged) when there is none.
    bool FindProductKey(tstring& keyPath);
    // Target\Web\splash.bmp of the first package key of the main product that has a Target;
    // empty when there is none.
    tstring GetSplashPath();

    const CBitmapCtl& BitmapControl() const { return m_bitmap; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    HICON m_hIcon = nullptr;
    CBitmapCtl m_bitmap;

    DECLARE_MESSAGE_MAP()
};
