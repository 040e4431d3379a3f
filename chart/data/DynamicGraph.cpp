/*
 * Maps the chart's pushes, totals, ranges and texts onto groups that keep their values in the
 * cells of one buffer item. Pushes and the group total reach the buffer through BufferOf, which
 * raises an exception when there is none; the queries over the whole chart walk m_groups and check
 * the buffers themselves. Cells are visited up to the capacity, so unwritten ones take part.
 * Nothing here creates a group or a buffer, so both must be in place before the first push.
 */
#include "chart/data/DynamicGraph.h"

#include "chart/data/GraphDynamicData.h"
#include "chart/data/GraphException.h"
#include "core/Archive.h"
#include "core/Numeric.h"

#include <algorithm>

IMPLEMENT_SERIAL(GVDynamicGraph, GVGraph, VERSIONABLE_SCHEMA | 0)

namespace {

constexpr int kNoTextImport = 0;
constexpr int kNotDynamic = 1;

}  // namespace

GVGraphDynamicData* GVDynamicGraph::BufferOf(int group)
{
    // A missing group is not made here: an empty group would leave every later count and
    // range of the chart failing for want of a buffer.
    if (group < 0 || group >= GetGroupCount())
        ThrowGraphException(GVGraphException::kNoBuffer);
    // The number is in range here, yet GetGroup still raises kNoSuchGroup for a hidden group while
    // the chart draws, so callers can meet that code besides kNoBuffer.
    GVGraphDynamicData* buffer = GetGroup(group, FALSE)->GetBuffer();
    if (buffer == nullptr)
        ThrowGraphException(GVGraphException::kNoBuffer);
    return buffer;
}

void GVDynamicGraph::ParseText(LPCSTR) { ThrowGraphException(kNoTextImport); }

void GVDynamicGraph::PushValue(int, int group, double v) { BufferOf(group)->SetValue(v); }

int GVDynamicGraph::PushInt(int, int group, int v) { return BufferOf(group)->PushInt(v); }

int GVDynamicGraph::PushByte(int, int group, int v) { return BufferOf(group)->PushByte(v); }

void GVDynamicGraph::SetItemText(int, int group, LPCSTR text) { BufferOf(group)->SetAnnotation(text, FALSE, 1); }

double GVDynamicGraph::GetGroupTotal(int group)
{
    if (group == -1)
        group = m_currentGroup;
    // Tested ahead of BufferOf, which would throw: a missing group totals 0.0, and so does -1 when
    // m_currentGroup itself is out of range.
    if (group < 0 || group >= GetGroupCount())
        return 0.0;
    GVGraphDynamicData* buffer = BufferOf(group);
    double sum = 0.0;
    for (unsigned cell = 0; cell < buffer->GetCapacity(); ++cell)
        sum += buffer->GetCellValue(cell);
    buffer->ResetReadPosition();
    return sum;
}

int GVDynamicGraph::GetMaxItemCount()
{
    unsigned most = 0;
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;) {
        GVGraphDynamicData* buffer = static_cast<GVGraphDataList*>(m_groups.GetNext(pos))->GetBuffer();
        if (buffer == nullptr)
            ThrowGraphException(GVGraphException::kNoBuffer);
        most = std::max(most, buffer->GetCapacity());
    }
    // Capacities are unsigned and the result is an int; a plain cast of a very large one could
    // come out negative.
    return netglass::ClampToInt(most);
}

CScale GVDynamicGraph::GetDataRange(CScale* out, BOOL bHiLo)
{
    CScale range;
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;) {
        auto* group = static_cast<GVGraphDataList*>(m_groups.GetNext(pos));
        GVGraphDynamicData* buffer = group->GetBuffer();
        if (buffer == nullptr || !group->IsDynamic())
            ThrowGraphException(kNotDynamic);
        for (unsigned cell = 0; cell < buffer->GetCapacity(); ++cell) {
            if (bHiLo) {
                const CScale own = buffer->GetCellRange(cell);
                range.Update(own.m_max);
                range.Update(own.m_min);
            } else {
                range.Update(buffer->GetCellValue(cell));
            }
        }
    }
    if (out != nullptr)
        *out = range;
    return range;
}

CString& GVDynamicGraph::GetItemAnnotation(int group, int, int id)
{
    if (group >= 0 && group < GetGroupCount()) {
        if (GVGraphDynamicData* buffer = GetGroup(group, FALSE)->GetBuffer())
            return buffer->GetAnnotation(id);
    }
    // The member is handed out by reference, so a caller may have written into it; it is emptied
    // again before it serves as the empty answer.
    m_emptyText.Empty();
    return m_emptyText;
}
