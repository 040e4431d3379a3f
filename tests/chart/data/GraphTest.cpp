/*
 * Exercises the chart object as a table of groups and items: how cells come into being, how sums,
 * averages and ranges treat null, missing and hidden data, and how styles and texts are applied.
 * Writing to a cell creates the groups and items up to it, while the sums and the reading of data
 * leave the table as it is. Bad numbers end in a stand-by item, a zero or a chart exception,
 * depending on the call, and hiding a group changes lookups only while drawing. The last test runs
 * random lookups against a mirror list to check the cached group position.
 */
#include "chart/data/Graph.h"

#include "support/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(GraphTest, NewChart)
{
    GVGraph g;
    EXPECT_EQ(g.GetGroupCount(), 0);
    EXPECT_EQ(g.GetMaxItemCount(), 0);
    // A new chart counts as modified from the start, so tests of that mark have to clear it first.
    EXPECT_EQ(g.m_modified, TRUE);
    EXPECT_EQ(g.m_empty, TRUE);
    EXPECT_EQ(g.GetAnnotationId(), 1);
    EXPECT_EQ(g.m_doubleBuffer, TRUE);
    EXPECT_EQ(g.m_currentGroup, 0);
    // The chart's own style and the default style for data are separate objects, told apart by
    // their kind.
    EXPECT_EQ(g.GetGraphStyle()->GetKind(), GVStyleKind::kChart);
    EXPECT_EQ(g.GetDefaultStyle()->GetKind(), GVStyleKind::kData);
    EXPECT_EQ(g.ReservedQuery(), 0);
    EXPECT_EQ(g.GetFirstGroupPosition(), nullptr);
}

