#pragma once
// Writes of the kit's files through CFile, without letting a file exception escape. (A picture
// file is read as gdi/PictureFile.h reads one.)
#include "core/File.h"

#include <cstdint>
#include <span>

namespace netglass::image {

// Writes data to the file; false for no file, no data, 4 GiB or more, or a failed write.
bool WriteBytes(CFile* file, std::span<const std::uint8_t> data);

}  // namespace netglass::image
