// The legend: the grid its entries are laid out in, the symbol each entry style draws, the
// texts of each legend mode, the display it links to, the series' colours in its symbols, its
// archive record and its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "chart/compound/CompoundDisplay.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "chart/display/Legend.h"
#include "chart/text/GraphTitle.h"
#include "core/Archive.h"
#include "core/MemFile.h"
#include "gdi/FontFace.h"
#include "gdi/RecordingDC.h"
#include "support/GraphTestSupport.h"

namespace {

using netglass::gdi::DrawRecord;

constexpr const char* kFace = netglass::gdi::kTestFontName;

// A chart drawn straight onto a recording device of the given size at 96 dpi.
struct LegendChart {
    explicit LegendChart(int width = 400, int height = 300) : dc(width, height)
    {
        graph.SetDoubleBuffering(FALSE);
        graph.m_useFixedRect = TRUE;
        graph.m_fixedRect = RECT{0, 0, width, height};
    }
    void Draw()
    {
        dc.ClearLog();
        graph.DrawGraph(&dc, nullptr);
    }
    std::vector<const DrawRecord*> Find(const char* op) const { return dc.GetLog().Find(op); }
    std::string Dump() const { return dc.GetLog().Dump(); }

    GVGraph graph;
    CRecordingDC dc;
};

// A legend over rect in pixels without border or margins, in the 12-pixel test font (average
// character 6 pixels, line height trunc(1.15 x 12) = 13) with 16-character entries: with the
// 20-pixel symbol a cell is at least 20 x 1.2 + 96 = 120 pixels wide.
GVGraphLegend* AddLegend(LegendChart& chart, RECT rect)
{
    auto* legend = new GVGraphLegend;
    legend->SetUnits(GVUnits::kPixels);
    legend->SetRect(rect);
    legend->m_horzMargin = 0;
    legend->m_vertMargin = 0;
    legend->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameSolid);
    legend->SetFont(-12, 0, kFace);
    legend->m_entryWidth = 16;
    chart.graph.AddComponent(legend);
    return legend;
}

// Groups 0..count-1, each with one value at index 0 and the text "g<n>".
void AddGroups(GVGraph& graph, int count)
{
    for (int g = 0; g < count; ++g) {
        graph.SetValue(0, g, 1.0 + g, FALSE);
        graph.SetGroupText(g, ("g" + std::to_string(g)).c_str(), TRUE);
    }
}

std::vector<std::string> EntryTexts(GVGraphLegend& legend)
{
    std::vector<std::string> out;
    for (int k = 0; k < legend.m_entries.GetLabelCount(); ++k) {
        GVGraphLabel* label = legend.m_entries.GetLabel(k);
        out.emplace_back(label->GetAnnotation(label->GetDefaultAnnotationId()).GetString());
    }
    return out;
}

POINT EntryPosition(GVGraphLegend& legend, int k)
{
    POINT p{-1, -1};
    if (GVGraphLabel* label = legend.m_entries.GetLabel(k))
        p = label->m_devicePos;
    return p;
}

// ---------------------------------------------------------------------------------------------

