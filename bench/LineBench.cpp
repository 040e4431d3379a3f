// The display's line drawer as a web chart uses it: four series of up to 1,000 points on a
// 1000 x 800 memory bitmap, each point with its symbol and hit-test record. Scales and axes
// are left out (axis style None) so that the figure is the data drawing alone.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchCharts.h"

namespace {

void DrawLineChart(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    GVGraph graph;
    graph.SetDoubleBuffering(FALSE);
    for (int series = 0; series < 4; ++series)
        for (int i = 0; i < points; ++i)
            graph.SetValue(i, series, 500.0 + 400.0 * std::sin(i * 0.02 + series), TRUE);
    AddBareLineDisplay(graph);
    BenchCanvas canvas(1000, 800);
    for (auto _ : state)
        graph.DrawGraph(canvas.Dc(), nullptr);
    state.SetItemsProcessed(state.iterations() * 4 * points);
}

BENCHMARK(DrawLineChart)->Arg(20)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
