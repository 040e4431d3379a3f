/*
 * Generates a synthetic poll history from a fixed table of tasks and writes it to the store
 * through AddTask and AddRecords. FillDemoStore first compares the stored task names with the
 * table, then handles one task at a time: it registers the variable names, simulates the polls
 * from oldest to newest, and hands over the records in one call. Counters carry a running total
 * from poll to poll, while gauges are computed afresh each time. One random generator serves the
 * whole run, so reordering or adding variables changes the values drawn after them.
 */
#include "DemoStore.h"

#include "wmi/CimDateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kPolls = 3000;
constexpr std::int64_t kPollSeconds = 300;
constexpr double kCounterModulus = 4294967296.0;
constexpr double kTwoPi = 6.283185307179586;

// One MIB variable of the demo: how its value moves from one poll to the next.
struct DemoVariable {
    const char* name;
    enum class Kind { Counter, Gauge } kind;
    double base;         // counter: mean increase per second; gauge: mean value
    double swing;        // share of `base` that follows the time of day
    double noise;        // share of `base` that is random
    double start = 0;    // counter: value at the first poll
    double ceiling = 0;  // gauge: the most it can show (0: no limit)
};

struct DemoTask {
    const char* name;
    std::vector<DemoVariable> variables;
};

using Kind = DemoVariable::Kind;

const std::vector<DemoTask>& DemoTasks()
{
    // Entries are positional: a gauge with a ceiling must spell out the unused start as 0 to reach
    // it, and trailing fields left out stay 0.
    static const std::vector<DemoTask> tasks = {
        {"gateway",
         {{"ifInOctets.1", Kind::Counter, 9.0e4, 0.6, 0.15, 3.1e9},
          {"ifOutOctets.1", Kind::Counter, 2.5e4, 0.5, 0.2, 1.2e9}}},
        {"backbone",
         {{"ifInOctets.3", Kind::Counter, 1.2e5, 0.5, 0.1, 2.0e9},
          {"ifOutOctets.3", Kind::Counter, 1.1e5, 0.5, 0.1, 4.1e9},
          {"ifInErrors.3", Kind::Counter, 0.02, 0.3, 1.0, 1520},
          {"ifOutDiscards.3", Kind::Counter, 0.05, 0.4, 1.0, 8733}}},
        {"fileserver",
         {{"hrProcessorLoad.1", Kind::Gauge, 35, 0.6, 0.25, 0, 100},
          {"hrProcessorLoad.2", Kind::Gauge, 28, 0.6, 0.3, 0, 100},
          {"hrStorageUsed.1", Kind::Gauge, 61'440'000, 0.02, 0.005},
          {"tcpConnEstab.0", Kind::Gauge, 120, 0.5, 0.2},
          {"ifInOctets.2", Kind::Counter, 6.0e4, 0.7, 0.2, 5.0e8},
          {"ifOutOctets.2", Kind::Counter, 8.0e4, 0.7, 0.2, 9.0e8},
          {"udpInDatagrams.0", Kind::Counter, 210, 0.4, 0.2, 7.7e6},
          {"sysUpTime.0", Kind::Counter, 100, 0, 0, 2.6e8}}},
        {"printer",
         {{"prtMarkerLifeCount.1.1", Kind::Counter, 0.004, 0.9, 1.0, 182'300},
          {"prtMarkerSuppliesLevel.1.1", Kind::Gauge, 62, 0, 0.02, 0, 100}}},
    };
    return tasks;
}

// Minutes east of UTC of the machine's local time now.
int LocalOffsetMinutes(std::time_t now)
{
    // The offset in force now is applied to every poll, even if daylight saving time changed
    // within the period covered.
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

// Rounds to a whole number first, because std::to_string on a double would print six decimals.
std::string FormatValue(double value) { return std::to_string(static_cast<std::int64_t>(std::llround(value))); }

}  // namespace

std::string FillDemoStore(CHarbormonStore& store)
{
    std::vector<HarbormonTask> existing;
    std::string error = store.ReadTasks(existing, false);
    if (!error.empty())
        return error;
    // The whole table is checked before the first AddTask, so a name clash leaves the store
    // untouched.
    for (const DemoTask& task : DemoTasks())
        for (const HarbormonTask& known : existing)
            if (known.name == task.name)
                return "the store already holds the demo task \"" + known.name + "\"";

    const std::time_t now = std::time(nullptr);
    const int offset = LocalOffsetMinutes(now);
    // Integer division drops to a multiple of 300 seconds: 1000 becomes 900.
    const std::int64_t last = now / kPollSeconds * kPollSeconds;
    // Both ends count as polls, so 3000 polls span 2999 intervals, or 899,700 seconds.
    const std::int64_t first = last - (kPolls - 1) * kPollSeconds;
    std::mt19937 random(20241031);
    std::normal_distribution<double> gauss(0.0, 1.0);

    for (const DemoTask& task : DemoTasks()) {
        std::vector<std::string> names;
        for (const DemoVariable& v : task.variables)
            names.push_back(v.name);
        error = store.AddTask(task.name, names);
        if (!error.empty())
            return error;

        std::vector<double> counters;
        for (const DemoVariable& v : task.variables)
            counters.push_back(v.start);
        std::vector<HarbormonRecord> records;
        records.reserve(kPolls);
        for (int poll = 0; poll < kPolls; ++poll) {
            const std::int64_t when = first + poll * kPollSeconds;
            // Busy in the working day, quiet at night: peaks at 14:00 local time.
            const double hour = static_cast<double>((when + offset * 60) % 86400) / 3600.0;
            // The sine is 1 at 14:00 and -1 at 02:00; a base of 35 with swing 0.6 thus moves
            // between 56 and 14 before noise.
            const double daily = std::sin(kTwoPi * (hour - 8.0) / 24.0);
            std::string values;
            for (std::size_t i = 0; i < task.variables.size(); ++i) {
                const DemoVariable& v = task.variables[i];
                // Noise can push the result below zero; clamping at 0 keeps a counter from running
                // backwards.
                const double level = std::max(0.0, v.base * (1.0 + v.swing * daily + v.noise * gauss(random)));
                double value = v.ceiling > 0 ? std::min(level, v.ceiling) : level;
                if (v.kind == Kind::Counter) {
                    // The total keeps its fraction, so slow counters still advance correctly:
                    // 0.004 per second adds 1.2 a poll on average. The remainder after a wrap
                    // carries over.
                    counters[i] = std::fmod(counters[i] + level * kPollSeconds, kCounterModulus);
                    // Rounding down keeps the stored value at 4294967295 or less, where
                    // FormatValue alone could round up to the modulus.
                    value = std::floor(counters[i]);
                }
                if (i > 0)
                    values += ',';
                values += FormatValue(value);
            }
            // The values stand in the same order as the names given to AddTask, and the time is
            // passed in microseconds.
            records.push_back({netglass::FormatCimDateTime(when * 1'000'000, offset), values});
        }
        error = store.AddRecords(task.name, records);
        if (!error.empty())
            return error;
    }
    return {};
}
