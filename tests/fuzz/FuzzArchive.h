#pragma once
// An object's archive record as bytes, for targets that compare what is written.
#include "core/Archive.h"
#include "core/MemFile.h"

#include <cstdint>
#include <vector>

namespace netglass::fuzz {

inline std::vector<std::uint8_t> Store(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

}  // namespace netglass::fuzz
