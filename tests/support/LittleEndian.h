#pragma once
// Little-endian fields written into bytes that a test makes, as the file formats the readers
// take (BMP headers, colour tables) lay them out.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace netglass::test {

// The low 16 bits of v at b[at], b[at + 1]; b must hold them.
inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

// v at b[at] to b[at + 3]; b must hold them.
inline void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace netglass::test
