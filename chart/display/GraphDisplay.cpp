// The dispatch tables of the display: which drawer, scale drawer, axis drawer and range
// computer each graph style and axis style reaches.
#include "chart/display/GraphDisplay.h"

#include "chart/data/Graph.h"
#include "chart/display/DataWatcher.h"
#include "core/Archive.h"

IMPLEMENT_SERIAL(GVGraphDisplay, GVGDisplayBase, VERSIONABLE_SCHEMA | 1)

namespace {

// A watcher that the display has draw its lines: its draw-lines switch and draw state are on
// for the display's drawing and off again afterwards, however that ends, so that its own draw
// only evaluates.
class DrivenWatcher {
public:
    DrivenWatcher(GVGDataWatcher& watcher, CDC* dc, CWnd* window) : m_watcher(watcher)
    {
        m_watcher.SetDrawLines(1);
        m_watcher.BeginDraw(dc, window);
    }
    ~DrivenWatcher()
    {
        m_watcher.SetDrawLines(0);
        m_watcher.EndDraw();
    }
    DrivenWatcher(const DrivenWatcher&) = delete;
    DrivenWatcher& operator=(const DrivenWatcher&) = delete;

private:
    GVGDataWatcher& m_watcher;
};

}  // namespace

GVGraphDisplay::GVGraphDisplay() { m_kindId = kDisplay; }

void GVGraphDisplay::DrawData()
{
    switch (GetGraphStyleCode()) {
    case 0: DrawNone(); break;
    case 1: case 31: DrawLine(); break;
    case 2: case 16: DrawHorizontalBars(); break;
    case 3: case 15: DrawVerticalBars(); break;
    case 4: case 13: DrawPie(); break;
    case 6: DrawArea(); break;
    case 7: case 24: DrawHiLo(); break;
    case 9: DrawManhattan(); break;
    case 10: case 17: DrawRooftop(); break;
    case 11: DrawVerticalStackedBars(); break;
    case 12: DrawHorizontalStackedBars(); break;
    case 14: DrawStrata(); break;
    case 18: case 23: DrawWeb(); break;
    case 19: case 20: case 21: case 32: case 33: case 34: DrawScatter(); break;
    case 25: DrawFreestyle(); break;
    case 26: case 27: DrawPolar(); break;
    case 28: case 29: case 46: DrawCandles(); break;
    case 30: DrawGantt(); break;
    case 35: case 36: DrawStep(); break;
    case 37: case 47: DrawStrataVBars(); break;
    case 38: case 48: DrawStrataHBars(); break;
    case 39: case 49: DrawStrataVBarGroups(); break;
    case 40: case 50: DrawStrataHBarGroups(); break;
    case 41: case 42: DrawBubbles(); break;
    case 43: case 44: case 45: DrawVectors(); break;
    default: DrawOtherData(); break;  // 5, 8, 22 and codes above 50
    }
}

void GVGraphDisplay::ComputeRanges()
{
    const int graphStyle = GetGraphStyleCode();
    switch (graphStyle) {
    case 0: break;
    case 2: case 3: case 11: case 12:
        switch (GetAxisStyleCode()) {
        case 11: case 13: case 16: case 20: case 21: case 22: Compute3DBarRange(); break;
        default: ComputeDefaultRange(); break;
        }
        break;
    case 7: case 24:
        // Hi-lo items carry their extremes in their own range records.
        m_useItemRanges = TRUE;
        ComputeDefaultRange();
        break;
    case 14: ComputeStrataRange(); break;
    case 15: case 16: Compute3DBarRange(); break;
    case 19: case 20: case 21: case 32: case 33: case 34: ComputeScatterRange(); break;
    case 26: case 27: ComputePolarRange(); break;
    case 37: case 38: case 47: case 48: ComputeStrataBarRange(); break;
    case 39: case 40: case 49: case 50: ComputeStrataGroupRange(); break;
    case 41: case 42: ComputeBubbleRange(); break;
    case 43: case 44: case 45: ComputeVectorRange(); break;
    default:
        if (graphStyle > GVGRAPH_STYLE_LAST)
            ComputeFallbackRange();
        else
            ComputeDefaultRange();
        break;
    }
}

