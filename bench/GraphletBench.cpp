// The chart builder in process: one BuildChart (rows into the chart, the draw, the JPEG) per
// size code, for 20 and for 1,000 polls of 4 variables; and the JPEG step alone (reading the
// drawn bitmap and compressing it), so the draw's share is the difference; and the busy
// picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "core/MemFile.h"
#include "image/KitJpeg.h"
#include "tools/webhost/HostAllocator.h"
#include "web/ChartCanvas.h"
#include "web/ChartLayout.h"
#include "web/GraphletExtension.h"

namespace {

// The allocator settings of the web host, under which the builder runs there: the few
// megabytes a build frees stay in the process for the next build (one thread builds here). Set
// NETGLASS_BENCH_SYSTEM_MALLOC to measure with the allocator's defaults instead.
const bool kHostAllocator = [] {
    if (std::getenv("NETGLASS_BENCH_SYSTEM_MALLOC") != nullptr)
        return false;
    netglass::webhost::BoundAllocator(1);
    return true;
}();

// A record list as the WMI reader gives it: polls newest first, a minute apart, four counters
// and gauges that move like network traffic, and the trailing line break.
CString Records(int polls)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(polls) * 64);
    for (int p = polls - 1; p >= 0; --p) {
        const int minutes = p;
        char line[128];
        std::snprintf(line, sizeof line, "202612%02d%02d%02d00.000000+540,%lld,%lld,%d,%d\n", 1 + minutes / 1440,
                      minutes / 60 % 24, minutes % 60, 3'100'000'000LL + 5'400'000LL * p,
                      1'200'000'000LL + 1'500'000LL * p + p * p, static_cast<int>(40 + 30 * std::sin(p * 0.05)),
                      p % 17);
        text += line;
    }
    return CString(text);
}

const CString kVariables("ifInOctets.1\nifOutOctets.1\nhrProcessorLoad.1\nifInErrors.1\n");

// Arguments: size code, polls.
void BuildChart(benchmark::State& state)
{
    const int sizeCode = static_cast<int>(state.range(0));
    const int polls = static_cast<int>(state.range(1));
    const CString records = Records(polls);
    CGraphletExtension ext;
    std::size_t bytes = 0;
    for (auto _ : state) {
        CMemFile file(1024);
        if (!ext.BuildChart(records, kVariables, &file, sizeCode, polls, 0, 1, FALSE, 0).IsBuilt()) {
            state.SkipWithError("the chart was not built");
            break;
        }
        bytes = static_cast<std::size_t>(file.GetLength());
    }
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
    state.SetLabel(kHostAllocator ? "host allocator" : "system allocator");
}

// The JPEG step alone, over the pixels of the same chart: bitmap to DIB to JPEG in a file.
void JpegStep(benchmark::State& state)
{
    const int sizeCode = static_cast<int>(state.range(0));
    const int polls = static_cast<int>(state.range(1));
    CGraphletExtension ext;
    CMemFile chart(1024);
    if (!ext.BuildChart(Records(polls), kVariables, &chart, sizeCode, polls, 0, 1, FALSE, 0).IsBuilt()) {
        state.SkipWithError("the chart was not built");
        return;
    }
    KitJpeg picture;
    picture.ReadFromMemory(std::span(chart.GetBuffer(), static_cast<std::size_t>(chart.GetLength())));
    const ChartImageSize size = GetChartImageSize(sizeCode, false);
    ChartCanvas canvas;
    if (!canvas.Create(size.width, size.height)) {
        state.SkipWithError("no canvas");
        return;
    }
    CDC source;
    if (!source.CreateCompatibleDC(canvas.GetDC())) {
        state.SkipWithError("no device");
        return;
    }
    CBitmap* drawn = CBitmap::FromHandle(picture.CreateBitmap(&source));
    CBitmap* previous = source.SelectObject(drawn);
    canvas.GetDC()->BitBlt(0, 0, size.width, size.height, &source, 0, 0, SRCCOPY);
    source.SelectObject(previous);
    drawn->DeleteObject();
    for (auto _ : state) {
        CMemFile file(1024);
        if (!canvas.WriteJpeg(&file)) {
            state.SkipWithError("no JPEG");
            break;
        }
        benchmark::DoNotOptimize(file.GetLength());
    }
}

// The code 5 picture that a request gets while another one holds the chart object.
void BusyImage(benchmark::State& state)
{
    CGraphletExtension ext;
    for (auto _ : state) {
        CMemFile file(1024);
        if (!ext.BuildBusyImage(&file)) {
            state.SkipWithError("no busy image");
            break;
        }
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int sizeCode = 1; sizeCode <= 5; ++sizeCode)
        b->Args({sizeCode, 20});
    b->Args({3, 1000});
    b->Args({5, 1000});
    b->ArgNames({"size", "polls"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BuildChart)->Apply(Sizes);
BENCHMARK(JpegStep)->Apply(Sizes);
BENCHMARK(BusyImage)->Unit(benchmark::kMillisecond);

}  // namespace
