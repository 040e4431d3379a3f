// A strip chart fed one value at a time: a million values pushed into a circular buffer of
// 1,000 cells, and the line of that 1,000-point window drawn on a 1000 x 800 memory bitmap.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchCharts.h"
#include "chart/data/DynamicGraph.h"
#include "chart/data/GraphDynamicData.h"

namespace {

constexpr unsigned kWindow = 1000;
constexpr int kValues = 1000000;

double Sample(int i) { return 500.0 + 400.0 * std::sin(i * 0.02); }

// Group 0 of graph as a circular buffer of the window's size.
void AddRing(GVDynamicGraph& graph)
{
    auto* ring = new GVGraphDynamicData;
    if (!ring->Allocate(kWindow))
        return;
    ring->SetWrap(TRUE);
    GVGraphDataList* group = graph.GetGroup(0, TRUE);
    group->SetItem(ring, 0);
    group->SetDynamic(TRUE);
}

void PushIntoCircularBuffer(benchmark::State& state)
{
    GVDynamicGraph graph;
    AddRing(graph);
    for (auto _ : state)
        for (int i = 0; i < kValues; ++i)
            graph.PushValue(0, 0, Sample(i));
    state.SetItemsProcessed(state.iterations() * kValues);
}

void DrawCircularWindow(benchmark::State& state)
{
    GVDynamicGraph graph;
    graph.SetDoubleBuffering(FALSE);
    AddRing(graph);
    for (int i = 0; i < kValues; ++i)
        graph.PushValue(0, 0, Sample(i));
    AddBareLineDisplay(graph);
    BenchCanvas canvas(1000, 800);
    for (auto _ : state)
        graph.DrawGraph(canvas.Dc(), nullptr);
    state.SetItemsProcessed(state.iterations() * kWindow);
}

BENCHMARK(PushIntoCircularBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawCircularWindow)->Unit(benchmark::kMillisecond);

}  // namespace
