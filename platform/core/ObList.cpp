#include "core/ObList.h"

#include "core/Archive.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION p = GetHeadPosition(); p != nullptr;)
            ar << GetNext(p);
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    ar.CheckCount(count, 2);  // every object reference takes at least a WORD
    while (count-- > 0) {
        CObject* pOb = nullptr;
        ar >> pOb;
        AddTail(pOb);
    }
}
