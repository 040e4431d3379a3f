#include "about/InfopaneDlg.h"

#include "core/Module.h"
#include "registry/Registry.h"
#include "setup/reg/CRegistry.h"
#include "setup/reg/regkey.h"
#include "ui/Icon.h"
#include "ui/PaintDC.h"

#include <chrono>

namespace {

// Every string comes from the program's own string table.
tstring Text(UINT id) { return tstring(id, GetModuleHandleA(nullptr)); }

// How long each read of the store waits for another process that holds it, before the about
// box shows what it shows without the package keys: long enough for a hold that is only a
// moment (a log being folded in), short enough that the dialog shows at once.
constexpr std::chrono::milliseconds kStoreWait{250};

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

CInfopaneDlg::ProductInfo CInfopaneDlg::ReadProductInfo()
{
    // Only another process's exclusive hold keeps a reader out of the store, and it may last:
    // the store's own wait of 30 s a call would keep the dialog from showing all that time.
    const netglass::registry::BusyWaitLimit limit(kStoreWait);
    ProductInfo info;
    const tstring packageKey = Text(IDS_PACKAGE_KEY);
    CRegistry packages(HKEY_LOCAL_MACHINE);
    if (!packages.open(packageKey))
        return info;
    const tstring productName = Text(IDS_PRODUCTNAME_VALUE);
    const tstring product = Text(IDS_PRODUCT);
    const tstring mainProduct = Text(IDS_MAIN_PRODUCT);
    const tstring separator = Text(IDS_SEPARATOR);
    bool productFound = false;
    regkey_t subkey;
    for (DWORD index = 0; (!productFound || info.splashPath.empty()) && packages.enumKey(index, subkey); ++index) {
        CRegistry package(packages.key());
        tstring name;
        if (!package.open(subkey.name()) || !package.queryValue(productName, name))
            continue;
        if (!productFound && name == product) {
            productFound = true;
            info.keyPath = tstring(packageKey + separator + subkey.name());
            info.hasVersion = package.queryValue(Text(IDS_VERSION_VALUE), info.version);
        }
        tstring target;
        if (info.splashPath.empty() && name == mainProduct && package.queryValue(Text(IDS_TARGET_VALUE), target))
            info.splashPath = tstring(target + separator + Text(IDS_WEB_FOLDER) + separator + Text(IDS_SPLASH_FILE));
    }
    return info;
}

tstring CInfopaneDlg::GetSplashPath() { return ReadProductInfo().splashPath; }

bool CInfopaneDlg::FindProductKey(tstring& keyPath)
{
    ProductInfo info = ReadProductInfo();
    if (info.keyPath.empty())
        return false;
    keyPath = info.keyPath;
    return true;
}

void CInfopaneDlg::LoadProductInfo()
{
    const ProductInfo info = ReadProductInfo();
    m_bitmap.Create(GetDlgItem(IDC_SPLASH), info.splashPath.c_str());
    const tstring version = info.hasVersion ? info.version : tstring("?");
    const tstring title(Text(IDS_PRODUCT) + Text(IDS_BLANK) + Text(IDS_VER) + version);
    if (CWnd* item = GetDlgItem(IDC_TITLE))
        item->SetWindowText(title.c_str());
    InvalidateRect(nullptr, TRUE);
}
