// The whole chart request inside one process: a "Chart" request handed to the extension as
// the web host hands it, through the store query, the WMI layer, the rows, the drawing and the
// JPEG, for size codes 1, 3 and 5 and 20, 1,000 and 10,000 polls (fetched and plotted) of a
// task of 4 variables in a Harbormon store made for the run. The difference between 1,000 and
// 10,000 polls over 9 is the time per extra 1,000 polls.
//
// Two tasks: "smooth" series that rise or swing slowly, and "noisy" ones that jump from poll
// to poll as real interface counters do, whose lines are long and nearly upright and whose
// pictures make larger JPEGs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "isapi/FakeHost.h"
#include "support/TempFolder.h"
#include "tools/webhost/HostAllocator.h"
#include "web/GraphletExtension.h"
#include "wmi/HarbormonStore.h"

namespace {

constexpr int kMostPolls = 10'000;
constexpr char kSmoothTask[] = "bench";
constexpr char kNoisyTask[] = "noisy";

// The allocator settings of the web host, under which the extension runs there.
const bool kHostAllocator = [] {
    netglass::webhost::BoundAllocator(1);
    return true;
}();

// Two counters and two gauges that move like network traffic, slowly.
std::string SmoothValues(int p)
{
    char values[128];
    std::snprintf(values, sizeof values, "%lld,%lld,%d,%d", 3'100'000'000LL + 5'400'000LL * p,
                  1'200'000'000LL + 1'500'000LL * p + static_cast<long long>(p) * p,
                  static_cast<int>(40 + 30 * std::sin(p * 0.05)), p % 17);
    return values;
}

// Uniform in [0, 1), a fixed function of n (the splitmix64 finaliser), so every run and every
// machine draws the same picture.
double Noise(std::uint64_t n)
{
    std::uint64_t z = n + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// Four gauges, each a sine plus noise that jumps by up to 320 from poll to poll: a size-5 chart
// of 1,000 polls makes a JPEG of about 214 KB, as one of real noisy counters does.
// bench/compare.sh writes the same values for the gnuplot and rrdtool comparison.
std::string NoisyValues(int p)
{
    std::string values;
    for (int k = 0; k < 4; ++k) {
        const double v = 1000 + 250 * k + 400 * std::sin(p * 0.025 + 1.3 * k) + 320 * (Noise(4u * p + k) - 0.5);
        if (k > 0)
            values += ',';
        values += std::to_string(static_cast<long long>(std::floor(v + 0.5)));
    }
    return values;
}

// A store in a temporary folder with kMostPolls polls of each task, a minute apart; HARBORMON_DB
// names it for the extension. Removed at exit.
class BenchStore {
public:
    BenchStore()
    {
        const std::string path = m_folder.File("harbormon.sqlite3");
        std::string error;
        auto store = CHarbormonStore::Open(path, CHarbormonStore::Mode::ReadWrite, error);
        if (!store ||
            !Add(*store, kSmoothTask, {"ifInOctets.1", "ifOutOctets.1", "hrProcessorLoad.1", "ifInErrors.1"},
                 SmoothValues) ||
            !Add(*store, kNoisyTask, {"ifInOctets.2", "ifOutOctets.2", "ifInUcastPkts.2", "ifOutUcastPkts.2"},
                 NoisyValues))
            return;
        setenv("HARBORMON_DB", path.c_str(), 1);
        m_ready = true;
    }

    bool Ready() const { return m_ready; }

private:
    static bool Add(CHarbormonStore& store, const char* task, const std::vector<std::string>& variables,
                    std::string (*values)(int))
    {
        if (!store.AddTask(task, variables).empty())
            return false;
        std::vector<HarbormonRecord> records;
        records.reserve(kMostPolls);
        for (int p = 0; p < kMostPolls; ++p) {
            char time[40];
            std::snprintf(time, sizeof time, "2026%02d%02d%02d%02d00.000000+000", 1 + p / 43200, 1 + p / 1440 % 30,
                          p / 60 % 24, p % 60);
            records.push_back({time, values(p)});
        }
        return store.AddRecords(task, records).empty();
    }

    netglass::test::TempFolder m_folder{"netglass-bench"};
    bool m_ready = false;
};

BenchStore& Store()
{
    static BenchStore store;
    return store;
}

// Arguments: size code, polls fetched and plotted.
void ChartRequest(benchmark::State& state, const char* task)
{
    if (!Store().Ready()) {
        state.SkipWithError("no store");
        return;
    }
    const int sizeCode = static_cast<int>(state.range(0));
    const int polls = static_cast<int>(state.range(1));
    const std::string query = "Chart&string=" + std::string(task) + "&inte=" + std::to_string(sizeCode) +
                              "&inte2=" + std::to_string(polls) + "&inte3=" + std::to_string(polls);
    CGraphletExtension ext;
    // The answer's JPEG size; 0 when no chart came back.
    auto request = [&ext, &query]() -> std::size_t {
        auto fake = netglass::test::FakeRequest::Get(query);
        ext.HttpExtensionProc(fake.Ecb());
        const bool chart = fake.m_headers.find("image/jpeg") != std::string::npos && fake.m_body.size() >= 2000;
        return chart ? fake.m_body.size() : 0;
    };
    // The host serves many requests with one extension: the first request, which makes the
    // canvas and fills the caches, is not timed, so that an instruction count of a run of one
    // iteration is that of a request of the running host.
    std::size_t bytes = request();
    for (auto _ : state) {
        if (bytes == 0)
            break;
        bytes = request();
    }
    if (bytes == 0)
        state.SkipWithError("no chart came back");
    ext.TerminateExtension(0);
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}

void Args(benchmark::internal::Benchmark* b, std::initializer_list<int> polls)
{
    for (const int p : polls)
        for (const int sizeCode : {1, 3, 5})
            b->Args({sizeCode, p});
    b->ArgNames({"size", "polls"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(ChartRequest, smooth, kSmoothTask)->Apply([](auto* b) { Args(b, {20, 1000, kMostPolls}); });
BENCHMARK_CAPTURE(ChartRequest, noisy, kNoisyTask)->Apply([](auto* b) { Args(b, {1000, kMostPolls}); });

}  // namespace
