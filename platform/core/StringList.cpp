#include "core/StringList.h"

#include "core/Archive.h"

IMPLEMENT_SERIAL(CStringList, CObject, 0)

void CStringList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION p = GetHeadPosition(); p != nullptr;)
            ar << GetNext(p);
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    while (count-- > 0) {
        CString s;
        ar >> s;
        AddTail(s);
    }
}
