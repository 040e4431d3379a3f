#pragma once
// The providers of this machine, one per namespace. The locator's ConnectServer asks the
// provider registered for the namespace for a new connection. The Harbormon namespace is
// served by the Harbormon provider over the store that HARBORMON_DB names, unless another
// provider was registered for it.
#include "wmi/Wbem.h"

#include <functional>
#include <string>
#include <string_view>

// Makes one new connection (with one reference for the caller) or says why it cannot.
using WmiProviderFactory = std::function<HRESULT(IWbemServices** services)>;

inline constexpr char16_t kHarbormonNamespace[] = u"\\\\.\\root\\Quellmark\\Harbormon";

namespace netglass {

// Registers `factory` for the namespace (a null factory removes it) and returns the one it
// replaces.
WmiProviderFactory RegisterWmiProvider(std::u16string_view ns, WmiProviderFactory factory);

// A new connection to the namespace through its provider; WBEM_E_INVALID_NAMESPACE when no
// provider serves it.
HRESULT ConnectWmiProvider(std::u16string_view ns, IWbemServices** services);

// The namespace's key in the registry: "\\.\" or "//./" dropped, '/' read as '\', ASCII letters
// lower-cased.
std::u16string NormalizeNamespace(std::u16string_view ns);

}  // namespace netglass

// Puts a provider in place for a namespace for as long as the object lives, then restores
// the one it replaced.
class CWmiProviderOverride {
public:
    CWmiProviderOverride(std::u16string_view ns, WmiProviderFactory factory);
    ~CWmiProviderOverride();
    CWmiProviderOverride(const CWmiProviderOverride&) = delete;
    CWmiProviderOverride& operator=(const CWmiProviderOverride&) = delete;

private:
    std::u16string m_namespace;
    WmiProviderFactory m_previous;
};
