/*
 * Wraps a POSIX file descriptor and reports failures as CFileException objects thrown by pointer,
 * except in Open, which returns FALSE and fills an optional error. m_hFile holds the descriptor or
 * hFileNull, and the other operations check it before making a system call. Close reports a failed
 * close; Abort, which the destructor and Open use, ignores it.
 */
#include "core/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // The name is taken from error, because a failed Open does not store it in m_strFileName.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// Abort does not throw, which a destructor needs. To learn of a failed close, call Close first.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // A file already open is dropped even if the new open fails; the object is then closed but
    // keeps the former name.
    Abort();
    if (lpszFileName == nullptr || *lpszFileName == '\0') {
        if (pError != nullptr) {
            pError->m_cause = CFileException::badPath;
            pError->m_lOsError = ENOENT;
            pError->m_strFileName = "";
        }
        return FALSE;
    }
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 0x3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    // Creating also empties an existing file unless modeNoTruncate is given.
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    int fd;
    do
        fd = ::open(lpszFileName, flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (pError != nullptr) {
            // errno is taken before the file name is copied, as that may allocate and change it.
            pError->m_lOsError = errno;
            pError->m_cause = CFileException::OsErrorToException(errno);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    struct stat st {};
    // A directory can be opened for reading without an error, so it is turned away here, and its
    // descriptor closed.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (pError != nullptr) {
            pError->m_lOsError = EISDIR;
            pError->m_cause = CFileException::accessDenied;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = fd;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::ThrowOsError(int error) const
{
    AfxThrowFileException(CFileException::OsErrorToException(error), error, m_strFileName);
}

// Repeats short reads until nCount bytes have arrived, so a smaller result means the end of the
// file. After an exception the position may already have moved.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    UINT done = 0;
    auto* p = static_cast<char*>(lpBuf);
    while (done < nCount) {
        const ssize_t n = ::read(m_hFile, p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    UINT done = 0;
    const auto* p = static_cast<const char*>(lpBuf);
    while (done < nCount) {
        const ssize_t n = ::write(m_hFile, p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        // A write that makes no progress would repeat forever, so it is reported as a full disk.
        if (n == 0)
            AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // Values other than current and end count from the start of the file.
    const int whence = nFrom == current ? SEEK_CUR : (nFrom == end ? SEEK_END : SEEK_SET);
    const off_t at = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
    if (at < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st {};
    if (m_hFile == hFileNull || ::fstat(m_hFile, &st) != 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // With no file open ftruncate is not called and errno would be stale, hence EBADF. The file
    // position does not move, even when the file becomes shorter than it.
    if (m_hFile == hFileNull || ::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0)
        ThrowOsError(m_hFile == hFileNull ? EBADF : errno);
}

ULONGLONG CFile::GetPosition() const
{
    // Moving by 0 from the current place reports the position without changing it.
    const off_t at = m_hFile == hFileNull ? -1 : ::lseek(m_hFile, 0, SEEK_CUR);
    if (at < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    return static_cast<ULONGLONG>(at);
}

void CFile::Flush()
{
    // EINVAL and EROFS mean the descriptor cannot be synced, as with a pipe, and are not treated
    // as failures. A closed file is silently accepted, unlike in Read and Write.
    if (m_hFile != hFileNull && ::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowOsError(errno);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    // Marked closed before the call, so that if this throws, the destructor does not close the
    // same number again, which may by then belong to another file.
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowOsError(errno);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull) {
        ::close(m_hFile);
        m_hFile = hFileNull;
    }
}

CString CFile::GetFileName() const
{
    // For "/tmp/a.txt" the last slash is at 4 and the name starts at 5; a path ending in a slash
    // gives an empty name.
    const int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}
