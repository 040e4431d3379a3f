#pragma once
// CGraphletApp: the library's start-up. The host asks for the extension's version first, so
// the start-up runs then, once, on the thread that loads the library: OLE, then COM with its
// security; the library refuses to load when OLE cannot start.
#include "core/WinTypes.h"

class CGraphletApp {
public:
    // OLE for the loading thread, then InitComSecurity; FALSE when OLE cannot start.
    BOOL InitInstance();
    // COM for this thread with no authentication and impersonation; the results are not
    // looked at, as a failure here leaves the library usable. TRUE.
    BOOL InitComSecurity();
};
