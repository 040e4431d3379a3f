/*
 * Keeps a chart's values as a list of groups, each a list of items, and computes sums, averages,
 * ranges and texts over them. Access by number goes through GetGroup, which remembers the last
 * group found in m_cursorNode and m_cursorIndex so that neighbouring requests take one step.
 * Writers use GetDataCreate, which makes what is missing, while GetData answers a miss with
 * m_dummyItem. The cursor points into m_groups, so whoever deletes the groups of a living chart
 * must call ResetGroupCursor before the next GetGroup. Queries over the whole chart walk the list
 * directly, without the cursor.
 */
#include "chart/data/Graph.h"

#include "chart/data/ArchiveOwnership.h"
#include "chart/data/GraphException.h"
#include "core/Archive.h"
#include "core/ArchiveException.h"
#include "core/MessageBox.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(GVGraph, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kTemplateErrorString = 21601;

}  // namespace

GVGraph::GVGraph()
{
    m_graphStyle.SetKind(GVStyleKind::kChart);
    m_defaultStyle.SetKind(GVStyleKind::kData);
}

GVGraph::~GVGraph()
{
    // The MFC lists free only their own nodes, so the objects they point to have to be deleted
    // here.
    DeleteGroups();
    DeleteObjects(m_components);
    DeleteObjects(m_feedback);
}

void GVGraph::DeleteObjects(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

void GVGraph::DeleteGroups()
{
    // CPtrList holds void pointers; without the cast the delete would not run the group's
    // destructor.
    while (!m_groups.IsEmpty())
        delete static_cast<GVGraphDataList*>(m_groups.RemoveHead());
}

void GVGraph::Serialize(CArchive& ar)
{
    // One record of what the whole chart's load hands out, across all of its lists.
    ArchiveOwnership ownership(ar);
    SerializeComponents(ar);
    m_graphStyle.Serialize(ar);
    m_annotations.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_doubleBuffer << m_empty << m_currentGroup << GetGroupCount();
        for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;)
            static_cast<GVGraphDataList*>(m_groups.GetNext(pos))->Serialize(ar);
        ar << m_annotationId;
        return;
    }
    int groups = 0;
    ar >> m_doubleBuffer >> m_empty >> m_currentGroup >> groups;
    // A negative count is refused before the old groups are deleted. The components, style and
    // texts have been replaced by then, so a failed load does not restore the chart.
    if (groups < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    DeleteGroups();
    ResetGroupCursor();
    for (int i = 0; i < groups; ++i) {
        // The group joins the list before it is read: if its record throws, the chart already owns
        // it and frees it with the others.
        GVGraphDataList* group = AppendGroup();
        group->Serialize(ar);
    }
    ar >> m_annotationId;
    m_modified = TRUE;
}

