// The web host serving Graphlet over a Harbormon store that is not as it should be: every chart
// is still answered, with the error picture, and the log says what is wrong.
#include "JpegSize.h"
#include "support/HostProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
