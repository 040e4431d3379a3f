#pragma once
// BSTR: a UTF-16 string that carries its byte length in the four bytes before its first
// character and ends with a zero character. A null BSTR is an empty string.
#include "core/WinTypes.h"

#include <string>
#include <string_view>

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using BSTR = OLECHAR*;

// A new BSTR holding the zero-terminated text; null for a null text or when memory runs out.
BSTR SysAllocString(const OLECHAR* text);
// A new BSTR of `length` characters copied from `text` (zeros when text is null).
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Frees a BSTR; a null one is ignored.
void SysFreeString(BSTR text);
// The number of characters; 0 for null.
UINT SysStringLen(BSTR text);

// CComBSTR: owns one BSTR and frees it on every path.
class CComBSTR {
public:
    CComBSTR() = default;
    explicit CComBSTR(LPCOLESTR text) : m_str(SysAllocString(text)) {}
    // Converts multibyte (UTF-8) text.
    explicit CComBSTR(std::string_view text);
    CComBSTR(const CComBSTR& other);
    CComBSTR(CComBSTR&& other) noexcept : m_str(other.Detach()) {}
    CComBSTR& operator=(const CComBSTR& other);
    CComBSTR& operator=(CComBSTR&& other) noexcept;
    ~CComBSTR() { SysFreeString(m_str); }

    operator BSTR() const { return m_str; }  // NOLINT: passed where calls take a BSTR
    UINT Length() const { return SysStringLen(m_str); }
    void Empty();
    [[nodiscard]] BSTR Detach();

    BSTR m_str = nullptr;
};

namespace netglass {
// The BSTR's text as multibyte (UTF-8) text; empty for null.
std::string BstrToUtf8(BSTR text);
// The BSTR's characters; empty for null.
std::u16string_view BstrView(BSTR text);
}  // namespace netglass
