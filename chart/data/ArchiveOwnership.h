#pragma once
// Ownership of the objects that loading an archive hands out. The archive format lets a
// stored reference name an object read earlier; the chart's lists own what they hold, so a
// second reference to one object would give it two owners (and two deletes). Each list that
// loads objects takes them through Adopt, which refuses any object already adopted while
// reading the same archive.
#include "core/Archive.h"

class ArchiveOwnership {
public:
    // Joins the load of ar that an enclosing record opened, or opens it; the record of what
    // was adopted lives until the outermost guard of ar ends.
    explicit ArchiveOwnership(CArchive& ar);
    ~ArchiveOwnership();
    ArchiveOwnership(const ArchiveOwnership&) = delete;
    ArchiveOwnership& operator=(const ArchiveOwnership&) = delete;

    // Records that the caller now owns object; a second reference to an object already
    // adopted in this load raises CArchiveException badIndex. Null passes.
    void Adopt(const CObject* object);

private:
    CArchive& m_ar;
};
