#pragma once
// CWbemObjectEnum: a forward-only enumerator over objects that a provider gathered when it
// ran the query; Next hands them out in batches. Calls on one enumerator from several
// threads are serialised.
#include "wmi/ComPtr.h"
#include "wmi/UnknownImpl.h"
#include "wmi/Wbem.h"

#include <mutex>
#include <vector>

class CWbemObjectEnum : public CUnknownImpl<IEnumWbemClassObject, IClientSecurity> {
public:
    // A new enumerator over `objects`, holding one reference.
    [[nodiscard]] static CWbemObjectEnum* Create(std::vector<CComPtr<IWbemClassObject>> objects);

    HRESULT Next(long timeout, ULONG count, IWbemClassObject** objects, ULONG* returned) override;
    HRESULT SetBlanket(IUnknown* proxy, DWORD authnService, DWORD authzService, OLECHAR* serverPrincipal,
                       DWORD authnLevel, DWORD impLevel, RPC_AUTH_IDENTITY_HANDLE authInfo,
                       DWORD capabilities) override;

    CProxyBlanket Blanket() const;

private:
    explicit CWbemObjectEnum(std::vector<CComPtr<IWbemClassObject>> objects);
    ~CWbemObjectEnum() override = default;

    mutable std::mutex m_mutex;
    std::vector<CComPtr<IWbemClassObject>> m_objects;
    std::size_t m_next = 0;
    CProxyBlanket m_blanket;
};
