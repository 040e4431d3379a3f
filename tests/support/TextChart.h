#pragma once
// A chart that draws straight onto a recording device of 400 x 300 pixels at 96 dpi, for the
// tests of the text components: texts come out as ExtTextOut records with their position,
// alignment, colour and font. The test font has exact metrics: a font of pixel height h is
// h pixels high and every character but the blank is h / 2 pixels wide.
#include <string>
#include <vector>

#include "chart/data/Graph.h"
#include "chart/display/GraphDisplay.h"
#include "gdi/FontFace.h"
#include "gdi/RecordingDC.h"

struct TextChart {
    TextChart()
    {
        graph.SetDoubleBuffering(FALSE);
        graph.m_useFixedRect = TRUE;
        graph.m_fixedRect = RECT{0, 0, 400, 300};
    }
    // Draws the chart; the log holds that draw only.
    void Draw()
    {
        dc.ClearLog();
        graph.DrawGraph(&dc, nullptr);
    }
    std::vector<const netglass::gdi::DrawRecord*> Texts() const { return dc.GetLog().Find("ExtTextOut"); }
    std::string Dump() const { return dc.GetLog().Dump(); }

    GVGraph graph;
    CRecordingDC dc{400, 300};
};

inline constexpr const char* kTestFace = netglass::gdi::kTestFontName;

// A display of the codes over the whole 400 x 300 chart in the 12-pixel test font, its Y range
// fixed to low..high; `flags` are added to its flag word. The chart owns it.
inline GVGraphDisplay* AddTestDisplay(GVGraph& graph, int graphStyle, int axisStyle, int flags, double low, double high)
{
    auto* display = new GVGraphDisplay;
    display->SetGraphStyleCode(graphStyle);
    display->SetAxisStyleCode(axisStyle);
    display->SetUnits(GVUnits::kPixels);
    display->SetRect(0, 0, 400, 300);
    display->SetFont(-12, 0, kTestFace);
    display->GetStyle()->SetFlag(GVGRAPH_FLAG_FIXED_RANGE | flags, true);
    display->SetYMinimum(low);
    display->SetYMaximum(high);
    graph.AddComponent(display);
    return display;
}
