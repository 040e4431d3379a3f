/*
 * Covers the life of one chart value: reset, change, archiving and reading it back plain or as a
 * logarithm. SetValue and Serialize both turn NaN or infinity into a null item with value 0.0.
 * Both public resets end in ResetAllButAnnotations and differ only in what they do to the
 * annotations first.
 */
#include "chart/data/GraphData.h"

#include "core/Archive.h"

#include <cmath>

IMPLEMENT_SERIAL(GVGraphData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The style of a new item: the defaults, of the data kind. Made once: a chart drawn again
// resets every item to it.
const GVGraphStyle& NewItemStyle()
{
    static const GVGraphStyle style = [] {
        GVGraphStyle made;
        made.SetKind(GVStyleKind::kData);
        return made;
    }();
    return style;
}

}  // namespace

GVGraphData::GVGraphData() : m_style(NewItemStyle()) {}

void GVGraphData::Reset()
{
    m_annotations.RemoveAll();
    ResetAllButAnnotations();
}

void GVGraphData::ResetForText(int id)
{
    // The count is tested first, so GetHead runs only on a list of one. For id 1, a list holding
    // just id 1 stays, while ids 1 and 2 together are both removed.
    if (m_annotations.GetCount() != 1 || static_cast<GVGraphAnnotation*>(m_annotations.GetHead())->GetId() != id)
        m_annotations.RemoveAll();
    ResetAllButAnnotations();
}

void GVGraphData::ResetAllButAnnotations()
{
    m_style = NewItemStyle();
    ResetRange();
    // ResetRange leaves the null flag alone, so it is set here.
    m_null = TRUE;
}

void GVGraphData::Serialize(CArchive& ar)
{
    m_annotations.Serialize(ar);
    m_style.Serialize(ar);
    m_range.Serialize(ar);
    if (ar.IsStoring())
        ar << m_value << m_null;
    else
        ar >> m_value >> m_null;
    if (!ar.IsStoring() && !std::isfinite(m_value)) {
        m_value = 0.0;  // as SetValue stores it
        m_null = TRUE;
    }
}

void GVGraphData::ResetRange()
{
    m_value = 0.0;
    m_range = CScale();
}

double GVGraphData::LogOf(double v)
{
    // NaN fails the test v > 0.0 and would otherwise come out as kLogOfNothing. Of other values,
    // 1000 gives 3 and 0 gives -99.
    if (std::isnan(v))
        return v;
    return v > 0.0 ? std::log10(v) : kLogOfNothing;
}

double GVGraphData::GetValue(BOOL bLog) { return bLog ? LogOf(m_value) : m_value; }

void GVGraphData::SetValue(double v)
{
    if (!std::isfinite(v)) {
        m_value = 0.0;
        SetNull(TRUE);
        return;
    }
    m_value = v;
    m_range.Update(v);
    SetNull(FALSE);
}

void GVGraphData::SetAnnotation(LPCSTR text, BOOL bClear, int id)
{
    if (bClear)
        m_annotations.RemoveAll();
    m_annotations.SetText(id, text);
}
