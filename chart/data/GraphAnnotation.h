#pragma once
// Annotations: texts keyed by an integer id. Items, groups, the chart and its text components
// keep their texts this way; the chart chooses which id its components show, so switching the
// id switches every text at once.
//
// Archive records:
//   GVGraphAnnotation      m_id (4 bytes), m_text (string)
//   GVGraphAnnotationList  count, then each annotation with its run-time class
#include "core/CString.h"
#include "core/ObList.h"

class CFile;

class GVGraphAnnotation : public CObject {
    DECLARE_SERIAL(GVGraphAnnotation)
public:
    GVGraphAnnotation() = default;
    GVGraphAnnotation(int id, LPCSTR text) : m_id(id), m_text(text) {}
    ~GVGraphAnnotation() override = default;

    void Serialize(CArchive& ar) override;

    int GetId() const { return m_id; }
    CString& GetText() { return m_text; }
    void SetText(LPCSTR text) { m_text = text; }

    int m_id = 1;
    CString m_text;
};

// Owns its annotations: at most one per id, in the order in which the ids were first set.
class GVGraphAnnotationList : public CObList {
    DECLARE_SERIAL(GVGraphAnnotationList)
public:
    GVGraphAnnotationList() : CObList(10) {}
    ~GVGraphAnnotationList() override;
    GVGraphAnnotationList(const GVGraphAnnotationList&) = delete;
    GVGraphAnnotationList& operator=(const GVGraphAnnotationList&) = delete;

    // Reading replaces the annotations that the list held.
    void Serialize(CArchive& ar) override;
    // One line "annotation <id> <text>" per annotation, in list order, the text escaped so
    // that it stays on its line.
    virtual void WriteTemplate(CFile* file);
    // The text of that id; for a missing id an empty text (m_empty, emptied first).
    virtual CString& GetText(int id);

    // Replaces the text of the annotation with that id, or appends a new one.
    void SetText(int id, LPCSTR text);
    // Deletes every annotation.
    void RemoveAll();

    CString m_empty;
};
