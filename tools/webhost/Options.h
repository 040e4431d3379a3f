#pragma once
// The web host's command line.
#include "RequestClock.h"

#include <string>
#include <vector>

namespace netglass::webhost {

struct Options {
    std::string listen = "127.0.0.1";
    int port = 8080;
    unsigned threads = 4;
    unsigned processes = 1;
    RequestLimits limits;              // how long a request may take to come in
    unsigned stopTimeoutSeconds = 30;  // for the requests in flight when asked to stop
    std::string staticDir;
    std::vector<std::string> extensions;
    bool help = false;
};

constexpr const char* kUsage =
    "usage: webhost [--listen ADDR] [--port N] [--threads N] [--processes N] [--header-timeout S]\n"
    "               [--request-timeout S] [--min-body-rate B] [--stop-timeout S] [--static DIR]\n"
    "               EXT.so...\n"
    "       webhost --help\n";

// What --help prints after the usage.
constexpr const char* kHelp =
    "\n"
    "Serves each extension EXT.so as /EXT.dll (a \"lib\" prefix taken off) and the files of DIR.\n"
    "  --listen ADDR         the IPv4 address to listen on (127.0.0.1)\n"
    "  --port N              the port (8080)\n"
    "  --threads N           extension calls that run at once in a process (4)\n"
    "  --processes N         worker processes serving one port, each with its own copy of the\n"
    "                        extensions; one that dies is started again (1)\n"
    "  --header-timeout S    a request's headers must all be in within S seconds of its start (10)\n"
    "  --request-timeout S   its headers and its body must all be in within S seconds (30)\n"
    "  --min-body-rate B     a body that, after 5 seconds of coming in, has averaged fewer than B\n"
    "                        bytes a second is cut; 0 takes any rate (1024)\n"
    "  --stop-timeout S      on SIGTERM or SIGINT, requests in flight get S seconds to be answered;\n"
    "                        the exit status is 1 when an answer had to be dropped (30)\n"
    "  --static DIR          serves the plain files in DIR; no link in it is followed\n"
    "A connection past either timeout, or whose body is too slow, is closed.\n";

// Reads the arguments; false with a message in `error` for a bad or missing argument.
[[nodiscard]] bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

}  // namespace netglass::webhost
