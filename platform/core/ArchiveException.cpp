/*
 * Turns an archive failure's cause code into readable text, and throws such failures as heap
 * objects that the catcher releases with Delete().
 */
#include "core/ArchiveException.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CArchiveException, CException)

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Indexed by m_cause, so the order must follow the enum in the header: endOfFile is 3 and
    // picks the fourth text.
    static const char* const kTexts[] = {
        "No error occurred.",
        "An unexpected error occurred while reading or writing an archive.",
        "An attempt was made to write to an archive opened for loading.",
        "The archive ended unexpectedly.",
        "An attempt was made to read from an archive opened for storing.",
        "The archive holds a reference to an object or class that it does not contain.",
        "The archive holds an object of an unknown or unexpected class.",
        "The archive holds an object of an unsupported version.",
    };
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // m_cause is a public int, so its range is checked; -1 or 8 gets the base class's FALSE and
    // empty buffer.
    if (m_cause < 0 || m_cause >= static_cast<int>(std::size(kTexts)))
        return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
    return CopyMessage(kTexts[m_cause], lpszError, nMaxError);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
