// The chart's component list: adding, finding, removing and repainting components, its
// archive form, the modified mark it passes on, setting their data windows from outside, and
// the factory that builds a component by its kind id.
#include "chart/ArchiveOwnership.h"
#include "chart/AxisManager.h"
#include "chart/CompoundDisplay.h"
#include "chart/DataWatcher.h"
#include "chart/DecimalScale.h"
#include "chart/Graph.h"
#include "chart/GraphBackground.h"
#include "chart/GraphComponent.h"
#include "chart/GraphDisplay.h"
#include "chart/GraphLabelBlock.h"
#include "chart/GridLines.h"
#include "chart/IndexScale.h"
#include "chart/Legend.h"
#include "chart/OwnedAppend.h"
#include "chart/TextPanel.h"
#include "chart/TickMarks.h"
#include "core/Archive.h"
#include "core/ArchiveException.h"

#include <memory>

// The list owns the component only when a position comes back. On nullptr the caller still owns it
// and must delete it, which CreateComponent relies on.
POSITION GVGraph::AddComponent(GVGraphComponent* component)
{
    // One owner per component: one that a list holds already (this one included) is left
    // where it is, or two lists would delete it.
    if (component == nullptr || !component->IsFreeFor(this, m_components))
        return nullptr;
    const POSITION pos = m_components.AddTail(component);
    // The owner is set only after the list holds the component, so an AddTail that throws leaves
    // no owner named that does not have it.
    component->m_owner = this;
    component->SetGraph(this);
    return pos;
}

// Deletes every component of the list whose style name matches, not just the first one. Children
// inside a compound component are not searched.
void GVGraph::RemoveComponents(LPCSTR name)
{
    if (name == nullptr)
        return;
    for (POSITION pos = m_components.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the node at `at` is removed, so the walk stays valid after
        // RemoveAt.
        const POSITION at = pos;
        auto* c = static_cast<GVGraphComponent*>(m_components.GetNext(pos));
        if (c->GetStyle()->m_name == name) {
            // The node is unlinked before the delete, so the list does not hold a pointer to a
            // deleted component while the destructor runs.
            m_components.RemoveAt(at);
            delete c;
        }
    }
}

// Each component leaves the list before it is deleted, so a destructor that looks at the list
// finds only live components.
void GVGraph::RemoveAllComponents()
{
    while (!m_components.IsEmpty())
        delete m_components.RemoveHead();
}

// With duplicate names the first in list order wins. Like RemoveComponents, it looks at the
// chart's own list and not into compounds.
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

// Finds the n-th match counting from zero, so a negative n finds nothing. For a list of title,
// legend, title, asking for n = 1 of kTitle passes the first title (counter 0 becomes 1), skips
// the legend and returns the second title. With kindId -1 every component of the list counts and
// children of compounds do not.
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
            // The counter goes in by address, so that matches among the children shift the numbers
            // of the components after the compound. The compound itself has been counted before
            // its children.
            if (GVGraphComponent* found = c->FindComponent(n, kindId, &counter))
                return found;
        }
    }
    return nullptr;
}

// Returns the position of the match itself, not the one after it, so that GetNextComponent called
// with it and the same kind returns that first match. The pair walks the chart's own list without
// entering compounds.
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

// Leaves pos behind the returned component. When that is the last one in the list, pos is already
// null, so a caller must handle the returned component before it tests pos. A null pos on entry
// gives nullptr.
GVGraphComponent* GVGraph::GetNextComponent(POSITION& pos, int kindId)
{
    while (pos != nullptr) {
        auto* c = static_cast<GVGraphComponent*>(m_components.GetNext(pos));
        if (kindId == -1 || c->GetKindId() == kindId)
            return c;
    }
    return nullptr;
}

