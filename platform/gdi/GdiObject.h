#pragma once
// CGdiObject: the owner of one GDI handle. Deleting the wrapper deletes the handle it owns;
// wrappers handed out by FromHandle (for objects that no wrapper owns, such as the previous
// selection of a device context) do not own their handle.
#include "gdi/GdiTypes.h"

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // Takes ownership of h; FALSE when this already holds a handle or h is null.
    BOOL Attach(HGDIOBJ h);
    // Gives up the handle without deleting it.
    HGDIOBJ Detach();
    // Deletes the owned handle; FALSE when there is none. A stock object is left alone.
    BOOL DeleteObject();
    // Wraps a stock object; FALSE for an unknown index.
    [[nodiscard]] BOOL CreateStockObject(int index);
    // Copies the object's description (LOGPEN, LOGBRUSH, LOGFONT, BITMAP) into buffer and
    // returns the bytes written; 0 when the buffer is too small or the object has none.
    int GetObject(int size, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

    // The wrapper for a handle: its owner, or a non-owning wrapper kept with the object.
    static CGdiObject* FromHandle(HGDIOBJ h);

protected:
    friend struct GdiObjectAccess;
    bool m_temporary = false;
};

// The records behind the handles, so that every handle converts to HGDIOBJ.
#include "gdi/GdiObjectData.h"
