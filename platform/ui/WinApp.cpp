#include "ui/WinApp.h"

#include "ui/Dialog.h"
#include "ui/FontAliases.h"
#include "ui/Icon.h"
#include "ui/MessageBoxDialog.h"
#include "ui/Screenshot.h"
#include "ui/Wnd.h"

#include <gtk/gtk.h>

#include <cstdio>

namespace {
CWinApp* g_app = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName) { g_app = this; }

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    // The loop ends when the main window goes away; a program without one has nothing to run.
    while (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr)
        gtk_main_iteration();
    return ExitInstance();
}

int CWinApp::ExitInstance() { return netglass::ui::ExitFailure() ? 1 : 0; }

HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIconResource(nIDResource); }

BOOL CWinApp::Enable3dControls() { return TRUE; }

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() { return g_app; }

void AfxEnableControlContainer() {}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fprintf(stderr, "no application object\n");
        return 1;
    }
    netglass::ui::SetProgramName(argc > 0 ? argv[0] : nullptr);
    if (app->m_pszExeName == nullptr)
        app->m_pszExeName = argc > 0 && argv[0] != nullptr ? g_path_get_basename(argv[0]) : "program";
    if (app->m_pszAppName == nullptr)
        app->m_pszAppName = app->m_pszExeName;

    netglass::ui::LoadFontAliases();
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "%s: cannot open the display\n", app->m_pszExeName);
        return 1;
    }
    // A screenshot run has no user: each dialog is painted and ends at once, and a message
    // box's texts go to standard error.
    if (netglass::ui::ScreenshotPath().empty())
        AfxSetMessageBoxHook(&netglass::ui::ShowMessageBoxDialog);
    else
        netglass::ui::SetDialogShownHook(&netglass::ui::PaintDialogAndEnd);

    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker: fontconfig keeps its configuration (and what the toolkit loaded
// into it), and the toolkit's accessibility bridge its bus connection, until the process
// ends, by design; neither is a leak of ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libatk-bridge-2.0.so\nleak:libdbus-1.so\n";
}
#endif
