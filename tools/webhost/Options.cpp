#include "Options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace netglass::webhost {
namespace {

bool ReadNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && errno == 0 && value >= low && value <= high;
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
        if (arg.size() < 2 || arg.substr(0, 2) != "--") {
            options.extensions.emplace_back(arg);
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        long n = 0;
        if (arg == "--listen") {
            options.listen = value;
        } else if (arg == "--port") {
            if (!ReadNumber(value, 0, 65535, n)) {
                error = "--port takes a number from 0 to 65535";
                return false;
            }
            options.port = static_cast<int>(n);
        } else if (arg == "--threads") {
            if (!ReadNumber(value, 1, 1024, n)) {
                error = "--threads takes a number from 1 to 1024";
                return false;
            }
            options.threads = static_cast<unsigned>(n);
        } else if (arg == "--processes") {
            if (!ReadNumber(value, 1, 256, n)) {
                error = "--processes takes a number from 1 to 256";
                return false;
            }
            options.processes = static_cast<unsigned>(n);
        } else if (arg == "--header-timeout") {
            if (!ReadNumber(value, 1, 3600, n)) {
                error = "--header-timeout takes a number of seconds from 1 to 3600";
                return false;
            }
            options.limits.headers = std::chrono::seconds(n);
        } else if (arg == "--request-timeout") {
            if (!ReadNumber(value, 1, 3600, n)) {
                error = "--request-timeout takes a number of seconds from 1 to 3600";
                return false;
            }
            options.limits.whole = std::chrono::seconds(n);
        } else if (arg == "--min-body-rate") {
            if (!ReadNumber(value, 0, 1000000000, n)) {
                error = "--min-body-rate takes a number of bytes a second from 0 to 1000000000";
                return false;
            }
            options.limits.minBodyBytesPerSecond = static_cast<std::uint64_t>(n);
        } else if (arg == "--stop-timeout") {
            if (!ReadNumber(value, 0, 3600, n)) {
                error = "--stop-timeout takes a number of seconds from 0 to 3600";
                return false;
            }
            options.stopTimeoutSeconds = static_cast<unsigned>(n);
        } else if (arg == "--static") {
            options.staticDir = value;
            while (options.staticDir.size() > 1 && options.staticDir.back() == '/')
                options.staticDir.pop_back();
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    if (options.extensions.empty() && options.staticDir.empty() && !options.help) {
        error = "nothing to serve: name an extension or a static folder";
        return false;
    }
    return true;
}

}  // namespace netglass::webhost
