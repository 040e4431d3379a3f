#pragma once
// CMemFile: a file held in one block of heap memory that grows in steps. The block is
// malloc'd, so a caller that takes it over with Detach() releases it with free().
#include "core/File.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    // An empty file that grows by nGrowBytes at a time (0 is taken as 1024).
    explicit CMemFile(UINT nGrowBytes = 1024);
    // As Attach.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // Works on a block of the caller's. With nGrowBytes 0 the block holds the file's bytes,
    // cannot grow, and stays the caller's. With nGrowBytes above 0 the file starts empty, the
    // block must come from malloc, and the file owns it (reallocating it as it grows).
    // A block the file held before is released first.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the block to the caller, who frees it (a block attached without growth was the
    // caller's all along), and leaves the file empty; null when there is no block.
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    // Writes at the position, growing the block; a block that cannot grow raises diskFull.
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

    // The bytes of the file without copying; valid until the next write or close.
    const BYTE* GetBuffer() const { return m_lpBuffer; }

private:
    void GrowFile(std::size_t dwNewLen);
    void Free();

    UINT m_nGrowBytes;
    std::size_t m_nPosition = 0;
    std::size_t m_nBufferSize = 0;
    std::size_t m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    bool m_bAutoDelete = true;
};
