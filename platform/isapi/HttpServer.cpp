/*
 * Runs the request cycle of an extension. HttpExtensionProc gathers the request text, has
 * ParseRequest pick a command from the class's map and calls its handler with a fresh stream. The
 * stream is sent to the host only after the handler returns, so a failure before then can still be
 * answered with a status page. A mark in the context splits the stream into header block and body,
 * so header lines have to be written before page text.
 */
#include "isapi/HttpServer.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr CHttpServerParseMapEntry kNoEntries[] = {netglass::isapi::ParseEnd()};

struct StatusPage {
    int status;
    const char* statusText;
    const char* message;
};

// SendStatusPage falls back on the third entry by its index, so 500 must stay there. The text
// after the first four characters of statusText becomes the page title.
constexpr StatusPage kStatusPages[] = {
    {204, "204 No Content", nullptr},
    {400, "400 Bad Request", "The request's parameters do not fit the command."},
    {500, "500 Internal Server Error", "The extension could not complete the request."},
    {501, "501 Not Implemented", "The request names a command that this extension does not know."},
};

// The header text travels in the data type argument, as the interface defines it for this request.
// It must end with an empty line, which the callers add.
BOOL SendHeader(EXTENSION_CONTROL_BLOCK* pECB, const char* statusText, const std::string& headers)
{
    if (pECB->ServerSupportFunction == nullptr)
        return FALSE;
    DWORD size = static_cast<DWORD>(std::strlen(statusText));
    return pECB->ServerSupportFunction(pECB->ConnID, HSE_REQ_SEND_RESPONSE_HEADER, const_cast<char*>(statusText), &size,
                                       reinterpret_cast<LPDWORD>(const_cast<char*>(headers.c_str())));
}

BOOL SendBody(EXTENSION_CONTROL_BLOCK* pECB, const void* data, DWORD size)
{
    if (size == 0)
        return TRUE;
    if (pECB->WriteClient == nullptr)
        return FALSE;
    DWORD written = size;
    return pECB->WriteClient(pECB->ConnID, const_cast<void*>(data), &written, 0) && written == size;
}

// The cycle's own answer when no handler could run: a short HTML page (none for 204).
DWORD SendStatusPage(EXTENSION_CONTROL_BLOCK* pECB, int status) noexcept
{
    // Building the strings can throw, and an exception leaving a noexcept function would end the
    // process.
    try {
        const StatusPage* page = &kStatusPages[2];
        for (const StatusPage& p : kStatusPages) {
            if (p.status == status)
                page = &p;
        }
        if (page->message == nullptr)
            return SendHeader(pECB, page->statusText, "\r\n") ? HSE_STATUS_SUCCESS : HSE_STATUS_ERROR;
        // Skips the code and its blank: "400 Bad Request" gives "Bad Request".
        const std::string title = page->statusText + 4;
        const std::string body = "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1><p>" +
                                 page->message + "</p></body></html>";
        const std::string headers = "Content-Type: text/html; charset=utf-8\r\n\r\n";
        if (!SendHeader(pECB, page->statusText, headers))
            return HSE_STATUS_ERROR;
        return SendBody(pECB, body.data(), static_cast<DWORD>(body.size())) ? HSE_STATUS_SUCCESS : HSE_STATUS_ERROR;
    } catch (...) {
        return HSE_STATUS_ERROR;
    }
}

// The query string for GET (and every method but POST), the body for POST.
std::string RequestText(EXTENSION_CONTROL_BLOCK* pECB)
{
    if (pECB->lpszMethod == nullptr || std::strcmp(pECB->lpszMethod, "POST") != 0)
        return pECB->lpszQueryString != nullptr ? pECB->lpszQueryString : "";
    std::string text;
    if (pECB->lpbData != nullptr)
        text.assign(reinterpret_cast<const char*>(pECB->lpbData), std::min(pECB->cbAvailable, pECB->cbTotalBytes));
    char buffer[4096];
    while (text.size() < pECB->cbTotalBytes && pECB->ReadClient != nullptr) {
        // Asks for no more than the rest of the body: with 10000 bytes in total and 4000 at hand,
        // the reads ask for 4096 and then, if that is filled, 1904.
        DWORD size = static_cast<DWORD>(std::min<std::size_t>(sizeof buffer, pECB->cbTotalBytes - text.size()));
        if (!pECB->ReadClient(pECB->ConnID, buffer, &size) || size == 0)
            break;
        text.append(buffer, std::min<std::size_t>(size, sizeof buffer));
    }
    return text;
}

}  // namespace