TEST(GraphTest, SetValueCreatesGroupsAndItems)
{
    GVGraph g;
    // The item index comes first, then the group. Writing item 5 of group 2 creates groups 0 to 2
    // and, in group 2 alone, items 0 to 5; the five items before the target are null.
    g.SetValue(5, 2, 1.0, FALSE);
    EXPECT_EQ(g.GetGroupCount(), 3);
    EXPECT_EQ(g.GetMaxItemCount(), 6);
    EXPECT_EQ(g.GetItemCount(0, FALSE), 0);
    EXPECT_EQ(g.GetItemCount(1, FALSE), 0);
    EXPECT_EQ(g.GetItemCount(2, FALSE), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(g.GetData(i, 2)->IsNull()) << i;
    EXPECT_FALSE(g.GetData(5, 2)->IsNull());
    EXPECT_EQ(g.GetData(5, 2)->GetValue(FALSE), 1.0);
    EXPECT_EQ(g.m_empty, FALSE);
    EXPECT_EQ(g.GetValue(5, 2), 1.0);
}

TEST(GraphTest, SetValueWithDefaultStyle)
{
    GVGraph g;
    GVGraphStyle style;
    style.m_name = "CIRCLE";
    style.m_lineColor = 0x0000FF;
    g.SetDefaultStyle(style);
    // The last argument decides whether the item takes the chart's default style. The second call
    // passes FALSE, so its item keeps an empty name although a default is set.
    g.SetValue(0, 0, 3.0, TRUE);
    g.SetValue(1, 0, 4.0, FALSE);
    EXPECT_EQ(g.GetData(0, 0)->GetStyle()->m_name.Str(), "CIRCLE");
    EXPECT_EQ(g.GetData(0, 0)->GetStyle()->m_lineColor, 0x0000FFu);
    EXPECT_TRUE(g.GetData(1, 0)->GetStyle()->m_name.IsEmpty());
}

TEST(GraphTest, NonFiniteValueIsANullItem)
{
    GVGraph g;
    g.SetValue(0, 0, 2.0, FALSE);
    g.SetValue(1, 0, std::numeric_limits<double>::quiet_NaN(), FALSE);
    g.SetValue(2, 0, std::numeric_limits<double>::infinity(), FALSE);
    g.SetValue(3, 0, 6.0, FALSE);
    EXPECT_TRUE(g.GetData(1, 0)->IsNull());
    EXPECT_TRUE(g.GetData(2, 0)->IsNull());
    // Only 2 and 6 count, so the total is 8 and the average 8 / 2 = 4. A NaN or infinity that got
    // into a sum would spoil the whole result.
    EXPECT_EQ(g.GetGroupTotal(0), 8.0);
    EXPECT_EQ(g.GetGroupAverage(0), 4.0);
    // An index total also adds null items, so 0 here shows that the rejected number was not kept
    // in the item.
    EXPECT_EQ(g.GetIndexTotal(1, 0, 0), 0.0);
    CScale range = g.GetDataRange(nullptr, FALSE);
    // The minimum is 0 and not 2, the lowest real value, because the null items hold 0 and take
    // part in the range.
    EXPECT_EQ(range.m_min, 0.0);
    EXPECT_EQ(range.m_max, 6.0);
    range = g.GetDataRange(nullptr, TRUE);
    EXPECT_EQ(range.m_max, 6.0);
}

TEST(GraphTest, GetDataOfAMissingCellIsTheStandByItem)
{
    struct Case {
        const char* name;
        int index;
        int group;
    };
    const Case cases[] = {
        {"missing group", 0, 7},   {"missing index", 9, 0},
        {"negative index", -1, 0}, {"very negative index", -2147483647 - 1, 1},
        {"negative group", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        g.SetValue(2, 2, 5.0, FALSE);
        // The same member is handed out for each missing cell. The writes below succeed but must
        // not last: the next such lookup resets value, text and style. A caller therefore can't
        // hold two missing cells at once, or keep data in one.
        GVGraphData* item = g.GetData(c.index, c.group);
        EXPECT_EQ(item, &g.m_dummyItem);
        item->SetValue(7.0);
        item->SetAnnotation("label", FALSE, 1);
        item->GetStyle()->m_name = "CIRCLE";
        GVGraphData* again = g.GetData(c.index, c.group);
        EXPECT_TRUE(again->IsNull());
        EXPECT_EQ(again->GetValue(FALSE), 0.0);
        EXPECT_TRUE(again->GetAnnotation(1).IsEmpty());
        EXPECT_TRUE(again->GetStyle()->m_name.IsEmpty());
        // Nothing was created, and the real items are untouched.
        EXPECT_EQ(g.GetGroupCount(), 3);
        EXPECT_EQ(g.GetMaxItemCount(), 3);
        EXPECT_EQ(g.GetGrandTotal(), 5.0);
    }
}

TEST(GraphTest, WritesToBadCellsAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(GVGraph&)> write;
        int code;
    };
    // Code 3 stands for a bad index and code 2 for a bad group. GetDataCreate names group 4, which
    // doesn't exist yet, and the count must stay 1 afterwards: the index is rejected before any
    // group is made. GetValue raises on a negative index, where GetData would answer with the
    // stand-by item.
    const Case cases[] = {
        {"SetValue at a negative index", [](GVGraph& g) { g.SetValue(-1, 0, 1.0, FALSE); }, 3},
        {"SetValue in a negative group", [](GVGraph& g) { g.SetValue(0, -3, 1.0, FALSE); }, 2},
        {"GetDataCreate at a negative index", [](GVGraph& g) { g.GetDataCreate(-5, 4); }, 3},
        {"SetItemText at a negative index", [](GVGraph& g) { g.SetItemText(-1, 0, "x"); }, 3},
        {"GetValue at a negative index", [](GVGraph& g) { g.GetValue(-1, 0); }, 3},
        {"SetGroupText in a negative group", [](GVGraph& g) { g.SetGroupText(-1, "x", FALSE); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        g.SetValue(0, 0, 1.0, FALSE);
        EXPECT_EQ(ChartExceptionCode([&] { c.write(g); }), c.code);
        EXPECT_EQ(g.GetGroupCount(), 1);
        EXPECT_EQ(g.GetMaxItemCount(), 1);
    }
}

TEST(GraphTest, GetGroupRaisesCodeTwo)
{
    GVGraph g;
    g.SetValue(0, 1, 1.0, FALSE);
    // The second argument asks for missing groups to be created, but a negative number is refused
    // even then.
    EXPECT_EQ(ChartExceptionCode([&] { g.GetGroup(-1, TRUE); }), 2);
    EXPECT_EQ(ChartExceptionCode([&] { g.GetGroup(2, FALSE); }), 2);
    // A result of -1 from the helper means that nothing was thrown.
    EXPECT_EQ(ChartExceptionCode([&] { g.GetGroup(1, FALSE); }), -1);
    EXPECT_EQ(ChartExceptionCode([&] { g.GetItemCount(5, FALSE); }), 2);
    // With TRUE the count query itself creates the missing groups, so asking about group 4 raises
    // the number of groups from 2 to 5.
    EXPECT_EQ(g.GetItemCount(4, TRUE), 0);
    EXPECT_EQ(g.GetGroupCount(), 5);
}

TEST(GraphTest, HiddenGroupIsMissingOnlyWhileDrawing)
{
    GVGraph g;
    g.SetValue(0, 0, 1.0, FALSE);
    g.SetValue(0, 1, 2.0, FALSE);
    g.GetGroup(1, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
    EXPECT_EQ(g.GetData(0, 1)->GetValue(FALSE), 2.0);
    // Hiding takes effect only through this mark. While it is set, GetGroup raises code 2 for the
    // hidden group and GetData hands out the stand-by item, but GetGroupCount still includes the
    // group, so a loop over all numbers has to expect it.
    g.m_inDraw = TRUE;
    EXPECT_EQ(ChartExceptionCode([&] { g.GetGroup(1, FALSE); }), 2);
    EXPECT_EQ(g.GetData(0, 1), &g.m_dummyItem);
    EXPECT_EQ(g.GetData(0, 0)->GetValue(FALSE), 1.0);
    EXPECT_EQ(g.GetGroupCount(), 2);
    g.m_inDraw = FALSE;
    EXPECT_EQ(g.GetData(0, 1)->GetValue(FALSE), 2.0);
}

// Group 0: 1, 2, null, 4. Group 1: 10, and a null item whose value is 5. Group 2: no items.
// Group 3 (hidden): 100, 200, 300.
void MakeAggregateFixture(GVGraph& g)
{
    g.SetValue(0, 0, 1.0, FALSE);
    g.SetValue(1, 0, 2.0, FALSE);
    g.SetValue(3, 0, 4.0, FALSE);
    g.SetValue(0, 1, 10.0, FALSE);
    g.SetValue(1, 1, 5.0, FALSE);
    // The item keeps its 5 when it is marked null. Sums that skip null items and sums that count
    // them thus give different results, which the table of cases relies on.
    g.GetData(1, 1)->SetNull(TRUE);
    // Setting a text creates the group without giving it an item.
    g.SetGroupText(2, "empty group", FALSE);
    g.SetValue(0, 3, 100.0, FALSE);
    g.SetValue(1, 3, 200.0, FALSE);
    g.SetValue(2, 3, 300.0, FALSE);
    g.GetGroup(3, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
}

TEST(GraphTest, Aggregates)
{
    struct Case {
        const char* name;
        std::function<double(GVGraph&)> query;
        double expected;
    };
    // Argument order varies: GetIndexTotal takes index, first and last group; GetIndexRangeAverage
    // takes first and last index, then group; GetRangeTotal takes a group and index for the start,
    // then for the end. For an index total, groups 0 to 0 mean all groups, so index 0 gives 1 + 10
    // + 100 = 111. Starting from -2 with last group 0 sums group 0 alone. Index 1 over all groups
    // gives 2 + 5 + 200 = 207, null item included, whereas the range total over groups 0 to 1 and
    // indexes 1 to 2 leaves the nulls out and gives 2.
    const Case cases[] = {
        {"group total", [](GVGraph& g) { return g.GetGroupTotal(0); }, 7.0},
        {"group total skips null items", [](GVGraph& g) { return g.GetGroupTotal(1); }, 10.0},
        {"group total of an empty group", [](GVGraph& g) { return g.GetGroupTotal(2); }, 0.0},
        {"group total of a hidden group", [](GVGraph& g) { return g.GetGroupTotal(3); }, 600.0},
        {"group total -1 is the current group", [](GVGraph& g) { return g.GetGroupTotal(-1); }, 7.0},
        {"group total beyond the groups", [](GVGraph& g) { return g.GetGroupTotal(9); }, 0.0},
        {"group average", [](GVGraph& g) { return g.GetGroupAverage(0); }, 7.0 / 3.0},
        {"group average skips null items", [](GVGraph& g) { return g.GetGroupAverage(1); }, 10.0},
        {"group average of an empty group", [](GVGraph& g) { return g.GetGroupAverage(2); }, 0.0},
        {"group average of a hidden group", [](GVGraph& g) { return g.GetGroupAverage(3); }, 200.0},
        {"group average beyond the groups", [](GVGraph& g) { return g.GetGroupAverage(4); }, 0.0},
        {"index total over all groups", [](GVGraph& g) { return g.GetIndexTotal(0, 0, 0); }, 111.0},
        {"index total counts null items", [](GVGraph& g) { return g.GetIndexTotal(1, 0, 0); }, 207.0},
        {"index total of a missing item", [](GVGraph& g) { return g.GetIndexTotal(2, 1, 3); }, 300.0},
        {"index total clamps the last group", [](GVGraph& g) { return g.GetIndexTotal(0, 1, 9); }, 110.0},
        {"index total from beyond the groups", [](GVGraph& g) { return g.GetIndexTotal(0, 5, 6); }, 0.0},
        {"index total of one group", [](GVGraph& g) { return g.GetIndexTotal(3, 0, 1); }, 4.0},
        {"index total from a negative group", [](GVGraph& g) { return g.GetIndexTotal(0, -2, 0); }, 1.0},
        {"grand total", [](GVGraph& g) { return g.GetGrandTotal(); }, 617.0},
        {"index range average", [](GVGraph& g) { return g.GetIndexRangeAverage(0, 1, 0); }, 1.5},
        {"index range average skips nulls", [](GVGraph& g) { return g.GetIndexRangeAverage(1, 3, 0); }, 3.0},
        {"index range average of nulls only", [](GVGraph& g) { return g.GetIndexRangeAverage(2, 2, 0); }, 0.0},
        {"index range average clamps the end", [](GVGraph& g) { return g.GetIndexRangeAverage(1, 99, 3); }, 250.0},
        {"index range average from beyond", [](GVGraph& g) { return g.GetIndexRangeAverage(5, 9, 0); }, 0.0},
        {"index range average of an empty group", [](GVGraph& g) { return g.GetIndexRangeAverage(0, 3, 2); }, 0.0},
        {"index range average beyond the groups", [](GVGraph& g) { return g.GetIndexRangeAverage(0, 1, 9); }, 0.0},
        {"index range average of an empty range", [](GVGraph& g) { return g.GetIndexRangeAverage(2, 1, 0); }, 0.0},
        {"range total", [](GVGraph& g) { return g.GetRangeTotal(0, 1, 1, 2); }, 2.0},
        {"range total of everything", [](GVGraph& g) { return g.GetRangeTotal(0, 0, 9, 9); }, 617.0},
        {"range total from beyond the groups", [](GVGraph& g) { return g.GetRangeTotal(5, 0, 9, 0); }, 0.0},
        {"range total skips short groups", [](GVGraph& g) { return g.GetRangeTotal(1, 2, 3, 5); }, 300.0},
        {"range total of an empty range", [](GVGraph& g) { return g.GetRangeTotal(0, 3, 3, 1); }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chart for each row keeps one query from affecting the next.
        GVGraph g;
        MakeAggregateFixture(g);
        EXPECT_DOUBLE_EQ(c.query(g), c.expected);
        // A query must not create anything, not even when it names group 9: the fixture still has
        // four groups, the longest with four items.
        EXPECT_EQ(g.GetGroupCount(), 4);
        EXPECT_EQ(g.GetMaxItemCount(), 4);
    }
}

TEST(GraphTest, AggregateFailures)
{
    struct Case {
        const char* name;
        std::function<void(GVGraph&)> query;
        BOOL drawing;
        int code;
    };
    // The longest group has four items, so index 4 is out of range for the whole chart and raises
    // code 3, while an index that is only missing from a short group adds 0. Group -1 stands for
    // the current group, but -2 stands for nothing and raises code 2. The same hidden group that
    // adds up normally outside drawing makes these direct queries fail during it.
    const Case cases[] = {
        {"index beyond the longest group", [](GVGraph& g) { g.GetIndexTotal(4, 0, 0); }, FALSE, 3},
        {"hidden group total while drawing", [](GVGraph& g) { g.GetGroupTotal(3); }, TRUE, 2},
        {"hidden group average while drawing", [](GVGraph& g) { g.GetGroupAverage(3); }, TRUE, 2},
        {"hidden group range average while drawing", [](GVGraph& g) { g.GetIndexRangeAverage(0, 1, 3); }, TRUE, 2},
        {"hidden group in a range total while drawing", [](GVGraph& g) { g.GetRangeTotal(2, 0, 3, 1); }, TRUE, 2},
        {"negative group total", [](GVGraph& g) { g.GetGroupTotal(-2); }, FALSE, 2},
        {"negative first index of a range average", [](GVGraph& g) { g.GetIndexRangeAverage(-1, 2, 0); }, FALSE, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        MakeAggregateFixture(g);
        g.m_inDraw = c.drawing;
        EXPECT_EQ(ChartExceptionCode([&] { c.query(g); }), c.code);
    }
}

TEST(GraphTest, AggregatesWhileDrawingPassOverTheHiddenGroup)
{
    GVGraph g;
    MakeAggregateFixture(g);
    g.m_inDraw = TRUE;
    // Item 0 gives 1 + 10, without the hidden 100.
    EXPECT_EQ(g.GetIndexTotal(0, 0, 0), 11.0);  // the hidden group reads as the stand-by item
    // The grand total still includes the hidden group's 600, in contrast to GetRangeTotal, which
    // raises code 2 when it meets that group while drawing.
    EXPECT_EQ(g.GetGrandTotal(), 617.0);
    EXPECT_EQ(g.GetGroupTotal(0), 7.0);
    EXPECT_EQ(g.GetMaxItemCount(), 4);
}

TEST(GraphTest, AggregatesOfAChartWithoutGroups)
{
    GVGraph g;
    // The current group is 0, which doesn't exist here, so -1 also leads to a missing group and
    // gives 0.
    EXPECT_EQ(g.GetGroupTotal(-1), 0.0);
    EXPECT_EQ(g.GetGroupTotal(0), 0.0);
    EXPECT_EQ(g.GetGroupAverage(0), 0.0);
    EXPECT_EQ(g.GetGrandTotal(), 0.0);
    EXPECT_EQ(g.GetIndexRangeAverage(0, 5, 0), 0.0);
    EXPECT_EQ(g.GetRangeTotal(0, 0, 5, 5), 0.0);
    // With no items the longest group has length 0, so even index 0 is past the end. This query
    // raises code 3 where its neighbours return 0.
    EXPECT_EQ(ChartExceptionCode([&] { g.GetIndexTotal(0, 0, 0); }), 3);
    EXPECT_TRUE(g.GetDataRange(nullptr, FALSE).IsEmpty());
    EXPECT_EQ(g.GetGroupCount(), 0);
}

TEST(GraphTest, CurrentGroupChoosesWhatMinusOneSums)
{
    GVGraph g;
    MakeAggregateFixture(g);
    // The current group is a plain number that nothing checks on assignment, so the query has to
    // cope with one that points past the last group.
    g.m_currentGroup = 1;
    EXPECT_EQ(g.GetGroupTotal(-1), 10.0);
    g.m_currentGroup = 8;  // as an archive may bring it: nothing to sum, nothing created
    EXPECT_EQ(g.GetGroupTotal(-1), 0.0);
    EXPECT_EQ(g.GetGroupCount(), 4);
}

TEST(GraphTest, DataRange)
{
    GVGraph g;
    g.SetValue(0, 0, 5.0, FALSE);
    g.SetValue(0, 0, -2.0, FALSE);  // the item's own range is -2 to 5
    g.SetValue(1, 0, 3.0, FALSE);
    g.SetValue(2, 1, 8.0, FALSE);  // items 0 and 1 of group 1 are null and hold 0
    CScale out;
    // The range is returned and also written through the pointer, which may be null.
    CScale values = g.GetDataRange(&out, FALSE);
    EXPECT_EQ(values.m_min, -2.0);
    EXPECT_EQ(values.m_max, 8.0);
    EXPECT_EQ(out.m_min, -2.0);
    EXPECT_EQ(out.m_max, 8.0);
    g.GetData(0, 0)->SetValue(1.0);  // the value is 1 now, the item's range still reaches 5
    // TRUE asks for the range each item has covered, FALSE for the values held now. The old -2 of
    // item 0 therefore still counts here, while the plain range below starts at 0, from the null
    // items of group 1.
    CScale hilo = g.GetDataRange(nullptr, TRUE);
    EXPECT_EQ(hilo.m_min, -2.0);
    EXPECT_EQ(hilo.m_max, 8.0);
    CScale plain = g.GetDataRange(nullptr, FALSE);
    EXPECT_EQ(plain.m_min, 0.0);
    EXPECT_EQ(plain.m_max, 8.0);
}

TEST(GraphTest, ApplyStyle)
{
    struct Case {
        const char* name;
        int firstGroup, lastGroup, firstIndex, lastIndex;
        BOOL groups;
        // Which cells of the fixture (3 groups of 4, 1 and 3 items) get the style.
        std::vector<std::vector<bool>> styledItems;
        std::vector<bool> styledGroups;
    };
    // In the bounds -1 means no limit, so four of them reach every item. A last group past the end
    // is cut to the last one, and a first group past the end styles nothing. The groups argument
    // decides whether the groups' own styles are set too. In the last row no item is touched, yet
    // the own style of group 0 is still set.
    const Case cases[] = {
        {"everything", -1, -1, -1, -1, TRUE, {{1, 1, 1, 1}, {1}, {1, 1, 1}}, {1, 1, 1}},
        {"items only", -1, -1, -1, -1, FALSE, {{1, 1, 1, 1}, {1}, {1, 1, 1}}, {0, 0, 0}},
        {"one group, some items", 2, 2, 1, 1, TRUE, {{0, 0, 0, 0}, {0}, {0, 1, 0}}, {0, 0, 1}},
        {"index range past short groups", 0, -1, 1, 3, FALSE, {{0, 1, 1, 1}, {0}, {0, 1, 1}}, {0, 0, 0}},
        {"last group beyond the groups", 1, 9, -1, -1, TRUE, {{0, 0, 0, 0}, {1}, {1, 1, 1}}, {0, 1, 1}},
        {"first group beyond the groups", 5, 9, -1, -1, TRUE, {{0, 0, 0, 0}, {0}, {0, 0, 0}}, {0, 0, 0}},
        // A negative first index other than -1 is no index: those groups are skipped whole.
        {"negative first index", 0, 0, -4, 2, TRUE, {{0, 0, 0, 0}, {0}, {0, 0, 0}}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        g.SetValue(3, 0, 1.0, FALSE);
        g.SetValue(0, 1, 1.0, FALSE);
        g.SetValue(2, 2, 1.0, FALSE);
        // SetValue has left the chart modified, so the mark is cleared to make the check after
        // ApplyStyle mean something.
        g.m_modified = FALSE;
        GVGraphStyle style;
        style.m_name = "applied";
        // The call returns TRUE and marks the chart modified even when its range matches no group
        // at all.
        EXPECT_EQ(g.ApplyStyle(c.firstGroup, c.lastGroup, c.firstIndex, c.lastIndex, &style, c.groups), TRUE);
        EXPECT_EQ(g.m_modified, TRUE);
        for (int grp = 0; grp < 3; ++grp) {
            EXPECT_EQ(g.GetGroup(grp, FALSE)->GetStyle()->m_name == "applied", c.styledGroups[grp]) << "group " << grp;
            const auto& row = c.styledItems[static_cast<std::size_t>(grp)];
            // An index range longer than a group must not lengthen it: indexes 1 to 3 leave group
            // 1 with its single item.
            EXPECT_EQ(g.GetItemCount(grp, FALSE), static_cast<int>(row.size())) << "short groups stay short";
            for (std::size_t i = 0; i < row.size(); ++i)
                EXPECT_EQ(g.GetData(static_cast<int>(i), grp)->GetStyle()->m_name == "applied", row[i])
                    << "group " << grp << " item " << i;
        }
    }
}

TEST(GraphTest, Texts)
{
    GVGraph g;
    // The setter takes the index before the group, but GetItemAnnotation below takes the group
    // first: item 2 of group 1 is written as (2, 1) and read as (1, 2, 1). Swapping them compiles
    // without complaint.
    g.SetItemText(2, 1, "item label");
    g.SetGroupText(0, "first", FALSE);
    // A second text under ID 2 is added so that the clearing call on the next line has something
    // to remove.
    g.GetGroup(0, FALSE)->SetAnnotation("other language", FALSE, 2);
    g.SetGroupText(0, "replaced", TRUE);
    g.SetGraphAnnotation("title", 1);
    g.SetGraphAnnotation("subtitle", 4);
    g.SetGraphAnnotation("new title", 1);

    EXPECT_EQ(g.GetItemAnnotation(1, 2, 1).Str(), "item label");
    EXPECT_TRUE(g.GetItemAnnotation(1, 2, 2).IsEmpty());
    EXPECT_TRUE(g.GetItemAnnotation(5, 0, 1).IsEmpty());
    EXPECT_TRUE(g.GetItemAnnotation(-1, 0, 1).IsEmpty());
    // A missing group gives an empty text, but a missing item within an existing group raises code
    // 3.
    EXPECT_EQ(ChartExceptionCode([&] { g.GetItemAnnotation(1, 3, 1); }), 3);
    EXPECT_EQ(ChartExceptionCode([&] { g.GetItemAnnotation(1, -1, 1); }), 3);
    EXPECT_EQ(g.GetGroupAnnotation(0, 1).Str(), "replaced");
    EXPECT_TRUE(g.GetGroupAnnotation(0, 2).IsEmpty());  // bClear removed the other texts
    EXPECT_TRUE(g.GetGroupAnnotation(9, 1).IsEmpty());
    EXPECT_TRUE(g.GetGroupAnnotation(-1, 1).IsEmpty());
    EXPECT_EQ(g.GetGraphAnnotation(1).Str(), "new title");
    EXPECT_EQ(g.GetGraphAnnotation(4).Str(), "subtitle");
    EXPECT_TRUE(g.GetGraphAnnotation(2).IsEmpty());
    // Setting ID 1 again replaced its text and didn't add another entry, so IDs 1 and 4 make two.
    EXPECT_EQ(g.GetAnnotationList()->GetCount(), 2);
    EXPECT_EQ(g.GetGroupCount(), 2);

    // The empty text handed out for a missing group is emptied on every call.
    g.GetGroupAnnotation(9, 1) = "scribbled";
    EXPECT_TRUE(g.GetItemAnnotation(9, 0, 1).IsEmpty());
}

TEST(GraphTest, TextSettersAndTheAnnotationIdMarkTheChartModified)
{
    struct Case {
        const char* name;
        std::function<void(GVGraph&)> change;
    };
    const Case cases[] = {
        {"item text", [](GVGraph& g) { g.SetItemText(0, 0, "x"); }},
        {"group text", [](GVGraph& g) { g.SetGroupText(0, "x", FALSE); }},
        {"annotation id", [](GVGraph& g) { g.SetAnnotationId(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        g.m_modified = FALSE;
        c.change(g);
        EXPECT_EQ(g.m_modified, TRUE);
    }
    GVGraph g;
    g.SetAnnotationId(3);
    EXPECT_EQ(g.GetAnnotationId(), 3);
}

// A template error is told without waiting for anyone: one line on standard error.
TEST(GraphTest, ShowTemplateErrorWritesOneLine)
{
    GVGraph g;
    testing::internal::CaptureStderr();
    // The failing template line must appear in the output, so that the user can find it.
    g.ShowTemplateError("title 0 0 10 10 bad");
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Syntax error in..>title 0 0 10 10 bad"), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1);
}

TEST(GraphTest, ShiftGroup)
{
    GVGraph g;
    for (int i = 0; i < 3; ++i)
        g.SetValue(i, 1, i + 1.0, FALSE);
    // The value 2 moves from index 1 to index 2, where it replaces the 3, and 9 enters at index 0.
    g.ShiftGroup(1, 9.0, TRUE);
    EXPECT_EQ(g.GetData(0, 1)->GetValue(FALSE), 9.0);
    EXPECT_EQ(g.GetData(2, 1)->GetValue(FALSE), 2.0);
    g.ShiftGroup(3, 1.0, FALSE);  // creates the group; an empty group shifts nothing
    EXPECT_EQ(g.GetGroupCount(), 4);
    EXPECT_EQ(g.GetItemCount(3, FALSE), 0);
}

TEST(GraphTest, ClearDataKeepsComponentsResetGraphRemovesThem)
{
    GVGraph g;
    g.SetValue(1, 1, 1.0, FALSE);
    g.SetGraphAnnotation("title", 1);
    // The chart's lists take over the objects added here, so the test doesn't delete them.
    g.m_components.AddTail(new GVGraphStyle);  // any owned object stands in for a component
    g.m_feedback.AddTail(new GVGraphStyle);
    g.GetGraphStyle()->m_name = "chart";

    // Only the data goes: components, texts and the chart's style stay. The chart also doesn't
    // count as empty afterwards, although it has no groups; that mark comes back with ResetGraph.
    g.ClearData();
    EXPECT_EQ(g.GetGroupCount(), 0);
    EXPECT_EQ(g.m_components.GetCount(), 1);
    EXPECT_EQ(g.GetGraphAnnotation(1).Str(), "title");
    EXPECT_EQ(g.GetGraphStyle()->m_name.Str(), "chart");
    EXPECT_EQ(g.m_empty, FALSE);

    // New data is added so that ResetGraph has groups of its own to remove.
    g.SetValue(0, 0, 1.0, FALSE);
    g.ResetGraph();
    EXPECT_EQ(g.GetGroupCount(), 0);
    EXPECT_EQ(g.m_components.GetCount(), 0);
    EXPECT_EQ(g.m_feedback.GetCount(), 0);
    EXPECT_TRUE(g.GetGraphAnnotation(1).IsEmpty());
    EXPECT_EQ(g.m_empty, TRUE);
    // Even a full reset keeps the chart's own style.
    EXPECT_EQ(g.GetGraphStyle()->m_name.Str(), "chart");
}

TEST(GraphTest, GroupWalk)
{
    GVGraph g;
    g.SetValue(0, 2, 1.0, FALSE);
    std::vector<GVGraphDataList*> seen;
    // GetNextGroup returns the group at the position and moves the position on, ending at null
    // after the last group, so the loop header has no step of its own.
    for (POSITION pos = g.GetFirstGroupPosition(); pos != nullptr;)
        seen.push_back(g.GetNextGroup(pos));
    // A wrong size stops the test here, before seen[2] could read past the end.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], g.GetGroup(2, FALSE));
    EXPECT_EQ(g.GetGroupList()->GetCount(), 3);
}

// The group cursor may only change how a group is found, never which.
TEST(GraphTest, GroupCursorAgreesWithAVector)
{
    // A fixed seed repeats the same sequence on each run with the same standard library, so a
    // failing step number can be reproduced.
    std::mt19937 rng(1216);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    GVGraph g;
    std::vector<GVGraphDataList*> mirror;
    for (int step = 0; step < 5000; ++step) {
        const int n = static_cast<int>(mirror.size());
        // The first step has to create groups: with n at 0, pick(n) and the clamp to n - 1 would
        // both get an invalid range. Later about one step in fifteen adds up to three groups until
        // there are 120 or more.
        if (n == 0 || (pick(15) == 0 && n < 120)) {
            const int group = n + pick(3);
            GVGraphDataList* got = g.GetGroup(group, TRUE);
            // The mirror is rebuilt by walking positions, a different route from looking a group
            // up by number, which is what the cursor speeds up.
            mirror.clear();
            for (POSITION pos = g.GetFirstGroupPosition(); pos != nullptr;)
                mirror.push_back(g.GetNextGroup(pos));
            ASSERT_EQ(got, mirror[static_cast<std::size_t>(group)]) << "step " << step;
        } else if (pick(8) == 0) {
            // After the cursor is dropped, the next lookup has to find its group without it.
            g.ResetGroupCursor();
        } else {
            // Mostly neighbours, sometimes anywhere.
            const int group = pick(3) == 0 ? pick(n) : std::clamp(g.m_cursorIndex + pick(3) - 1, 0, n - 1);
            ASSERT_EQ(g.GetGroup(group, FALSE), mirror[static_cast<std::size_t>(group)])
                << "step " << step << ": group " << group << " of " << n;
            // Each successful lookup must leave the cursor on the group it found; a stale index
            // would send the next relative move to the wrong place.
            ASSERT_EQ(g.m_cursorIndex, group);
        }
    }
}

}  // namespace
