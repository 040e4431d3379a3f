#pragma once
// A drawer chart on other axis styles, Y ranges and component orders: the display has a fixed
// data area and, unless told otherwise, a fixed Y range, so that where things are drawn follows
// from the numbers alone.
#include "support/DrawerChart.h"

struct DisplayChart : DrawerChart {
    // A Y range of minimum..maximum (none when both are 0: the range then comes from the
    // data). Without add the test places the display in the component list itself.
    DisplayChart(int graphStyle, int axisStyle, RECT area, int flags, double minimum, double maximum, bool add = true)
        : DrawerChart(graphStyle, flags, area)
    {
        display->SetAxisStyleCode(axisStyle);
        if (minimum == 0.0 && maximum == 0.0)
            display->GetStyle()->SetFlag(GVGRAPH_FLAG_FIXED_RANGE, false);
        display->SetYMinimum(minimum);
        display->SetYMaximum(maximum);
        if (!add) {
            CObList* list = graph.GetComponentList();
            list->RemoveAt(list->Find(display));
        }
    }
    void Draw(int width = 800, int height = 400)
    {
        dc = std::make_unique<CRecordingDC>(width, height);
        graph.DrawGraph(dc.get(), nullptr);
    }
    std::vector<std::string> Strokes(long long colour = -1, RECT* clip = nullptr) const
    {
        return StrokesOf(*dc, colour, clip);
    }
};
