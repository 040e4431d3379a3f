// callexport calls an export as an installer does; here over the setup libraries.
#include "setup/RegistryFixture.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace netglass::test;

// Runs the tool with its arguments and collects its standard output.
ToolRun CallExport(const std::vector<std::string>& args) { return RunTool(NETGLASS_CALLEXPORT_PATH, args); }

// The rows run in order over one store. Each @out argument becomes an output buffer, printed after
// the result as out1, out2 and so on, counted among the buffers and not among all arguments.
TEST(CallExport, CallsExportsWithTextsAndOutputBuffers)
{
    TempStore store;
    PutText("SOFTWARE\\Quellmark\\TcpPackages\\P", "ProductName", "Harbormon Netglass");
    PutText("SOFTWARE\\Quellmark\\TcpPackages\\P", "Version", "1.2 pl3");
    // The program is quoted because of its blank, and two blanks part the switches. The export
    // gives the path without quotes and the switches with one blank between them.
    PutText("SOFTWARE\\Quellmark\\TcpPackages\\P", "Uninstall", "\"/opt/a b/unins\" /S  /Q");
    // Only the key is made here; the value When must come from the WriteDate row.
    Put(HKEY_CURRENT_USER, "Stamp");
    const std::string setupaid = NETGLASS_SETUPAID_PATH;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"three output buffers",
         {setupaid, "existPrevHMVersion", "SOFTWARE\\Quellmark\\TcpPackages", "Harbormon Netglass", "@out", "@out",
          "@out"},
         0,
         "result: 1\nout1: 1\nout2: 2\nout3: 3\n"},
        {"two output buffers",
         {setupaid, "getUninstallPathRegValue", "SOFTWARE\\Quellmark\\TcpPackages", "ProductName", "Netglass",
          "Uninstall", "@out", "@out"},
         0,
         "result: 1\nout1: /opt/a b/unins\nout2: /S /Q\n"},
        {"texts only", {setupaid, "setRegData", "SOFTWARE\\Made", "Name", "Value"}, 0, "result: 1\n"},
        {"failure result", {setupaid, "setRegData", "", "Name", "Value"}, 0, "result: 0\n"},
        {"no arguments", {setupaid, "restoreTcpPackages"}, 0, "result: 0\n"},
        {"boolean result",
         {"--bool", NETGLASS_DATEMARK_PATH, "WriteDate", "HKEY_CURRENT_USER", "Stamp", "When"},
         0,
         "result: 1\n"},
        {"missing export", {setupaid, "parseVersion", "1.0"}, 2, ""},
        {"missing library", {"/nonexistent/lib.so", "f"}, 2, ""},
        {"too few arguments", {setupaid}, 2, ""},
        {"too many arguments", {setupaid, "setRegData", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = CallExport(c.args);
        // The exit status and the export's result are separate. A refused setRegData prints
        // result: 0 with status 0, while a call that cannot be made, such as one to a missing
        // export, gives status 2 and prints nothing.
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
    }
    // The printed result is only what the export claims, so these lines check that the values
    // reached the store.
    EXPECT_EQ(GetLm("SOFTWARE\\Made", "Name"), (StoredValue{REG_SZ, Text("Value")}));
    ASSERT_TRUE(Get(HKEY_CURRENT_USER, "Stamp", "When").has_value());
    EXPECT_EQ(Get(HKEY_CURRENT_USER, "Stamp", "When")->bytes.size(), 4u);
}

}  // namespace
