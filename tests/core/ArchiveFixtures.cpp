/*
 * Archive round trips for a few serializable classes, whose fields are read back in the order they
 * were written.
 */
#include "ArchiveFixtures.h"

IMPLEMENT_SERIAL(Shape, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(Circle, Shape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(Fixed, CObject, 3)
IMPLEMENT_SERIAL(Other, CObject, 1)
IMPLEMENT_SERIAL(Group, CObject, 1)

void Shape::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_id << m_size << m_name;
    } else {
        // MFC yields the stored schema only once per object, so it is kept here.
        m_loadedSchema = ar.GetObjectSchema();
        ar >> m_id >> m_size >> m_name;
    }
}

void Circle::Serialize(CArchive& ar)
{
    // Base fields come first: id, size, name, then radius.
    Shape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_radius;
    else
        ar >> m_radius;
}

void Fixed::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}
