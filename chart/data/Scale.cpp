/*
 * Keeps, widens and archives a range's two bounds; reading and writing must keep the same field
 * order.
 */
#include "chart/data/Scale.h"

#include "core/Archive.h"

#include <cmath>

IMPLEMENT_SERIAL(CScale, CObject, VERSIONABLE_SCHEMA | 1)

void CScale::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_max << m_min << m_empty;
    else
        ar >> m_max >> m_min >> m_empty;
}

double CScale::GetLogRatio() const
{
    if (m_max > 0.0 && m_min > 0.0)
        return std::log10(m_max / m_min);
    return 1.0;
}

void CScale::Update(double v)
{
    if (!std::isfinite(v))
        return;
    // Without this the initial 0 bounds would count: a first value of 5 would give [0, 5].
    if (m_empty) {
        m_max = v;
        m_min = v;
        m_empty = FALSE;
        return;
    }
    if (v >= m_max)
        m_max = v;
    if (v <= m_min)
        m_min = v;
}
