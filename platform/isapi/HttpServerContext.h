#pragma once
// CHttpServerContext: one request as a handler sees it: the host's control block, the
// response stream and where its header block ends.
#include "isapi/HtmlStream.h"
#include "isapi/HttpExt.h"

class CHttpServerContext {
public:
    explicit CHttpServerContext(EXTENSION_CONTROL_BLOCK* pECB) : m_pECB(pECB) {}

    CHttpServerContext(const CHttpServerContext&) = delete;
    CHttpServerContext& operator=(const CHttpServerContext&) = delete;

    // Appends to the response stream; without a stream nothing is written.
    CHttpServerContext& operator<<(LPCTSTR psz);
    CHttpServerContext& operator<<(const CHtmlStream& stream);

    // The host's callbacks for this request; FALSE when the host has none or refuses.
    BOOL WriteClient(LPVOID lpvBuffer, LPDWORD lpdwBytes, DWORD dwReserved = 0);
    BOOL ReadClient(LPVOID lpvBuffer, LPDWORD lpdwSize);
    BOOL ServerSupportFunction(DWORD dwHSERequest, LPVOID lpvBuffer, LPDWORD lpdwSize, LPDWORD lpdwDataType);

    EXTENSION_CONTROL_BLOCK* const m_pECB;
    // The response stream; null when none could be made. Owned by the request cycle.
    CHtmlStream* m_pStream = nullptr;
    // Bytes of m_pStream that form the header block (set by CHttpServer::AddHeader).
    DWORD m_dwEndOfHeaders = 0;
};