void GVGraph::ShowTemplateError(LPCSTR line)
{
    CString text;
    text.LoadString(kTemplateErrorString);
    text += line;
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

void GVGraph::ClearData()
{
    DeleteGroups();
    ResetGroupCursor();
}

void GVGraph::ResetGroupCursor()
{
    // A null node makes the next GetGroup start again from the head. After DeleteGroups the old
    // node is freed memory, so skipping this would leave the cursor dangling.
    m_cursorNode = nullptr;
    m_cursorIndex = 0;
}

GVGraphDataList* GVGraph::NewGroup() { return new GVGraphDataList; }

GVGraphDataList* GVGraph::AppendGroup()
{
    // The unique_ptr holds the group until AddTail has succeeded, since AddTail can throw when
    // memory runs out. Only then does ownership pass to the list.
    std::unique_ptr<GVGraphDataList> created(NewGroup());
    m_groups.AddTail(created.get());
    return created.release();
}

GVGraphDataList* GVGraph::GetGroup(int group, BOOL bCreate)
{
    if (group < 0)
        ThrowGraphException(GVGraphException::kNoSuchGroup);
    int count = GetGroupCount();
    if (count <= group) {
        if (!bCreate)
            ThrowGraphException(GVGraphException::kNoSuchGroup);
        // Fills the gap up to the number asked for: with 2 groups, a request for group 5 appends
        // four, numbers 2 to 5. The tail is then the group wanted, and the cursor goes there.
        while (count <= group) {
            AppendGroup();
            ++count;
        }
        m_cursorNode = m_groups.GetTailPosition();
        m_cursorIndex = group;
    }
    // A cursor that was reset, or whose index no longer fits the count, restarts at group 0. The
    // list is not empty here, because group is 0 or more and below the count by now.
    if (m_cursorNode == nullptr || m_cursorIndex < 0 || m_cursorIndex >= count) {
        m_cursorNode = m_groups.GetHeadPosition();
        m_cursorIndex = 0;
    }
    // The walk moves a copy of the cursor. With the cursor on 4, groups 5 and 3 are one step away
    // and group 0 is the head; a request for 4 itself matches no branch and keeps the node.
    POSITION node = m_cursorNode;
    const int at = m_cursorIndex;
    if (group == 0) {
        node = m_groups.GetHeadPosition();
    } else if (group == at + 1) {
        m_groups.GetNext(node);
    } else if (group == at - 1) {
        m_groups.GetPrev(node);
    } else if (group > at) {
        if (group - at >= count - at - 1) {
            node = m_groups.GetTailPosition();
            for (int i = count - 1; i > group; --i)
                m_groups.GetPrev(node);
        } else {
            for (int i = at; i < group; ++i)
                m_groups.GetNext(node);
        }
    } else if (group < at) {
        // Going back, the nearer end wins. From 10 to 4 the distance is 6 against 4 from the head,
        // so it counts up from the head; from 10 to 7 it is 3 against 7, so it steps back.
        if (at - group >= group) {
            node = m_groups.GetHeadPosition();
            for (int i = 0; i < group; ++i)
                m_groups.GetNext(node);
        } else {
            for (int i = at; i > group; --i)
                m_groups.GetPrev(node);
        }
    }
    // The cursor is stored before the hidden test, so it stays valid for the next request even
    // when that test throws.
    m_cursorNode = node;
    m_cursorIndex = group;
    auto* result = static_cast<GVGraphDataList*>(m_groups.GetAt(node));
    if (result->GetStyle()->HasFlag(kHiddenGroup) && m_inDraw)
        ThrowGraphException(GVGraphException::kNoSuchGroup);
    return result;
}

GVGraphData* GVGraph::GetData(int index, int group)
{
    // Cells outside the chart are common (drawers and legends ask for every cell of their
    // window); they are answered without raising anything.
    if (index < 0 || group < 0 || group >= GetGroupCount())
        return &m_dummyItem;
    // Typed as the base pointer so that both returns of the lambda deduce the same type.
    GVGraphData* missing = &m_dummyItem;
    return UnlessMissing(
        [&] {
            GVGraphDataList* g = GetGroup(group, FALSE);
            // The item count is no limit for a dynamic group, whose values sit in a buffer item;
            // there GetItem decides about the index.
            if (!g->IsDynamic() && index >= g->GetCount())
                return missing;
            return g->GetItem(static_cast<unsigned>(index), FALSE);
        },
        missing);
}

GVGraphData* GVGraph::GetDataCreate(int index, int group)
{
    // Refused before GetGroup runs, so a bad index does not leave newly appended groups behind.
    if (index < 0)
        ThrowGraphException(GVGraphException::kNoSuchIndex);
    return GetGroup(group, TRUE)->GetItem(static_cast<unsigned>(index), TRUE);
}

void GVGraph::SetValue(int index, int group, double value, BOOL bDefaultStyle)
{
    GVGraphData* item = GetDataCreate(index, group);
    item->SetValue(value);
    if (bDefaultStyle)
        item->GetStyle()->Copy(m_defaultStyle);
    m_empty = FALSE;
}

void GVGraph::SetItemText(int index, int group, LPCSTR text)
{
    GetDataCreate(index, group)->SetAnnotation(text, FALSE, 1);
    SetModified();
}

void GVGraph::SetGroupText(int group, LPCSTR text, BOOL bClear)
{
    GetGroup(group, TRUE)->SetAnnotation(text, bClear, 1);
    SetModified();
}

void GVGraph::ShiftGroup(int group, double value, BOOL bForward)
{
    GetGroup(group, TRUE)->ShiftValues(value, bForward);
}

void GVGraph::ResetGraph()
{
    // The styles, m_currentGroup and m_annotationId keep their values through a reset.
    m_annotations.RemoveAll();
    DeleteGroups();
    DeleteObjects(m_components);
    DeleteObjects(m_feedback);
    ResetGroupCursor();
    m_empty = TRUE;
}

void GVGraph::SetAnnotationId(int id)
{
    m_annotationId = id;
    SetModified();
}

BOOL GVGraph::ApplyStyle(int firstGroup, int lastGroup, int firstIndex, int lastIndex, const GVGraphStyle* style,
                         BOOL bGroups)
{
    const int lastExisting = GetGroupCount() - 1;
    if (lastGroup == -1)
        lastGroup = lastExisting;
    // The last index of the longest group; shorter groups are clamped in the loop. With groups of
    // 5 and 3 items, -1 becomes 4, and the second group stops at 2.
    if (lastIndex == -1)
        lastIndex = GetMaxItemCount() - 1;
    lastGroup = std::min(lastGroup, lastExisting);
    if (firstGroup == -1)
        firstGroup = 0;
    if (firstIndex == -1)
        firstIndex = 0;
    // A null style skips the whole loop, but the chart is still marked modified below.
    for (int g = firstGroup; style != nullptr && g <= lastGroup; ++g) {
        // The try sits inside the loop so that one group's failure does not stop the rest: a
        // hidden group met during a draw is passed over silently, and other chart exceptions are
        // reported before the loop goes on.
        try {
            GVGraphDataList* group = GetGroup(g, FALSE);
            if (bGroups)
                group->GetStyle()->Copy(*style);
            const int last = std::min(lastIndex, group->GetItemCount() - 1);
            for (int i = firstIndex; i <= last; ++i)
                group->GetItem(static_cast<unsigned>(i), FALSE)->GetStyle()->Copy(*style);
        } catch (GVGraphException* e) {
            CExceptionGuard guard(e);
            if (e->m_code != GVGraphException::kNoSuchGroup && e->m_code != GVGraphException::kNoSuchIndex)
                e->Report();
        }
    }
    return SetModified();
}

template <class Visit> void GVGraph::ForValues(GVGraphDataList* g, int first, int last, Visit visit)
{
    // Only the upper end is clamped. first must be 0 or more, because the cast below would turn -1
    // into a huge index; a first beyond the end visits nothing.
    last = std::min(last, g->GetItemCount() - 1);
    for (int i = first; i <= last; ++i) {
        GVGraphData* item = g->GetItem(static_cast<unsigned>(i), FALSE);
        if (!item->IsNull())
            visit(item->GetValue(FALSE));
    }
}

double GVGraph::GetGroupTotal(int group)
{
    if (group == -1)
        group = m_currentGroup;
    // Only the upper bound answers 0.0; a negative number other than -1 reaches GetGroup and
    // raises kNoSuchGroup.
    if (group >= GetGroupCount())
        return 0.0;
    double sum = 0.0;
    GVGraphDataList* g = GetGroup(group, TRUE);
    ForValues(g, 0, g->GetItemCount() - 1, [&sum](double v) { sum += v; });
    return sum;
}

double GVGraph::GetGroupAverage(int group)
{
    if (group >= GetGroupCount())
        return 0.0;
    GVGraphDataList* g = GetGroup(group, FALSE);
    double sum = 0.0;
    int n = 0;
    ForValues(g, 0, g->GetItemCount() - 1, [&](double v) {
        sum += v;
        ++n;
    });
    // The divisor counts non-null items only: 4, null and 8 average to 12 / 2 = 6. Without any
    // value the division is skipped.
    return n == 0 ? 0.0 : sum / n;
}

double GVGraph::GetIndexTotal(int index, int firstGroup, int lastGroup)
{
    if (index >= GetMaxItemCount())
        ThrowGraphException(GVGraphException::kNoSuchIndex);
    const int count = GetGroupCount();
    if (firstGroup >= count)
        return 0.0;
    if (lastGroup >= count)
        lastGroup = count - 1;
    // The pair 0, 0 widens to the whole chart: with 4 groups it sums 0 to 3, while 1, 1 sums group
    // 1 alone. Group 0 by itself therefore cannot be requested when there are more groups.
    if (firstGroup == 0 && lastGroup == 0)
        lastGroup = count - 1;
    double sum = 0.0;
    // GetData gives the stand-by item where a group is shorter than index, so uneven groups do not
    // interrupt the sum.
    for (int g = firstGroup; g <= lastGroup; ++g)
        sum += GetData(index, g)->GetValue(FALSE);
    return sum;
}

double GVGraph::GetGrandTotal()
{
    double sum = 0.0;
    // Walking the list avoids GetGroup's hidden test, so hidden groups count in the total even
    // during a draw.
    for (POSITION gp = m_groups.GetHeadPosition(); gp != nullptr;) {
        auto* g = static_cast<GVGraphDataList*>(m_groups.GetNext(gp));
        for (POSITION ip = g->GetHeadPosition(); ip != nullptr;) {
            auto* item = static_cast<GVGraphData*>(g->GetNext(ip));
            if (!item->IsNull())
                sum += item->GetValue(FALSE);
        }
    }
    return sum;
}

double GVGraph::GetIndexRangeAverage(int firstIndex, int lastIndex, int group)
{
    if (group >= GetGroupCount())
        return 0.0;
    GVGraphDataList* g = GetGroup(group, FALSE);
    if (firstIndex >= g->GetItemCount())
        return 0.0;
    double sum = 0.0;
    int n = 0;
    ForValues(g, firstIndex, lastIndex, [&](double v) {
        sum += v;
        ++n;
    });
    return n == 0 ? 0.0 : sum / n;
}

double GVGraph::GetRangeTotal(int firstGroup, int firstIndex, int lastGroup, int lastIndex)
{
    const int lastExisting = GetGroupCount() - 1;
    if (firstGroup > lastExisting)
        return 0.0;
    // With the end clamped to the last existing group, GetGroup's TRUE has nothing to append in
    // this loop.
    lastGroup = std::min(lastGroup, lastExisting);
    double sum = 0.0;
    for (int g = firstGroup; g <= lastGroup; ++g) {
        GVGraphDataList* group = GetGroup(g, TRUE);
        if (group->GetItemCount() - 1 >= firstIndex)
            ForValues(group, firstIndex, lastIndex, [&sum](double v) { sum += v; });
    }
    return sum;
}

int GVGraph::GetMaxItemCount()
{
    int most = 0;
    for (POSITION pos = m_groups.GetHeadPosition(); pos != nullptr;)
        most = std::max(most, static_cast<GVGraphDataList*>(m_groups.GetNext(pos))->GetItemCount());
    return most;
}

CScale GVGraph::GetDataRange(CScale* out, BOOL bHiLo)
{
    CScale range;
    for (POSITION gp = m_groups.GetHeadPosition(); gp != nullptr;) {
        auto* g = static_cast<GVGraphDataList*>(m_groups.GetNext(gp));
        for (POSITION ip = g->GetHeadPosition(); ip != nullptr;) {
            auto* item = static_cast<GVGraphData*>(g->GetNext(ip));
            if (bHiLo) {
                // An item's own range contributes both of its ends, so a wide item counts in full
                // and not just by its value.
                const CScale own = item->GetRange();
                range.Update(own.m_max);
                range.Update(own.m_min);
            } else {
                range.Update(item->GetValue(FALSE));
            }
        }
    }
    if (out != nullptr)
        *out = range;
    return range;
}

CString& GVGraph::GetGroupAnnotation(int group, int id)
{
    if (group >= 0 && group < GetGroupCount())
        return GetGroup(group, FALSE)->GetAnnotation(id);
    m_emptyText.Empty();
    return m_emptyText;
}

CString ShownGroupText(GVGraph& graph, int group, int id)
{
    // The text is copied inside the lambda, so the caller gets its own string and not a reference
    // into the group. When the group is missing or hidden, the default, an empty string, is
    // returned.
    return UnlessMissing([&] { return CString(graph.GetGroupAnnotation(group, id)); });
}

CString& GVGraph::GetItemAnnotation(int group, int index, int id)
{
    // Only the group is checked here; a negative index becomes a huge unsigned number and is
    // treated like one beyond the group's items.
    if (group >= 0 && group < GetGroupCount())
        return GetGroup(group, FALSE)->GetItem(static_cast<unsigned>(index), FALSE)->GetAnnotation(id);
    m_emptyText.Empty();
    return m_emptyText;
}
