/*
 * Carries a failure from where it happens to the handler: a cause to branch on, the errno behind
 * it and the file's name for the message.
 */
#pragma once
// CFileException: a file could not be opened, read, written or positioned.
#include "core/CString.h"
#include "core/Exception.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    // The values index the texts in GetErrorMessage, so a new cause goes in both places at the
    // same position.
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
    {
    }

    // The cause for an errno value.
    static int OsErrorToException(LONG lOsError);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    // -1 when the thrower gave no errno.
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
