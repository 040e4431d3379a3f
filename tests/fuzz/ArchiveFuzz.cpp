// Archive loading: the chart's whole archive and each serialisable class on its own. The first
// byte picks the class, the rest is its archive. Whatever loads cleanly must write back bytes
// that load again and write back the very same bytes; whatever fails must fail with one of
// the platform's exceptions and leave an object that can still be walked and destroyed.
#include "chart/components/GraphBackground.h"
#include "chart/components/GraphComponent.h"
#include "chart/components/GraphRect.h"
#include "chart/compound/AxisManager.h"
#include "chart/compound/CompoundComponent.h"
#include "chart/compound/CompoundDisplay.h"
#include "chart/data/DynamicGraph.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphAnnotation.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "chart/data/GraphDynamicData.h"
#include "chart/data/GraphStyle.h"
#include "chart/data/Scale.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/display/Legend.h"
#include "chart/scales/DateScale.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/GroupScale.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/LogScale.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabel.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/GraphTitle.h"
#include "core/Archive.h"
#include "core/Exception.h"
#include "core/MemFile.h"
#include "core/StringList.h"
#include "fuzz/FuzzArchive.h"
#include "fuzz/FuzzExpect.h"

#include <cstdint>
#include <memory>
#include <vector>

using netglass::fuzz::Expect;
using netglass::fuzz::Store;

namespace {

// Naming each class here also links its registration in, so the archive can make it.
CRuntimeClass* const kClasses[] = {
    RUNTIME_CLASS(GVGraph),
    RUNTIME_CLASS(GVGraphStyle),
    RUNTIME_CLASS(GVGraphData),
    RUNTIME_CLASS(GVGraphDataList),
    RUNTIME_CLASS(GVGraphAnnotation),
    RUNTIME_CLASS(GVGraphAnnotationList),
    RUNTIME_CLASS(CScale),
    RUNTIME_CLASS(GVGraphRect),
    RUNTIME_CLASS(GVGraphComponent),
    RUNTIME_CLASS(GVGraphBackground),
    RUNTIME_CLASS(GVGraphTitle),
    RUNTIME_CLASS(GVGraphLabel),
    RUNTIME_CLASS(GVGraphLabelBlock),
    RUNTIME_CLASS(GVGraphLegend),
    RUNTIME_CLASS(GVGraphDisplay),
    RUNTIME_CLASS(GVGDecimalScale),
    RUNTIME_CLASS(GVGDateScale),
    RUNTIME_CLASS(GVGLogScale),
    RUNTIME_CLASS(GVGIndexScale),
    RUNTIME_CLASS(GVGGroupScale),
    RUNTIME_CLASS(GVGTickMarks),
    RUNTIME_CLASS(GVGGridLines),
    RUNTIME_CLASS(CStringList),
    RUNTIME_CLASS(GVDynamicGraph),
    RUNTIME_CLASS(GVGraphDynamicData),
    RUNTIME_CLASS(GVGDataWatcher),
    RUNTIME_CLASS(GVGCompoundComponent),
    RUNTIME_CLASS(GVGAxisManager),
    RUNTIME_CLASS(GVGCompoundDisplay),
};

// Loads bytes into object; false when the load raised one of the platform's exceptions.
bool Load(CObject& object, const std::uint8_t* data, std::size_t size)
{
    CMemFile file;
    file.Write(data, static_cast<UINT>(size));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        ar.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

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
    const CRuntimeClass* cls = kClasses[data[0] % std::size(kClasses)];
    std::unique_ptr<CObject> object = Make(cls);
    if (!Load(*object, data + 1, size - 1)) {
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
    Expect(Load(*again, written.data(), written.size()));
    Expect(Store(*again) == written);
    return 0;
}
