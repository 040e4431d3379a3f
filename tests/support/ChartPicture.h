#pragma once
// A chart drawn double-buffered into a bitmap device, as the web extension draws its charts, so
// a picture test can read its pixels and keep it as a PNG beside the build.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "chart/data/Graph.h"
#include "gdi/DC.h"
#include "image/KitDib.h"
#include "image/KitPng.h"
#include "support/BitmapDevice.h"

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
    ChartPicture(GVGraph& graph, int width, int height) : m_device(width, height)
    {
        if (m_device.Ready())
            graph.DrawGraph(m_device.Dc(), nullptr);
    }
    ChartPicture(const ChartPicture&) = delete;
    ChartPicture& operator=(const ChartPicture&) = delete;

    bool Ready() const { return m_device.Ready(); }
    CDC& Dc() { return *m_device.Dc(); }

    void ExpectPixels(std::span<const PixelProbe> probes)
    {
        for (const PixelProbe& p : probes) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(Dc().GetPixel(p.x, p.y), p.want) << std::hex << Dc().GetPixel(p.x, p.y);
        }
    }

    // Writes the picture as FILE_NAME in the build folder.
    void WritePng(const char* fileName)
    {
        KitDib dib;
        ASSERT_TRUE(dib.Create(&m_device.Bitmap(), m_device.Dc()));
        const std::string path = std::string(NETGLASS_BINARY_DIR) + "/" + fileName;
        EXPECT_TRUE(KitPng::WriteFile(dib, path.c_str()));
    }

private:
    BitmapDevice m_device;
};
