/*
 * Owns a list of child components and runs their drawing, searching and storing. Draw paints the
 * frame, then calls hooks and DrawForeground for a hidden pass, a shown pass or both, and lastly
 * draws deferred children on top. The pass is carried by m_drawEnabled, which is copied to each
 * child just before it draws. Ownership rests on the list, m_owner and m_managed agreeing, so
 * AddComponent, ReplaceChildAt and ReplaceChildren set them together. Loading builds a separate
 * list and swaps it in after the check by FitsChildren.
 */
#include "chart/compound/CompoundComponent.h"

#include "chart/components/ComponentDraw.h"
#include "chart/components/ScopeExit.h"
#include "chart/data/ArchiveOwnership.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/data/OwnedAppend.h"
#include "core/Archive.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGCompoundComponent, GVGraphComponent, VERSIONABLE_SCHEMA | 1)

namespace {

// Clears a child's deferred bit for one draw and sets it again afterwards, also when the
// draw throws, so that a failed draw cannot leave the child shown in every later pass.
class DeferredBitOff {
public:
    // For a child whose deferred bit is set: the destructor sets the bit without looking at its
    // earlier state, so a child without it would come out deferred.
    explicit DeferredBitOff(GVGraphComponent& child) : m_style(*child.GetStyle())
    {
        m_style.SetFlag(GVCompoundFlag::kDeferred, false);
    }
    ~DeferredBitOff() { m_style.SetFlag(GVCompoundFlag::kDeferred, true); }
    // A copy would set the bit again when it is destroyed, possibly while the draw is still
    // running.
    DeferredBitOff(const DeferredBitOff&) = delete;
    DeferredBitOff& operator=(const DeferredBitOff&) = delete;

private:
    GVGraphStyle& m_style;
};

bool IsDeferred(GVGraphComponent& child) { return child.GetStyle()->HasFlag(GVCompoundFlag::kDeferred); }

}  // namespace

GVGCompoundComponent::GVGCompoundComponent() { m_kindId = kCompoundComponent; }

GVGCompoundComponent::~GVGCompoundComponent() { DeleteChildren(); }

void GVGCompoundComponent::DeleteChildren()
{
    // Each child leaves the list before it is deleted, so the list holds no dangling pointer while
    // a child's destructor runs.
    while (!m_children.IsEmpty())
        delete m_children.RemoveHead();
}

bool GVGCompoundComponent::HasFixedArea() const { return m_style.HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA); }

GVGraphComponent* GVGCompoundComponent::GetChildAt(int place)
{
    const POSITION pos = m_children.FindIndex(place);
    return pos != nullptr ? static_cast<GVGraphComponent*>(m_children.GetAt(pos)) : nullptr;
}

// --- children ------------------------------------------------------------------------------

bool GVGCompoundComponent::Holds(const GVGraphComponent* c)
{
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<GVGraphComponent*>(m_children.GetNext(pos));
        if (child == c)
            return true;
        // The search goes down a branch before it moves on to the next child. The compound itself
        // is not compared with c.
        if (auto* compound = dynamic_cast<GVGCompoundComponent*>(child); compound != nullptr && compound->Holds(c))
            return true;
    }
    return false;
}

bool GVGCompoundComponent::CanAdopt(GVGraphComponent* child)
{
    if (child == nullptr || child == this || !child->IsFreeFor(this, m_children))
        return false;
    // Only a compound with an owner can lie inside another one.
    auto* compound = dynamic_cast<GVGCompoundComponent*>(child);
    // Guards against a ring of owners. If A holds B and B is asked to adopt A, B has an owner and
    // A->Holds(B) is true, so the request is refused. Without an owner nothing can hold this
    // compound, and the search is skipped.
    return m_owner == nullptr || compound == nullptr || !compound->Holds(this);
}

BOOL GVGCompoundComponent::AddComponent(GVGraphComponent* child)
{
    if (!CanAdopt(child))
        return FALSE;
    // Linked first: if the list throws for lack of memory, the child's owner, mark and chart are
    // still untouched. SetGraph is virtual, so a compound child passes the chart on to its own
    // children.
    m_children.AddTail(child);
    child->m_owner = this;
    child->m_managed = 1;
    child->SetGraph(m_graph);
    return TRUE;
}

