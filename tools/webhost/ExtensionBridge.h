#pragma once
// The bridge between a parsed request and an extension: it fills the control block, runs the
// call, gathers what the extension writes through the host's callbacks and checks it before
// any of it can reach a client. It knows no socket and no daemon, so it is driven as it is
// from tests; the host hands it a request whose headers and body are all in.
#include "Extension.h"
#include "HostAnswer.h"

#include <optional>
#include <string>

namespace netglass::webhost {

struct ExtensionRequest {
    std::string method;
    std::string target;       // as the client sent it ("/echo.dll?Echo&text=a%20b")
    std::string contentType;  // empty when the request has none
    std::string body;
};

// Runs one call of `extension` for `request` (whose body the extension may read and change in
// place, as the control block lets it). The answer carries the extension's status, header
// lines and body; an answer that breaks the protocol (no valid status, a header block that
// does not parse, a length that is not the body's) becomes a 500 page, logged on standard
// error. nullopt when the call threw: nothing of it can be trusted, and the caller closes the
// connection.
std::optional<HostAnswer> CallExtension(const Extension& extension, ExtensionRequest& request);

}  // namespace netglass::webhost
