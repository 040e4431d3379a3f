/*
 * Starts the webhost program with the echo extension and judges it from outside, by its HTTP
 * answers, its exit statuses and a file that the extension writes. The tests that serve requests
 * wait for WaitReady before the first one, then call Get or Post on the host's port, with the
 * command for the extension in the query or the body. Two of them also check the result of Stop.
 * The test of failed starts sends nothing and reads the exit status through WaitExit instead. Each
 * test starts its own hosts, so no state passes between tests.
 */
#include "HostProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

using namespace netglass::test;

namespace {

const std::string kWebhost = std::string(NETGLASS_BINARY_DIR) + "/tools/webhost/webhost";
const std::string kEcho = std::string(NETGLASS_BINARY_DIR) + "/tests/isapi/libecho.so";

// The process id keeps test programs that run at the same time apart. Within one process the same
// name gives the same path again, so whatever is there is removed first and the caller gets an
// empty folder.
std::filesystem::path TempDir(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("webhost-") + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that cannot be opened reads as an empty string, which the terminate test relies on while
// its marker does not exist yet.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Webhost, AnswersAsTheExtensionSays)
{
    const auto dir = TempDir("static");
    std::ofstream(dir / "page.txt") << "static text";
    // The file is really there, so the 404 for it below comes from its name and not from its
    // absence.
    std::ofstream(dir / ".hidden") << "secret";
    HostProcess host(kWebhost, {"--static", dir.string(), kEcho});
    ASSERT_TRUE(host.WaitReady());

    struct Case {
        const char* name;
        const char* method;
        std::string target;
        std::string body;
        int status;
        const char* expectBody;    // nullptr: not checked
        const char* expectHeader;  // nullptr: not checked
    };
    // 70 * 1024 is 71,680 bytes, past the 65,536 of 64 KiB whatever the rest of the URL adds.
    const std::string longQuery = "/echo.dll?Echo&text=" + std::string(70 * 1024, 'x');
    // A host that folded "/../page.txt" into "/page.txt" would find the file and answer 200, so
    // the 404 tells refusal from tidying up.
    const Case cases[] = {
        {"extension by its name", "GET", "/echo.dll?Echo&text=hello+you", "", 200, "hello you",
         "X-Echo: yes"},
        {"name compared without case", "GET", "/ECHO.DLL?Echo&hi", "", 200, "hi", "Content-Type: text/plain"},
        {"no command reaches the default", "GET", "/echo.dll", "", 200, "default", nullptr},
        // Sent once: the daemon writes the same length itself.
        {"the extension's own Content-length is the one sent", "GET", "/echo.dll?Length", "", 200, "exact",
         "Content-Length: 5"},
        {"a POST body is the request text", "POST", "/echo.dll", "Echo&text=posted\r\n", 200, "posted", nullptr},
        {"parse errors keep the extension's status", "GET", "/echo.dll?Echo", "", 400, nullptr, nullptr},
        {"unknown command", "GET", "/echo.dll?Nope", "", 501, nullptr, nullptr},
        // The extension breaks the protocol: the host answers 500 instead of passing it on.
        {"a Content-Length that is not the body's", "GET", "/echo.dll?WrongLength", "", 500, nullptr, nullptr},
        {"a header line without a colon", "GET", "/echo.dll?BadHeader", "", 500, nullptr, nullptr},
        {"no such extension", "GET", "/other.dll?Echo&text=x", "", 404, nullptr, nullptr},
        {"a static file", "GET", "/page.txt", "", 200, "static text", "Content-Type: text/plain; charset=utf-8"},
        {"no climbing out of the folder", "GET", "/../page.txt", "", 404, nullptr, nullptr},
        {"no hidden files", "GET", "/.hidden", "", 404, nullptr, nullptr},
        {"a missing file", "GET", "/none.txt", "", 404, nullptr, nullptr},
        {"a URL past 64 KiB", "GET", longQuery, "", 413, nullptr, nullptr},
        {"a body past 64 KiB", "POST", "/echo.dll", "Echo&text=" + std::string(70 * 1024, 'y'), 413,
         nullptr, nullptr},
    };
    // One host answers every case in turn, so a case also fails if an earlier one, such as a
    // broken header, left the host unable to serve.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResponse r = std::string(c.method) == "POST" ? Post(host.Port(), c.target, c.body)
                                                               : Get(host.Port(), c.target);
        EXPECT_EQ(r.status, c.status);
        if (c.expectBody != nullptr) {
            EXPECT_EQ(r.body, c.expectBody);
        }
        if (c.expectHeader != nullptr) {
            EXPECT_TRUE(r.HasHeader(c.expectHeader)) << r.headers;
        }
        // Never two length lines, whatever the extension sent.
        std::string lower = r.headers;
        // Header names compare without case. The cast matters because tolower is undefined for a
        // negative char.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::size_t lengths = 0;
        for (std::size_t at = lower.find("content-length:"); at != std::string::npos;
             at = lower.find("content-length:", at + 1))
            ++lengths;
        EXPECT_LE(lengths, 1u) << r.headers;
    }
    EXPECT_EQ(host.Stop(), 0);
    std::filesystem::remove_all(dir);
}

TEST(Webhost, CallsTheExtensionConcurrently)
{
    constexpr int kThreads = 4;
    HostProcess host(kWebhost, {"--threads", std::to_string(kThreads), kEcho});
    ASSERT_TRUE(host.WaitReady());
    // Each request waits inside the extension until all of them are inside at once.
    std::vector<std::string> answers(kThreads);
    std::vector<std::thread> clients;
    // Each client writes only its own element of a vector sized beforehand, so no lock is needed.
    // The index is captured by value because the loop goes on changing it.
    for (int i = 0; i < kThreads; ++i)
        clients.emplace_back([&, i] { answers[i] = Get(host.Port(), "/echo.dll?Meet&" + std::to_string(kThreads)).body; });
    for (auto& t : clients)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(answers[i], "met") << "client " << i;
}

TEST(Webhost, ManyConcurrentRequestsEachGetTheirOwnAnswer)
{
    HostProcess host(kWebhost, {"--threads", "4", kEcho});
    ASSERT_TRUE(host.WaitReady());
    constexpr int kClients = 8;
    constexpr int kRequestsEach = 25;
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 0; i < kRequestsEach; ++i) {
                // Every request has a text of its own, such as c3r17 for client 3 and request 17,
                // so an answer handed to the wrong client shows up as a wrong body.
                const std::string text = "c" + std::to_string(c) + "r" + std::to_string(i);
                const HttpResponse r = Get(host.Port(), "/echo.dll?Echo&text=" + text);
                if (r.status != 200 || r.body != text)
                    ++wrong;
            }
        });
    }
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(Webhost, StopTerminatesEveryCopyOfTheExtension)
{
    struct Case {
        const char* name;
        const char* processes;
        std::size_t copies;
    };
    const Case cases[] = {{"one process", "1", 1}, {"a web garden of three", "3", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = TempDir("terminate");
        const std::string marker = (dir / "terminated").string();
        HostProcess host(kWebhost, {"--processes", c.processes, kEcho}, {"ECHO_TERMINATE_FILE=" + marker});
        ASSERT_TRUE(host.WaitReady());
        // Only an upper bound holds here: nothing makes 30 requests reach all three processes, so
        // one to three different ids pass.
        std::set<std::string> pids;
        for (int i = 0; i < 30; ++i)
            pids.insert(Get(host.Port(), "/echo.dll?Pid").body);
        EXPECT_LE(pids.size(), c.copies);
        EXPECT_EQ(ReadFile(marker), "");  // nothing terminated while serving
        EXPECT_EQ(host.Stop(), 0);
        // Read only after Stop has returned, when every copy should have added its line; a garden
        // of three must leave three line feeds.
        std::string text = ReadFile(marker);
        std::size_t lines = 0;
        for (char ch : text)
            lines += ch == '\n';
        EXPECT_EQ(lines, c.copies) << text;
        std::filesystem::remove_all(dir);
    }
}

TEST(Webhost, RefusesToStartWithoutAWorkingExtension)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;
    };
    // Status 1 stands for an extension that cannot be loaded or that refuses, 2 for a command line
    // the host rejects. The cases with a bad option or port name a working extension, so only the
    // command line can be at fault; 70000 is past 65535, the highest port.
    const Case cases[] = {
        {"no such library", {"/nonexistent/libnone.so"}, {}, 1},
        {"not an extension", {std::string(NETGLASS_BINARY_DIR) + "/tests/isapi/isapi_tests"}, {}, 1},
        {"GetExtensionVersion fails", {kEcho}, {"ECHO_REFUSE=1"}, 1},
        {"the refusal of one worker stops the garden", {"--processes", "2", kEcho}, {"ECHO_REFUSE=1"}, 1},
        {"nothing to serve", {}, {}, 2},
        {"unknown option", {"--bogus", "1", kEcho}, {}, 2},
        {"a port that is not one", {"--port", "70000", kEcho}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostProcess host(kWebhost, c.args, c.env);
        EXPECT_EQ(host.WaitExit(), c.status);
    }
}

}  // namespace
