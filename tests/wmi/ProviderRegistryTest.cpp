/*
 * Checks how a namespace path leads to a provider. The tests put a counting factory in place with
 * CWmiProviderOverride, connect through a locator made by CoCreateInstance, and compare the result
 * code, the returned pointer and the number of factory calls. An override lasts as long as its
 * object, so the scopes in a test decide which provider answers.
 */
#include "wmi/ProviderRegistry.h"
#include "wmi/ComPtr.h"
#include "wmi/WbemObjectEnum.h"

#include <gtest/gtest.h>

namespace {

// A provider that answers every query with no objects.
class CEmptyProvider : public CUnknownImpl<IWbemServices> {
public:
    HRESULT ExecQuery(const BSTR, const BSTR, long, IWbemContext*, IEnumWbemClassObject** result) override
    {
        *result = CWbemObjectEnum::Create({});
        return WBEM_S_NO_ERROR;
    }
};

// The factory keeps a reference to the caller's counter, so the counter must outlive the override
// that holds the factory. The tests declare the counter first for that reason.
WmiProviderFactory EmptyProvider(int& connections)
{
    return [&connections](IWbemServices** services) {
        ++connections;
        *services = new CEmptyProvider();
        return WBEM_S_NO_ERROR;
    };
}

// A null path is passed on as a null pointer, not as an empty string, so the locator's own check
// for null is what gets tested.
HRESULT Connect(const char16_t* path, CComPtr<IWbemServices>& services)
{
    CComPtr<IWbemLocator> locator;
    EXPECT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                               reinterpret_cast<void**>(&locator)),
              S_OK);
    CComBSTR name(path);
    return locator->ConnectServer(path == nullptr ? nullptr : name.m_str, nullptr, nullptr, nullptr, 0, nullptr,
                                  nullptr, &services);
}

TEST(ProviderRegistry, LocatorConnectsThroughTheProviderOfTheNamespace)
{
    int connections = 0;
    CWmiProviderOverride test(u"\\\\.\\root\\Test\\Plain", EmptyProvider(connections));
    struct Case {
        const char* name;
        const char16_t* path;
        HRESULT expected;
    };
    const Case cases[] = {
        {"as registered", u"\\\\.\\root\\Test\\Plain", WBEM_S_NO_ERROR},
        {"without machine", u"root\\Test\\Plain", WBEM_S_NO_ERROR},
        {"other case and slashes", u"//./ROOT/test/plain", WBEM_S_NO_ERROR},
        // No provider serves a namespace one level up.
        {"parent namespace", u"root\\Test", WBEM_E_INVALID_NAMESPACE},
        {"other machine", u"\\\\elsewhere\\root\\Test\\Plain", WBEM_E_INVALID_NAMESPACE},
        {"null path", nullptr, WBEM_E_INVALID_PARAMETER},
    };
    int expectedConnections = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IWbemServices> services;
        EXPECT_EQ(Connect(c.path, services), c.expected);
        EXPECT_EQ(services.p != nullptr, c.expected == WBEM_S_NO_ERROR);
        // Three of the six paths connect, so the factory must have run three times by the end. A
        // refused path that still reached the factory would raise the count.
        expectedConnections += c.expected == WBEM_S_NO_ERROR ? 1 : 0;
    }
    EXPECT_EQ(connections, expectedConnections);
}

TEST(ProviderRegistry, OverrideRestoresTheProviderItReplaced)
{
    int outer = 0;
    int inner = 0;
    CWmiProviderOverride first(u"root\\Test\\Layered", EmptyProvider(outer));
    {
        // The other spelling names the same namespace, so this override takes the place of the
        // first instead of standing beside it. Leaving the block destroys it and brings the first
        // back.
        CWmiProviderOverride second(u"ROOT\\TEST\\LAYERED", EmptyProvider(inner));
        CComPtr<IWbemServices> services;
        EXPECT_EQ(Connect(u"root\\Test\\Layered", services), WBEM_S_NO_ERROR);
    }
    CComPtr<IWbemServices> services;
    EXPECT_EQ(Connect(u"root\\Test\\Layered", services), WBEM_S_NO_ERROR);
    // One call each: the inner factory served the connection inside the block, the outer one the
    // connection after it.
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

TEST(ProviderRegistry, HarbormonNamespaceIsServedByDefault)
{
    // A store that does not exist: the default provider is found, and refuses to connect.
    setenv("HARBORMON_DB", "/nonexistent/netglass/harbormon.sqlite3", 1);
    CComPtr<IWbemServices> services;
    // The code tells two failures apart: WBEM_E_INVALID_NAMESPACE would mean that no provider was
    // found for the namespace.
    EXPECT_EQ(Connect(kHarbormonNamespace, services), WBEM_E_FAILED);
    EXPECT_EQ(services.p, nullptr);
}

}  // namespace
