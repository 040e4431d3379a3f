// archive-draw-seeds DIR: writes every chart of the gallery (each graph style and the compound
// display) as an input of the archive-draw target into DIR: the byte that picks the chart's
// class, then the chart's archive. Then charts that reach what the gallery does not: each kind
// of component the archive makes, windows at both ends of the int range, date and log scales
// at their extremes, and fills and wigets that name the files the target makes at start-up.
// The seeds in corpus/archive-draw were made by it (but the findings); run it again when the
// gallery or the archive records change.
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "chart/text/TextPanel.h"
#include "core/OleDateTime.h"
#include "fuzz/ArchiveDrawFiles.h"
#include "fuzz/FuzzArchive.h"
#include "support/WatchedWindow.h"
#include "tools/chart-gallery/ChartGallery.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

bool WriteSeed(const std::string& path, GVGraph& graph)
{
    const std::uint8_t first = netglass::fuzz::FirstByteOf(graph.GetRuntimeClass());
    const std::vector<std::uint8_t> bytes = netglass::fuzz::Store(graph);
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(first));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::unique_ptr<GVGraph> Chart(const std::function<void(GVGraph&)>& build)
{
    auto g = std::make_unique<GVGraph>();
    Fill(*g, 4, 12);
    build(*g);
    return g;
}

// A display over the fixture with a data window, watched and listed as its window is.
std::unique_ptr<GVGraph> Windowed(int graphStyle, int firstIndex, int lastIndex, int firstGroup, int lastGroup)
{
    return Chart([=](GVGraph& g) { AddWatchedWindow(g, graphStyle, firstIndex, lastIndex, firstGroup, lastGroup); });
}

// A background over the device in the picture of the file `leaf` names, tiled or stretched.
std::unique_ptr<GVGraph> FileFill(const char* leaf, bool stretch)
{
    return Chart([=](GVGraph& g) {
        auto* b = new GVGraphBackground;
        b->SetUnits(GVUnits::kPixels);
        b->SetRect(0, 0, 400, 300);
        b->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameFile,
                                                              stretch);
        b->SetImageName(netglass::fuzz::ArchiveDrawFile(leaf).c_str());
        g.AddComponent(b);
    });
}

// Changes the style of every item of the groups [first, end).
void ItemStylesOfGroups(GVGraph& g, int first, int end, const std::function<void(GVGraphStyle&)>& change)
{
    for (int group = first; group < end; ++group) {
        const int items = g.GetGroup(group, TRUE)->GetItemCount();
        for (int index = 0; index < items; ++index)
            change(*g.GetData(index, group)->GetStyle());
    }
}

// A style whose wigets are the polygon of the target's file `leaf`.
void NamePolygonFile(GVGraphStyle& style, const char* leaf)
{
    style.SetShapeCode(GVShape::kNamedWigets);
    style.m_name = netglass::fuzz::ArchiveDrawFile(leaf).c_str();
}

GVGraphLabel* NewLabel(const char* text, GVFrameShape frameShape)
{
    auto* label = new GVGraphLabel;
    label->AddAnnotation(1, text);
    label->SetPosition(40, 40);
    label->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kLineColor, GVShadow::kSmall,
                                                              GVFill::kFrameSolid);
    label->GetStyle()->SetFrameShape(frameShape);
    return label;
}

// An axis across the device whose scale (which it takes) runs from minimum to maximum by step.
std::unique_ptr<GVGraph> AxisOfScale(GVGDecimalScale* scale, double minimum, double maximum, double step)
{
    return Chart([=](GVGraph& g) {
        auto* axis = new GVGAxisManager;
        g.AddComponent(axis);
        scale->SetStep(step);
        axis->SetScale(scale);
        axis->SetTickMarks(new GVGTickMarks);
        axis->SetGridLines(new GVGGridLines);
        axis->SetMinimum(minimum);
        axis->SetMaximum(maximum);
        axis->SetStartPoint(20, 280);
        axis->SetEndPoint(380, 20);
    });
}

