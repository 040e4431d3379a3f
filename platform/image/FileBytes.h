#pragma once
// Whole-file reads and writes through CFile, without letting a file exception escape.
#include "core/File.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netglass::image {

// Largest file the kit reads.
constexpr std::uint64_t kMaxFileBytes = 256ull * 1024 * 1024;

bool ReadFileBytes(LPCSTR path, std::vector<std::uint8_t>& out, std::string& error);
bool WriteBytes(CFile* file, std::span<const std::uint8_t> data);

}  // namespace netglass::image
