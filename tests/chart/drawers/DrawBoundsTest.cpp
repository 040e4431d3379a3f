// Every chart draws in bounded time and memory, whatever its data, window, sizes or template.
// Each row is a chart a user of the engine can build with one number far outside what it
// shows (a value, a window, a depth, a size, a rectangle), or with values an axis cannot show
// (0 on a log axis, a negative slice): the draw returns, nothing escapes DrawGraph, no hit-test
// record reaches outside the device, no data area turns inside out, and a hit inside the area
// still finds the item drawn there. A row that regresses runs out of memory or for minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "chart/components/GraphBackground.h"
#include "chart/components/GraphFeedback.h"
#include "chart/compound/AxisManager.h"
#include "chart/compound/CompoundDisplay.h"
#include "chart/data/DynamicGraph.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "chart/data/GraphDynamicData.h"
#include "chart/data/GraphStyle.h"
#include "chart/data/StyleCodes.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/display/Legend.h"
#include "chart/scales/DateScale.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/GraphTitle.h"
#include "chart/text/TextPanel.h"
#include "core/Archive.h"
#include "core/MemFile.h"
#include "core/OleDateTime.h"
#include "core/PtrList.h"
#include "support/AllocationFailure.h"
#include "support/BitmapDevice.h"
#include "support/NamedFiles.h"
#include "support/TempFolder.h"
#include "support/WatchedWindow.h"

namespace {

// A chart whose groups each hold a buffer of `cells` cells with `values` pushed into it.
std::unique_ptr<GVGraph> DynamicChart(int groups, unsigned cells, const std::vector<double>& values)
{
    auto g = std::make_unique<GVDynamicGraph>();
    for (int group = 0; group < groups; ++group) {
        auto* item = new GVGraphDynamicData;
        EXPECT_TRUE(item->Allocate(cells));
        GVGraphDataList* list = g->GetGroup(group, TRUE);
        list->SetItem(item, 0);
        list->SetDynamic(TRUE);
        for (double v : values)
            g->PushValue(0, group, v + group);
    }
    return g;
}

struct Hit {
    POINT at;
    int group;
    int index;
};

struct Row {
    std::string name;
    std::function<std::unique_ptr<GVGraph>()> make;
    // A point inside the area where the row draws an item, and that item.
    std::optional<Hit> hit = std::nullopt;
    // What else the row holds to, after the draw.
    std::function<void(GVGraph&)> check = nullptr;
    int width = 400;
    int height = 300;
    // When not 0, the draw finds no memory for a block of this many bytes or more, as when
    // memory has room for small blocks only; the draw must have asked for one.
    std::size_t noBlockFrom = 0;
    // What the row holds the device's pixels (0x00RRGGBB, from 0 before the draw) to.
    std::function<void(const std::vector<std::uint32_t>&)> checkPixels = nullptr;
};

std::string Records(GVGraph& g)
{
    std::ostringstream out;
    CObList* list = g.GetFeedbackList();
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* r = static_cast<GVGraphFeedback*>(list->GetNext(pos));
        POINT p{};
        r->GetPoint(&p);
        out << " (kind " << r->GetKind() << " g" << r->GetGroup() << " i" << r->GetIndex();
        if (r->GetKind() == GVGraphFeedback::kPoint)
            out << " at " << p.x << "," << p.y;
        out << ")";
    }
    return out.str();
}

// Far outside any device, on all four sides of this one and at its corners.
std::vector<POINT> FarOutside(int width, int height)
{
    constexpr int kFar = 1 << 20;
    std::vector<POINT> out;
    for (int x : {-kFar, width / 2, width + kFar})
        for (int y : {-kFar, height / 2, height + kFar})
            if (x != width / 2 || y != height / 2)
                out.push_back(POINT{x, y});
    return out;
}

void DrawRow(const Row& row)
{
    SCOPED_TRACE(row.name);
    std::unique_ptr<GVGraph> g = row.make();
    // Drawn as the web extension draws, with the chart's own settings (double buffering and
    // hit-test records on).
    BitmapDevice canvas(row.width, row.height);
    ASSERT_TRUE(canvas.Ready());
    if (row.noBlockFrom != 0) {
        netglass::test::FailLargeAllocation fail(row.noBlockFrom);
        EXPECT_NO_THROW(g->DrawGraph(canvas.Dc(), nullptr));
        EXPECT_TRUE(fail.Failed()) << "the draw asked for no block of " << row.noBlockFrom << " bytes";
    } else {
        EXPECT_NO_THROW(g->DrawGraph(canvas.Dc(), nullptr));
    }
    // Running out of memory ends a draw as a reported failure: a last line, not a bound.
    EXPECT_FALSE(g->DrawRanOutOfMemory());

    // The hit-test areas of the shapes stop at the device, however far the shapes reach.
    CObList* records = g->GetFeedbackList();
    for (POSITION pos = records->GetHeadPosition(); pos != nullptr;) {
        auto* r = static_cast<GVGraphFeedback*>(records->GetNext(pos));
        if (r->GetKind() != GVGraphFeedback::kPolygon)
            continue;
        for (const POINT& p : FarOutside(row.width, row.height))
            EXPECT_FALSE(r->HitTest(p.x, p.y))
                << "g" << r->GetGroup() << " i" << r->GetIndex() << " at " << p.x << "," << p.y;
    }
    // No display's data area has turned inside out.
    CObList* components = g->GetComponentList();
    for (POSITION pos = components->GetHeadPosition(); pos != nullptr;) {
        if (auto* display = dynamic_cast<GVGDisplayBase*>(components->GetNext(pos))) {
            const RECT a = display->GetDataArea();
            EXPECT_LE(a.left, a.right);
            EXPECT_LE(a.top, a.bottom);
        }
    }
    if (row.hit) {
        GVGraphFeedback* found = g->HitTest(row.hit->at.x, row.hit->at.y);
        ASSERT_NE(found, nullptr) << Records(*g);
        EXPECT_EQ(found->GetGroup(), row.hit->group) << Records(*g);
        EXPECT_EQ(found->GetIndex(), row.hit->index) << Records(*g);
    }
    if (row.check)
        row.check(*g);
    if (row.checkPixels)
        row.checkPixels(canvas.Pixels());
}