void GVGraphDisplay::DrawScales()
{
    const int graphStyle = GetGraphStyleCode();
    switch (GetAxisStyleCode()) {
    case 0: case 3: case 8: break;
    case 1: DrawAutomaticScales(graphStyle); break;
    case 2: case 11: case 12: case 13: case 18: case 19: case 20: case 21:
        if (graphStyle == 39 || graphStyle == 49)
            DrawVerticalGroupScales();
        else
            DrawClassicScales();
        break;
    case 4: case 5: case 6: case 7: DrawPlatformScales(); break;
    case 9: DrawPieLabels(); break;
    case 10: case 16: case 22: case 23:
        if (graphStyle == 40 || graphStyle == 50)
            DrawHorizontalGroupScales();
        else
            DrawHorizontalScales();
        break;
    case 14: DrawWebScales(); break;
    case 15: case 26: case 27: DrawScatterScales(); break;
    case 17: DrawPolarScales(); break;
    case 24: case 25: DrawGanttScales(); break;
    default: DrawOtherScales(); break;
    }
}

void GVGraphDisplay::DrawAutomaticScales(int graphStyle)
{
    switch (graphStyle) {
    case 2: case 12: case 16: case 22: case 38: case 48: DrawHorizontalScales(); break;
    case 4: case 13: DrawPieLabels(); break;
    case 9: case 10: case 17: DrawPlatformScales(); break;
    case 18: case 23: DrawWebScales(); break;
    case 19: case 20: case 21: case 32: case 33: case 34: case 41: case 42: case 43: case 44: case 45:
        DrawScatterScales();
        break;
    case 26: case 27: DrawPolarScales(); break;
    case 30: DrawGanttScales(); break;
    case 39: case 49: DrawVerticalGroupScales(); break;
    case 40: case 50: DrawHorizontalGroupScales(); break;
    default: DrawClassicScales(); break;  // the other codes, those above 50 included
    }
}

void GVGraphDisplay::DrawAxes()
{
    const int axisStyle = GetAxisStyleCode();
    DrawAxisFrame(axisStyle);
    if (axisStyle != GVGRAPH_AXIS_NONE && axisStyle != GVGRAPH_AXIS_PIE)
        DriveWatchers();
}

void GVGraphDisplay::DrawAxisFrame(int axisStyle)
{
    switch (axisStyle) {
    case 0: case 3: case 8: case 9: break;
    case 1: DrawAutomaticAxes(GetGraphStyleCode()); break;
    case 2: case 12: case 18: case 19: case 24: case 25: DrawClassicAxes(); break;
    case 4: case 5: case 6: case 7: DrawPlatformAxes(); break;
    case 10: case 23: DrawHorizontalAxes(); break;
    case 11: case 13: case 16: case 20: case 21: case 22: Draw3DClassicAxes(); break;
    case 14: DrawWebAxes(); break;
    case 15: case 26: case 27: DrawScatterAxes(); break;
    case 17: DrawPolarAxes(); break;
    default: DrawOtherAxes(); break;
    }
}

void GVGraphDisplay::DriveWatchers()
{
    if (m_graph == nullptr)
        return;
    // The run of watchers just before the display, nearest first. The display's own place is
    // looked up: inside a compound display it has none in the chart's list, and the
    // compound display drives its watchers itself.
    CObList* list = m_graph->GetComponentList();
    POSITION pos = list->Find(this);
    if (pos == nullptr)
        return;
    list->GetPrev(pos);
    while (pos != nullptr) {
        auto* watcher = dynamic_cast<GVGDataWatcher*>(list->GetPrev(pos));
        if (watcher == nullptr)
            break;
        m_graph->ClipToRect(m_dataArea.left, m_dataArea.top, m_dataArea.right, m_dataArea.bottom, RGN_COPY);
        watcher->SetArea(m_dataArea);
        DrivenWatcher driven(*watcher, m_dc, m_window);
        watcher->m_xValueRange = m_xValueRange;
        watcher->m_yValueRange = m_yValueRange;
        int& type = watcher->GetStyle()->m_typeWord;
        type = static_cast<int>((static_cast<unsigned>(type) & 0x0000FFFFu) |
                                (static_cast<unsigned>(m_style.m_typeWord) & 0xFFFF0000u));
        watcher->GetStyle()->m_changed = TRUE;
        watcher->DrawForeground();
    }
}

void GVGraphDisplay::DrawAutomaticAxes(int graphStyle)
{
    switch (graphStyle) {
    case 0: case 4: case 13: break;
    case 2: case 12: case 22: case 30: case 38: case 40: case 48: case 50: DrawHorizontalAxes(); break;
    case 9: case 10: case 17: DrawPlatformAxes(); break;
    case 15: case 16: Draw3DClassicAxes(); break;
    case 18: case 23: DrawWebAxes(); break;
    case 19: case 20: case 21: case 32: case 33: case 34: case 41: case 42: case 43: case 44: case 45:
        DrawScatterAxes();
        break;
    case 26: case 27: DrawPolarAxes(); break;
    default:
        if (graphStyle <= GVGRAPH_STYLE_LAST)
            DrawClassicAxes();
        break;
    }
}
