#include "core/ObList.h"

#include "core/Archive.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)

void CObList::Serialize(CArchive& ar)
{
    SerializeListElements<CObject*>(ar, *this, 2);  // every object reference takes at least a WORD
}