// A chart loaded from the archive of original, as a host loads a chart it has stored: what
// only an archive sets (sizes, margins, fonts of every component) reaches the draw this way.
std::unique_ptr<GVGraph> Reloaded(GVGraph& original)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        original.Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    auto loaded = std::make_unique<GVGraph>();
    CArchive ar(&file, CArchive::load);
    loaded->Serialize(ar);
    ar.Close();
    return loaded;
}

// Every pixel of the device is color.
auto AllPixels(std::uint32_t color)
{
    return [color](const std::vector<std::uint32_t>& pixels) {
        std::size_t other = 0;
        for (std::uint32_t p : pixels)
            other += p != color ? 1 : 0;
        EXPECT_EQ(other, 0u) << "pixels other than " << std::hex << color;
    };
}

// A background over the whole device filled with the picture of the file at path, tiled.
std::unique_ptr<GVGraph> FileFill(const std::string& path)
{
    auto g = std::make_unique<GVGraph>();
    auto* b = new GVGraphBackground;
    b->SetUnits(GVUnits::kPixels);
    b->SetRect(0, 0, 400, 300);
    b->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameFile);
    b->SetImageName(path.c_str());
    g->AddComponent(b);
    return g;
}

// The device's pixels after a draw of the chart.
std::vector<std::uint32_t> DrawnPixels(GVGraph& g)
{
    BitmapDevice canvas(400, 300);
    EXPECT_TRUE(canvas.Ready());
    g.DrawGraph(canvas.Dc(), nullptr);
    return canvas.Pixels();
}

}  // namespace

