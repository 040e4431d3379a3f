#include "about/InfopaneDlg.h"

#include "core/Module.h"
#include "registry/Registry.h"
#include "setup/reg/CRegistry.h"
#include "setup/reg/regkey.h"
#include "ui/Icon.h"
#include "ui/PaintDC.h"

namespace {

// Every string comes from the program's own string table.
tstring Text(UINT id) { return tstring(id, GetModuleHandleA(nullptr)); }

}  // namespace

BEGIN_MESSAGE_MAP(CInfopaneDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CInfopaneDlg::CInfopaneDlg(CWnd* pParent) : CDialog(IDD, pParent), m_hIcon(LoadIconResource(IDR_MAINFRAME)) {}

void CInfopaneDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CInfopaneDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    LoadProductInfo();
    return TRUE;
}

void CInfopaneDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HCURSOR CInfopaneDlg::OnQueryDragIcon()
{
    // The platform hands the icon out as a cursor; both are pictures of the same kind.
    return reinterpret_cast<HCURSOR>(m_hIcon);
}

tstring CInfopaneDlg::GetSplashPath()
{
    CRegistry packages(HKEY_LOCAL_MACHINE);
    if (!packages.open(Text(IDS_PACKAGE_KEY)))
        return tstring();
    const tstring productName = Text(IDS_PRODUCTNAME_VALUE);
    const tstring mainProduct = Text(IDS_MAIN_PRODUCT);
    const tstring targetName = Text(IDS_TARGET_VALUE);
    regkey_t subkey;
    for (DWORD index = 0; packages.enumKey(index, subkey); ++index) {
        CRegistry package(packages.key());
        package.open(subkey.name());
        tstring name;
        tstring target;
        if (package.queryValue(productName, name) && name == mainProduct && package.queryValue(targetName, target)) {
            const tstring separator = Text(IDS_SEPARATOR);
            return tstring(target + separator + Text(IDS_WEB_FOLDER) + separator + Text(IDS_SPLASH_FILE));
        }
    }
    return tstring();
}

bool CInfopaneDlg::FindProductKey(tstring& keyPath)
{
    const tstring packageKey = Text(IDS_PACKAGE_KEY);
    CRegistry packages(HKEY_LOCAL_MACHINE);
    if (!packages.open(packageKey))
        return false;
    const tstring productName = Text(IDS_PRODUCTNAME_VALUE);
    const tstring product = Text(IDS_PRODUCT);
    regkey_t subkey;
    for (DWORD index = 0; packages.enumKey(index, subkey); ++index) {
        CRegistry package(packages.key());
        package.open(subkey.name());
        tstring name;
        if (package.queryValue(productName, name) && name == product) {
            keyPath = tstring(packageKey + Text(IDS_SEPARATOR) + subkey.name());
            return true;
        }
    }
    return false;
}

void CInfopaneDlg::LoadProductInfo()
{
    CWnd* placeholder = GetDlgItem(IDC_SPLASH);
    const tstring splash = GetSplashPath();
    m_bitmap.Create(placeholder, splash.c_str());

    tstring keyPath;
    FindProductKey(keyPath);
    CRegistry package(HKEY_LOCAL_MACHINE);
    package.open(keyPath);
    tstring version;
    if (!package.queryValue(Text(IDS_VERSION_VALUE), version))
        version = "?";
    tstring product;
    if (!package.queryValue(Text(IDS_PRODUCTNAME_VALUE), product))
        product = Text(IDS_PRODUCT);
    const tstring title(product + Text(IDS_BLANK) + Text(IDS_VER) + version);
    if (CWnd* item = GetDlgItem(IDC_TITLE))
        item->SetWindowText(title.c_str());
    InvalidateRect(nullptr, TRUE);
}
