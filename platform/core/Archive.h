#pragma once
// CArchive: the platform's binary archive over a CFile. Numbers are little-endian (ints and
// BOOLs 4 bytes, doubles 8); strings carry a length prefix; objects carry their class.
//
// String:   len < 0xFF:     BYTE len, bytes
//           len < 0xFFFE:   BYTE 0xFF, WORD len, bytes
//           otherwise:      BYTE 0xFF, WORD 0xFFFF, DWORD len, bytes
//
// Object reference (classes and objects share one numbering that starts at 1, in the order
// of their first appearance):
//   WORD 0x0000                              a null pointer
//   WORD n            (1 <= n < 0x7FFF)      the object already numbered n (and read in full)
//   WORD 0x7FFF, DWORD n                     the same for a large n
//   class tag, then the object's own record  a new object, numbered after its class tag:
//     WORD 0xFFFF, WORD schema, WORD name length, name bytes    a class met the first time
//     WORD 0x8000 | n                                           the class numbered n
//     WORD 0x7FFF, DWORD 0x80000000 | n                         the same for a large n
//
// Count (WriteCount/ReadCount): WORD n when n < 0xFFFF, else WORD 0xFFFF, DWORD n.
//
// Loading never reads beyond the archive and never trusts a stored count or length: each
// is checked against the bytes that remain. Any fault raises CArchiveException* (endOfFile,
// badIndex, badClass, badSchema, or genericException for nesting beyond kMaxDepth and for
// strings stored as wide characters).
#include "core/ArchiveException.h"
#include "core/CString.h"
#include "core/File.h"
#include "core/Object.h"

#include <unordered_map>
#include <vector>

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };
    // Objects nested deeper than this inside one another are refused when loading.
    static constexpr int kMaxDepth = 256;

    // A loading archive takes the file's bytes from its current position to its end.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // A storing archive still open writes its bytes out (any failure is dropped here).
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }
    CFile* GetFile() const { return m_pFile; }

    // Storing: writes what is buffered. Loading: leaves the file positioned just after what
    // was read. Either way the archive is finished.
    void Close();
    // Finishes without writing anything more.
    void Abort();
    void Flush();

    // Raw bytes. Unlike a file read, a short archive raises endOfFile.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // What remains to be read (0 when storing).
    ULONGLONG GetBytesLeft() const;
    // Raises endOfFile unless count items of at least unitSize bytes each can still follow;
    // call it before allocating anything for a stored count.
    void CheckCount(ULONGLONG count, ULONGLONG unitSize) const;

    void WriteCount(DWORD_PTR dwCount);
    // A stored count, already checked to fit in what remains (one byte per item at least).
    DWORD_PTR ReadCount();

    // Objects in the layout above. ReadObject makes only a registered, creatable class that
    // is (or derives from) pClassRefRequested when given, and raises badClass otherwise.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);

    // The schema stored with the object now being read; it can be asked once per object
    // (afterwards, and outside a read, the answer is (UINT)-1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    CArchive& operator<<(BYTE v) { return WriteLE(v); }
    CArchive& operator<<(char v) { return WriteLE(v); }
    CArchive& operator<<(WORD v) { return WriteLE(v); }
    CArchive& operator<<(SHORT v) { return WriteLE(v); }
    CArchive& operator<<(int v) { return WriteLE(v); }
    CArchive& operator<<(UINT v) { return WriteLE(v); }
    CArchive& operator<<(LONGLONG v) { return WriteLE(v); }
    CArchive& operator<<(ULONGLONG v) { return WriteLE(v); }
    CArchive& operator<<(float v) { return WriteLE(v); }
    CArchive& operator<<(double v) { return WriteLE(v); }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(LPCTSTR s) { return *this << CString(s); }

    CArchive& operator>>(BYTE& v) { return ReadLE(v); }
    CArchive& operator>>(char& v) { return ReadLE(v); }
    CArchive& operator>>(WORD& v) { return ReadLE(v); }
    CArchive& operator>>(SHORT& v) { return ReadLE(v); }
    CArchive& operator>>(int& v) { return ReadLE(v); }
    CArchive& operator>>(UINT& v) { return ReadLE(v); }
    CArchive& operator>>(LONGLONG& v) { return ReadLE(v); }
    CArchive& operator>>(ULONGLONG& v) { return ReadLE(v); }
    CArchive& operator>>(float& v) { return ReadLE(v); }
    CArchive& operator>>(double& v) { return ReadLE(v); }
    CArchive& operator>>(CString& s);

    friend CArchive& operator<<(CArchive& ar, const CObject* pOb)
    {
        ar.WriteObject(pOb);
        return ar;
    }
    friend CArchive& operator>>(CArchive& ar, CObject*& pOb)
    {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }
    friend CArchive& operator>>(CArchive& ar, const CObject*& pOb)
    {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }

private:
    template <class T> CArchive& WriteLE(T v)
    {
        Write(&v, sizeof v);
        return *this;
    }
    template <class T> CArchive& ReadLE(T& v)
    {
        Read(&v, sizeof v);
        return *this;
    }
    void Need(ULONGLONG n) const;
    void FlushBuffer();
    void WriteTag(DWORD index, DWORD bigFlag, WORD smallFlag);

    struct LoadEntry {
        CRuntimeClass* cls;  // a class entry when set
        CObject* object;     // otherwise an object entry (null for the reserved entry 0)
        UINT schema;
    };

    CFile* m_pFile;
    bool m_bLoading;
    bool m_bNoFlush;
    bool m_bClosed = false;
    std::size_t m_nBufSize;
    std::vector<BYTE> m_buffer;  // storing: bytes not yet written; loading: the whole input
    std::size_t m_nRead = 0;     // loading: bytes consumed
    ULONGLONG m_nStartPosition = 0;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    int m_nDepth = 0;
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap;  // classes and objects written
    std::vector<LoadEntry> m_loadArray;
};

// A list in an archive: its count (WriteCount), then each element as the archive's operator<<
// writes it. Loading appends to list, and raises endOfFile before reading any element when the
// count is more than the archive's bytes left can hold at minElementBytes an element.
template <class Element, class List> void SerializeListElements(CArchive& ar, List& list, ULONGLONG minElementBytes)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(list.GetCount()));
        for (auto p = list.GetHeadPosition(); p != nullptr;)
            ar << list.GetNext(p);
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    ar.CheckCount(count, minElementBytes);
    while (count-- > 0) {
        Element element{};
        ar >> element;
        list.AddTail(element);
    }
}
