// The web host serving Graphlet over a Harbormon store that is not as it should be: every chart
// is still answered, with the error picture, and the log says what is wrong.
#include "JpegSize.h"
#include "support/HostProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

using namespace netglass::test;

namespace {

const std::string kWebhost = std::string(NETGLASS_BINARY_DIR) + "/tools/webhost/webhost";
const std::string kGraphlet = std::string(NETGLASS_BINARY_DIR) + "/web/libgraphlet.so";
const std::string kStoreTool = std::string(NETGLASS_BINARY_DIR) + "/tools/harbormon-store/harbormon-store";

std::pair<int, int> ChartSize(int port)
{
    const HttpResponse r = Get(port, "/Graphlet.dll?Chart&string=backbone");
    EXPECT_EQ(r.status, 200);
    return JpegSize(r.body);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void MakeDemoStore(const std::string& path)
{
    ASSERT_EQ(std::system((kStoreTool + " --db " + path + " demo").c_str()), 0);
}

TEST(WebhostStore, AStoreThatWouldBlockItsOpenIsRefusedAndChartsComeBack)
{
    const TempFolder folder("netglass-webhost-fifo");
    const std::string store = folder.File("harbormon.sqlite3");
    const std::string good = folder.File("good.sqlite3");
    MakeDemoStore(good);
    // Opened for reading, a FIFO waits for a writer that never comes.
    ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path() / "static");
    std::ofstream(folder.Path() / "static" / "page.txt") << "static";
    HostProcess host(kWebhost, {"--threads", "2", "--static", (folder.Path() / "static").string(), kGraphlet},
                     {"HARBORMON_DB=" + store});
    ASSERT_TRUE(host.WaitReady());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ChartSize(host.Port()), kErrorPictureSize);
    }
    EXPECT_EQ(Get(host.Port(), "/page.txt").body, "static");
    std::filesystem::rename(good, store);
    EXPECT_EQ(ChartSize(host.Port()), kChartSize);
    EXPECT_EQ(host.Stop(), 0);
}

// Between a look at the store's path and the open, a FIFO can take the good store's place:
// here the path changes between the two as fast as it can while charts are asked for. No
// thread may be left waiting in an open: every request is answered, and once the good store
// is back, charts come back within the request timeout.
TEST(WebhostStore, AFifoSwappedInWhileRequestsRunHoldsNoThread)
{
    const TempFolder folder("netglass-webhost-swap");
    const std::string store = folder.File("harbormon.sqlite3");
    const std::string good = folder.File("good.sqlite3");
    const std::string fifo = folder.File("fifo");
    MakeDemoStore(good);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Puts a new link to the file in the store's place at once (the file keeps its own name).
    int links = 0;
    auto put = [&](const std::string& file) {
        const std::string link = folder.File("link-" + std::to_string(links++));
        return ::link(file.c_str(), link.c_str()) == 0 && std::rename(link.c_str(), store.c_str()) == 0;
    };
    ASSERT_TRUE(put(good));
    constexpr int kRequestTimeoutSeconds = 10;
    HostProcess host(kWebhost,
                     {"--threads", "4", "--request-timeout", std::to_string(kRequestTimeoutSeconds), kGraphlet},
                     {"HARBORMON_DB=" + store}, folder.File("webhost.log"));
    ASSERT_TRUE(host.WaitReady());
    ASSERT_EQ(ChartSize(host.Port()), kChartSize);

    std::atomic<bool> swapping{true};
    std::atomic<int> answered{0};
    std::atomic<int> unanswered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 4; ++i) {
        clients.emplace_back([&] {
            while (swapping) {
                const HttpResponse r = Get(host.Port(), "/Graphlet.dll?Chart&string=backbone&inte=1");
                const auto size = JpegSize(r.body);
                ++(r.status == 200 && (size == std::pair{400, 300} || size == kErrorPictureSize) ? answered
                                                                                                 : unanswered);
            }
        });
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool swapped = true;
    while (swapped && std::chrono::steady_clock::now() < end)
        swapped = put(fifo) && put(good);
    swapping = false;
    for (std::thread& t : clients)
        t.join();
    ASSERT_TRUE(swapped) << std::strerror(errno);
    EXPECT_GT(answered.load(), 0);
    EXPECT_EQ(unanswered.load(), 0);

    std::pair<int, int> size;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRequestTimeoutSeconds);
    do {
        size = JpegSize(Get(host.Port(), "/Graphlet.dll?Chart&string=backbone").body);
    } while (size != kChartSize && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(size, kChartSize) << ReadFile(folder.File("webhost.log")).substr(0, 2000);
    // No extension call is left running: the host stops gracefully.
    EXPECT_EQ(host.Stop(), 0);
}

TEST(WebhostStore, AReadOnlyStoreFolderIsNamedAsTheCause)
{
    const TempFolder folder("netglass-webhost-readonly");
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
    const std::filesystem::path locked = folder.Path() / "locked";
    std::filesystem::create_directory(locked);
    const std::string store = (locked / "harbormon.sqlite3").string();
    MakeDemoStore(store);
    std::filesystem::permissions(locked, std::filesystem::perms(0555));
    const std::string log = folder.File("webhost.log");
    {
        // The host runs as a user that may not write the folder, root or not.
        HostProcess host(kWebhost, {kGraphlet}, {"HARBORMON_DB=" + store}, log, 0, true);
        ASSERT_TRUE(host.WaitReady());
        EXPECT_EQ(ChartSize(host.Port()), kErrorPictureSize);
        EXPECT_EQ(host.Stop(), 0);
    }
    std::filesystem::permissions(locked, std::filesystem::perms(0755));
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("cannot read " + store), std::string::npos) << text;
    EXPECT_NE(text.find("its folder " + locked.string() + " may not be written"), std::string::npos) << text;
    EXPECT_EQ(text.find("not a Harbormon store"), std::string::npos) << text;
}

}  // namespace
