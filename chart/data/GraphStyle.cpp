/*
 * Stores, loads and copies the style's fields, and keeps the loaded and changed marks in step with
 * two of the setters.
 */
#include "chart/data/GraphStyle.h"

#include "core/Archive.h"

IMPLEMENT_SERIAL(GVGraphStyle, CObject, VERSIONABLE_SCHEMA | 1)

void GVGraphStyle::Serialize(CArchive& ar)
{
    // The two branches must name the same fields in the same order, since the values are told
    // apart by their place alone; swapping two in one branch would misread stored charts.
    if (ar.IsStoring()) {
        ar << m_typeWord << m_flagWord << m_options << m_frameStyle << m_fillColor << m_fillColor2 << m_lineColor
           << m_gradientAngle << m_sizeZ << m_sizeY << m_sizeX << m_lineWidth << m_imageName << m_name << m_flags
           << m_auxColor << m_viewAngle << m_spareValue << m_rotation;
    } else {
        ar >> m_typeWord >> m_flagWord >> m_options >> m_frameStyle >> m_fillColor >> m_fillColor2 >> m_lineColor >>
            m_gradientAngle >> m_sizeZ >> m_sizeY >> m_sizeX >> m_lineWidth >> m_imageName >> m_name >> m_flags >>
            m_auxColor >> m_viewAngle >> m_spareValue >> m_rotation;
    }
}

// The assignment operator relies on this list, so a new field left out here is lost in every style
// copy.
void GVGraphStyle::Copy(const GVGraphStyle& other)
{
    if (this == &other)
        return;
    m_flags = other.m_flags;
    m_auxColor = other.m_auxColor;
    m_options = other.m_options;
    m_sizeY = other.m_sizeY;
    m_sizeZ = other.m_sizeZ;
    m_sizeX = other.m_sizeX;
    m_name = other.m_name;
    m_typeWord = other.m_typeWord;
    m_flagWord = other.m_flagWord;
    m_frameStyle = other.m_frameStyle;
    m_lineColor = other.m_lineColor;
    m_spareText = other.m_spareText;
    m_lineWidth = other.m_lineWidth;
    m_fillColor = other.m_fillColor;
    m_fillColor2 = other.m_fillColor2;
    m_gradientAngle = other.m_gradientAngle;
    m_imageName = other.m_imageName;
    m_viewAngle = other.m_viewAngle;
    m_spareValue = other.m_spareValue;
    m_rotation = other.m_rotation;
}

void GVGraphStyle::SetImageName(LPCSTR name)
{
    const CString next(name);
    // Setting the same name again keeps the bit, so an image already loaded is not loaded again.
    if (next != m_imageName)
        m_options &= ~kImageLoaded;
    m_imageName = next;
}

void GVGraphStyle::SetLogFlag(BOOL bLog)
{
    // Compared afterwards so that repeating the current setting does not mark the style changed;
    // m_changed is only ever set here, not cleared.
    const int before = m_flagWord;
    if (bLog)
        m_flagWord |= kLogFlag;
    else
        m_flagWord &= ~kLogFlag;
    if (m_flagWord != before)
        m_changed = TRUE;
}
