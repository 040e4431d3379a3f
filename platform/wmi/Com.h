#pragma once
// The COM calls of this layer: per-thread initialisation, process security, creating the
// built-in classes, and the security settings of an interface.
//
// Every thread may use COM objects whether or not it called CoInitialize: the process acts as
// one free-threaded apartment, which is what a web server's request threads rely on. Objects
// are in-process and count their references atomically.
#include "wmi/Bstr.h"
#include "wmi/Guid.h"
#include "wmi/HResult.h"
#include "wmi/Unknown.h"

using PSECURITY_DESCRIPTOR = void*;
using RPC_AUTH_IDENTITY_HANDLE = void*;
struct SOLE_AUTHENTICATION_SERVICE;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_ALL = 0x17;

constexpr DWORD RPC_C_AUTHN_NONE = 0;
constexpr DWORD RPC_C_AUTHN_WINNT = 10;
constexpr DWORD RPC_C_AUTHN_DEFAULT = 0xFFFFFFFF;
constexpr DWORD RPC_C_AUTHZ_NONE = 0;
constexpr DWORD RPC_C_AUTHZ_DEFAULT = 0xFFFFFFFF;
constexpr DWORD RPC_C_AUTHN_LEVEL_DEFAULT = 0;
constexpr DWORD RPC_C_AUTHN_LEVEL_NONE = 1;
constexpr DWORD RPC_C_AUTHN_LEVEL_CONNECT = 2;
constexpr DWORD RPC_C_AUTHN_LEVEL_CALL = 3;
constexpr DWORD RPC_C_AUTHN_LEVEL_PKT_PRIVACY = 6;
constexpr DWORD RPC_C_IMP_LEVEL_DEFAULT = 0;
constexpr DWORD RPC_C_IMP_LEVEL_ANONYMOUS = 1;
constexpr DWORD RPC_C_IMP_LEVEL_IDENTIFY = 2;
constexpr DWORD RPC_C_IMP_LEVEL_IMPERSONATE = 3;
constexpr DWORD RPC_C_IMP_LEVEL_DELEGATE = 4;
constexpr DWORD EOAC_NONE = 0;

// Joins the calling thread to COM: S_OK the first time, S_FALSE when it already was.
HRESULT CoInitialize(LPVOID reserved);
// Undoes one CoInitialize of the calling thread.
void CoUninitialize();

// Sets the process's default security once: S_OK, or RPC_E_TOO_LATE when it was already set;
// E_INVALIDARG for an authentication or impersonation level outside the defined ones.
HRESULT CoInitializeSecurity(PSECURITY_DESCRIPTOR securityDescriptor, LONG authServiceCount,
                             SOLE_AUTHENTICATION_SERVICE* authServices, void* reserved1, DWORD authnLevel,
                             DWORD impLevel, void* authList, DWORD capabilities, void* reserved3);

// Creates an object of a built-in class (the management locator and context) and stores its
// interface riid in *ppv. REGDB_E_CLASSNOTREG for an unknown class or a context without
// CLSCTX_INPROC_SERVER; CLASS_E_NOAGGREGATION with an outer object; E_NOINTERFACE when the
// class lacks riid; E_POINTER for a null ppv.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD clsContext, REFIID riid, LPVOID* ppv);

// Sets the security an interface uses for its calls. E_INVALIDARG for a null interface or an
// undefined service or level; E_NOINTERFACE when the object takes no security settings.
HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD authnService, DWORD authzService, OLECHAR* serverPrincipal,
                          DWORD authnLevel, DWORD impLevel, RPC_AUTH_IDENTITY_HANDLE authInfo, DWORD capabilities);

// The interface by which an object takes the security settings of CoSetProxyBlanket.
struct IClientSecurity : IUnknown {
    static constexpr IID kIid = {0x0000013D, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    virtual HRESULT SetBlanket(IUnknown* proxy, DWORD authnService, DWORD authzService, OLECHAR* serverPrincipal,
                               DWORD authnLevel, DWORD impLevel, RPC_AUTH_IDENTITY_HANDLE authInfo,
                               DWORD capabilities) = 0;

protected:
    ~IClientSecurity() = default;
};
inline constexpr IID IID_IClientSecurity = IClientSecurity::kIid;

// The settings one interface was given, for objects that keep them.
struct CProxyBlanket {
    DWORD authnService = RPC_C_AUTHN_DEFAULT;
    DWORD authzService = RPC_C_AUTHZ_DEFAULT;
    DWORD authnLevel = RPC_C_AUTHN_LEVEL_DEFAULT;
    DWORD impLevel = RPC_C_IMP_LEVEL_DEFAULT;
    DWORD capabilities = EOAC_NONE;
};
