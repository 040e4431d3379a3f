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

// The whole HTTP/1.1 response of an answer, as it goes on the wire: the status line with
// `reason`, the answer's header lines, its length, "Connection: close" and the body.
std::string FormatResponse(const HostAnswer& answer, const char* reason);

}  // namespace netglass::webhost
