#pragma once
// The doubly linked list behind CObList, CPtrList and CStringList. Each element lives in its
// own node and a POSITION is that node, so a position survives insertions and removals of
// other elements. Walking: `for (POSITION p = l.GetHeadPosition(); p; ) { T& v = l.GetNext(p); }`
// and backwards with GetTailPosition/GetPrev; GetNext/GetPrev return the element at the
// position and move the position on (to null past the end).
#include "core/Misuse.h"
#include "core/Position.h"
#include "core/WinTypes.h"

#include <utility>

template <class T> class CListCore {
public:
    using ElementType = T;

    // The block size of the old allocator is accepted for source compatibility; every
    // node is allocated on its own.
    explicit CListCore(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    ~CListCore() { RemoveAll(); }
    CListCore(const CListCore&) = delete;
    CListCore& operator=(const CListCore&) = delete;

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    T& GetHead() { return Checked(m_head, "GetHead on an empty list")->data; }
    const T& GetHead() const { return Checked(m_head, "GetHead on an empty list")->data; }
    T& GetTail() { return Checked(m_tail, "GetTail on an empty list")->data; }
    const T& GetTail() const { return Checked(m_tail, "GetTail on an empty list")->data; }

    T RemoveHead()
    {
        Node* n = Checked(m_head, "RemoveHead on an empty list");
        T v = std::move(n->data);
        Unlink(n);
        return v;
    }
    T RemoveTail()
    {
        Node* n = Checked(m_tail, "RemoveTail on an empty list");
        T v = std::move(n->data);
        Unlink(n);
        return v;
    }

    POSITION AddHead(const T& value) { return InsertNode(new Node{value}, nullptr, m_head); }
    POSITION AddTail(const T& value) { return InsertNode(new Node{value}, m_tail, nullptr); }

    // Removes every element (the elements themselves are not deleted).
    void RemoveAll()
    {
        while (m_head != nullptr)
            Unlink(m_head);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_head); }
    POSITION GetTailPosition() const { return ToPosition(m_tail); }

    T& GetNext(POSITION& pos)
    {
        Node* n = Checked(FromPosition(pos), "GetNext at a null position");
        pos = ToPosition(n->next);
        return n->data;
    }
    const T& GetNext(POSITION& pos) const { return const_cast<CListCore*>(this)->GetNext(pos); }
    T& GetPrev(POSITION& pos)
    {
        Node* n = Checked(FromPosition(pos), "GetPrev at a null position");
        pos = ToPosition(n->prev);
        return n->data;
    }
    const T& GetPrev(POSITION& pos) const { return const_cast<CListCore*>(this)->GetPrev(pos); }

    T& GetAt(POSITION pos) { return Checked(FromPosition(pos), "GetAt at a null position")->data; }
    const T& GetAt(POSITION pos) const { return Checked(FromPosition(pos), "GetAt at a null position")->data; }
    void SetAt(POSITION pos, const T& value) { GetAt(pos) = value; }

    // Removes the element at pos; positions of the other elements stay valid.
    void RemoveAt(POSITION pos) { Unlink(Checked(FromPosition(pos), "RemoveAt at a null position")); }

    // Inserting before or after a null position adds at the head or at the tail.
    POSITION InsertBefore(POSITION pos, const T& value)
    {
        Node* at = FromPosition(pos);
        if (at == nullptr)
            return AddHead(value);
        return InsertNode(new Node{value}, at->prev, at);
    }
    POSITION InsertAfter(POSITION pos, const T& value)
    {
        Node* at = FromPosition(pos);
        if (at == nullptr)
            return AddTail(value);
        return InsertNode(new Node{value}, at, at->next);
    }

    // The first element equal to value after startAfter (from the head when null), or null.
    POSITION Find(const T& value, POSITION startAfter = nullptr) const
    {
        Node* n = startAfter != nullptr ? FromPosition(startAfter)->next : m_head;
        for (; n != nullptr; n = n->next)
            if (n->data == value)
                return ToPosition(n);
        return nullptr;
    }
    // The position of the element with that index from the head; null outside the list.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_count)
            return nullptr;
        Node* n = m_head;
        while (nIndex-- > 0)
            n = n->next;
        return ToPosition(n);
    }

private:
    struct Node {
        T data;
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    static POSITION ToPosition(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* FromPosition(POSITION p) { return reinterpret_cast<Node*>(p); }
    static Node* Checked(Node* n, const char* what)
    {
        if (n == nullptr)
            netglass::ContainerMisuse(what);
        return n;
    }

    POSITION InsertNode(Node* n, Node* prev, Node* next)
    {
        n->prev = prev;
        n->next = next;
        (prev != nullptr ? prev->next : m_head) = n;
        (next != nullptr ? next->prev : m_tail) = n;
        ++m_count;
        return ToPosition(n);
    }
    void Unlink(Node* n)
    {
        (n->prev != nullptr ? n->prev->next : m_head) = n->next;
        (n->next != nullptr ? n->next->prev : m_tail) = n->prev;
        --m_count;
        delete n;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};
