/*
 * Resolves the group's list once in the constructor, so At only has to step a kept list position
 * forward, one node for each further index.
 */
#include "chart/data/GraphDataWalk.h"

#include "chart/data/GraphDataList.h"
#include "chart/data/GraphException.h"

GVGraphDataWalk::GVGraphDataWalk(GVGraph& graph, int group) : m_graph(graph), m_group(group)
{
    if (group < 0 || group >= graph.GetGroupCount())
        return;
    GVGraphDataList* list = UnlessMissing([&] { return graph.GetGroup(group, FALSE); },
                                          static_cast<GVGraphDataList*>(nullptr));
    if (list == nullptr || list->IsDynamic())
        return;
    m_list = list;
    m_count = static_cast<int>(list->GetCount());
}

GVGraphData* GVGraphDataWalk::At(int index)
{
    // The position cannot go back, so a lower index is looked up by GetData; m_node and m_index
    // stay, and a later higher index resumes from them.
    if (m_list == nullptr || index < 0 || index >= m_count || index < m_index)
        return m_graph.GetData(index, m_group);
    if (m_index < 0) {
        m_node = m_list->GetHeadPosition();
        m_index = 0;
    }
    for (; m_index < index; ++m_index)
        m_list->GetNext(m_node);
    return static_cast<GVGraphData*>(m_list->GetAt(m_node));
}
