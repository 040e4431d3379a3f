/*
 * Passes a handler's output to the response stream and its direct requests to the host's
 * callbacks, adding the request's ConnID. What goes through WriteClient bypasses the stream, so it
 * does not wait for the request cycle to send the header block.
 */
#include "isapi/HttpServerContext.h"

CHttpServerContext& CHttpServerContext::operator<<(LPCTSTR psz)
{
    if (m_pStream != nullptr)
        *m_pStream << psz;
    return *this;
}

CHttpServerContext& CHttpServerContext::operator<<(const CHtmlStream& stream)
{
    if (m_pStream != nullptr)
        *m_pStream << stream;
    return *this;
}

BOOL CHttpServerContext::WriteClient(LPVOID lpvBuffer, LPDWORD lpdwBytes, DWORD dwReserved)
{
    // Both the control block and its callback may be null; the call then fails and leaves the
    // caller's count unchanged.
    if (m_pECB == nullptr || m_pECB->WriteClient == nullptr)
        return FALSE;
    return m_pECB->WriteClient(m_pECB->ConnID, lpvBuffer, lpdwBytes, dwReserved);
}

BOOL CHttpServerContext::ReadClient(LPVOID lpvBuffer, LPDWORD lpdwSize)
{
    if (m_pECB == nullptr || m_pECB->ReadClient == nullptr)
        return FALSE;
    return m_pECB->ReadClient(m_pECB->ConnID, lpvBuffer, lpdwSize);
}

BOOL CHttpServerContext::ServerSupportFunction(DWORD dwHSERequest, LPVOID lpvBuffer, LPDWORD lpdwSize,
                                               LPDWORD lpdwDataType)
{
    if (m_pECB == nullptr || m_pECB->ServerSupportFunction == nullptr)
        return FALSE;
    return m_pECB->ServerSupportFunction(m_pECB->ConnID, dwHSERequest, lpvBuffer, lpdwSize, lpdwDataType);
}
