/*
 * Hands a block of bytes to a CFile in one Write call and turns a thrown CException into a false
 * result.
 */
#include "image/FileBytes.h"

#include "core/Exception.h"

namespace netglass::image {

bool WriteBytes(CFile* file, std::span<const std::uint8_t> data)
{
    // The count is passed as a 32-bit UINT, so one byte over 0xFFFFFFFF would wrap to 0.
    if (!file || data.empty() || data.size() > 0xFFFFFFFFu)
        return false;
    try {
        file->Write(data.data(), static_cast<UINT>(data.size()));
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

}  // namespace netglass::image
