#pragma once
// The web host's command line.
#include <string>
#include <vector>

namespace netglass::webhost {

struct Options {
    std::string listen = "127.0.0.1";
    int port = 8080;
    unsigned threads = 4;
    unsigned processes = 1;
    unsigned headerTimeoutSeconds = 10;  // for all of a request's headers to arrive
    unsigned stopTimeoutSeconds = 30;    // for the requests in flight when asked to stop
    std::string staticDir;
    std::vector<std::string> extensions;
};

constexpr const char* kUsage =
    "usage: webhost [--listen ADDR] [--port N] [--threads N] [--processes N] [--header-timeout S]\n"
    "               [--stop-timeout S] [--static DIR] EXT.so...\n";

// Reads the arguments; false with a message in `error` for a bad or missing argument.
[[nodiscard]] bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

}  // namespace netglass::webhost