TEST(LegendTest, EntriesFillAGridOfEqualCellsRowByRow)
{
    struct Placed {
        int k;
        int x;
        int y;
    };
    struct Case {
        const char* name;
        int entries;
        RECT rect;
        GVLegendFlag flag;  // the flag the legend has, if any
        int layoutFlags;
        double sizeX;
        double sizeY;
        int entryWidth;
        RECT layout;  // the layout area after fitting
        double cellWidth;
        double cellHeight;
        std::vector<Placed> placed;
    };
    const Case cases[] = {
        // 400 / 120 gives 3 columns, 7 entries 3 rows; cells share the width and height.
        {"7 entries in 400 pixels",
         7,
         {0, 0, 400, 300},
         GVLegendFlag{},
         0,
         0,
         0,
         16,
         {0, 0, 400, 300},
         400.0 / 3,
         100.0,
         {{0, 0, 0}, {1, 133, 0}, {2, 266, 0}, {3, 0, 100}, {5, 266, 100}, {6, 0, 200}}},
        // Room for 5 columns but only 2 entries: one row of two half-width cells.
        {"2 entries with room for 5",
         2,
         {0, 0, 600, 300},
         GVLegendFlag{},
         0,
         0,
         0,
         16,
         {0, 0, 600, 300},
         300.0,
         300.0,
         {{0, 0, 0}, {1, 300, 0}}},
        // A narrow area still has one column.
        {"narrower than a cell",
         3,
         {10, 20, 90, 80},
         GVLegendFlag{},
         0,
         0,
         0,
         16,
         {10, 20, 90, 80},
         120.0,
         20.0,
         {{0, 10, 20}, {1, 10, 40}, {2, 10, 60}}},
        // A fixed grid of 2 x 3: entries past six lie below the area.
        {"fixed grid 2 x 3",
         8,
         {0, 0, 400, 300},
         GVLegendFlag::kFixedGrid,
         0,
         2,
         3,
         16,
         {0, 0, 400, 300},
         200.0,
         100.0,
         {{0, 0, 0}, {1, 200, 0}, {5, 200, 200}, {6, 0, 300}, {7, 200, 300}}},
        // A fixed grid without rows is taken as one row.
        {"fixed grid without rows",
         2,
         {0, 0, 400, 300},
         GVLegendFlag::kFixedGrid,
         0,
         2,
         0,
         16,
         {0, 0, 400, 300},
         200.0,
         300.0,
         {{0, 0, 0}, {1, 200, 0}}},
        // The symbol before the text moves each text right by 1.1 symbol widths.
        {"symbol first",
         4,
         {0, 0, 400, 300},
         GVLegendFlag::kSymbolFirst,
         0,
         0,
         0,
         16,
         {0, 0, 400, 300},
         400.0 / 3,
         150.0,
         {{0, 22, 0}, {1, 155, 0}, {2, 288, 0}, {3, 22, 150}}},
        // Fitting the width keeps the left edge: two 120-pixel cells.
        {"fit width at the left",
         2,
         {0, 0, 500, 100},
         GVLegendFlag{},
         GVGraphLegend::kFitWidth | GVGraphLegend::kKeepLeft,
         0,
         0,
         16,
         {0, 0, 240, 100},
         120.0,
         100.0,
         {{0, 0, 0}, {1, 120, 0}}},
        {"fit width at the right",
         2,
         {0, 0, 500, 100},
         GVLegendFlag{},
         GVGraphLegend::kFitWidth,
         0,
         0,
         16,
         {260, 0, 500, 100},
         120.0,
         100.0,
         {{0, 260, 0}, {1, 380, 0}}},
        // Fitting the height: 3 rows of 13 pixels.
        {"fit height at the top",
         7,
         {0, 0, 400, 300},
         GVLegendFlag{},
         GVGraphLegend::kFitHeight | GVGraphLegend::kKeepTop,
         0,
         0,
         16,
         {0, 0, 400, 39},
         400.0 / 3,
         13.0,
         {{3, 0, 13}, {6, 0, 26}}},
        {"fit height at the bottom",
         7,
         {0, 0, 400, 300},
         GVLegendFlag{},
         GVGraphLegend::kFitHeight,
         0,
         0,
         16,
         {0, 261, 400, 300},
         400.0 / 3,
         13.0,
         {{0, 0, 261}, {6, 0, 287}}},
        // Fitting never grows the area: 5 rows of 13 do not fit into 50 pixels.
        {"fit height does not grow",
         5,
         {0, 0, 120, 50},
         GVLegendFlag{},
         GVGraphLegend::kFitHeight,
         0,
         0,
         16,
         {0, 0, 120, 50},
         120.0,
         13.0,
         {{4, 0, 52}}},
        // An entry width of 0 (bad archive) counts as one character: cells of 24 + 6 pixels.
        {"entry width 0",
         3,
         {0, 0, 60, 60},
         GVLegendFlag{},
         0,
         0,
         0,
         0,
         {0, 0, 60, 60},
         30.0,
         30.0,
         {{0, 0, 0}, {1, 30, 0}, {2, 0, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart(700, 400);
        AddGroups(chart.graph, c.entries);
        GVGraphLegend* legend = AddLegend(chart, c.rect);
        legend->GetStyle()->m_flagWord = 0;
        legend->GetStyle()->SetFlag(c.flag, true);
        legend->GetStyle()->m_sizeX = c.sizeX;
        legend->GetStyle()->m_sizeY = c.sizeY;
        legend->m_entryWidth = c.entryWidth;
        legend->SetLayoutFlags(c.layoutFlags);
        chart.Draw();
        ASSERT_EQ(legend->m_entries.GetLabelCount(), c.entries);
        const RECT& r = legend->m_layoutRect;
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.layout.left, c.layout.top, c.layout.right, c.layout.bottom}));
        EXPECT_DOUBLE_EQ(legend->m_cellWidth, c.cellWidth);
        EXPECT_DOUBLE_EQ(legend->m_cellHeight, c.cellHeight);
        EXPECT_EQ(legend->m_lineHeight, 13);
        for (const Placed& p : c.placed) {
            SCOPED_TRACE(p.k);
            const POINT at = EntryPosition(*legend, p.k);
            EXPECT_EQ(at.x, p.x);
            EXPECT_EQ(at.y, p.y);
            EXPECT_EQ(legend->m_entries.GetLabel(p.k)->m_anchor, c.flag == GVLegendFlag::kSymbolFirst ? 1 : 3);
        }
        // The rectangle is the one the legend was given, whatever the fitting did.
        EXPECT_EQ(legend->GetRect()->m_right, c.rect.right);
        EXPECT_EQ(legend->GetRect()->m_bottom, c.rect.bottom);
    }
}

