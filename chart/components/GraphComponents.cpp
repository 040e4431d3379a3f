// The chart's component list: adding, finding, removing and repainting components, its
// archive form, the modified mark it passes on, and setting their data windows from outside.
#include "chart/components/GraphComponent.h"
#include "chart/data/ArchiveOwnership.h"
#include "chart/data/Graph.h"
#include "chart/data/OwnedAppend.h"
#include "core/Archive.h"
#include "core/ArchiveException.h"

#include <memory>

// Returns null when the component is refused, and ownership then stays with the caller. On success
// the list owns it and the position stays valid until that entry is removed.
POSITION GVGraph::AddComponent(GVGraphComponent* component)
{
    // One owner per component: one that a list holds already (this one included) is left
    // where it is, or two lists would delete it.
    if (component == nullptr || !component->IsFreeFor(this, m_components))
        return nullptr;
    // The owner mark is set only after the append, so if AddTail throws, the component is still
    // unmarked and still the caller's.
    const POSITION pos = m_components.AddTail(component);
    component->m_owner = this;
    component->SetGraph(this);
    return pos;
}

// Removes every top-level component whose style name matches, duplicates included; children of
// compound components are not searched.
void GVGraph::RemoveComponents(LPCSTR name)
{
    if (name == nullptr)
        return;
    for (POSITION pos = m_components.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the entry is removed, so the walk never continues from a
        // freed node.
        const POSITION at = pos;
        auto* c = static_cast<GVGraphComponent*>(m_components.GetNext(pos));
        if (c->GetStyle()->m_name == name) {
            m_components.RemoveAt(at);
            delete c;
        }
    }
}

void GVGraph::RemoveAllComponents()
{
    // Each component leaves the list before it is deleted, so the list never holds a pointer to a
    // destroyed one.
    while (!m_components.IsEmpty())
        delete m_components.RemoveHead();
}

// With duplicate names the one nearest the head wins. Null means no match or a null name.
GVGraphComponent* GVGraph::FindComponent(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    for (POSITION pos = m_components.GetHeadPosition(); pos != nullptr;) {
        auto* c = static_cast<GVGraphComponent*>(m_components.GetNext(pos));
        if (c->GetStyle()->m_name == name)
            return c;
    }
    return nullptr;
}

// n counts from 0. With kindId -1 only top-level entries count and compound components are not
// entered. Otherwise one counter runs on through their children: for a title, a compound holding
// two titles and another title, n = 2 gives the compound's second title and n = 3 the last one. A
// negative n finds nothing.
GVGraphComponent* GVGraph::FindComponentByKind(int n, int kindId)
{
    int counter = 0;
    for (POSITION pos = m_components.GetHeadPosition(); pos != nullptr;) {
        auto* c = static_cast<GVGraphComponent*>(m_components.GetNext(pos));
        if (kindId == -1) {
            if (counter == n)
                return c;
            ++counter;
            continue;
        }
        if (c->GetKindId() == kindId) {
            if (counter == n)
                return c;
            ++counter;
        }
        // Children of a compound component count on after the components before it.
        if (c->IsCompound()) {
            if (GVGraphComponent* found = c->FindComponent(n, kindId, &counter))
                return found;
        }
    }
    return nullptr;
}

// Returns the position of the match itself, not the one after it, so GetNextComponent called with
// it and the same kind yields that component first.
POSITION GVGraph::GetFirstComponentPosition(int kindId)
{
    POSITION pos = m_components.GetHeadPosition();
    if (kindId == -1)
        return pos;
    while (pos != nullptr) {
        const POSITION at = pos;
        if (static_cast<GVGraphComponent*>(m_components.GetNext(pos))->GetKindId() == kindId)
            return at;
    }
    return nullptr;
}

// Leaves pos just behind the component returned. A non-null pos does not promise another match, so
// a loop over one kind must end on the null result.
GVGraphComponent* GVGraph::GetNextComponent(POSITION& pos, int kindId)
{
    while (pos != nullptr) {
        auto* c = static_cast<GVGraphComponent*>(m_components.GetNext(pos));
        if (kindId == -1 || c->GetKindId() == kindId)
            return c;
    }
    return nullptr;
}

