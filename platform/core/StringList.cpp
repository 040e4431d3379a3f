#include "core/StringList.h"

#include "core/Archive.h"

IMPLEMENT_SERIAL(CStringList, CObject, 0)

void CStringList::Serialize(CArchive& ar)
{
    SerializeListElements<CString>(ar, *this, 1);  // every string takes at least its length byte
}
