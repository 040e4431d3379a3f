#include "chart/data/GraphDataWalk.h"

#include "chart/data/GraphDynamicData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A chart of two plain groups of 5 and 3 items (values 10 g + i), a third group marked
// dynamic with a buffer of four cells (values 100 + cell), and nothing beyond.
struct WalkChart {
    WalkChart()
    {
        for (int g = 0; g < 2; ++g)
            for (int i = 0; i < (g == 0 ? 5 : 3); ++i)
                graph.SetValue(i, g, 10.0 * g + i, FALSE);
        auto* buffer = new GVGraphDynamicData;
        EXPECT_TRUE(buffer->Allocate(4));
        GVGraphDataList* list = graph.GetGroup(2, TRUE);
        list->SetItem(buffer, 0);
        list->SetDynamic(TRUE);
        for (int cell = 0; cell < 4; ++cell)
            buffer->SetValue(100.0 + cell);
    }
    GVGraph graph;
};

// Each index the walk is asked for gives the item GetData gives for that cell, holding the
// value GetData's item holds (a dynamic group's buffer item is read at that index).
TEST(GraphDataWalkTest, GivesTheItemsOfGetData)
{
    struct Case {
        const char* name;
        int group;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {"every item in order", 0, {0, 1, 2, 3, 4}},
        {"every other item, from the second", 0, {1, 3}},
        {"the same index twice", 0, {2, 2, 3}},
        {"past the end: the stand-in item", 1, {1, 2, 3, 7}},
        {"a negative index", 0, {-1, 0, 1}},
        {"back to an index before", 0, {3, 1, 4}},
        {"a missing group", 5, {0, 1}},
        {"a negative group", -1, {0}},
        {"a dynamic group", 2, {0, 1, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkChart chart;
        GVGraphDataWalk walk(chart.graph, c.group);
        for (const int index : c.indices) {
            SCOPED_TRACE(index);
            GVGraphData* walked = walk.At(index);
            const bool walkedNull = walked->IsNull() != FALSE;
            const double walkedValue = walkedNull ? NAN : walked->GetValue(FALSE);
            GVGraphData* looked = chart.graph.GetData(index, c.group);
            EXPECT_EQ(walked, looked);
            EXPECT_EQ(walkedNull, looked->IsNull() != FALSE);
            if (!walkedNull) {
                EXPECT_EQ(walkedValue, looked->GetValue(FALSE));
            }
        }
    }
}

TEST(GraphDataWalkTest, ReadsTheValuesInOrder)
{
    WalkChart chart;
    GVGraphDataWalk plain(chart.graph, 1);
    GVGraphDataWalk dynamic(chart.graph, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plain.At(i)->GetValue(FALSE), 10.0 + i);
        EXPECT_EQ(dynamic.At(i)->GetValue(FALSE), 100.0 + i);
    }
    EXPECT_TRUE(plain.At(3)->IsNull());
}

}  // namespace
