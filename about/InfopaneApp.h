#pragma once
// CInfopaneApp: the about program's application object; it runs the about box and ends.
#include "ui/WinApp.h"

class CInfopaneApp : public CWinApp {
public:
    CInfopaneApp();
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
