// The chart filled from a text table: the cell reader, the header, label and plain modes,
// automatic texts, and ragged or malformed tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chart/components/GraphComponent.h"
#include "chart/data/DynamicGraph.h"
#include "chart/data/Graph.h"
#include "support/GraphTestSupport.h"

namespace {

// The chart as one line: its text of id 1, then each group as "text: items", an item as its
// value or "-" when null, with "@text" for its text of id 1.
std::string Dump(GVGraph& graph)
{
    std::string out = "title=";
    out += graph.GetGraphAnnotation(1).Str();
    for (int g = 0; g < graph.GetGroupCount(); ++g) {
        out += "; ";
        out += graph.GetGroupAnnotation(g, 1).Str();
        out += ':';
        GVGraphDataList* group = graph.GetGroup(g, FALSE);
        for (int i = 0; i < group->GetItemCount(); ++i) {
            GVGraphData* item = group->GetItem(static_cast<unsigned>(i), FALSE);
            // "%.10g" writes all of 123456789, where the default six digits would give
            // 1.23457e+08. Its longest output (sign, ten digits, point, exponent) is 17
            // characters, so it fits.
            char value[32];
            std::snprintf(value, sizeof value, "%.10g", item->GetValue(FALSE));
            out += ' ';
            // A null item prints "-" whatever GetValue returns for it, so the dump tells a missing
            // value from a stored zero.
            out += item->IsNull() ? "-" : value;
            // An item without a text gets no "@", so "1: 3 4" also asserts that group 1 carries no
            // index texts.
            if (!item->GetAnnotation(1).IsEmpty()) {
                out += '@';
                out += item->GetAnnotation(1).Str();
            }
        }
    }
    return out;
}

// Each row makes one call from a given position and checks all four results: the code, the cell
// text, the new position and the value.
TEST(GraphTextImportTest, ReadTextCell)
{
    struct Case {
        const char* name;
        const char* text;
        int pos;
        int result;
        const char* cell;
        // Shows who consumes a separator: "a,b" ends at 2, past the comma, while "a|b" ends at 1,
        // so that the next call sees the bar and reports the row end.
        int posAfter;
        double value;  // for a value cell
    };
    // A leading number wins over a date: "2001/08/20" is 2001 and "18:00" is 18. Only text that
    // does not start as a number is tried as a date, giving a day count with the time as its
    // fraction, so 18:00 adds 0.75 to 37123. A row separator takes one directly following LF with
    // it, which makes LF LF one separator but LF CR two.
    const Case cases[] = {
        {"number", "12", 0, GVGraph::kValueCell, "12", 2, 12},
        {"number with a tail", "12abc", 0, GVGraph::kValueCell, "12abc", 5, 12},
        {"slashed date is its year", "2001/08/20", 0, GVGraph::kValueCell, "2001/08/20", 10, 2001},
        {"nine digits keep every digit", "123456789", 0, GVGraph::kValueCell, "123456789", 9, 123456789},
        {"blank before the number", " -7.5e1", 0, GVGraph::kValueCell, " -7.5e1", 7, -75},
        {"date", "Aug 20 2001", 0, GVGraph::kValueCell, "Aug 20 2001", 11, 37123},
        {"date and time", "August 20 2001 18:00", 0, GVGraph::kValueCell, "August 20 2001 18:00", 20, 37123.75},
        {"time is its hour", "18:00", 0, GVGraph::kValueCell, "18:00", 5, 18},
        {"text", "North", 0, GVGraph::kTextCell, "North", 5, 0},
        // words that a number scan could take for infinities or NaN
        {"inf is a word", "Info", 0, GVGraph::kTextCell, "Info", 4, 0},
        {"nan is a word", "nan", 0, GVGraph::kTextCell, "nan", 3, 0},
        {"too large for a double", "1e999", 0, GVGraph::kTextCell, "1e999", 5, 0},
        {"comma ends the cell and is used up", "a,b", 0, GVGraph::kTextCell, "a", 2, 0},
        {"tab ends the cell and is used up", "4\t5", 0, GVGraph::kValueCell, "4", 2, 4},
        {"row separator ends the cell and stays", "a|b", 0, GVGraph::kTextCell, "a", 1, 0},
        {"from the middle", "a,bc,d", 2, GVGraph::kTextCell, "bc", 5, 0},
        {"comma without a cell", ",x", 0, GVGraph::kEmptyCell, "", 1, 0},
        {"tab without a cell", "\tx", 0, GVGraph::kEmptyCell, "", 1, 0},
        {"CR LF is one", "\r\nx", 0, GVGraph::kRowEnd, "", 2, 0},
        {"LF LF is one", "\n\nx", 0, GVGraph::kRowEnd, "", 2, 0},
        {"bar LF is one", "|\nx", 0, GVGraph::kRowEnd, "", 2, 0},
        {"CR CR is two", "\r\rx", 0, GVGraph::kRowEnd, "", 1, 0},
        {"LF CR is two", "\n\rx", 0, GVGraph::kRowEnd, "", 1, 0},
        {"end", "", 0, GVGraph::kTextEnd, "", 0, 0},
        {"end after cells", "a,", 2, GVGraph::kTextEnd, "", 2, 0},
        // a position outside the text reads nothing
        {"negative position", "a", -1, GVGraph::kTextEnd, "", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand so that the rows expecting "" prove the reader empties the cell even
        // when it finds none.
        CString cell("stale");
        int pos = c.pos;
        // No row expects -1 as its value, so a write to the value by any result other than
        // kValueCell shows up below.
        double value = -1.0;
        EXPECT_EQ(GVGraph::ReadTextCell(c.text, cell, pos, &value), c.result);
        EXPECT_EQ(cell.Str(), c.cell);
        EXPECT_EQ(pos, c.posAfter);
        if (c.result == GVGraph::kValueCell)
            EXPECT_DOUBLE_EQ(value, c.value);
        else
            EXPECT_EQ(value, -1.0);
    }
    CString cell;
    int pos = 0;
    EXPECT_EQ(GVGraph::ReadTextCell(nullptr, cell, pos, nullptr), GVGraph::kTextEnd);
    // The value pointer is optional. The position is reused as well: had the call with a null text
    // moved it past 0, this one would start at the end of "3" and return kTextEnd.
    EXPECT_EQ(GVGraph::ReadTextCell("3", cell, pos, nullptr), GVGraph::kValueCell);
}

// The first cell picks the mode. A number, or an empty first line, makes a plain table whose
// groups are named 0, 1, 2 and whose indexes are named A, B, C. A word or an empty corner makes a
// header: the corner is the title, the other cells name the indexes, and each later row starts
// with its group's label.
TEST(GraphTextImportTest, Tables)
{
    struct Case {
        const char* name;
        const char* text;
        const char* chart;
    };
    // Index texts sit on the items of group 0 alone, which is why South shows "3 4" without
    // "@Jan". In "1\n\n\n2" the first two LF are one separator and the third ends an empty row, so
    // the 2 lands in group 2. Words and empty cells among the data become null items that keep
    // their index, while a trailing separator adds neither an item nor a group.
    const Case cases[] = {
        {"plain table", "1,2|3,4", "title=; 0: 1@A 2@B; 1: 3 4"},
        {"header and labels", "Title,Jan,Feb\nNorth,1,2\nSouth,3,4", "title=Title; North: 1@Jan 2@Feb; South: 3 4"},
        {"CR LF rows", "1,2\r\n3,4\r\n", "title=; 0: 1@A 2@B; 1: 3 4"},
        {"LF LF is one row separator", "1,2\n\n3,4", "title=; 0: 1@A 2@B; 1: 3 4"},
        {"three LF make an empty row", "1\n\n\n2", "title=; 0: 1@A; 1:; 2: 2"},
        {"tabs", "Title\tJan\nNorth\t5", "title=Title; North: 5@Jan"},
        // the corner is empty, so is the header of index 0; 5 names index 1
        {"two commas and a 5", ",,5", "title=; : - -@5"},
        {"empty text", "", "title="},
        {"empty first line is group 0", "\n1,2", "title=; 0: -@A -@B; 1: 1 2"},
        {"text and empty cells of a plain table", "1,x,,4", "title=; 0: 1@A -@B -@C 4@D"},
        {"empty data cell under a header", "T,a,b\nN,,2", "title=T; N: -@a 2@b"},
        {"row without a label", "T,a\n,5", "title=T; : 5@a"},
        {"label only", "T,a\nN", "title=T; N: -@a"},
        {"header only", "Title,Jan", "title=Title; : -@Jan"},
        {"title only", "Title", "title=Title"},
        {"numbers in the header", "T,2001,2002\nN,1,2", "title=T; N: 1@2001 2@2002"},
        {"date cells", "T,a\nN,Aug 20 2001", "title=T; N: 37123@a"},
        {"nine digits", "123456789", "title=; 0: 123456789@A"},
        {"ragged rows", "1,2,3|4|5,6", "title=; 0: 1@A 2@B 3@C; 1: 4; 2: 5 6"},
        {"ragged rows under a header", "T,a\nN,1,2,3\nS", "title=T; N: 1@a 2 3; S:"},
        {"trailing row separator", "1,2\n", "title=; 0: 1@A 2@B"},
        {"trailing cell separator", "1,2,", "title=; 0: 1@A 2@B"},
        {"word that reads like NaN", "nan,1", "title=nan; : -@1"},
        {"only separators", ",\n,|", "title="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        graph.ParseText(c.text);
        EXPECT_EQ(Dump(graph), c.chart);
        // Holds for the rows that create no group too: parsing even an empty text clears the flag.
        EXPECT_FALSE(graph.m_empty);
    }
}

// The texts are base 26 numbers with A as the digit 0, so Z is followed by BA, not AA. Index 675
// is 25 * 26 + 25, hence ZZ, and 700 is 676 + 0 * 26 + 24, hence BAY.
TEST(GraphTextImportTest, AutomaticIndexTexts)
{
    // Builds "0,1,...,700", where each cell's value equals its index, so one number checks both
    // the text and the value of an item.
    std::string row = "0";
    for (int i = 1; i <= 700; ++i) {
        row += ',';
        row += std::to_string(i);
    }
    GVGraph graph;
    graph.ParseText(row.c_str());
    struct Case {
        int index;
        const char* text;
    };
    const Case cases[] = {{0, "A"},   {1, "B"},    {25, "Z"},    {26, "BA"},
                          {27, "BB"}, {675, "ZZ"}, {676, "BAA"}, {700, "BAY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(graph.GetItemAnnotation(0, c.index, 1).Str(), c.text);
        // The argument order differs between the two calls: GetData takes the index before the
        // group, GetItemAnnotation the group before the index.
        EXPECT_EQ(graph.GetData(c.index, 0)->GetValue(FALSE), c.index);
    }
    // Every index gets its text on group 0, also beyond that group's own items.
    graph.ParseText("1\n1,2,3");
    // The chart already held values, so the second parse starts it over and none of the 701
    // earlier items remains. B and C stand on null items made to carry the texts.
    EXPECT_EQ(Dump(graph), "title=; 0: 1@A -@B -@C; 1: 1 2 3");
}

TEST(GraphTextImportTest, OverLongCells)
{
    const std::string longText(100000, 'x');
    std::string longNumber(5001, '0');  // beyond a double: a word
    longNumber[0] = '7';
    // The leading 1 keeps the table plain, so both long cells are data and end as null items, and
    // the 2 after them must still reach group 1.
    std::string table = "1,";
    table.append(longText).append(",").append(longNumber).append("|2");
    GVGraph graph;
    graph.ParseText(table.c_str());
    EXPECT_EQ(Dump(graph), "title=; 0: 1@A -@B -@C; 1: 2");
    // Now the long text is the corner cell and becomes the title, where losing even one character
    // would show.
    table = longText;
    table += ",a\nN,1";
    graph.ParseText(table.c_str());
    EXPECT_EQ(graph.GetGraphAnnotation(1).Str(), longText);
    // The short header cell after the long one shows that reading resumed at the right place.
    EXPECT_EQ(graph.GetItemAnnotation(0, 0, 1).Str(), "a");
}

// Whether the chart holds values decides if ParseText clears it first; components, texts and
// groups alone do not cause that.
TEST(GraphTextImportTest, WhatTheChartKeeps)
{
    constexpr COLORREF kOwnColour = RGB(1, 2, 3);
    struct Case {
        const char* name;
        bool values;  // the chart held values before
        int componentsAfter;
        int groupsAfter;
        const char* chart;
    };
    // Before: a component, the chart text "old" and group 2 named "stale", with a line colour
    // of its own.
    const Case cases[] = {
        {"a chart with values starts over", true, 0, 1, "title=; 0: 5@A"},
        // Nothing is cleared: the rows read go into the groups it has, which keep their
        // styles; the automatic texts name every group.
        {"a chart without values keeps its components, texts and groups", false, 1, 3, "title=old; 0: 5@A; 1:; 2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        // The chart owns the component from here on, so the test does not delete it.
        graph.AddComponent(new GVGraphComponent);
        graph.SetGraphAnnotation("old", 1);
        // Naming group 2 brings groups 0 to 2 into being without giving the chart a value, which
        // is why the second case ends with three groups.
        graph.SetGroupText(2, "stale", TRUE);
        graph.GetGroup(2, FALSE)->GetStyle()->m_lineColor = kOwnColour;
        if (c.values)
            graph.SetValue(0, 0, 1.0, FALSE);
        // One plain cell: it fills group 0 and brings no title, so "old" survives where nothing
        // was cleared, while "stale" is replaced by the automatic "2".
        graph.ParseText("5");
        EXPECT_EQ(graph.GetComponentList()->GetCount(), c.componentsAfter);
        // Must hold before the style check below, which reads group 2. On failure it leaves the
        // whole test, so later cases do not run.
        ASSERT_EQ(graph.GetGroupCount(), c.groupsAfter);
        EXPECT_EQ(Dump(graph), c.chart);
        // After starting over only group 0 exists, so there is no group 2 whose colour could be
        // compared.
        if (c.groupsAfter > 2) {
            EXPECT_EQ(graph.GetGroup(2, FALSE)->GetStyle()->m_lineColor, kOwnColour);
        }
    }
}

TEST(GraphTextImportTest, ADynamicChartTakesNoText)
{
    GVDynamicGraph graph;
    EXPECT_EQ(ChartExceptionCode([&] { graph.ParseText("1,2"); }), 0);
    EXPECT_EQ(graph.GetGroupCount(), 0);
    // Unlike GVGraph, where any parsed text clears this flag, the dynamic chart is left exactly as
    // empty as it was before the call.
    EXPECT_TRUE(graph.m_empty);
}

}  // namespace
