// The memory keeper's rule, over a process that the test plays: its resident memory, the bytes
// its allocator has handed out, and what a give-back leaves resident.
#include "tools/webhost/HostAllocator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace netglass::webhost;

namespace {

constexpr std::size_t kMB = 1024 * 1024;

// The played process: a give-back leaves resident what is in use and what the process keeps
// beside its heap.
struct PlayedProcess {
    std::size_t resident = 0;
    std::size_t inUse = 0;
    std::size_t besideHeap = 0;
    int giveBacks = 0;
};
PlayedProcess g_process;

MemoryKeeper::Probes PlayedProbes()
{
    MemoryKeeper::Probes probes{};
    probes.resident = [] { return g_process.resident; };
    probes.inUse = [] { return g_process.inUse; };
    probes.giveBack = [] {
        ++g_process.giveBacks;
        g_process.resident = g_process.besideHeap + g_process.inUse;
    };
    return probes;
}

// One step of a played run: a request starts (and takes memory), or one that runs frees its
// memory and ends. What is freed stays resident until a give-back.
struct Step {
    enum Kind { Start, End } kind;
    const char* request;
    std::size_t takesMB;  // Start: taken and kept in use until End
    int giveBacksAfter;   // counted over the whole run
};

TEST(MemoryKeeper, GivesBackWhatRequestsFreedOnceItIsMoreThanTheArenasMayKeep)
{
    // One pool thread: the arenas may keep (1 + 2) x 8 MB.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::size_t residentAfterMB;
    };
    const Case cases[] = {
        {"common requests keep their memory",
         {{Step::Start, "a", 20, 0}, {Step::End, "a", 0, 0}, {Step::Start, "b", 20, 0}, {Step::End, "b", 0, 0}},
         30},
        {"a large request's memory goes back as it ends",
         {{Step::Start, "large", 200, 0},
          {Step::End, "large", 0, 1},
          {Step::Start, "a", 20, 1},
          {Step::End, "a", 0, 1}},
         30},
        // The give-back at the small request's end cannot take what the large one still uses;
        // the large one's end gives that back all the same.
        {"a give-back during a large request does not stop the one its end needs",
         {{Step::Start, "large", 200, 0},
          {Step::Start, "a", 1, 0},
          {Step::End, "a", 0, 1},
          {Step::Start, "b", 1, 1},
          {Step::End, "b", 0, 1},  // nothing of the large request is free yet: nothing to do
          {Step::End, "large", 0, 2}},
         10},
        {"the large request ends while another runs",
         {{Step::Start, "large", 200, 0},
          {Step::Start, "a", 1, 0},
          {Step::End, "a", 0, 1},
          {Step::Start, "b", 1, 1},
          {Step::End, "large", 0, 2},
          {Step::End, "b", 0, 2}},
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_process = {10 * kMB, 0, 10 * kMB, 0};
        MemoryKeeper keeper(1, PlayedProbes());
        struct Running {
            std::string name;
            std::size_t bytes;
            std::unique_ptr<MemoryKeeper::Call> call;
        };
        std::vector<Running> running;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(std::string(step.kind == Step::Start ? "start " : "end ") + step.request);
            if (step.kind == Step::Start) {
                running.push_back({step.request, step.takesMB * kMB, std::make_unique<MemoryKeeper::Call>(keeper)});
                // Memory freed before and still resident is taken first.
                const std::size_t free = g_process.resident - g_process.besideHeap - g_process.inUse;
                g_process.inUse += step.takesMB * kMB;
                if (step.takesMB * kMB > free)
                    g_process.resident += step.takesMB * kMB - free;
            } else {
                for (auto it = running.begin(); it != running.end(); ++it) {
                    if (it->name != step.request)
                        continue;
                    g_process.inUse -= it->bytes;  // freed, still resident
                    running.erase(it);             // the call ends
                    break;
                }
            }
            EXPECT_EQ(g_process.giveBacks, step.giveBacksAfter);
        }
        EXPECT_EQ(g_process.resident / kMB, c.residentAfterMB);
    }
}

}  // namespace