TEST(DrawBounds, EveryRowDrawsInBoundedTimeAndMemory)
{
    const auto fixedRange = [](GVGraphDisplay* d, double minimum, double maximum) {
        d->GetStyle()->SetFlag(GVGRAPH_FLAG_FIXED_RANGE, true);
        d->SetYMinimum(minimum);
        d->SetYMaximum(maximum);
    };
    const Row rows[] = {
        {"vertical bars over a fixed range 0..100, one value of 1e9",
         [&] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 2, 4);
             g->SetValue(1, 0, 1e9, TRUE);
             fixedRange(AddDisplay(*g, GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_CLASSIC), 0.0, 100.0);
             return g;
         },
         Hit{{150, 30}, 0, 1}},
        {"3D pie with a user depth of 1e9",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 1, 4);
             AddDisplay(*g, GVGRAPH_STYLE_PIE_3D, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_USER_SIZES)
                 ->GetStyle()
                 ->m_sizeY = 1e9;
             return g;
         },
         Hit{{260, 150}, 0, 0}},
        {"3D bars with a depth of 1e9",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 1, 3);
             AddDisplay(*g, GVGRAPH_STYLE_VBAR_3D, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_USER_SIZES)
                 ->GetStyle()
                 ->m_sizeZ = 1e9;
             return g;
         },
         // The depth takes the whole data area: no front face is left for a bar to stand on.
         std::nullopt},
        {"strata bars with one value of 1e12 on a fixed range 0..10",
         [&] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 3, 4);
             g->SetValue(2, 1, 1e12, TRUE);
             fixedRange(AddDisplay(*g, GVGRAPH_STYLE_STRATA_VBAR, GVGRAPH_AXIS_AUTOMATIC), 0.0, 10.0);
             return g;
         },
         Hit{{260, 150}, 0, 2}},
        {"bubbles on an automatic range, one size of 1e6",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 3, 4);
             g->SetValue(1, 2, 1e6, TRUE);
             AddDisplay(*g, GVGRAPH_STYLE_BUBBLE_RADIUS, GVGRAPH_AXIS_AUTOMATIC);
             return g;
         },
         Hit{{200, 150}, 0, 0}},
        {"a dynamic buffer of 5 cells holding 3 values, log axis, hi-lo",
         [] {
             auto g = DynamicChart(2, 5, {3.0, 5.0, 8.0});
             AddDisplay(*g, GVGRAPH_STYLE_HILO, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_LOG);
             return g;
         },
         Hit{{75, 15}, 0, 0}},
        {"a dynamic buffer of 5 cells holding 3 values, log axis, 3D bars",
         [] {
             auto g = DynamicChart(2, 5, {3.0, 5.0, 8.0});
             AddDisplay(*g, GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_LOG);
             return g;
         },
         Hit{{325, 25}, 0, 0}},
        {"a dynamic buffer of 5 cells holding 3 values, log axis, rooftop",
         [] {
             auto g = DynamicChart(2, 5, {3.0, 5.0, 8.0});
             AddDisplay(*g, GVGRAPH_STYLE_ROOFTOP, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_LOG);
             return g;
         },
         Hit{{325, 25}, 0, 0}},
        {"a dynamic buffer of 5 cells holding 3 values, log axis, ribbon",
         [] {
             auto g = DynamicChart(2, 5, {3.0, 5.0, 8.0});
             AddDisplay(*g, GVGRAPH_STYLE_RIBBON, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_LOG);
             return g;
         },
         Hit{{325, 25}, 0, 0}},
        {"a data window of 2e9 groups over three",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 3, 5);
             AddDisplay(*g, GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_AUTOMATIC)->SetDataWindow(-1, -1, 0, 2000000000);
             return g;
         },
         Hit{{215, 165}, 0, 2}},
        {"a data window of 3 million indices over 5 items, web",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 2, 5);
             AddDisplay(*g, GVGRAPH_STYLE_WEB, GVGRAPH_AXIS_AUTOMATIC)->SetDataWindow(0, 3000000 - 1, -1, -1);
             return g;
         },
         Hit{{200, 92}, 0, 0}},
        {"a data window of 3 million indices over 5 items, polar",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 2, 5);
             AddDisplay(*g, GVGRAPH_STYLE_POLAR, GVGRAPH_AXIS_AUTOMATIC)->SetDataWindow(0, 3000000 - 1, -1, -1);
             return g;
         },
         Hit{{215, 65}, 0, 0}},
        {"a compound display with a depth of 1e300",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 2, 5);
             const RECT r{0, 0, 400, 300};
             GVGraphComponent* c = g->CreateComponent(GVGraphComponent::kCompoundDisplay, GVUnits::kPixels, &r, 0, 0, 0,
                                                      GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE),
                                                      GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC_3D));
             c->GetStyle()->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
             c->GetStyle()->m_sizeZ = 1e300;
             return g;
         },
         Hit{{195, 125}, 0, 2},
         [](GVGraph& g) {
             // The depth takes at most the whole area: the bottom axis does not run backwards.
             auto* compound = static_cast<GVGCompoundDisplay*>(
                 g.FindComponentByKind(0, GVGraphComponent::kCompoundDisplay));
             POINT start{};
             POINT end{};
             compound->GetAxis(GVGCompoundDisplay::kBottom)->GetStartPoint(&start);
             compound->GetAxis(GVGCompoundDisplay::kBottom)->GetEndPoint(&end);
             EXPECT_LE(start.x, end.x);
             EXPECT_GE(start.x, 0);
         }},
        {"Manhattan blocks of log 0 in a compound display, spaced by a user size of -1e12",
         [] {
             auto g = std::make_unique<GVGraph>();
             for (int group = 0; group < 2; ++group)
                 for (int index = 0; index < 8; ++index)
                     g->SetValue(index, group, 0.0, TRUE);
             g->SetValue(7, 1, 10.0, TRUE);
             const RECT r{0, 0, 400, 300};
             GVGraphComponent* c = g->CreateComponent(GVGraphComponent::kCompoundDisplay, GVUnits::kPixels, &r, 0, 0, 0,
                                                      GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_MANHATTAN),
                                                      GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_STAGE_SW));
             c->GetStyle()->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
             c->GetStyle()->m_sizeZ = 0.0;
             GVGraphDisplay* d = static_cast<GVGCompoundDisplay*>(c)->GetAxis(GVGCompoundDisplay::kLeft)->GetDisplay();
             GVGraphStyle* style = d->GetStyle();
             style->SetFlag(GVGRAPH_FLAG_USER_SIZES | GVGRAPH_FLAG_LOG, true);
             style->m_sizeX = -1e12;
             return g;
         },
         std::nullopt},
        {"a platform's group row, a window of 2e9 groups over a display rectangle 1e12 pixels wide",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 3, 4);
             GVGraphDisplay* d = AddDisplay(*g, GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_PLATFORM_SE);
             d->SetDataWindow(0, 1, 0, 2000000000);
             d->SetUnits(GVUnits::kPixels);
             d->SetRect(-75, 20, 1e12, 54);
             return g;
         },
         std::nullopt},
        {"an index scale, a window of 3 million indices along a display rectangle 1e308 wide",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 2, 4);
             GVGraphDisplay* d = AddDisplay(*g, GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_CLASSIC);
             d->SetDataWindow(0, 3000000 - 1, -1, -1);
             d->SetUnits(GVUnits::kPixels);
             d->SetRect(10, 16, 1e308, 300);
             return g;
         },
         std::nullopt},
        {"2,000-character scale labels on platform scales",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 3, 4);
             const std::string text(2000, 'W');
             for (int group = 0; group < 3; ++group)
                 g->SetGroupText(group, text.c_str(), TRUE);
             for (int index = 0; index < 4; ++index)
                 g->SetItemText(index, 0, text.c_str());
             AddDisplay(*g, GVGRAPH_STYLE_MANHATTAN, GVGRAPH_AXIS_PLATFORM_SW);
             return g;
         },
         std::nullopt},
        {"log axis, a candle's low of 0",
         [] {
             auto g = std::make_unique<GVGraph>();
             for (int index = 0; index < 4; ++index) {
                 g->SetValue(index, 0, 20.0, TRUE);
                 g->SetValue(index, 1, index == 1 ? 0.0 : 5.0, TRUE);
                 g->SetValue(index, 2, 8.0, TRUE);
                 g->SetValue(index, 3, 12.0, TRUE);
             }
             AddDisplay(*g, GVGRAPH_STYLE_CANDLE, GVGRAPH_AXIS_AUTOMATIC, GVGRAPH_FLAG_LOG);
             return g;
         },
         Hit{{180, 289}, 1, 1}},
        {"a watcher's limit lines across a display rectangle wider and taller than any int",
         [] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 2, 4);
             AddLimitWatcher(*g);
             GVGraphDisplay* d = AddDisplay(*g, GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_CLASSIC);
             d->SetUnits(GVUnits::kPixels);
             d->SetRect(-1e300, -1e300, 1e300, 1e300);
             return g;
         },
         std::nullopt},
        {"a title whose rectangle's top lies 2e98 pixels down, below its bottom",
         [] {
             auto g = std::make_unique<GVGraph>();
             auto* title = new GVGraphTitle;
             title->SetText("Title", GVAlignment::kCentre);
             title->SetUnits(GVUnits::kPixels);
             title->SetRect(10, 2e98, 90, 12);
             g->AddComponent(title);
             return g;
         },
         std::nullopt},
        {"a log scale of 30,000 labels along a display rectangle a billion pixels tall",
         [&] {
             auto g = std::make_unique<GVGraph>();
             Fill(*g, 1, 4);
             GVGraphDisplay* d = AddDisplay(*g, GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_CLASSIC, GVGRAPH_FLAG_LOG);
             fixedRange(d, 1.0, 3e4);
             d->SetUnits(GVUnits::kPixels);
             d->SetRect(0, 0, 400, 1e9);
             return g;
         },
         std::nullopt},
        {"pie under a fixed Y range from 0 with values 3, -1, 2",
         [&] {
             auto g = std::make_unique<GVGraph>();
             g->SetValue(0, 0, 3.0, TRUE);
             g->SetValue(1, 0, -1.0, TRUE);
             g->SetValue(2, 0, 2.0, TRUE);
             fixedRange(AddDisplay(*g, GVGRAPH_STYLE_PIE, GVGRAPH_AXIS_AUTOMATIC), 0.0, 10.0);
             return g;
         },
         // 45 degrees below 3 o'clock: in the first slice (3 of 5 parts of the turn), where
         // a slice of the 2 used to overlap it when the -1 stayed in the total.
         Hit{{235, 185}, 0, 0},
         [](GVGraph& g) {
             // The slices of 3 and 2 make one turn; the -1 has no slice and no record.
             EXPECT_EQ(g.GetFeedbackList()->GetCount(), 2);
             GVGraphFeedback* last = g.HitTest(185, 65);  // 260 degrees: the slice of the 2
             ASSERT_NE(last, nullptr);
             EXPECT_EQ(last->GetIndex(), 2);
         }},
    };
    for (const Row& row : rows)
        DrawRow(row);
}

