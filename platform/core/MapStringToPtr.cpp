/*
 * Keeps the pairs in a list, which gives the walking order, and an index from key to list position
 * for lookups. Adding and removing must change both, or the index would point at a freed node.
 */
#include "core/MapStringToPtr.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)

namespace {
// A null key and an empty one share one entry.
std::string Key(LPCTSTR key) { return key != nullptr ? key : ""; }
}  // namespace

BOOL CMapStringToPtr::Lookup(LPCTSTR key, void*& rValue) const
{
    const auto it = m_index.find(Key(key));
    if (it == m_index.end())
        return FALSE;
    rValue = m_assocs.GetAt(it->second).value;
    return TRUE;
}

void*& CMapStringToPtr::operator[](LPCTSTR key)
{
    std::string k = Key(key);
    auto it = m_index.find(k);
    if (it == m_index.end()) {
        const POSITION pos = m_assocs.AddTail(Assoc{CString(k), nullptr});
        it = m_index.emplace(std::move(k), pos).first;
    }
    // The slot lives in a list node, so the reference stays good while other keys come and go.
    return m_assocs.GetAt(it->second).value;
}

BOOL CMapStringToPtr::RemoveKey(LPCTSTR key)
{
    const auto it = m_index.find(Key(key));
    if (it == m_index.end())
        return FALSE;
    m_assocs.RemoveAt(it->second);
    m_index.erase(it);
    return TRUE;
}

void CMapStringToPtr::RemoveAll()
{
    m_assocs.RemoveAll();
    m_index.clear();
}

void CMapStringToPtr::GetNextAssoc(POSITION& rNextPosition, CString& rKey, void*& rValue) const
{
    // The position moves on before this returns, so the caller may remove the key just given.
    const Assoc& a = m_assocs.GetNext(rNextPosition);
    rKey = a.key;
    rValue = a.value;
}

void CMapStringToPtr::InitHashTable(UINT hashSize, BOOL) { m_index.reserve(hashSize); }