// The record is a count followed by that many objects in list order. Loading replaces the present
// components instead of adding to them.
void GVGraph::SerializeComponents(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_components.GetCount()));
        for (POSITION pos = m_components.GetHeadPosition(); pos != nullptr;)
            ar << m_components.GetNext(pos);
        return;
    }
    ArchiveOwnership ownership(ar);
    DeleteObjects(m_components);
    // Components are created by class name; the list accepts nothing else.
    const CRuntimeClass* component = CRuntimeClass::FromName("GVGraphComponent");
    // The class test sits inside the loop, so a record with no components loads even when the
    // class name is not registered.
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
        if (component == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        CObject* object = ar.ReadObject(component);
        ownership.Adopt(object);
        // A null object uses up one of the counted entries but adds nothing, so the list can end
        // up shorter than the stored count.
        if (object != nullptr) {
            auto* c = static_cast<GVGraphComponent*>(object);
            // Ownership passes to the list here, and c stays behind as a plain pointer for the two
            // links back to the chart. They are the same links that AddComponent sets.
            AppendOwned(m_components, std::unique_ptr<GVGraphComponent>(c));
            c->m_owner = this;
            c->SetGraph(this);
        }
    }
    // The mark is set directly and not through SetModified, which would also go through the
    // components and mark each of them.
    m_modified = TRUE;
}

namespace {

// Both arguments carry their code in place: graph style in bits 16-23, axis style in bits 24-31.
std::unique_ptr<GVGraphDisplay> NewDisplay(int graphStyle, int axisStyle)
{
    auto display = std::make_unique<GVGraphDisplay>();
    int& type = display->GetStyle()->m_typeWord;
    // The low 16 bits keep what the constructor put there. A word of 0x00000005 with graph style
    // 0x00130000 and axis style 0x02000000 becomes 0x02130005. A style passed as a plain 19 is
    // masked to 0, so callers must shift it first. The work is unsigned because the axis style
    // reaches the sign bit.
    type = static_cast<int>((static_cast<unsigned>(type) & 0x0000FFFFu) |
                            (static_cast<unsigned>(graphStyle) & 0x00FF0000u) |
                            (static_cast<unsigned>(axisStyle) & 0xFF000000u));
    display->GetStyle()->m_changed = TRUE;
    return display;
}

// Hands part to an axis of the compound display; a part the axis does not take goes with
// `part`.
template <class Part>
void Install(GVGCompoundDisplay& compound, BOOL (GVGCompoundDisplay::*set)(int, Part*), int axis,
             std::unique_ptr<Part> part)
{
    // A nonzero result means that the compound has taken the part, so the pointer lets go of it.
    // Otherwise the part is deleted when this function returns.
    if ((compound.*set)(axis, part.get()))
        part.release();
}

// A compound display as the factory assembles it: the display on the left axis, an index
// scale below and a decimal scale on the left, each with tick marks and grid lines.
std::unique_ptr<GVGCompoundDisplay> NewCompoundDisplay(int graphStyle, int axisStyle)
{
    constexpr int kAnchorTopMiddle = 2;
    auto compound = std::make_unique<GVGCompoundDisplay>();
    Install(*compound, &GVGCompoundDisplay::SetAxisDisplay, GVGCompoundDisplay::kLeft,
            NewDisplay(graphStyle, axisStyle));
    auto index = std::make_unique<GVGIndexScale>();
    index->SetLabelSide(0);
    index->SetStep(0.0);
    index->m_anchor = kAnchorTopMiddle;
    // Install takes the part type from both the setter and the pointer, so the scale must go over
    // as the setter's base type. The local pointer is empty afterwards, which is why all settings
    // come before this call.
    Install(*compound, &GVGCompoundDisplay::SetAxisScale, GVGCompoundDisplay::kBottom,
            std::unique_ptr<GVGraphLabelBlock>(std::move(index)));
    auto bottomTicks = std::make_unique<GVGTickMarks>();
    bottomTicks->SetInverted(0);
    Install(*compound, &GVGCompoundDisplay::SetAxisTickMarks, GVGCompoundDisplay::kBottom, std::move(bottomTicks));
    Install(*compound, &GVGCompoundDisplay::SetAxisGridLines, GVGCompoundDisplay::kBottom,
            std::make_unique<GVGGridLines>());
    auto values = std::make_unique<GVGDecimalScale>();
    values->SetStep(0.0);
    values->SetLabelSide(0);
    Install(*compound, &GVGCompoundDisplay::SetAxisScale, GVGCompoundDisplay::kLeft,
            std::unique_ptr<GVGraphLabelBlock>(std::move(values)));
    auto leftTicks = std::make_unique<GVGTickMarks>();
    leftTicks->SetInverted(1);
    Install(*compound, &GVGCompoundDisplay::SetAxisTickMarks, GVGCompoundDisplay::kLeft, std::move(leftTicks));
    Install(*compound, &GVGCompoundDisplay::SetAxisGridLines, GVGCompoundDisplay::kLeft,
            std::make_unique<GVGGridLines>());
    return compound;
}

// Names the field to set, so that the four public setters share one lookup.
enum class WindowBound { FirstIndex, LastIndex, FirstGroup, LastGroup };

// When no component matches, nothing changes and the caller is not told. Only the component found
// is marked as modified; the chart's own mark stays as it was.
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
    c->m_modified = TRUE;
}

}  // namespace

