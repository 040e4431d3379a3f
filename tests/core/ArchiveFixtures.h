#pragma once
// Small serialisable classes for the archive and run-time class tests.
#include "core/Archive.h"
#include "core/ObList.h"

#include <set>

class Shape : public CObject {
    DECLARE_SERIAL(Shape)
public:
    void Serialize(CArchive& ar) override;
    int m_id = 0;
    double m_size = 0.0;
    CString m_name;
    UINT m_loadedSchema = 0;
};

class Circle : public Shape {
    DECLARE_SERIAL(Circle)
public:
    void Serialize(CArchive& ar) override;
    double m_radius = 0.0;
};

// Not versionable: a stored schema must match exactly.
class Fixed : public CObject {
    DECLARE_SERIAL(Fixed)
public:
    void Serialize(CArchive& ar) override;
    int m_value = 0;
};

// Unrelated to Shape.
class Other : public CObject {
    DECLARE_SERIAL(Other)
};

// Owns the objects of its list (each once, even when the list names one twice).
class Group : public CObject {
    DECLARE_SERIAL(Group)
public:
    ~Group() override
    {
        std::set<CObject*> owned;
        for (POSITION p = m_items.GetHeadPosition(); p != nullptr;)
            owned.insert(m_items.GetNext(p));
        for (CObject* o : owned)
            delete o;
    }
    void Serialize(CArchive& ar) override { m_items.Serialize(ar); }
    CObList m_items;
};
