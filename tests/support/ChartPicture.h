#pragma once
// A chart drawn double-buffered into a screen-compatible bitmap, as the web extension draws its
// charts, so a picture test can read its pixels and keep it as a PNG beside the build.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "chart/data/Graph.h"
#include "gdi/Bitmap.h"
#include "gdi/DC.h"
#include "image/KitDib.h"
#include "image/KitPng.h"

// One pixel a picture must have, with a name for the failure message.
struct PixelProbe {
    const char* name;
    int x;
    int y;
    COLORREF want;
};

class ChartPicture {
public:
    // Draws `graph` into a new width x height bitmap; Ready() says whether the devices were made.
    ChartPicture(GVGraph& graph, int width, int height)
    {
        m_ready = m_screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr) && m_dc.CreateCompatibleDC(&m_screen) &&
                  m_bitmap.CreateCompatibleBitmap(&m_screen, width, height);
        if (!m_ready)
            return;
        m_old = m_dc.SelectObject(&m_bitmap);
        graph.DrawGraph(&m_dc, nullptr);
    }
    ~ChartPicture()
    {
        if (m_old != nullptr)
            m_dc.SelectObject(m_old);
    }
    ChartPicture(const ChartPicture&) = delete;
    ChartPicture& operator=(const ChartPicture&) = delete;

    bool Ready() const { return m_ready; }
    CDC& Dc() { return m_dc; }

    void ExpectPixels(std::span<const PixelProbe> probes)
    {
        for (const PixelProbe& p : probes) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(m_dc.GetPixel(p.x, p.y), p.want) << std::hex << m_dc.GetPixel(p.x, p.y);
        }
    }

    // Writes the picture as FILE_NAME in the build folder.
    void WritePng(const char* fileName)
    {
        KitDib dib;
        ASSERT_TRUE(dib.Create(&m_bitmap, &m_dc));
        const std::string path = std::string(NETGLASS_BINARY_DIR) + "/" + fileName;
        EXPECT_TRUE(KitPng::WriteFile(dib, path.c_str()));
    }

private:
    CDC m_screen;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
    bool m_ready = false;
};