TEST(DrawBounds, OutsizedRectanglesAndWindowsDrawInBoundedTimeAndMemory)
{
    std::vector<Row> rows;
    // A template whose display rectangle is far taller than the device, in every graph style,
    // drawn at 64 x 48; and one far larger on every side, which puts a pie's label clearance
    // around an ellipse billions of pixels wide.
    for (int style = 0; style <= GVGRAPH_STYLE_LAST; ++style)
        for (const char* rect : {"0 0 300 1e12", "-1e12 -1e12 1e12 1e12"})
            rows.push_back(Row{std::string("template rectangle ") + rect + ", graph style " + std::to_string(style),
                               [style, rect] {
                                   auto g = std::make_unique<GVGraph>();
                                   Fill(*g, 4, 12);
                                   char line[200];
                                   std::snprintf(line, sizeof line,
                                                 "data %s 0 0 0 0 0 0 0 \"Arial\" 10 0 0 1 %d 0 0\r\n", rect, style);
                                   g->LoadTemplateText(line);
                                   return g;
                               },
                               std::nullopt, nullptr, 64, 48});
    // A window that starts two billion indices before the data, in every graph style.
    for (int style = 0; style <= GVGRAPH_STYLE_LAST; ++style)
        rows.push_back(Row{"a data window from index -2e9, graph style " + std::to_string(style),
                           [style] {
                               auto g = std::make_unique<GVGraph>();
                               Fill(*g, 4, 5);
                               AddDisplay(*g, style, GVGRAPH_AXIS_AUTOMATIC)->SetDataWindow(-2000000000, 4, -1, -1);
                               return g;
                           },
                           std::nullopt});
    // A window of groups from the int range's start to two billion (an archive's window), in
    // every graph style: it meets the chart's groups up to the range's end.
    for (int style = 0; style <= GVGRAPH_STYLE_LAST; ++style)
        rows.push_back(
            Row{"a data window of groups from -2147483647 to 2e9, graph style " + std::to_string(style),
                [style] {
                    auto g = std::make_unique<GVGraph>();
                    Fill(*g, 4, 5);
                    AddDisplay(*g, style, GVGRAPH_AXIS_AUTOMATIC)->SetDataWindow(-1, -1, -INT_MAX, 2000000000);
                    return g;
                },
                std::nullopt});
    for (const Row& row : rows)
        DrawRow(row);
}

