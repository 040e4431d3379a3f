#pragma once
// GVGraphDynamicData: a data item that holds all the values of a group in one buffer of cells,
// for charts fed one value at a time. A group marked dynamic holds exactly one such item at
// its head; the group's item operations work on the buffer (see GVGraphDataList).
//
// A push writes the cell at the write position and moves on. When that fills the buffer it
// either wraps (the write position goes back to cell 0 and the oldest cell is overwritten
// next) or grows by GetGrowBy() cells; a buffer that may do neither refuses the next push.
// Reading walks the cells with its own read position, back to cell 0 after the last.
//
// Every cell is 8 bytes, all of one type, fixed by the first push:
//
//   type 1 double  [ the double, 8 bytes                              ]
//   type 2 int     [ int, bytes 0-3 | 0 0 0 0                         ]
//   type 3 byte    [ low 8 bits, byte 0 (reads back signed) | 0 ... 0 ]
//
// Type 0 is a buffer not written yet, type -1 ("any", from an archive only) takes ints and
// bytes. With HiLo enabled each cell also keeps the range of every value written into it.
//
// Archive record: the item's record (GVGraphData), then m_wrap, m_hiLoEnabled, m_allocated,
// m_capacity, m_valueType, m_growBy (4 bytes each); then, when allocated, each cell's 8 bytes
// stored as a double, followed with HiLo by that cell's range record. The positions are not
// stored: a buffer read back reads and writes from cell 0.
#include "chart/data/GraphData.h"

#include <cstdint>
#include <memory>

class GVGraphDynamicData : public GVGraphData {
    DECLARE_SERIAL(GVGraphDynamicData)
public:
    // An unallocated buffer of type 0 that neither wraps nor grows, without HiLo.
    GVGraphDynamicData();
    ~GVGraphDynamicData() override;

    // Reading replaces the buffer; a record whose cells cannot be had (too few bytes left,
    // a negative growth) raises an archive exception and leaves the item unallocated.
    void Serialize(CArchive& ar) override;
    // With HiLo and a buffer, the range of the cell at the read position, which then moves
    // on as in GetValue; otherwise an empty range.
    CScale GetRange() override;
    BOOL IsDynamic() const override { return TRUE; }
    // The buffer answers, not the item's own null flag, which no push clears (a strip chart
    // would never draw): once the buffer exists every cell is a value (one never written
    // reads as 0), so the displays draw it; before, there is nothing to draw.
    BOOL IsNull() const override { return !m_allocated; }
    // The cell at the read position as the buffer's type, with bLog its base-10 logarithm
    // (-99 for a value of 0 or below, which has none, as every item reads it); the read
    // position then moves on. A buffer without cells or not written yet
    // gives 0.0 and the position stays.
    double GetValue(BOOL bLog = FALSE) override;
    // Pushes v. Chart exception 6 without a buffer, 5 when the type of the buffer cannot
    // hold v (doubles: finite values only; ints: the int range; bytes: -128 to 255), 3 when
    // the buffer is full and may neither wrap nor grow. A refused push changes nothing.
    void SetValue(double v) override;

    // Moves every cell one place toward cell 0 (bForward; v lands in the last cell) or toward
    // the end (v lands in cell 0), stored as the buffer's type; the HiLo records move with
    // their cells and the one of v's cell is emptied. Nothing without a buffer.
    virtual void ShiftBuffer(double v, BOOL bForward);
    virtual void SetWrap(BOOL bWrap) { m_wrap = bWrap; }
    // The next push writes cell pos; a pos not below the capacity raises chart exception 3.
    virtual BOOL SetWritePosition(unsigned pos);
    // The next push writes cell 0, and the buffer counts as not come round yet.
    virtual void ResetWritePosition();
    virtual BOOL IsHiLoEnabled() const { return m_hiLoEnabled; }
    // Turning HiLo on gives every cell an empty range record, turning it off drops them.
    // FALSE (HiLo stays off, after the message) when the records cannot be had.
    virtual BOOL EnableHiLo(BOOL bOn);
    // The next read takes cell pos; a pos not below the capacity raises chart exception 3.
    virtual BOOL SetReadPosition(unsigned pos);
    virtual void ResetReadPosition() { m_readPos = 0; }
    virtual unsigned GetCapacity() const { return m_capacity; }
    virtual int GetGrowBy() const { return m_growBy; }
    // Cells added when a push fills the buffer; a negative growth is refused (FALSE).
    virtual BOOL SetGrowBy(int cells);
    // Makes the buffer cells long: the first time all cells zero, later keeping the first
    // cells (new ones zero). Refused (FALSE, nothing changes) for 0 cells and for fewer
    // cells than the read or write position needs; when the memory cannot be had the user
    // is told and the buffer stays as it was.
    [[nodiscard]] virtual BOOL Allocate(unsigned cells);
    // Push an int (type 2) or the low byte of v (type 3) and return the written cell's
    // number plus one. Chart exception 15 when the buffer holds another type, then as
    // SetValue.
    virtual int PushInt(int v);
    virtual int PushByte(int v);

    // Points the read position at the index-th value in the order of writing: cell index,
    // or, once a wrapping buffer has come round, counted from its oldest cell (the one at
    // the write position). FALSE for an index not below the capacity.
    BOOL SeekIndex(unsigned index);
    // A cell's value and range record, the positions left alone (0.0 and an empty range
    // where GetValue and GetRange would give them).
    double GetCellValue(unsigned cell) const;
    CScale GetCellRange(unsigned cell) const;
    int GetValueType() const { return m_valueType; }
    BOOL GetWrap() const { return m_wrap; }
    BOOL IsAllocated() const { return m_allocated; }
    unsigned GetReadPosition() const { return m_readPos; }
    unsigned GetWritePosition() const { return m_writePos; }

    static constexpr int kAnyType = -1;
    static constexpr int kUnusedType = 0;
    static constexpr int kDoubleType = 1;
    static constexpr int kIntType = 2;
    static constexpr int kByteType = 3;

protected:
    // Where the cells and the range records come from: zeroed cells and empty records, or
    // null when the memory cannot be had.
    virtual std::unique_ptr<std::uint64_t[]> NewCells(unsigned count);
    virtual std::unique_ptr<CScale[]> NewRanges(unsigned count);

private:
    // Makes room for one more value at the write position (wrapping or growing a full
    // buffer), writes cell with the range value taken into its HiLo record, and moves on.
    int Push(std::uint64_t cell, int type, double rangeValue);
    void Grow();
    void MoveOn(unsigned& pos) const { pos = pos + 1 >= m_capacity ? 0 : pos + 1; }

    std::unique_ptr<CScale[]> m_hiLo;
    BOOL m_hiLoEnabled = FALSE;
    int m_valueType = kUnusedType;
    int m_growBy = 0;
    BOOL m_wrap = FALSE;
    BOOL m_allocated = FALSE;
    unsigned m_capacity = 0;
    unsigned m_readPos = 0;
    unsigned m_writePos = 0;
    std::unique_ptr<std::uint64_t[]> m_cells;
    // The write position has gone back from the last cell to cell 0 since the buffer was made
    // or its write position reset: the cell at the write position holds the oldest value.
    bool m_cameRound = false;
};
