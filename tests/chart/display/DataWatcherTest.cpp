// The data watcher: its eight modes against the limits, the items it marks, the window it
// watches, the limit lines it places, the display that draws them, and how it is made and
// stored.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/text/GraphLabel.h"
#include "core/Archive.h"
#include "core/MemFile.h"
#include "gdi/RecordingDC.h"
#include "support/DisplayChart.h"

namespace {

// A watcher that counts its hooks.
class CountingWatcher : public GVGDataWatcher {
public:
    void OnAlarm() override { ++alarms; }
    void OnNormal() override { ++normals; }
    void DrawOtherModeLines() override { ++otherLines; }
    int alarms = 0;
    int normals = 0;
    int otherLines = 0;
};

// What a watcher leaves in an item's highlight code: its mark, or none.
constexpr GVHighlight kMark = GVHighlight::kMarked;
constexpr GVHighlight kClear = GVHighlight::kNone;

GVHighlight Highlight(GVGraph& graph, int index, int group)
{
    return graph.GetData(index, group)->GetStyle()->HighlightCode();
}

void Fill(GVGraph& graph, int group, const std::vector<double>& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i]))
            graph.GetDataCreate(static_cast<int>(i), group);
        else
            graph.SetValue(static_cast<int>(i), group, values[i], FALSE);
    }
}

