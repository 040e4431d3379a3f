/*
 * Keeps one process-wide table, guarded by a mutex, from normalised namespace to the factory that
 * makes its connections. Registering swaps an entry and hands back the old factory, which an
 * override object holds and puts back when it ends. Connecting looks the factory up under the
 * lock, then calls it.
 */
#include "wmi/ProviderRegistry.h"

#include "wmi/HarbormonProvider.h"
#include "wmi/HarbormonStore.h"

#include <map>
#include <mutex>

namespace netglass {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::u16string, WmiProviderFactory> providers;

    Registry()
    {
        providers[NormalizeNamespace(kHarbormonNamespace)] = [](IWbemServices** services) {
            return CHarbormonProvider::Connect(CHarbormonStore::DefaultPath(), services);
        };
    }
};

Registry& TheRegistry()
{
    // Built on first use, so static initialisers elsewhere can register before main.
    static Registry registry;
    return registry;
}

}  // namespace

std::u16string NormalizeNamespace(std::u16string_view ns)
{
    std::u16string key(ns);
    // Slashes turn before the prefix test, so "//./ROOT/A" becomes "\\.\root\a" and then "root\a".
    for (char16_t& c : key) {
        if (c == u'/')
            c = u'\\';
        else if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    if (key.starts_with(u"\\\\.\\"))
        key.erase(0, 4);
    return key;
}

WmiProviderFactory RegisterWmiProvider(std::u16string_view ns, WmiProviderFactory factory)
{
    Registry& registry = TheRegistry();
    const std::u16string key = NormalizeNamespace(ns);
    std::lock_guard lock(registry.mutex);
    WmiProviderFactory previous;
    auto it = registry.providers.find(key);
    if (it != registry.providers.end()) {
        previous = std::move(it->second);
        // emplace leaves an existing key alone, so the old entry must go first.
        registry.providers.erase(it);
    }
    if (factory)
        registry.providers.emplace(key, std::move(factory));
    return previous;
}

HRESULT ConnectWmiProvider(std::u16string_view ns, IWbemServices** services)
{
    if (services == nullptr)
        return WBEM_E_INVALID_PARAMETER;
    *services = nullptr;
    WmiProviderFactory factory;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.providers.find(NormalizeNamespace(ns));
        if (it == registry.providers.end())
            return WBEM_E_INVALID_NAMESPACE;
        // A copy, so replacing the entry meanwhile cannot destroy the factory being called.
        factory = it->second;
    }
    // The factory runs outside the lock: opening a store may take a while, and other
    // requests connect at the same time.
    return factory(services);
}

}  // namespace netglass

CWmiProviderOverride::CWmiProviderOverride(std::u16string_view ns, WmiProviderFactory factory)
    : m_namespace(ns), m_previous(netglass::RegisterWmiProvider(ns, std::move(factory)))
{
}

// An empty m_previous removes the entry. Overrides of one namespace must end in reverse order, or
// an outdated factory is put back.
CWmiProviderOverride::~CWmiProviderOverride()
{
    (void)netglass::RegisterWmiProvider(m_namespace, std::move(m_previous));
}