void GVGCompoundComponent::SetGraph(GVGraph* graph)
{
    GVGraphComponent::SetGraph(graph);
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        static_cast<GVGraphComponent*>(m_children.GetNext(pos))->SetGraph(graph);
}

void GVGCompoundComponent::SetChildrenModified()
{
    // Marks the direct children only, neither this compound nor anything deeper.
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        static_cast<GVGraphComponent*>(m_children.GetNext(pos))->m_modified = TRUE;
}

GVGraphComponent* GVGCompoundComponent::FindComponent(int index, int kindId, int* counter)
{
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<GVGraphComponent*>(m_children.GetNext(pos));
        if (child->GetKindId() == kindId) {
            // The counter holds how many matches came before this one and is shared with nested
            // compounds. For index 1 starting at 0, the first match raises it to 1 and the second
            // is returned. The null below stops a search whose counter was already past index.
            if (*counter == index)
                return child;
            if (++*counter > index)
                return nullptr;
        }
        // A compound is itself compared before its children are searched, so a matching compound
        // is numbered ahead of its contents.
        if (child->IsCompound())
            if (GVGraphComponent* found = child->FindComponent(index, kindId, counter))
                return found;
    }
    return nullptr;
}

// Makes no test of its own: part must be non-null and already accepted by CanAdopt. The child that
// leaves keeps its managed mark and chart; only its owner is cleared.
GVGraphComponent* GVGCompoundComponent::ReplaceChildAt(int place, GVGraphComponent* part)
{
    const POSITION pos = m_children.FindIndex(place);
    if (pos == nullptr)
        return nullptr;
    auto* held = static_cast<GVGraphComponent*>(m_children.GetAt(pos));
    m_children.SetAt(pos, part);
    held->m_owner = nullptr;
    part->m_owner = this;
    part->m_managed = 1;
    part->SetGraph(m_graph);
    return held;
}

// --- drawing -------------------------------------------------------------------------------

RECT GVGCompoundComponent::ComputeArea(CDC* dc)
{
    RECT r{0, 0, 0, 0};
    m_rect.GetDeviceRect(&r, dc, m_window);
    return GetInnerRect(r);
}

void GVGCompoundComponent::DrawChild(GVGraphComponent* child) { child->Draw(DrawingDC(), m_window); }

void GVGCompoundComponent::Draw(CDC* dc, CWnd* window)
{
    // Read once, so that both switches below and the restoring guard go by the same answer even if
    // a hook changes the setting.
    const bool twoPass = IsTwoPass() != 0;
    const GVGComponentDraw draw(*this, dc, window);
    // However the draw ends, a two-pass compound's drawing switch is on again, as after a
    // complete draw.
    GVGScopeExit state([this, twoPass] {
        if (twoPass)
            m_drawEnabled = TRUE;
    });

    // Tested before the hidden pass turns the switch off, so the frame is painted once and lies
    // beneath the children.
    if (m_drawEnabled && GetDrawFrame()) {
        if (GetFrameHook())
            DrawFrameHook();
        DrawBackground();
        DrawShadow();
        DrawBorder();
    }
    // Worked out before the passes so that the Layout hook already finds the area for this device.
    if (!HasFixedArea())
        m_rcArea = ComputeArea(dc);
    if (twoPass)
        m_drawEnabled = FALSE;
    // Without two passes the switch left by the parent picks the pass: FALSE runs this block
    // alone, TRUE the shown one alone. With two passes both run, in this order, so the shown pass
    // can use what the hidden one measured.
    if (!m_drawEnabled) {
        Layout();
        DrawForeground();
        FinishLayout();
    }
    if (twoPass)
        m_drawEnabled = TRUE;
    if (m_drawEnabled == TRUE) {
        RefreshLayout();
        DrawForeground();
        FinishDraw();
    }
    if (GetDrawDeferred())
        DrawDeferredChildren();
}

