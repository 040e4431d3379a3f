// The drawing layer's costs for one chart: a full fill, long polylines, text, JPEG encoding.
#include "gdi/Gdi.h"
#include "image/KitDib.h"
#include "image/KitJpeg.h"

#include "core/MemFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// A memory device with a chart-sized bitmap.
struct Chart {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Chart(int w, int h)
    {
        // A throw here skips ~Chart, since the object was never completed; the members already
        // built still clean up after themselves.
        if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(w, h, 1, 32, nullptr))
            throw std::runtime_error("no canvas to draw the benchmark on");
        old = dc.SelectObject(&bitmap);
    }
    // The bitmap must leave the device context before the members are destroyed, because GDI does
    // not delete a bitmap that is still selected.
    ~Chart() { dc.SelectObject(old); }
};

void BM_Fill750x500(benchmark::State& state)
{
    Chart chart(750, 500);
    CBrush brush(RGB(240, 240, 240));
    const CRect all(0, 0, 750, 500);
    for (auto _ : state) {
        chart.dc.FillRect(&all, &brush);
        // Makes the compiler treat the pixels as read, so the fill cannot be dropped as a store
        // nobody uses.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Fill750x500);

// Four polylines of 1000 points across a 750 x 500 chart, drawn with a pen range(0) wide: the
// points from point(series, i).
template <class Point> void DrawFourPolylines(benchmark::State& state, Point point)
{
    Chart chart(750, 500);
    // The points are worked out before the timed loop, so the sines and random numbers do not
    // count towards the drawing time.
    std::vector<std::vector<POINT>> lines(4);
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 1000; ++i)
            lines[static_cast<std::size_t>(s)].push_back(point(s, i));
    CPen pen(PS_SOLID, static_cast<int>(state.range(0)), RGB(255, 0, 0));
    chart.dc.SelectObject(&pen);
    for (auto _ : state) {
        for (const auto& line : lines)
            chart.dc.Polyline(line.data(), static_cast<int>(line.size()));
        benchmark::ClobberMemory();
    }
    // The pen is declared after the chart and so is destroyed first; the stock pen replaces it
    // while the device context still exists.
    chart.dc.SelectStockObject(BLACK_PEN);
}

// Smooth series: short, nearly level lines.
void BM_FourPolylinesOf1000Points(benchmark::State& state)
{
    DrawFourPolylines(state, [](int s, int i) {
        // Integer division spreads 1000 points over 700 columns, so some neighbours share an x: i
        // = 0 and 1 both give 20, and i = 999 gives 719. The y values stay within 50 to 450.
        return POINT{20 + i * 700 / 1000, static_cast<LONG>(250 + 200 * std::sin(i * 0.05 + s))};
    });
}
BENCHMARK(BM_FourPolylinesOf1000Points)->Arg(1)->Arg(2);

// Noisy series, as interface counters that jump from poll to poll: long, nearly upright lines.
void BM_FourNoisyPolylinesOf1000Points(benchmark::State& state)
{
    // The fixed seed, set again on each call, gives every run the same points, so that timings can
    // be compared. With the noise, y stays within 30 to 470, inside the bitmap.
    std::mt19937 rng(1000);
    std::uniform_int_distribution<int> noise(-120, 120);
    DrawFourPolylines(state, [&](int s, int i) {
        return POINT{20 + i * 700 / 1000, static_cast<LONG>(250 + 100 * std::sin(i * 0.025 + s) + noise(rng))};
    });
}
BENCHMARK(BM_FourNoisyPolylinesOf1000Points)->Arg(1)->Arg(2);

void BM_HundredTextDraws(benchmark::State& state)
{
    Chart chart(750, 500);
    LOGFONT lf{};
    // A negative height asks for a character height of 11 rather than a cell height.
    lf.lfHeight = -11;
    // Escapement is in tenths of a degree, so 900 draws the text upright at 90 degrees.
    lf.lfEscapement = static_cast<LONG>(state.range(0));
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    if (!font.CreateFontIndirect(&lf)) {
        state.SkipWithError("no font");
        return;
    }
    chart.dc.SelectObject(&font);
    chart.dc.SetBkMode(TRANSPARENT);
    for (auto _ : state) {
        // Places the strings on a 10 by 10 grid: i = 37 starts at x = 10 + 7 * 70 = 500, y = 20 +
        // 3 * 45 = 155.
        for (int i = 0; i < 100; ++i)
            chart.dc.TextOut(10 + (i % 10) * 70, 20 + (i / 10) * 45, "12/16 09:30");
        benchmark::ClobberMemory();
    }
    chart.dc.SelectStockObject(SYSTEM_FONT);
}
BENCHMARK(BM_HundredTextDraws)->Arg(0)->Arg(900);

void BM_JpegEncode(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Chart chart(w, h);
    const CRect all(0, 0, w, h);
    chart.dc.FillSolidRect(&all, RGB(255, 255, 255));
    for (int i = 0; i < 40; ++i) {
        // Multiplying before dividing spreads the bands over the full height: with h = 500, band 1
        // starts at 12 and band 39 at 487. The colour parts stay within a byte, as 39 * 6 = 234.
        const CRect band(0, i * h / 40, w, i * h / 40 + 3);
        chart.dc.FillSolidRect(&band, RGB(i * 6, 100, 255 - i * 6));
    }
    for (auto _ : state) {
        // The DIB, encoder and file are made anew in each iteration, so the time covers taking the
        // pixels from the bitmap as well as compressing them.
        KitDib dib;
        dib.Create(&chart.bitmap, &chart.dc);
        KitJpeg jpeg;
        jpeg.Create(dib);
        jpeg.SetQuality(80);
        jpeg.SetSmoothing(0);
        CMemFile file;
        jpeg.Write(&file);
        benchmark::DoNotOptimize(file.GetLength());
    }
}
BENCHMARK(BM_JpegEncode)->Args({750, 500})->Args({1000, 800});

}  // namespace
