#include "wmi/WbemLocator.h"

#include "wmi/ProviderRegistry.h"

#include <new>

CWbemLocator* CWbemLocator::Create() { return new (std::nothrow) CWbemLocator(); }

HRESULT CWbemLocator::ConnectServer(const BSTR path, const BSTR, const BSTR, const BSTR, long, const BSTR,
                                    IWbemContext*, IWbemServices** services)
{
    // Providers of this machine need no credentials, locale or authority: every caller is
    // local and they serve the same data to each.
    if (services == nullptr)
        return WBEM_E_INVALID_PARAMETER;
    *services = nullptr;
    if (path == nullptr)
        return WBEM_E_INVALID_PARAMETER;
    return netglass::ConnectWmiProvider(netglass::BstrView(path), services);
}
