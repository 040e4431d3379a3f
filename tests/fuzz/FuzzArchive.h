#pragma once
// Archives for the targets that read them: the classes an input's first byte picks from, an
// object loaded from bytes, and an object's archive record as bytes, for targets that compare
// what is written.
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

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace netglass::fuzz {

// The classes an archive input's first byte picks from (modulo their count). Naming each class
// here also links its registration in, so the archive can make it. The order is the inputs'
// format: a class keeps its place.
inline CRuntimeClass* const kArchiveClasses[] = {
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

// The class an input picks with its first byte.
inline const CRuntimeClass* PickedClass(std::uint8_t first)
{
    return kArchiveClasses[first % std::size(kArchiveClasses)];
}

// The first byte that picks cls; 0 for a class not in the table.
inline std::uint8_t FirstByteOf(const CRuntimeClass* cls)
{
    for (std::size_t i = 0; i < std::size(kArchiveClasses); ++i)
        if (kArchiveClasses[i] == cls)
            return static_cast<std::uint8_t>(i);
    return 0;
}

// Loads bytes into object; false when the load raised one of the platform's exceptions.
inline bool Load(CObject& object, std::span<const std::uint8_t> bytes)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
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

inline std::vector<std::uint8_t> Store(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

}  // namespace netglass::fuzz
