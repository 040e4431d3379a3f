/*
 * Runs an X server as a child process for the length of a test program and opens GTK on it. A
 * googletest environment starts it before the first test and stops it after the last. The child
 * reports its display number through a pipe, and the parent turns that into DISPLAY before GTK is
 * initialised. The process id kept in between lets the stop function signal and reap that one
 * child.
 */
#include "XvfbDisplay.h"

#include "ui/FontAliases.h"

#include <gtk/gtk.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

namespace netglass::test {
namespace {

// -1 while no server runs. StopXvfb must not pass that on, since kill(-1) signals every process
// the user may signal.
pid_t g_server = -1;

// Bound on the server's start; a machine that cannot start it in this time fails the tests.
constexpr int kStartTimeoutMs = 30000;

}  // namespace

bool StartXvfb(std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Reached only if exec fails. _exit skips the exit handlers and stdio buffers copied from
        // the parent, and the closing pipe ends the parent's wait.
        _exit(127);
    }
    // With the parent's write end open, read would never report end of file if the server died
    // early.
    close(fds[1]);
    g_server = pid;

    // Xvfb writes its display number and a line feed once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "Xvfb did not start in time";
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            continue;
        char c;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) {
            error = "Xvfb ended before it was ready (is it installed?)";
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        StopXvfb();
        return false;
    }
    // "99\n" becomes display ":99".
    number.pop_back();
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    netglass::ui::LoadFontAliases();
    if (!gtk_init_check(nullptr, nullptr)) {
        error = "the toolkit cannot open display " + display;
        return false;
    }
    return true;
}

void StopXvfb()
{
    if (g_server <= 0)
        return;
    kill(g_server, SIGTERM);
    // 500 waits of 10 ms give the server about 5 seconds before SIGKILL.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(g_server, nullptr, WNOHANG) == g_server) {
            g_server = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(g_server, SIGKILL);
    waitpid(g_server, nullptr, 0);
    g_server = -1;
}

namespace {

class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(StartXvfb(error)) << error;
    }
    void TearDown() override { StopXvfb(); }
};

// Registered during static initialisation, so before main runs the tests; googletest owns and
// deletes the object.
[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

}  // namespace
}  // namespace netglass::test
