// The buffered data item: pushes through wrap-around and growth, full buffers, the cell
// types and their ranges, positions, shifts, HiLo records, allocation failures and its
// archive record.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "StoredBuffer.h"
#include "chart/data/GraphDynamicData.h"
#include "core/ArchiveException.h"
#include "core/MessageBox.h"
#include "support/GraphTestSupport.h"

namespace {

// Every cell read with the positions left alone.
std::vector<double> Cells(const GVGraphDynamicData& buffer)
{
    // A buffer without cells has capacity 0 and gives an empty vector, which the allocation
    // failure cases compare against.
    std::vector<double> out;
    for (unsigned i = 0; i < buffer.GetCapacity(); ++i)
        out.push_back(buffer.GetCellValue(i));
    return out;
}

// Message boxes shown while it lives, as "text|type".
class ShownMessages {
public:
    // The old hook is kept so that the destructor can put it back. Clearing the list here drops
    // messages recorded by an earlier instance.
    ShownMessages() : m_old(AfxSetMessageBoxHook(Record)) { s_shown.clear(); }
    ~ShownMessages() { AfxSetMessageBoxHook(m_old); }
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;
    const std::vector<std::string>& Shown() const { return s_shown; }

private:
    static int Record(LPCTSTR text, UINT type)
    {
        s_shown.push_back(std::string(text) + "|" + std::to_string(type));
        return IDOK;
    }
    // Static because the hook is a plain function with no object to write to. All instances share
    // the list, so a second one created while the first lives would empty what the first had
    // recorded.
    static inline std::vector<std::string> s_shown;
    AfxMessageBoxHook m_old;
};

// A buffer whose memory runs out on demand.
class ScarceBuffer : public GVGraphDynamicData {
public:
    bool cellsFail = false;
    bool rangesFail = false;

protected:
    // A null result is how running out of memory reaches the buffer code. With the flag off the
    // base class allocates as usual, so a test can build a good buffer first and make just the
    // next allocation fail.
    std::unique_ptr<std::uint64_t[]> NewCells(unsigned count) override
    {
        return cellsFail ? nullptr : GVGraphDynamicData::NewCells(count);
    }
    std::unique_ptr<CScale[]> NewRanges(unsigned count) override
    {
        return rangesFail ? nullptr : GVGraphDynamicData::NewRanges(count);
    }
};

TEST(GraphDynamicDataTest, ANewItemHasNoBuffer)
{
    GVGraphDynamicData buffer;
    EXPECT_TRUE(buffer.IsDynamic());
    EXPECT_FALSE(buffer.IsAllocated());
    EXPECT_TRUE(buffer.IsNull());
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_EQ(buffer.GetValueType(), 0);
    EXPECT_EQ(buffer.GetValue(FALSE), 0.0);
    // ChartExceptionCode gives the code of the chart exception thrown, or -1 when the call throws
    // none. Without a buffer a push gives 6, while setting a position gives 3, the same code as a
    // position past the end.
    EXPECT_EQ(ChartExceptionCode([&] { buffer.SetValue(1.0); }), 6);
    EXPECT_EQ(ChartExceptionCode([&] { buffer.SetReadPosition(0); }), 3);
    EXPECT_EQ(ChartExceptionCode([&] { buffer.SetWritePosition(0); }), 3);
    // An allocated buffer's cells are values, those never written 0.
    ASSERT_TRUE(buffer.Allocate(3));
    EXPECT_FALSE(buffer.IsNull());
    EXPECT_EQ(Cells(buffer), (std::vector<double>{0, 0, 0}));
    // Not written yet: no type to read the cells as, the position stays.
    EXPECT_EQ(buffer.GetValue(FALSE), 0.0);
    EXPECT_EQ(buffer.GetReadPosition(), 0u);
}

TEST(GraphDynamicDataTest, PushesThroughWrapAroundAndGrowth)
{
    struct Case {
        const char* name;
        unsigned capacity;
        BOOL wrap;
        int growBy;
        int pushes;       // values 1, 2, ... pushed in turn
        int refusedFrom;  // the first push refused with code 3, 0 when none is
        std::vector<double> cells;
        unsigned writePos;
    };
    // Growth happens in the push that fills the last cell, not in the next one: with 2 cells
    // growing by 3, push 2 makes the capacity 5, push 5 makes it 8, and push 6 leaves the write
    // position at 6. Wrapping also acts at once, so 6 pushes into 3 cells end at position 0.
    // Without either, the position stays at the capacity, one past the last cell.
    const Case cases[] = {
        {"filled exactly, the write position at the end", 4, FALSE, 0, 4, 0, {1, 2, 3, 4}, 4},
        // may neither wrap nor grow: the fifth push would write past the end
        {"full buffer refuses the next push", 4, FALSE, 0, 6, 5, {1, 2, 3, 4}, 4},
        {"wrap overwrites cell 0 next", 4, TRUE, 0, 5, 0, {5, 2, 3, 4}, 1},
        {"wrap comes round twice", 3, TRUE, 0, 7, 0, {7, 5, 6}, 1},
        {"wrap at the very end", 3, TRUE, 0, 6, 0, {4, 5, 6}, 0},
        {"one cell wrapping", 1, TRUE, 0, 3, 0, {3}, 0},
        {"grows by two when filled", 4, FALSE, 2, 4, 0, {1, 2, 3, 4, 0, 0}, 4},
        {"grows again and again", 2, FALSE, 3, 6, 0, {1, 2, 3, 4, 5, 6, 0, 0}, 6},
        {"wrap wins over growth", 2, TRUE, 5, 3, 0, {3, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDynamicData buffer;
        ASSERT_TRUE(buffer.Allocate(c.capacity));
        buffer.SetWrap(c.wrap);
        ASSERT_TRUE(buffer.SetGrowBy(c.growBy));
        for (int i = 1; i <= c.pushes; ++i) {
            // The pushes go on after the first refusal, so in the full buffer case both 5 and 6
            // must be refused and leave the cells and the write position alone.
            const bool refused = c.refusedFrom != 0 && i >= c.refusedFrom;
            EXPECT_EQ(ChartExceptionCode([&] { buffer.SetValue(i); }), refused ? 3 : -1) << "push " << i;
        }
        EXPECT_EQ(Cells(buffer), c.cells);
        EXPECT_EQ(buffer.GetCapacity(), c.cells.size());
        EXPECT_EQ(buffer.GetWritePosition(), c.writePos);
        EXPECT_EQ(buffer.GetValueType(), GVGraphDynamicData::kDoubleType);
    }
}

TEST(GraphDynamicDataTest, AFullBufferTakesPushesAgainOnceItMayWrapOrGrow)
{
    GVGraphDynamicData buffer;
    ASSERT_TRUE(buffer.Allocate(2));
    buffer.SetValue(1.0);
    buffer.SetValue(2.0);
    EXPECT_EQ(ChartExceptionCode([&] { buffer.SetValue(3.0); }), 3);
    ASSERT_TRUE(buffer.SetGrowBy(1));
    // The buffer is full at position 2, so this push first grows it to 3 cells to make room.
    // Writing cell 2 fills it again, and it grows once more, which is why a fourth cell holding 0
    // follows.
    buffer.SetValue(3.0);
    EXPECT_EQ(Cells(buffer), (std::vector<double>{1, 2, 3, 0}));
    ASSERT_TRUE(buffer.SetGrowBy(0));
    buffer.SetValue(4.0);
    EXPECT_EQ(ChartExceptionCode([&] { buffer.SetValue(5.0); }), 3);
    buffer.SetWrap(TRUE);
    // The write position stood at 4, past the last cell. With wrapping on, the push goes back to
    // cell 0 and overwrites the 1.
    buffer.SetValue(5.0);
    EXPECT_EQ(Cells(buffer), (std::vector<double>{5, 2, 3, 4}));
}

TEST(GraphDynamicDataTest, CellTypesAndTheirRanges)
{
    enum Op { kValue, kInt, kByte };
    struct Case {
        const char* name;
        // 0 is a type not fixed yet, 1 double, 2 int, 3 byte and -1 any; 9 is a type the buffer
        // does not know.
        int type;  // the buffer's type before the push
        Op op;
        double value;
        int code;         // -1: the push is taken
        double readBack;  // cell 0 afterwards
        int typeAfter;
    };
    const double nan = std::nan("");
    // In this table code 5 means SetValue refused the value, and 15 that an int or byte push met a
    // type it does not fit. Bytes read back signed: 200 becomes 200 - 256 = -56, and a byte push
    // of 1000 keeps 1000 - 3 * 256 = 232, which reads -24. The range check comes before
    // truncation, so 255.5 is refused although its whole part would fit.
    const Case cases[] = {
        {"double into a new buffer", 0, kValue, 1e300, -1, 1e300, 1},
        {"double keeps every digit", 1, kValue, 123456789.123, -1, 123456789.123, 1},
        {"double buffer takes the largest finite value", 1, kValue, -1.7976931348623157e308, -1,
         -1.7976931348623157e308, 1},
        // a cell is a value to draw: NaN and the infinities are none, and leave the type unfixed
        {"NaN into a new buffer", 0, kValue, nan, 5, 0, 0},
        {"infinity into a new buffer", 0, kValue, HUGE_VAL, 5, 0, 0},
        {"NaN into a double buffer", 1, kValue, nan, 5, 0, 1},
        {"minus infinity into a double buffer", 1, kValue, -HUGE_VAL, 5, 0, 1},
        // the first push fixes the type: a new buffer holds no ints
        {"int into a new buffer", 0, kInt, 5, 15, 0, 0},
        {"byte into a new buffer", 0, kByte, 5, 15, 0, 0},
        {"int into a double buffer", 1, kInt, 5, 15, 0, 1},
        {"byte into a double buffer", 1, kByte, 5, 15, 0, 1},
        {"int into an any buffer", -1, kInt, INT_MIN, -1, INT_MIN, 2},
        {"byte into an any buffer", -1, kByte, 7, -1, 7, 3},
        // "any" holds no doubles
        {"double into an any buffer", -1, kValue, 1.0, 5, 0, -1},
        {"int buffer top", 2, kValue, 2147483647.0, -1, 2147483647.0, 2},
        {"int buffer bottom", 2, kValue, -2147483648.0, -1, -2147483648.0, 2},
        {"int buffer truncates", 2, kValue, -3.9, -1, -3, 2},
        // beyond the int range
        {"int buffer above the range", 2, kValue, 2147483648.0, 5, 0, 2},
        {"int buffer below the range", 2, kValue, -2147483649.0, 5, 0, 2},
        {"int buffer refuses NaN", 2, kValue, nan, 5, 0, 2},
        {"int buffer takes an int push", 2, kInt, INT_MAX, -1, INT_MAX, 2},
        {"byte into an int buffer", 2, kByte, 1, 15, 0, 2},
        {"byte buffer reads back signed", 3, kValue, 200.0, -1, -56.0, 3},
        {"byte buffer top", 3, kValue, 255.0, -1, -1.0, 3},
        {"byte buffer negative", 3, kValue, -5.0, -1, -5.0, 3},
        {"byte buffer bottom", 3, kValue, -128.0, -1, -128.0, 3},
        // beyond what a byte can hold: it would come back as another value
        {"byte buffer above 255", 3, kValue, 300.0, 5, 0, 3},
        {"byte buffer just above 255", 3, kValue, 255.5, 5, 0, 3},
        {"byte buffer below -128", 3, kValue, -129.0, 5, 0, 3},
        {"byte buffer refuses NaN", 3, kValue, nan, 5, 0, 3},
        {"byte push keeps the low byte", 3, kByte, 1000, -1, -24.0, 3},
        {"int into a byte buffer", 3, kInt, 1, 15, 0, 3},
        // no push knows what to store
        {"double into an unknown type", 9, kValue, 1.0, 5, 0, 9},
        {"int into an unknown type", 9, kInt, 1, 15, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDynamicData buffer;
        // Allocating and pushing can only lead from type 0 to double, so a buffer of any other
        // type has to be read from a stored record.
        if (c.type == 0)
            ASSERT_TRUE(buffer.Allocate(2));
        else
            ReadStoredBuffer(buffer, c.type, 2);
        const int code = ChartExceptionCode([&] {
            switch (c.op) {
            case kValue: buffer.SetValue(c.value); break;
            case kInt: EXPECT_EQ(buffer.PushInt(static_cast<int>(c.value)), 1); break;
            case kByte: EXPECT_EQ(buffer.PushByte(static_cast<int>(c.value)), 1); break;
            }
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(buffer.GetValueType(), c.typeAfter);
        // A refused push must change nothing: the write position stays 0, and the checks around
        // this one cover the type and cell 0.
        EXPECT_EQ(buffer.GetWritePosition(), c.code == -1 ? 1u : 0u);
        EXPECT_EQ(buffer.GetCellValue(0), c.readBack);
    }
}

TEST(GraphDynamicDataTest, PushesCheckTheTypeBeforeTheBuffer)
{
    GVGraphDynamicData fresh;
    // This item has neither a type nor a buffer, and the type is reported. In the next buffer the
    // stored type -1 accepts int and byte pushes, so the missing cells come to light as code 6.
    EXPECT_EQ(ChartExceptionCode([&] { fresh.PushInt(1); }), 15);
    GVGraphDynamicData any;
    ReadStoredBuffer(any, -1, 0, FALSE);
    EXPECT_FALSE(any.IsAllocated());
    EXPECT_EQ(ChartExceptionCode([&] { any.PushInt(1); }), 6);
    EXPECT_EQ(ChartExceptionCode([&] { any.PushByte(1); }), 6);
}

TEST(GraphDynamicDataTest, PushesReturnTheCellAfterTheOneWritten)
{
    GVGraphDynamicData buffer;
    ReadStoredBuffer(buffer, -1, 3);
    buffer.SetWrap(TRUE);
    std::vector<int> results;
    for (int v = 0; v < 4; ++v)
        results.push_back(buffer.PushInt(v));
    // The push that fills the last cell returns 3, the index before it is wrapped to 0. The fourth
    // push then writes cell 0 and returns 1, so a caller can receive an index equal to the
    // capacity.
    EXPECT_EQ(results, (std::vector<int>{1, 2, 3, 1}));
}

TEST(GraphDynamicDataTest, ReadingWalksTheCellsAndComesBackToCellZero)
{
    GVGraphDynamicData buffer;
    ASSERT_TRUE(buffer.Allocate(3));
    for (double v : {-100.0, 2.0, 0.001})
        buffer.SetValue(v);
    std::vector<double> read;
    for (int i = 0; i < 4; ++i)
        read.push_back(buffer.GetValue(FALSE));
    // Each GetValue reads the cell at the read position and then steps it, going from the last
    // cell to cell 0, so the fourth read gives -100 again.
    EXPECT_EQ(read, (std::vector<double>{-100, 2, 0.001, -100}));
    // The log as every item reads it: a value of 0 or below has none and reads -99.
    ASSERT_TRUE(buffer.SetReadPosition(0));
    EXPECT_DOUBLE_EQ(buffer.GetValue(TRUE), -99.0);
    // Log reads step the position as well, so it is set before each one to keep the check
    // independent of the read before. The last read, of cell 2, leaves it at 0.
    ASSERT_TRUE(buffer.SetReadPosition(1));
    EXPECT_DOUBLE_EQ(buffer.GetValue(TRUE), std::log10(2.0));
    ASSERT_TRUE(buffer.SetReadPosition(2));
    EXPECT_DOUBLE_EQ(buffer.GetLogValue(), -3.0);
    EXPECT_EQ(buffer.GetReadPosition(), 0u);

    // The capacity itself is no valid position to set, even though three pushes have just left the
    // write position there. A refused call leaves the old position in place.
    EXPECT_EQ(ChartExceptionCode([&] { buffer.SetReadPosition(3); }), 3);
    EXPECT_EQ(ChartExceptionCode([&] { buffer.SetWritePosition(3); }), 3);
    EXPECT_EQ(buffer.GetReadPosition(), 0u);
    ASSERT_TRUE(buffer.SetWritePosition(1));
    buffer.SetValue(7.0);
    EXPECT_EQ(Cells(buffer), (std::vector<double>{-100, 7, 0.001}));
}

TEST(GraphDynamicDataTest, IndicesCountFromTheOldestCellOnceAWrappingBufferCameRound)
{
    struct Case {
        const char* name;
        BOOL wrap;
        int pushes;
        std::vector<double> byIndex;  // the values that SeekIndex(0), (1), ... read
    };
    // With 6 pushes into 4 cells the cells hold 5, 6, 3, 4 and the next write goes to cell 2. That
    // cell is the oldest, so index 0 maps to it and the indices read 3, 4, 5, 6. Before the buffer
    // has come round, index and cell are the same, and cells never written read 0.
    const Case cases[] = {
        {"not full yet", TRUE, 2, {1, 2, 0, 0}},    {"full, not come round", TRUE, 4, {1, 2, 3, 4}},
        {"came round once", TRUE, 6, {3, 4, 5, 6}}, {"came round to cell 0", TRUE, 8, {5, 6, 7, 8}},
        {"growing buffer", FALSE, 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDynamicData buffer;
        ASSERT_TRUE(buffer.Allocate(4));
        buffer.SetWrap(c.wrap);
        for (int i = 1; i <= c.pushes; ++i)
            buffer.SetValue(i);
        std::vector<double> read;
        for (unsigned i = 0; i < c.byIndex.size(); ++i) {
            // SeekIndex only places the read position; GetValue then reads there and steps on, so
            // every index needs its own seek. An index equal to the capacity returns FALSE and
            // throws nothing.
            EXPECT_TRUE(buffer.SeekIndex(i));
            read.push_back(buffer.GetValue(FALSE));
        }
        EXPECT_EQ(read, c.byIndex);
        EXPECT_FALSE(buffer.SeekIndex(4));
    }
    // A reset write position starts the buffer over: cells count from cell 0 again.
    GVGraphDynamicData buffer;
    ASSERT_TRUE(buffer.Allocate(2));
    buffer.SetWrap(TRUE);
    for (double v : {1.0, 2.0, 3.0})
        buffer.SetValue(v);
    // The cells now hold 3, 2 with the next write at cell 1, so index 0 would read the older 2.
    // After the reset it reads cell 0, which holds 3.
    buffer.ResetWritePosition();
    ASSERT_TRUE(buffer.SeekIndex(0));
    EXPECT_EQ(buffer.GetValue(FALSE), 3.0);
}

TEST(GraphDynamicDataTest, ReallocationKeepsTheFirstCells)
{
    struct Case {
        const char* name;
        unsigned cells;
        unsigned readPos;
        BOOL result;
        std::vector<double> after;
    };
    // The write position may equal the new size, since a full buffer stands there too, but the
    // read position must lie below it. With the write position at 2, two cells are enough unless
    // the read position is also 2. A refused call keeps the cells and both positions.
    const Case cases[] = {
        {"grow", 5, 0, TRUE, {1, 2, 3, 0, 0}},
        {"same size", 3, 0, TRUE, {1, 2, 3}},
        {"shrink to the write position", 2, 0, TRUE, {1, 2}},
        // would leave the next push past the end
        {"shrink below the write position", 1, 0, FALSE, {1, 2, 3}},
        // would leave the next read past the end
        {"shrink onto the read position", 2, 2, FALSE, {1, 2, 3}},
        // a buffer of no cell
        {"zero cells", 0, 0, FALSE, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphDynamicData buffer;
        ASSERT_TRUE(buffer.Allocate(3));
        buffer.SetValue(1.0);
        buffer.SetValue(2.0);
        buffer.SetValue(3.0);
        // Three pushes leave the write position at 3. Moving it back to 2 is what lets the shrink
        // to two cells succeed.
        ASSERT_TRUE(buffer.SetWritePosition(2));
        ASSERT_TRUE(buffer.SetReadPosition(c.readPos));
        EXPECT_EQ(buffer.Allocate(c.cells), c.result);
        EXPECT_EQ(Cells(buffer), c.after);
        EXPECT_EQ(buffer.GetWritePosition(), 2u);
        EXPECT_EQ(buffer.GetReadPosition(), c.readPos);
    }
    GVGraphDynamicData fresh;
    EXPECT_FALSE(fresh.Allocate(0));
    EXPECT_FALSE(fresh.IsAllocated());
}

TEST(GraphDynamicDataTest, NegativeGrowthIsRefused)
{
    GVGraphDynamicData buffer;
    ASSERT_TRUE(buffer.SetGrowBy(4));
    // The refusal keeps the earlier amount of 4; it does not turn growth off.
    EXPECT_FALSE(buffer.SetGrowBy(-1));
    EXPECT_EQ(buffer.GetGrowBy(), 4);
}

TEST(GraphDynamicDataTest, FailedAllocationsLeaveTheBufferAsItWas)
{
    struct Case {
        const char* name;
        bool allocatedFirst;  // a 2-cell buffer holding 1, 2 exists before
        bool hiLo;
        bool cellsFail;
        bool rangesFail;
        std::string message;
    };
    // The text and the type tell a first allocation (type 16) from a failed enlargement (type 48).
    // In both HiLo rows the cells can be had and only the records fail, so the buffer must then
    // give up the new cells too: cells and records have to match in number.
    const Case cases[] = {
        {"first cells", false, false, true, false, "GVGraphDynamicData allocation error|16"},
        {"first HiLo records", false, true, false, true, "GVGraphDynamicData HiLo buffer allocation error|16"},
        {"more cells", true, false, true, false, "GVGraphDynamicData reallocation error|48"},
        {"more HiLo records", true, true, false, true, "GVGraphDynamicData reallocation error|48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScarceBuffer buffer;
        // Succeeds before there is a buffer, for either setting. The records are then made along
        // with the cells in Allocate, which is where the first HiLo case fails.
        ASSERT_TRUE(buffer.EnableHiLo(c.hiLo));
        if (c.allocatedFirst) {
            ASSERT_TRUE(buffer.Allocate(2));
            buffer.SetValue(1.0);
            buffer.SetValue(2.0);
        }
        // Set only after the two-cell buffer exists, so that Allocate(8) is the first call to run
        // short.
        buffer.cellsFail = c.cellsFail;
        buffer.rangesFail = c.rangesFail;
        ShownMessages shown;
        EXPECT_FALSE(buffer.Allocate(8));
        EXPECT_EQ(shown.Shown(), std::vector<std::string>{c.message});
        EXPECT_EQ(buffer.IsAllocated(), c.allocatedFirst ? TRUE : FALSE);
        EXPECT_EQ(Cells(buffer), c.allocatedFirst ? (std::vector<double>{1, 2}) : std::vector<double>{});
        EXPECT_EQ(buffer.IsHiLoEnabled(), c.hiLo ? TRUE : FALSE);
        if (c.hiLo && c.allocatedFirst) {
            // The old records survive along with the old cells: cell 1 was given 2, so its maximum
            // is still 2.
            EXPECT_EQ(buffer.GetCellRange(1).m_max, 2.0);
        }
    }
}

TEST(GraphDynamicDataTest, AGrowthThatFailsRefusesTheNextPushUntilMemoryReturns)
{
    ScarceBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(2));
    ASSERT_TRUE(buffer.SetGrowBy(2));
    buffer.SetValue(1.0);
    buffer.cellsFail = true;
    ShownMessages shown;
    buffer.SetValue(2.0);  // taken; the growth after it fails
    EXPECT_EQ(buffer.GetCapacity(), 2u);
    // The full buffer tries to grow again before it writes. That attempt fails with a second
    // message, and the push throws because there is no cell for it. The failure inside the earlier
    // push showed a message but threw nothing, as its value was already stored.
    EXPECT_EQ(ChartExceptionCode([&] { buffer.SetValue(3.0); }), 3);
    EXPECT_EQ(shown.Shown().size(), 2u);
    buffer.cellsFail = false;
    // The refused value was not kept, so it is pushed again. The buffer grows from 2 to 4 cells
    // and takes it in cell 2.
    buffer.SetValue(3.0);
    EXPECT_EQ(Cells(buffer), (std::vector<double>{1, 2, 3, 0}));
}

TEST(GraphDynamicDataTest, HiLoRecordsFollowTheirCells)
{
    GVGraphDynamicData buffer;
    ASSERT_TRUE(buffer.EnableHiLo(TRUE));
    ASSERT_TRUE(buffer.Allocate(2));
    buffer.SetWrap(TRUE);
    // Two cells that wrap: cell 0 is given 1 and then 5, cell 1 is given 8 and then -2.
    // Overwriting a cell widens its record and does not start it over, so the records run from 1
    // to 5 and from -2 to 8.
    for (double v : {1.0, 8.0, 5.0, -2.0})
        buffer.SetValue(v);
    // Each record holds every value its cell was given.
    CScale first = buffer.GetRange();
    EXPECT_EQ(first.m_min, 1.0);
    EXPECT_EQ(first.m_max, 5.0);
    CScale second = buffer.GetRange();
    EXPECT_EQ(second.m_min, -2.0);
    EXPECT_EQ(second.m_max, 8.0);
    // GetRange steps the read position as GetValue does, so two calls on two cells come back to 0.
    // GetCellRange takes an index and needs no position.
    EXPECT_EQ(buffer.GetReadPosition(), 0u);

    // A byte push widens its record with the byte as it reads back.
    GVGraphDynamicData bytes;
    ReadStoredBuffer(bytes, 3, 1, TRUE, 0, TRUE);
    bytes.PushByte(200);
    EXPECT_EQ(bytes.GetCellRange(0).m_min, -56.0);

    ASSERT_TRUE(buffer.EnableHiLo(FALSE));
    // Without records GetRange still answers, with an empty range.
    EXPECT_TRUE(buffer.GetRange().IsEmpty());
    // Turned on again, every cell starts with an empty record.
    ASSERT_TRUE(buffer.EnableHiLo(TRUE));
    EXPECT_TRUE(buffer.GetCellRange(0).IsEmpty());

    ScarceBuffer scarce;
    ASSERT_TRUE(scarce.Allocate(2));
    scarce.rangesFail = true;
    ShownMessages shown;
    EXPECT_FALSE(scarce.EnableHiLo(TRUE));
    // A failed request leaves the setting off, so callers have to look at the result or ask
    // IsHiLoEnabled before they count on records.
    EXPECT_FALSE(scarce.IsHiLoEnabled());
    EXPECT_EQ(shown.Shown(), std::vector<std::string>{"GVGraphDynamicData HiLo buffer allocation error|16"});
}

TEST(GraphDynamicDataTest, ShiftBuffer)
{
    struct Case {
        const char* name;
        int type;
        BOOL forward;
        double v;
        std::vector<double> after;
    };
    // Forward moves each value one cell down, so 1 drops out and v goes into the last cell;
    // backward moves them up, drops 3 and puts v into cell 0. In byte cells 200 is stored by its
    // low byte and reads -56.
    const Case cases[] = {
        {"forward puts v last", 1, TRUE, 9.0, {2, 3, 9}},
        {"backward puts v first", 1, FALSE, 9.0, {9, 1, 2}},
        {"int cells truncate", 2, TRUE, 9.7, {2, 3, 9}},
        {"byte cells keep the low byte", 3, FALSE, 200.0, {-56, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1, 2, 3 pushed as the type, each cell's record holding its value.
        GVGraphDynamicData buffer;
        if (c.type == 1) {
            // Turned on before the pushes, because records only take in values pushed while they
            // exist. The buffers of the other types are read with records already on.
            ASSERT_TRUE(buffer.EnableHiLo(TRUE));
            ASSERT_TRUE(buffer.Allocate(3));
        } else {
            ReadStoredBuffer(buffer, c.type, 3, TRUE, 0, TRUE);
        }
        for (int v = 1; v <= 3; ++v) {
            if (c.type == 1)
                buffer.SetValue(v);
            else
                c.type == 2 ? buffer.PushInt(v) : buffer.PushByte(v);
        }
        ASSERT_TRUE(buffer.SetReadPosition(1));
        buffer.ShiftBuffer(c.v, c.forward);
        EXPECT_EQ(Cells(buffer), c.after);
        // The records move with their cells, and the cell that takes v gets an empty one: v itself
        // is not entered. Forward frees cell 2, backward cell 0.
        const unsigned freed = c.forward ? 2 : 0;
        for (unsigned i = 0; i < 3; ++i) {
            if (i == freed)
                EXPECT_TRUE(buffer.GetCellRange(i).IsEmpty());
            else
                EXPECT_EQ(buffer.GetCellRange(i).m_max, c.after[i]) << "record of cell " << i;
        }
        // Positions name cells, not values, and a shift moves neither. Cell 1 held 2 before; after
        // a forward shift the next read there gives 3.
        EXPECT_EQ(buffer.GetReadPosition(), 1u);
        EXPECT_EQ(buffer.GetWritePosition(), 3u);
    }
    // Nothing to shift without a buffer; a buffer of no type keeps the freed cell's bytes.
    GVGraphDynamicData none;
    none.ShiftBuffer(1.0, TRUE);
    EXPECT_FALSE(none.IsAllocated());
    GVGraphDynamicData untyped;
    ASSERT_TRUE(untyped.Allocate(2));
    // There is no type to store 5 as, so it is dropped, and unlike a push the shift does not fix
    // the type.
    untyped.ShiftBuffer(5.0, TRUE);
    EXPECT_EQ(untyped.GetValueType(), 0);
    EXPECT_EQ(Cells(untyped), (std::vector<double>{0, 0}));
}

TEST(GraphDynamicDataTest, ArchiveRoundTrip)
{
    GVGraphDynamicData written;
    ASSERT_TRUE(written.EnableHiLo(TRUE));
    ASSERT_TRUE(written.Allocate(3));
    written.SetWrap(TRUE);
    ASSERT_TRUE(written.SetGrowBy(7));
    // The fourth push wraps, so 4 replaces 1.5 in cell 0 while that cell's record keeps both, and
    // the write position ends at 1.
    for (double v : {1.5, -2.0, 1e-300, 4.0})
        written.SetValue(v);
    written.SetAnnotation("buffer", FALSE, 1);
    ASSERT_TRUE(written.SetReadPosition(2));

    GVGraphDynamicData read;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(Cells(read), (std::vector<double>{4.0, -2.0, 1e-300}));
    EXPECT_EQ(read.GetValueType(), 1);
    EXPECT_EQ(read.GetCapacity(), 3u);
    EXPECT_EQ(read.GetWrap(), TRUE);
    EXPECT_EQ(read.GetGrowBy(), 7);
    EXPECT_EQ(read.IsHiLoEnabled(), TRUE);
    EXPECT_EQ(read.GetCellRange(0).m_min, 1.5);
    EXPECT_EQ(read.GetCellRange(0).m_max, 4.0);
    EXPECT_EQ(read.GetAnnotation(1).Str(), "buffer");
    // Positions do not come back from the archive: they were 2 for reading and 1 for writing, and
    // both start again at 0. A wrapped buffer that was loaded therefore writes cell 0 next.
    EXPECT_EQ(read.GetReadPosition(), 0u);
    EXPECT_EQ(read.GetWritePosition(), 0u);

    // Int cells travel as their 8 bytes, whatever a double would make of them.
    GVGraphDynamicData ints;
    ReadStoredBuffer(ints, -1, 2);
    // The first int push turns the stored type -1 into int, so the record is written with int
    // cells.
    ints.PushInt(-7);
    ints.PushInt(INT_MAX);
    GVGraphDynamicData intsRead;
    ArchiveRoundTrip(ints, intsRead);
    EXPECT_EQ(Cells(intsRead), (std::vector<double>{-7, INT_MAX}));
}

TEST(GraphDynamicDataTest, MalformedRecordsLeaveTheBufferAsItWas)
{
    struct Case {
        const char* name;
        unsigned capacity;
        int growBy;
        int cause;
    };
    // The checks must come before anything is replaced. In the growth row the single cell that
    // follows is enough for the capacity of 1, so only the -3 can be the reason for the refusal.
    const Case cases[] = {
        // claims far more cells than the archive holds
        {"capacity beyond the archive", 4000000000u, 0, CArchiveException::endOfFile},
        // a growth that would shrink the buffer
        {"negative growth", 1, -3, CArchiveException::badIndex},
        // an allocated buffer of no cell
        {"allocated without cells", 0, 0, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            GVGraphData item;
            item.Serialize(ar);
            // Written field by field after a plain item's record, because SetGrowBy and Allocate
            // refuse a growth of -3 and a size of 0, so a real buffer could not be brought to
            // store them.
            ar << FALSE << FALSE << TRUE << c.capacity << 1 << c.growBy;
            ar << 1.0;
            // Closing flushes the archive's own buffer into the file, which has to happen before
            // the file is rewound and loaded.
            ar.Close();
        }
        file.SeekToBegin();
        GVGraphDynamicData buffer;
        ASSERT_TRUE(buffer.Allocate(1));
        // The 6 is there to be found again: a load that replaced the cells before failing would
        // lose it.
        buffer.SetValue(6.0);
        int cause = -1;
        try {
            CArchive ar(&file, CArchive::load);
            buffer.Serialize(ar);
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            // MFC exceptions are thrown by pointer, and the handler that ends their journey has to
            // delete them. The cause is copied out first.
            e->Delete();
        }
        // A cause still at -1 means the load threw nothing, which fails every row.
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(Cells(buffer), std::vector<double>{6.0});
    }
}

}  // namespace
