#pragma once
// ChartCanvas: the memory device and bitmap that one chart or error image is drawn into, and
// the step from the drawn bitmap to the JPEG in a file. Everything it makes is given back
// when it goes out of scope: the first bitmap selected again, the chart bitmap and the device
// deleted.
#include "gdi/DC.h"

#include <cstdint>
#include <vector>

class CFile;

class ChartCanvas {
public:
    ChartCanvas() = default;
    ~ChartCanvas();
    ChartCanvas(const ChartCanvas&) = delete;
    ChartCanvas& operator=(const ChartCanvas&) = delete;

    // A new memory device with a width x height bitmap of the device's planes and depth
    // selected into it; a bitmap that cannot be selected gives way to bitmaps of 1 plane with
    // 8, 7, ..., 1 bits per pixel. The bitmap of the last Create is used again when its size is
    // the same. The bitmap is painted white, as paper under the chart. FALSE when no device or
    // no bitmap could be made (nothing is kept then).
    [[nodiscard]] bool Create(int width, int height);

    CDC* GetDC() { return &m_dc; }
    CBitmap* GetBitmap() { return &m_bitmap; }

    // The drawn bitmap as a JPEG of quality 80 (smoothing 0, baseline, 2 x 2 subsampled
    // chroma) written into file; FALSE when the pixels cannot be read or the JPEG cannot be
    // made or written.
    [[nodiscard]] bool WriteJpeg(CFile* file);

    static constexpr int kJpegQuality = 80;

private:
    bool SelectFirstBitmap(int width, int height);
    // Selects the bitmap just made into the device; deletes it again when the device refuses it.
    bool SelectMadeBitmap();
    // Selects the first bitmap back and deletes the device; the bitmap stays.
    void ReleaseDC();
    void Release();

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_previous = nullptr;
    bool m_hasDC = false;
    int m_width = 0;  // of m_bitmap; 0 while there is none
    int m_height = 0;
    // The last JPEG; its capacity serves the next one.
    std::vector<std::uint8_t> m_jpeg;
};