// Windows from the int range's start and to its end, and one step inside each, of indices and
// of groups, in every graph style: set through the API, and read from an archive together with
// a data watcher and a legend that follow the display's window (a legend lists up to 16,384
// groups of such a window). The window from -2147483640 puts the chart's first items and
// groups at offsets within eight of the range's end.
TEST(DrawBounds, WindowsAtTheEndsOfTheIntRangeDrawBoundedInEveryStyle)
{
    struct Window {
        const char* name;
        int firstIndex, lastIndex, firstGroup, lastGroup;
    };
    const Window windows[] = {
        {"indices over the whole int range", INT_MIN, INT_MAX, -1, -1},
        {"indices one step inside the int range", INT_MIN + 1, INT_MAX - 1, -1, -1},
        {"indices from the int range's start to the data", INT_MIN, 4, -1, -1},
        {"indices from -2147483640 to the data", -2147483640, 4, -1, -1},
        {"indices from 0 to the int range's end", 0, INT_MAX, -1, -1},
        {"indices at the int range's end", INT_MAX, INT_MAX, -1, -1},
        {"indices at the two last of the int range", INT_MAX - 1, INT_MAX, -1, -1},
        {"groups over the whole int range", -1, -1, INT_MIN, INT_MAX},
        {"groups one step inside the int range", -1, -1, INT_MIN + 1, INT_MAX - 1},
        {"groups from the int range's start to the data", -1, -1, INT_MIN, 3},
        {"groups from -2147483640 to the data", -1, -1, -2147483640, 3},
        {"groups from 0 to the int range's end", -1, -1, 0, INT_MAX},
        {"groups at the two last of the int range", -1, -1, INT_MAX - 1, INT_MAX},
        {"indices and groups over the whole int range", INT_MIN, INT_MAX, INT_MIN, INT_MAX},
    };
    std::vector<Row> rows;
    for (const Window& w : windows)
        for (int style = 0; style <= GVGRAPH_STYLE_LAST; ++style)
            for (const bool archived : {false, true})
                rows.push_back(Row{std::string(w.name) + (archived ? ", from an archive" : "") + ", graph style " +
                                       std::to_string(style),
                                   [w, style, archived] {
                                       auto g = std::make_unique<GVGraph>();
                                       Fill(*g, 4, 5);
                                       if (!archived) {
                                           AddDisplay(*g, style, GVGRAPH_AXIS_AUTOMATIC)
                                               ->SetDataWindow(w.firstIndex, w.lastIndex, w.firstGroup, w.lastGroup);
                                           return g;
                                       }
                                       AddWatchedWindow(*g, style, w.firstIndex, w.lastIndex, w.firstGroup,
                                                        w.lastGroup);
                                       return Reloaded(*g);
                                   },
                                   std::nullopt, nullptr, 64, 48});
    for (const Row& row : rows)
        DrawRow(row);
}

