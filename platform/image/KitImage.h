#pragma once
// KitImage: the image kit's picture, a top-down grid of 0x00RRGGBB pixels. KitDib (a
// device-independent bitmap, read from and written as BMP) and KitJpeg (JPEG through
// libjpeg) derive from it; KitPng writes one as PNG.
#include "gdi/Gdi.h"

#include <cstdint>
#include <memory>
#include <vector>

class KitImage {
public:
    virtual ~KitImage() = default;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return !m_pixels || m_pixels->empty(); }
    const std::vector<std::uint32_t>& Pixels() const;
    // The pixel at (x, y) as a COLORREF; black outside the image.
    COLORREF GetPixel(int x, int y) const;
    // Takes the pixels; FALSE (and the image left empty) for sizes out of range or a buffer
    // of the wrong length.
    BOOL SetPixels(int width, int height, std::vector<std::uint32_t> pixels);
    // Shares the pixels of another image (pictures are never changed in place).
    BOOL Share(const KitImage& other);
    // A new bitmap compatible with dc that holds the picture; null when the image is empty.
    [[nodiscard]] HBITMAP CreateBitmap(CDC* dc) const;
    void Clear();

protected:
    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<const std::vector<std::uint32_t>> m_pixels;
};
