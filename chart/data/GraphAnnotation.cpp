/*
 * Keeps texts under integer ids, stores them in archives and writes them out as template lines.
 * Lookups and changes by id scan the list from its head and stop at the first match. Annotations
 * are heap objects held by the list: reading and SetText append them through AppendOwned, and
 * RemoveAll, which reading and the destructor also use, deletes them.
 */
#include "chart/data/GraphAnnotation.h"

#include "chart/data/ArchiveOwnership.h"
#include "chart/data/OwnedAppend.h"
#include "chart/data/TemplateText.h"
#include "core/Archive.h"
#include "core/File.h"

#include <memory>

IMPLEMENT_SERIAL(GVGraphAnnotation, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(GVGraphAnnotationList, CObList, VERSIONABLE_SCHEMA | 1)

void GVGraphAnnotation::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_id << m_text;
    else
        ar >> m_id >> m_text;
}

GVGraphAnnotationList::~GVGraphAnnotationList() { RemoveAll(); }

void GVGraphAnnotationList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos != nullptr;)
            ar << GetNext(pos);
        return;
    }
    ArchiveOwnership ownership(ar);
    RemoveAll();
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
        GVGraphAnnotation* annotation = nullptr;
        ar >> annotation;  // only annotations are accepted; anything else throws
        if (annotation != nullptr) {
            ownership.Adopt(annotation);
            AppendOwned(*this, std::unique_ptr<GVGraphAnnotation>(annotation));
        }
    }
}

void GVGraphAnnotationList::WriteTemplate(CFile* file)
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        auto* annotation = static_cast<GVGraphAnnotation*>(GetNext(pos));
        CString id;
        // Id 2 with the text Total gives the line "annotation 2 Total".
        id.Format("annotation %d ", annotation->m_id);
        WriteTemplateText(file, id.Str() + EscapeTemplateText(annotation->m_text.Str()) + "\n");
    }
}

// The reference is to the stored text itself, so writing through it changes the annotation.
CString& GVGraphAnnotationList::GetText(int id)
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        auto* annotation = static_cast<GVGraphAnnotation*>(GetNext(pos));
        if (annotation->m_id == id)
            return annotation->m_text;
    }
    // Missing ids share this one string, and a caller may have written into it since the last
    // lookup.
    m_empty.Empty();
    return m_empty;
}

void GVGraphAnnotationList::SetText(int id, LPCSTR text)
{
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        auto* annotation = static_cast<GVGraphAnnotation*>(GetNext(pos));
        if (annotation->m_id == id) {
            // Overwritten in place, so the annotation keeps its position in the list.
            annotation->m_text = text;
            return;
        }
    }
    AppendOwned(*this, std::make_unique<GVGraphAnnotation>(id, text));
}

void GVGraphAnnotationList::RemoveAll()
{
    while (!IsEmpty())
        delete RemoveHead();
}
