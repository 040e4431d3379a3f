/*
 * Tests draw through dc() into a bitmap that stays selected for the canvas's whole life, then
 * compare what Rows or InkInsideOutside reports. Both read through Pixel, which copies the whole
 * bitmap once into m_pixels and answers from that copy. They drop the copy first, so they see the
 * latest drawing; Pixel called on its own keeps answering from the copy it has.
 */
#pragma once
// A small memory device with its own 32-bit bitmap for pixel-exact tests, and a reader that
// turns its pixels into rows of characters ('.' white, '#' black, others by a legend).
#include "gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace netglass::test {

class Canvas {
public:
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255)) : m_width(width), m_height(height)
    {
        if (!m_dc.CreateCompatibleDC(nullptr) || !m_bitmap.CreateBitmap(width, height, 1, 32, nullptr))
            ADD_FAILURE() << "no " << width << " x " << height << " canvas";
        m_old = m_dc.SelectObject(&m_bitmap);
        const CRect all(0, 0, width, height);
        m_dc.FillSolidRect(&all, background);
    }
    // Members are destroyed in reverse order, m_bitmap before m_dc, so the bitmap has to leave the
    // device here: GDI does not delete one that is still selected.
    ~Canvas() { m_dc.SelectObject(m_old); }

    CDC& dc() { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The bitmap's pixel, whatever the device's origin and clip.
    COLORREF Pixel(int x, int y) const
    {
        if (m_pixels.empty()) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = m_width;
            // A negative height asks for top-down rows, so pixel (x, y) lies at y * m_width + x;
            // at 32 bits a row needs no padding.
            info.bmiHeader.biHeight = -m_height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            m_pixels.resize(static_cast<std::size_t>(m_width) * m_height);
            GetDIBits(const_cast<CDC*>(&m_dc), m_bitmap, 0, static_cast<UINT>(m_height), m_pixels.data(), &info,
                      DIB_RGB_COLORS);
        }
        const std::uint32_t p = m_pixels[static_cast<std::size_t>(y) * m_width + x];
        // The copy holds 0x00RRGGBB while a COLORREF is 0x00BBGGRR: 0x000080FF becomes RGB(0, 128,
        // 255).
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    std::vector<std::string> Rows(const std::map<COLORREF, char>& legend = {}) const
    {
        m_pixels.clear();
        std::vector<std::string> rows;
        for (int y = 0; y < m_height; ++y) {
            std::string row;
            for (int x = 0; x < m_width; ++x) {
                const COLORREF c = Pixel(x, y);
                // The legend comes first, so it can rename even white or black; a colour nobody
                // named becomes '?'.
                if (auto it = legend.find(c); it != legend.end())
                    row += it->second;
                else if (c == RGB(255, 255, 255))
                    row += '.';
                else if (c == RGB(0, 0, 0))
                    row += '#';
                else
                    row += '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Pixels not of the background colour inside r, and outside it.
    std::pair<int, int> InkInsideOutside(const CRect& r, COLORREF background = RGB(255, 255, 255)) const
    {
        m_pixels.clear();
        // PtInRect leaves out the right and bottom edges, so a pixel at x == r.right counts as
        // outside.
        int inside = 0, outside = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Pixel(x, y) != background)
                    ++(r.PtInRect(CPoint(x, y)) ? inside : outside);
        return {inside, outside};
    }

private:
    int m_width, m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
    mutable std::vector<std::uint32_t> m_pixels;
};

}  // namespace netglass::test
