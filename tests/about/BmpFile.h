#pragma once
// Bitmap files written by the tests: every field can be set, including to wrong values.
#include "core/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace netglass::test {

struct BmpSpec {
    bool core = false;          // 12-byte core header instead of the info header
    std::size_t infoSize = 40;  // the info header's size: 40, or a longer kind (zeros after 40)
    LONG width = 2;
    LONG height = 2;  // negative: rows top-down
    WORD bitCount = 8;
    DWORD compression = 0;
    DWORD colorsUsed = 0;         // info header's field
    DWORD imageSize = 0;          // info header's field
    std::vector<DWORD> masks;     // written between the header and the colour table
    std::vector<COLORREF> table;  // the colour table written after the header
    // The value of pixel (x, y), y counted from the top of the picture: a colour-table index
    // for 1, 4 and 8 bits, a COLORREF for 24 bits, the raw pixel for 16 and 32 bits.
    std::function<std::uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
    std::vector<std::uint8_t> stream;  // run-length rows, written instead of rows from pixel
    std::size_t gap = 0;               // bytes between the colour table and the rows
    bool offsetGiven = true;           // the file header's offset to the rows; 0 when false
};

// The bytes of a bitmap file.
std::vector<std::uint8_t> MakeBmp(const BmpSpec& spec);

// Writes bytes to a new file in the test's temporary folder and returns its path.
std::string WriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

void PutWord(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v);
void PutDword(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v);

}  // namespace netglass::test
