/*
 * Builds bitmap files byte by byte from a BmpSpec, so that tests can vary each part of the format.
 * MakeBmp lays down the file header, info header, masks, colour table, gap and pixels in file
 * order, and fills in the pixel offset and file size once they are known. The Put helpers grow the
 * buffer with zeros as needed, so fields that are not set read as 0.
 */
#include "BmpFile.h"

#include "support/LittleEndian.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace netglass::test {

void PutWord(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    Put16(b, at, v);
}

void PutDword(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    if (b.size() < at + 4)
        b.resize(at + 4);
    Put32(b, at, v);
}

std::vector<std::uint8_t> MakeBmp(const BmpSpec& s)
{
    std::vector<std::uint8_t> b(14);
    b[0] = 'B';
    b[1] = 'M';
    // The core header has 12 bytes, with 16-bit sizes and three-byte colours; the other form has
    // 32-bit sizes and four-byte colours.
    const std::size_t header = s.core ? 12 : s.infoSize;
    if (s.core) {
        PutDword(b, 14, 12);
        PutWord(b, 18, static_cast<std::uint16_t>(s.width));
        PutWord(b, 20, static_cast<std::uint16_t>(s.height));
        PutWord(b, 22, 1);
        PutWord(b, 24, s.bitCount);
    } else {
        PutDword(b, 14, static_cast<std::uint32_t>(s.infoSize));
        PutDword(b, 18, static_cast<std::uint32_t>(s.width));
        PutDword(b, 22, static_cast<std::uint32_t>(s.height));
        PutWord(b, 26, 1);
        PutWord(b, 28, s.bitCount);
        PutDword(b, 30, s.compression);
        PutDword(b, 34, s.imageSize);
        PutDword(b, 46, s.colorsUsed);
    }
    // Brings the header to its stated length: the fields written above end at byte 50, so an
    // infoSize of 40 pads to 54, while a smaller one cuts fields off.
    b.resize(14 + header);
    for (DWORD m : s.masks)
        PutDword(b, b.size(), m);
    for (COLORREF c : s.table) {
        b.push_back(GetBValue(c));
        b.push_back(GetGValue(c));
        b.push_back(GetRValue(c));
        if (!s.core)
            b.push_back(0);
    }
    b.resize(b.size() + s.gap, 0xEE);
    const std::size_t bitsAt = b.size();
    PutDword(b, 10, s.offsetGiven ? static_cast<std::uint32_t>(bitsAt) : 0);

    // Ready-made pixel bytes go in as they are, so the pixel function is not called and may be
    // unset.
    if (!s.stream.empty()) {
        b.insert(b.end(), s.stream.begin(), s.stream.end());
        PutDword(b, 2, static_cast<std::uint32_t>(b.size()));
        return b;
    }
    const LONG rows = s.height < 0 ? -s.height : s.height;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, and (72 + 31) /
    // 32 * 4 gives 12.
    const std::size_t rowBytes = (static_cast<std::size_t>(s.width) * s.bitCount + 31) / 32 * 4;
    for (LONG r = 0; r < rows; ++r) {
        // With 12 rows and a positive height, the first row written is y = 11.
        const int y = s.height < 0 ? r : rows - 1 - r;  // bottom-up unless top-down
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = s.pixel(x, y);
            switch (s.bitCount) {
            // The leftmost pixel takes the highest bit: x = 9 lands in byte 1, shifted by 6. The
            // 4-bit case likewise puts even x in the upper half.
            case 1: row[x / 8] |= (v & 1) << (7 - x % 8); break;
            case 4: row[x / 2] |= (v & 0xF) << (x % 2 == 0 ? 4 : 0); break;
            case 8: row[x] = v & 0xFF; break;
            case 16:
                row[2 * x] = v & 0xFF;
                row[2 * x + 1] = (v >> 8) & 0xFF;
                break;
            // Here the value is a COLORREF, stored blue first; the 16-bit and 32-bit cases store
            // the raw value, low byte first.
            case 24:
                row[3 * x] = GetBValue(v);
                row[3 * x + 1] = GetGValue(v);
                row[3 * x + 2] = GetRValue(v);
                break;
            case 32:
                for (int i = 0; i < 4; ++i)
                    row[4 * x + i] = (v >> (8 * i)) & 0xFF;
                break;
            default: break;
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    PutDword(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

std::string WriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    // One folder for the whole test program, removed when the program ends.
    static const TempFolder folder("netglass-about-bmp");
    const std::filesystem::path file = folder.Path() / name;
    // A name used before is overwritten. The stream closes on return, so the caller finds the file
    // fully flushed.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

}  // namespace netglass::test
