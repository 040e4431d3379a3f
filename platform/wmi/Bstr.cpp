/*
 * Allocates, measures and frees length-prefixed UTF-16 strings, and builds the owning CComBSTR on
 * top of them. Both allocation functions end in SysAllocStringLen, which writes the prefix that
 * SysStringLen and SysFreeString later step back to. Only pointers made here may therefore be
 * passed to those two.
 */
#include "wmi/Bstr.h"

#include "wmi/Utf16.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Layout of one allocation:
//   [uint32 byte length][characters ...][0]
//                       ^ the BSTR points here
constexpr std::size_t kPrefix = sizeof(std::uint32_t);

std::uint32_t* PrefixOf(BSTR text) { return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - kPrefix); }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // Keeps prefix, characters and terminator within 32 bits: with two-byte characters the longest
    // length let through is 2147483644.
    if (length > (std::numeric_limits<std::uint32_t>::max() - kPrefix) / sizeof(OLECHAR) - 1)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
    void* block = std::malloc(kPrefix + bytes + sizeof(OLECHAR));
    if (block == nullptr)
        return nullptr;
    *static_cast<std::uint32_t*>(block) = static_cast<std::uint32_t>(bytes);
    auto* chars = reinterpret_cast<OLECHAR*>(static_cast<char*>(block) + kPrefix);
    if (text != nullptr)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    // The terminator is not counted in the prefix, so "abc" stores 6 bytes and occupies 12.
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (text == nullptr)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text)
{
    if (text != nullptr)
        std::free(PrefixOf(text));
}

// Reads the stored length instead of scanning, so zero characters inside the text are counted.
UINT SysStringLen(BSTR text) { return text == nullptr ? 0 : *PrefixOf(text) / sizeof(OLECHAR); }

CComBSTR::CComBSTR(std::string_view text)
{
    // ASCII text, such as every value a provider hands out, widens in place without a
    // converted copy of its own.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
        text.size() <= std::numeric_limits<UINT>::max()) {
        // Null text asks for a zeroed buffer of the right length, which the copy below then fills.
        m_str = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
        if (m_str != nullptr)
            std::copy(text.begin(), text.end(), m_str);
        return;
    }
    const std::u16string wide = netglass::Utf8ToUtf16(text);
    m_str = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Copies by stored length, so embedded zeros survive; an empty but non-null string stays non-null.
CComBSTR::CComBSTR(const CComBSTR& other)
    : m_str(other.m_str == nullptr ? nullptr : SysAllocStringLen(other.m_str, other.Length()))
{
}

CComBSTR& CComBSTR::operator=(const CComBSTR& other)
{
    if (this != &other) {
        // After the swap the local copy owns the old string and frees it at the end of the block.
        CComBSTR copy(other);
        std::swap(m_str, copy.m_str);
    }
    return *this;
}

CComBSTR& CComBSTR::operator=(CComBSTR&& other) noexcept
{
    // On self-assignment the string would be freed first and then taken back as a dangling
    // pointer.
    if (this != &other) {
        SysFreeString(m_str);
        m_str = other.Detach();
    }
    return *this;
}

// The member is null before the free happens, so the destructor cannot free the string again.
void CComBSTR::Empty() { SysFreeString(std::exchange(m_str, nullptr)); }

BSTR CComBSTR::Detach() { return std::exchange(m_str, nullptr); }

namespace netglass {

std::u16string_view BstrView(BSTR text)
{
    return text == nullptr ? std::u16string_view() : std::u16string_view(text, SysStringLen(text));
}

std::string BstrToUtf8(BSTR text) { return Utf16ToUtf8(BstrView(text)); }

}  // namespace netglass
