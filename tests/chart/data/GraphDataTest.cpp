/*
 * Checks that a data item's value, null flag, range, style and annotations change as its setters
 * and resets run, and that the stand-by item takes the same writes without keeping them. The table
 * tests build a new item for each row, so no row sees what another left behind. The stand-by tests
 * share two helpers: one writes through the setters and through the pointers and references the
 * getters hand out, the other reads the state back. The last test runs that pair from four threads
 * on the one shared item.
 */
#include "chart/data/GraphData.h"
#include "chart/data/GraphDummyData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

TEST(GraphDataTest, NewItemIsNullWithEmptyRangeAndDataStyle)
{
    GVGraphData item;
    EXPECT_TRUE(item.IsNull());
    EXPECT_EQ(item.GetValue(FALSE), 0.0);
    EXPECT_TRUE(item.GetRange().IsEmpty());
    EXPECT_EQ(item.GetStyle()->GetKind(), GVStyleKind::kData);
    EXPECT_FALSE(item.IsDynamic());
    EXPECT_EQ(item.GetRuntimeClass(), RUNTIME_CLASS(GVGraphData));
}

TEST(GraphDataTest, SetValueWidensTheRange)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        bool null;
        double value;
        bool rangeEmpty;
        double min;
        double max;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The value is the last one set, while the range gathers the finite ones: 5 then 2 reads 2
    // with range 2 to 5. Infinity after 4 turns the item null and its value 0, yet the range stays
    // 4 to 4; a later finite value clears the null flag.
    const Case cases[] = {
        {"five then two", {5.0, 2.0}, false, 2.0, false, 2.0, 5.0},
        {"negative values", {-1.0, -8.0, 3.0}, false, 3.0, false, -8.0, 3.0},
        // A value that is not finite makes a null item that ranges leave alone.
        {"nan alone", {nan}, true, 0.0, true, 0.0, 0.0},
        {"infinity after values", {4.0, inf}, true, 0.0, false, 4.0, 4.0},
        {"value after nan", {-inf, 6.0}, false, 6.0, false, 6.0, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphData item;
        for (double v : c.values)
            item.SetValue(v);
        EXPECT_EQ(item.IsNull() != FALSE, c.null);
        EXPECT_EQ(item.GetValue(FALSE), c.value);
        const CScale r = item.GetRange();
        EXPECT_EQ(r.IsEmpty() != FALSE, c.rangeEmpty);
        // Compared for empty ranges too, so an empty range must have both bounds at 0.
        EXPECT_EQ(r.m_min, c.min);
        EXPECT_EQ(r.m_max, c.max);
    }
}

