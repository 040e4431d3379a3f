#pragma once
// CException: base of the platform's exceptions. They are thrown by pointer, in the
// platform's style: `throw new CSomeException(...)`, and the handler that catches one
// calls Delete() when it is done with it.
#include "core/MessageBox.h"
#include "core/Object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

    // Frees an exception caught by pointer (a stack exception with auto-delete off stays).
    void Delete();

    // Copies the message into the buffer (at most nMaxError - 1 bytes and a zero, never
    // cutting a character); FALSE with an empty buffer when there is no message.
    // pnHelpContext, when given, receives the message's string id or 0.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    // Shows the message with AfxMessageBox, or the string nMessageID when there is none.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

protected:
    // Copies text into a caller's buffer as GetErrorMessage promises.
    static BOOL CopyMessage(const char* text, LPTSTR lpszError, UINT nMaxError);

public:
    BOOL m_bAutoDelete;
};

// Deletes a caught exception at the end of a scope, on every path.
class CExceptionGuard {
public:
    explicit CExceptionGuard(CException* e) : m_e(e) {}
    ~CExceptionGuard()
    {
        if (m_e != nullptr)
            m_e->Delete();
    }
    CExceptionGuard(const CExceptionGuard&) = delete;
    CExceptionGuard& operator=(const CExceptionGuard&) = delete;

private:
    CException* m_e;
};
