// The dynamic chart and the dynamic group: pushes by group, totals, ranges, counts and texts
// over the buffers, and a line drawn from a circular buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "StoredBuffer.h"
#include "chart/components/GraphFeedback.h"
#include "chart/data/DynamicGraph.h"
#include "chart/data/GraphDynamicData.h"
#include "chart/display/GraphDisplay.h"
#include "gdi/RecordingDC.h"
#include "support/GraphTestSupport.h"

namespace {

// Sets group up as the host does: a new buffer item of `cells` cells at its head, the group
// marked dynamic.
GVGraphDynamicData* AddBuffer(GVGraph& graph, int group, unsigned cells, BOOL wrap = FALSE, BOOL hiLo = FALSE)
{
    auto* buffer = new GVGraphDynamicData;
    EXPECT_TRUE(buffer->EnableHiLo(hiLo));
    EXPECT_TRUE(buffer->Allocate(cells));
    buffer->SetWrap(wrap);
    GVGraphDataList* list = graph.GetGroup(group, TRUE);
    list->SetItem(buffer, 0);
    list->SetDynamic(TRUE);
    return buffer;
}

TEST(DynamicGraphTest, PushesGoIntoTheGroupsBuffer)
{
    GVDynamicGraph graph;
    GVGraphDynamicData* first = AddBuffer(graph, 0, 3);
    GVGraphDynamicData* second = AddBuffer(graph, 1, 2);
    graph.PushValue(99, 0, 1.5);  // the index is not used
    graph.PushValue(0, 0, 2.5);
    graph.PushValue(0, 1, -1.0);
    EXPECT_EQ(first->GetCellValue(0), 1.5);
    EXPECT_EQ(first->GetCellValue(1), 2.5);
    EXPECT_EQ(second->GetCellValue(0), -1.0);
    // The buffer's own errors come through.
    EXPECT_EQ(ChartExceptionCode([&] { graph.PushInt(0, 0, 1); }), 15);
    EXPECT_EQ(ChartExceptionCode([&] { graph.PushByte(0, 1, 1); }), 15);
    EXPECT_EQ(ChartExceptionCode([&] { graph.PushValue(0, 1, std::nan("")); }), 5);
    EXPECT_EQ(ChartExceptionCode([&] { graph.PushValue(0, 1, -HUGE_VAL); }), 5);
    EXPECT_EQ(second->GetWritePosition(), 1u);
}

TEST(DynamicGraphTest, IntAndBytePushesReturnTheNextCell)
{
    GVDynamicGraph graph;
    GVGraphDynamicData* buffer = AddBuffer(graph, 0, 1);
    ReadStoredBuffer(*buffer, GVGraphDynamicData::kAnyType, 4);
    EXPECT_EQ(graph.PushInt(0, 0, 70000), 1);
    EXPECT_EQ(graph.PushInt(0, 0, -3), 2);
    EXPECT_EQ(buffer->GetCellValue(0), 70000.0);
    EXPECT_EQ(ChartExceptionCode([&] { graph.PushByte(0, 0, 1); }), 15);
}

TEST(DynamicGraphTest, GroupsWithoutABufferAreRefused)
{
    struct Case {
        const char* name;
        int group;
        int code;
    };
    // Group 0 holds a buffer, group 1 nothing, group 2 an ordinary item; group 3 does not exist.
    const Case cases[] = {
        {"group without an item", 1, 6},
        {"group holding an ordinary item", 2, 6},
        {"group that does not exist", 3, 6},
        {"negative group", -1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVDynamicGraph graph;
        AddBuffer(graph, 0, 2);
        graph.GetGroup(1, TRUE);
        graph.GVGraph::SetValue(0, 2, 1.0, FALSE);
        EXPECT_EQ(ChartExceptionCode([&] { graph.PushValue(0, c.group, 1.0); }), c.code);
        EXPECT_EQ(ChartExceptionCode([&] { graph.PushInt(0, c.group, 1); }), c.code);
        EXPECT_EQ(ChartExceptionCode([&] { graph.PushByte(0, c.group, 1); }), c.code);
        EXPECT_EQ(ChartExceptionCode([&] { graph.SetItemText(0, c.group, "x"); }), c.code);
        // Nothing is made on the way.
        EXPECT_EQ(graph.GetGroupCount(), 3);
        EXPECT_EQ(graph.GetItemAnnotation(c.group, 0, 1).Str(), "");
    }
}

TEST(DynamicGraphTest, TotalsRangesAndCountsCoverEveryCell)
{
    GVDynamicGraph graph;
    AddBuffer(graph, 0, 5);
    AddBuffer(graph, 1, 3);
    for (double v : {1.0, 2.0, 3.0})
        graph.PushValue(0, 0, v);
    graph.PushValue(0, 1, 7.0);
    graph.PushValue(0, 1, -4.0);
    // Cells never written count as 0.
    EXPECT_EQ(graph.GetGroupTotal(0), 6.0);
    EXPECT_EQ(graph.GetGroupTotal(-1), 6.0);  // the current group, 0
    EXPECT_EQ(graph.GetGroupTotal(1), 3.0);
    EXPECT_EQ(graph.GetGroupTotal(5), 0.0);
    EXPECT_EQ(graph.GetMaxItemCount(), 5);
    EXPECT_EQ(graph.GetItemCount(1, FALSE), 3);
    CScale out;
    const CScale range = graph.GetDataRange(&out, FALSE);
    EXPECT_EQ(range.m_min, -4.0);
    EXPECT_EQ(range.m_max, 7.0);
    EXPECT_EQ(out.m_max, 7.0);
    // The read position is back at cell 0 after a total.
    GVGraphDynamicData* buffer = graph.GetGroup(0, FALSE)->GetBuffer();
    ASSERT_TRUE(buffer->SetReadPosition(2));
    graph.GetGroupTotal(0);
    EXPECT_EQ(buffer->GetReadPosition(), 0u);

    GVDynamicGraph empty;
    EXPECT_EQ(empty.GetGroupTotal(-1), 0.0);
    EXPECT_EQ(empty.GetMaxItemCount(), 0);
    EXPECT_TRUE(empty.GetDataRange(nullptr, FALSE).IsEmpty());
}

TEST(DynamicGraphTest, HiLoRangeTakesEveryCellsRecord)
{
    GVDynamicGraph graph;
    AddBuffer(graph, 0, 2, TRUE, TRUE);
    for (double v : {3.0, 5.0, 9.0, 4.0})
        graph.PushValue(0, 0, v);
    const CScale range = graph.GetDataRange(nullptr, TRUE);
    EXPECT_EQ(range.m_min, 3.0);
    EXPECT_EQ(range.m_max, 9.0);
}

TEST(DynamicGraphTest, QueriesOverAGroupWithoutABuffer)
{
    GVDynamicGraph graph;
    AddBuffer(graph, 0, 2);
    graph.GetGroup(1, TRUE);
    EXPECT_EQ(ChartExceptionCode([&] { graph.GetMaxItemCount(); }), 6);
    EXPECT_EQ(ChartExceptionCode([&] { graph.GetGroupTotal(1); }), 6);
    EXPECT_EQ(ChartExceptionCode([&] { graph.GetDataRange(nullptr, FALSE); }), 1);

    // A buffer item in a group not marked dynamic is no dynamic group for the range.
    GVDynamicGraph unmarked;
    AddBuffer(unmarked, 0, 2)->SetValue(1.0);
    unmarked.GetGroup(0, FALSE)->SetDynamic(FALSE);
    EXPECT_EQ(ChartExceptionCode([&] { unmarked.GetDataRange(nullptr, FALSE); }), 1);
}

TEST(DynamicGraphTest, TextsLiveOnTheBufferItem)
{
    GVDynamicGraph graph;
    AddBuffer(graph, 0, 4);
    graph.SetItemText(3, 0, "load");
    EXPECT_EQ(graph.GetItemAnnotation(0, 0, 1).Str(), "load");
    EXPECT_EQ(graph.GetItemAnnotation(0, 2, 1).Str(), "load");
    EXPECT_EQ(graph.GetItemAnnotation(7, 0, 1).Str(), "");
    EXPECT_EQ(ChartExceptionCode([&] { graph.ParseText("1,2"); }), 0);
    EXPECT_EQ(graph.GetGroupCount(), 1);
}

TEST(DynamicGraphTest, ADynamicGroupReadsItsBufferByIndex)
{
    GVGraph graph;
    GVGraphDynamicData* buffer = AddBuffer(graph, 0, 3);
    for (double v : {4.0, 5.0})
        buffer->SetValue(v);
    GVGraphDataList* group = graph.GetGroup(0, FALSE);
    EXPECT_EQ(group->GetItemCount(), 3);
    EXPECT_EQ(graph.GetData(1, 0), buffer);
    EXPECT_EQ(buffer->GetValue(FALSE), 5.0);
    EXPECT_EQ(graph.GetData(2, 0)->GetValue(FALSE), 0.0);
    // Beyond the buffer: the stand-by item, which holds nothing.
    GVGraphData* beyond = group->GetItem(3, TRUE);
    EXPECT_NE(beyond, buffer);
    EXPECT_TRUE(beyond->IsNull());
    EXPECT_TRUE(graph.GetData(3, 0)->IsNull());
    // Reading does not move where the next value goes; a value set through the chart is a
    // push.
    EXPECT_EQ(buffer->GetWritePosition(), 2u);
    graph.SetValue(0, 0, 6.0, FALSE);
    EXPECT_EQ(buffer->GetCellValue(2), 6.0);
    EXPECT_EQ(buffer->GetCellValue(0), 4.0);
}

TEST(DynamicGraphTest, ShiftingADynamicGroupShiftsItsBuffer)
{
    struct Case {
        const char* name;
        BOOL forward;
        std::vector<double> after;
    };
    // The buffer's sense of bForward: forward moves the cells toward cell 0.
    const Case cases[] = {
        {"forward", TRUE, {2, 3, 9}},
        {"backward", FALSE, {9, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        GVGraphDynamicData* buffer = AddBuffer(graph, 0, 3, TRUE);
        for (double v : {1.0, 2.0, 3.0})
            buffer->SetValue(v);
        ASSERT_TRUE(buffer->SetReadPosition(2));
        graph.ShiftGroup(0, 9.0, c.forward);
        std::vector<double> cells;
        for (unsigned i = 0; i < 3; ++i)
            cells.push_back(buffer->GetCellValue(i));
        EXPECT_EQ(cells, c.after);
        // Both positions start over at cell 0, so indices are cells again.
        EXPECT_EQ(buffer->GetWritePosition(), 0u);
        EXPECT_EQ(buffer->GetReadPosition(), 0u);
        EXPECT_EQ(graph.GetData(0, 0)->GetValue(FALSE), c.after[0]);
    }
    GVGraph graph;
    graph.GetGroup(0, TRUE)->SetDynamic(TRUE);
    EXPECT_EQ(ChartExceptionCode([&] { graph.ShiftGroup(0, 1.0, TRUE); }), 6);
}

TEST(DynamicGraphTest, ArchiveRoundTrip)
{
    GVDynamicGraph written;
    AddBuffer(written, 0, 3, TRUE);
    AddBuffer(written, 1, 2);
    for (double v : {1.0, 2.0, 3.0, 4.0})
        written.PushValue(0, 0, v);
    written.PushValue(0, 1, 8.0);
    written.SetItemText(0, 1, "second");

    GVDynamicGraph read;
    ArchiveRoundTrip(written, read);
    ASSERT_EQ(read.GetGroupCount(), 2);
    EXPECT_EQ(read.GetGroupTotal(0), 9.0);
    EXPECT_EQ(read.GetMaxItemCount(), 3);
    EXPECT_EQ(read.GetItemAnnotation(1, 0, 1).Str(), "second");
    EXPECT_TRUE(read.GetGroup(0, FALSE)->IsDynamic());
    EXPECT_EQ(read.GetGroup(1, FALSE)->GetBuffer()->GetCellValue(0), 8.0);
}

// A line display over a fixed data area (10, 10)-(210, 110) and a fixed Y range 0..100, so
// that a value v is drawn at y = 110 - v; the drawn points are read from the hit-test records.
struct StripChart {
    explicit StripChart(unsigned cells)
    {
        buffer = AddBuffer(graph, 0, cells, TRUE);
        auto* display = new GVGraphDisplay;
        display->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
        display->SetAxisStyleCode(GVGRAPH_AXIS_NONE);
        display->GetStyle()->m_flagWord = GVGRAPH_FLAG_FIXED_RANGE;
        display->GetStyle()->ClearFrame();
        display->SetYMinimum(0.0);
        display->SetYMaximum(100.0);
        display->SetDataArea(10, 10, 210, 110, TRUE);
        graph.AddComponent(display);
        graph.SetDoubleBuffering(FALSE);
    }
    // The (x, y) of every point drawn.
    std::vector<std::pair<int, int>> Draw()
    {
        CRecordingDC dc(300, 200);
        graph.DrawGraph(&dc, nullptr);
        std::vector<std::pair<int, int>> points;
        for (POSITION pos = graph.GetFeedbackList()->GetHeadPosition(); pos != nullptr;) {
            auto* f = static_cast<GVGraphFeedback*>(graph.GetFeedbackList()->GetNext(pos));
            POINT p{0, 0};
            f->GetPoint(&p);
            points.emplace_back(p.x, p.y);
        }
        return points;
    }

    GVDynamicGraph graph;
    GVGraphDynamicData* buffer;
};

TEST(DynamicGraphTest, ALineFromAWrappedCircularBufferShowsTheNewestValuesInOrder)
{
    using Points = std::vector<std::pair<int, int>>;
    StripChart chart(5);
    // 10 .. 80 into five cells: 60, 70, 80 overwrote the oldest three.
    for (int v = 10; v <= 80; v += 10)
        chart.graph.PushValue(0, 0, v);
    const Points first = {{10, 70}, {60, 60}, {110, 50}, {160, 40}, {210, 30}};
    EXPECT_EQ(chart.Draw(), first);
    // Drawing left the write position alone: the next value replaces the oldest one.
    chart.graph.PushValue(0, 0, 90);
    const Points second = {{10, 60}, {60, 50}, {110, 40}, {160, 30}, {210, 20}};
    EXPECT_EQ(chart.Draw(), second);
    EXPECT_EQ(chart.Draw(), second);
}

TEST(DynamicGraphTest, ALineFromABufferNotFullYetShowsItsUnwrittenCellsAsZero)
{
    using Points = std::vector<std::pair<int, int>>;
    StripChart chart(3);
    chart.graph.PushValue(0, 0, 50);
    const Points points = {{10, 60}, {110, 110}, {210, 110}};
    EXPECT_EQ(chart.Draw(), points);
}

}  // namespace
