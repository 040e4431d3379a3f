/*
 * Runs one request through a loaded extension and gathers its answer in memory. CallExtension
 * fills a control block whose callbacks store status, headers and body in a CallState on its own
 * stack; once the extension returns, MakeAnswer checks them and builds the answer. Nothing reaches
 * the client during the call, so a bad status or header block can still become a 500 page.
 */
#include "ExtensionBridge.h"

#include "RequestPath.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace netglass::webhost {
namespace {

// What one call has sent so far; the control block's connection handle points to it.
struct CallState {
    bool headerSent = false;
    std::string status;
    std::string headers;
    std::string body;
};

BOOL WriteClient(HCONN conn, LPVOID buffer, LPDWORD bytes, DWORD)
{
    auto* call = static_cast<CallState*>(conn);
    if (buffer == nullptr || bytes == nullptr)
        return FALSE;
    try {
        // Appending copies the bytes, so the extension may reuse its buffer; a failed allocation
        // becomes FALSE instead of an exception passing through the extension's frames.
        call->body.append(static_cast<const char*>(buffer), *bytes);
    } catch (const std::exception&) {
        return FALSE;
    }
    return TRUE;
}

BOOL ReadClient(HCONN, LPVOID, LPDWORD size)
{
    // The whole body comes with the control block.
    if (size == nullptr)
        return FALSE;
    *size = 0;
    return TRUE;
}

BOOL ServerSupportFunction(HCONN conn, DWORD request, LPVOID buffer, LPDWORD, LPDWORD dataType)
{
    auto* call = static_cast<CallState*>(conn);
    // One header per call: a second one is refused and the first stands.
    if (request != HSE_REQ_SEND_RESPONSE_HEADER || call->headerSent)
        return FALSE;
    try {
        call->status = buffer != nullptr ? static_cast<const char*>(buffer) : "200 OK";
        // ISAPI passes the header text through the parameter declared as a data type, hence the
        // cast.
        call->headers = dataType != nullptr ? reinterpret_cast<const char*>(dataType) : "";
    } catch (const std::exception&) {
        return FALSE;
    }
    // Set only after both copies succeed, so a header that failed halfway counts as not sent.
    call->headerSent = true;
    return TRUE;
}

// Checks what the extension sent and makes the answer of it.
HostAnswer MakeAnswer(const std::string& name, CallState& call)
{
    // Zero stands for no usable status; a body sent without a header thus ends in the 500 page
    // too.
    const unsigned status = call.headerSent ? ParseStatusCode(call.status) : 0;
    if (status == 0) {
        std::fprintf(stderr, "webhost: %s sent no valid status (\"%s\")\n", name.c_str(), call.status.c_str());
        return TextPage(500, "Internal Server Error", "The extension sent no valid response.");
    }
    auto lines = ParseHeaderBlock(call.headers, call.body.size());
    if (!lines) {
        std::fprintf(stderr, "webhost: %s sent a malformed header block\n", name.c_str());
        return TextPage(500, "Internal Server Error", "The extension sent a malformed header.");
    }
    return HostAnswer{status, std::move(*lines), std::move(call.body)};
}

}  // namespace

std::optional<HostAnswer> CallExtension(const Extension& extension, ExtensionRequest& request)
{
    try {
        CallState call;
        const std::string query(RequestQuery(request.target));
        EXTENSION_CONTROL_BLOCK ecb;
        std::memset(&ecb, 0, sizeof ecb);
        ecb.cbSize = sizeof ecb;
        ecb.dwVersion = HseVersion(HSE_VERSION_MAJOR, HSE_VERSION_MINOR);
        ecb.ConnID = &call;
        ecb.lpszMethod = request.method.data();
        ecb.lpszQueryString = const_cast<char*>(query.c_str());
        ecb.lpszContentType = request.contentType.data();
        ecb.cbTotalBytes = static_cast<DWORD>(request.body.size());
        // Available equals total, which tells the extension that it has no more to fetch through
        // ReadClient.
        ecb.cbAvailable = ecb.cbTotalBytes;
        ecb.lpbData = reinterpret_cast<LPBYTE>(request.body.data());
        ecb.WriteClient = &WriteClient;
        ecb.ReadClient = &ReadClient;
        ecb.ServerSupportFunction = &ServerSupportFunction;
        // The result code is not looked at: the answer rests on what the callbacks stored.
        extension.HttpExtensionProc(&ecb);
        return MakeAnswer(extension.Name(), call);
    } catch (...) {
        std::fprintf(stderr, "webhost: %s: the call failed; the connection is closed\n", extension.Name().c_str());
        return std::nullopt;
    }
}

}  // namespace netglass::webhost
