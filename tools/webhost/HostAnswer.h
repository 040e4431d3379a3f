#pragma once
// What the host sends back for one request, apart from how it goes out: a status, header lines
// and a body. The daemon turns it into its own response; nothing here does any I/O.
#include "HeaderBlock.h"

#include <string>
#include <vector>

namespace netglass::webhost {

struct HostAnswer {
    unsigned status = 0;
    std::vector<HeaderLine> headers;
    std::string body;
};

// A small HTML page (UTF-8) with `title` as its heading and `message` below it.
HostAnswer TextPage(unsigned status, const char* title, const char* message);

}  // namespace netglass::webhost