// What no caller of the API sets in one step, but an archive does, or memory that runs out: a
// back buffer that cannot be had, rectangles at the ends of the int range under a shadow or a
// border, scale margins that are NaN or far beyond any device, fonts taller than any device.
TEST(DrawBounds, WhatAnArchiveOrAFailingAllocatorSetsDrawsBounded)
{
    // The element size that spaces a display's scales from their lines, through an archive.
    const auto spacedScales = [](int graphStyle, int axisStyle, double elementSize) {
        return [=] {
            GVGraph original;
            Fill(original, 3, 4);
            AddDisplay(original, graphStyle, axisStyle)->m_elementSize = elementSize;
            return Reloaded(original);
        };
    };
    const auto background = [](double left, double top, double right, double bottom, int frame) {
        auto g = std::make_unique<GVGraph>();
        auto* b = new GVGraphBackground;
        b->SetUnits(GVUnits::kPixels);
        b->SetRect(left, top, right, bottom);
        b->GetStyle()->m_frameStyle = frame;
        g->AddComponent(b);
        return g;
    };
    // A web chart over a window of that many indices, its display placed in pixels; the
    // display's rectangle is saturated at the int range as an archive's is.
    const auto farWeb = [](double left, double top, double right, double bottom, int indices = 16777217) {
        auto g = std::make_unique<GVGraph>();
        Fill(*g, 2, 5);
        GVGraphDisplay* d = AddDisplay(*g, GVGRAPH_STYLE_WEB, GVGRAPH_AXIS_AUTOMATIC);
        d->SetDataWindow(0, indices - 1, -1, -1);
        d->SetUnits(GVUnits::kPixels);
        d->SetRect(left, top, right, bottom);
        return g;
    };
    // A web centred on the device's corner, its rim a billion pixels away, its spokes in a pen
    // of that width (an archive's).
    const auto wideWeb = [&](int indices, int penWidth) {
        auto g = farWeb(-1e9 - 1, -1e9 - 1, 1e9 - 1, 1e9 - 1, indices);
        auto* d = dynamic_cast<GVGraphDisplay*>(g->FindComponentByKind(0, GVGraphComponent::kDisplay));
        d->GetStyle()->m_lineWidth = penWidth;
        d->GetStyle()->m_auxColor = RGB(10, 20, 30);
        return g;
    };
    // Tick marks at the points of a list the chart holds, as an axis's scale records them.
    struct ChartWithTicks : GVGraph {
        POINT points[2] = {{-2147483600, 300}, {-2147483600, 0}};
        CPtrList positions;
    };
    // A deep shadow, a wide groove and a solid fill (white, the style's own colour).
    constexpr int kGroovedAndShadowed = GVGraphStyle::FrameWord(GVBorder::kGrooveThick, GVShadow::kLarge,
                                                                GVFill::kFrameSolid);
    // A fill kind without a name: the custom fill hook's.
    constexpr int kCustomFill = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, FrameFillOfCode(8));
    const Row rows[] = {
        {.name = "double buffering on, and no memory for the back buffer's 480,000 bytes",
         .make =
             [] {
                 auto g = std::make_unique<GVGraph>();
                 Fill(*g, 3, 4);
                 AddDisplay(*g, GVGRAPH_STYLE_LINE, GVGRAPH_AXIS_CLASSIC);
                 return g;
             },
         .noBlockFrom = 400 * 300 * 4,
         // Drawn straight into the device instead.
         .checkPixels =
             [](const std::vector<std::uint32_t>& pixels) {
                 EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFFFFFFu), 100000);
             }},
        {.name = "a background 1e12 pixels beyond the device on every side, with a deep shadow and a wide groove",
         .make = [&] { return background(-1e12, -1e12, 1e12, 1e12, kGroovedAndShadowed); },
         // The shadow and the groove lie far beyond the device, which shows the fill alone.
         .checkPixels = AllPixels(0xFFFFFF)},
        {.name = "a background wholly right of the device, from 1e12 to 2e12 pixels, with a wide groove",
         .make = [&] { return background(1e12, 10, 2e12, 290, kGroovedAndShadowed); },
         .checkPixels = AllPixels(0)},
        {.name = "a background from 1e12 pixels left of the device to its middle, in a custom fill",
         .make = [&] { return background(-1e12, 10, 200, 290, kCustomFill); }},
        {.name = "an embossed title left of the device, left-aligned with a margin of -1e12 (an archive's)",
         .make =
             [] {
                 auto g = std::make_unique<GVGraph>();
                 g->SetGraphAnnotation("Title", g->GetAnnotationId());
                 auto* title = new GVGraphTitle;
                 title->SetText("Title", GVAlignment::kLeft);
                 title->SetFont(10, GVGraphTitle::kEmbossed, "Arial");
                 title->SetUnits(GVUnits::kPixels);
                 title->SetRect(-1e12, 10, -1e11, 40);
                 title->m_horzMargin = -1e12;
                 g->AddComponent(title);
                 return g;
             },
         .checkPixels = AllPixels(0)},
        {.name = "tick marks 2e9 pixels long, pointing left from a line at the left end of the int range",
         .make =
             [] {
                 auto g = std::make_unique<ChartWithTicks>();
                 for (POINT& p : g->points)
                     g->positions.AddTail(&p);
                 auto* ticks = new GVGTickMarks;
                 ticks->SetPositionList(&g->positions);
                 ticks->SetTickLength(2000000000);
                 ticks->SetMinorTickCount(3);
                 g->AddComponent(ticks);
                 return std::unique_ptr<GVGraph>(std::move(g));
             }},
        {.name = "10,000 minor ticks between two points 380 pixels apart, in a pen 1,769,238,629 pixels wide",
         .make =
             [] {
                 // Each tick's stroke covers the device: drawn 10,000 times over it took minutes.
                 auto g = std::make_unique<ChartWithTicks>();
                 g->points[0] = POINT{10, 150};
                 g->points[1] = POINT{390, 150};
                 for (POINT& p : g->points)
                     g->positions.AddTail(&p);
                 auto* ticks = new GVGTickMarks;
                 ticks->SetPositionList(&g->positions);
                 ticks->SetTickLength(5);
                 ticks->SetMinorTickCount(10000);
                 ticks->SetMinorWidth(1769238629);
                 g->AddComponent(ticks);
                 return std::unique_ptr<GVGraph>(std::move(g));
             }},
        {.name = "10,000 minor grid lines between two points 380 pixels apart, in a pen 30,000 pixels wide",
         .make =
             [] {
                 auto g = std::make_unique<ChartWithTicks>();
                 g->points[0] = POINT{10, 150};
                 g->points[1] = POINT{390, 150};
                 for (POINT& p : g->points)
                     g->positions.AddTail(&p);
                 auto* grid = new GVGGridLines;
                 grid->SetPositionList(&g->positions);
                 grid->SetVertical(TRUE);
                 grid->SetMinorLineCount(10000);
                 grid->SetMinorWidth(30000);
                 g->AddComponent(grid);
                 return std::unique_ptr<GVGraph>(std::move(g));
             }},
        {.name = "platform scales, their margin NaN (an archive's element size)",
         .make = spacedScales(GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_PLATFORM_SE, std::numeric_limits<double>::quiet_NaN())},
        {.name = "platform scales, their margin 1e77",
         .make = spacedScales(GVGRAPH_STYLE_VBAR, GVGRAPH_AXIS_PLATFORM_SW, 1e77)},
        {.name = "horizontal scales, their margin NaN",
         .make = spacedScales(GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_HORIZONTAL, std::numeric_limits<double>::quiet_NaN()),
         .check =
             [](GVGraph& g) {
                 // No margin: the data area stands beside the index labels, on the device.
                 auto* display = dynamic_cast<GVGDisplayBase*>(g.FindComponentByKind(0, GVGraphComponent::kDisplay));
                 ASSERT_NE(display, nullptr);
                 EXPECT_GE(display->GetDataArea().left, 0);
                 EXPECT_LE(display->GetDataArea().left, 400);
             }},
        {.name = "horizontal scales, their margin -1e120",
         .make = spacedScales(GVGRAPH_STYLE_HBAR, GVGRAPH_AXIS_HORIZONTAL, -1e120)},
        {.name = "a web of 16,777,217 spokes whose centre lies a billion pixels off the device (an archive's)",
         .make = [&] { return farWeb(0, 0, 4e9, 4e9); },
         // The one spoke in that direction from so far away misses the device, which the
         // display's fill covers.
         .checkPixels = AllPixels(0xFFFFFF)},
        {.name = "a web of 16,777,217 spokes over a data area two billion pixels wide, centred on the device",
         .make = [&] { return farWeb(-1e9, -1e9, 1e9 + 400, 1e9 + 300); },
         // The spokes cover the device, as close as its pixels show them.
         .checkPixels =
             [](const std::vector<std::uint32_t>& pixels) {
                 EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0xFFFFFF; }),
                           100000);
             }},
        {.name = "a web of 1,000 spokes whose centre lies 2,000 pixels left of the device, its rim 400 beyond",
         .make = [&] { return farWeb(-5000, -2850, 1000, 3150, 1000); },
         // From there the device spans a few degrees: a handful of spokes cross it, the rest
         // of the rim is left out, and the sectors between those few are filled.
         .checkPixels =
             [](const std::vector<std::uint32_t>& pixels) {
                 EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0xFFFFFF; }),
                           1000);
             }},
        // Each spoke reaching the device in a pen that wide covers all of it.
        {.name = "a web of 65,536 spokes in a pen 2,049 pixels wide, centred on the device's corner, its rim a "
                 "billion pixels away (an archive's)",
         .make = [&] { return wideWeb(65536, 2049); },
         .checkPixels = AllPixels(0x0A141E)},
        {.name = "a web of 16,777,217 spokes in a pen 65,536 pixels wide, centred on the device's corner",
         .make = [&] { return wideWeb(16777217, 65536); },
         .checkPixels = AllPixels(0x0A141E)},
        {.name = "6,000 labels along 30,000 pixels in a font 437,918,235 pixels tall",
         .make =
             [] {
                 // The labels beyond the device are drawn, since none overlaps another where the
                 // device shows it; their glyphs, each thousands of pixels tall, are not.
                 GVGraph original;
                 auto* block = new GVGraphLabelBlock;
                 for (int i = 0; i < 6000; ++i)
                     block->AddLabelText("1234567890");
                 block->SetTextSize(-437918235);
                 original.AddComponent(block);
                 block->SpaceLabels(0, 150, 30000, 150);
                 return Reloaded(original);
             }},
    };
    for (const Row& row : rows)
        DrawRow(row);

    std::vector<Row> more;
    // A text panel with a heading on each side, sized to its text, its margins or its edges
    // at 1e15 pixels or infinity either way (an archive's): the heading's place and the gap
    // beside it lie past the int range.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const auto panel = [](GVHeadingPosition side, double margin, RECT edges, double edge) {
        return [=] {
            GVGraph original;
            auto* p = new GVGTextPanel;
            p->SetUnits(GVUnits::kPixels);
            if (edge != 0.0)
                p->SetRect(edges.left * edge, edges.top * edge, edges.right * edge, edges.bottom * edge);
            else
                p->SetRect(10, 20, 210, 120);
            p->m_horzMargin = margin;
            p->m_vertMargin = margin;
            p->ShowHeading(TRUE);
            p->SetAutoSize(TRUE);
            p->SetHeadingPosition(side);
            p->SetHeadingText("Head", original.GetAnnotationId());
            p->SetBodyText("body\ntext", original.GetAnnotationId());
            original.AddComponent(p);
            return Reloaded(original);
        };
    };
    const std::pair<GVHeadingPosition, const char*> sides[] = {{GVHeadingPosition::kTop, "top"},
                                                               {GVHeadingPosition::kBottom, "bottom"},
                                                               {GVHeadingPosition::kLeft, "left"},
                                                               {GVHeadingPosition::kRight, "right"}};
    const auto number = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return std::string(text);
    };
    for (const auto& [side, sideName] : sides) {
        const std::string heading = std::string("a text panel with its heading at the ") + sideName + ", ";
        for (const double v : {1e15, -1e15, kInf, -kInf}) {
            const std::string value = number(v);
            more.push_back(Row{.name = heading + "margins of " + value, .make = panel(side, v, RECT{}, 0.0)});
            more.push_back(
                Row{.name = heading + "every edge at " + value, .make = panel(side, 2.0, RECT{1, 1, 1, 1}, v)});
        }
        more.push_back(
            Row{.name = heading + "edges at -1e15 and 1e15", .make = panel(side, 2.0, RECT{-1, -1, 1, 1}, 1e15)});
        more.push_back(
            Row{.name = heading + "edges at -inf and inf", .make = panel(side, 2.0, RECT{-1, -1, 1, 1}, kInf)});
    }
    // A date scale whose step an archive sets far past any integer, labelled by the axis that
    // holds it: a year's step over thirty years.
    for (const double step : {1e20, 1e308}) {
        for (const bool archived : {false, true}) {
            more.push_back(
                Row{.name = "an axis's date scale of step " + number(step) + (archived ? ", from an archive" : ""),
                    .make = [step, archived] {
                        auto g = std::make_unique<GVGraph>();
                        auto* axis = new GVGAxisManager;
                        g->AddComponent(axis);
                        auto* scale = new GVGDateScale;
                        scale->SetStep(step);
                        axis->SetScale(scale);
                        axis->SetMinimum(COleDateTime(2000, 1, 1, 0, 0, 0));
                        axis->SetMaximum(COleDateTime(2030, 1, 1, 0, 0, 0));
                        axis->SetStartPoint(20, 150);
                        axis->SetEndPoint(380, 150);
                        return archived ? Reloaded(*g) : std::move(g);
                    }});
        }
    }
    for (const Row& row : more)
        DrawRow(row);
}