// Here and in the three setters below, n is the zero-based number that FindComponentByKind counts,
// so with a kind given it is not the place in the list.
void GVGraph::SetComponentFirstIndex(int n, int value, int kindId)
{
    SetWindowBound(*this, n, kindId, value, WindowBound::FirstIndex);
}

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

// Returns TRUE only when the mark goes from clear to set. While the chart is already marked the
// components are not visited, so one whose mark a draw has cleared in the meantime stays clear.
BOOL GVGraph::SetModified()
{
    if (m_modified)
        return FALSE;
    m_modified = TRUE;
    for (POSITION pos = m_components.GetHeadPosition(); pos != nullptr;)
        static_cast<GVGraphComponent*>(m_components.GetNext(pos))->m_modified = TRUE;
    return TRUE;
}

// The hint, the flag and the position are stored before the loop, so they are in place when each
// component's Invalidate runs.
void GVGraph::InvalidateComponents(CWnd* window, int hint, POSITION pos)
{
    m_changeHint = hint;
    m_invalidated = TRUE;
    m_invalidPos = pos;
    for (POSITION p = m_components.GetHeadPosition(); p != nullptr;)
        static_cast<GVGraphComponent*>(m_components.GetNext(p))->Invalidate(window);
}

// The returned component belongs to the chart, and the caller must not delete it. The graph and
// axis styles count only for the two display kinds. An unknown kind gives nullptr and leaves the
// chart unchanged.
GVGraphComponent* GVGraph::CreateComponent(int kindId, int units, const RECT* rect, int border, int shadow, int fill,
                                           int graphStyle, int axisStyle)
{
    std::unique_ptr<GVGraphComponent> c;
    switch (kindId) {
    case GVGraphComponent::kBackground: c = std::make_unique<GVGraphBackground>(); break;
    case GVGraphComponent::kTitle: c = std::make_unique<GVGraphTitle>(); break;
    case GVGraphComponent::kLegend: c = std::make_unique<GVGraphLegend>(); break;
    case GVGraphComponent::kLabel: c = std::make_unique<GVGraphLabel>(); break;
    case GVGraphComponent::kLabelBlock: c = std::make_unique<GVGraphLabelBlock>(); break;
    case GVGraphComponent::kTextPanel: c = std::make_unique<GVGTextPanel>(); break;
    case GVGraphComponent::kDataWatcher: c = std::make_unique<GVGDataWatcher>(); break;
    case GVGraphComponent::kDisplay: c = NewDisplay(graphStyle, axisStyle); break;
    case GVGraphComponent::kCompoundDisplay: c = NewCompoundDisplay(graphStyle, axisStyle); break;
    default: return nullptr;
    }
    c->SetUnits(units);
    // Without a rectangle the component keeps the one it was constructed with.
    if (rect != nullptr)
        c->SetRect(*rect);
    int& frame = c->GetStyle()->m_frameStyle;
    // Each argument carries its code in its own four bits: border in 0-3, shadow in 4-7, fill in
    // 8-11. A frame style of 0x5000 with border 0x2, shadow 0x30 and fill 0x400 becomes 0x5432;
    // the bits from 12 up are kept. A shadow passed as 3 would be masked to 0.
    frame = (frame & ~0xFFF) | (border & 0xF) | (shadow & 0xF0) | (fill & 0xF00);
    // The local pointer keeps ownership during the call, so a refused component is deleted on
    // return. It is released only once the list holds the component.
    if (AddComponent(c.get()) == nullptr)
        return nullptr;
    return c.release();
}
