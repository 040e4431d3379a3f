#pragma once
// CString: the platform's byte string. Text is UTF-8; lengths and indices count bytes.
// Every operation clamps its indices, so no argument can reach outside the text.
#include "core/WinTypes.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(LPCTSTR psz) : m_str(psz != nullptr ? psz : "") {}
    CString(LPCTSTR pch, int nLength);
    CString(char ch, int nRepeat = 1);
    explicit CString(std::string_view text) : m_str(text) {}
    explicit CString(std::string text) : m_str(std::move(text)) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // The byte at nIndex; 0 outside the text.
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    char operator[](std::size_t nIndex) const { return nIndex < m_str.size() ? m_str[nIndex] : '\0'; }
    // Replaces the byte at nIndex; nothing outside the text.
    void SetAt(int nIndex, char ch);

    operator LPCTSTR() const { return m_str.c_str(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    const std::string& Str() const { return m_str; }
    std::string_view View() const { return m_str; }

    CString& operator=(LPCTSTR psz);
    CString& operator=(char ch);
    CString& operator+=(const CString& s)
    {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(LPCTSTR psz);
    CString& operator+=(char ch)
    {
        m_str += ch;
        return *this;
    }

    // Byte-wise comparison: <0, 0 or >0; CompareNoCase folds ASCII letters only.
    int Compare(LPCTSTR psz) const;
    int CompareNoCase(LPCTSTR psz) const;

    // Substrings; a start below 0 counts as 0, counts are clamped to the text.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    // Index of the first match at or after nStart, or -1 (also for an empty or null pattern).
    int Find(char ch, int nStart = 0) const;
    int Find(LPCTSTR pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCTSTR pszCharSet) const;

    // Each replaces every occurrence and returns how many; an empty old text replaces nothing.
    int Replace(char chOld, char chNew);
    int Replace(LPCTSTR pszOld, LPCTSTR pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCTSTR psz);
    int Delete(int nIndex, int nCount = 1);

    // Trimming without arguments removes ASCII white space (blank, \t, \n, \v, \f, \r).
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(LPCTSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(LPCTSTR pszTargets);
    CString& Trim()
    {
        TrimRight();
        return TrimLeft();
    }

    // Case changes touch ASCII letters only, so multibyte characters pass unchanged.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // printf-style formatting in the C locale, of any length; the process locale plays no part.
    void Format(LPCTSTR pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCTSTR pszFormat, va_list args) __attribute__((format(printf, 2, 0)));
    void AppendFormat(LPCTSTR pszFormat, ...) __attribute__((format(printf, 2, 3)));

    // The string-table entry nID of this module; FALSE and the text unchanged when it is missing.
    BOOL LoadString(UINT nID);

    // A writable buffer of at least nMinBufLength bytes plus a terminating zero; the text keeps
    // its bytes. ReleaseBuffer(-1) ends the text at the first zero, ReleaseBuffer(n) after n bytes.
    LPTSTR GetBuffer(int nMinBufLength = 0);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
    friend auto operator<=>(const CString& a, const CString& b) { return a.m_str <=> b.m_str; }
    friend auto operator<=>(const CString& a, LPCTSTR b) { return a.Compare(b) <=> 0; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, LPCTSTR b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(LPCTSTR a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, char b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(char a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }

private:
    std::string m_str;
};

template <> struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.Str()); }
};
