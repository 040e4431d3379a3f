#pragma once
// The web server's extension interface: what a host passes to an extension for one request,
// the callbacks through which the extension answers, and the three entry points an extension
// exports. Host and extension are built from this one header, so the layout is ours.
#include "core/WinTypes.h"

using HCONN = void*;

// Results of HttpExtensionProc.
constexpr DWORD HSE_STATUS_SUCCESS = 1;
constexpr DWORD HSE_STATUS_ERROR = 4;

// ServerSupportFunction request: lpvBuffer is the status text ("200 OK"), lpdwDataType points
// at the header text (lines ending in "\r\n", closed by an empty line), both NUL-terminated.
constexpr DWORD HSE_REQ_SEND_RESPONSE_HEADER = 3;

// Flags of TerminateExtension: the host is about to unload the extension.
constexpr DWORD HSE_TERM_MUST_UNLOAD = 2;

constexpr int HSE_MAX_EXT_DLL_NAME_LEN = 256;
constexpr WORD HSE_VERSION_MAJOR = 4;
constexpr WORD HSE_VERSION_MINOR = 0;

// The version word of an extension: major in the high half, minor in the low half.
constexpr DWORD HseVersion(WORD major, WORD minor) { return (static_cast<DWORD>(major) << 16) | minor; }

struct HSE_VERSION_INFO {
    DWORD dwExtensionVersion;
    CHAR lpszExtensionDesc[HSE_MAX_EXT_DLL_NAME_LEN];
};

struct EXTENSION_CONTROL_BLOCK {
    DWORD cbSize;           // size of this structure
    DWORD dwVersion;        // the host's interface version (HseVersion)
    HCONN ConnID;           // the host's handle of this request, passed back to every callback
    LPSTR lpszMethod;       // "GET", "POST", ...
    LPSTR lpszQueryString;  // the raw query string after '?', still URL-encoded; "" when none
    LPSTR lpszContentType;  // the request's content type; "" when none
    DWORD cbTotalBytes;     // length of the request body
    DWORD cbAvailable;      // how much of the body lpbData already holds
    LPBYTE lpbData;         // the first cbAvailable bytes of the body

    // Writes *lpdwBytes bytes of response body; TRUE when they were taken.
    BOOL (*WriteClient)(HCONN ConnID, LPVOID Buffer, LPDWORD lpdwBytes, DWORD dwReserved);
    // Reads up to *lpdwSize more body bytes; *lpdwSize becomes the count read, 0 at the end.
    BOOL (*ReadClient)(HCONN ConnID, LPVOID lpvBuffer, LPDWORD lpdwSize);
    // Asks the host for a service; only HSE_REQ_SEND_RESPONSE_HEADER is offered.
    // clang-format 14 lays a function pointer this long out differently on every pass.
    // clang-format off
    BOOL (*ServerSupportFunction)(HCONN hConn, DWORD dwHSERequest, LPVOID lpvBuffer,
                                  LPDWORD lpdwSize, LPDWORD lpdwDataType);
    // clang-format on
};

// The entry points an extension exports with C linkage, under these names.
using PFN_GETEXTENSIONVERSION = BOOL (*)(HSE_VERSION_INFO* pVer);
using PFN_HTTPEXTENSIONPROC = DWORD (*)(EXTENSION_CONTROL_BLOCK* pECB);
using PFN_TERMINATEEXTENSION = BOOL (*)(DWORD dwFlags);
