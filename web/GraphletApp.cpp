/*
 * Starts OLE and stops if that fails; COM security comes last because it needs COM already
 * initialized on the thread.
 */
#include "web/GraphletApp.h"

#include "wmi/AfxOleInit.h"
#include "wmi/Com.h"

BOOL CGraphletApp::InitInstance()
{
    if (!AfxOleInit())
        return FALSE;
    InitComSecurity();
    return TRUE;
}

BOOL CGraphletApp::InitComSecurity()
{
    CoInitialize(nullptr);
    CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr,
                         EOAC_NONE, nullptr);
    return TRUE;
}
