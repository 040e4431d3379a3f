/*
 * Turns values, strings and object graphs into bytes of a CFile and back. Storing appends to a
 * buffer that goes out in pieces as it fills, while loading takes the whole input into memory in
 * the constructor and walks it with m_nRead. Everything read passes through Need, which refuses to
 * go past the end. Classes and objects are numbered in order of appearance, by m_storeMap and
 * m_nMapCount when storing and by position in m_loadArray when loading, so both sides must take
 * numbers at the same steps. Objects nest by recursion: WriteObject and ReadObject call Serialize,
 * which may come back to them.
 */
#include "core/Archive.h"

#include <bit>
#include <cstring>
#include <limits>

// WriteLE and ReadLE copy a value's bytes as they lie in memory, so the stored order is the
// host's.
static_assert(std::endian::native == std::endian::little, "archives are little-endian like the host");

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Numbers stay below the top bit, which WriteTag uses in the large form to tell a class from an
// object.
constexpr DWORD kMaxMapCount = 0x3FFFFFFEu;
// The platform never wrote class names longer than this.
constexpr WORD kMaxClassName = 64;

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_bLoading((nMode & load) != 0), m_bNoFlush((nMode & bNoFlushOnDelete) != 0),
      m_nBufSize(nBufSize > 0 ? static_cast<std::size_t>(nBufSize) : 4096)
{
    if (m_pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Entry 0 is reserved because tag 0 means null; the first class then lands at 1, as
    // m_nMapCount starts at 1 when storing.
    m_loadArray.push_back({nullptr, nullptr, 0});
    if (!m_bLoading)
        return;
    m_nStartPosition = m_pFile->GetPosition();
    const ULONGLONG length = m_pFile->GetLength();
    const ULONGLONG left = length > m_nStartPosition ? length - m_nStartPosition : 0;
    // CFile::Read takes its length as a UINT, so a longer rest could not be read in one call.
    if (left > std::numeric_limits<UINT>::max())
        AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
    m_buffer.resize(static_cast<std::size_t>(left));
    // Cuts the buffer to what the file really gave, so that GetBytesLeft counts no bytes that were
    // not read.
    m_buffer.resize(m_pFile->Read(m_buffer.data(), static_cast<UINT>(left)));
}

CArchive::~CArchive()
{
    if (m_bClosed || m_bLoading || m_bNoFlush)
        return;
    // An exception that left a destructor would end the program; call Close directly where a
    // failed write must be noticed.
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
}

void CArchive::Close()
{
    if (m_bClosed)
        return;
    // Set before the flush, so that if the write throws, the destructor does not try it a second
    // time.
    m_bClosed = true;
    // The constructor has already moved the file past everything it buffered, so the position is
    // set back to the bytes used: a start of 100 with 40 bytes read gives 140.
    if (m_bLoading)
        m_pFile->Seek(static_cast<LONGLONG>(m_nStartPosition + m_nRead), CFile::begin);
    else
        FlushBuffer();
}

void CArchive::Abort()
{
    // Marking the archive closed also turns a later Close into nothing, so a loading archive
    // leaves the file where the constructor's read put it.
    m_bClosed = true;
    m_buffer.clear();
}

void CArchive::Flush()
{
    if (!m_bLoading && !m_bClosed)
        FlushBuffer();
}

void CArchive::FlushBuffer()
{
    std::size_t at = 0;
    while (at < m_buffer.size()) {
        // Pieces of at most 1 GB keep each length within the UINT that CFile::Write takes.
        const auto n = static_cast<UINT>(std::min<std::size_t>(m_buffer.size() - at, 1u << 30));
        m_pFile->Write(m_buffer.data() + at, n);
        at += n;
    }
    m_buffer.clear();
}

ULONGLONG CArchive::GetBytesLeft() const { return m_bLoading ? m_buffer.size() - m_nRead : 0; }

void CArchive::Need(ULONGLONG n) const
{
    if (!m_bLoading)
        AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
    // A closed archive fails here even for n of 0.
    if (m_bClosed || n > GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
}

void CArchive::CheckCount(ULONGLONG count, ULONGLONG unitSize) const
{
    if (unitSize == 0)
        unitSize = 1;
    // Dividing avoids the overflow that count * unitSize could have. With 10 bytes left and units
    // of 4, 10 / 4 is 2, so a count of 3 raises.
    if (count > GetBytesLeft() / unitSize)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    Need(nMax);
    // An empty read may come with a null pointer, which memcpy does not allow even for zero bytes.
    if (nMax > 0)
        std::memcpy(lpBuf, m_buffer.data() + m_nRead, nMax);
    m_nRead += nMax;
    return nMax;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (m_bLoading)
        AfxThrowArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
    if (m_bClosed)
        AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
    const auto* p = static_cast<const BYTE*>(lpBuf);
    m_buffer.insert(m_buffer.end(), p, p + nMax);
    // Tested after appending, so the buffer can pass m_nBufSize, and one large block is taken in
    // whole before it goes out.
    if (m_buffer.size() >= m_nBufSize)
        FlushBuffer();
}

CArchive& CArchive::operator<<(const CString& s)
{
    const auto len = static_cast<std::size_t>(s.GetLength());
    // A length of 254 is the byte FE alone, while 255 needs the marker FF and a WORD. 0xFFFE as a
    // WORD marks wide strings, so a length of 65534 already takes the longest form.
    if (len < 0xFF) {
        *this << static_cast<BYTE>(len);
    } else if (len < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(len);
    } else {
        if (len >= 0xFFFFFFFFu)
            AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<UINT>(len);
    }
    Write(s.GetString(), static_cast<UINT>(len));
    return *this;
}

CArchive& CArchive::operator>>(CString& s)
{
    BYTE b = 0;
    *this >> b;
    ULONGLONG len = b;
    if (b == 0xFF) {
        WORD w = 0;
        *this >> w;
        len = w;
        if (w == 0xFFFE)  // the marker of a wide-character string, which this system never writes
            AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
        if (w == 0xFFFF) {
            UINT d = 0;
            *this >> d;
            len = d;
        }
    }
    // Checked before the copy, since the length comes from the input and the bytes are taken
    // straight from the buffer.
    Need(len);
    s = CString(reinterpret_cast<const char*>(m_buffer.data() + m_nRead), static_cast<int>(len));
    m_nRead += static_cast<std::size_t>(len);
    return *this;
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        if (dwCount > 0xFFFFFFFFu)
            AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
        *this << static_cast<WORD>(0xFFFF) << static_cast<UINT>(dwCount);
    }
}

DWORD_PTR CArchive::ReadCount()
{
    WORD w = 0;
    *this >> w;
    DWORD_PTR count = w;
    if (w == 0xFFFF) {
        UINT d = 0;
        *this >> d;
        count = d;
    }
    // Assumes one byte per item; callers with larger items check again with their own size, as
    // SerializeListElements does.
    CheckCount(count, 1);
    return count;
}

void CArchive::WriteTag(DWORD index, DWORD bigFlag, WORD smallFlag)
{
    // Class 5 is written as 0x8005 and object 5 as 0x0005. From 0x7FFF on the long form is needed:
    // a class there would otherwise give 0x8000 | 0x7FFF, which is the tag of a new class.
    if (index < kBigObjectTag)
        *this << static_cast<WORD>(smallFlag | index);
    else
        *this << kBigObjectTag << static_cast<UINT>(bigFlag | index);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
    if (m_bLoading)
        AfxThrowArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
    // The map goes by address, so whatever was written must stay alive until the archive is done;
    // another object at a reused address would be stored as a reference to the old one.
    const auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, kBigClassTag, kClassTag);
        return;
    }
    const auto nameLen = std::strlen(pClassRef->m_lpszClassName);
    // Both limits are tested before the first byte of the class entry is written.
    if (nameLen > kMaxClassName || m_nMapCount >= kMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
    *this << kNewClassTag << static_cast<WORD>(pClassRef->m_wSchema & 0xFFFF) << static_cast<WORD>(nameLen);
    Write(pClassRef->m_lpszClassName, static_cast<UINT>(nameLen));
    m_storeMap.emplace(pClassRef, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* pOb)
{
    if (m_bLoading)
        AfxThrowArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
    if (pOb == nullptr) {
        *this << kNullTag;
        return;
    }
    const auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        WriteTag(it->second, 0, 0);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount >= kMaxMapCount)
        AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
    // The number is taken after the class and before the contents, as ReadObject does. The first
    // object of a new class gets 2 after its class's 1; a second one of that class is tagged
    // 0x8001 and gets 3, if the first held no other objects.
    m_storeMap.emplace(pOb, m_nMapCount++);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    WORD tag = 0;
    *this >> tag;
    DWORD obTag;
    if (tag == kBigObjectTag) {
        UINT big = 0;
        *this >> big;
        obTag = big;
    } else {
        // Moves the class flag from bit 15 to bit 31, so short and long tags look alike from here
        // on: 0x8005 becomes 0x80000005 and 0x0003 stays 3.
        obTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag & 0xFFFF);
    }
    if (pObTag != nullptr)
        *pObTag = obTag;

    CRuntimeClass* cls = nullptr;
    UINT schema = 0;
    // Must come before the class flag test, because 0xFFFF widens to 0x80007FFF and would pass as
    // a reference to a known class.
    if (tag == kNewClassTag) {
        WORD storedSchema = 0, nameLen = 0;
        *this >> storedSchema >> nameLen;
        if (nameLen == 0 || nameLen > kMaxClassName)
            AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
        // The stored name has no terminator; the extra zeroed byte supplies it.
        char name[kMaxClassName + 1] = {};
        Read(name, nameLen);
        cls = CRuntimeClass::FromName(name);
        if (cls == nullptr || cls->m_wSchema == 0xFFFF)
            AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
        // A versionable class accepts any stored schema and can ask for it through
        // GetObjectSchema; other classes must match exactly.
        if ((cls->m_wSchema & VERSIONABLE_SCHEMA) == 0 && (cls->m_wSchema & 0xFFFF) != storedSchema)
            AfxThrowArchiveException(CArchiveException::badSchema, m_pFile->GetFilePath());
        schema = storedSchema;
        if (m_loadArray.size() >= kMaxMapCount)
            AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
        m_loadArray.push_back({cls, nullptr, schema});
    } else if (obTag & kBigClassTag) {
        const DWORD index = obTag & ~kBigClassTag;
        // An entry without a class belongs to an object, so a class tag that carries an object's
        // number is refused too.
        if (index == 0 || index >= m_loadArray.size() || m_loadArray[index].cls == nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex, m_pFile->GetFilePath());
        cls = m_loadArray[index].cls;
        schema = m_loadArray[index].schema;
    } else {
        return nullptr;  // an object reference; the caller resolves obTag
    }
    if (pClassRefRequested != nullptr && !cls->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
    if (pSchema != nullptr)
        *pSchema = schema;
    return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    if (!m_bLoading)
        AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
    UINT schema = 0;
    DWORD obTag = 0;
    CRuntimeClass* cls = ReadClass(pClassRefRequested, &schema, &obTag);
    if (cls == nullptr) {
        if (obTag == 0)
            return nullptr;
        // The object is null for a class entry and for an object still being read or dropped
        // halfway.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].object == nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex, m_pFile->GetFilePath());
        CObject* known = m_loadArray[obTag].object;
        if (pClassRefRequested != nullptr && !known->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
        // Each reference gives the same pointer, not a copy, so the holders must agree on who
        // deletes it.
        return known;
    }
    // Tested before CreateObject, so there is nothing to delete when it throws; the limit bounds
    // the recursion on the stack.
    if (m_nDepth >= kMaxDepth)
        AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
    CObject* pOb = cls->CreateObject();
    if (pOb == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass, m_pFile->GetFilePath());
    if (m_loadArray.size() >= kMaxMapCount) {
        delete pOb;
        AfxThrowArchiveException(CArchiveException::genericException, m_pFile->GetFilePath());
    }
    // The object takes its number now but can be referred to only once it is read in full:
    // a reference from inside its own record would make it part of itself (a list holding
    // its own owner), which no owner can delete once.
    const std::size_t index = m_loadArray.size();
    m_loadArray.push_back({nullptr, nullptr, schema});
    // Kept so that a nested object does not change the schema that the outer Serialize may still
    // ask for after it.
    const UINT outerSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    ++m_nDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The half-read object is dropped; a later reference to it is an error.
        --m_nDepth;
        m_nObjectSchema = outerSchema;
        delete pOb;
        throw;
    }
    --m_nDepth;
    m_nObjectSchema = outerSchema;
    // Reached through the index because nested reads append to m_loadArray and may move its
    // entries.
    m_loadArray[index].object = pOb;
    return pOb;
}

UINT CArchive::GetObjectSchema()
{
    const UINT schema = m_nObjectSchema;
    // Cleared once asked, so a base and a derived Serialize that both need the version must share
    // one answer.
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}
