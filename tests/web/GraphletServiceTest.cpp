// Graphlet end to end: libgraphlet.so served by the web host on loopback, asked over HTTP,
// reading a Harbormon store made by the test; every answer is decoded with libjpeg.
#include "JpegPixels.h"
#include "image/KitJpeg.h"
#include "support/HostProcess.h"
#include "support/TempFolder.h"
#include "wmi/HarbormonStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace netglass::test;

namespace {

const std::string kWebhost = std::string(NETGLASS_BINARY_DIR) + "/tools/webhost/webhost";
const std::string kGraphlet = std::string(NETGLASS_BINARY_DIR) + "/web/libgraphlet.so";
const std::string kStoreTool = std::string(NETGLASS_BINARY_DIR) + "/tools/harbormon-store/harbormon-store";
const std::filesystem::path kPageFolder = std::filesystem::path(NETGLASS_TEST_DATA) / ".." / ".." / "res" / "web";

constexpr int kPolls = 40;
const std::vector<std::string> kNames = {"ifInOctets.1", "ifOutOctets.1", "ifInErrors.1", "ifOutDiscards.1"};

// Polls a minute apart from 2026-12-16 00:00:00 UTC.
std::string PollTime(int poll)
{
    const int seconds = poll * 60;
    char text[40];
    std::snprintf(text, sizeof text, "20261216%02d%02d%02d.000000+000", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// Counter p of series s: rising by a different amount each poll, so differences vary.
long long Counter(int poll, int series)
{
    return 1000LL * (series + 1) + 37LL * poll * (series + 2) + poll * poll * (series + 1);
}

// Polls of two tasks whose values change by the same amounts: in "wrapping" a 32-bit counter
// wraps once (at poll 30), a 64-bit counter wraps at 2^64 (at poll 25) and a 32-bit counter
// that grows by about 3e8 a poll wraps every dozen polls; in "rising" the same counters start
// low and never wrap. The fourth variable is a gauge that falls as often as it rises.
void AddWrappingAndRisingPolls(std::vector<HarbormonRecord>& wrapping, std::vector<HarbormonRecord>& rising)
{
    auto step = [](int poll, int series) -> unsigned long long {
        return series == 2 ? 300'000'000ULL + 1'000'003ULL * poll : 1000ULL + 37ULL * poll * poll * (series + 1);
    };
    auto sum = [&](int poll, int series) {
        unsigned long long total = 0;
        for (int p = 1; p <= poll; ++p)
            total += step(p, series);
        return total;
    };
    // Unsigned arithmetic wraps at 2^64 as the 64-bit counter does.
    const unsigned long long start32 = (1ULL << 32) - sum(30, 0) + 100;
    const unsigned long long start64 = 0 - sum(25, 1) + 7;
    for (int p = 0; p < kPolls; ++p) {
        const unsigned long long gauge = 500 + (37ULL * p) % 200;
        wrapping.push_back({PollTime(p), std::to_string((start32 + sum(p, 0)) % (1ULL << 32)) + "," +
                                             std::to_string(start64 + sum(p, 1)) + "," +
                                             std::to_string((3'500'000'000ULL + sum(p, 2)) % (1ULL << 32)) + "," +
                                             std::to_string(gauge)});
        rising.push_back({PollTime(p), std::to_string(1000 + sum(p, 0)) + "," +
                                           std::to_string((1ULL << 40) + sum(p, 1)) + "," + std::to_string(sum(p, 2)) +
                                           "," + std::to_string(gauge)});
    }
}

struct Answer {
    int status = 0;
    std::string contentType;
    KitJpeg jpeg;
    std::string body;
};

Answer Ask(int port, const std::string& query)
{
    const HttpResponse r = Get(port, "/Graphlet.dll?" + query);
    Answer a;
    a.status = r.status;
    a.body = r.body;
    const std::size_t at = r.headers.find("Content-Type: ");
    if (at != std::string::npos)
        a.contentType = r.headers.substr(at + 14, r.headers.find("\r\n", at) - at - 14);
    a.jpeg.ReadFromMemory(std::span(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size()));
    return a;
}

class GraphletServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<TempFolder>("netglass-service");
        s_store = s_folder->File("harbormon.sqlite3");
        std::string error;
        auto store = CHarbormonStore::Open(s_store, CHarbormonStore::Mode::ReadWrite, error);
        ASSERT_TRUE(store) << error;
        // "counters": raw counters. "changes" holds their differences between polls as its own
        // polls, "thirds" those differences divided by 3: what data modes 1 and 2 must plot.
        std::vector<HarbormonRecord> counters;
        std::vector<HarbormonRecord> changes;
        std::vector<HarbormonRecord> thirds;
        for (int p = 0; p < kPolls; ++p) {
            std::string raw;
            std::string change;
            std::string third;
            for (int s = 0; s < 4; ++s) {
                const long long d = Counter(p, s) - (p > 0 ? Counter(p - 1, s) : 0);
                raw += (s ? "," : "") + std::to_string(Counter(p, s));
                change += (s ? "," : "") + std::to_string(d);
                third += (s ? "," : "") + std::to_string(d / 3);
            }
            counters.push_back({PollTime(p), raw});
            if (p > 0) {
                changes.push_back({PollTime(p), change});
                thirds.push_back({PollTime(p), third});
            }
        }
        std::vector<HarbormonRecord> wrapping;
        std::vector<HarbormonRecord> rising;
        AddWrappingAndRisingPolls(wrapping, rising);
        for (const char* task : {"counters", "changes", "thirds", "wrapping", "rising"})
            ASSERT_EQ(store->AddTask(task, kNames), "");
        ASSERT_EQ(store->AddRecords("counters", counters), "");
        ASSERT_EQ(store->AddRecords("changes", changes), "");
        ASSERT_EQ(store->AddRecords("thirds", thirds), "");
        ASSERT_EQ(store->AddRecords("wrapping", wrapping), "");
        ASSERT_EQ(store->AddRecords("rising", rising), "");
        // Small values (below 10) and a task that has never been polled.
        ASSERT_EQ(store->AddTask("small", {"errors"}), "");
        ASSERT_EQ(store->AddRecords("small",
                                    {{PollTime(0), "0"}, {PollTime(1), "3"}, {PollTime(2), "1"}, {PollTime(3), "2"}}),
                  "");
        ASSERT_EQ(store->AddTask("idle", {"a", "b"}), "");
        // A long history for requests that draw for a while.
        std::vector<HarbormonRecord> many;
        for (int p = 0; p < 1000; ++p)
            many.push_back({PollTime(p), std::to_string(p) + ",7,8,9"});
        ASSERT_EQ(store->AddTask("long", kNames), "");
        ASSERT_EQ(store->AddRecords("long", many), "");
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override
    {
        m_host = std::make_unique<HostProcess>(kWebhost, std::vector<std::string>{"--threads", "8", kGraphlet},
                                               std::vector<std::string>{"HARBORMON_DB=" + s_store});
        ASSERT_TRUE(m_host->WaitReady());
    }
    void TearDown() override { EXPECT_EQ(m_host->Stop(), 0); }

    int Port() const { return m_host->Port(); }

    static inline std::unique_ptr<TempFolder> s_folder;
    static inline std::string s_store;
    std::unique_ptr<HostProcess> m_host;
};

TEST_F(GraphletServiceTest, ChartsComeInTheSizeOfTheirCode)
{
    struct Case {
        const char* name;
        const char* query;
        int width;
        int height;
    };
    const Case cases[] = {
        {"default", "Chart&string=counters", 750, 500},
        {"code 1", "Chart&string=counters&inte=1", 400, 300},
        {"code 2", "Chart&string=counters&inte=2", 600, 400},
        {"code 3", "Chart&string=counters&inte=3", 750, 500},
        {"code 4", "Chart&string=counters&inte=4", 800, 600},
        {"code 5", "Chart&string=counters&inte=5", 1000, 800},
        {"code 0 draws code 1", "Chart&string=counters&inte=0", 400, 300},
        {"code 9 draws code 5", "Chart&string=counters&inte=9", 1000, 800},
        {"by position", "Chart&counters&2", 600, 400},
        {"a POST body", nullptr, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a;
        if (c.query != nullptr) {
            a = Ask(Port(), c.query);
        } else {
            const HttpResponse r = Post(Port(), "/Graphlet.dll", "Chart&string=counters&inte=4");
            a.status = r.status;
            a.jpeg.ReadFromMemory(std::span(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size()));
            a.contentType = "image/jpeg";
        }
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.contentType, "image/jpeg");
        ASSERT_FALSE(a.jpeg.IsEmpty()) << a.jpeg.LastError() << " " << a.body.substr(0, 200);
        EXPECT_EQ(a.jpeg.Width(), c.width);
        EXPECT_EQ(a.jpeg.Height(), c.height);
    }
}

TEST_F(GraphletServiceTest, SeriesColoursAboveTheSplitLineAndTheLegendBelowIt)
{
    // Four names and the trailing empty element: the split line lies at 90 percent.
    const Answer a = Ask(Port(), "Chart&string=counters&inte=5");
    ASSERT_EQ(a.jpeg.Width(), 1000);
    const int split = 800 * 90 / 100;
    struct Case {
        const char* name;
        bool (*test)(int r, int g, int b);
    };
    // Colour-table entries 0-3: red, green, blue, yellow (as red, green, blue bytes).
    const Case cases[] = {
        {"series 0 red", [](int r, int g, int b) { return r > 180 && g < 110 && b < 110; }},
        {"series 1 green", [](int r, int g, int b) { return g > 160 && r < 110 && b < 110; }},
        {"series 2 blue", [](int r, int g, int b) { return b > 160 && r < 110 && g < 110; }},
        {"series 3 yellow", [](int r, int g, int b) { return r > 170 && g > 170 && b < 110; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The series' line and symbols above the split line, its legend symbol below it.
        EXPECT_GT(CountPixels(a.jpeg, 0, 0, 1000, split, c.test), 20);
        EXPECT_GT(CountPixels(a.jpeg, 0, split, 1000, 800, c.test), 0);
    }
    // The legend's texts: ink below the split line.
    EXPECT_GT(CountPixels(a.jpeg, 0, split, 1000, 800, Dark), 50);
}

TEST_F(GraphletServiceTest, DataModesPlotDifferences)
{
    struct Case {
        const char* name;
        const char* query;
        const char* same;  // the chart it must equal, pixel for pixel
    };
    const Case cases[] = {
        // 21 polls make 20 differences, as many rows as 20 polls of the differences.
        {"mode 1 plots the changes between polls", "Chart&string=counters&inte2=21&inte4=1", "Chart&string=changes"},
        {"mode 2 divides them", "Chart&string=counters&inte2=21&inte4=2&inte5=3", "Chart&string=thirds"},
        {"mode 2 by 1 is mode 1", "Chart&string=counters&inte2=21&inte4=2&inte5=1",
         "Chart&string=counters&inte2=21&inte4=1"},
        {"other modes plot the raw values", "Chart&string=counters&inte4=7", "Chart&string=counters"},
        // Counters that wrap change by what they counted, as counters that do not.
        {"mode 1 of wrapping counters", "Chart&string=wrapping&inte2=21&inte4=1",
         "Chart&string=rising&inte2=21&inte4=1"},
        {"mode 2 of wrapping counters, every poll", "Chart&string=wrapping&inte2=40&inte3=40&inte4=2&inte5=300",
         "Chart&string=rising&inte2=40&inte3=40&inte4=2&inte5=300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer mode = Ask(Port(), c.query);
        const Answer same = Ask(Port(), c.same);
        ASSERT_FALSE(mode.jpeg.IsEmpty());
        ASSERT_FALSE(same.jpeg.IsEmpty());
        EXPECT_EQ(mode.jpeg.Width(), 750);  // a chart, not an error picture
        EXPECT_TRUE(mode.body == same.body);
    }
    // And the raw chart is another picture than the changes.
    EXPECT_FALSE(Ask(Port(), "Chart&string=counters").body == Ask(Port(), "Chart&string=changes").body);
}

TEST_F(GraphletServiceTest, EveryFailureIsAnErrorPictureWithText)
{
    struct Case {
        const char* name;
        const char* query;
    };
    const Case cases[] = {
        {"no command: code 0", ""},
        {"empty task name: code 1", "Chart&string="},
        {"a ']' in the name: code 1", "Chart&string=a%5Db"},
        {"unknown task: code 3", "Chart&string=nosuchtask"},
        {"never polled: code 4", "Chart&string=idle"},
    };
    std::vector<std::string> bodies;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = Ask(Port(), c.query);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.contentType, "image/jpeg");
        ASSERT_FALSE(a.jpeg.IsEmpty()) << a.body.substr(0, 200);
        EXPECT_EQ(a.jpeg.Width(), 420);
        EXPECT_EQ(a.jpeg.Height(), 100);
        EXPECT_GT(CountPixels(a.jpeg, 0, 25, 420, 50, Dark), 300);
        EXPECT_GT(CountPixels(a.jpeg, 0, 55, 420, 80, Dark), 300);
        bodies.push_back(a.body);
    }
    // Each code shows its own message; the two code 1 requests the same one.
    EXPECT_TRUE(bodies[1] == bodies[2]);
    EXPECT_FALSE(bodies[0] == bodies[1]);
    EXPECT_FALSE(bodies[1] == bodies[3]);
    EXPECT_FALSE(bodies[3] == bodies[4]);
}

TEST_F(GraphletServiceTest, NoStoreIsAConnectionErrorPicture)
{
    HostProcess host(kWebhost, {kGraphlet},
                     {"HARBORMON_DB=" + (s_folder->Path() / "missing" / "none.sqlite3").string()});
    ASSERT_TRUE(host.WaitReady());
    const Answer a = Ask(host.Port(), "Chart&string=counters");
    ASSERT_FALSE(a.jpeg.IsEmpty());
    EXPECT_EQ(a.jpeg.Width(), 420);
    EXPECT_EQ(a.jpeg.Height(), 100);
    EXPECT_GT(CountPixels(a.jpeg, 0, 55, 420, 80, Dark), 300);
    // Not the picture of an unknown task: the message is another.
    EXPECT_FALSE(a.body == Ask(Port(), "Chart&string=nosuchtask").body);
    EXPECT_EQ(host.Stop(), 0);
}

TEST_F(GraphletServiceTest, ManyConcurrentRequestsAllGetPictures)
{
    constexpr int kRequests = 200;
    std::vector<Answer> answers(kRequests);
    std::vector<std::thread> threads;
    for (int i = 0; i < kRequests; ++i)
        threads.emplace_back([&, i] {
            static const char* const kQueries[] = {"Chart&string=counters", "Chart&string=small&inte=1",
                                                   "Chart&string=", "Chart&string=changes&inte=4"};
            answers[i] = Ask(Port(), kQueries[i % 4]);
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kRequests; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i].status, 200);
        EXPECT_EQ(answers[i].contentType, "image/jpeg");
        EXPECT_FALSE(answers[i].jpeg.IsEmpty()) << answers[i].body.substr(0, 200);
    }
    // Still serving: a chart after the storm.
    const Answer after = Ask(Port(), "Chart&string=counters");
    EXPECT_EQ(after.jpeg.Width(), 750);
}

TEST(GraphletDemoPage, ShowsAChartOfEveryDemoTask)
{
    const TempFolder temp("netglass-page");
    const std::filesystem::path& folder = temp.Path();
    const std::string store = (folder / "demo.sqlite3").string();
    const std::string fill = kStoreTool + " --db " + store + " demo && " + kStoreTool + " --db " + store + " list > " +
                             (folder / "tasks.txt").string();
    ASSERT_EQ(std::system(fill.c_str()), 0);
    std::vector<std::string> tasks;
    {
        std::ifstream list(folder / "tasks.txt");
        for (std::string line; std::getline(list, line);)
            tasks.push_back(line.substr(0, line.find('\t')));
    }
    ASSERT_FALSE(tasks.empty());

    HostProcess host(kWebhost, {"--static", kPageFolder.string(), kGraphlet}, {"HARBORMON_DB=" + store});
    ASSERT_TRUE(host.WaitReady());
    const HttpResponse page = Get(host.Port(), "/");
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.HasHeader("Content-Type: text/html; charset=utf-8")) << page.headers;
    // Every picture of the page, asked for as the page's script asks: one after another.
    std::vector<std::string> shown;
    const std::string attribute = "data-src=\"";
    for (std::size_t at = page.body.find(attribute); at != std::string::npos; at = page.body.find(attribute, at + 1)) {
        const std::size_t start = at + attribute.size();
        std::string target = page.body.substr(start, page.body.find('"', start) - start);
        for (std::size_t amp = target.find("&amp;"); amp != std::string::npos; amp = target.find("&amp;", amp + 1))
            target.replace(amp, 5, "&");
        SCOPED_TRACE(target);
        const HttpResponse r = Get(host.Port(), target);
        KitJpeg jpeg;
        ASSERT_TRUE(
            jpeg.ReadFromMemory(std::span(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size())));
        const std::size_t name = target.find("string=") + 7;
        const std::string task = target.substr(name, target.find('&', name) - name);
        if (task.empty()) {
            EXPECT_EQ(jpeg.Width(), 420);  // the error picture the page shows on purpose
        } else {
            EXPECT_GE(jpeg.Width(), 400);
            EXPECT_GE(jpeg.Height(), 300);
            shown.push_back(task);
        }
    }
    for (const std::string& task : tasks)
        EXPECT_NE(std::find(shown.begin(), shown.end(), task), shown.end()) << task;
    EXPECT_EQ(host.Stop(), 0);
}

}  // namespace
