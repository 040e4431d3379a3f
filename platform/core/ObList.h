#pragma once
// CObList: an ordered list of CObject pointers. The list does not own what it holds; its
// owner deletes the objects.
#include "core/ListCore.h"
#include "core/Object.h"

class CObList : public CObject, public CListCore<CObject*> {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CListCore<CObject*>(nBlockSize) {}
};
