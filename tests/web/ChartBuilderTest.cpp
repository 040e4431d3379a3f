#include "web/GraphletExtension.h"

#include "JpegPixels.h"
#include "chart/display/Legend.h"
#include "core/FileException.h"
#include "core/MemFile.h"
#include "image/KitJpeg.h"
#include "support/AllocationFailure.h"
#include "web/ChartLayout.h"
#include "web/ChartRows.h"
#include "web/GraphletDisplay.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace {

using netglass::test::FailAllocation;

std::string Bytes(const CMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetBuffer()), static_cast<std::size_t>(file.GetLength()));
}

// The server object with the chart object and the busy indicator in reach.
class CBuilderExtension : public CGraphletExtension {
public:
    GVGraph& Graph() { return m_graph; }
};

// A file whose writes fail the way the platform's files and the runtime library fail.
class CFailingFile : public CMemFile {
public:
    explicit CFailingFile(bool bRuntimeError) : m_runtimeError(bRuntimeError) {}
    void Write(const void*, UINT) override
    {
        if (m_runtimeError)
            throw std::runtime_error("disk on fire");
        AfxThrowFileException(CFileException::diskFull);
    }

private:
    bool m_runtimeError;
};

const char* const kRecords =
    "20261216091000.000000+000,17,33,5\n20261216090500.000000+000,15,28,4\n20261216090000.000000+000,10,20,3\n";
const char* const kVariables = "ifInOctets.1\nifOutOctets.1\nifInErrors.1\n";

class ChartBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { g_nBusyCount = 0; }
    void TearDown() override { g_nBusyCount = 0; }
};