// The charts beyond the gallery, by seed name.
std::vector<std::pair<std::string, std::unique_ptr<GVGraph>>> KindSeeds()
{
    std::vector<std::pair<std::string, std::unique_ptr<GVGraph>>> seeds;
    const auto add = [&](const char* name, std::unique_ptr<GVGraph> g) { seeds.emplace_back(name, std::move(g)); };

    // Each kind of component.
    for (const auto& [side, name] : {std::pair{GVHeadingPosition::kTop, "kind-text-panel-heading-above"},
                                     std::pair{GVHeadingPosition::kRight, "kind-text-panel-heading-right"}}) {
        add(name, Chart([side = side](GVGraph& g) {
                auto* p = new GVGTextPanel;
                p->SetRect(10, 10, 60, 50);
                p->ShowHeading(TRUE);
                p->SetAutoSize(TRUE);
                p->SetHeadingPosition(side);
                p->SetHeadingText("Heading", g.GetAnnotationId());
                p->SetBodyText("Body\nof two lines", g.GetAnnotationId());
                g.AddComponent(p);
            }));
    }
    add("kind-label-in-a-circle", Chart([](GVGraph& g) { g.AddComponent(NewLabel("Label", GVFrameShape::kCircle)); }));
    add("kind-legend", Chart([](GVGraph& g) {
            AddDisplay(g, GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_CLASSIC);
            auto* legend = new GVGraphLegend;
            legend->GetStyle()->SetLegendMode(GVLegendMode::kPerItem);
            g.AddComponent(legend);
        }));
    add("kind-watcher", Windowed(GVGRAPH_STYLE_LINE, -1, -1, -1, -1));
    add("kind-compound-component", Chart([](GVGraph& g) {
            auto* compound = new GVGCompoundComponent;
            compound->SetRect(5, 5, 95, 95);
            compound->AddComponent(NewLabel("Inside", GVFrameShape::kFlash));
            auto* title = new GVGraphTitle;
            title->SetText("Title", GVAlignment::kCentre);
            compound->AddComponent(title);
            g.AddComponent(compound);
        }));
    add("kind-axis-manager", Chart([](GVGraph& g) {
            auto* axis = new GVGAxisManager;
            axis->SetRect(10, 10, 90, 90);
            auto* display = new GVGraphDisplay;
            display->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
            display->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
            axis->SetDisplay(display);
            axis->SetScale(new GVGDecimalScale);
            axis->SetTickMarks(new GVGTickMarks);
            axis->SetGridLines(new GVGGridLines);
            auto* watcher = new GVGDataWatcher;
            watcher->SetMode(5);
            watcher->SetHighLimit(20.0);
            axis->SetWatcher(watcher);
            axis->SetAxisTitle(NewLabel("Axis", GVFrameShape::kBox));
            g.AddComponent(axis);
        }));
    add("kind-compound-display", Chart([](GVGraph& g) {
            const RECT r{0, 0, 100, 100};
            g.CreateComponent(GVGraphComponent::kCompoundDisplay, GVUnits::kPercent, &r, 0, 0, 0,
                              GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_SCATTER_ALTERNATE),
                              GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC));
        }));
    add("kind-tick-marks-and-grid-lines", Chart([](GVGraph& g) {
            auto* ticks = new GVGTickMarks;
            ticks->SetMinorTickCount(3);
            g.AddComponent(ticks);
            auto* grid = new GVGGridLines;
            grid->SetMinorLineCount(2);
            g.AddComponent(grid);
        }));

    // Windows at both ends of the int range, and from where the chart's first items and
    // groups lie eight offsets from the range's end.
    add("window-indices-from-the-int-range-start-line", Windowed(GVGRAPH_STYLE_LINE, INT_MIN, 4, -1, -1));
    add("window-indices-over-the-int-range-scatter",
        Windowed(GVGRAPH_STYLE_SCATTER_ALTERNATE, INT_MIN, INT_MAX, -1, -1));
    add("window-indices-to-the-int-range-end-area", Windowed(GVGRAPH_STYLE_AREA, 0, INT_MAX, -1, -1));
    add("window-indices-from-2147483640-before-hilo", Windowed(GVGRAPH_STYLE_HILO, -2147483640, 11, -1, -1));
    add("window-groups-from-the-int-range-start-bars", Windowed(GVGRAPH_STYLE_VBAR, -1, -1, INT_MIN, 3));
    add("window-groups-from-2147483640-before-bubbles", Windowed(GVGRAPH_STYLE_BUBBLE_RADIUS, -1, -1, -2147483640, 3));
    add("window-groups-at-the-int-range-end-strata", Windowed(GVGRAPH_STYLE_STRATA, -1, -1, INT_MAX - 1, INT_MAX));

    // Date and log scales at their extremes: the calendar's ends, steps and values far past
    // any that can be shown.
    add("date-scale-over-the-calendar-step-1e308",
        AxisOfScale(new GVGDateScale, COleDateTime(100, 1, 1, 0, 0, 0), COleDateTime(9999, 12, 31, 23, 59, 59), 1e308));
    add("date-axis-over-the-calendar", Chart([](GVGraph& g) {
            g.SetValue(0, 0, COleDateTime(100, 1, 1, 0, 0, 0), TRUE);
            g.SetValue(1, 0, COleDateTime(9999, 12, 31, 0, 0, 0), TRUE);
            AddDisplay(g, GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_DATE);
        }));
    add("log-scale-from-1e-300-to-1e300", AxisOfScale(new GVGLogScale, 1e-300, 1e300, 0.0));
    add("log-axis-values-from-1e-300-to-1e300", Chart([](GVGraph& g) {
            g.SetValue(0, 0, 1e-300, TRUE);
            g.SetValue(1, 0, 1e300, TRUE);
            AddDisplay(g, GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_CLASSIC)->GetStyle()->SetFlag(GVGRAPH_FLAG_LOG, true);
        }));

    // Fills and shapes that name the target's files.
    add("file-fill-bmp-tiled", FileFill("fill.bmp", false));
    add("file-fill-jpeg-stretched", FileFill("fill.jpg", true));
    add("file-fill-fifo", FileFill("fill.fifo", false));
    add("file-fill-900mb", FileFill("fill-900mb.bmp", true));
    // Every item carries a style of its own, which the drawers read before its group's (bars
    // and shapes take the group's only where the item's has no fill or line kind; wigets never
    // do): the fills and wigets that name files are set where the drawers read them. Each of
    // these seeds was seen to open the files it names: strace -f -e trace=openat of each run
    // through fuzz-archive-draw showed its picture opened (by the one that chooses the reader
    // and by the reader) and its polygon file opened once a chart.
    add("file-fill-of-bars-and-a-polygon-file-wiget", Chart([](GVGraph& g) {
            ItemStylesOfGroups(g, 0, 1, [](GVGraphStyle& s) {
                s.SetFillKind(GVFill::kItemFile);
                s.SetImageName(netglass::fuzz::ArchiveDrawFile("fill.jpg").c_str());
            });
            AddDisplay(g, GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_CLASSIC)->SetDataWindow(-1, -1, 0, 0);
            ItemStylesOfGroups(g, 1, 2, [](GVGraphStyle& s) { NamePolygonFile(s, "shape.txt"); });
            AddDisplay(g, GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_CLASSIC)->SetDataWindow(-1, -1, 1, 1);
        }));
    add("file-fill-of-bar-groups-bmp", Chart([](GVGraph& g) {
            // Items without a fill or line kind of their own take their group's style.
            ItemStylesOfGroups(g, 0, 4, [](GVGraphStyle& s) {
                s.SetFillKind(GVFill::kItemNone);
                s.SetLineKind(GVLineKind::kNone);
            });
            for (int group = 0; group < 4; ++group) {
                GVGraphStyle* style = g.GetGroup(group, TRUE)->GetStyle();
                style->SetFillKind(GVFill::kItemFile);
                style->SetImageName(netglass::fuzz::ArchiveDrawFile("fill.bmp").c_str());
            }
            AddDisplay(g, GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_CLASSIC);
        }));
    add("file-fill-of-bar-items-refused-bmp", Chart([](GVGraph& g) {
            ItemStylesOfGroups(g, 0, 4, [](GVGraphStyle& s) {
                s.SetFillKind(GVFill::kItemFile);
                s.SetImageName(netglass::fuzz::ArchiveDrawFile("fill-refused.bmp").c_str());
            });
            AddDisplay(g, GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_CLASSIC);
        }));
    // 192 wigets of a polygon of the most points a polygon may have: the most a polygon file
    // makes a draw of this many points cost.
    add("polygon-file-wigets-of-the-most-points", Chart([](GVGraph& g) {
            Fill(g, 4, 48);
            ItemStylesOfGroups(g, 0, 4, [](GVGraphStyle& s) { NamePolygonFile(s, "shape-most.txt"); });
            AddDisplay(g, GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_CLASSIC);
        }));
    // 48 wigets of a polygon file of 134,086 points in 1 MiB, which drew every point at every
    // wiget (some 31 ms a wiget in a Release build) before such a file was refused.
    add("polygon-file-wigets-of-1mib", Chart([](GVGraph& g) {
            ItemStylesOfGroups(g, 0, 4, [](GVGraphStyle& s) { NamePolygonFile(s, "shape-1mib.txt"); });
            AddDisplay(g, GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_CLASSIC);
        }));
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace gallery = netglass::gallery;
    if (argc != 2) {
        std::fprintf(stderr, "usage: archive-draw-seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int style = gallery::kFirstStyle; style <= gallery::kLastStyle; ++style) {
        const char* fixture = nullptr;
        std::unique_ptr<GVGraph> graph = gallery::MakeStyleChart(style, &fixture);
        char name[64];
        std::snprintf(name, sizeof name, "/gallery-style-%02d", style);
        if (!WriteSeed(dir + name, *graph)) {
            std::fprintf(stderr, "archive-draw-seeds: cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
    }
    std::unique_ptr<GVGraph> compound = gallery::MakeCompoundChart();
    if (!WriteSeed(dir + "/gallery-compound", *compound)) {
        std::fprintf(stderr, "archive-draw-seeds: cannot write %s/gallery-compound\n", dir.c_str());
        return 1;
    }
    for (const auto& [name, graph] : KindSeeds()) {
        if (!WriteSeed(dir + "/" + name, *graph)) {
            std::fprintf(stderr, "archive-draw-seeds: cannot write %s/%s\n", dir.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
