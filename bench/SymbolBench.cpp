// The symbol path of the line drawer: four series of 1,000 points, each segment drawn with
// DrawDataLine (a line and the series' index wiget) and a hit-test record per point, into a
// memory bitmap the size of a large web chart.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchCharts.h"
#include "chart/GraphComponent.h"

namespace {

class SeriesComponent : public GVGraphComponent {
public:
    explicit SeriesComponent(int shapeCode) : m_shapeCode(shapeCode) { m_style.m_frameStyle = 0; }

    void DrawForeground() override
    {
        for (int series = 0; series < 4; ++series) {
            GVGraphStyle style;
            style.SetKind(2);
            style.m_typeWord = (m_shapeCode << 8) | 0x12;
            m_colorIndex = series | (series << 3);
            POINT previous{0, 0};
            for (int i = 0; i < 1000; ++i) {
                const POINT p{20 + i * 600 / 1000,
                              240 - static_cast<int>(150 * std::sin(i * 0.02 + series))};
                if (i > 0)
                    DrawDataLine(previous.x, previous.y, p.x, p.y, &style, 1, nullptr);
                m_graph->AddFeedbackPoint(p.x, p.y, series, i);
                previous = p;
            }
        }
    }

private:
    int m_shapeCode;
};

void DrawSeries(benchmark::State& state)
{
    GVGraph graph;
    graph.AddComponent(new SeriesComponent(static_cast<int>(state.range(0))));
    graph.SetDoubleBuffering(FALSE);
    BenchCanvas canvas(640, 480);
    for (auto _ : state)
        graph.DrawGraph(canvas.Dc(), nullptr);
    state.SetItemsProcessed(state.iterations() * 4000);
}

// Shape code 1: lines with the index wigets; 4: lines only (no tag item is given).
BENCHMARK(DrawSeries)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
