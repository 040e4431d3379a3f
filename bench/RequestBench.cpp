// The whole chart request inside one process: a "Chart" request handed to the extension as
// the web host hands it, through the store query, the WMI layer, the rows, the drawing and the
// JPEG, for size codes 1, 3 and 5 and 20, 1,000 and 10,000 polls (fetched and plotted) of a
// task of 4 variables in a Harbormon store made for the run. The difference between 1,000 and
// 10,000 polls over 9 is the time per extra 1,000 polls.
#include <benchmark/benchmark.h>

#include <cmath>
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
constexpr char kTask[] = "bench";

// The allocator settings of the web host, under which the extension runs there.
const bool kHostAllocator = [] {
    netglass::webhost::BoundAllocator(1);
    return true;
}();

// A store in a temporary folder with kMostPolls polls of the task, a minute apart, of two
// counters and two gauges that move like network traffic; HARBORMON_DB names it for the
// extension. Removed at exit.
class BenchStore {
public:
    BenchStore()
    {
        const std::string path = m_folder.File("harbormon.sqlite3");
        std::string error;
        auto store = CHarbormonStore::Open(path, CHarbormonStore::Mode::ReadWrite, error);
        if (!store || !store->AddTask(kTask, {"ifInOctets.1", "ifOutOctets.1", "hrProcessorLoad.1", "ifInErrors.1"})
                           .empty())
            return;
        std::vector<HarbormonRecord> records;
        records.reserve(kMostPolls);
        for (int p = 0; p < kMostPolls; ++p) {
            char time[40];
            std::snprintf(time, sizeof time, "2026%02d%02d%02d%02d00.000000+000", 1 + p / 43200, 1 + p / 1440 % 30,
                          p / 60 % 24, p % 60);
            char values[128];
            std::snprintf(values, sizeof values, "%lld,%lld,%d,%d", 3'100'000'000LL + 5'400'000LL * p,
                          1'200'000'000LL + 1'500'000LL * p + static_cast<long long>(p) * p,
                          static_cast<int>(40 + 30 * std::sin(p * 0.05)), p % 17);
            records.push_back({time, values});
        }
        if (!store->AddRecords(kTask, records).empty())
            return;
        setenv("HARBORMON_DB", path.c_str(), 1);
        m_ready = true;
    }

    bool Ready() const { return m_ready; }

private:
    netglass::test::TempFolder m_folder{"netglass-bench"};
    bool m_ready = false;
};

BenchStore& Store()
{
    static BenchStore store;
    return store;
}

// Arguments: size code, polls fetched and plotted.
void ChartRequest(benchmark::State& state)
{
    if (!Store().Ready()) {
        state.SkipWithError("no store");
        return;
    }
    const int sizeCode = static_cast<int>(state.range(0));
    const int polls = static_cast<int>(state.range(1));
    const std::string query = "Chart&string=" + std::string(kTask) + "&inte=" + std::to_string(sizeCode) +
                              "&inte2=" + std::to_string(polls) + "&inte3=" + std::to_string(polls);
    CGraphletExtension ext;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto request = netglass::test::FakeRequest::Get(query);
        ext.HttpExtensionProc(request.Ecb());
        if (request.m_headers.find("image/jpeg") == std::string::npos || request.m_body.size() < 2000) {
            state.SkipWithError("no chart came back");
            break;
        }
        bytes = request.m_body.size();
    }
    ext.TerminateExtension(0);
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}

void Requests(benchmark::internal::Benchmark* b)
{
    for (const int polls : {20, 1000, kMostPolls})
        for (const int sizeCode : {1, 3, 5})
            b->Args({sizeCode, polls});
    b->ArgNames({"size", "polls"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(ChartRequest)->Apply(Requests);

}  // namespace
