#pragma once
// CMapStringToPtr: a map from text (compared exactly, byte for byte) to untyped pointers.
// It owns nothing. Iteration runs in the order in which keys were first added.
#include "core/CString.h"
#include "core/ListCore.h"
#include "core/Object.h"

#include <string>
#include <unordered_map>

class CMapStringToPtr : public CObject {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : m_assocs(nBlockSize) {}

    INT_PTR GetCount() const { return m_assocs.GetCount(); }
    INT_PTR GetSize() const { return m_assocs.GetCount(); }
    BOOL IsEmpty() const { return m_assocs.IsEmpty(); }

    // TRUE and the value when the key is present; FALSE and rValue unchanged otherwise.
    BOOL Lookup(LPCTSTR key, void*& rValue) const;
    // The value slot of the key, made (null) when the key is new.
    void*& operator[](LPCTSTR key);
    void SetAt(LPCTSTR key, void* newValue) { (*this)[key] = newValue; }
    // FALSE when the key was not there.
    BOOL RemoveKey(LPCTSTR key);
    void RemoveAll();

    // Walk: `for (POSITION p = m.GetStartPosition(); p; ) m.GetNextAssoc(p, key, value);`
    POSITION GetStartPosition() const { return m_assocs.GetHeadPosition(); }
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, void*& rValue) const;

    // The hash size of the old table is only a hint here.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

private:
    struct Assoc {
        CString key;
        void* value;
        bool operator==(const Assoc& o) const { return key == o.key && value == o.value; }
    };
    CListCore<Assoc> m_assocs;
    std::unordered_map<std::string, POSITION> m_index;
};
