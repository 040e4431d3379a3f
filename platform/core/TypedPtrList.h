/*
 * Puts a typed face on a pointer list: each method forwards to BASE_CLASS, and values read back
 * are cast to TYPE. It adds no data of its own, so order, positions and element lifetime are
 * entirely the base list's affair.
 */
#pragma once
// CTypedPtrList<CObList, T*> and CTypedPtrList<CPtrList, T*>: a pointer list whose elements
// come back as T*. Elements are returned by value; SetAt replaces one in place.
#include "core/Position.h"
#include "core/WinTypes.h"

template <class BASE_CLASS, class TYPE> class CTypedPtrList : public BASE_CLASS {
    using Base = typename BASE_CLASS::ElementType;
    // The cast is unchecked. Over a void* list the pointer must have gone in as TYPE itself, since
    // a cast from void* cannot adjust for a base class at another offset.
    static TYPE Cast(Base p) { return static_cast<TYPE>(p); }

public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    TYPE GetHead() const { return Cast(BASE_CLASS::GetHead()); }
    TYPE GetTail() const { return Cast(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return Cast(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return Cast(BASE_CLASS::RemoveTail()); }
    // pos goes by reference, so the base's step to the next element reaches the caller.
    TYPE GetNext(POSITION& pos) const { return Cast(BASE_CLASS::GetNext(pos)); }
    TYPE GetPrev(POSITION& pos) const { return Cast(BASE_CLASS::GetPrev(pos)); }
    TYPE GetAt(POSITION pos) const { return Cast(BASE_CLASS::GetAt(pos)); }
    void SetAt(POSITION pos, TYPE value) { BASE_CLASS::SetAt(pos, value); }
    POSITION AddHead(TYPE value) { return BASE_CLASS::AddHead(value); }
    POSITION AddTail(TYPE value) { return BASE_CLASS::AddTail(value); }
    POSITION InsertBefore(POSITION pos, TYPE value) { return BASE_CLASS::InsertBefore(pos, value); }
    POSITION InsertAfter(POSITION pos, TYPE value) { return BASE_CLASS::InsertAfter(pos, value); }
};
