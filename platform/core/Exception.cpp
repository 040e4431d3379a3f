/*
 * Gives exceptions thrown by pointer their release, message and display. ReportError asks the
 * virtual GetErrorMessage first, so overriding that changes the displayed text too.
 */
#include "core/Exception.h"

#include "core/MessageBox.h"
#include "core/StringTable.h"
#include "core/Utf8.h"

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CException, CObject)

void CException::Delete()
{
    // The object may be gone afterwards, so the caller must not touch it again.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char buffer[512];
    if (GetErrorMessage(buffer, sizeof buffer))
        return AfxMessageBox(buffer, nType);
    return AfxMessageBox(nMessageID, nType);
}

BOOL CException::CopyMessage(const char* text, LPTSTR lpszError, UINT nMaxError)
{
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    const std::string_view t = text != nullptr ? text : "";
    // One byte is reserved for the zero: a buffer of 8 takes at most 7 bytes of text.
    const std::size_t n = netglass::Utf8PrefixLength(t, nMaxError - 1);
    std::memcpy(lpszError, t.data(), n);
    lpszError[n] = '\0';
    return TRUE;
}
