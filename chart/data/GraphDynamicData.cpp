/*
 * Keeps a group's values as 64-bit cells in a buffer that wraps or grows. SetValue, PushInt and
 * PushByte check the value against the buffer's type, encode it and leave the writing to Push.
 * Reading decodes a cell by m_valueType. GetValue and GetRange advance the same read position, so
 * calling both in turn reads two different cells; GetCellValue and GetCellRange take the cell
 * number instead. Allocate and Serialize build new arrays in locals and move them into the members
 * only once nothing more can fail.
 */
#include "chart/data/GraphDynamicData.h"

#include "chart/data/GraphException.h"
#include "core/Archive.h"
#include "core/ArchiveException.h"
#include "core/MessageBox.h"
#include "core/Numeric.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <new>

IMPLEMENT_SERIAL(GVGraphDynamicData, GVGraphData, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kPositionOutOfRange = 3;
constexpr int kValueDoesNotFit = 5;
constexpr int kWrongPushType = 15;

constexpr UINT kHiLoAllocationError = 21604;
constexpr UINT kAllocationError = 21605;
constexpr UINT kReallocationError = 21606;

// Bytes of one cell and of one range record in the archive.
constexpr ULONGLONG kStoredCell = 8;
constexpr ULONGLONG kStoredRange = 8 + 8 + 4;

std::uint64_t DoubleCell(double v) { return std::bit_cast<std::uint64_t>(v); }
// The unsigned 32-bit step keeps the upper four bytes zero for negative values: -1 becomes
// 0x00000000FFFFFFFF, and GetCellValue turns the low half back into -1.
std::uint64_t IntCell(int v) { return static_cast<std::uint32_t>(v); }
std::uint64_t ByteCell(int v) { return static_cast<std::uint8_t>(v); }
// Reads the low eight bits as signed: 200 is 0xC8 and gives -56.
int SignedByte(int v) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(v)); }

}  // namespace

GVGraphDynamicData::GVGraphDynamicData() = default;

GVGraphDynamicData::~GVGraphDynamicData() = default;

std::unique_ptr<std::uint64_t[]> GVGraphDynamicData::NewCells(unsigned count)
{
    // The nothrow form reports missing memory as null, which the callers test; the trailing
    // parentheses zero the cells.
    return std::unique_ptr<std::uint64_t[]>(new (std::nothrow) std::uint64_t[count]());
}

std::unique_ptr<CScale[]> GVGraphDynamicData::NewRanges(unsigned count)
{
    return std::unique_ptr<CScale[]>(new (std::nothrow) CScale[count]);
}

BOOL GVGraphDynamicData::Allocate(unsigned cells)
{
    // A write position equal to the new size is accepted because Push treats it as a full buffer,
    // but the read position must name an existing cell. With m_writePos 10 and m_readPos 4 the
    // smallest size is 10; with m_writePos 0 it is 5.
    const bool first = !m_allocated;
    // A read or write position past the end would make the next read or push leave the buffer.
    if (cells == 0 || (!first && (cells < m_writePos || cells <= m_readPos)))
        return FALSE;
    if (!first && cells == m_capacity)
        return TRUE;
    std::unique_ptr<std::uint64_t[]> newCells = NewCells(cells);
    std::unique_ptr<CScale[]> newRanges;
    if (newCells != nullptr && m_hiLoEnabled)
        newRanges = NewRanges(cells);
    // Both arrays are tested before any member changes, so a failure of the second one cannot
    // leave cells and ranges of different lengths.
    if (newCells == nullptr || (m_hiLoEnabled && newRanges == nullptr)) {
        if (!first)
            AfxMessageBox(kReallocationError, MB_ICONEXCLAMATION);
        else
            AfxMessageBox(newCells == nullptr ? kAllocationError : kHiLoAllocationError, MB_ICONERROR);
        return FALSE;
    }
    if (!first) {
        const unsigned kept = std::min(m_capacity, cells);
        std::copy_n(m_cells.get(), kept, newCells.get());
        if (m_hiLoEnabled)
            std::copy_n(m_hiLo.get(), kept, newRanges.get());
    }
    m_cells = std::move(newCells);
    if (m_hiLoEnabled)
        m_hiLo = std::move(newRanges);
    m_capacity = cells;
    m_allocated = TRUE;
    if (first)
        m_cameRound = false;
    return TRUE;
}

