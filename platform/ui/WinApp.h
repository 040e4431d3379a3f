#pragma once
// CWinApp: the program's one application object. The program defines one static instance;
// its main function calls AfxWinMain, which opens the display, calls InitInstance and, when
// that returns TRUE, runs the message loop until the main window ends.
#include "ui/CmdTarget.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // Becomes the application object (there is one); a null name is taken from the program.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // Runs the message loop until the main window is destroyed; returns ExitInstance().
    virtual int Run();
    // The program's exit status.
    virtual int ExitInstance();

    // The icon resource of this module, or null.
    HICON LoadIcon(UINT nIDResource) const;
    // Controls always have the toolkit's three-dimensional look here; kept for the calls of
    // the programs, returns TRUE.
    BOOL Enable3dControls();

    // Shows help for the application. No help file is installed with the programs, so there
    // is nothing to open and the command is answered without effect.
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The application object, or null when the program has none.
CWinApp* AfxGetApp();

// Containers of embedded controls need no setup here; kept for the calls of the programs.
void AfxEnableControlContainer();

// The program's start: opens the display, installs the message box that the user sees and
// runs the application object. Returns the exit status: ExitInstance's, 1 when the display
// cannot be opened or there is no application object.
int AfxWinMain(int argc, char** argv);
