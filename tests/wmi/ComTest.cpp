/*
 * Checks the COM runtime calls, the smart pointer and the reference counting behind the WMI
 * classes. Tables of arguments go through CoCreateInstance and CoSetProxyBlanket, with the exact
 * result expected for each. The reference tests use an object that adds to a counter when it dies,
 * so a lost or surplus reference shows as a wrong count. Initialisation is tested on a thread of
 * its own because its count belongs to the thread, while the security setting succeeds only once.
 */
#include "wmi/Com.h"
#include "wmi/AfxOleInit.h"
#include "wmi/ComPtr.h"
#include "wmi/UnknownImpl.h"
#include "wmi/Wbem.h"
#include "wmi/WbemObjectEnum.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// An object that counts its destruction, to see references come and go.
class CCounted : public CUnknownImpl<IWbemContext> {
public:
    explicit CCounted(int& deaths) : m_deaths(deaths) {}
    HRESULT SetValue(LPCWSTR, long, VARIANT*) override { return E_NOTIMPL; }
    HRESULT GetValue(LPCWSTR, long, VARIANT*) override { return E_NOTIMPL; }

private:
    // Private, so that the object can end only through its reference count; a stack instance or a
    // plain delete from outside does not compile.
    ~CCounted() override { ++m_deaths; }
    // The counter belongs to the test and must outlive the object, which writes to it while dying.
    int& m_deaths;
};

TEST(Com, CreatesTheBuiltInClasses)
{
    const IID kNoSuchInterface = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    struct Case {
        const char* name;
        CLSID clsid;
        DWORD context;
        IID iid;
        bool outer;
        HRESULT expected;
    };
    const Case cases[] = {
        {"locator", CLSID_WbemLocator, CLSCTX_INPROC_SERVER, IID_IWbemLocator, false, S_OK},
        {"context object", CLSID_WbemContext, CLSCTX_INPROC_SERVER, IID_IWbemContext, false, S_OK},
        {"locator as IUnknown", CLSID_WbemLocator, CLSCTX_ALL, IID_IUnknown, false, S_OK},
        // The locator is not a context object.
        {"wrong interface", CLSID_WbemLocator, CLSCTX_INPROC_SERVER, IID_IWbemContext, false, E_NOINTERFACE},
        {"unknown interface", CLSID_WbemContext, CLSCTX_INPROC_SERVER, kNoSuchInterface, false, E_NOINTERFACE},
        // No class of that id is registered.
        {"unknown class", kNoSuchInterface, CLSCTX_INPROC_SERVER, IID_IUnknown, false, REGDB_E_CLASSNOTREG},
        // Only in-process servers exist here.
        {"out of process", CLSID_WbemLocator, CLSCTX_LOCAL_SERVER, IID_IWbemLocator, false, REGDB_E_CLASSNOTREG},
        // Neither class can be aggregated.
        {"with outer object", CLSID_WbemLocator, CLSCTX_INPROC_SERVER, IID_IWbemLocator, true, CLASS_E_NOAGGREGATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IUnknown> outer;
        if (c.outer) {
            ASSERT_EQ(CoCreateInstance(CLSID_WbemContext, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                       reinterpret_cast<void**>(&outer)),
                      S_OK);
        }
        // Starts as a non-null value that is never dereferenced, so the check for null after a
        // refusal proves that the call itself cleared the output.
        IUnknown* object = reinterpret_cast<IUnknown*>(0x1);
        EXPECT_EQ(CoCreateInstance(c.clsid, outer, c.context, c.iid, reinterpret_cast<void**>(&object)), c.expected);
        if (c.expected == S_OK) {
            ASSERT_NE(object, nullptr);
            // A count of 0 shows that the caller got the only reference; a surplus one would give
            // 1 or more.
            EXPECT_EQ(object->Release(), 0u);
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }
    EXPECT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator, nullptr), E_POINTER);
}