TEST_F(ChartBuilderTest, ChartsAreJpegsOfTheirSizeAndTheBuildKeepsTheIndicator)
{
    struct Case {
        const char* name;
        int sizeCode;
        int width;
        int height;
    };
    const Case cases[] = {
        {"code 1", 1, 400, 300}, {"code 2", 2, 600, 400},  {"code 3", 3, 750, 500},
        {"code 4", 4, 800, 600}, {"code 5", 5, 1000, 800}, {"another code", 0, 750, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuilderExtension ext;
        CMemFile file(1024);
        {
            const CChartBuild build = ext.BuildChart(kRecords, kVariables, &file, c.sizeCode, 20, 0, 1, FALSE, 0);
            ASSERT_TRUE(build.IsBuilt());
            // Held for the caller, given back when its build goes.
            EXPECT_TRUE(build.HoldsIndicator());
            EXPECT_EQ(g_nBusyCount.load(), 1);
        }
        EXPECT_EQ(g_nBusyCount.load(), 0);
        const KitJpeg jpeg = DecodeJpeg(file);
        ASSERT_FALSE(jpeg.IsEmpty()) << jpeg.LastError();
        EXPECT_EQ(jpeg.Width(), c.width);
        EXPECT_EQ(jpeg.Height(), c.height);
    }
}

TEST_F(ChartBuilderTest, AHeldChartIsRefusedAndLeftAlone)
{
    CBuilderExtension ext;
    CMemFile first(1024);
    const CChartBuild held = ext.BuildChart(kRecords, kVariables, &first, 3, 20, 0, 1, FALSE, 0);
    ASSERT_TRUE(held.IsBuilt());
    const int items = ext.Graph().GetMaxItemCount();
    const INT_PTR components = ext.Graph().GetComponentList()->GetCount();
    // Another request (this thread still holds it: a nested build is refused as well).
    CMemFile second(1024);
    {
        const CChartBuild refused = ext.BuildChart("t2,1\nt1,2\n", "x\n", &second, 1, 20, 0, 1, FALSE, 0);
        EXPECT_TRUE(refused.IsRefused());
        EXPECT_FALSE(refused.HoldsIndicator());
    }
    EXPECT_EQ(second.GetLength(), 0u);
    EXPECT_EQ(ext.Graph().GetMaxItemCount(), items);
    EXPECT_EQ(ext.Graph().GetComponentList()->GetCount(), components);
    // The refused build gave nothing back.
    EXPECT_EQ(g_nBusyCount.load(), 1);
}

TEST_F(ChartBuilderTest, AFailedBuildGivesTheIndicatorBack)
{
    struct Case {
        const char* name;
        bool runtimeError;
    };
    const Case cases[] = {
        {"the platform's file exception", false},
        {"any other exception", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuilderExtension ext;
        CFailingFile file(c.runtimeError);
        EXPECT_EQ(ext.BuildChart(kRecords, kVariables, &file, 3, 20, 0, 1, FALSE, 0).GetOutcome(),
                  CChartBuild::Outcome::Failed);
        EXPECT_EQ(g_nBusyCount.load(), 0);
        // And the next build takes it.
        CMemFile next(1024);
        EXPECT_TRUE(ext.BuildChart(kRecords, kVariables, &next, 3, 20, 0, 1, FALSE, 0).IsBuilt());
    }
    CBuilderExtension ext;
    EXPECT_EQ(ext.BuildChart(kRecords, kVariables, nullptr, 3, 20, 0, 1, FALSE, 0).GetOutcome(),
              CChartBuild::Outcome::Failed);
    EXPECT_EQ(g_nBusyCount.load(), 0);
}

bool Drawing(const void* graph) { return static_cast<const GVGraph*>(graph)->m_inDraw != FALSE; }

TEST_F(ChartBuilderTest, ADrawThatRunsOutOfMemoryFailsTheBuild)
{
    long long drawn = 0;
    for (int run = 0; run < 2; ++run) {
        // How many allocations the draws of a build make, once what the process keeps (the
        // faces, the glyphs) was made by a first build.
        CBuilderExtension ext;
        CMemFile file(1024);
        FailAllocation count(LLONG_MAX, &Drawing, &ext.Graph());
        ASSERT_TRUE(ext.BuildChart(kRecords, kVariables, &file, 1, 20, 0, 1, FALSE, 0).IsBuilt());
        drawn = count.Counted();
    }
    ASSERT_GT(drawn, 1);
    struct Case {
        const char* name;
        long long at;
    };
    const Case cases[] = {
        {"the first allocation of the legend's layout", 0},
        {"the last allocation of the picture", drawn - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuilderExtension ext;
        CMemFile file(1024);
        testing::internal::CaptureStderr();
        {
            FailAllocation fail(c.at, &Drawing, &ext.Graph());
            // The draw ends and finishes its image, but the picture lacks what it should show:
            // the build fails, and the request is answered with the code 5 picture.
            EXPECT_EQ(ext.BuildChart(kRecords, kVariables, &file, 1, 20, 0, 1, FALSE, 0).GetOutcome(),
                      CChartBuild::Outcome::Failed);
            EXPECT_TRUE(fail.Failed());
        }
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("There is not enough memory to draw the chart."), std::string::npos) << report;
        EXPECT_EQ(file.GetLength(), 0u);
        EXPECT_EQ(g_nBusyCount.load(), 0);
        // The chart is whole: the next build draws it.
        CMemFile next(1024);
        EXPECT_TRUE(ext.BuildChart(kRecords, kVariables, &next, 1, 20, 0, 1, FALSE, 0).IsBuilt());
        EXPECT_FALSE(ext.Graph().DrawRanOutOfMemory());
    }
}

TEST_F(ChartBuilderTest, TheChartGetsTheDisplayAndTheLegend)
{
    struct Case {
        const char* name;
        const char* variables;
        int sizeCode;
        bool errorMode;
        int split;
        int entryWidth;
    };
    const Case cases[] = {
        {"three names, code 1", "a\nb\nc\n", 1, false, 90, 14},
        {"three names, code 4", "a\nb\nc\n", 4, false, 90, 50},
        {"seven names, code 2", "a\nb\nc\nd\ne\nf\ng\n", 2, false, 83, 25},
        {"twenty names, code 3", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt\n", 3, false, 73, 50},
        {"the error image", "\n", 1, true, 90, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuilderExtension ext;
        CMemFile file(1024);
        const char* records = c.errorMode ? ",,\n" : "t3,9.9,1\nt2,12.7,2\nt1,3,1\n";
        // What the chart holds while the request holds it.
        CChartBuild build = ext.BuildChart(records, c.variables, &file, c.sizeCode, c.errorMode ? 2 : 20, 0, 1,
                                           c.errorMode, 5);
        ASSERT_TRUE(build.IsBuilt());
        CObList* list = ext.Graph().GetComponentList();
        ASSERT_EQ(list->GetCount(), 2);
        auto* display = dynamic_cast<CGraphletDisplay*>(list->GetHead());
        auto* legend = dynamic_cast<GVGraphLegend*>(list->GetTail());
        ASSERT_NE(display, nullptr);
        ASSERT_NE(legend, nullptr);

        EXPECT_EQ(display->m_nMaxValue, c.errorMode ? 0 : 12);
        const GVGraphStyle* d = display->GetStyle();
        EXPECT_EQ(d->AxisStyleCode(), GVGRAPH_AXIS_CLASSIC);
        EXPECT_EQ(d->GraphStyleCode(), GVGRAPH_STYLE_LINE);
        EXPECT_EQ(display->GetRect()->GetUnits(), GVUnits::kPercent);
        EXPECT_EQ(display->GetRect()->m_left, -1.0);
        EXPECT_EQ(display->GetRect()->m_top, -1.0);
        EXPECT_EQ(display->GetRect()->m_right, -1.0);
        EXPECT_EQ(display->GetRect()->m_bottom, c.split);
        EXPECT_EQ(display->m_fontHeight, 8);
        EXPECT_TRUE(d->HasFlag(GVGRAPH_FLAG_NO_X_GRID));
        EXPECT_TRUE(d->HasFlag(GVGRAPH_FLAG_NO_Y_TICKS));
        if (c.errorMode) {
            EXPECT_TRUE(d->HasFlag(GVGRAPH_FLAG_NO_Y_GRID));
            EXPECT_TRUE(d->HasFlag(GVGRAPH_FLAG_NO_X_TICKS));
            EXPECT_EQ(d->m_auxColor, 0xFFFFFFu);
            EXPECT_EQ(d->m_lineColor, 0xFFFFFFu);
            EXPECT_EQ(d->LabelStyle(), GVLabelStyle::kNone);
        } else {
            EXPECT_FALSE(d->HasFlag(GVGRAPH_FLAG_NO_Y_GRID));
            EXPECT_FALSE(d->HasFlag(GVGRAPH_FLAG_NO_X_TICKS));
            EXPECT_EQ(d->m_auxColor, 0x989898u);
            EXPECT_NE(d->LabelStyle(), GVLabelStyle::kNone);
        }

        EXPECT_EQ(legend->GetRect()->GetUnits(), GVUnits::kPercent);
        EXPECT_EQ(legend->GetRect()->m_left, -1.0);
        EXPECT_EQ(legend->GetRect()->m_top, c.split);
        EXPECT_EQ(legend->GetRect()->m_right, -1.0);
        EXPECT_EQ(legend->GetRect()->m_bottom, -1.0);
        EXPECT_EQ(legend->m_fontHeight, 8);
        EXPECT_EQ(legend->m_symbolSize, 3.0);
        EXPECT_EQ(legend->m_entryWidth, c.entryWidth);
        EXPECT_TRUE(legend->GetStyle()->HasFlag(GVLegendFlag::kSymbolFirst));
        // Nothing hit-tests the picture: the draw made no hit-test records.
        EXPECT_FALSE(ext.Graph().IsFeedbackEnabled());
        EXPECT_TRUE(ext.Graph().GetFeedbackList()->IsEmpty());

        // Both go once the request is done; the next build makes its own.
        build.Release();
        EXPECT_EQ(list->GetCount(), 0);
        CMemFile again(1024);
        const CChartBuild next = ext.BuildChart(records, c.variables, &again, c.sizeCode, 20, 0, 1, c.errorMode, 5);
        ASSERT_TRUE(next.IsBuilt());
        ASSERT_EQ(list->GetCount(), 2);
        EXPECT_NE(dynamic_cast<CGraphletDisplay*>(list->GetHead()), nullptr);
        EXPECT_NE(dynamic_cast<GVGraphLegend*>(list->GetTail()), nullptr);
    }
}

// A request's drawing stays in the chart object only while the request holds it: afterwards
// the display and the legend are gone, and so is the data of a chart too large to keep for the
// next one of its shape. Smaller data stays, and that next chart writes it in place.
TEST_F(ChartBuilderTest, WhatARequestLeavesInTheChartIsBounded)
{
    // Polls of three variables, newest first.
    auto records = [](int polls) {
        std::string text;
        for (int p = polls; p > 0; --p)
            text += "t" + std::to_string(p) + "," + std::to_string(p) + ",7," + std::to_string(p % 5) + "\n";
        return text;
    };
    const char* const names = "a\nb\nc\n";
    // Three items at each index, from the empty index 0 to the oldest of all but the newest poll.
    const int largestKept = kMostKeptItems / 3;
    struct Case {
        const char* name;
        int polls;
        bool keepsData;
    };
    const Case cases[] = {
        {"a chart of 20 polls", 20, true},
        {"the largest chart that is kept", largestKept, true},
        {"one poll more", largestKept + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuilderExtension ext;
        const std::string text = records(c.polls);
        CMemFile file(1024);
        CChartBuild build = ext.BuildChart(text.c_str(), names, &file, 5, c.polls, 0, 1, FALSE, 0);
        ASSERT_TRUE(build.IsBuilt());
        EXPECT_EQ(ext.Graph().GetGroupCount(), 3);
        EXPECT_EQ(ext.Graph().GetComponentList()->GetCount(), 2);
        build.Release();
        EXPECT_EQ(g_nBusyCount.load(), 0);
        EXPECT_EQ(ext.Graph().GetComponentList()->GetCount(), 0);
        EXPECT_EQ(ext.Graph().GetGroupCount(), c.keepsData ? 3 : 0);
        // The next chart of the same polls is the same picture, whatever was kept.
        CMemFile again(1024);
        ASSERT_TRUE(ext.BuildChart(text.c_str(), names, &again, 5, c.polls, 0, 1, FALSE, 0).IsBuilt());
        EXPECT_TRUE(Bytes(again) == Bytes(file));
    }
    // A failed build lets go of its drawing as it gives the indicator back.
    CBuilderExtension ext;
    CFailingFile failing(false);
    const std::string text = records(largestKept + 1);
    EXPECT_EQ(ext.BuildChart(text.c_str(), names, &failing, 5, largestKept + 1, 0, 1, FALSE, 0).GetOutcome(),
              CChartBuild::Outcome::Failed);
    EXPECT_EQ(ext.Graph().GetComponentList()->GetCount(), 0);
    EXPECT_EQ(ext.Graph().GetGroupCount(), 0);
}

TEST_F(ChartBuilderTest, DataModesPlotDifferences)
{
    struct Case {
        const char* name;
        int dataMode;
        int divisor;
        const char* series0;  // values from index 1 on
    };
    // Polls newest first: 17, 15, 10, 4 for series 0.
    const char* records = "t4,17\nt3,15\nt2,10\nt1,4\n";
    const Case cases[] = {
        {"raw values", 0, 1, "4 10 15"},
        {"an unknown mode is raw", 3, 1, "4 10 15"},
        {"differences", 1, 1, "6 5"},
        {"differences divided", 2, 2, "3 2"},
        // A divisor of 0 cannot divide: the differences stand as they are.
        {"divided by 0", 2, 0, "6 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuilderExtension ext;
        CMemFile file(1024);
        const CChartBuild build = ext.BuildChart(records, "a\n", &file, 3, 20, c.dataMode, c.divisor, FALSE, 0);
        ASSERT_TRUE(build.IsBuilt());
        std::string values;
        for (int x = 1; x < ext.Graph().GetItemCount(0, FALSE); ++x) {
            if (!values.empty())
                values += ' ';
            values += std::to_string(static_cast<int>(ext.Graph().GetData(x, 0)->GetValue()));
        }
        EXPECT_EQ(values, c.series0);
    }
}

TEST_F(ChartBuilderTest, EveryErrorCodeHasItsPicture)
{
    CBuilderExtension ext;
    std::string previousLine;
    for (const int code : {0, 1, 2, 3, 4, 5, 6, 99, -1}) {
        SCOPED_TRACE(code);
        CMemFile file(1024);
        ASSERT_TRUE(ext.BuildChart(",,\n", "\n", &file, 1, 2, 0, 1, TRUE, code).IsBuilt());
        const KitJpeg jpeg = DecodeJpeg(file);
        ASSERT_FALSE(jpeg.IsEmpty());
        EXPECT_EQ(jpeg.Width(), 420);
        EXPECT_EQ(jpeg.Height(), 100);
        // No scale, no data, no legend: only the two lines carry ink.
        EXPECT_EQ(CountPixels(jpeg, 0, 0, 420, 22, Dark), 0);
        EXPECT_GT(CountPixels(jpeg, 0, 25, 420, 50, Dark), 300);
        EXPECT_GT(CountPixels(jpeg, 0, 55, 420, 80, Dark), 300);
        EXPECT_EQ(CountPixels(jpeg, 0, 84, 420, 100, Dark), 0);
    }
}

TEST_F(ChartBuilderTest, TheBusyImageIsTheCode5PictureOfTheChart)
{
    CBuilderExtension ext;
    CMemFile drawn(1024);
    const CChartBuild held = ext.BuildChart(",,\n", "\n", &drawn, 1, 2, 0, 1, TRUE, CHART_ERR_MEMFILE_CREATE);
    ASSERT_TRUE(held.IsBuilt());
    // Another request holds the chart object now: the busy image neither waits nor takes it.
    CMemFile busy(1024);
    ASSERT_TRUE(ext.BuildBusyImage(&busy));
    EXPECT_EQ(g_nBusyCount.load(), 1);
    ASSERT_GT(drawn.GetLength(), 0u);
    EXPECT_TRUE(Bytes(busy) == Bytes(drawn));
}

}  // namespace

namespace {

// n series of three polls, and their n names.
struct SeriesText {
    std::string records;
    std::string variables;
};
SeriesText MakeSeries(int n)
{
    SeriesText t;
    for (int r = 0; r < 3; ++r) {
        t.records += "2026121609" + std::to_string(10 - r) + "00.000000+000";
        for (int v = 0; v < n; ++v)
            t.records += "," + std::to_string(v + r);
        t.records += "\n";
    }
    for (int v = 0; v < n; ++v)
        t.variables += "ifInOctets." + std::to_string(v + 1) + "\n";
    return t;
}

// The legend's rows are found by laying the legend out alone; drawn under the display at the
// line found, they end just on its area's last row.
TEST_F(ChartBuilderTest, EveryLegendRowLiesInsideThePicture)
{
    for (int sizeCode = 1; sizeCode <= 5; ++sizeCode) {
        for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 18, 19, 24}) {
            SCOPED_TRACE("size code " + std::to_string(sizeCode) + ", " + std::to_string(n) + " variable(s)");
            const SeriesText series = MakeSeries(n);
            CBuilderExtension ext;
            CMemFile file(1024);
            const CChartBuild build = ext.BuildChart(series.records.c_str(), series.variables.c_str(), &file, sizeCode,
                                                     20, 0, 1, FALSE, 0);
            ASSERT_TRUE(build.IsBuilt());
            CObList* list = ext.Graph().GetComponentList();
            auto* display = dynamic_cast<CGraphletDisplay*>(list->GetHead());
            auto* legend = dynamic_cast<GVGraphLegend*>(list->GetTail());
            ASSERT_NE(display, nullptr);
            ASSERT_NE(legend, nullptr);
            const RECT area = legend->m_layoutRect;
            const int height = GetChartImageSize(sizeCode, false).height;
            EXPECT_LT(area.bottom, height);
            int rows = 0;
            int lastTop = area.top;
            for (POSITION pos = legend->m_entries.m_labels.GetHeadPosition(); pos != nullptr;) {
                const auto* label = static_cast<GVGraphLabel*>(legend->m_entries.m_labels.GetNext(pos));
                EXPECT_GE(label->m_devicePos.y, area.top);
                // The area's bottom row is the last one the legend paints.
                EXPECT_LE(label->m_devicePos.y + legend->m_lineHeight, area.bottom + 1);
                rows += label->m_devicePos.y > lastTop || rows == 0;
                lastTop = std::max(lastTop, static_cast<int>(label->m_devicePos.y));
            }
            EXPECT_EQ(legend->m_entries.GetLabelCount(), n);
            // Display and legend still meet at one line.
            EXPECT_EQ(display->GetRect()->m_bottom, legend->GetRect()->m_top);
            const double split = GetLegendSplitPercent(n + 1);
            if (legend->GetRect()->m_top != split) {
                // Moved up, and just as far as the rows need: the last one ends on the area's
                // last row.
                EXPECT_LT(legend->GetRect()->m_top, split);
                EXPECT_EQ(lastTop + legend->m_lineHeight, area.bottom + 1) << rows << " rows";
            }
            if (sizeCode == 1 && (n == 1 || n == 2)) {
                // One row fits under the usual line; a second one (a wide entry each) does not.
                EXPECT_EQ(legend->GetRect()->m_top == split, n == 1);
            }
        }
    }
}

}  // namespace
