#pragma once
// Reading back the JPEGs Graphlet writes, for the tests that look at what a picture shows.
#include "core/MemFile.h"
#include "image/KitJpeg.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The picture in the file's bytes; an empty image when they are no JPEG.
inline KitJpeg DecodeJpeg(const CMemFile& file)
{
    KitJpeg jpeg;
    jpeg.ReadFromMemory(std::span<const std::uint8_t>(file.GetBuffer(), static_cast<std::size_t>(file.GetLength())));
    return jpeg;
}

// Pixels of the picture inside [x0, x1) x [y0, y1) whose red, green and blue pass the test.
template <class Test> int CountPixels(const KitJpeg& jpeg, int x0, int y0, int x1, int y1, Test test)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const COLORREF p = jpeg.GetPixel(x, y);
            n += test(static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                      static_cast<int>((p >> 16) & 0xFF));
        }
    return n;
}

// Dark enough to be ink: text and lines, not the paper.
inline bool Dark(int r, int g, int b) { return r + g + b < 3 * 96; }
