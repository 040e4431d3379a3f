#pragma once
// GVGCompoundComponent: a component made of other components. It owns an ordered list of
// children, hands them its chart, draws them inside its own frame and stores them in its
// archive record. A draw may run in two passes: a hidden one, in which every child draws with
// drawing disabled so that it only measures and records positions (a scale its label
// positions; tick marks and grid lines paint nothing), and a shown one in which they paint.
// Six empty hooks around the passes let a subclass lay the children out between them.
//
// Deferred children: a child whose style has GVCompoundFlag::kDeferred set is skipped in the shown
// pass of a compound that does not draw deferred children itself; the nearest compound above
// it that does (m_bDrawDeferred) draws it once more after its own shown pass, on top of
// everything else.
//
// Archive record: the component's record, the children list (count, then each child with its
//   run-time class), then m_bDrawDeferred m_bTwoPass m_bChildrenHook m_bHookAfterChildren
//   m_bFrameHook m_bDrawFrame m_rcArea left top right bottom (4 bytes each).
#include <memory>
#include <vector>

#include "chart/components/GraphComponent.h"
#include "core/ObList.h"

class GVGCompoundComponent : public GVGraphComponent {
    DECLARE_SERIAL(GVGCompoundComponent)
public:
    GVGCompoundComponent();
    // Deletes the children.
    ~GVGCompoundComponent() override;

    // Reading replaces the children: a list that does not fit the class (FitsChildren) or
    // holds a null raises the archive's badClass and keeps the children held before.
    void Serialize(CArchive& ar) override;
    // The chart of the component and of every child.
    void SetGraph(GVGraph* graph) override;
    // The frame (when m_bDrawFrame), then the hidden pass, the shown pass and the deferred
    // children as the flags ask. The clip stack, the drawing mark and the pass state are given
    // back however the draw ends.
    void Draw(CDC* dc, CWnd* window) override;
    BOOL IsCompound() override { return TRUE; }
    // Every child once, with this component's drawing switch, in list order.
    void DrawForeground() override;
    // Depth first, in list order, counting on from *counter.
    GVGraphComponent* FindComponent(int index, int kindId, int* counter) override;

    virtual void SetChildrenModified();
    virtual void SetDrawDeferred(int draw) { m_bDrawDeferred = draw; }
    virtual int GetDrawDeferred() { return m_bDrawDeferred; }
    // The children list itself.
    virtual CObList* GetComponentList() { return &m_children; }
    // The compound owns child from now on: it gets the chart and the managed mark; TRUE.
    // FALSE, the child staying with the caller, for null, for a child that a list holds
    // already (this compound's, another's or the chart's) and for the compound itself or one
    // that holds it; a child the list had no memory for also stays the caller's.
    virtual BOOL AddComponent(GVGraphComponent* child);
    virtual int GetChildrenHook() { return m_bChildrenHook; }
    virtual int GetHookAfterChildren() { return m_bHookAfterChildren; }
    virtual void SetChildrenHook(int hook) { m_bChildrenHook = hook; }
    virtual void SetHookAfterChildren(int after) { m_bHookAfterChildren = after; }
    virtual void SetDrawFrame(int draw) { m_bDrawFrame = draw; }
    virtual int GetDrawFrame() { return m_bDrawFrame; }
    virtual int GetFrameHook() { return m_bFrameHook; }
    virtual void SetTwoPass(int twoPass) { m_bTwoPass = twoPass; }
    virtual int IsTwoPass() { return m_bTwoPass; }
    // Draws the children that carry the deferred bit (and, first, those of compound children),
    // with the bit cleared for that draw only.
    virtual void DrawDeferredChildren();
    // Hooks, empty here: before the hidden pass, before the shown pass, after the hidden pass,
    // after the shown pass, before the frame, and before or after the shown pass's children.
    virtual void Layout() {}
    virtual void RefreshLayout() {}
    virtual void FinishLayout() {}
    virtual void FinishDraw() {}
    virtual void DrawFrameHook() {}
    virtual void DrawChildrenHook() {}

    // The child at place (from 0); null past the end of the list.
    GVGraphComponent* GetChildAt(int place);
    // Whether c is a child of this compound or of a compound among its children, at any depth.
    bool Holds(const GVGraphComponent* c);
    // Whether the area is given by the caller (GVGRAPH_FLAG_FIXED_DATA_AREA) and kept.
    bool HasFixedArea() const;

    CObList m_children{10};
    int m_bDrawDeferred = 0;
    int m_bTwoPass = 0;
    int m_bChildrenHook = 0;
    int m_bHookAfterChildren = 0;
    int m_bFrameHook = 0;
    int m_bDrawFrame = 0;
    RECT m_rcArea{0, 0, 0, 0};

protected:
    using ChildList = std::vector<std::unique_ptr<GVGraphComponent>>;

    // Whether a children list read from an archive fits the class: the class of each child at
    // its place and the number of places. Any list of components fits here.
    virtual bool FitsChildren(const ChildList& children);
    // The children list in the archive's list layout.
    void StoreChildren(CArchive& ar);
    // A children list read from the archive: components only, no null, none read twice.
    ChildList LoadChildren(CArchive& ar);
    // Deletes the children held and takes children in their place (managed, with the chart).
    void ReplaceChildren(ChildList children);
    // Whether child may join the children: not null, free for this compound
    // (GVGraphComponent::IsFreeFor), and neither the compound itself nor a compound that holds
    // it (which would make the two own each other).
    bool CanAdopt(GVGraphComponent* child);
    // Replaces the child at place by part, which gets the chart, the managed mark and this
    // owner; returns the child that held the place (the caller's now, without an owner), or
    // null when the list has no such place (part then stays the caller's).
    GVGraphComponent* ReplaceChildAt(int place, GVGraphComponent* part);
    // The component's inner area for the current pass, from its rectangle on dc.
    RECT ComputeArea(CDC* dc);
    // One child's draw on the chart's drawing device with the stored window.
    void DrawChild(GVGraphComponent* child);

private:
    void DeleteChildren();
};