BOOL GVGraphDynamicData::EnableHiLo(BOOL bOn)
{
    if (bOn && !m_hiLoEnabled) {
        // Before the first Allocate m_capacity is 0, and a zero-length array is still a non-null
        // pointer, so HiLo can be turned on early; Allocate then makes the real records.
        std::unique_ptr<CScale[]> ranges = NewRanges(m_capacity);
        if (ranges == nullptr) {
            AfxMessageBox(kHiLoAllocationError, MB_ICONERROR);
            return FALSE;
        }
        m_hiLo = std::move(ranges);
    } else if (!bOn && m_hiLoEnabled) {
        m_hiLo.reset();
    }
    m_hiLoEnabled = bOn ? TRUE : FALSE;
    return TRUE;
}

BOOL GVGraphDynamicData::SetGrowBy(int cells)
{
    if (cells < 0)
        return FALSE;
    m_growBy = cells;
    return TRUE;
}

BOOL GVGraphDynamicData::SetReadPosition(unsigned pos)
{
    // Without a buffer m_capacity is 0, so every position is refused, 0 included.
    if (pos >= m_capacity)
        ThrowGraphException(kPositionOutOfRange);
    m_readPos = pos;
    return TRUE;
}

BOOL GVGraphDynamicData::SetWritePosition(unsigned pos)
{
    if (pos >= m_capacity)
        ThrowGraphException(kPositionOutOfRange);
    m_writePos = pos;
    return TRUE;
}

void GVGraphDynamicData::ResetWritePosition()
{
    m_writePos = 0;
    m_cameRound = false;
}

void GVGraphDynamicData::Grow()
{
    // Added in 64 bits so that the sum cannot wrap: 4294967290 cells plus 10 give 4294967300,
    // which is above UINT_MAX and refused, where 32 bits would give 4.
    const unsigned long long wanted = static_cast<unsigned long long>(m_capacity) + static_cast<unsigned>(m_growBy);
    if (m_growBy > 0 && wanted <= UINT_MAX)
        (void)Allocate(static_cast<unsigned>(wanted));  // a failure leaves the buffer full
}

// Wrapping or growing happens as soon as the last cell is filled, not at the next push. With
// capacity 4, the push into cell 3 returns 4 and leaves m_writePos at 0 when wrapping, or at 4 in
// a buffer of 6 cells when m_growBy is 2.
int GVGraphDynamicData::Push(std::uint64_t cell, int type, double rangeValue)
{
    // Full: filled while it might neither wrap nor grow, or its growth failed.
    if (m_writePos >= m_capacity) {
        if (m_wrap) {
            m_writePos = 0;
            m_cameRound = true;
        } else {
            Grow();
        }
        // Still full means that Grow added nothing. No cell, range or type has been touched yet,
        // so the refused push leaves no trace.
        if (m_writePos >= m_capacity)
            ThrowGraphException(kPositionOutOfRange);
    }
    const unsigned written = m_writePos;
    // The record is widened, not restarted, so after a wrap it also covers the values this cell
    // held before.
    if (m_hiLoEnabled)
        m_hiLo[written].Update(rangeValue);
    m_cells[written] = cell;
    // Set only once the push can no longer be refused; this is where a buffer of type 0 or -1 gets
    // its lasting type.
    m_valueType = type;
    if (++m_writePos == m_capacity) {
        if (m_wrap) {
            m_writePos = 0;
            m_cameRound = true;
        } else {
            Grow();
        }
    }
    return netglass::ClampToInt(static_cast<long long>(written) + 1);
}

