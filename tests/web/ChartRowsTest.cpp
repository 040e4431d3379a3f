#include "web/ChartRows.h"

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "core/Archive.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record list of n polls, newest first, as the WMI reader writes it: poll p (0 the oldest)
// has the time 2024-01-01 00:pp:00 and the values p*10+1, p*10+2.
std::string Records(int polls)
{
    std::string text;
    for (int p = polls - 1; p >= 0; --p) {
        char line[64];
        std::snprintf(line, sizeof line, "202401010%d%02d00.000000+540,%d,%d\n", p / 60, p % 60, p * 10 + 1,
                      p * 10 + 2);
        text += line;
    }
    return text;
}

RowList Rows(const std::string& text) { return SplitText(CString(text), "\n"); }

// The values of series s from index 0 on; "-" for a null item.
std::string Series(GVGraph& graph, int s)
{
    std::string out;
    const int count = graph.GetItemCount(s, FALSE);
    for (int x = 0; x < count; ++x) {
        GVGraphData* item = graph.GetData(x, s);
        out += (out.empty() ? "" : " ") +
               (item->IsNull() ? std::string("-") : std::to_string(static_cast<int>(item->GetValue())));
    }
    return out;
}

TEST(ChartRows, PlotsTheOldestRowsFirstAndNeverTheNewest)
{
    struct Case {
        const char* name;
        int polls;
        int maxRows;
        const char* series0;
        const char* firstLabel;  // the label at index 1
        const char* lastLabel;   // the label at the last index
    };
    const Case cases[] = {
        // Index 0 is the record list's trailing empty row; then the nineteen oldest polls.
        {"twenty of twenty", 20, 20, "- 1 11 21 31 41 51 61 71 81 91 101 111 121 131 141 151 161 171 181",
         "2024/1/1\n 00:00:00", "2024/1/1\n 00:18:00"},
        {"forty fetched, twenty plotted", 40, 20, "- 1 11 21 31 41 51 61 71 81 91 101 111 121 131 141 151 161 171 181",
         "2024/1/1\n 00:00:00", "2024/1/1\n 00:18:00"},
        {"more rows allowed than fetched", 3, 20, "- 1 11", "2024/1/1\n 00:00:00", "2024/1/1\n 00:01:00"},
        {"two rows allowed", 5, 2, "- 1", "2024/1/1\n 00:00:00", "2024/1/1\n 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        PlotRows(graph, Rows(Records(c.polls)), Rows("in\nout\n"), {3, c.maxRows, false});
        EXPECT_EQ(Series(graph, 0), c.series0);
        EXPECT_EQ(graph.GetGroupCount(), 2);
        const int last = graph.GetItemCount(0, FALSE) - 1;
        EXPECT_STREQ(graph.GetData(1, 0)->GetAnnotation(1).GetString(), c.firstLabel);
        EXPECT_STREQ(graph.GetData(last, 0)->GetAnnotation(1).GetString(), c.lastLabel);
        // The labels sit on series 0 only.
        EXPECT_STREQ(graph.GetData(1, 1)->GetAnnotation(1).GetString(), "");
    }
}

TEST(ChartRows, SeriesTextsComeFromTheNewestPlottedRow)
{
    struct Case {
        const char* name;
        int sizeCode;
        const char* variables;
        const char* records;
        const char* text0;
        const char* text1;
        const char* text2;
    };
    const Case cases[] = {
        {"size 3 shows the value rounded", 3, "in\nout\nerr\n", "t3,9,9,9\nt2,7.6,1000000,-2.5\nt1,1,2,3\n", "in::8",
         "out::1000000", "err::-2"},
        {"size 4 too", 4, "in\nout\nerr\n", "t2,0,0,0\nt1,1,2,3\n", "in::1", "out::2", "err::3"},
        {"size 1 shows the bare name", 1, "in\nout\nerr\n", "t3,9,9,9\nt2,7.6,5,6\nt1,1,2,3\n", "in", "out", "err"},
        {"size 2 too", 2, "in\nout\nerr\n", "t2,0,0,0\nt1,1,2,3\n", "in", "out", "err"},
        // More value fields than names: the extra series have an empty name.
        {"fewer names than values", 3, "in\n", "t2,0,0,0\nt1,1,2,3\n", "in::1", "::2", "::3"},
        {"no names at all", 1, "\n", "t2,0,0,0\nt1,1,2,3\n", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        PlotRows(graph, Rows(c.records), Rows(c.variables), {c.sizeCode, 20, false});
        EXPECT_STREQ(graph.GetGroupAnnotation(0, 1).GetString(), c.text0);
        EXPECT_STREQ(graph.GetGroupAnnotation(1, 1).GetString(), c.text1);
        EXPECT_STREQ(graph.GetGroupAnnotation(2, 1).GetString(), c.text2);
    }
}

TEST(ChartRows, LargestValueIsTruncatedAndNeverBelowZero)
{
    struct Case {
        const char* name;
        const char* records;
        int largest;
    };
    const Case cases[] = {
        {"12.7 gives 12", "new,0\nt2,12.7\nt1,3\n", 12},
        {"all negative gives 0", "new,0\nt2,-5\nt1,-0.5\n", 0},
        {"the newest row does not count", "new,99\nt1,3\n", 3},
        {"any series counts", "new,0,0\nt1,3,40.9\n", 40},
        {"no rows to plot", "new,99\n", 0},
        // Empty and non-numeric fields read as 0.
        {"empty and text fields", "new,0\nt2,,abc\nt1,2x\n", 2},
        // Past the int range the value saturates instead of overflowing.
        {"huge value", "new,0\nt1,1e300\n", 2147483647},
        // A value no axis can show leaves its item null and counts for nothing.
        {"inf and nan", "new,0\nt2,inf,nan\nt1,4,-inf\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        EXPECT_EQ(PlotRows(graph, Rows(c.records), Rows("a\nb\n"), {3, 20, false}), c.largest);
    }
}

TEST(ChartRows, NonFiniteFieldsLeaveTheirItemsNull)
{
    GVGraph graph;
    PlotRows(graph, Rows("new,0,0\nt2,inf,nan\nt1,4,-inf\n"), Rows("a\nb\n"), {3, 20, false});
    EXPECT_EQ(Series(graph, 0), "- 4 -");
    EXPECT_EQ(Series(graph, 1), "- - -");
}

TEST(ChartRows, ItemStyles)
{
    struct Case {
        const char* name;
        bool errorMode;
        int series;
        COLORREF color;
    };
    const Case cases[] = {
        {"first series", false, 0, 0x0000FF},
        {"third series", false, 2, 0xFF0000},
        {"series 31 takes the colour of series 1", false, 31, 0x00FF00},
        {"error mode paints white", true, 2, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        // The upper half of an item's type word (where a display keeps its codes) is kept.
        GVGraphStyle* before = graph.GetDataCreate(1, c.series)->GetStyle();
        before->m_typeWord = 0;
        before->SetAxisStyleCode(0x12);
        before->SetGraphStyleCode(0x34);
        std::string row = "t1";
        for (int s = 0; s <= c.series; ++s)
            row += ",5";
        PlotRows(graph, Rows("new\n" + row + "\n"), Rows("\n"), {3, 20, c.errorMode});
        GVGraphData* item = graph.GetData(1, c.series);
        ASSERT_FALSE(item->IsNull());
        const GVGraphStyle* style = item->GetStyle();
        EXPECT_STREQ(style->m_name.GetString(), "CIRCLE");
        EXPECT_EQ(style->AxisStyleCode(), 0x12);
        EXPECT_EQ(style->GraphStyleCode(), 0x34);
        EXPECT_EQ(style->ShapeCode(), GVShape::kNamedWigets);
        EXPECT_EQ(style->FillKind(), GVFill::kItemSolid);
        EXPECT_EQ(style->LineKind(), GVLineKind::kLineColor);
        EXPECT_EQ(style->m_lineColor, c.color);
        EXPECT_EQ(style->m_fillColor, c.color);
        EXPECT_EQ(style->m_sizeX, 0.7);
        EXPECT_EQ(style->m_sizeY, 0.7);
        EXPECT_EQ(style->m_lineWidth, 1);
        EXPECT_TRUE(style->HasFlag(GVGRAPH_FLAG_USER_SIZES));
    }
}

TEST(ChartRows, ErrorImageRowsPlotNothing)
{
    // The error image's record list: only the trailing empty row is visited.
    GVGraph graph;
    EXPECT_EQ(PlotRows(graph, Rows(",,\n"), Rows("\n"), {1, 2, true}), 0);
    EXPECT_EQ(graph.GetGroupCount(), 0);
    EXPECT_EQ(graph.GetMaxItemCount(), 0);
}

TEST(ChartRows, ErrorModeSetsNoLabels)
{
    GVGraph graph;
    PlotRows(graph, Rows("t3,1\n20240101000100.000000+000,1\n"), Rows("a\n"), {3, 20, true});
    EXPECT_STREQ(graph.GetData(1, 0)->GetAnnotation(1).GetString(), "");
}

// Everything the chart holds of its data, as its archive stores it: groups, items, values,
// ranges, styles and every annotation in order.
std::vector<unsigned char> Archived(GVGraph& graph)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        graph.Serialize(ar);
    }
    const auto* bytes = static_cast<const unsigned char*>(file.GetBuffer());
    return {bytes, bytes + file.GetLength()};
}

TEST(ChartRows, ReplottedChartHoldsWhatAFreshChartHolds)
{
    struct Case {
        const char* name;
        const char* before;  // the records plotted first
        const char* after;   // then these, over them
        int maxRows;
        bool errorMode;  // of the second plot
    };
    const Case cases[] = {
        {"same shape, other values and times", "new,0,0\nt3,1,2\nt2,3,4\nt1,5,6\n",
         "new,0,0\nu3,7,8\nu2,9,10\nu1,11,12\n", 20, false},
        // The row without values keeps the shape but must lose the label it had.
        {"a row without values where there were some", "new,0\nt3,1\nt2,3\nt1,5\n", "new,0\nu3,7\nu2\nu1,11\n", 20,
         false},
        {"a row with values where there were none", "new,0\nt3,1\nt2\nt1,5\n", "new,0\nu3,7\nu2,9\nu1,11\n", 20, false},
        // Shorter rows leave gaps of null items in the later groups.
        {"gaps move within the shape", "new,0,0\nt3,1,2\nt2,3\nt1,5,6\n", "new,0,0\nu3,7,8\nu2,9,10\nu1,11\n", 20,
         false},
        {"null values", "new,0,0\nt3,1,nan\nt2,inf,4\nt1,5,6\n", "new,0,0\nu3,7,8\nu2,9,nan\nu1,-inf,12\n", 20, false},
        {"fewer rows plotted than fetched", "new,0\nt3,1\nt2,3\nt1,5\n", "new,0\nu3,7\nu2,9\nu1,11\n", 3, false},
        {"error mode after a chart", "new,0\nt3,1\nt2,3\n", "new,0\nu3,7\nu2,9\n", 20, true},
        {"another shape", "new,0,0\nt3,1,2\nt2,3,4\n", "new,0\nu3,7\nu2,9\nu1,11\n", 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowList before = Rows(c.before);
        const RowList after = Rows(c.after);
        const RowList names = Rows("in\nout\n");
        GVGraph fresh;
        const int freshLargest = PlotRows(fresh, after, names, {3, c.maxRows, c.errorMode});

        GVGraph reused;
        ReplotRows(reused, before, names, {3, c.maxRows, false});
        EXPECT_EQ(ReplotRows(reused, after, names, {3, c.maxRows, c.errorMode}), freshLargest);
        EXPECT_EQ(Archived(reused), Archived(fresh));
    }
}

}  // namespace