TEST(Com, SmartPointerGivesEveryReferenceBack)
{
    int deaths = 0;
    {
        CComPtr<IWbemContext> a;
        // Attach takes over the reference the new object starts with; a plain assignment would add
        // a second one and the object would never die.
        a.Attach(new CCounted(deaths));
        CComPtr<IWbemContext> b = a;
        CComPtr<IWbemContext> c;
        c = b;
        CComPtr<IUnknown> unknown;
        EXPECT_EQ(a.QueryInterface(&unknown), S_OK);
        CComPtr<IWbemContext> moved = std::move(b);
        EXPECT_EQ(b.p, nullptr);
        a.Release();
        // Taking the address for a new result gives the old reference back first.
        IWbemContext** slot = &c;
        EXPECT_EQ(*slot, nullptr);
        // Four references existed after the QueryInterface call: a, b, c and unknown. The move
        // only passed b's on, the release dropped a's and taking the address dropped c's, so
        // unknown and moved still keep the object alive.
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(Com, ReferencesCountAcrossThreads)
{
    int deaths = 0;
    CComPtr<IWbemContext> shared;
    shared.Attach(new CCounted(deaths));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared] {
            // Each round adds one reference and drops it. Four threads make 40,000 such pairs, and
            // an update lost between threads would leave the count off, ending the object too
            // early or never.
            for (int i = 0; i < 10000; ++i) {
                CComPtr<IWbemContext> copy = shared;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(deaths, 0);
    shared.Release();
    EXPECT_EQ(deaths, 1);
}

TEST(Com, ProxyBlanketReachesObjectsThatTakeIt)
{
    CComPtr<IEnumWbemClassObject> items;
    items.Attach(CWbemObjectEnum::Create({}));
    CComPtr<IWbemContext> context;
    ASSERT_EQ(CoCreateInstance(CLSID_WbemContext, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemContext,
                               reinterpret_cast<void**>(&context)),
              S_OK);
    struct Case {
        const char* name;
        IUnknown* target;
        DWORD service;
        DWORD level;
        DWORD impersonation;
        HRESULT expected;
    };
    const Case cases[] = {
        {"enumerator", items, RPC_C_AUTHN_WINNT, RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, S_OK},
        // A context object is not a proxy and takes no security settings.
        {"context object", context, RPC_C_AUTHN_WINNT, RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE,
         E_NOINTERFACE},
        {"no object", nullptr, RPC_C_AUTHN_WINNT, RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, E_INVALIDARG},
        // 77 is no authentication service.
        {"unknown service", items, 77, RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, E_INVALIDARG},
        // Levels stop at 6 and impersonation at 4.
        {"unknown level", items, RPC_C_AUTHN_WINNT, 7, RPC_C_IMP_LEVEL_IMPERSONATE, E_INVALIDARG},
        {"unknown impersonation", items, RPC_C_AUTHN_WINNT, RPC_C_AUTHN_LEVEL_CALL, 5, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CoSetProxyBlanket(c.target, c.service, RPC_C_AUTHZ_NONE, nullptr, c.level, c.impersonation, nullptr,
                                    EOAC_NONE),
                  c.expected);
    }
    // The enumerator came from CWbemObjectEnum::Create, which makes the downcast valid. The
    // refused cases ran after the accepted one, so these values also show that 77, 7 and 5 did not
    // replace the stored settings.
    const CProxyBlanket blanket = static_cast<CWbemObjectEnum*>(items.p)->Blanket();
    EXPECT_EQ(blanket.authnService, RPC_C_AUTHN_WINNT);
    EXPECT_EQ(blanket.authnLevel, RPC_C_AUTHN_LEVEL_CALL);
    EXPECT_EQ(blanket.impLevel, RPC_C_IMP_LEVEL_IMPERSONATE);
}

TEST(Com, InitialisationCountsPerThreadAndSecurityIsSetOnce)
{
    std::thread([] {
        // The two CoInitialize calls and AfxOleInit count three entries, and three CoUninitialize
        // calls take them back. S_OK rather than S_FALSE afterwards shows the count at zero again.
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
        EXPECT_TRUE(AfxOleInit());
        CoUninitialize();
        CoUninitialize();
        CoUninitialize();
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        CoUninitialize();
    }).join();
    // Level 9 is out of range, and a refused call does not use up the one chance: the next call
    // still gets S_OK, and the one after that comes too late.
    EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, 9, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE,
                                   nullptr),
              E_INVALIDARG);
    EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE, RPC_C_IMP_LEVEL_IMPERSONATE,
                                   nullptr, EOAC_NONE, nullptr),
              S_OK);
    EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE, RPC_C_IMP_LEVEL_IMPERSONATE,
                                   nullptr, EOAC_NONE, nullptr),
              RPC_E_TOO_LATE);
}

}  // namespace
