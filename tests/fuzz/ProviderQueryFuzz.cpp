// The query texts the Harbormon provider accepts, against a store of one task with three
// polls in a temporary folder:
//
//   input: statement LF task name LF record selection   (a missing part is left out)
//
// A record query answers at most the count its selection names, and a selection that the
// parser accepts names the context's task.
#include "fuzz/FuzzExpect.h"
#include "support/TempFolder.h"
#include "wmi/ComPtr.h"
#include "wmi/HarbormonProvider.h"
#include "wmi/WbemContext.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

using netglass::fuzz::Expect;

namespace {

IWbemServices* Services()
{
    static const netglass::test::TempFolder folder("netglass-fuzz-provider");
    static IWbemServices* services = [] {
        const std::string path = folder.File("harbormon.sqlite3");
        std::string error;
        auto store = CHarbormonStore::Open(path, CHarbormonStore::Mode::ReadWrite, error);
        Expect(store != nullptr && store->AddTask("uplink", {"ifInOctets.1", "ifOutOctets.1"}).empty() &&
               store
                   ->AddRecords("uplink", {{"20240101120000.000000+540", "100,10"},
                                           {"20240101120500.000000+540", "200,20"},
                                           {"20240101121000.000000+540", "300,30"}})
                   .empty());
        IWbemServices* connected = nullptr;
        Expect(CHarbormonProvider::Connect(path, &connected) == WBEM_S_NO_ERROR);
        return connected;
    }();
    return services;
}

std::string_view NextLine(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view statement = NextLine(rest);
    const bool hasTask = !rest.empty();
    const std::string_view task = NextLine(rest);
    const bool hasSelection = !rest.empty();
    const std::string_view selection = NextLine(rest);

    const auto count = CHarbormonProvider::ParseRecordSelection(selection, task);
    Expect(!count || (*count >= 0 && selection.find("[" + std::string(task) + "]") != std::string_view::npos));

    CComPtr<IWbemContext> context;
    context.Attach(CWbemContext::Create());
    Expect(context != nullptr);
    if (hasTask) {
        CComVariant value{task};
        context->SetValue(u"TaskName", 0, &value);
    }
    if (hasSelection) {
        CComVariant value{selection};
        context->SetValue(u"QueryString", 0, &value);
    }
    CComPtr<IEnumWbemClassObject> items;
    const HRESULT hr = Services()->ExecQuery(CComBSTR(std::string_view("WQL")), CComBSTR(statement),
                                             WBEM_FLAG_FORWARD_ONLY, context, &items);
    if (FAILED(hr)) {
        Expect(items == nullptr);
        return 0;
    }
    Expect(items != nullptr);
    std::int64_t returned = 0;
    while (true) {
        IWbemClassObject* object = nullptr;
        ULONG n = 0;
        if (FAILED(items->Next(WBEM_INFINITE, 1, &object, &n)) || n == 0)
            break;
        object->Release();
        ++returned;
    }
    // One task, or at most the three polls the selection may ask for.
    Expect(returned <= 3);
    return 0;
}