const CHttpServerParseMap CHttpServer::parseMap = {nullptr, kNoEntries};

CHttpServer::CHttpServer(TCHAR cDelimiter) : m_cTokenDelimiter(cDelimiter) {}

CHttpServer::~CHttpServer() = default;

const CHttpServerParseMap* CHttpServer::GetParseMap() const { return &parseMap; }

BOOL CHttpServer::GetExtensionVersion(HSE_VERSION_INFO* pVer)
{
    pVer->dwExtensionVersion = HseVersion(HSE_VERSION_MAJOR, HSE_VERSION_MINOR);
    pVer->lpszExtensionDesc[0] = '\0';
    return TRUE;
}

BOOL CHttpServer::TerminateExtension(DWORD) { return TRUE; }

// When the allocation fails, this gives null rather than an exception, and the cycle then answers
// 204 instead of 500.
CHtmlStream* CHttpServer::ConstructStream() { return new (std::nothrow) CHtmlStream(); }

DWORD CHttpServer::HttpExtensionProc(EXTENSION_CONTROL_BLOCK* pECB)
{
    if (pECB == nullptr)
        return HSE_STATUS_ERROR;
    try {
        netglass::isapi::ParsedRequest parsed = netglass::isapi::ParseRequest(GetParseMap(), RequestText(pECB),
                                                                              m_cTokenDelimiter);
        if (parsed.status != 0)
            return SendStatusPage(pECB, parsed.status);

        std::unique_ptr<CHtmlStream> stream(ConstructStream());
        if (!stream)
            return SendStatusPage(pECB, 204);
        CHttpServerContext ctxt(pECB);
        ctxt.m_pStream = stream.get();
        // Text arguments point into parsed.args, so a handler may use them only until it returns;
        // it must copy what it wants to keep.
        parsed.pCommand->pfnInvoke(this, &ctxt, parsed.args.data());

        const DWORD size = stream->GetStreamSize();
        // Without AddHeader the mark is 0 and the whole stream becomes body. The limit keeps the
        // split inside the stream should it be shorter than the mark.
        const DWORD endOfHeaders = std::min(ctxt.m_dwEndOfHeaders, size);
        std::string headers(reinterpret_cast<const char*>(stream->GetData()), endOfHeaders);
        // Adds the empty line that closes the header block; text given to AddHeader must not bring
        // its own.
        headers += "\r\n";
        if (!SendHeader(pECB, "200 OK", headers))
            return HSE_STATUS_ERROR;
        return SendBody(pECB, stream->GetData() + endOfHeaders, size - endOfHeaders) ? HSE_STATUS_SUCCESS
                                                                                     : HSE_STATUS_ERROR;
    } catch (...) {
        // A handler that throws has written nothing the client may see.
        return SendStatusPage(pECB, 500);
    }
}

// The mark is set to the whole stream size, not just moved on by this text: whatever was written
// earlier, page text included, becomes part of the header block.
void CHttpServer::AddHeader(CHttpServerContext* pCtxt, LPCTSTR pszString) const
{
    *pCtxt << pszString;
    if (pCtxt->m_pStream != nullptr)
        pCtxt->m_dwEndOfHeaders = pCtxt->m_pStream->GetStreamSize();
}

void CHttpServer::StartContent(CHttpServerContext* pCtxt) const
{
    AddHeader(pCtxt, "Content-Type: text/html; charset=utf-8\r\n");
}

void CHttpServer::WriteTitle(CHttpServerContext* pCtxt) const
{
    *pCtxt << "<html><head><title>" << GetTitle() << "</title></head><body>";
}

LPCTSTR CHttpServer::GetTitle() const { return "Default MFC Web Server Extension"; }

void CHttpServer::EndContent(CHttpServerContext* pCtxt) const { *pCtxt << "</body></html>"; }
