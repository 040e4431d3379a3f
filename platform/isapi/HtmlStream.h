#pragma once
// CHtmlStream: the growable byte buffer into which a handler writes its response, header
// lines first, then the body.
#include "core/WinTypes.h"

#include <vector>

class CHtmlStream {
public:
    // nGrowBytes is the step by which the buffer's room grows (0 counts as 1).
    explicit CHtmlStream(UINT nGrowBytes = 4096);
    virtual ~CHtmlStream();

    CHtmlStream(const CHtmlStream&) = delete;
    CHtmlStream& operator=(const CHtmlStream&) = delete;

    // Appends nBytes bytes; a null pointer or a zero count appends nothing.
    void Write(const void* pBuffer, UINT nBytes);
    // Appends the text up to its NUL; a null text appends nothing.
    CHtmlStream& operator<<(LPCTSTR psz);
    // Appends everything the other stream holds.
    CHtmlStream& operator<<(const CHtmlStream& other);

    DWORD GetStreamSize() const { return static_cast<DWORD>(m_data.size()); }
    const BYTE* GetData() const { return m_data.data(); }
    // Empties the stream; its room stays.
    void Reset() { m_data.clear(); }

private:
    UINT m_nGrowBytes;
    std::vector<BYTE> m_data;
};
