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

    // What the package keys tell the about box, read in one walk of them.
    struct ProductInfo {
        tstring keyPath;  // the add-on's package key below HKEY_LOCAL_MACHINE; empty when none
        bool hasVersion = false;
        tstring version;     // the add-on key's Version, when it has one
        tstring splashPath;  // empty when no main-product key has a Target
    };
    // Walks the package keys once, until both the add-on's key and the main product's Target
    // are found. Each call waits only briefly for a store that another process holds, and the
    // walk ends at the first call that fails, so a held store reads as one without package
    // keys rather than keeping the dialog from showing.
    ProductInfo ReadProductInfo();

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
