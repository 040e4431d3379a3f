#pragma once
// The charts that the draw bounds tests and the archive-draw seeds build alike: values that
// rise with each group, displays added by style, and a display's data window with a watcher
// whose limit lines cross it and a legend that lists what the window holds.
#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphStyle.h"
#include "chart/data/StyleCodes.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/display/Legend.h"

// Values 10 and up, every group above the one before it.
inline void Fill(GVGraph& g, int groups, int indices)
{
    for (int group = 0; group < groups; ++group)
        for (int index = 0; index < indices; ++index)
            g.SetValue(index, group, 10.0 + 5.0 * group + index, TRUE);
}

// A display of the styles given, with the style flags `flags` set, added to g.
inline GVGraphDisplay* AddDisplay(GVGraph& g, int graphStyle, int axisStyle, int flags = 0)
{
    auto* d = new GVGraphDisplay;
    d->SetGraphStyleCode(graphStyle);
    d->SetAxisStyleCode(axisStyle);
    d->GetStyle()->SetFlag(flags, true);
    g.AddComponent(d);
    return d;
}

// A watcher that alarms on values at or outside 12 and 20 (mode 5) and draws its limit lines
// across the display that follows it.
inline void AddLimitWatcher(GVGraph& g)
{
    auto* watcher = new GVGDataWatcher;
    watcher->SetMode(5);
    watcher->SetLowLimit(12.0);
    watcher->SetHighLimit(20.0);
    watcher->SetFollowDisplay(TRUE);
    g.AddComponent(watcher);
}

// A display of `graphStyle` on automatic axes over the data window given, watched by a limit
// watcher and listed by a legend that follows its window.
inline void AddWatchedWindow(GVGraph& g, int graphStyle, int firstIndex, int lastIndex, int firstGroup, int lastGroup)
{
    AddLimitWatcher(g);
    AddDisplay(g, graphStyle, GVGRAPH_AXIS_AUTOMATIC)->SetDataWindow(firstIndex, lastIndex, firstGroup, lastGroup);
    auto* legend = new GVGraphLegend;
    legend->GetStyle()->SetLegendMode(GVLegendMode::kAutomatic);
    g.AddComponent(legend);
}
