// libgraphlet.so: the library's static objects and its three entry points. No exception
// leaves an entry point.
#include "web/GraphletApp.h"
#include "web/GraphletExtension.h"

#include <mutex>

namespace {

// Built in this order when the library loads (the command map needs no construction), and
// destroyed in the reverse order when it is unloaded.
CGraphletApp theApp;
CGraphletExtension theExtension;

std::once_flag g_startOnce;
BOOL g_started = FALSE;

}  // namespace

#define GRAPHLET_EXPORT extern "C" __attribute__((visibility("default")))

GRAPHLET_EXPORT BOOL GetExtensionVersion(HSE_VERSION_INFO* pVer)
{
    try {
        std::call_once(g_startOnce, [] { g_started = theApp.InitInstance(); });
        if (!g_started || pVer == nullptr)
            return FALSE;
        return theExtension.GetExtensionVersion(pVer);
    } catch (...) {
        return FALSE;
    }
}

GRAPHLET_EXPORT DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* pECB)
{
    try {
        return theExtension.HttpExtensionProc(pECB);
    } catch (...) {
        return HSE_STATUS_ERROR;
    }
}

GRAPHLET_EXPORT BOOL TerminateExtension(DWORD dwFlags)
{
    try {
        return theExtension.TerminateExtension(dwFlags);
    } catch (...) {
        return FALSE;
    }
}
