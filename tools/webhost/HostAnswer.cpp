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

}  // namespace netglass::webhost
