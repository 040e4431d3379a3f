#pragma once
// The growable array behind CObArray, CPtrArray and CDWordArray. Indices are checked: an
// index outside the array is misuse and stops the process rather than touching memory.
#include "core/Misuse.h"
#include "core/WinTypes.h"

#include <vector>

template <class T> class CArrayCore {
public:
    using ElementType = T;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }
    // New elements are zero; a negative size empties the array.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        (void)nGrowBy;
        m_data.resize(nNewSize > 0 ? static_cast<std::size_t>(nNewSize) : 0, T{});
    }
    void RemoveAll() { m_data.clear(); }
    void FreeExtra() { m_data.shrink_to_fit(); }

    const T& GetAt(INT_PTR i) const { return m_data[Check(i)]; }
    T& ElementAt(INT_PTR i) { return m_data[Check(i)]; }
    void SetAt(INT_PTR i, T value) { m_data[Check(i)] = value; }
    T& operator[](INT_PTR i) { return ElementAt(i); }
    const T& operator[](INT_PTR i) const { return GetAt(i); }
    T* GetData() { return m_data.data(); }
    const T* GetData() const { return m_data.data(); }

    INT_PTR Add(T value)
    {
        m_data.push_back(value);
        return GetUpperBound();
    }
    // Sets element i, growing the array (with zeros) when i is beyond its end.
    void SetAtGrow(INT_PTR i, T value)
    {
        if (i < 0)
            netglass::ContainerMisuse("SetAtGrow at a negative index");
        if (i >= GetSize())
            SetSize(i + 1);
        m_data[static_cast<std::size_t>(i)] = value;
    }
    // Inserts nCount copies at i (i may be the size, appending).
    void InsertAt(INT_PTR i, T value, INT_PTR nCount = 1)
    {
        if (i < 0 || i > GetSize() || nCount < 0)
            netglass::ContainerMisuse("InsertAt outside the array");
        m_data.insert(m_data.begin() + i, static_cast<std::size_t>(nCount), value);
    }
    void RemoveAt(INT_PTR i, INT_PTR nCount = 1)
    {
        if (i < 0 || nCount < 0 || nCount > GetSize() - i)
            netglass::ContainerMisuse("RemoveAt outside the array");
        m_data.erase(m_data.begin() + i, m_data.begin() + i + nCount);
    }

private:
    std::size_t Check(INT_PTR i) const
    {
        if (i < 0 || i >= GetSize())
            netglass::ContainerMisuse("array index outside the array");
        return static_cast<std::size_t>(i);
    }

    std::vector<T> m_data;
};
