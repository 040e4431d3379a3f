#include "isapi/HtmlStream.h"

#include <cstring>

CHtmlStream::CHtmlStream(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes == 0 ? 1 : nGrowBytes) {}

CHtmlStream::~CHtmlStream() = default;

void CHtmlStream::Write(const void* pBuffer, UINT nBytes)
{
    if (pBuffer == nullptr || nBytes == 0)
        return;
    const std::size_t needed = m_data.size() + nBytes;
    if (needed > m_data.capacity()) {
        // Room grows in whole steps, so a stream written in many small pieces reallocates
        // once per step rather than once per piece.
        const std::size_t steps = (needed + m_nGrowBytes - 1) / m_nGrowBytes;
        m_data.reserve(steps * m_nGrowBytes);
    }
    const auto* bytes = static_cast<const BYTE*>(pBuffer);
    m_data.insert(m_data.end(), bytes, bytes + nBytes);
}

CHtmlStream& CHtmlStream::operator<<(LPCTSTR psz)
{
    if (psz != nullptr)
        Write(psz, static_cast<UINT>(std::strlen(psz)));
    return *this;
}

CHtmlStream& CHtmlStream::operator<<(const CHtmlStream& other)
{
    if (&other == this) {
        const std::vector<BYTE> copy = m_data;
        Write(copy.data(), static_cast<UINT>(copy.size()));
    } else {
        Write(other.GetData(), other.GetStreamSize());
    }
    return *this;
}