TEST(LegendTest, EntryTextsAndSymbolBoxesSitInTheirCells)
{
    struct Case {
        const char* name;
        GVLegendFlag flag;
        RECT box;   // symbol box of entry 1
        RECT text;  // text rectangle of entry 1
    };
    // 3 entries in 400 x 100: cells of 133.33 x 100; insets v = min(2, 1.3) -> 1 and
    // h = min(3, 2) -> 2; entry 1 starts at x 133.
    const Case cases[] = {
        // At the right end of the cell: 133 + 133.33 - 2 - 20 .. 133 + 133.33 - 2.
        {"symbol after the text", GVLegendFlag{}, {244, 1, 264, 12}, {135, 1, 133 + 109, 12}},
        // Left of the text, which starts 1.1 symbol widths into the cell.
        {"symbol before the text", GVLegendFlag::kSymbolFirst, {133, 1, 153, 12}, {157, 1, 155 + 109, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart;
        AddGroups(chart.graph, 3);
        GVGraphLegend* legend = AddLegend(chart, {0, 0, 400, 100});
        legend->GetStyle()->m_flagWord = 0;
        legend->GetStyle()->SetFlag(c.flag, true);
        legend->GetStyle()->SetLegendEntryStyle(GVLegendEntry::kShape);
        legend->SetTextColor(0x123456);
        chart.Draw();
        const auto texts = chart.Find("ExtTextOut");
        ASSERT_EQ(texts.size(), 3u) << chart.Dump();
        const DrawRecord& t = *texts[1];
        EXPECT_EQ(t.texts[0], "g1");
        EXPECT_EQ((std::vector<int>{t.ints[3], t.ints[4], t.ints[5], t.ints[6]}),
                  (std::vector<int>{c.text.left, c.text.top, c.text.right, c.text.bottom}));
        EXPECT_EQ(t.state.textAlign, static_cast<UINT>(TA_LEFT));
        EXPECT_EQ(t.state.textColor, 0x123456u);
        EXPECT_EQ(t.state.bkMode, TRANSPARENT);
        EXPECT_EQ(t.state.font.height, -12);
        // The entries are clipped to the layout area.
        EXPECT_TRUE(t.state.clipped);
        const std::vector<int> box{c.box.left,   c.box.top,  c.box.right,  c.box.top,  c.box.right,
                                   c.box.bottom, c.box.left, c.box.bottom, c.box.left, c.box.top};
        const auto polygons = chart.Find("Polygon");
        EXPECT_TRUE(std::any_of(polygons.begin(), polygons.end(), [&](const DrawRecord* p) { return p->ints == box; }))
            << chart.Dump();
    }
}

// Which of the three symbol parts an entry drew inside its box.
struct SymbolParts {
    bool line = false;
    bool wiget = false;
    bool shape = false;
    int custom = 0;
    bool operator==(const SymbolParts&) const = default;
};

// A legend that counts the calls of its custom-entry hook.
class HookLegend : public GVGraphLegend {
public:
    void DrawCustomEntry(int, int, int, int, int, int, GVGraphStyle*) override { ++m_customCalls; }
    int m_customCalls = 0;
};

// One group with one item of an item style that draws a solid line in 0x0000FF, fills in
// 0x00FF00 and takes its wiget by colour index; one legend entry in (0, 0, 400, 100), whose
// symbol box is (378, 1, 398, 12), its middle y 6 and centre x 388.
SymbolParts DrawOneEntry(LegendChart& chart, HookLegend* legend, GVLegendEntry entryStyle, GVLegendFlag flag,
                         GVLegendEntry itemEntryStyle)
{
    chart.graph.SetValue(0, 0, 5.0, FALSE);
    GVGraphStyle* item = chart.graph.GetData(0, 0)->GetStyle();
    item->m_typeWord = GVGraphStyle::ItemTypeWord(GVShape::kIndexWigets, GVFill::kItemSolid, GVLineKind::kLineColor);
    item->m_lineColor = 0x0000FF;
    item->m_fillColor = 0x00FF00;
    item->SetLegendEntryStyle(itemEntryStyle);
    legend->SetUnits(GVUnits::kPixels);
    legend->SetRect(RECT{0, 0, 400, 100});
    legend->m_horzMargin = 0;
    legend->m_vertMargin = 0;
    legend->SetFont(-12, 0, kFace);
    legend->m_entryWidth = 16;
    legend->GetStyle()->SetLegendEntryStyle(entryStyle);
    legend->GetStyle()->m_flagWord = 0;
    legend->GetStyle()->SetFlag(flag, true);
    chart.graph.AddComponent(legend);
    chart.Draw();

    SymbolParts parts;
    const auto& records = chart.dc.GetLog().Records();
    for (std::size_t i = 1; i < records.size(); ++i) {
        const DrawRecord& r = records[i];
        if (r.op == "LineTo" && r.ints == std::vector<int>{398, 6} && records[i - 1].op == "MoveTo" &&
            records[i - 1].ints == std::vector<int>{378, 6} && r.state.pen.color == 0x0000FF)
            parts.line = true;
        if (r.op == "Polygon" && r.ints == std::vector<int>{378, 1, 398, 1, 398, 12, 378, 12, 378, 1})
            parts.shape = true;
        if (r.op == "Polygon" && r.ints.size() > 10) {
            int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
            for (std::size_t k = 0; k + 1 < r.ints.size(); k += 2) {
                left = std::min(left, r.ints[k]);
                right = std::max(right, r.ints[k]);
                top = std::min(top, r.ints[k + 1]);
                bottom = std::max(bottom, r.ints[k + 1]);
            }
            if (std::abs((left + right) / 2 - 388) <= 1 && std::abs((top + bottom) / 2 - 6) <= 1 && right - left < 20)
                parts.wiget = true;
        }
    }
    parts.custom = legend->m_customCalls;
    return parts;
}

TEST(LegendTest, EachEntryStyleDrawsItsSymbol)
{
    struct Case {
        const char* name;
        GVLegendEntry entryStyle;
        GVLegendFlag flag;
        GVLegendEntry itemEntryStyle;
        SymbolParts want;
    };
    using E = GVLegendEntry;
    const Case cases[] = {
        {"0 draws no symbol", E::kNone, GVLegendFlag{}, E::kByGraphStyle, {}},
        // Without a display, entry style 1 is a line, or with the no-line bit the shape.
        {"1 without a display is a line", E::kByGraphStyle, GVLegendFlag{}, E::kByGraphStyle, {true, false, false, 0}},
        {"1 without a display and no line is the shape",
         E::kByGraphStyle,
         GVLegendFlag::kNoLine,
         E::kByGraphStyle,
         {false, false, true, 0}},
        {"2 is a line", E::kLine, GVLegendFlag{}, E::kByGraphStyle, {true, false, false, 0}},
        {"2 ignores the no-line bit", E::kLine, GVLegendFlag::kNoLine, E::kByGraphStyle, {true, false, false, 0}},
        {"3 is the shape", E::kShape, GVLegendFlag{}, E::kByGraphStyle, {false, false, true, 0}},
        {"4 is a wiget", E::kWiget, GVLegendFlag{}, E::kByGraphStyle, {false, true, false, 0}},
        {"5 takes the item's wiget", E::kOwn, GVLegendFlag{}, E::kWiget, {false, true, false, 0}},
        {"5 takes the item's shape", E::kOwn, GVLegendFlag{}, E::kShape, {false, false, true, 0}},
        {"5 takes the item's nothing", E::kOwn, GVLegendFlag{}, E::kNone, {}},
        // An item that defers again has no meaning of its own: the custom hook.
        {"5 with an item of 5 is custom", E::kOwn, GVLegendFlag{}, E::kOwn, {false, false, false, 1}},
        // A style without a name.
        {"9 is custom", static_cast<GVLegendEntry>(9), GVLegendFlag{}, E::kByGraphStyle, {false, false, false, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart;
        auto* legend = new HookLegend;
        const SymbolParts got = DrawOneEntry(chart, legend, c.entryStyle, c.flag, c.itemEntryStyle);
        EXPECT_EQ(got.line, c.want.line) << chart.Dump();
        EXPECT_EQ(got.wiget, c.want.wiget) << chart.Dump();
        EXPECT_EQ(got.shape, c.want.shape) << chart.Dump();
        EXPECT_EQ(got.custom, c.want.custom);
    }
}

// A display that takes its place in the chart but draws nothing, for the cases that look only at
// what the legend takes from it (a scatter display over data without pairs would raise).
class QuietDisplay : public GVGraphDisplay {
public:
    void DrawForeground() override {}
};

// A display over the lower half of a 400 x 300 chart, so that what it draws stays clear of a
// legend in the upper strip.
template <class Display = GVGraphDisplay> Display* AddDisplay(GVGraph& graph, int graphStyle)
{
    auto* display = new Display;
    display->SetGraphStyleCode(graphStyle);
    display->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
    display->SetRect(RECT{0, 150, 400, 300});
    graph.AddComponent(display);
    return display;
}

TEST(LegendTest, LinksTheDisplayDirectlyBeforeIt)
{
    enum class Before { Nothing, Title, Display, DisplayThenTitle, Compound, FakeDisplay };
    struct Case {
        const char* name;
        Before before;
        int graphStyle;
        GVLegendFlag flag;
        bool linked;
        GVLegendMode mode;
        SymbolParts parts;
    };
    const Case cases[] = {
        {"legend first", Before::Nothing, 0, GVLegendFlag{}, false, GVLegendMode::kPerGroup, {true, false, false, 0}},
        {"after a title", Before::Title, 0, GVLegendFlag{}, false, GVLegendMode::kPerGroup, {true, false, false, 0}},
        {"after a display and a title",
         Before::DisplayThenTitle,
         GVGRAPH_STYLE_LINE,
         GVLegendFlag{},
         false,
         GVLegendMode::kPerGroup,
         {true, false, false, 0}},
        // A line display: a line across the box and the series' wiget on it.
        {"after a line display",
         Before::Display,
         GVGRAPH_STYLE_LINE,
         GVLegendFlag{},
         true,
         GVLegendMode::kPerGroup,
         {true, true, false, 0}},
        {"after a line display, no line",
         Before::Display,
         GVGRAPH_STYLE_LINE,
         GVLegendFlag::kNoLine,
         true,
         GVLegendMode::kPerGroup,
         {false, true, false, 0}},
        {"after a line-only display",
         Before::Display,
         GVGRAPH_STYLE_LINE_ONLY,
         GVLegendFlag{},
         true,
         GVLegendMode::kPerGroup,
         {true, false, false, 0}},
        {"after a scatter display",
         Before::Display,
         GVGRAPH_STYLE_SCATTER_GROUP,
         GVLegendFlag{},
         true,
         GVLegendMode::kPerGroup,
         {true, true, false, 0}},
        // Bars and every other style show the item's shape.
        {"after a bar display",
         Before::Display,
         GVGRAPH_STYLE_VBAR,
         GVLegendFlag{},
         true,
         GVLegendMode::kPerGroup,
         {false, false, true, 0}},
        {"after a pie display",
         Before::Display,
         GVGRAPH_STYLE_PIE,
         GVLegendFlag{},
         true,
         GVLegendMode::kPerItem,
         {false, false, true, 0}},
        {"after a 3D pie display",
         Before::Display,
         GVGRAPH_STYLE_PIE_3D,
         GVLegendFlag{},
         true,
         GVLegendMode::kPerItem,
         {false, false, true, 0}},
        {"after a scatter-by-index display",
         Before::Display,
         GVGRAPH_STYLE_SCATTER_INDEX,
         GVLegendFlag{},
         true,
         GVLegendMode::kPerIndex,
         {true, true, false, 0}},
        {"after a grouped strata display",
         Before::Display,
         GVGRAPH_STYLE_STRATA_VBAR_GROUP,
         GVLegendFlag{},
         true,
         GVLegendMode::kPerIndex,
         {false, false, true, 0}},
        // The display inside a compound display.
        {"after a compound display of a line display",
         Before::Compound,
         GVGRAPH_STYLE_LINE,
         GVLegendFlag{},
         true,
         GVLegendMode::kPerGroup,
         {true, true, false, 0}},
        // A component that only claims the display's kind id (as an archive may make one) is
        // not explained.
        {"after a title of the display's kind",
         Before::FakeDisplay,
         0,
         GVLegendFlag{},
         false,
         GVLegendMode::kPerGroup,
         {true, false, false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart;
        GVGraphComponent* display = nullptr;
        switch (c.before) {
        case Before::Nothing: break;
        case Before::Title: chart.graph.AddComponent(new GVGraphTitle); break;
        case Before::Display: display = AddDisplay<QuietDisplay>(chart.graph, c.graphStyle); break;
        case Before::DisplayThenTitle:
            AddDisplay<QuietDisplay>(chart.graph, c.graphStyle);
            chart.graph.AddComponent(new GVGraphTitle);
            break;
        case Before::Compound: {
            auto* compound = new GVGCompoundDisplay;
            compound->SetRect(RECT{0, 150, 400, 300});
            auto* inner = new QuietDisplay;
            inner->SetGraphStyleCode(c.graphStyle);
            inner->SetAxisStyleCode(GVGRAPH_AXIS_CLASSIC);
            compound->SetAxisDisplay(GVGCompoundDisplay::kLeft, inner);
            chart.graph.AddComponent(compound);
            display = inner;
            break;
        }
        case Before::FakeDisplay: {
            auto* title = new GVGraphTitle;
            title->m_kindId = GVGraphComponent::kDisplay;
            title->GetStyle()->m_typeWord = GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_PIE);
            chart.graph.AddComponent(title);
            break;
        }
        }
        auto* legend = new HookLegend;
        const SymbolParts got = DrawOneEntry(chart, legend, GVLegendEntry::kByGraphStyle, c.flag,
                                             GVLegendEntry::kByGraphStyle);
        EXPECT_EQ(legend->GetLinkedDisplay(), c.linked ? display : nullptr);
        EXPECT_EQ(legend->GetLegendMode(), c.mode);
        EXPECT_EQ(got.line, c.parts.line) << chart.Dump();
        EXPECT_EQ(got.wiget, c.parts.wiget) << chart.Dump();
        EXPECT_EQ(got.shape, c.parts.shape) << chart.Dump();
    }
}

TEST(LegendTest, FollowsTheWindowAndStepsOfItsDisplay)
{
    struct Case {
        const char* name;
        int firstIndex;
        int lastIndex;
        int indexStep;
        std::vector<std::string> texts;
    };
    // Per-index entries (a scatter-by-index display) of one group with items "i0".."i4".
    const Case cases[] = {
        {"whole window", -1, -1, 1, {"i0", "i1", "i2", "i3", "i4"}},
        {"indices 1 to 3", 1, 3, 1, {"i1", "i2", "i3"}},
        {"every second index", -1, -1, 2, {"i0", "i2", "i4"}},
        {"from index 3", 3, -1, 1, {"i3", "i4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart;
        for (int i = 0; i < 5; ++i) {
            chart.graph.SetValue(i, 0, i + 1.0, FALSE);
            chart.graph.SetItemText(i, 0, ("i" + std::to_string(i)).c_str());
        }
        QuietDisplay* display = AddDisplay<QuietDisplay>(chart.graph, GVGRAPH_STYLE_SCATTER_INDEX);
        display->m_firstIndex = c.firstIndex;
        display->m_lastIndex = c.lastIndex;
        display->SetIndexStep(c.indexStep);
        GVGraphLegend* legend = AddLegend(chart, {0, 0, 400, 140});
        // A window of its own is replaced by the display's.
        legend->m_firstIndex = 4;
        legend->m_lastIndex = 4;
        chart.Draw();
        EXPECT_EQ(EntryTexts(*legend), c.texts);
        EXPECT_EQ(legend->m_firstIndex, c.firstIndex);
        EXPECT_EQ(legend->m_lastIndex, c.lastIndex);
        EXPECT_EQ(legend->GetIndexStep(), c.indexStep);
    }
}

TEST(LegendTest, EntriesOfAWebChartHaveTheSeriesColours)
{
    // As the web extension builds its charts: index 0 of every series is empty, the items after
    // it carry the series' style (named circle wiget, solid line and fill in the series' colour,
    // user sizes 0.7); a line display above, the legend in a band below.
    struct Case {
        const char* name;
        GVLegendFlag flag;
    };
    const Case cases[] = {
        {"symbol after the text", GVLegendFlag{}},
        {"symbol before the text", GVLegendFlag::kSymbolFirst},
    };
    const COLORREF colours[] = {0x00FFFF, 0xFF00FF, 0x5C5CFF};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart;
        for (int s = 0; s < 3; ++s) {
            for (int x = 1; x <= 5; ++x) {
                chart.graph.SetValue(x, s, 10.0 * s + x, FALSE);
                GVGraphStyle* style = chart.graph.GetData(x, s)->GetStyle();
                style->m_name = "CIRCLE";
                style->SetShapeCode(GVShape::kNamedWigets);
                style->SetFillKind(GVFill::kItemSolid);
                style->SetLineKind(GVLineKind::kLineColor);
                style->m_lineColor = colours[s];
                style->m_fillColor = colours[s];
                style->m_sizeX = 0.7;
                style->m_sizeY = 0.7;
                style->m_lineWidth = 1;
                style->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
            }
            chart.graph.SetGroupText(s, ("series " + std::to_string(s)).c_str(), TRUE);
        }
        GVGraphDisplay* display = AddDisplay(chart.graph, GVGRAPH_STYLE_LINE);
        display->SetRect(RECT{0, 0, 400, 270});
        GVGraphLegend* legend = AddLegend(chart, {0, 270, 400, 300});
        legend->GetStyle()->m_flagWord = 0;
        legend->GetStyle()->SetFlag(c.flag, true);
        chart.Draw();
        ASSERT_EQ(EntryTexts(*legend), (std::vector<std::string>{"series 0", "series 1", "series 2"}));
        const RECT band = legend->m_layoutRect;
        const auto inBand = [&](const DrawRecord& r) {
            for (std::size_t k = 0; k + 1 < r.ints.size(); k += 2)
                if (r.ints[k + 1] < band.top || r.ints[k + 1] > band.bottom)
                    return false;
            return !r.ints.empty();
        };
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            bool line = false;
            bool wiget = false;
            for (const DrawRecord& r : chart.dc.GetLog().Records()) {
                if (!inBand(r))
                    continue;
                if (r.op == "LineTo" && r.state.pen.color == colours[s])
                    line = true;
                if (r.op == "Polygon" && r.state.brush.color == colours[s] && r.state.brush.style == BS_SOLID)
                    wiget = true;
            }
            EXPECT_TRUE(line) << chart.Dump();
            EXPECT_TRUE(wiget) << chart.Dump();
        }
    }
}

TEST(LegendTest, ModesListGroupsIndicesOrItems)
{
    struct Case {
        const char* name;
        GVLegendMode mode;
        int firstIndex;
        int lastIndex;
        int indexStep;
        int groupStep;
        std::vector<std::string> texts;
    };
    // Two groups "A" and "B" of three items with texts "a0".."a2" and "b0".."b2"; item 2 of
    // group 1 has no text.
    const Case cases[] = {
        {"no entries", GVLegendMode::kNone, -1, -1, 1, 1, {}},
        {"automatic without a display is per group", GVLegendMode::kAutomatic, -1, -1, 1, 1, {"A", "B"}},
        {"per group", GVLegendMode::kPerGroup, -1, -1, 1, 1, {"A", "B"}},
        {"any other mode is per group", static_cast<GVLegendMode>(9), -1, -1, 1, 1, {"A", "B"}},
        {"per group, every second", GVLegendMode::kPerGroup, -1, -1, 1, 2, {"A"}},
        {"per index of the first group", GVLegendMode::kPerIndex, -1, -1, 1, 1, {"a0", "a1", "a2"}},
        {"per index, mode 6", GVLegendMode::kPerIndexToo, -1, -1, 1, 1, {"a0", "a1", "a2"}},
        {"per index in a window", GVLegendMode::kPerIndex, 1, 2, 1, 1, {"a1", "a2"}},
        {"per index, every second", GVLegendMode::kPerIndex, -1, -1, 2, 1, {"a0", "a2"}},
        // A step of 0 (bad archive) moves on by one.
        {"per index, step 0", GVLegendMode::kPerIndex, -1, -1, 0, 1, {"a0", "a1", "a2"}},
        {"per item", GVLegendMode::kPerItem, -1, -1, 1, 1, {"a0", "a1", "a2", "b0", "b1", "Data at group 1 index 2 "}},
        {"per item in a window", GVLegendMode::kPerItem, 2, 5, 1, 1, {"a2", "Data at group 1 index 2 "}},
        {"per item, step 0", GVLegendMode::kPerItem, 1, 1, 0, 0, {"a1", "b1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart;
        for (int g = 0; g < 2; ++g) {
            const char letter = static_cast<char>('a' + g);
            chart.graph.SetGroupText(g, std::string(1, static_cast<char>('A' + g)).c_str(), TRUE);
            for (int i = 0; i < 3; ++i) {
                chart.graph.SetValue(i, g, i, FALSE);
                if (g == 0 || i < 2)
                    chart.graph.SetItemText(i, g, (std::string(1, letter) + std::to_string(i)).c_str());
            }
        }
        GVGraphLegend* legend = AddLegend(chart, {0, 0, 400, 300});
        legend->GetStyle()->SetLegendMode(c.mode);
        legend->m_firstIndex = c.firstIndex;
        legend->m_lastIndex = c.lastIndex;
        legend->m_indexStep = c.indexStep;
        legend->m_groupStep = c.groupStep;
        chart.Draw();
        EXPECT_EQ(EntryTexts(*legend), c.texts);
        std::vector<std::string> drawn;
        for (const DrawRecord* t : chart.Find("ExtTextOut"))
            drawn.push_back(t->texts[0]);
        EXPECT_EQ(drawn, c.texts) << chart.Dump();
    }
}

TEST(LegendTest, FewerEntriesThanLastTimeDropTheRest)
{
    LegendChart chart;
    AddGroups(chart.graph, 4);
    GVGraphLegend* legend = AddLegend(chart, {0, 0, 400, 300});
    chart.Draw();
    EXPECT_EQ(EntryTexts(*legend), (std::vector<std::string>{"g0", "g1", "g2", "g3"}));
    legend->m_lastGroup = 1;
    chart.Draw();
    EXPECT_EQ(EntryTexts(*legend), (std::vector<std::string>{"g0", "g1"}));
    EXPECT_EQ(legend->m_entryCount, 2);
}

TEST(LegendTest, TextsFollowTheChartAnnotationId)
{
    // The group texts are read under id 1 and shown whichever id the chart shows; a second draw
    // after the texts changed shows the new texts.
    LegendChart chart;
    AddGroups(chart.graph, 2);
    chart.graph.SetAnnotationId(2);
    GVGraphLegend* legend = AddLegend(chart, {0, 0, 400, 300});
    chart.Draw();
    EXPECT_EQ(EntryTexts(*legend), (std::vector<std::string>{"g0", "g1"}));
    chart.graph.SetGroupText(0, "new", TRUE);
    chart.Draw();
    EXPECT_EQ(EntryTexts(*legend), (std::vector<std::string>{"new", "g1"}));
}

TEST(LegendTest, AWindowFromOutsideMakesABoundedList)
{
    struct Case {
        const char* name;
        GVLegendMode mode;
        int lastIndex;
        int lastGroup;
    };
    // Windows reaching to the end of the int range: the entries stop at the legend's bound.
    const Case cases[] = {
        {"groups", GVLegendMode::kPerGroup, -1, INT_MAX},
        {"indices", GVLegendMode::kPerIndex, INT_MAX, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart;
        AddGroups(chart.graph, 2);
        GVGraphLegend* legend = AddLegend(chart, {0, 0, 400, 300});
        legend->GetStyle()->SetLegendMode(c.mode);
        legend->m_firstGroup = 0;
        legend->m_lastIndex = c.lastIndex;
        legend->m_lastGroup = c.lastGroup;
        chart.Draw();
        EXPECT_EQ(legend->m_entries.GetLabelCount(), GVGraphLegend::kMostEntries);
        EXPECT_EQ(chart.graph.GetGroupCount(), 2);  // nothing was added to the data
    }
}

TEST(LegendTest, HitTestRecordsStayAsTheChartHadThem)
{
    struct Case {
        const char* name;
        int groups;
        BOOL feedback;
    };
    const Case cases[] = {
        {"entries, feedback on", 2, TRUE},
        {"entries, feedback off", 2, FALSE},
        {"no entries, feedback on", 0, TRUE},
        {"no entries, feedback off", 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart;
        AddGroups(chart.graph, c.groups);
        GVGraphLegend* legend = AddLegend(chart, {0, 0, 400, 300});
        // Shapes would make hit-test records if the legend let them.
        legend->GetStyle()->SetLegendEntryStyle(GVLegendEntry::kShape);
        chart.graph.SetFeedbackEnabled(c.feedback);
        chart.Draw();
        EXPECT_EQ(chart.graph.IsFeedbackEnabled(), c.feedback);
        EXPECT_TRUE(chart.graph.GetFeedbackList()->IsEmpty());
        // The background and one shape per entry.
        EXPECT_EQ(chart.Find("Polygon").size(), static_cast<std::size_t>(1 + c.groups)) << chart.Dump();
    }
}

TEST(LegendTest, ModeNoneDrawsOnlyTheFrame)
{
    LegendChart chart;
    AddGroups(chart.graph, 3);
    GVGraphLegend* legend = AddLegend(chart, {10, 10, 200, 100});
    legend->GetStyle()->SetLegendMode(GVLegendMode::kNone);
    legend->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kLineColor, GVShadow::kSmall,
                                                               GVFill::kFrameSolid);
    chart.Draw();
    EXPECT_TRUE(chart.Find("ExtTextOut").empty());
    EXPECT_EQ(legend->m_entries.GetLabelCount(), 0);
    const auto rectangles = chart.Find("Rectangle");
    EXPECT_TRUE(std::any_of(rectangles.begin(), rectangles.end(), [](const DrawRecord* r) {
        return r->ints == std::vector<int>{10, 10, 200, 100};
    })) << chart.Dump();                          // the border
    EXPECT_GE(rectangles.size(), 3u);             // and the shadow's two strips
    EXPECT_FALSE(chart.Find("Polygon").empty());  // the background
}

TEST(LegendTest, SymbolWidthByUnits)
{
    struct Case {
        const char* name;
        GVUnits units;
        double size;
        int want;
    };
    // Drawn in a 420 x 300 chart at 96 dpi.
    const Case cases[] = {
        {"pixels", GVUnits::kPixels, 20.7, 20},
        {"millimetres", GVUnits::kMillimetres, 10.0, 38},  // 96 x 0.3937 + 0.5
        {"inches", GVUnits::kInches, 0.4, 38},             // 38.4 + 0.5
        {"percent", GVUnits::kPercent, 3.0, 13},           // 12.6 + 0.5
        {"unknown units", static_cast<GVUnits>(7), 3.0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegendChart chart(420, 300);
        auto* legend = new GVGraphLegend;
        legend->SetUnits(c.units);
        legend->SetSymbolSize(c.size);
        chart.graph.AddComponent(legend);
        // Outside a draw the width is 30 whatever the units.
        EXPECT_EQ(legend->GetSymbolWidth(), 30);
        legend->BeginDraw(&chart.dc, nullptr);
        chart.graph.m_drawRect = RECT{0, 0, 420, 300};
        chart.graph.m_inDraw = TRUE;
        EXPECT_EQ(legend->GetSymbolWidth(), c.want);
        chart.graph.m_inDraw = FALSE;
        legend->EndDraw();
    }
}

TEST(LegendTest, DefaultSymbolSizeFollowsTheUnits)
{
    struct Case {
        const char* name;
        GVUnits units;
        double want;
    };
    const Case cases[] = {
        {"pixels", GVUnits::kPixels, 20.0},
        {"millimetres", GVUnits::kMillimetres, 10.0},
        {"inches", GVUnits::kInches, 0.4},
        {"percent", GVUnits::kPercent, 5.0},
        {"unknown units", static_cast<GVUnits>(9), 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphLegend legend;
        legend.SetSymbolSize(1.0);
        legend.SetUnits(c.units);
        EXPECT_DOUBLE_EQ(legend.m_symbolSize, c.want);
        // The component's own defaults come first.
        EXPECT_GT(legend.m_horzMargin, 0.0);
    }
}

TEST(LegendTest, FontHeightIsATenthOfTheLayoutArea)
{
    struct Case {
        const char* name;
        RECT layout;
        int want;
    };
    const Case cases[] = {
        {"95 pixels", {0, 5, 100, 100}, -9},
        {"100 pixels", {0, 0, 100, 100}, -10},
        {"nothing", {0, 0, 0, 0}, 0},
        {"the whole int range", {0, INT_MIN, 0, INT_MAX}, -429496729},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraphLegend legend;
        legend.m_layoutRect = c.layout;
        EXPECT_EQ(legend.GetFontHeight(), c.want);
    }
}

TEST(LegendTest, AutoFitTextIsATenthOfTheAreaHigh)
{
    LegendChart chart;
    AddGroups(chart.graph, 2);
    GVGraphLegend* legend = AddLegend(chart, {0, 0, 400, 150});
    legend->SetFont(8, GVGraphTitle::kAutoFit, kFace);
    chart.Draw();  // the first layout pass measures with the area of no draw yet
    chart.Draw();
    const auto texts = chart.Find("ExtTextOut");
    ASSERT_FALSE(texts.empty()) << chart.Dump();
    EXPECT_EQ(texts[0]->state.font.height, -15);
}

TEST(LegendTest, ArchiveRecordKeepsTheLayoutSettings)
{
    GVGraphLegend written;
    written.SetLayoutFlags(GVGraphLegend::kFitWidth | GVGraphLegend::kKeepTop);
    written.SetSymbolSize(3.5);
    written.m_entryWidth = 14;
    written.m_entryLines = 2;
    written.SetFont(-9, 1, "Face");
    GVGraphLegend read;
    ArchiveRoundTrip(written, read);
    EXPECT_TRUE(read.m_fitWidth);
    EXPECT_FALSE(read.m_fitHeight);
    EXPECT_FALSE(read.m_keepLeft);
    EXPECT_TRUE(read.m_keepTop);
    EXPECT_DOUBLE_EQ(read.m_symbolSize, 3.5);
    EXPECT_EQ(read.m_entryWidth, 14);
    EXPECT_EQ(read.m_entryLines, 2);
    EXPECT_EQ(read.m_fontHeight, -9);
    EXPECT_EQ(read.GetKindId(), GVGraphComponent::kLegend);
}

// Writes the record of an older component version: its stamp, and the title's fixed-text flag
// only from version 3 on, as those versions wrote them.
class OlderLegend : public GVGraphLegend {
public:
    explicit OlderLegend(int version) : m_version(version) {}
    CScale GetVersionStamp() override
    {
        CScale stamp = GVGraphLegend::GetVersionStamp();
        stamp.m_min = m_version;
        return stamp;
    }
    void Serialize(CArchive& ar) override
    {
        GVGraphComponent::Serialize(ar);
        ar << static_cast<int>(m_alignment) << static_cast<UINT>(m_textColor) << m_fontHeight << m_fontFlags;
        ar << m_text << m_faceName;
        if (m_version >= 3)
            ar << m_fixedText;
        ar << m_fitWidth << m_fitHeight << m_keepLeft << m_keepTop << m_symbolSize;
        if (m_version >= 3)
            ar << m_entryWidth << m_entryLines;
    }
    int m_version;
};

TEST(LegendTest, OlderRecordsKeepEntryWidthAndLines)
{
    struct Case {
        const char* name;
        int version;
        int entryWidth;
        int entryLines;
    };
    const Case cases[] = {
        {"version 2", 2, 10, 1},
        {"version 3", 3, 14, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OlderLegend written(c.version);
        written.m_entryWidth = 14;
        written.m_entryLines = 2;
        written.SetSymbolSize(4.0);
        GVGraphLegend read;
        ArchiveRoundTrip(written, read);
        EXPECT_DOUBLE_EQ(read.m_symbolSize, 4.0);
        EXPECT_EQ(read.m_entryWidth, c.entryWidth);
        EXPECT_EQ(read.m_entryLines, c.entryLines);
    }
}

TEST(LegendTest, ALegendReadFromAnArchiveWithoutStepsOrWidthStillLaysOut)
{
    // Steps, entry width and lines of 0 come from the record; the draw ends with every entry.
    GVGraphLegend written;
    written.m_indexStep = 0;
    written.m_groupStep = 0;
    written.m_entryWidth = 0;
    written.m_entryLines = 0;
    written.SetSymbolSize(0.0);
    written.m_horzMargin = 0;
    written.m_vertMargin = 0;
    written.SetFont(-12, 0, kFace);
    written.SetRect(RECT{0, 0, 400, 300});
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CObject* object = &written;
        ar << object;
        ar.Close();
    }
    file.SeekToBegin();
    CObject* object = nullptr;
    {
        CArchive ar(&file, CArchive::load);
        ar >> object;
        ar.Close();
    }
    auto* legend = dynamic_cast<GVGraphLegend*>(object);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->m_groupStep, 0);
    LegendChart chart;
    AddGroups(chart.graph, 3);
    chart.graph.AddComponent(legend);
    chart.Draw();
    EXPECT_EQ(EntryTexts(*legend), (std::vector<std::string>{"g0", "g1", "g2"}));
    EXPECT_EQ(chart.Find("ExtTextOut").size(), 3u);
}

TEST(LegendTest, FactoryMakesALegend)
{
    GVGraph graph;
    const RECT rect{1, 2, 30, 40};
    GVGraphComponent* c = graph.CreateComponent(
        GVGraphComponent::kLegend, GVUnits::kPercent, &rect, GVGraphStyle::BorderInPlace(GVBorder::kRaised),
        GVGraphStyle::ShadowInPlace(GVShadow::kMedium), GVGraphStyle::FrameFillInPlace(GVFill::kFrameSolid), 0, 0);
    ASSERT_NE(c, nullptr);
    auto* legend = dynamic_cast<GVGraphLegend*>(c);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(graph.FindComponentByKind(0, GVGraphComponent::kLegend), c);
    EXPECT_EQ(legend->GetStyle()->BorderStyle(), GVBorder::kRaised);
    EXPECT_EQ(legend->GetStyle()->ShadowCode(), GVShadow::kMedium);
    EXPECT_EQ(legend->GetStyle()->FrameFillKind(), GVFill::kFrameSolid);
    EXPECT_DOUBLE_EQ(legend->m_symbolSize, 5.0);  // percent
    EXPECT_EQ(legend->m_alignment, GVAlignment::kLeft);
    EXPECT_EQ(legend->GetLegendMode(), GVLegendMode::kPerGroup);  // automatic, no display
    EXPECT_EQ(legend->GetStyle()->LegendEntryStyle(), GVLegendEntry::kByGraphStyle);
}

}  // namespace
