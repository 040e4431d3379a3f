#pragma once
// Runs one of the system's command-line tools as a user types it at a shell, and collects what
// it writes.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace netglass::test {

struct ToolRun {
    int status;  // the exit status; -1 when the tool did not end by itself or never ran
    std::string out;
};

// A word as a shell reads it back: in single quotes, each quote in it closed, escaped and
// opened again.
inline std::string ShellQuoted(const std::string& word)
{
    std::string quoted = "'";
    for (char ch : word)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Runs `program` with `args` through /bin/sh, every word quoted, and collects its standard
// output; its standard error joins the output when `withErrors` is set and is thrown away
// otherwise.
inline ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, bool withErrors = false)
{
    std::string command = ShellQuoted(program);
    for (const std::string& a : args)
        command += " " + ShellQuoted(a);
    command += withErrors ? " 2>&1" : " 2>/dev/null";
    ToolRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace netglass::test
