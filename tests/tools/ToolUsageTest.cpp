// Every tool answers --help and a wrong option with its usage and writes nothing: no folder,
// no store, no file, wherever its stores would otherwise go.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using netglass::test::RunChild;
using netglass::test::TempFolder;

std::string Tool(const std::string& path) { return std::string(NETGLASS_BINARY_DIR) + "/tools/" + path; }

enum class UsageOn { Out, Err };

TEST(ToolUsage, HelpAndWrongOptionsPrintTheUsageAndWriteNothing)
{
    struct Case {
        const char* name;
        std::string tool;  // below the build's tools/
        std::vector<std::string> args;
        int status;
        UsageOn usage;
        const char* usageStart;
    };
    const std::string gallery = "chart-gallery/chart-gallery";
    const std::string callexport = "callexport/callexport";
    const std::string store = "harbormon-store/harbormon-store";
    const std::string reg = "reg/reg";
    const std::string webhost = "webhost/webhost";
    // clang-format off
    const Case cases[] = {
        // It once made a folder named "--help".
        {"chart-gallery --help", gallery, {"--help"}, 0, UsageOn::Out, "usage: chart-gallery"},
        {"chart-gallery with a wrong option", gallery, {"--bogus"}, 2, UsageOn::Err, "usage: chart-gallery"},
        {"chart-gallery with a short option", gallery, {"-h"}, 2, UsageOn::Err, "usage: chart-gallery"},
        {"chart-gallery with two folders", gallery, {"a", "b"}, 2, UsageOn::Err, "usage: chart-gallery"},
        {"callexport --help", callexport, {"--help"}, 0, UsageOn::Out, "usage: callexport"},
        {"callexport with a wrong option", callexport, {"--bogus", "lib.so", "Export"}, 2, UsageOn::Err,
         "usage: callexport"},
        {"harbormon-store --help", store, {"--help"}, 0, UsageOn::Out, "usage: harbormon-store"},
        {"harbormon-store with a wrong option", store, {"--bogus", "demo"}, 2, UsageOn::Err,
         "usage: harbormon-store"},
        {"harbormon-store with a wrong option after --db", store, {"--db", "x.sqlite3", "-v", "list"}, 2,
         UsageOn::Err, "usage: harbormon-store"},
        {"reg --help", reg, {"--help"}, 0, UsageOn::Out, "usage: reg"},
        // Before, the key was read first and a wrong option failed as an unknown root key.
        {"reg with a wrong option", reg, {"--bogus", "HKLM\\Software"}, 2, UsageOn::Err, "usage: reg"},
        {"reg with a wrong switch", reg, {"query", "HKLM\\Software", "/x", "y"}, 2, UsageOn::Err, "usage: reg"},
        {"webhost --help", webhost, {"--help"}, 0, UsageOn::Out, "usage: webhost"},
        {"webhost with a wrong option", webhost, {"--bogus", "1", "libecho.so"}, 2, UsageOn::Err, "webhost: "},
        // Before, a short option was taken for a library to load.
        {"webhost with a short option", webhost, {"-h"}, 2, UsageOn::Err, "webhost: unknown option -h"},
        {"webhost with a wrong option last", webhost, {"libecho.so", "--bogus"}, 2, UsageOn::Err,
         "webhost: unknown option --bogus"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder("netglass-usage");
        const std::filesystem::path work = folder.Path() / "work";
        std::filesystem::create_directory(work);
        // Every store a tool could open lies inside the folder, so that anything written shows.
        const std::vector<std::string> env = {
            "HARBORMON_DB=" + folder.File("stores/harbormon.sqlite3"),
            "NETGLASS_REGISTRY=" + folder.File("stores/registry.sqlite3"),
            "XDG_DATA_HOME=" + folder.File("data"),
            "HOME=" + folder.File("home"),
        };
        const auto run = RunChild(Tool(c.tool), c.args, env, work.string());
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string& usage = c.usage == UsageOn::Out ? run.out : run.err;
        const std::string& other = c.usage == UsageOn::Out ? run.err : run.out;
        EXPECT_EQ(usage.rfind(c.usageStart, 0), 0u) << usage;
        EXPECT_NE(usage.find("usage: "), std::string::npos) << usage;
        EXPECT_EQ(other, "");
        EXPECT_TRUE(std::filesystem::is_empty(work));
        // Only the working folder is left in the temporary one: no store, no data folder.
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"work"});
    }
}

}  // namespace