TEST(GraphDataTest, LogValue)
{
    struct Case {
        const char* name;
        double value;
        double log;
    };
    const Case cases[] = {
        {"hundred", 100.0, 2.0},    {"one", 1.0, 0.0},    {"zero", 0.0, -99.0},
        {"negative", -10.0, -99.0}, {"tenth", 0.1, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphData item;
        item.SetValue(c.value);
        EXPECT_DOUBLE_EQ(item.GetValue(TRUE), c.log);
        EXPECT_DOUBLE_EQ(item.GetLogValue(), c.log);
        EXPECT_DOUBLE_EQ(GVGraphData::LogOf(c.value), c.log);
    }
    // Not a number is no value of 0 or below: it has no logarithm to stand in for.
    EXPECT_TRUE(std::isnan(GVGraphData::LogOf(NAN)));
}

TEST(GraphDataTest, ResetRangeKeepsTheNullFlag)
{
    GVGraphData item;
    item.SetValue(3.0);
    item.ResetRange();
    // The value goes back to 0 together with the range, but the flag stays clear, so a reader
    // meets a valid 0 here and not a null item.
    EXPECT_EQ(item.GetValue(FALSE), 0.0);
    EXPECT_TRUE(item.GetRange().IsEmpty());
    EXPECT_FALSE(item.IsNull());
}

TEST(GraphDataTest, AnnotationSettersTakeTheirArgumentsInDifferentOrders)
{
    GVGraphData item;
    item.SetAnnotation("a", FALSE, 1);
    item.AddAnnotation(2, "b");
    // Id 1 exists already, so its text changes in place: the list still holds two entries with id
    // 1 at the head. An added duplicate would leave "a" to be found first or move the head.
    item.SetAnnotation("c", FALSE, 1);
    EXPECT_EQ(item.GetAnnotation(1).Str(), "c");
    EXPECT_EQ(item.GetAnnotation(2).Str(), "b");
    EXPECT_TRUE(item.GetAnnotation(7).IsEmpty());
    EXPECT_EQ(static_cast<GVGraphAnnotation*>(item.GetAnnotationList()->GetHead())->GetId(), 1);
    // TRUE drops the entries already held, so the two annotations give way to this one.
    item.SetAnnotation("only", TRUE, 3);
    EXPECT_EQ(item.GetAnnotationList()->GetCount(), 1);
    EXPECT_EQ(item.GetAnnotation(3).Str(), "only");
}

TEST(GraphDataTest, ResetForTextKeepsOnlyALoneAnnotationOfThatId)
{
    struct Case {
        const char* name;
        std::vector<int> ids;  // the annotations the item holds, in order
        bool kept;
    };
    const Case cases[] = {
        {"the id alone stays", {1}, true},
        {"another id goes", {2}, false},
        {"the id among others goes with them", {1, 2}, false},
        {"the id after another goes too", {2, 1}, false},
        {"no annotation stays none", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphData item;
        item.SetValue(5.0);
        item.GetStyle()->m_name = "CIRCLE";
        item.GetStyle()->m_lineColor = 0xFF;
        for (const int id : c.ids)
            item.AddAnnotation(id, "old");
        item.ResetForText(1);
        // Everything else is as Reset leaves it.
        EXPECT_TRUE(item.IsNull());
        EXPECT_EQ(item.GetValue(FALSE), 0.0);
        EXPECT_TRUE(item.GetRange().IsEmpty());
        EXPECT_TRUE(item.GetStyle()->m_name.IsEmpty());
        EXPECT_EQ(item.GetStyle()->m_lineColor, 0u);
        EXPECT_EQ(item.GetStyle()->GetKind(), GVStyleKind::kData);
        // The count tells a kept annotation from one that lost its text: {1, 2} must leave no
        // entry at all, although id 1 is among them.
        EXPECT_EQ(item.GetAnnotationList()->GetCount(), c.kept ? 1 : 0);
        EXPECT_EQ(item.GetAnnotation(1).Str(), c.kept ? "old" : "");
    }
}

// Every way of writing into the stand-by item, and what a later reader must still see.
void WriteThroughEveryDoor(GVGraphData& item)
{
    item.SetValue(42.0);
    item.SetNull(FALSE);
    item.SetAnnotation("label", FALSE, 1);
    item.AddAnnotation(2, "more");
    item.ResetRange();
    GVGraphStyle* style = item.GetStyle();
    style->m_name = "CIRCLE";
    style->m_lineColor = 0xFF;
    style->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
    item.GetAnnotation(1) = "written into the empty text";
    item.GetAnnotationList()->SetText(5, "into the list");
    item.GetRangeScale()->Update(99.0);
}

void ExpectPristine(GVGraphData& item)
{
    EXPECT_TRUE(item.IsNull());
    EXPECT_EQ(item.GetValue(FALSE), 0.0);
    EXPECT_EQ(item.GetValue(TRUE), -99.0);
    EXPECT_TRUE(item.GetRange().IsEmpty());
    EXPECT_TRUE(item.GetRangeScale()->IsEmpty());
    EXPECT_TRUE(item.GetAnnotation(1).IsEmpty());
    EXPECT_TRUE(item.GetAnnotation(5).IsEmpty());
    EXPECT_TRUE(item.GetAnnotationList()->IsEmpty());
    // Fetched anew, so that a change made through a style pointer handed out earlier would show
    // here.
    const GVGraphStyle* style = item.GetStyle();
    EXPECT_TRUE(style->m_name.IsEmpty());
    EXPECT_EQ(style->m_lineColor, 0u);
    EXPECT_EQ(style->m_flagWord, 0);
    EXPECT_EQ(style->GetKind(), GVStyleKind::kData);
}

TEST(GraphDataTest, StandByItemIgnoresEveryWrite)
{
    GVGraphDummyData dummy;
    ExpectPristine(dummy);
    WriteThroughEveryDoor(dummy);
    ExpectPristine(dummy);
    EXPECT_EQ(dummy.GetRuntimeClass(), RUNTIME_CLASS(GVGraphData));
}

TEST(GraphDataTest, SharedStandByItemStaysPristineAcrossThreads)
{
    GVGraphDummyData& shared = GVGraphDummyData::Shared();
    EXPECT_EQ(&shared, &GVGraphDummyData::Shared());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 200; ++i) {
                // Each thread reads back straight after its own writes while the other three may
                // be writing, so a value that leaked into state they share could fail the check in
                // any of the 800 rounds.
                WriteThroughEveryDoor(shared);
                ExpectPristine(shared);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    ExpectPristine(shared);
}

}  // namespace