// A fill whose picture file names what is no picture a fill can use draws as a missing file
// does, at once: a FIFO, whose open would wait for a writer, and a file of 900 MB, which is not
// read beyond its first bytes (each draw's reads are counted where the system counts them).
TEST(DrawBounds, AFillNamingWhatIsNoPictureDrawsTheFallbackAtOnce)
{
    const netglass::test::TempFolder folder("netglass-draw-bounds");
    const std::string fifo = folder.File("fill.fifo");
    ASSERT_TRUE(netglass::test::MakeFifo(fifo));
    const std::string large = folder.File("fill-900mb.bmp");
    ASSERT_TRUE(netglass::test::MakeSparseFile(large, 900ULL << 20));
    const std::vector<std::uint32_t> fallback = DrawnPixels(*FileFill("/nonexistent/netglass-fill.bmp"));
    ASSERT_NE(std::count(fallback.begin(), fallback.end(), 0u), static_cast<long>(fallback.size()));
    const auto readBefore = std::make_shared<std::optional<long long>>();
    const auto fallbackDrawn = [&](const std::vector<std::uint32_t>& pixels) {
        EXPECT_TRUE(pixels == fallback) << "not the fallback picture";
    };
    const auto fewBytesRead = [readBefore](GVGraph&) {
        const std::optional<long long> after = netglass::test::BytesRead();
        if (*readBefore && after) {
            EXPECT_LT(*after - **readBefore, 1 << 20) << "bytes read by the draw";
        }
    };
    const Row rows[] = {
        {.name = "a FIFO without a writer", .make = [&] { return FileFill(fifo); }, .checkPixels = fallbackDrawn},
        {.name = "a sparse file of 900 MB",
         .make =
             [&] {
                 *readBefore = netglass::test::BytesRead();
                 return FileFill(large);
             },
         .check = fewBytesRead,
         .checkPixels = fallbackDrawn},
    };
    for (const Row& row : rows)
        DrawRow(row);
}
