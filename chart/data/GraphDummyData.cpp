/*
 * Answers each getter with a per-thread scratch object refilled at the call, so the one shared
 * instance is never handed out for writing.
 */
#include "chart/data/GraphDummyData.h"

#include "core/Archive.h"

void GVGraphDummyData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        GVGraphData::Serialize(ar);
        return;
    }
    // Reading into a temporary moves the archive past the record, so what follows it is read from
    // the right place.
    GVGraphData discarded;
    discarded.Serialize(ar);
}

GVGraphStyle* GVGraphDummyData::GetStyle()
{
    thread_local GVGraphStyle scratch;
    scratch = m_style;
    return &scratch;
}

CString& GVGraphDummyData::GetAnnotation(int)
{
    thread_local CString scratch;
    scratch.Empty();
    return scratch;
}

GVGraphAnnotationList* GVGraphDummyData::GetAnnotationList()
{
    thread_local GVGraphAnnotationList scratch;
    scratch.RemoveAll();
    return &scratch;
}

CScale* GVGraphDummyData::GetRangeScale()
{
    thread_local CScale scratch;
    scratch = m_range;
    return &scratch;
}

GVGraphDummyData& GVGraphDummyData::Shared()
{
    static GVGraphDummyData instance;
    return instance;
}
