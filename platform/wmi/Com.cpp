/*
 * Provides the COM entry points for in-process objects: a per-thread initialisation count,
 * process-wide security settings that can be set once, and creation of two built-in classes.
 * CoCreateInstance makes the object and asks it for the requested interface, while
 * CoSetProxyBlanket validates its arguments and passes them to the object's own IClientSecurity.
 */
#include "wmi/Com.h"

#include "wmi/ComPtr.h"
#include "wmi/Wbem.h"
#include "wmi/WbemContext.h"
#include "wmi/WbemLocator.h"

#include <mutex>

namespace {

thread_local int t_initCount = 0;

// DWORD is unsigned, so an upper bound is the whole range check.
bool KnownAuthnLevel(DWORD level) { return level <= RPC_C_AUTHN_LEVEL_PKT_PRIVACY; }
bool KnownImpLevel(DWORD level) { return level <= RPC_C_IMP_LEVEL_DELEGATE; }

bool KnownAuthnService(DWORD service)
{
    switch (service) {
    case RPC_C_AUTHN_NONE:
    case 9 /* negotiate */:
    case RPC_C_AUTHN_WINNT:
    case 16 /* kerberos */:
    case RPC_C_AUTHN_DEFAULT: return true;
    default: return false;
    }
}

// Makes one object of a built-in class, holding one reference, or null.
IUnknown* CreateBuiltIn(REFCLSID rclsid)
{
    if (rclsid == CLSID_WbemLocator)
        return static_cast<IWbemLocator*>(CWbemLocator::Create());
    if (rclsid == CLSID_WbemContext)
        return static_cast<IWbemContext*>(CWbemContext::Create());
    return nullptr;
}

}  // namespace

// Only the call that raises the count from 0 returns S_OK. S_FALSE is a success as well and also
// adds to the count, so it needs its own CoUninitialize.
HRESULT CoInitialize(LPVOID) { return t_initCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize()
{
    // Surplus calls are ignored; a negative count would make a later first CoInitialize return
    // S_FALSE.
    if (t_initCount > 0)
        --t_initCount;
}

HRESULT CoInitializeSecurity(PSECURITY_DESCRIPTOR, LONG, SOLE_AUTHENTICATION_SERVICE*, void*, DWORD authnLevel,
                             DWORD impLevel, void*, DWORD, void*)
{
    static std::mutex mutex;
    static bool set = false;
    // Checked before the flag is touched, so a call with bad levels does not use up the single
    // chance to set them.
    if (!KnownAuthnLevel(authnLevel) || !KnownImpLevel(impLevel))
        return E_INVALIDARG;
    // Testing and setting under one lock lets exactly one of several concurrent callers get S_OK.
    std::lock_guard lock(mutex);
    if (set)
        return RPC_E_TOO_LATE;
    // In-process objects are reached without a transport, so nothing enforces these
    // settings; they are fixed once as the platform requires.
    set = true;
    return S_OK;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD clsContext, REFIID riid, LPVOID* ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    // Other context bits are allowed as long as the in-process one is among them.
    if ((clsContext & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    // Rejecting unknown classes here means that a null from CreateBuiltIn can be reported as lack
    // of memory.
    if (!(rclsid == CLSID_WbemLocator) && !(rclsid == CLSID_WbemContext))
        return REGDB_E_CLASSNOTREG;
    CComPtr<IUnknown> object;
    // Attach takes over the reference the new object already holds, without adding another.
    object.Attach(CreateBuiltIn(rclsid));
    if (!object)
        return E_OUTOFMEMORY;
    // On success the caller holds its own reference. The local one is released on return, so an
    // unsupported interface leaves no object behind.
    return object->QueryInterface(riid, ppv);
}

HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD authnService, DWORD authzService, OLECHAR* serverPrincipal,
                          DWORD authnLevel, DWORD impLevel, RPC_AUTH_IDENTITY_HANDLE authInfo, DWORD capabilities)
{
    if (proxy == nullptr || !KnownAuthnService(authnService) || !KnownAuthnLevel(authnLevel) ||
        !KnownImpLevel(impLevel))
        return E_INVALIDARG;
    // The smart pointer releases the interface after SetBlanket returns, whatever the result.
    CComPtr<IClientSecurity> security;
    const HRESULT hr = proxy->QueryInterface(IID_IClientSecurity, reinterpret_cast<void**>(&security));
    if (FAILED(hr))
        return hr;
    return security->SetBlanket(proxy, authnService, authzService, serverPrincipal, authnLevel, impLevel, authInfo,
                                capabilities);
}
