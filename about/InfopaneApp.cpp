#include "about/InfopaneApp.h"

#include "about/InfopaneDlg.h"

BEGIN_MESSAGE_MAP(CInfopaneApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CInfopaneApp::CInfopaneApp() : CWinApp(nullptr) {}

BOOL CInfopaneApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();
    CInfopaneDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog is gone with this frame; the program ends here.
    m_pMainWnd = nullptr;
    return FALSE;
}
