/*
 * Turns the command line into an Options object, walking the arguments once from left to right.
 * Bare words collect as extensions, while an option consumes the argument after it as its value.
 * Numeric options are driven by one table that both recognises their names and stores their
 * values. Parsing stops at the first error, leaving in the caller's object whatever was stored
 * before it.
 */
#include "Options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace netglass::webhost {
namespace {

bool ReadNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale value would make
    // a good number fail.
    errno = 0;
    value = std::strtol(text, &end, 10);
    // The end pointer must reach the terminator, so "80x" is refused although strtol reads 80 from
    // it; the first test refuses "", where the end is also a terminator.
    return *text != '\0' && *end == '\0' && errno == 0 && value >= low && value <= high;
}

// The options that take a number: its range, what the range is said as, and where it goes.
struct NumberOption {
    const char* name;
    long low;
    long high;
    const char* what;  // "a number of seconds", ...
    void (*store)(Options& options, long value);
};

// The casts in the store functions rely on the range check made before the call; a wider range
// must still fit the field's type.
const NumberOption kNumberOptions[] = {
    {"--port", 0, 65535, "a number", [](Options& o, long n) { o.port = static_cast<int>(n); }},
    {"--threads", 1, 1024, "a number", [](Options& o, long n) { o.threads = static_cast<unsigned>(n); }},
    {"--processes", 1, 256, "a number", [](Options& o, long n) { o.processes = static_cast<unsigned>(n); }},
    {"--header-timeout", 1, 3600, "a number of seconds",
     [](Options& o, long n) { o.limits.headers = std::chrono::seconds(n); }},
    {"--request-timeout", 1, 3600, "a number of seconds",
     [](Options& o, long n) { o.limits.whole = std::chrono::seconds(n); }},
    {"--min-body-rate", 0, 1000000000, "a number of bytes a second",
     [](Options& o, long n) { o.limits.minBodyBytesPerSecond = static_cast<std::uint64_t>(n); }},
    {"--stop-timeout", 0, 3600, "a number of seconds",
     [](Options& o, long n) { o.stopTimeoutSeconds = static_cast<unsigned>(n); }},
};

// Whether `arg` names an option that takes a value.
bool TakesValue(std::string_view arg)
{
    if (arg == "--listen" || arg == "--static")
        return true;
    for (const NumberOption& option : kNumberOptions)
        if (arg == option.name)
            return true;
    return false;
}

// Takes one option and its value; false with a message in `error`.
bool TakeOption(std::string_view arg, const char* value, Options& options, std::string& error)
{
    if (arg == "--listen") {
        options.listen = value;
        return true;
    }
    if (arg == "--static") {
        options.staticDir = value;
        // "/srv/www//" becomes "/srv/www", while "/" keeps its one slash and still names the root.
        while (options.staticDir.size() > 1 && options.staticDir.back() == '/')
            options.staticDir.pop_back();
        return true;
    }
    for (const NumberOption& option : kNumberOptions) {
        if (arg != option.name)
            continue;
        long n = 0;
        if (!ReadNumber(value, option.low, option.high, n)) {
            error = std::string(option.name) + " takes " + option.what + " from " + std::to_string(option.low) +
                    " to " + std::to_string(option.high);
            return false;
        }
        option.store(options, n);
        return true;
    }
    error = "unknown option " + std::string(arg);
    return false;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            options.help = true;
            continue;
        }
        // Every argument that starts with '-' is an option, so that a mistyped one is refused
        // rather than loaded as a library.
        if (arg.empty() || arg[0] != '-') {
            options.extensions.emplace_back(arg);
            continue;
        }
        if (!TakesValue(arg)) {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        // The value is taken whatever it starts with, so "--port -1" fails with the range message
        // rather than as an unknown option.
        if (!TakeOption(arg, argv[++i], options, error))
            return false;
    }
    // Tested after the loop because arguments may come in any order; --help alone is enough to
    // pass.
    if (options.extensions.empty() && options.staticDir.empty() && !options.help) {
        error = "nothing to serve: name an extension or a static folder";
        return false;
    }
    return true;
}

}  // namespace netglass::webhost
