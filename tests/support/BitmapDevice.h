#pragma once
// The device the web extension draws a chart into: a memory device with a screen-compatible
// bitmap selected, made here so that a test or a fuzz target draws as the extension does and
// reads the pixels back.
#include <cstdint>
#include <vector>

#include "gdi/Bitmap.h"
#include "gdi/DC.h"
#include "gdi/GdiObjectData.h"

class BitmapDevice {
public:
    // A width x height bitmap, all pixels 0; Ready() says whether the devices were made.
    BitmapDevice(int width, int height)
    {
        m_ready = m_screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr) && m_dc.CreateCompatibleDC(&m_screen) &&
                  m_bitmap.CreateCompatibleBitmap(&m_screen, width, height);
        if (m_ready)
            m_old = m_dc.SelectObject(&m_bitmap);
    }
    ~BitmapDevice()
    {
        if (m_old != nullptr)
            m_dc.SelectObject(m_old);
    }
    BitmapDevice(const BitmapDevice&) = delete;
    BitmapDevice& operator=(const BitmapDevice&) = delete;

    bool Ready() const { return m_ready; }
    CDC* Dc() { return &m_dc; }
    CBitmap& Bitmap() { return m_bitmap; }
    // The pixels, 0x00RRGGBB, top row first; only when Ready().
    const std::vector<std::uint32_t>& Pixels() const { return static_cast<HBITMAP>(m_bitmap)->pixels; }

private:
    CDC m_screen;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
    bool m_ready = false;
};
