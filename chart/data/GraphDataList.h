#pragma once
// GVGraphDataList: one group of a chart, an ordered list of owned items addressed by index.
// A cursor remembers the last item reached, so walking the items in order, or going back and
// forth by one, costs one step each.
//
// Archive record: the items (count, then each item with its run-time class), m_annotations
// (list record), m_style (style record), m_dynamic (4 bytes). The cursor is not stored.
#include "chart/data/GraphData.h"

class GVGraphDynamicData;

class GVGraphDataList : public CObList {
    DECLARE_SERIAL(GVGraphDataList)
public:
    // An empty group with a data style and the cursor at (none, 0).
    GVGraphDataList();
    ~GVGraphDataList() override;
    GVGraphDataList(const GVGraphDataList&) = delete;
    GVGraphDataList& operator=(const GVGraphDataList&) = delete;

    // Reading replaces the items that the group held and resets the cursor.
    void Serialize(CArchive& ar) override;
    // The number of items; for a dynamic group the capacity of its buffer item, and chart
    // exception 6 when it holds no item.
    virtual int GetItemCount();
    // A new heap item, the factory of the items that GetItem creates.
    virtual GVGraphData* NewItem();
    // Places item (owned from now on) at index: -2 at the head, -1 and other negative indices
    // at the end; below the count it replaces (and deletes) the item there; beyond the count
    // the missing items are created first. Null when item is null (nothing changes).
    virtual POSITION SetItem(GVGraphData* item, int index);
    // Moves every value one index up (bForward, v lands at index 0) or down (v lands at the
    // last index), recycling the item that falls off the other end. A dynamic group shifts
    // its buffer instead (GVGraphDynamicData::ShiftBuffer, where bForward means the other
    // way) from positions reset to cell 0.
    virtual void ShiftValues(double v, BOOL bForward);
    virtual GVGraphAnnotationList* GetAnnotationList() { return &m_annotations; }
    virtual GVGraphStyle* GetStyle() { return &m_style; }
    virtual void SetDynamic(BOOL bDynamic) { m_dynamic = bDynamic; }
    virtual CString& GetAnnotation(int id) { return m_annotations.GetText(id); }
    // The item at index. A missing index (beyond the end, or beyond the int range) raises
    // chart exception 3 without bCreate; with bCreate items are appended up to it, except for
    // an index beyond the int range, which is refused with exception 3 as well. A dynamic
    // group gives its buffer item with the read position on that index's value (see
    // GVGraphDynamicData::SeekIndex), the stand-by item beyond the buffer, and chart
    // exception 6 when it holds no item.
    virtual GVGraphData* GetItem(unsigned index, BOOL bCreate);
    virtual void ResetCursor();
    // The group itself back to a new one's state (style, annotations, not dynamic, cursor),
    // its items kept as they are.
    void ResetOwnState();
    virtual BOOL IsDynamic() const { return m_dynamic; }

    // With bClear the annotations go first; then the text of that id is set.
    void SetAnnotation(LPCSTR text, BOOL bClear, int id);
    // The buffer item at the head, or null when the head is missing or not a buffer item.
    GVGraphDynamicData* GetBuffer();

    GVGraphStyle m_style;
    GVGraphAnnotationList m_annotations;
    int m_cursorIndex = 0;
    POSITION m_cursorNode = nullptr;
    BOOL m_dynamic = FALSE;

private:
    void DeleteItems();
    // The buffer item of a dynamic group; null for an ordinary group, and also for a group
    // marked dynamic whose head is a plain item (an archive can say so), which is then used
    // as an ordinary one. A dynamic group without any item raises chart exception 6.
    GVGraphDynamicData* DynamicBuffer();
    // The node at index (below the count), found from the cursor, which then names it.
    POSITION WalkTo(int index);
};
