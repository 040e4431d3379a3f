/*
 * Turns an errno into a cause, raises it as an exception and words it for the user. The cause ties
 * the steps together: OsErrorToException picks it, AfxThrowFileException stores it beside the
 * errno and file name, and GetErrorMessage uses it to index its texts. A caller holding just an
 * errno converts it first, since the throw does no mapping.
 */
#include "core/FileException.h"

#include <cerrno>
#include <iterator>

IMPLEMENT_DYNAMIC(CFileException, CException)

int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case EINVAL:
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return diskFull;
    default: return genericException;
    }
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Indexed by m_cause, so the order must follow the enum: diskFull is 13 and picks the
    // fourteenth text.
    static const char* const kTexts[] = {
        "No error occurred.",
        "An unspecified error occurred while accessing %s.",
        "%s was not found.",
        "%s contains an invalid path.",
        "%s could not be opened because there are too many open files.",
        "Access to %s was denied.",
        "An invalid file handle was associated with %s.",
        "%s could not be removed because it is the current directory.",
        "%s could not be created because the directory is full.",
        "Seek failed on %s.",
        "A hardware I/O error was reported while accessing %s.",
        "A sharing violation occurred while accessing %s.",
        "A locking violation occurred while accessing %s.",
        "Disk full while accessing %s.",
        "An attempt was made to access %s past its end.",
    };
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // m_cause is a public int, so a value outside the table falls back to the base class.
    if (m_cause < 0 || m_cause >= static_cast<int>(std::size(kTexts)))
        return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
    CString text(kTexts[m_cause]);
    // Replacement rather than formatting keeps a percent sign in the file name literal.
    text.Replace("%s", m_strFileName.IsEmpty() ? "an unnamed file" : static_cast<LPCTSTR>(m_strFileName));
    return CopyMessage(text, lpszError, nMaxError);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}
