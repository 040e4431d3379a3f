#pragma once
// A buffered data item as an archive can bring it: of any cell type (also -1 and the int and
// byte types, which no push turns a new buffer into), with `capacity` zero cells.
#include "chart/data/GraphDynamicData.h"
#include "core/Archive.h"
#include "core/MemFile.h"

inline void ReadStoredBuffer(GVGraphDynamicData& buffer, int type, unsigned capacity, BOOL allocated = TRUE,
                             int growBy = 0, BOOL hiLo = FALSE)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        GVGraphData item;
        item.Serialize(ar);
        ar << FALSE << hiLo << allocated << capacity << type << growBy;
        for (unsigned i = 0; allocated && i < capacity; ++i) {
            ar << 0.0;
            if (hiLo)
                CScale().Serialize(ar);
        }
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    buffer.Serialize(ar);
    ar.Close();
}
