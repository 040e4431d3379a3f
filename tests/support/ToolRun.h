#pragma once
// Runs one of the system's command-line tools as a user types it at a shell, and collects what
// it writes. Every run is bounded: one that has not ended by then is killed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace netglass::test {

struct ToolRun {
    int status;  // the exit status; -1 when the tool did not end by itself or never ran
    std::string out;
};

// Bound on one run; a run that takes longer is killed and has status -1.
constexpr auto kToolRunLimit = std::chrono::seconds(120);

// A word as a shell reads it back: in single quotes, each quote in it closed, escaped and
// opened again.
inline std::string ShellQuoted(const std::string& word)
{
    std::string quoted = "'";
    for (char ch : word)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Runs `script` with /bin/sh in a child process with the test's environment and with signals
// as a user's shell has them (none ignored, none blocked), its standard error joined to its
// output. Its standard input is /dev/null, or `input` written through a pipe that stays open
// until the script has ended, so that a tool that waits for the end of its input is seen to.
// The shell has no other descriptor open. `prepare`, when given, runs in the child before the
// shell starts (to take a limit or another user's rights). The script runs in a process group
// of its own, as a shell runs a job, so that a run past `limit` is killed with everything it
// started.
inline ToolRun RunScript(const std::string& script, const std::optional<std::string>& input = std::nullopt,
                         const std::function<void()>& prepare = {}, std::chrono::milliseconds limit = kToolRunLimit)
{
    ToolRun run{-1, {}};
    int out[2];
    int in[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    if (::pipe2(in, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction initial {};
            initial.sa_handler = SIG_DFL;
            ::sigaction(signal, &initial, nullptr);
        }
        if (prepare)
            prepare();
        ::dup2(input ? in[0] : ::open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        // A user's shell starts a command with standard input, output and error alone; what the
        // test runner left open would take the numbers the tool's own files get.
        ::close_range(3, ~0U, 0);
        ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    if (pid < 0) {
        ::close(out[0]);
        ::close(in[1]);
        return run;
    }
    if (input && !input->empty()) {
        std::size_t written = 0;
        while (written < input->size()) {
            const ssize_t n = ::write(in[1], input->data() + written, input->size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        const int polled = left.count() <= 0 ? 0 : ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0) {
            ::kill(-pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            run.out.append(buffer, static_cast<std::size_t>(n));
        ended = n == 0 || (n < 0 && errno != EINTR);
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    ::close(in[1]);
    run.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs `program` with `args` through /bin/sh, every word quoted, and collects its standard
// output; its standard error joins the output when `withErrors` is set and is thrown away
// otherwise.
inline ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, bool withErrors = false)
{
    std::string command = ShellQuoted(program);
    for (const std::string& a : args)
        command += " " + ShellQuoted(a);
    return RunScript(withErrors ? command : command + " 2>/dev/null");
}

}  // namespace netglass::test
