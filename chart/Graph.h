#pragma once
// GVGraph: the chart object. It holds a chart's values as groups of data items addressed by
// (index, group), the chart's own style and annotation texts, a default style for new items
// and the list of components that draw it. This file declares the data store: groups, items,
// texts, styles, the aggregate queries and the archive record. The drawing cycle, the
// component list and the resource caches are members of the same class, defined beside it.
//
// Archive record: the component list, m_graphStyle (style record), m_annotations (list
// record), m_doubleBuffer, m_empty, m_currentGroup, the group count (4 bytes each), each group's
// record in order, m_annotationId (4 bytes).
#include "chart/GraphDataList.h"
#include "chart/GraphDummyData.h"
#include "core/PtrList.h"

class GVGraph : public CObject {
    DECLARE_SERIAL(GVGraph)
public:
    GVGraph();
    // Deletes the groups (and with them the items), the components and the feedback records.
    ~GVGraph() override;
    GVGraph(const GVGraph&) = delete;
    GVGraph& operator=(const GVGraph&) = delete;

    // Reading replaces the groups and marks the chart modified.
    void Serialize(CArchive& ar) override;
    // Tells the user that a template line could not be read; nothing waits for an answer.
    virtual void ShowTemplateError(LPCSTR line);
    virtual void SetDefaultStyle(GVGraphStyle style) { m_defaultStyle.Copy(style); }
    virtual GVGraphStyle* GetDefaultStyle() { return &m_defaultStyle; }
    // The component list's archive form: the count, then each component with its run-time
    // class. Only components are read; anything else throws.
    virtual void SerializeComponents(CArchive& ar);
    // Deletes every group; components, annotations and styles stay.
    virtual void ClearData();
    virtual void ResetGroupCursor();
    // A new empty group (the factory of groups).
    virtual GVGraphDataList* NewGroup();
    // The item at (index, group) without creating anything; a missing group or index (a
    // negative one included) gives the chart's stand-by item, which ignores writes.
    virtual GVGraphData* GetData(int index, int group);
    // The item at (index, group), creating missing groups and items. A negative index is
    // refused with chart exception 3, a negative group with chart exception 2.
    virtual GVGraphData* GetDataCreate(int index, int group);
    // Shifts the values of the (created) group; see GVGraphDataList::ShiftValues.
    virtual void ShiftGroup(int group, double value, BOOL bForward);
    // Marks the chart modified since it was last shown; returns TRUE when it was not already.
    virtual BOOL SetModified();
    // Copies style into the items firstIndex..lastIndex of the groups firstGroup..lastGroup
    // (and into the groups themselves with bGroups); -1 stands for the first or last one.
    // Missing items are not created. Returns SetModified's result.
    virtual BOOL ApplyStyle(int firstGroup, int lastGroup, int firstIndex, int lastIndex,
                            const GVGraphStyle* style, BOOL bGroups);
    // Average of the non-null values of a group's index range; 0 without any.
    virtual double GetIndexRangeAverage(int firstIndex, int lastIndex, int group);
    // Average of a group's non-null values; 0 for a missing group or one without values.
    virtual double GetGroupAverage(int group);
    // Sum over the groups of the values at index, null items included; firstGroup and
    // lastGroup both 0 mean every group. An index beyond the longest group raises exception 3.
    virtual double GetIndexTotal(int index, int firstGroup, int lastGroup);
    virtual int ReservedQuery() { return 0; }
    // Replaces or appends the chart text of that id.
    virtual void SetGraphAnnotation(LPCSTR text, int id) { m_annotations.SetText(id, text); }
    // Deletes the chart texts, the groups, the components and the feedback records.
    virtual void ResetGraph();
    // Sum of a group's non-null values; -1 means the current group; a missing group gives 0.
    virtual double GetGroupTotal(int group);
    // Sum of the non-null values in a block of groups and indices (missing groups created).
    virtual double GetRangeTotal(int firstGroup, int firstIndex, int lastGroup, int lastIndex);
    virtual int GetItemCount(int group, BOOL bCreate) { return GetGroup(group, bCreate)->GetItemCount(); }
    // A group's text of that id; empty for a group that does not exist.
    virtual CString& GetGroupAnnotation(int group, int id);
    // An item's text of that id; empty for a group that does not exist; an index beyond the
    // group's items raises chart exception 3.
    virtual CString& GetItemAnnotation(int group, int index, int id);
    virtual CString& GetGraphAnnotation(int id) { return m_annotations.GetText(id); }
    virtual int GetGroupCount() { return static_cast<int>(m_groups.GetCount()); }
    // The largest item count of all groups; 0 without groups.
    virtual int GetMaxItemCount();
    // The range of every item's value (bHiLo: of every item's own range), null items included;
    // copied into out when it is given.
    virtual CScale GetDataRange(CScale* out, BOOL bHiLo);
    // The group, found from the group cursor. A negative group, a missing one without
    // bCreate, and a hidden one while the chart draws raise chart exception 2; with bCreate
    // missing groups are appended.
    virtual GVGraphDataList* GetGroup(int group, BOOL bCreate);
    // Sum of all non-null values of all groups.
    virtual double GetGrandTotal();
    virtual GVGraphAnnotationList* GetAnnotationList() { return &m_annotations; }
    virtual GVGraphStyle* GetGraphStyle() { return &m_graphStyle; }
    // The value at (index, group); the item is created when missing.
    virtual double GetValue(int index, int group) { return GetDataCreate(index, group)->GetValue(FALSE); }
    virtual CPtrList* GetGroupList() { return &m_groups; }
    virtual POSITION GetFirstGroupPosition() { return m_groups.GetHeadPosition(); }
    virtual GVGraphDataList* GetNextGroup(POSITION& pos) { return static_cast<GVGraphDataList*>(m_groups.GetNext(pos)); }
    virtual void SetAnnotationId(int id);
    virtual int GetAnnotationId() { return m_annotationId; }

    // The created item takes the value (and with bDefaultStyle a copy of the default style).
    void SetValue(int index, int group, double value, BOOL bDefaultStyle);
    // The created item's text of id 1.
    void SetItemText(int index, int group, LPCSTR text);
    // The created group's text of id 1 (with bClear its other texts go first).
    void SetGroupText(int group, LPCSTR text, BOOL bClear);

    static constexpr int kHiddenGroup = 0x400000;  // in a group style's m_flagWord

    CString m_emptyText;
    BOOL m_modified = TRUE;
    int m_annotationId = 1;
    BOOL m_doubleBuffer = TRUE;
    int m_currentGroup = 0;
    GVGraphStyle m_graphStyle;
    CObList m_components;
    BOOL m_empty = TRUE;
    GVGraphAnnotationList m_annotations;
    CPtrList m_groups;
    CObList m_feedback;
    GVGraphStyle m_defaultStyle;
    GVGraphDummyData m_dummyItem;
    POSITION m_cursorNode = nullptr;
    int m_cursorIndex = 0;
    BOOL m_inDraw = FALSE;

private:
    void DeleteGroups();
    static void DeleteObjects(CObList& list);
    // Calls visit(item) for every non-null item of group g from first to last (clamped).
    template <class Visit> void ForValues(GVGraphDataList* g, int first, int last, Visit visit);
};
