// The files a chart names, at their largest: wigets that all name one polygon file (of the
// most points a polygon may have, and of 134,086 points in 1 MiB), and templates of display
// lines (the most a template may have, and 1 MiB of them). Each iteration makes the chart afresh and draws it once on a
// 400 x 300 device, as a host draws a chart it has just loaded.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchCharts.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/GraphData.h"
#include "chart/polygons/PolygonText.h"
#include "core/MessageBox.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kGroups = 4;

std::string BenchFile(const std::string& leaf)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "netglass-file-bench";
    std::filesystem::create_directories(folder);
    return (folder / leaf).string();
}

// A polygon file of `points` points on a grid, written once a run.
std::string PolygonFile(std::int64_t points)
{
    const std::string path = BenchFile("shape-" + std::to_string(points) + ".txt");
    std::ofstream out(path, std::ios::binary);
    out << points << "\r\n";
    for (std::int64_t i = 0; i < points; ++i)
        out << i % 100 << ' ' << i / 100 % 100 << "\r\n";
    return path;
}

// Arguments: the points of the polygon file, and the wigets that name it (a line display of 4
// groups, every item's style and every group's naming the file).
void DrawPolygonFileWigets(benchmark::State& state)
{
    const std::string path = PolygonFile(state.range(0));
    const int indices = static_cast<int>(state.range(1)) / kGroups;
    BenchCanvas canvas(kWidth, kHeight);
    for (auto _ : state) {
        GVGraph graph;
        for (int group = 0; group < kGroups; ++group) {
            for (int index = 0; index < indices; ++index) {
                graph.SetValue(index, group, 10.0 + group + index % 7, TRUE);
                GVGraphStyle* style = graph.GetData(index, group)->GetStyle();
                style->SetShapeCode(GVShape::kNamedWigets);
                style->m_name = path.c_str();
            }
            GVGraphStyle* style = graph.GetGroup(group, FALSE)->GetStyle();
            style->SetShapeCode(GVShape::kNamedWigets);
            style->m_name = path.c_str();
        }
        auto* display = new GVGraphDisplay;
        display->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
        display->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
        graph.AddComponent(display);
        graph.SetDoubleBuffering(FALSE);
        graph.m_useFixedRect = TRUE;
        graph.m_fixedRect = RECT{0, 0, kWidth, kHeight};
        graph.DrawGraph(canvas.Dc(), nullptr);
    }
}

BENCHMARK(DrawPolygonFileWigets)
    ->ArgsProduct({{static_cast<std::int64_t>(kMostPolygonPoints), 134086}, {4, 192, 1600}})
    ->ArgNames({"points", "wigets"})
    ->Unit(benchmark::kMillisecond);

int Quiet(LPCTSTR, UINT) { return IDOK; }

// Argument: the display lines of a chart template (256, the most a template may have, and
// 15,887, what 1 MiB holds), loaded into a chart of a little data and drawn.
void DrawTemplateOfDisplayLines(benchmark::State& state)
{
    static const AfxMessageBoxHook previous = AfxSetMessageBoxHook(&Quiet);
    (void)previous;
    const std::string line = "data 5 5 95 75 3 0 0 0 0 0 0 \"Arial\" 10 0 2 2 1 5 1             \r\n";
    const std::string path = BenchFile("displays-" + std::to_string(state.range(0)) + ".tpl");
    {
        std::ofstream out(path, std::ios::binary);
        for (std::int64_t i = 0; i < state.range(0); ++i)
            out << line;
    }
    BenchCanvas canvas(kWidth, kHeight);
    for (auto _ : state) {
        GVGraph graph;
        for (int group = 0; group < kGroups; ++group)
            for (int index = 0; index < 5; ++index)
                graph.SetValue(index, group, 1.0 + group + index, TRUE);
        graph.LoadTemplate(path.c_str());
        graph.SetDoubleBuffering(FALSE);
        graph.m_useFixedRect = TRUE;
        graph.m_fixedRect = RECT{0, 0, kWidth, kHeight};
        graph.DrawGraph(canvas.Dc(), nullptr);
        state.counters["components"] = static_cast<double>(graph.GetComponentList()->GetCount());
    }
}

BENCHMARK(DrawTemplateOfDisplayLines)->Arg(256)->Arg(15887)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