void GVGraphDynamicData::SetValue(double v)
{
    if (!m_allocated)
        ThrowGraphException(GVGraphException::kNoBuffer);
    switch (m_valueType) {
    case kUnusedType:
    case kDoubleType:
        // A cell stands for a value to draw; NaN and the infinities stand for none.
        if (!std::isfinite(v))
            ThrowGraphException(kValueDoesNotFit);
        Push(DoubleCell(v), kDoubleType, v);
        return;
    case kIntType:
        // Written so that NaN fails as well.
        if (!(v >= -2147483648.0 && v <= 2147483647.0))
            ThrowGraphException(kValueDoesNotFit);
        // The range takes v before truncation: 2.7 is stored as 2 but counts as 2.7 in the HiLo
        // record.
        Push(IntCell(netglass::TruncToInt(v)), kIntType, v);
        return;
    case kByteType:
        // A byte cell holds -128 to 255 (read back as -128 to 127); anything else would come
        // back as another value.
        if (!(v >= -128.0 && v <= 255.0))
            ThrowGraphException(kValueDoesNotFit);
        Push(ByteCell(netglass::TruncToInt(v)), kByteType, v);
        return;
    // Type -1 ends here, as does a type number from an archive that has no case above.
    default: ThrowGraphException(kValueDoesNotFit);
    }
}

int GVGraphDynamicData::PushInt(int v)
{
    // Type 0 is refused as well, so a new item takes its first value through SetValue. The type is
    // tested before the buffer: a new item without cells raises 15 here, not 6.
    if (m_valueType != kAnyType && m_valueType != kIntType)
        ThrowGraphException(kWrongPushType);
    if (!m_allocated)
        ThrowGraphException(GVGraphException::kNoBuffer);
    return Push(IntCell(v), kIntType, v);
}

int GVGraphDynamicData::PushByte(int v)
{
    if (m_valueType != kAnyType && m_valueType != kByteType)
        ThrowGraphException(kWrongPushType);
    if (!m_allocated)
        ThrowGraphException(GVGraphException::kNoBuffer);
    // There is no range check as in SetValue: 300 is cut to 44. The range takes the value as it
    // will read back, so 200 counts as -56.
    return Push(ByteCell(v), kByteType, SignedByte(v));
}

double GVGraphDynamicData::GetCellValue(unsigned cell) const
{
    if (!m_allocated || cell >= m_capacity)
        return 0.0;
    const std::uint64_t bits = m_cells[cell];
    switch (m_valueType) {
    case kDoubleType: return std::bit_cast<double>(bits);
    case kIntType: return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    case kByteType: return SignedByte(static_cast<int>(bits & 0xFF));
    default: return 0.0;
    }
}

CScale GVGraphDynamicData::GetCellRange(unsigned cell) const
{
    if (!m_hiLoEnabled || !m_allocated || cell >= m_capacity)
        return CScale();
    return m_hiLo[cell];
}

double GVGraphDynamicData::GetValue(BOOL bLog)
{
    if (!m_allocated || m_valueType < kDoubleType || m_valueType > kByteType)
        return 0.0;
    const double v = GetCellValue(m_readPos);
    MoveOn(m_readPos);
    return bLog ? LogOf(v) : v;
}

CScale GVGraphDynamicData::GetRange()
{
    if (!m_hiLoEnabled || !m_allocated)
        return CScale();
    // No bounds check is needed: SetReadPosition, SeekIndex, MoveOn and Allocate keep m_readPos
    // below m_capacity while there is a buffer.
    const CScale range = m_hiLo[m_readPos];
    MoveOn(m_readPos);
    return range;
}

BOOL GVGraphDynamicData::SeekIndex(unsigned index)
{
    if (index >= m_capacity)
        return FALSE;
    // With capacity 5 and m_writePos 2 after a wrap, index 0 gives cell 2, the oldest, and index 4
    // gives (2 + 4) % 5 = cell 1, the newest. The 64-bit sum keeps large positions from
    // overflowing before the remainder is taken.
    m_readPos = m_cameRound ? static_cast<unsigned>((static_cast<unsigned long long>(m_writePos) + index) % m_capacity)
                            : index;
    return TRUE;
}

