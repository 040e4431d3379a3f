#pragma once
// What the chart benchmarks draw with: a memory device with a bitmap selected, made as the web
// extension makes the one it draws into, and a line display without axes or scales, so that
// a figure is the data drawing alone.
#include "chart/data/Graph.h"
#include "chart/display/GraphDisplay.h"
#include "gdi/Bitmap.h"
#include "gdi/DC.h"

#include <stdexcept>

class BenchCanvas {
public:
    BenchCanvas(int width, int height)
    {
        if (!m_screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr) || !m_dc.CreateCompatibleDC(&m_screen) ||
            !m_bitmap.CreateCompatibleBitmap(&m_screen, width, height))
            throw std::runtime_error("no canvas to draw the benchmark on");
        m_old = m_dc.SelectObject(&m_bitmap);
    }
    ~BenchCanvas() { m_dc.SelectObject(m_old); }
    BenchCanvas(const BenchCanvas&) = delete;
    BenchCanvas& operator=(const BenchCanvas&) = delete;

    CDC* Dc() { return &m_dc; }

private:
    CDC m_screen;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// A line display of axis style None over the whole of a 1000 x 800 chart, added to graph.
inline void AddBareLineDisplay(GVGraph& graph)
{
    auto* display = new GVGraphDisplay;
    display->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
    display->SetAxisStyleCode(GVGRAPH_AXIS_NONE);
    display->SetRect(RECT{0, 0, 1000, 800});
    graph.AddComponent(display);
}
