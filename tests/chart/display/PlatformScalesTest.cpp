// The platform, stage and horizontal scales on the recording device: which labels they draw,
// how they shrink the data area in their hidden pass, where their lines run, and the scale
// objects they keep; and whole horizontal charts on the raster device.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chart/components/ColorCode.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphDataList.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/IndexScale.h"
#include "support/ChartPicture.h"
#include "support/GraphTestSupport.h"
#include "support/TextChart.h"

namespace {

// A 400 x 300 chart with one display of the codes over four indices of two groups ("A" below
// "B" on average), its Y range fixed to low..high, in the 12-pixel test font.
struct ScaleChart {
    ScaleChart(int graphStyle, int axisStyle, int flags = 0, double low = 0, double high = 100)
    {
        display = AddTestDisplay(chart.graph, graphStyle, axisStyle, flags, low, high);
        for (int i = 0; i < 4; ++i) {
            chart.graph.SetValue(i, 0, 10 + i, FALSE);
            chart.graph.SetValue(i, 1, 50 + i, FALSE);
            chart.graph.SetItemText(i, 0, ("p" + std::to_string(i)).c_str());
        }
        chart.graph.SetGroupText(0, "A", TRUE);
        chart.graph.SetGroupText(1, "B", TRUE);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        // Value labels come padded with blanks.
        for (const auto* r : chart.Texts())
            for (std::string t : r->texts) {
                t.erase(0, t.find_first_not_of(' '));
                t.erase(t.find_last_not_of(' ') + 1);
                out.push_back(t);
            }
        return out;
    }
    std::string Joined() const
    {
        std::string out;
        for (const std::string& t : Texts())
            out += "[" + t + "]";
        return out;
    }
    bool Shows(const std::string& text) const
    {
        const auto texts = Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The data area this display has without scales.
    RECT BareArea()
    {
        const int flags = display->GetStyle()->m_flagWord;
        display->GetStyle()->SetFlag(GVGRAPH_FLAG_NO_AXES, true);
        chart.Draw();
        display->GetStyle()->m_flagWord = flags;
        return display->GetDataArea();
    }
    const char* ClassOf(GVGraphLabelBlock* block) const
    {
        return block != nullptr ? block->GetRuntimeClass()->m_lpszClassName : "none";
    }

    TextChart chart;
    GVGraphDisplay* display = nullptr;
};

TEST(PlatformScales, LayoutShrinksTheDataArea)
{
    enum Side { kLeft, kRight };
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        Side valueSide;  // the edge the value labels take room from
    };
    const Case cases[] = {
        {"3D bars on Automatic", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_AUTOMATIC, kLeft},
        {"platform south-east", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SE, kRight},
        {"platform south-west", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SW, kLeft},
        {"stage south-east", GVGRAPH_STYLE_ROOFTOP, GVGRAPH_AXIS_STAGE_SE, kRight},
        {"stage south-west", GVGRAPH_STYLE_RIBBON, GVGRAPH_AXIS_STAGE_SW, kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleChart chart(c.graphStyle, c.axisStyle);
        const RECT bare = chart.BareArea();
        chart.chart.Draw();
        const RECT area = chart.display->GetDataArea();
        // The group row takes room under the area, the value labels beside it.
        EXPECT_LT(area.bottom, bare.bottom);
        if (c.valueSide == kLeft)
            EXPECT_GT(area.left, bare.left);
        else
            EXPECT_LT(area.right, bare.right);
        // Group labels in the order the blocks are drawn (larger average first), index labels
        // and value labels.
        const auto texts = chart.Texts();
        const auto b = std::find(texts.begin(), texts.end(), "B");
        const auto a = std::find(texts.begin(), texts.end(), "A");
        EXPECT_TRUE(b != texts.end() && a != texts.end() && b < a) << chart.chart.Dump();
        for (const char* text : {"p0", "p3", "0", "100"})
            EXPECT_TRUE(chart.Shows(text)) << text << " among " << chart.Joined();
        EXPECT_EQ(chart.ClassOf(chart.display->GetXScale()), std::string("GVGraphLabelBlock"));
        EXPECT_EQ(chart.ClassOf(chart.display->GetLabelBlock()), std::string("GVGraphLabelBlock"));
        EXPECT_EQ(chart.ClassOf(chart.display->GetYScale()), std::string("GVGDecimalScale"));
        // Both passes leave the chart's clip stack as they found it.
        EXPECT_EQ(chart.chart.graph.GetClipDepth(), 0);
    }
}

TEST(PlatformScales, FlagsLeaveOutRowsAndKeepTheArea)
{
    struct Case {
        const char* name;
        int flags;
        std::vector<const char*> shown, hidden;
        bool areaKept;
    };
    const Case cases[] = {
        {"a fixed data area is not shrunk", GVGRAPH_FLAG_FIXED_DATA_AREA, {"A", "p0", "100"}, {}, true},
        {"no group row", GVGRAPH_FLAG_NO_GROUP_SCALE, {"p0", "100"}, {"A", "B"}, false},
        {"no index row", GVGRAPH_FLAG_NO_X_SCALE, {"A", "100"}, {"p0", "p3"}, false},
        {"no value scale", GVGRAPH_FLAG_NO_Y_SCALE, {"A", "p0"}, {"100"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleChart chart(GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SW);
        if (c.flags & GVGRAPH_FLAG_FIXED_DATA_AREA)
            chart.display->SetDataArea(20, 20, 380, 280, TRUE);
        chart.display->GetStyle()->SetFlag(c.flags, true);
        chart.chart.Draw();
        for (const char* text : c.shown)
            EXPECT_TRUE(chart.Shows(text)) << text << " among " << chart.Joined();
        for (const char* text : c.hidden)
            EXPECT_FALSE(chart.Shows(text)) << text;
        if (c.areaKept) {
            const RECT area = chart.display->GetDataArea();
            EXPECT_EQ(area.left, 20);
            EXPECT_EQ(area.top, 20);
            EXPECT_EQ(area.right, 380);
            EXPECT_EQ(area.bottom, 280);
        }
    }
}

TEST(PlatformScales, DataBelowZeroEndsTheScalesQuietly)
{
    ScaleChart chart(GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SW, 0, -10, 100);
    chart.chart.Draw();
    EXPECT_TRUE(chart.Texts().empty()) << chart.chart.Dump();
    EXPECT_EQ(chart.chart.graph.GetClipDepth(), 0);
    // The drawer turned the display into bars for the next draw.
    EXPECT_EQ(chart.display->GetGraphStyleCode(), GVGRAPH_STYLE_VBAR);
}

TEST(PlatformScales, GroupRowTexts)
{
    struct Case {
        const char* name;
        int flags;
        bool kept;
    };
    const Case cases[] = {
        {"in data order and not modified: the caller's texts stay", GVGRAPH_FLAG_DATA_ORDER, true},
        {"sorted by average: the texts are made anew", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleChart chart(GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SW, c.flags);
        chart.chart.Draw();
        GVGraphLabelBlock* row = chart.display->GetXScale();
        ASSERT_NE(row, nullptr);
        row->SetLabelText("first", 0, chart.chart.graph.GetAnnotationId());
        chart.chart.Draw();
        EXPECT_EQ(chart.Shows("first"), c.kept) << chart.chart.Dump();
    }
}

TEST(PlatformScales, AHiddenGroupKeepsItsPlaceInTheGroupRowWithAnEmptyLabel)
{
    // Three groups, the middle one hidden, in data order and sorted by average (where it
    // stands first, before "C" of 31.5 and "A" of 11.5): the row keeps a place for each
    // group, the hidden one's label empty, and the others stand where they stand with every
    // group shown. Nothing is reported: the row once failed at the hidden group, and with it
    // the chart.
    struct Order {
        const char* name;
        int flags;
        std::vector<std::string> whole;
        std::vector<std::string> hidden;
    };
    const Order orders[] = {
        {"data order", GVGRAPH_FLAG_DATA_ORDER, {"A", "B", "C"}, {"A", "", "C"}},
        {"sorted by average", 0, {"B", "C", "A"}, {"", "C", "A"}},
    };
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
    };
    const Case cases[] = {
        {"3D bars on Automatic", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_AUTOMATIC},
        {"rooftop on Automatic", GVGRAPH_STYLE_ROOFTOP, GVGRAPH_AXIS_AUTOMATIC},
        {"ribbon on Automatic", GVGRAPH_STYLE_RIBBON, GVGRAPH_AXIS_AUTOMATIC},
        {"platform south-east", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SE},
        {"platform south-west", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SW},
        {"stage south-east", GVGRAPH_STYLE_ROOFTOP, GVGRAPH_AXIS_STAGE_SE},
        {"stage south-west", GVGRAPH_STYLE_RIBBON, GVGRAPH_AXIS_STAGE_SW},
        {"bars on a platform", GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_PLATFORM_SW},
    };
    // Where each text of the chart was drawn, and the texts of the group row's labels.
    // and the corners of the polygons filled in each brush colour (one colour a group).
    struct Drawn {
        std::map<std::string, std::pair<int, int>> at;
        std::vector<std::string> row;
        std::map<COLORREF, std::vector<std::vector<int>>> blocks;
    };
    const auto draw = [](const Case& c, const Order& order, bool hide) {
        ScaleChart chart(c.graphStyle, c.axisStyle, order.flags);
        for (int i = 0; i < 4; ++i)
            chart.chart.graph.SetValue(i, 2, 30 + i, FALSE);
        chart.chart.graph.SetGroupText(2, "C", TRUE);
        if (hide)
            chart.chart.graph.GetGroup(1, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        chart.chart.Draw();
        Drawn out;
        for (const auto* r : chart.chart.Texts())
            if (!r->texts.empty() && r->ints.size() >= 2)
                out.at[r->texts.front()] = {r->ints[0], r->ints[1]};
        for (const auto* r : chart.chart.dc.GetLog().Find("Polygon"))
            out.blocks[r->state.brush.color].push_back(r->ints);
        if (GVGraphLabelBlock* row = chart.display->GetXScale())
            for (int k = 0; k < row->GetLabelCount(); ++k)
                out.row.push_back(row->GetLabel(k)->GetAnnotation(chart.chart.graph.GetAnnotationId()).Str());
        return out;
    };
    for (const Order& order : orders)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + order.name);
            ReportedMessages reported;
            const Drawn whole = draw(c, order, false);
            const Drawn hidden = draw(c, order, true);
            EXPECT_EQ(ReportedMessages::Messages(), std::vector<std::string>{});
            EXPECT_EQ(whole.row, order.whole);
            EXPECT_EQ(hidden.row, order.hidden);
            EXPECT_FALSE(hidden.at.contains("B"));
            EXPECT_FALSE(hidden.blocks.contains(ColorCodeColor(1)));
            for (int group : {0, 2}) {
                SCOPED_TRACE(group);
                const COLORREF colour = ColorCodeColor(group);
                EXPECT_TRUE(whole.blocks.contains(colour));
                if (whole.blocks.contains(colour)) {
                    EXPECT_EQ(hidden.blocks.contains(colour) ? hidden.blocks.at(colour)
                                                             : std::vector<std::vector<int>>{},
                              whole.blocks.at(colour));
                }
            }
            for (const char* text : {"A", "C", "p0", "p3"}) {
                SCOPED_TRACE(text);
                EXPECT_TRUE(whole.at.contains(text));
                EXPECT_TRUE(hidden.at.contains(text));
                if (whole.at.contains(text) && hidden.at.contains(text)) {
                    EXPECT_EQ(hidden.at.at(text), whole.at.at(text));
                }
            }
        }
}

TEST(PlatformScales, ARowWithoutLabelsTakesItsTexts)
{
    // An index row of the caller's without labels has no texts to keep: it takes the index
    // texts even when the display's data did not change since the last draw.
    ScaleChart chart(GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SW);
    chart.chart.Draw();
    ASSERT_TRUE(chart.Shows("p0")) << chart.chart.Dump();
    chart.display->SetLabelBlock(new GVGraphLabelBlock);
    chart.chart.Draw();
    EXPECT_TRUE(chart.Shows("p0")) << chart.Joined();
    EXPECT_TRUE(chart.Shows("p3")) << chart.Joined();
}

TEST(PlatformScales, ScalesOfTheWrongClassAreReplaced)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        const char* x;
        const char* y;
    };
    const Case cases[] = {
        {"platform", GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SW, "GVGraphLabelBlock", "GVGDecimalScale"},
        {"horizontal", GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_HORIZONTAL, "GVGIndexScale", "GVGDecimalScale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleChart chart(c.graphStyle, c.axisStyle);
        chart.chart.Draw();
        // Scales of another kind, as another layout or the caller may have left them.
        chart.display->SetXScale(new GVGDecimalScale);
        chart.display->SetYScale(new GVGraphLabelBlock);
        chart.chart.Draw();
        EXPECT_EQ(chart.ClassOf(chart.display->GetXScale()), std::string(c.x));
        EXPECT_EQ(chart.ClassOf(chart.display->GetYScale()), std::string(c.y));
        EXPECT_TRUE(chart.Shows("p0"));
    }
}

TEST(HorizontalScales, Layout)
{
    struct Case {
        const char* name;
        int graphStyle;
        int axisStyle;
        int depth;  // of the 3D styles
        std::vector<const char*> shown, hidden;
    };
    const Case cases[] = {
        {"horizontal bars on Automatic", GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_AUTOMATIC, 0, {"p0", "p3", "0", "100"}, {}},
        {"horizontal axes", GVGRAPH_STYLE_STACKED_HBAR, GVGRAPH_AXIS_HORIZONTAL, 0, {"p0", "100"}, {}},
        {"3D horizontal bars: lines short of the depth",
         GVGRAPH_STYLE_HBAR_3D,
         GVGRAPH_AXIS_AUTOMATIC,
         10,
         {"p0", "100"},
         {}},
        {"classic 3D (Y,X) axes", GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_CLASSIC_3D_YX, 10, {"p0", "100"}, {}},
        {"percent strata: 0 to 100 in steps of 5",
         GVGRAPH_STYLE_STRATA_HBAR_PERCENT,
         GVGRAPH_AXIS_AUTOMATIC,
         0,
         {"0%", "5%", "95%", "100%"},
         {"105%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleChart chart(c.graphStyle, c.axisStyle, GVGRAPH_FLAG_MOVE_Y_LABELS, 0, c.graphStyle == 48 ? 5 : 100);
        const RECT bare = chart.BareArea();
        chart.chart.Draw();
        const RECT a = chart.display->GetDataArea();
        // The index labels take room on the left, the value labels under the area.
        EXPECT_GT(a.left, bare.left);
        EXPECT_LT(a.bottom, bare.bottom);
        for (const char* text : c.shown)
            EXPECT_TRUE(chart.Shows(text)) << text << " among " << chart.Joined();
        for (const char* text : c.hidden)
            EXPECT_FALSE(chart.Shows(text)) << text;
        auto* index = dynamic_cast<GVGIndexScale*>(chart.display->GetXScale());
        auto* values = dynamic_cast<GVGDecimalScale*>(chart.display->GetYScale());
        ASSERT_NE(index, nullptr);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(index->GetStart().x, a.left);
        EXPECT_EQ(index->GetStart().y, a.bottom);
        EXPECT_EQ(index->GetEnd().x, a.left);
        EXPECT_EQ(index->GetEnd().y, a.top + c.depth);
        EXPECT_EQ(values->GetStart().x, a.left);
        EXPECT_EQ(values->GetEnd().x, a.right - c.depth);
        EXPECT_EQ(values->GetEnd().y, a.bottom);
        // The index positions go to the Y ticks, the values' to the X ticks.
        EXPECT_EQ(chart.display->GetYTickList()->GetCount(), 4);
        EXPECT_GE(chart.display->GetXTickList()->GetCount(), 2);
    }
}

TEST(HorizontalScales, ValueLabelsStandOnTheLineAndTheDataDraws)
{
    // A value range that spans a fraction of its decade, on a line too short for a label at
    // every unit: the log scale's step grows to whole tens there.
    constexpr RECT kChart{0, 0, 300, 200};
    constexpr double kLow = 23;
    constexpr double kHigh = 44;
    struct Chart {
        const char* name;
        int graphStyle;
        int axisStyle;
    };
    const Chart charts[] = {
        {"bars on horizontal axes", GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_HORIZONTAL},
        {"stacked bars on horizontal axes", GVGRAPH_STYLE_STACKED_HBAR, GVGRAPH_AXIS_HORIZONTAL},
        {"3D bars on horizontal axes", GVGRAPH_STYLE_HBAR_3D, GVGRAPH_AXIS_HORIZONTAL},
        {"strata bars on horizontal axes", GVGRAPH_STYLE_STRATA_HBAR, GVGRAPH_AXIS_HORIZONTAL},
        {"grouped strata bars on horizontal axes", GVGRAPH_STYLE_STRATA_HBAR_GROUP, GVGRAPH_AXIS_HORIZONTAL},
        {"scatter by groups on horizontal axes", GVGRAPH_STYLE_SCATTER_GROUP, GVGRAPH_AXIS_HORIZONTAL},
        {"scatter by groups (extended) on horizontal axes", GVGRAPH_STYLE_SCATTER_GROUP_EX, GVGRAPH_AXIS_HORIZONTAL},
        {"polar chart on horizontal axes", GVGRAPH_STYLE_POLAR, GVGRAPH_AXIS_HORIZONTAL},
        {"polar area chart on horizontal axes", GVGRAPH_STYLE_POLAR_AREA, GVGRAPH_AXIS_HORIZONTAL},
        {"bars on classic 3D (Y,X) axes", GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_CLASSIC_3D_YX},
        {"3D bars on classic 3D (Y,X) axes", GVGRAPH_STYLE_HBAR_3D, GVGRAPH_AXIS_CLASSIC_3D_YX},
        {"bars on date 3D YX axes", GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_DATE_3D_YX},
        {"bars on date YX axes", GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_DATE_YX},
        {"stacked bars on date YX axes", GVGRAPH_STYLE_STACKED_HBAR, GVGRAPH_AXIS_DATE_YX},
        {"Gantt on Gantt axes", GVGRAPH_STYLE_GANTT, GVGRAPH_AXIS_GANTT},
        {"Gantt on Gantt date axes", GVGRAPH_STYLE_GANTT, GVGRAPH_AXIS_GANTT_DATE},
    };
    struct Scale {
        const char* name;
        bool log;
    };
    const Scale scales[] = {{"linear", false}, {"log", true}};
    const std::set<COLORREF> series = {ColorCodeColor(0), ColorCodeColor(1)};
    for (const Chart& c : charts)
        for (const Scale& scale : scales) {
            SCOPED_TRACE(std::string(c.name) + ", " + scale.name);
            GVGraph graph;
            GVGraphDisplay* display = AddTestDisplay(graph, c.graphStyle, c.axisStyle, scale.log ? GVGRAPH_FLAG_LOG : 0,
                                                     kLow, kHigh);
            display->SetRect(kChart.left, kChart.top, kChart.right, kChart.bottom);
            // Two groups, each a start and an end for the Gantt chart.
            for (int i = 0; i < 4; ++i) {
                graph.SetValue(i, 0, kLow + 7 * i, FALSE);
                graph.SetValue(i, 1, kLow + 3 + 6 * i, FALSE);
                graph.SetItemText(i, 0, ("p" + std::to_string(i)).c_str());
            }
            graph.SetDoubleBuffering(FALSE);
            graph.m_useFixedRect = TRUE;
            graph.m_fixedRect = kChart;
            ChartPicture picture(graph, kChart.right, kChart.bottom);
            ASSERT_TRUE(picture.Ready());

            // The labels leave the data area most of the chart's width, and the series paint
            // in it.
            const RECT a = display->GetDataArea();
            EXPECT_GT(a.right - a.left, kChart.right / 2) << a.left << ".." << a.right;
            int painted = 0;
            for (int y = a.top; y < a.bottom; ++y)
                for (int x = a.left; x < a.right; ++x)
                    painted += series.contains(picture.Dc().GetPixel(x, y)) ? 1 : 0;
            EXPECT_GT(painted, 100);

            // Every value label stands beside the line, between its ends, and some show.
            auto* values = dynamic_cast<GVGDecimalScale*>(display->GetYScale());
            ASSERT_NE(values, nullptr);
            const POINT start = values->GetStart();
            const POINT end = values->GetEnd();
            EXPECT_EQ(start.y, end.y);
            int shown = 0;
            for (int i = 0; i < values->GetLabelCount(); ++i) {
                GVGraphLabel* label = values->GetLabel(i);
                if (label->GetCurrentText().IsEmpty())
                    continue;
                ++shown;
                POINT p{0, 0};
                label->GetDevicePosition(&p);
                EXPECT_GE(p.x, start.x) << label->GetCurrentText().GetString();
                EXPECT_LE(p.x, end.x) << label->GetCurrentText().GetString();
                EXPECT_GT(p.y, start.y) << label->GetCurrentText().GetString();
            }
            EXPECT_GE(shown, 2);
        }
}

TEST(HorizontalScales, ALogValueAxisDrawsRangesOfAnyMagnitude)
{
    // Horizontal bars over ranges of every magnitude: a log axis spans the ratio of its ends,
    // so it draws its bars and its value scale whatever that magnitude, while a linear one
    // whose ends differ by no more than the smallest span draws nothing.
    constexpr RECT kChart{0, 0, 300, 200};
    struct Case {
        std::string name;
        double low, high;
        bool log;
        bool draws;
    };
    std::vector<Case> cases = {
        {"log 1 to 10", 1, 10, true, true},
        {"log 1e-16 to 1e-15", 1e-16, 1e-15, true, true},
        {"log 1e-17 to 1e-16", 1e-17, 1e-16, true, true},
        {"log 1e-300 to 1e-299", 1e-300, 1e-299, true, true},
        {"log 3e-307 to 5e-306", 3e-307, 5e-306, true, true},
        {"log 1e299 to 1e300", 1e299, 1e300, true, true},
        {"log 2e305 to 7e307", 2e305, 7e307, true, true},
        {"linear 1 to 10", 1, 10, false, true},
        {"linear 1e-13 to 1e-12", 1e-13, 1e-12, false, true},
        {"linear 1e-17 to 1e-16", 1e-17, 1e-16, false, false},
        {"linear 1e-300 to 1e-299", 1e-300, 1e-299, false, false},
    };
    // A sweep of log ranges from within a decade to over several, at every magnitude.
    for (int decade = -300; decade <= 300; decade += 20)
        for (const double ratio : {1.4, 10.0, 1000.0}) {
            const double low = 2.5 * std::pow(10.0, decade);
            cases.push_back({"log from 2.5e" + std::to_string(decade) + " times " + std::to_string(ratio), low,
                             low * ratio, true, true});
        }
    const std::set<COLORREF> series = {ColorCodeColor(0), ColorCodeColor(1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        GVGraphDisplay* display = AddTestDisplay(graph, GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_HORIZONTAL,
                                                 c.log ? GVGRAPH_FLAG_LOG : 0, c.low, c.high);
        display->SetRect(kChart.left, kChart.top, kChart.right, kChart.bottom);
        for (int i = 0; i < 4; ++i) {
            graph.SetValue(i, 0, c.low + (c.high - c.low) * (i + 1) / 5, FALSE);
            graph.SetValue(i, 1, c.low + (c.high - c.low) * (4 - i) / 5, FALSE);
        }
        graph.SetDoubleBuffering(FALSE);
        graph.m_useFixedRect = TRUE;
        graph.m_fixedRect = kChart;
        ReportedMessages reported;
        ChartPicture picture(graph, kChart.right, kChart.bottom);
        ASSERT_TRUE(picture.Ready());
        EXPECT_EQ(ReportedMessages::Messages(), std::vector<std::string>{});

        const RECT a = display->GetDataArea();
        int painted = 0;
        for (int y = std::max<LONG>(a.top, 0); y < std::min(a.bottom, kChart.bottom); ++y)
            for (int x = std::max<LONG>(a.left, 0); x < std::min(a.right, kChart.right); ++x)
                painted += series.contains(picture.Dc().GetPixel(x, y)) ? 1 : 0;
        auto* values = dynamic_cast<GVGDecimalScale*>(display->GetYScale());
        int shown = 0;
        int outside = 0;
        if (values != nullptr)
            for (int i = 0; i < values->GetLabelCount(); ++i) {
                GVGraphLabel* label = values->GetLabel(i);
                if (label->GetCurrentText().IsEmpty())
                    continue;
                ++shown;
                POINT p{0, 0};
                label->GetDevicePosition(&p);
                outside += p.x < values->GetStart().x || p.x > values->GetEnd().x ? 1 : 0;
            }
        if (c.draws) {
            EXPECT_GT(a.right - a.left, kChart.right / 2) << a.left << ".." << a.right;
            EXPECT_GT(painted, 100);
            EXPECT_GE(shown, 2);
        } else {
            EXPECT_EQ(painted, 0);
            EXPECT_EQ(shown, 0);
        }
        EXPECT_EQ(outside, 0);
    }
}

TEST(PlatformScales, NothingWithALabelStyleOfZero)
{
    for (int axisStyle : {GVGRAPH_AXIS_PLATFORM_SW, GVGRAPH_AXIS_HORIZONTAL}) {
        SCOPED_TRACE(axisStyle);
        ScaleChart chart(axisStyle == GVGRAPH_AXIS_HORIZONTAL ? GVGRAPH_STYLE_HBAR : GVGRAPH_STYLE_MANHATTAN,
                         axisStyle);
        GVGraphStyle* style = chart.display->GetStyle();
        style->SetLabelStyle(GVLabelStyle::kNone);
        const RECT bare = chart.BareArea();
        chart.chart.Draw();
        EXPECT_TRUE(chart.Texts().empty());
        const RECT a = chart.display->GetDataArea();
        EXPECT_EQ(a.left, bare.left);
        EXPECT_EQ(a.bottom, bare.bottom);
    }
}

}  // namespace