void GVGraphDynamicData::ShiftBuffer(double v, BOOL bForward)
{
    if (!m_allocated)
        return;
    std::uint64_t* cells = m_cells.get();
    // Cells 1 2 3 and a v of 9 become 2 3 9 forward and 9 1 2 backward. The read and write
    // positions stay on their cell numbers, so they then name other values.
    const unsigned last = m_capacity - 1;
    const unsigned freed = bForward ? last : 0;
    if (bForward)
        std::copy(cells + 1, cells + m_capacity, cells);
    else
        std::copy_backward(cells, cells + last, cells + m_capacity);
    if (m_hiLoEnabled) {
        CScale* ranges = m_hiLo.get();
        if (bForward)
            std::copy(ranges + 1, ranges + m_capacity, ranges);
        else
            std::copy_backward(ranges, ranges + last, ranges + m_capacity);
        ranges[freed] = CScale();
    }
    // Unlike SetValue, this neither checks that v fits the type nor sets a type.
    switch (m_valueType) {
    case kDoubleType: cells[freed] = DoubleCell(v); break;
    case kIntType: cells[freed] = IntCell(netglass::TruncToInt(v)); break;
    case kByteType: cells[freed] = ByteCell(netglass::TruncToInt(v)); break;
    default: break;  // a buffer of no type yet keeps the freed cell's old bytes
    }
}

void GVGraphDynamicData::Serialize(CArchive& ar)
{
    GVGraphData::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_wrap << m_hiLoEnabled << m_allocated << m_capacity << m_valueType << m_growBy;
        for (unsigned i = 0; m_allocated && i < m_capacity; ++i) {
            // The cell's bits go out as a double whatever the type, without conversion; the
            // bit_cast on reading restores int and byte cells too.
            ar << std::bit_cast<double>(m_cells[i]);
            if (m_hiLoEnabled)
                m_hiLo[i].Serialize(ar);
        }
        return;
    }
    BOOL wrap = FALSE;
    BOOL hiLo = FALSE;
    BOOL allocated = FALSE;
    unsigned capacity = 0;
    int type = kUnusedType;
    int growBy = 0;
    ar >> wrap >> hiLo >> allocated >> capacity >> type >> growBy;
    if (growBy < 0 || (allocated && capacity == 0))
        AfxThrowArchiveException(CArchiveException::badIndex);
    // No cells follow in an unallocated record, so its stored capacity must not drive the count
    // check or the loop.
    if (!allocated)
        capacity = 0;
    // Comes before the allocation, so that a damaged count is refused instead of asking for huge
    // memory. With HiLo a cell takes 8 + 20 = 28 bytes.
    ar.CheckCount(capacity, kStoredCell + (hiLo ? kStoredRange : 0));
    std::unique_ptr<std::uint64_t[]> cells = NewCells(capacity);
    std::unique_ptr<CScale[]> ranges = hiLo ? NewRanges(capacity) : nullptr;
    if (cells == nullptr || (hiLo && ranges == nullptr)) {
        AfxMessageBox(cells == nullptr ? kAllocationError : kHiLoAllocationError, MB_ICONERROR);
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    for (unsigned i = 0; i < capacity; ++i) {
        double stored = 0.0;
        ar >> stored;
        cells[i] = std::bit_cast<std::uint64_t>(stored);
        if (hiLo)
            ranges[i].Serialize(ar);
    }
    // A throw above leaves the old buffer and its positions in place, though the base class part
    // has already been read.
    m_wrap = wrap;
    m_hiLoEnabled = hiLo ? TRUE : FALSE;
    m_allocated = allocated ? TRUE : FALSE;
    m_capacity = capacity;
    m_valueType = type;
    m_growBy = growBy;
    m_cells = std::move(cells);
    m_hiLo = std::move(ranges);
    m_readPos = 0;
    m_writePos = 0;
    m_cameRound = false;
}
