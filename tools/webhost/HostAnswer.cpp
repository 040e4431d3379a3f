/*
 * Builds a small HTML page as an answer, and turns an answer into the full text of an HTTP/1.1
 * response that closes its connection.
 */
#include "HostAnswer.h"

namespace netglass::webhost {

HostAnswer TextPage(unsigned status, const char* title, const char* message)
{
    HostAnswer page;
    page.status = status;
    page.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
    page.body = std::string("<html><head><title>") + title + "</title></head><body><h1>" + title + "</h1><p>" +
                message + "</p></body></html>";
    return page;
}

std::string FormatResponse(const HostAnswer& answer, const char* reason)
{
    std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason + "\r\n";
    for (const HeaderLine& line : answer.headers)
        text += line.name + ": " + line.value + "\r\n";
    // The length is counted from the body itself, so answer.headers must not hold a Content-Length
    // of its own; ParseHeaderBlock leaves it out.
    text += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    return text + answer.body;
}

}  // namespace netglass::webhost