void GVGCompoundComponent::DrawForeground()
{
    // Computed again because a layout hook may have changed the rectangle since Draw did so.
    if (!HasFixedArea())
        m_rcArea = ComputeArea(DrawingDC());
    const bool hook = GetChildrenHook() != 0 && m_drawEnabled;
    const bool hookAfter = GetHookAfterChildren() != 0;
    if (hook && !hookAfter)
        DrawChildrenHook();
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<GVGraphComponent*>(m_children.GetNext(pos));
        child->m_drawEnabled = m_drawEnabled;
        // A deferred child still takes part in the hidden pass, so its measurements are there for
        // the layout; it is left out of the shown pass alone.
        if (m_drawEnabled && IsDeferred(*child) && !GetDrawDeferred())
            continue;
        DrawChild(child);
    }
    if (hook && hookAfter)
        DrawChildrenHook();
}

void GVGCompoundComponent::DrawDeferredChildren()
{
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<GVGraphComponent*>(m_children.GetNext(pos));
        child->m_drawEnabled = m_drawEnabled;
        // With drawing off, the loop merely hands the switch to the children.
        if (!m_drawEnabled)
            continue;
        // Nested compounds go first, so a compound that is itself deferred is drawn over the
        // deferred children inside it.
        if (auto* compound = dynamic_cast<GVGCompoundComponent*>(child))
            compound->DrawDeferredChildren();
        if (IsDeferred(*child)) {
            DeferredBitOff off(*child);
            DrawChild(child);
        }
    }
}

// --- archive -------------------------------------------------------------------------------

bool GVGCompoundComponent::FitsChildren(const ChildList&) { return true; }

void GVGCompoundComponent::StoreChildren(CArchive& ar)
{
    ar.WriteCount(static_cast<DWORD_PTR>(m_children.GetCount()));
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        ar << m_children.GetNext(pos);
}

GVGCompoundComponent::ChildList GVGCompoundComponent::LoadChildren(CArchive& ar)
{
    ArchiveOwnership ownership(ar);
    ChildList children;
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
        // Only components are made; anything else throws before it exists.
        CObject* object = ar.ReadObject(RUNTIME_CLASS(GVGraphComponent));
        if (object == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        // Adopted first: an object that another list already owns must not be deleted here.
        ownership.Adopt(object);
        children.emplace_back(static_cast<GVGraphComponent*>(object));
    }
    return children;
}

void GVGCompoundComponent::ReplaceChildren(ChildList children)
{
    // The old children are gone from here on, so callers must have checked the new list
    // beforehand.
    DeleteChildren();
    for (std::unique_ptr<GVGraphComponent>& child : children) {
        // The plain pointer is taken before the move, which leaves the unique_ptr empty while the
        // owner, mark and chart still have to be set.
        GVGraphComponent* adopted = child.get();
        AppendOwned(m_children, std::move(child));
        adopted->m_owner = this;
        adopted->m_managed = 1;
        adopted->SetGraph(m_graph);
    }
}

void GVGCompoundComponent::Serialize(CArchive& ar)
{
    GVGraphComponent::Serialize(ar);
    if (ar.IsStoring()) {
        StoreChildren(ar);
        ar << m_bDrawDeferred << m_bTwoPass << m_bChildrenHook << m_bHookAfterChildren << m_bFrameHook << m_bDrawFrame;
        ar << static_cast<int>(m_rcArea.left) << static_cast<int>(m_rcArea.top) << static_cast<int>(m_rcArea.right)
           << static_cast<int>(m_rcArea.bottom);
        return;
    }
    // The loaded children stay in this local list until the class has accepted them; if
    // FitsChildren refuses, unwinding deletes them and the held ones remain.
    ChildList children = LoadChildren(ar);
    int area[4] = {0, 0, 0, 0};
    // Must keep the order in which the storing branch writes these fields, since the record
    // carries no names.
    ar >> m_bDrawDeferred >> m_bTwoPass >> m_bChildrenHook >> m_bHookAfterChildren >> m_bFrameHook >> m_bDrawFrame;
    ar >> area[0] >> area[1] >> area[2] >> area[3];
    m_rcArea = RECT{area[0], area[1], area[2], area[3]};
    if (!FitsChildren(children))
        AfxThrowArchiveException(CArchiveException::badClass);
    ReplaceChildren(std::move(children));
}
