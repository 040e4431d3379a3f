/*
 * Implements the string's editing, searching and formatting on top of one std::string. Pointer
 * arguments pass through Safe, which makes null an empty text, and positions are clamped or
 * rejected before they become unsigned. Search results are translated from npos to -1. Formatting
 * goes through netglass::FormatCV and string-table lookups through netglass::FindString. GetBuffer
 * and ReleaseBuffer form a pair: between them the length may include padding.
 */
#include "core/CString.h"

#include "core/CLocale.h"
#include "core/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Safe(LPCTSTR psz) { return psz != nullptr ? std::string_view(psz) : std::string_view(); }

}  // namespace

// Copies exactly nLength bytes, zeros included, so pch must have that many readable. Null or a
// length of 0 or less gives an empty string.
CString::CString(LPCTSTR pch, int nLength)
{
    if (pch != nullptr && nLength > 0)
        m_str.assign(pch, static_cast<std::size_t>(nLength));
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<std::size_t>(nRepeat), ch);
}

char CString::GetAt(int nIndex) const
{
    return (nIndex >= 0 && nIndex < GetLength()) ? m_str[static_cast<std::size_t>(nIndex)] : '\0';
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[static_cast<std::size_t>(nIndex)] = ch;
}

CString& CString::operator=(LPCTSTR psz)
{
    m_str.assign(Safe(psz));
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator+=(LPCTSTR psz)
{
    m_str.append(Safe(psz));
    return *this;
}

int CString::Compare(LPCTSTR psz) const
{
    // Bytes compare as unsigned, so UTF-8 bytes from 0x80 up sort after ASCII. The text is
    // compared over its full length, so one with a zero inside differs from its C-string prefix.
    const int r = std::string_view(m_str).compare(Safe(psz));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Folds to lower case before comparing, which places '_' (95) before the letters, whereas Compare
// places it after the capitals. When one text is a prefix of the other, the shorter sorts first.
int CString::CompareNoCase(LPCTSTR psz) const
{
    const std::string_view a(m_str), b(Safe(psz));
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The full length is always enough as a count; the other overload cuts it to what follows nFirst.
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const
{
    // nFirst must be clamped first, because the upper bound for nCount depends on it and must not
    // be negative. Mid(2, 5) of "abc" has one byte left and gives "c"; Mid(-1, 2) gives "ab", the
    // count not being reduced for the negative start.
    nFirst = std::clamp(nFirst, 0, GetLength());
    nCount = std::clamp(nCount, 0, GetLength() - nFirst);
    return CString(m_str.substr(static_cast<std::size_t>(nFirst), static_cast<std::size_t>(nCount)));
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const
{
    // Clamped before the subtraction so that the start stays inside the text: Right(2) of "hello"
    // becomes Mid(3, 2), "lo".
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    const auto at = m_str.find(ch, static_cast<std::size_t>(nStart));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCTSTR pszSub, int nStart) const
{
    const std::string_view sub = Safe(pszSub);
    // An empty pattern would match everywhere in std::string, so it is turned away here. A start
    // equal to the length passes but finds nothing.
    if (sub.empty() || nStart < 0 || nStart > GetLength())
        return -1;
    const auto at = m_str.find(sub, static_cast<std::size_t>(nStart));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    const auto at = m_str.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCTSTR pszCharSet) const
{
    const std::string_view set = Safe(pszCharSet);
    if (set.empty())
        return -1;
    const auto at = m_str.find_first_of(set);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (char& c : m_str)
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

// Scans left to right without overlaps and does not look again at inserted text: replacing "aa" by
// "b" in "aaa" gives "ba" and returns 1.
int CString::Replace(LPCTSTR pszOld, LPCTSTR pszNew)
{
    const std::string_view from = Safe(pszOld), to = Safe(pszNew);
    if (from.empty())
        return 0;
    // The result is built apart from m_str, so the hits keep their positions and pszOld or pszNew
    // may point into this very string.
    std::string out;
    int n = 0;
    std::size_t at = 0;
    for (;;) {
        const auto hit = m_str.find(from, at);
        if (hit == std::string::npos)
            break;
        out.append(m_str, at, hit - at).append(to);
        at = hit + from.size();
        ++n;
    }
    // Adds the tail after the last hit; without a hit the text is left as it is.
    if (n > 0) {
        out.append(m_str, at, std::string::npos);
        m_str.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    const auto before = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(before - m_str.size());
}

// An index below 0 inserts at the front, one past the end appends. The result is the new length,
// as in the other Insert and in Delete.
int CString::Insert(int nIndex, char ch)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCTSTR psz)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(nIndex), Safe(psz));
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    // With an index past the end nothing is left to count, so nothing is erased.
    nCount = std::clamp(nCount, 0, GetLength() - nIndex);
    m_str.erase(static_cast<std::size_t>(nIndex), static_cast<std::size_t>(nCount));
    return GetLength();
}

CString& CString::TrimLeft()
{
    std::size_t i = 0;
    while (i < m_str.size() && IsSpace(m_str[i]))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    const auto i = m_str.find_first_not_of(chTarget);
    // npos means that each byte is the target, so the whole text goes.
    m_str.erase(0, i == std::string::npos ? m_str.size() : i);
    return *this;
}

CString& CString::TrimLeft(LPCTSTR pszTargets)
{
    const std::string_view set = Safe(pszTargets);
    if (set.empty())
        return *this;
    // The targets are a set of single bytes, not a prefix: TrimLeft("ab") turns "baac" into "c". A
    // multibyte character in the set therefore counts as its separate bytes.
    const auto i = m_str.find_first_not_of(set);
    m_str.erase(0, i == std::string::npos ? m_str.size() : i);
    return *this;
}

CString& CString::TrimRight()
{
    std::size_t n = m_str.size();
    while (n > 0 && IsSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    const auto i = m_str.find_last_not_of(chTarget);
    m_str.resize(i == std::string::npos ? 0 : i + 1);
    return *this;
}

CString& CString::TrimRight(LPCTSTR pszTargets)
{
    const std::string_view set = Safe(pszTargets);
    if (set.empty())
        return *this;
    const auto i = m_str.find_last_not_of(set);
    // i is the last byte to keep, hence a length of i + 1; npos means nothing is kept.
    m_str.resize(i == std::string::npos ? 0 : i + 1);
    return *this;
}

CString& CString::MakeUpper()
{
    for (char& c : m_str)
        c = AsciiUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_str)
        c = AsciiLower(c);
    return *this;
}

// Reverses bytes, not characters, so a multibyte UTF-8 character does not survive it.
CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

void CString::Format(LPCTSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

// The new text is complete before it replaces the old one, so an argument may point into this
// string. A null format empties the text, while in AppendFormat it adds nothing.
void CString::FormatV(LPCTSTR pszFormat, va_list args) { m_str = netglass::FormatCV(pszFormat, args); }

void CString::AppendFormat(LPCTSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    m_str += netglass::FormatCV(pszFormat, args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID)
{
    const auto text = netglass::FindString(nID);
    if (!text)
        return FALSE;
    m_str.assign(*text);
    return TRUE;
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    // The added bytes are zeros and count in GetLength until ReleaseBuffer is called: "abc" with
    // GetBuffer(10) has length 10, and ReleaseBuffer() brings it back to 3. Growing may move the
    // storage, so earlier pointers become invalid.
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<std::size_t>(nMinBufLength));
    return m_str.data();
}

// Unlike GetBuffer this also shortens, so bytes beyond nNewLength are lost at once.
LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<std::size_t>(std::max(nNewLength, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    // Relies on a zero being present, so the caller must not overwrite the terminator after the
    // buffer. A given length can shorten the text but not extend it.
    if (nNewLength < 0)
        m_str.resize(std::strlen(m_str.c_str()));
    else if (nNewLength < GetLength())
        m_str.resize(static_cast<std::size_t>(nNewLength));
}
