// Archive loading: the chart's whole archive and each serialisable class on its own. The first
// byte picks the class, the rest is its archive. Whatever loads cleanly must write back bytes
// that load again and write back the very same bytes; whatever fails must fail with one of
// the platform's exceptions and leave an object that can still be walked and destroyed.
#include "chart/data/Graph.h"
#include "core/Exception.h"
#include "fuzz/FuzzArchive.h"
#include "fuzz/FuzzExpect.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using netglass::fuzz::Expect;
using netglass::fuzz::Load;
using netglass::fuzz::Store;

namespace {

std::unique_ptr<CObject> Make(const CRuntimeClass* cls)
{
    std::unique_ptr<CObject> object(cls->CreateObject());
    Expect(object != nullptr);
    return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const CRuntimeClass* cls = netglass::fuzz::PickedClass(data[0]);
    std::unique_ptr<CObject> object = Make(cls);
    if (!Load(*object, {data + 1, size - 1})) {
        // A walk may meet a state the chart reports by its own exception (a dynamic group
        // without items), never a fault.
        if (auto* chart = dynamic_cast<GVGraph*>(object.get())) {
            try {
                chart->GetGrandTotal();
                chart->GetMaxItemCount();
            } catch (CException* e) {
                e->Delete();
            }
        }
        return 0;
    }
    const std::vector<std::uint8_t> written = Store(*object);
    std::unique_ptr<CObject> again = Make(cls);
    Expect(Load(*again, written));
    Expect(Store(*again) == written);
    return 0;
}
