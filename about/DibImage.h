#pragma once
// CDibImage: the about box's picture, a packed DIB with a logical palette made for it, drawn
// stretched over a rectangle.
#include "about/Dib.h"
#include "core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CDC;
class CPalette;

class CDibImage {
public:
    CDibImage() = default;
    CDibImage(const CDibImage&) = delete;
    CDibImage& operator=(const CDibImage&) = delete;
    ~CDibImage();

    // Loads a bitmap file through the drawing layer's reader of picture files (ReadBmpDib),
    // which reads only a regular file, without waiting for one, and refuses a picture larger
    // than a fill picture may be before reading its rows; TRUE when it was read and SetDib
    // accepted it. A DIB that was read stays in the image even when refused, until Free or the
    // next Load.
    BOOL Load(LPCTSTR path);
    // Takes a packed DIB and makes its palette; FALSE for an empty or malformed DIB, a top-down
    // one (negative height) or one without a palette (16 or 32 bits without a colour table). A
    // refused DIB is kept but not drawn.
    BOOL SetDib(std::vector<std::uint8_t> dib);
    // Stretches the whole picture over the destination; returns the rows copied, 0 when
    // there is no accepted picture or the copy fails.
    int Draw(CDC* pDC, const RECT& destination);
    // Frees the DIB and the palette.
    void Free();

    // The DIB held; null when there is none.
    const BYTE* GetDib() const { return m_dib.empty() ? nullptr : m_dib.data(); }
    CPalette* GetPalette() const { return m_palette.get(); }
    LONG Width() const { return m_width; }
    LONG Height() const { return m_height; }
    const RECT& SourceRect() const { return m_source; }

private:
    std::vector<std::uint8_t> m_dib;
    std::unique_ptr<CPalette> m_palette;
    LONG m_width = 0;
    LONG m_height = 0;
    RECT m_source{0, 0, 0, 0};
    std::size_t m_bitsAt = 0;  // where the rows of an accepted DIB start
};
