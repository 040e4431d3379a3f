/*
 * Keeps a file's content in one memory block that grows in steps of m_nGrowBytes. Write and
 * SetLength call GrowFile before they touch the block, while Seek may leave the position past the
 * end without growing anything. m_bAutoDelete says whether the block is the object's own: only
 * such a block is freed or reallocated. Close discards the content, so a caller who wants to keep
 * it calls Detach first.
 */
#include "core/MemFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {
// The file's length stays within what UINT reads and writes and a LONG seek can reach.
constexpr std::size_t kMaxLength = std::numeric_limits<std::int32_t>::max();
}  // namespace

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes == 0 ? 1024 : nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() { Free(); }

void CMemFile::Free()
{
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    // The next block will be one that GrowFile allocates, which the object owns.
    m_bAutoDelete = true;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Free();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer != nullptr ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    // With no growth step the buffer is borrowed and its bytes are the file: 100 bytes give length
    // 100. With a step the file starts empty and takes the buffer over, which must then come from
    // malloc.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_bAutoDelete = nGrowBytes != 0;
}

BYTE* CMemFile::Detach()
{
    BYTE* block = m_lpBuffer;
    // Cleared first so that Free resets the state without freeing the block handed to the caller.
    m_lpBuffer = nullptr;
    Free();
    return block;
}

void CMemFile::GrowFile(std::size_t dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0 || !m_bAutoDelete || dwNewLen > kMaxLength)
        AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
    // With a step of 1024, an empty file asked for 1500 bytes gets 2048.
    std::size_t size = m_nBufferSize;
    while (size < dwNewLen)
        size += m_nGrowBytes;
    auto* block = static_cast<BYTE*>(std::realloc(m_lpBuffer, size));
    if (block == nullptr)
        AfxThrowFileException(CFileException::diskFull, ENOMEM, m_strFileName);
    // When realloc fails the old block still stands, so the members change just after the check.
    m_lpBuffer = block;
    m_nBufferSize = size;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Also keeps the unsigned subtraction below from wrapping when the position is past the end.
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (nCount > kMaxLength - std::min(m_nPosition, kMaxLength))
        AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
    const std::size_t endAt = m_nPosition + nCount;
    GrowFile(endAt);
    if (m_nPosition > m_nFileSize)  // a write after a seek past the end fills the gap with zeros
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = endAt;
    if (endAt > m_nFileSize)
        m_nFileSize = endAt;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    const LONGLONG base = nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                          : nFrom == end   ? static_cast<LONGLONG>(m_nFileSize)
                                           : 0;
    // The upper test compares with the room left, because base + lOff could overflow for a huge
    // lOff.
    if ((lOff < 0 && base + lOff < 0) || (lOff > 0 && lOff > static_cast<LONGLONG>(kMaxLength) - base))
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_nPosition = static_cast<std::size_t>(base + lOff);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > kMaxLength)
        AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
    const auto len = static_cast<std::size_t>(dwNewLen);
    GrowFile(len);
    if (len > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, len - m_nFileSize);
    m_nFileSize = len;
    if (m_nPosition > len)
        m_nPosition = len;
}

void CMemFile::Close() { Free(); }
