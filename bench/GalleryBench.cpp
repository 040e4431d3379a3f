// Every graph style of the chart gallery drawn at 1000 x 800 from the gallery's fixture, and
// after the runs a table of each style's time beside the line chart's on the same data.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/data/Graph.h"
#include "tools/chart-gallery/ChartGallery.h"
#include "web/ChartCanvas.h"

namespace {

namespace gallery = netglass::gallery;

void DrawGalleryStyle(benchmark::State& state)
{
    const int style = static_cast<int>(state.range(0));
    const char* fixture = nullptr;
    std::unique_ptr<GVGraph> graph = gallery::MakeStyleChart(style, &fixture);
    ChartCanvas canvas;
    if (!canvas.Create(gallery::kWidth, gallery::kHeight)) {
        state.SkipWithError("no canvas");
        return;
    }
    for (auto _ : state)
        graph->DrawGraph(canvas.GetDC(), nullptr);
}

BENCHMARK(DrawGalleryStyle)->DenseRange(gallery::kFirstStyle, gallery::kLastStyle)->Unit(benchmark::kMillisecond);

// Keeps each style's time per draw while the console shows the runs as usual.
class StyleTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const size_t slash = name.rfind('/');
            if (run.run_type == Run::RT_Iteration && slash != std::string::npos && run.iterations > 0)
                m_times[std::atoi(name.c_str() + slash + 1)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<int, double>& Times() const { return m_times; }

private:
    std::map<int, double> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    StyleTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& times = reporter.Times();
    const auto line = times.find(1);
    if (line == times.end() || !(line->second > 0.0))
        return 0;
    std::printf("\n%5s  %-34s %10s %10s %8s\n", "style", "name", "ms", "line ms", "x line");
    for (const auto& [style, ms] : times)
        std::printf("%5d  %-34s %10.3f %10.3f %8.2f%s\n", style, gallery::GraphStyleListName(style), ms, line->second,
                    ms / line->second, ms > 3.0 * line->second ? "  over 3x" : "");
    return 0;
}
