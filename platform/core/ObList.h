#pragma once
// CObList: an ordered list of CObject pointers. The list does not own what it holds; its
// owner deletes the objects. Its archive record is the count (CArchive::WriteCount), then
// each object in the archive's object layout; loading appends what it reads.
#include "core/ListCore.h"
#include "core/Object.h"

class CObList : public CObject, public CListCore<CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CListCore<CObject*>(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};
