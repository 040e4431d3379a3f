/*
 * Manages the items of one chart group: creation, replacement, lookup by index, shifting and
 * archiving. GetItem and ShiftValues first ask DynamicBuffer; when it gives a buffer the work goes
 * to that item, otherwise to the list itself. Lookups of existing items go through WalkTo, which
 * leaves the cursor where the next search starts. m_cursorNode and m_cursorIndex must name the
 * same item, so operations here that renumber or remove items adjust the pair or reset it.
 */
#include "chart/data/GraphDataList.h"

#include "chart/data/ArchiveOwnership.h"
#include "chart/data/GraphDummyData.h"
#include "chart/data/GraphDynamicData.h"
#include "chart/data/GraphException.h"
#include "core/Archive.h"
#include "core/Numeric.h"

#include <climits>
#include <memory>

IMPLEMENT_SERIAL(GVGraphDataList, CObList, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kMissingGroupOrBuffer = 6;
constexpr int kIndexOutOfRange = 3;

}  // namespace

namespace {

// The style of a new group: the defaults, of the data kind.
GVGraphStyle NewGroupStyle()
{
    GVGraphStyle style;
    style.SetKind(GVStyleKind::kData);
    return style;
}

}  // namespace

GVGraphDataList::GVGraphDataList() : CObList(10), m_style(NewGroupStyle()) {}

// DeleteItems ends in ResetCursor, which is virtual; during destruction the call resolves to this
// class's version.
GVGraphDataList::~GVGraphDataList() { DeleteItems(); }

void GVGraphDataList::DeleteItems()
{
    while (!IsEmpty())
        delete static_cast<GVGraphData*>(RemoveHead());
    ResetCursor();
}

void GVGraphDataList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos != nullptr;)
            ar << GetNext(pos);
        m_annotations.Serialize(ar);
        m_style.Serialize(ar);
        ar << m_dynamic;
        return;
    }
    ArchiveOwnership ownership(ar);
    DeleteItems();
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
        GVGraphData* item = nullptr;
        ar >> item;  // only items are accepted; anything else throws
        ownership.Adopt(item);
        // A stored null keeps its index as a null item.
        AddTail(item != nullptr ? item : NewItem());
    }
    m_annotations.Serialize(ar);
    m_style.Serialize(ar);
    ar >> m_dynamic;
}

int GVGraphDataList::GetItemCount()
{
    if (GVGraphDynamicData* buffer = DynamicBuffer())
        return netglass::ClampToInt(buffer->GetCapacity());
    return static_cast<int>(GetCount());
}

GVGraphDynamicData* GVGraphDataList::GetBuffer()
{
    // The dynamic_cast gives null for a head that is a plain item, which callers take as no
    // buffer.
    return IsEmpty() ? nullptr : dynamic_cast<GVGraphDynamicData*>(static_cast<CObject*>(GetHead()));
}

GVGraphDynamicData* GVGraphDataList::DynamicBuffer()
{
    if (!m_dynamic)
        return nullptr;
    if (IsEmpty())
        ThrowGraphException(kMissingGroupOrBuffer);
    return GetBuffer();
}

GVGraphData* GVGraphDataList::NewItem() { return new GVGraphData; }

POSITION GVGraphDataList::WalkTo(int index)
{
    const int count = static_cast<int>(GetCount());
    // A cursor that is unset or past the end restarts at the head with index 0, so the list must
    // hold an item.
    if (m_cursorNode == nullptr || m_cursorIndex < 0 || m_cursorIndex >= count) {
        m_cursorNode = GetHeadPosition();
        m_cursorIndex = 0;
    }
    POSITION node = m_cursorNode;
    if (index == 0) {
        node = GetHeadPosition();
    } else if (index == m_cursorIndex + 1) {
        GetNext(node);
    } else if (index == m_cursorIndex - 1) {
        GetPrev(node);
    } else if (index > m_cursorIndex) {
        if (index == count - 1) {
            node = GetTailPosition();
        } else {
            for (int i = m_cursorIndex; i < index; ++i)
                GetNext(node);
        }
    } else if (index < m_cursorIndex) {
        // Takes the shorter way. With the cursor at 6, index 2 is 2 steps from the head against 4
        // back, so the walk starts at the head; index 4 is 4 steps against 2, so it goes back from
        // the cursor.
        if (index <= m_cursorIndex - index) {
            node = GetHeadPosition();
            for (int i = 0; i < index; ++i)
                GetNext(node);
        } else {
            for (int i = m_cursorIndex; i > index; --i)
                GetPrev(node);
        }
    }
    m_cursorNode = node;
    m_cursorIndex = index;
    return node;
}