void GVGraph::SerializeComponents(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The count goes first because the reading branch takes exactly that many objects, in list
        // order.
        ar.WriteCount(static_cast<DWORD_PTR>(m_components.GetCount()));
        for (POSITION pos = m_components.GetHeadPosition(); pos != nullptr;)
            ar << m_components.GetNext(pos);
        return;
    }
    ArchiveOwnership ownership(ar);
    // Reading replaces the components: appended to those the chart holds, the archive's
    // would be drawn over them, and every read of the same archive would add another set.
    DeleteObjects(m_components);
    // Components are created by class name; the list accepts nothing else.
    const CRuntimeClass* component = CRuntimeClass::FromName("GVGraphComponent");
    // The class is checked inside the loop, so an archive with a count of 0 loads without it. Null
    // objects are skipped, which can leave the list shorter than the count.
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
        if (component == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        CObject* object = ar.ReadObject(component);
        ownership.Adopt(object);
        if (object != nullptr) {
            auto* c = static_cast<GVGraphComponent*>(object);
            AppendOwned(m_components, std::unique_ptr<GVGraphComponent>(c));
            c->m_owner = this;
            c->SetGraph(this);
        }
    }
    m_modified = TRUE;
}

namespace {

enum class WindowBound { FirstIndex, LastIndex, FirstGroup, LastGroup };

// Changes one bound and leaves the other three alone, without checking that first and last stay in
// order. An n that matches nothing is silently ignored.
void SetWindowBound(GVGraph& graph, int n, int kindId, int value, WindowBound which)
{
    GVGraphComponent* c = graph.FindComponentByKind(n, kindId);
    if (c == nullptr)
        return;
    switch (which) {
    case WindowBound::FirstIndex: c->m_firstIndex = value; break;
    case WindowBound::LastIndex: c->m_lastIndex = value; break;
    case WindowBound::FirstGroup: c->m_firstGroup = value; break;
    case WindowBound::LastGroup: c->m_lastGroup = value; break;
    }
    // Marks only this component; the chart's own modified flag is left as it was.
    c->m_modified = TRUE;
}

}  // namespace

void GVGraph::SetComponentFirstIndex(int n, int value, int kindId)
{
    SetWindowBound(*this, n, kindId, value, WindowBound::FirstIndex);
}

// For example, n = 1, value = 9 and kindId = kLegend set m_lastIndex of the second legend to 9.
void GVGraph::SetComponentLastIndex(int n, int value, int kindId)
{
    SetWindowBound(*this, n, kindId, value, WindowBound::LastIndex);
}

void GVGraph::SetComponentFirstGroup(int n, int value, int kindId)
{
    SetWindowBound(*this, n, kindId, value, WindowBound::FirstGroup);
}

void GVGraph::SetComponentLastGroup(int n, int value, int kindId)
{
    SetWindowBound(*this, n, kindId, value, WindowBound::LastGroup);
}

// TRUE only when the flag goes from clear to set. While the chart is already modified the call
// stops early and does not mark the components again.
BOOL GVGraph::SetModified()
{
    if (m_modified)
        return FALSE;
    m_modified = TRUE;
    for (POSITION pos = m_components.GetHeadPosition(); pos != nullptr;)
        static_cast<GVGraphComponent*>(m_components.GetNext(pos))->m_modified = TRUE;
    return TRUE;
}

void GVGraph::InvalidateComponents(CWnd* window, int hint, POSITION pos)
{
    // The hint is stored before the loop because each component's Invalidate works by the chart's
    // current change hint.
    m_changeHint = hint;
    m_invalidated = TRUE;
    m_invalidPos = pos;
    for (POSITION p = m_components.GetHeadPosition(); p != nullptr;)
        static_cast<GVGraphComponent*>(m_components.GetNext(p))->Invalidate(window);
}
