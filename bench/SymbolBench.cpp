// The symbol path of the line drawer: four series of 1,000 points, each segment drawn with
// DrawDataLine (a line and the series' symbol) and a hit-test record per point, into a memory
// bitmap the size of a large web chart; with the devices' shape memo and without it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "BenchCharts.h"
#include "chart/components/GraphComponent.h"
#include "chart/data/DisplayCodes.h"
#include "gdi/ShapeMemo.h"

namespace {

class SeriesComponent : public GVGraphComponent {
public:
    explicit SeriesComponent(GVShape shapeCode) : m_shapeCode(shapeCode) { m_style.ClearFrame(); }

    void DrawForeground() override
    {
        for (int series = 0; series < 4; ++series) {
            GVGraphStyle style;
            style.SetKind(GVStyleKind::kData);
            style.SetShapeCode(m_shapeCode);
            style.SetFillKind(GVFill::kItemAutomatic);
            style.SetLineKind(GVLineKind::kSeries);
            if (m_shapeCode == GVShape::kNamedWigets) {
                // The web chart's item style: a circle wiget of 7 x 7 pixels, filled and
                // outlined in the series colour.
                style.m_name = "CIRCLE";
                style.SetFillKind(GVFill::kItemSolid);
                style.SetLineKind(GVLineKind::kLineColor);
                style.m_sizeX = style.m_sizeY = 0.7;
                style.SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
                style.m_lineColor = style.m_fillColor = RGB(40 * series, 90, 200 - 40 * series);
                style.m_lineWidth = 1;
            }
            m_colorIndex = series | (series << 3);
            POINT previous{0, 0};
            for (int i = 0; i < 1000; ++i) {
                const POINT p{20 + i * 600 / 1000, 240 - static_cast<int>(150 * std::sin(i * 0.02 + series))};
                if (i > 0)
                    DrawDataLine(previous.x, previous.y, p.x, p.y, &style, 1, nullptr);
                m_graph->AddFeedbackPoint(p.x, p.y, series, i);
                previous = p;
            }
        }
    }

private:
    GVShape m_shapeCode;
};

// Arguments: shape code, and 0 to draw every shape by a new scan (the shape memo off).
void DrawSeries(benchmark::State& state)
{
    std::optional<netglass::gdi::ShapeMemoOff> generalPath;
    if (state.range(1) == 0)
        generalPath.emplace();
    GVGraph graph;
    graph.AddComponent(new SeriesComponent(static_cast<GVShape>(state.range(0))));
    graph.SetDoubleBuffering(FALSE);
    BenchCanvas canvas(640, 480);
    for (auto _ : state)
        graph.DrawGraph(canvas.Dc(), nullptr);
    state.SetItemsProcessed(state.iterations() * 4000);
}

// The number a shape code is held as, for an argument.
constexpr std::int64_t Arg(GVShape code) { return static_cast<std::int64_t>(code); }

// Lines with the index wigets, lines with the web chart's circles, and lines only (no tag item
// is given); the arguments are their shape codes.
BENCHMARK(DrawSeries)
    ->ArgsProduct({{Arg(GVShape::kIndexWigets), Arg(GVShape::kNamedWigets), Arg(GVShape::kTaggedLine)}, {1, 0}})
    ->ArgNames({"shape", "memo"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