GVGraphData* GVGraphDataList::GetItem(unsigned index, BOOL bCreate)
{
    if (GVGraphDynamicData* buffer = DynamicBuffer()) {
        // Only the read position moves: a draw reads every index, and must not decide where
        // the next push lands.
        if (!buffer->SeekIndex(index))
            return &GVGraphDummyData::Shared();
        return buffer;
    }
    // An index that came from a negative int must not turn into a huge one.
    if (index > static_cast<unsigned>(INT_MAX))
        ThrowGraphException(kIndexOutOfRange);
    const int wanted = static_cast<int>(index);
    if (GetCount() <= wanted) {
        if (!bCreate)
            ThrowGraphException(kIndexOutOfRange);
        // With 3 items and index 5 wanted, items 3, 4 and 5 are made. The unique_ptr frees the new
        // item if AddTail throws; release gives it up once the list holds it.
        while (GetCount() <= wanted) {
            std::unique_ptr<GVGraphData> item(NewItem());
            AddTail(item.get());
            item.release();
        }
        // The loop ends with wanted as the last index, so the tail is that item and no walk is
        // needed.
        m_cursorNode = GetTailPosition();
        m_cursorIndex = wanted;
        return static_cast<GVGraphData*>(GetAt(m_cursorNode));
    }
    return static_cast<GVGraphData*>(GetAt(WalkTo(wanted)));
}

POSITION GVGraphDataList::SetItem(GVGraphData* item, int index)
{
    if (item == nullptr)
        return nullptr;
    if (index == -2) {
        AddHead(item);
        // A new head raises every index by one, so the remembered pair no longer fits.
        ResetCursor();
        return GetHeadPosition();
    }
    const int count = static_cast<int>(GetCount());
    if (index < 0 || index == count)
        return AddTail(item);
    if (index < count) {
        const POSITION node = WalkTo(index);
        auto* old = static_cast<GVGraphData*>(GetAt(node));
        // Setting an item where it already stands must not delete it.
        if (old != item) {
            SetAt(node, item);
            delete old;
        }
        return node;
    }
    // With 3 items and index 7, GetItem creates indices 3 to 6, and the append then lands on 7.
    GetItem(static_cast<unsigned>(index - 1), TRUE);
    return AddTail(item);
}

void GVGraphDataList::ShiftValues(double v, BOOL bForward)
{
    if (GVGraphDynamicData* buffer = DynamicBuffer()) {
        buffer->ResetReadPosition();
        buffer->ResetWritePosition();
        buffer->ShiftBuffer(v, bForward);
        return;
    }
    const int count = static_cast<int>(GetCount());
    if (count == 0)
        return;
    if (count == 1) {
        static_cast<GVGraphData*>(GetHead())->SetValue(v);
        ResetCursor();
        return;
    }
    const bool cursorValid = m_cursorNode != nullptr && m_cursorIndex >= 0 && m_cursorIndex < count;
    if (bForward) {
        // Compared before RemoveTail, while the node is still in the list. A B C becomes v A B: a
        // cursor on B at index 1 steps back to A, which is now at 1.
        const bool cursorLeaves = m_cursorNode == GetTailPosition();
        auto* item = static_cast<GVGraphData*>(RemoveTail());
        // GVGraphData::SetValue touches only value, range and null flag, so a recycled plain item
        // takes its style and annotations along to its new index.
        item->SetValue(v);
        AddHead(item);
        // The cursor's item moved up by one; its predecessor now holds the cursor's index.
        if (cursorValid && !cursorLeaves)
            GetPrev(m_cursorNode);
        else
            ResetCursor();
    } else {
        const bool cursorLeaves = m_cursorNode == GetHeadPosition();
        auto* item = static_cast<GVGraphData*>(RemoveHead());
        item->SetValue(v);
        AddTail(item);
        // A B C has become B C v. A cursor on C at index 2 steps on to v, which is why the append
        // comes before this step.
        if (cursorValid && !cursorLeaves)
            GetNext(m_cursorNode);
        else
            ResetCursor();
    }
}

void GVGraphDataList::ResetCursor()
{
    m_cursorNode = nullptr;
    m_cursorIndex = 0;
}

void GVGraphDataList::ResetOwnState()
{
    m_style = NewGroupStyle();
    m_annotations.RemoveAll();
    m_dynamic = FALSE;
    ResetCursor();
}

void GVGraphDataList::SetAnnotation(LPCSTR text, BOOL bClear, int id)
{
    if (bClear)
        m_annotations.RemoveAll();
    m_annotations.SetText(id, text);
}