TEST(DataWatcher, ModesAgainstTheLimits)
{
    const double n = NAN;
    struct Case {
        const char* name;
        int mode;
        double low, high;
        std::vector<double> values;
        bool alarm;
        std::vector<GVHighlight> marks;  // highlight code of each item afterwards
    };
    const Case cases[] = {
        {"a new watcher never alarms", 0, -1e80, 1e80, {5, 10, 15}, false, {kClear, kClear, kClear}},
        {"0: values at or above high", 0, 0, 10, {5, 10, 15}, true, {kClear, kMark, kMark}},
        {"0: all below high", 0, 0, 10, {5, 9}, false, {kClear, kClear}},
        {"1: values at or below low", 1, 5, 10, {4, 5, 6}, true, {kMark, kMark, kClear}},
        // An item without a value is tested with the 0 it holds.
        {"1: an item without a value is tested as the 0 it holds", 1, 0, 10, {5, n}, true, {kClear, kMark}},
        {"2: mean at high", 2, 0, 10, {5, 15}, true, {kClear, kClear}},
        {"2: mean below high, one value above", 2, 0, 10, {5, 11}, false, {kClear, kClear}},
        {"3: mean at low", 3, 10, 20, {5, 15}, true, {kClear, kClear}},
        {"4: the limits themselves are not inside", 4, 0, 10, {0, 10}, false, {kClear, kClear}},
        {"4: a value strictly inside", 4, 0, 10, {0, 5, 10}, true, {kClear, kMark, kClear}},
        {"5: outside, the limits included", 5, 0, 10, {0, 5, 10}, true, {kMark, kClear, kMark}},
        {"5: all inside", 5, 0, 10, {1, 9}, false, {kClear, kClear}},
        {"6: a mean of exactly the high limit is inside", 6, 0, 10, {5, 15}, true, {kClear, kClear}},
        {"6: a mean above", 6, 0, 10, {15, 15}, false, {kClear, kClear}},
        {"7: a mean of exactly the low limit is outside", 7, 0, 10, {-5, 5}, true, {kClear, kClear}},
        {"7: a mean inside", 7, 0, 10, {4, 6}, false, {kClear, kClear}},
        {"3: items without values count with the 0 they hold", 3, 0, 10, {n, n}, true, {kClear, kClear}},
        // A mean of no values is no number: it is never at or above the high limit nor
        // inside the limits, and modes 3 and 7 alarm unless it is above the low limit.
        {"2 without values is normal", 2, 0, 10, {}, false, {}},
        {"3 without values alarms", 3, 0, 10, {}, true, {}},
        {"6 without values is normal", 6, 0, 10, {}, false, {}},
        {"7 without values alarms", 7, 0, 10, {}, true, {}},
        {"mode 8 never alarms", 8, 0, 10, {50}, false, {kClear}},
        {"mode -1 never alarms", -1, 0, 10, {50}, false, {kClear}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        Fill(graph, 0, c.values);
        auto* watcher = new CountingWatcher;
        graph.AddComponent(watcher);
        watcher->SetMode(c.mode);
        watcher->SetLowLimit(c.low);
        watcher->SetHighLimit(c.high);
        watcher->Evaluate();
        EXPECT_EQ(watcher->alarms, c.alarm ? 1 : 0);
        EXPECT_EQ(watcher->normals, c.alarm ? 0 : 1);
        for (size_t i = 0; i < c.marks.size(); ++i)
            EXPECT_EQ(Highlight(graph, static_cast<int>(i), 0), c.marks[i]) << "item " << i;
    }
}

TEST(DataWatcher, AnItemWithoutAValueIsTestedWithTheValueItHolds)
{
    // The middle item held 15 before it was set null: it still reports 15.
    struct Case {
        const char* name;
        int mode;
        bool alarm;
        std::vector<GVHighlight> marks;
    };
    const Case cases[] = {
        {"0: the null item is at or above high", 0, true, {kClear, kMark, kClear}},
        {"2: it counts in the mean", 2, true, {kClear, kClear, kClear}},
        {"5: it is outside", 5, true, {kClear, kMark, kClear}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        Fill(graph, 0, {5, 15, 9});
        graph.GetData(1, 0)->SetNull(TRUE);
        auto* watcher = new CountingWatcher;
        graph.AddComponent(watcher);
        watcher->SetMode(c.mode);
        watcher->SetLowLimit(0);
        watcher->SetHighLimit(9.5);
        watcher->Evaluate();
        EXPECT_EQ(watcher->alarms, c.alarm ? 1 : 0);
        for (size_t i = 0; i < c.marks.size(); ++i)
            EXPECT_EQ(Highlight(graph, static_cast<int>(i), 0), c.marks[i]) << "item " << i;
    }
}

TEST(DataWatcher, ItemsPastTheEndOfAShortGroupAreNotTested)
{
    // Group 1 ends after one item; the window's indices reach three. Only the items that
    // exist are tested, so nothing stands in for the missing two as a 0 below the low limit.
    for (const int mode : {1, 3, 5, 7}) {
        SCOPED_TRACE(mode);
        GVGraph graph;
        Fill(graph, 0, {5, 6, 7});
        Fill(graph, 1, {8});
        auto* watcher = new CountingWatcher;
        graph.AddComponent(watcher);
        watcher->SetMode(mode);
        watcher->SetLowLimit(1);
        watcher->SetHighLimit(10);
        watcher->Evaluate();
        EXPECT_EQ(watcher->alarms, 0);
        EXPECT_EQ(graph.GetGroup(1, FALSE)->GetItemCount(), 1);
    }
}

TEST(DataWatcher, AGroupHiddenWhileTheChartDrawsIsNotTested)
{
    // Group 1 holds a value above the high limit. While the chart draws, a hidden group is
    // refused to every reader; the watcher tests the groups it is given and no stand-in 0s.
    struct Case {
        const char* name;
        bool hidden;
        int lowLimit;
        int alarms;
    };
    const Case cases[] = {
        {"shown: its value alarms", false, -1, 1},
        {"hidden: its value is not tested", true, -1, 0},
        {"hidden: nor is a 0 for its items", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        Fill(graph, 0, {5});
        Fill(graph, 1, {50});
        if (c.hidden)
            graph.GetGroup(1, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        auto* watcher = new CountingWatcher;
        graph.AddComponent(watcher);
        watcher->SetMode(5);
        watcher->SetLowLimit(c.lowLimit);
        watcher->SetHighLimit(10);
        CRecordingDC dc(200, 100);
        graph.DrawGraph(&dc, nullptr);
        EXPECT_EQ(watcher->alarms, c.alarms);
        EXPECT_EQ(watcher->alarms + watcher->normals, 1);
    }
}

TEST(DataWatcher, ALaterEvaluationUnmarksWhatNoLongerOffends)
{
    GVGraph graph;
    Fill(graph, 0, {5, 15});
    auto* watcher = new GVGDataWatcher;
    graph.AddComponent(watcher);
    watcher->SetHighLimit(10);
    watcher->Evaluate();
    EXPECT_EQ(Highlight(graph, 1, 0), kMark);
    graph.SetValue(1, 0, 6, FALSE);
    watcher->Evaluate();
    EXPECT_EQ(Highlight(graph, 1, 0), kClear);
}

TEST(DataWatcher, TheWatchedWindow)
{
    // Three groups of five values 1..5; the high limit 0 makes every visited item offend, so
    // the marks show which items were tested.
    struct Case {
        const char* name;
        bool follow;
        bool displayAfter;
        bool labelBetween;
        std::vector<std::vector<GVHighlight>> marked;  // per group, per index
    };
    const std::vector<GVHighlight> none{kClear, kClear, kClear, kClear, kClear};
    const std::vector<GVHighlight> all{kMark, kMark, kMark, kMark, kMark};
    const std::vector<GVHighlight> middle{kClear, kClear, kMark, kMark, kMark};
    const Case cases[] = {
        {"its own window: everything", false, true, false, {all, all, all}},
        {"following the display: indexes 2-4 of groups 1-2", true, true, false, {none, middle, middle}},
        {"following, but no display after it: its own window", true, false, false, {all, all, all}},
        {"following, a label between: its own window", true, true, true, {all, all, all}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        for (int g = 0; g < 3; ++g)
            Fill(graph, g, {1, 2, 3, 4, 5});
        auto* watcher = new GVGDataWatcher;
        graph.AddComponent(watcher);
        watcher->SetFollowDisplay(c.follow);
        watcher->SetHighLimit(0);
        if (c.labelBetween)
            graph.AddComponent(new GVGraphLabel);
        if (c.displayAfter) {
            auto* display = new GVGraphDisplay;
            display->SetDataWindow(2, 4, 1, 2);
            graph.AddComponent(display);
        }
        watcher->Evaluate();
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(Highlight(graph, i, g), c.marked[static_cast<size_t>(g)][static_cast<size_t>(i)])
                    << "group " << g << " index " << i;
    }
}

TEST(DataWatcher, ShortAndMissingGroupsAreTestedAsFarAsTheyGo)
{
    // A window of indexes 0-9 and groups 0-5 over a group of 3 values and one of none: only
    // what exists is tested, nothing is made, and bad steps still move on.
    GVGraph graph;
    Fill(graph, 0, {20, 5, 30});
    graph.GetGroup(1, TRUE);
    auto* watcher = new CountingWatcher;
    graph.AddComponent(watcher);
    watcher->SetDataWindow(0, 9, 0, 5);
    watcher->SetHighLimit(10);
    watcher->SetIndexStep(0);
    watcher->SetGroupStep(-3);
    watcher->Evaluate();
    EXPECT_EQ(watcher->alarms, 1);
    EXPECT_EQ(graph.GetGroupCount(), 2);
    EXPECT_EQ(graph.GetGroup(0, FALSE)->GetItemCount(), 3);
    EXPECT_EQ(graph.GetGroup(1, FALSE)->GetItemCount(), 0);
    EXPECT_EQ(Highlight(graph, 0, 0), kMark);
    EXPECT_EQ(Highlight(graph, 1, 0), kClear);
    EXPECT_EQ(Highlight(graph, 2, 0), kMark);
}

TEST(DataWatcher, LimitLines)
{
    struct Case {
        const char* name;
        int mode;
        bool vertical;
        RECT area;
        double low, high;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"horizontal high limit", 0, false, RECT{0, 0, 100, 200}, -1e80, 25, {"0 150 100 150"}},
        {"vertical high limit", 0, true, RECT{40, 0, 140, 200}, -1e80, 25, {"65 200 65 0"}},
        {"modes 0-3 show the high limit only", 3, false, RECT{0, 0, 100, 200}, 10, 25, {"0 150 100 150"}},
        {"modes 4-7 show both, low first", 5, false, RECT{0, 0, 100, 200}, 10, 25, {"0 180 100 180", "0 150 100 150"}},
        {"a limit outside the range places no line", 4, false, RECT{0, 0, 100, 200}, -5, 1e80, {}},
        {"a mode outside 0-7 places none", 9, false, RECT{0, 0, 100, 200}, 10, 25, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        auto* watcher = new CountingWatcher;
        graph.AddComponent(watcher);
        watcher->SetMode(c.mode);
        watcher->SetLowLimit(c.low);
        watcher->SetHighLimit(c.high);
        watcher->SetVertical(c.vertical);
        watcher->SetArea(c.area);
        watcher->m_yValueRange.Update(0);
        watcher->m_yValueRange.Update(100);
        watcher->GetStyle()->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
        watcher->GetStyle()->SetGraphStyleCode(GVGRAPH_STYLE_NONE);
        CRecordingDC dc(300, 300);
        watcher->m_drawEnabled = TRUE;
        watcher->Draw(&dc, nullptr);
        EXPECT_EQ(StrokesOf(dc), c.lines) << dc.GetLog().Dump();
        EXPECT_EQ(watcher->otherLines, c.mode == 9 ? 1 : 0);
        EXPECT_FALSE(watcher->IsDrawing());
    }
}

// A chart of one group with a watcher (or two, or a label) before a line display on classic
// axes over a fixed area (10, 10)-(210, 110) and a fixed range 0..100.
struct WatchedChart : DisplayChart {
    explicit WatchedChart(int axisStyle)
        : DisplayChart(GVGRAPH_STYLE_LINE, axisStyle, RECT{10, 10, 210, 110},
                       GVGRAPH_FLAG_NO_X_GRID | GVGRAPH_FLAG_NO_Y_GRID | GVGRAPH_FLAG_NO_X_TICKS |
                           GVGRAPH_FLAG_NO_Y_TICKS,
                       0.0, 100.0, false)
    {
        Values(0, {20, 60, 40});
        // No scales: they would draw labels.
        display->GetStyle()->SetLabelStyle(GVLabelStyle::kNone);
    }
    GVGDataWatcher* AddWatcher(double high, COLORREF colour)
    {
        auto* w = new GVGDataWatcher;
        w->SetHighLimit(high);
        w->SetMajorColor(colour);
        graph.AddComponent(w);
        return w;
    }
};

TEST(DataWatcher, TheDisplayDrawsTheLinesOfTheWatchersBeforeIt)
{
    const COLORREF near = RGB(200, 0, 0);
    const COLORREF far = RGB(0, 0, 200);
    struct Case {
        const char* name;
        int axisStyle;
        bool labelBetween;
        bool watchersAfter;
        std::vector<std::string> nearLines, farLines;
    };
    // High limit 30 lies at y = 110 - 30 = 80, 50 at y = 60.
    const Case cases[] = {
        {"both watchers, in the display's area and range",
         GVGRAPH_AXIS_CLASSIC,
         false,
         false,
         {"10 80 210 80"},
         {"10 60 210 60"}},
        {"a label stops the walk at the nearer one", GVGRAPH_AXIS_CLASSIC, true, false, {"10 80 210 80"}, {}},
        {"watchers after the display are not driven", GVGRAPH_AXIS_CLASSIC, false, true, {}, {}},
        {"axis style 3 drives them without axes", 3, false, false, {"10 80 210 80"}, {"10 60 210 60"}},
        {"axis style None drives none", GVGRAPH_AXIS_NONE, false, false, {}, {}},
        {"the pie axes drive none", GVGRAPH_AXIS_PIE, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedChart chart(c.axisStyle);
        if (c.watchersAfter)
            chart.graph.AddComponent(chart.display);
        GVGDataWatcher* farWatcher = chart.AddWatcher(50, far);
        if (c.labelBetween)
            chart.graph.AddComponent(new GVGraphLabel);
        GVGDataWatcher* nearWatcher = chart.AddWatcher(30, near);
        if (!c.watchersAfter)
            chart.graph.AddComponent(chart.display);
        chart.Draw();
        RECT clip{0, 0, 0, 0};
        EXPECT_EQ(chart.Strokes(near, &clip), c.nearLines) << chart.dc->GetLog().Dump();
        EXPECT_EQ(chart.Strokes(far), c.farLines);
        if (!c.nearLines.empty()) {
            // Clipped to the data area.
            EXPECT_EQ(clip.left, 10);
            EXPECT_EQ(clip.top, 10);
            EXPECT_EQ(clip.right, 210);
            EXPECT_EQ(clip.bottom, 110);
        }
        // The watchers' own draws only evaluate from then on; a second draw draws the same.
        EXPECT_EQ(nearWatcher->GetDrawLines(), c.nearLines.empty() ? 1 : 0);
        EXPECT_FALSE(farWatcher->IsDrawing());
        chart.Draw();
        EXPECT_EQ(chart.Strokes(near), c.nearLines);
    }
}

TEST(DataWatcher, ReadBackByClassName)
{
    // The component factory builds no watcher: a host makes its own.
    GVGraph graph;
    auto* watcher = new GVGDataWatcher;
    graph.AddComponent(watcher);
    EXPECT_EQ(watcher->GetKindId(), GVGraphComponent::kDataWatcher);
    watcher->SetMode(5);
    watcher->SetLowLimit(-2.5);
    watcher->SetHighLimit(7.25);
    watcher->SetFollowDisplay(1);
    watcher->SetMajorColor(RGB(1, 2, 3));

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        graph.SerializeComponents(ar);
        ar.Close();
    }
    file.SeekToBegin();
    GVGraph read;
    CArchive ar(&file, CArchive::load);
    read.SerializeComponents(ar);
    ar.Close();
    auto* back = dynamic_cast<GVGDataWatcher*>(read.FindComponentByKind(0, GVGraphComponent::kDataWatcher));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetMode(), 5);
    EXPECT_EQ(back->GetLowLimit(), -2.5);
    EXPECT_EQ(back->GetHighLimit(), 7.25);
    EXPECT_EQ(back->GetFollowDisplay(), 1);
    EXPECT_EQ(back->GetMajorColor(), RGB(1, 2, 3));
    // The draw-lines switch is not stored: a watcher read back draws its own lines.
    EXPECT_EQ(back->GetDrawLines(), 1);
}

TEST(DataWatcher, TheReservedHookDoesNothingAndCanBeOverridden)
{
    class Host : public CountingWatcher {
    public:
        void Reserved(int n) override { seen = n; }
        int seen = -1;
    };
    GVGraph graph;
    Fill(graph, 0, {5, 15});
    auto* watcher = new CountingWatcher;
    graph.AddComponent(watcher);
    watcher->SetMode(0);
    watcher->SetHighLimit(10);
    watcher->Reserved(7);
    EXPECT_EQ(watcher->GetMode(), 0);
    EXPECT_EQ(watcher->GetHighLimit(), 10.0);
    EXPECT_EQ(watcher->alarms + watcher->normals, 0);
    EXPECT_EQ(Highlight(graph, 1, 0), kClear);

    Host host;
    GVGDataWatcher& asWatcher = host;
    asWatcher.Reserved(3);
    EXPECT_EQ(host.seen, 3);
}

}  // namespace
