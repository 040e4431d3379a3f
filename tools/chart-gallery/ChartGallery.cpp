#include "ChartGallery.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "chart/components/ColorCode.h"
#include "chart/compound/AxisManager.h"
#include "chart/compound/CompoundDisplay.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabel.h"
#include "chart/text/GraphTitle.h"
#include "image/KitDib.h"
#include "image/KitPng.h"
#include "web/ChartCanvas.h"

namespace netglass::gallery {

namespace {

struct Cell {
    int index;
    int group;
};

// Freestyle draws each item by the shape code of its own style: the first two groups as bars,
// the other two as points on a line.
void ShapesByGroup(GVGraph& graph)
{
    for (int group = 0; group < kGroups; ++group)
        for (int index = 0; index < kIndexes; ++index)
            graph.GetData(index, group)->GetStyle()->SetShapeCode(group < 2 ? GVShape::kSquare : GVShape::kEndWiget);
}

// Positive values that rise and fall, each group above the one before it on the whole.
double FixtureValue(int index, int group) { return 10.0 + 6.0 * group + index + 8.0 * std::sin(index * 0.6 + group); }

// Hi-lo charts read each item's highest and lowest value from its range record: every item
// has held a few units less and more than its value.
void HighsAndLows(GVGraph& graph)
{
    for (int group = 0; group < kGroups; ++group)
        for (int index = 0; index < kIndexes; ++index) {
            GVGraphData* item = graph.GetData(index, group);
            if (item->IsNull())
                continue;
            const double v = item->GetValue(FALSE);
            item->GetRangeScale()->Update(v - 3.0 - index % 3);
            item->GetRangeScale()->Update(v + 2.0 + group);
        }
}

// Candle charts read the four groups as high, low, open and close of one price, rising on
// even indexes and falling on odd ones; the candles' stems and ticks take the series colour.
void PriceCandles(GVGraph& graph)
{
    for (int index = 0; index < kIndexes; ++index) {
        const double mid = FixtureValue(index, 1);
        const double swing = index % 2 == 0 ? 4.0 : -4.0;
        const double prices[kGroups] = {mid + 8.0, mid - 8.0, mid - swing, mid + swing};
        for (int group = 0; group < kGroups; ++group) {
            GVGraphData* item = graph.GetData(index, group);
            if (!item->IsNull())
                item->SetValue(prices[group]);
        }
        graph.GetData(index, 0)->GetStyle()->SetLineKind(GVLineKind::kColorCode);
    }
}

// Bubbles by radius take their size as a radius in the units of the axes: the common
// fixture's values (14 to 40) would be circles wider than the whole display, so the size group
// is scaled down to radii of one to three units.
void RadiiInAxisUnits(GVGraph& graph)
{
    constexpr int kSizeGroup = 2;
    for (int index = 0; index < kIndexes; ++index) {
        GVGraphData* item = graph.GetData(index, kSizeGroup);
        if (!item->IsNull())
            item->SetValue(item->GetValue(FALSE) / 12.0);
    }
}

// A fixture: the cells left without a value, and what it changes in the items' styles. The
// common fixture has one cell without a value; the scatter styles read items in pairs, and
// one item of a pair without a value while the other has one is an error of the data, so
// theirs leave a whole pair without values.
struct Fixture {
    const char* name;
    std::vector<Cell> nulls;
    void (*dress)(GVGraph&) = nullptr;
};

const Fixture kCommonFixture{nullptr, {{5, 2}}};
const Fixture kIndexPairs{"a pair of indexes without values", {{4, 2}, {5, 2}}};
const Fixture kGroupPairs{"a pair of groups without values", {{5, 2}, {5, 3}}};
const Fixture kShapesByGroup{"groups 1-2 as bars, 3-4 as points", {{5, 2}}, ShapesByGroup};
const Fixture kHighsAndLows{"items with highs and lows", {{5, 2}}, HighsAndLows};
const Fixture kPriceCandles{"groups as high, low, open, close", {{5, 2}}, PriceCandles};
const Fixture kRadii{"sizes as radii in axis units", {{5, 2}}, RadiiInAxisUnits};

// The styles with a fixture of their own.
const Fixture& FixtureOf(int graphStyle)
{
    switch (graphStyle) {
    case GVGRAPH_STYLE_SCATTER_ALTERNATE:
    case GVGRAPH_STYLE_SCATTER_INDEX:
    case GVGRAPH_STYLE_SCATTER_ALTERNATE_EX:
    case GVGRAPH_STYLE_SCATTER_INDEX_EX: return kIndexPairs;
    case GVGRAPH_STYLE_SCATTER_GROUP:
    case GVGRAPH_STYLE_SCATTER_GROUP_EX: return kGroupPairs;
    case GVGRAPH_STYLE_FREESTYLE: return kShapesByGroup;
    case GVGRAPH_STYLE_HILO:
    case GVGRAPH_STYLE_AREA_STOCK: return kHighsAndLows;
    case GVGRAPH_STYLE_CANDLE:
    case GVGRAPH_STYLE_HLOC:
    case GVGRAPH_STYLE_SHADED_CANDLE: return kPriceCandles;
    case GVGRAPH_STYLE_BUBBLE_RADIUS: return kRadii;
    default: return kCommonFixture;
    }
}

GVGraphDisplay* DisplayOf(GVGraph& graph)
{
    return dynamic_cast<GVGraphDisplay*>(graph.FindComponentByKind(0, GVGraphComponent::kDisplay));
}

// --- the contact sheet --------------------------------------------------------------------

constexpr int kShrink = 5;
constexpr int kThumbWidth = kWidth / kShrink;
constexpr int kThumbHeight = kHeight / kShrink;
constexpr int kColumns = 8;
constexpr int kMargin = 6;
constexpr int kLineHeight = 16;
constexpr int kCellWidth = kThumbWidth + 2 * kMargin;
constexpr int kCellHeight = kThumbHeight + 2 * kMargin + 3 * kLineHeight;
constexpr int kCellCount = kCompoundCell - kFirstStyle + 1;
constexpr int kRows = (kCellCount + kColumns - 1) / kColumns;
constexpr COLORREF kCaptionColor = 0x202020;
constexpr std::uint32_t kThumbFrame = 0xC0C0C0;  // a pixel, 0x00RRGGBB

// The picture scaled down by kShrink, each pixel the mean of its block, so that thin lines
// stay visible as lighter ones instead of dropping out.
std::vector<std::uint32_t> Shrink(const KitImage& image)
{
    std::vector<std::uint32_t> out(static_cast<size_t>(kThumbWidth) * kThumbHeight, 0xFFFFFF);
    if (image.Width() < kWidth || image.Height() < kHeight)
        return out;
    const std::vector<std::uint32_t>& pixels = image.Pixels();
    for (int ty = 0; ty < kThumbHeight; ++ty)
        for (int tx = 0; tx < kThumbWidth; ++tx) {
            unsigned r = 0, g = 0, b = 0;
            for (int y = ty * kShrink; y < (ty + 1) * kShrink; ++y)
                for (int x = tx * kShrink; x < (tx + 1) * kShrink; ++x) {
                    const std::uint32_t p = pixels[static_cast<size_t>(y) * image.Width() + x];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
            constexpr unsigned n = kShrink * kShrink;
            out[static_cast<size_t>(ty) * kThumbWidth + tx] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    return out;
}

// The place of a graph style's picture, or of kCompoundCell.
POINT CellOrigin(int cell)
{
    const int k = cell - kFirstStyle;
    return POINT{(k % kColumns) * kCellWidth, (k / kColumns) * kCellHeight};
}

// Each style's number and list name (and its own fixture's name) under its place.
bool DrawCaptions(CDC* dc, const std::vector<const char*>& fixtures)
{
    CFont font;
    if (!font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, "Arial"))
        return false;
    // Declared after the font: the device lets go of the font before the font is deleted.
    CDCStateGuard state(dc);
    dc->SelectObject(&font);
    dc->SetTextColor(kCaptionColor);
    dc->SetBkMode(TRANSPARENT);
    for (int style = kFirstStyle; style <= kLastStyle; ++style) {
        const POINT at = CellOrigin(style);
        const int x = at.x + kMargin;
        const int y = at.y + kMargin + kThumbHeight + 2;
        char number[16];
        std::snprintf(number, sizeof number, "%d", style);
        dc->TextOut(x, y, number);
        dc->TextOut(x, y + kLineHeight, GraphStyleListName(style));
        if (const char* fixture = fixtures[static_cast<size_t>(style - kFirstStyle)])
            dc->TextOut(x, y + 2 * kLineHeight, fixture);
    }
    const POINT at = CellOrigin(kCompoundCell);
    dc->TextOut(at.x + kMargin, at.y + kMargin + kThumbHeight + 2, "Compound display");
    dc->TextOut(at.x + kMargin, at.y + kMargin + kThumbHeight + 2 + kLineHeight, "line on four axes");
    return true;
}

// Lays each thumbnail into the sheet's pixels inside a thin frame.
void PlaceThumbnail(std::vector<std::uint32_t>& sheet, int sheetWidth, int cell,
                    const std::vector<std::uint32_t>& thumb)
{
    const POINT at = CellOrigin(cell);
    const int left = at.x + kMargin;
    const int top = at.y + kMargin;
    for (int y = -1; y <= kThumbHeight; ++y)
        for (int x = -1; x <= kThumbWidth; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < kThumbWidth && y < kThumbHeight;
            sheet[static_cast<size_t>(top + y) * sheetWidth + left + x] =
                inside ? thumb[static_cast<size_t>(y) * kThumbWidth + x] : kThumbFrame;
        }
}

bool WriteSheet(const std::string& path, const std::vector<std::vector<std::uint32_t>>& thumbs,
                const std::vector<const char*>& fixtures, std::string* error)
{
    constexpr int sheetWidth = kColumns * kCellWidth;
    constexpr int sheetHeight = kRows * kCellHeight;
    ChartCanvas canvas;
    KitDib captions;
    if (!canvas.Create(sheetWidth, sheetHeight) || !DrawCaptions(canvas.GetDC(), fixtures) ||
        !captions.Create(canvas.GetBitmap(), canvas.GetDC())) {
        *error = "cannot draw the contact sheet";
        return false;
    }
    std::vector<std::uint32_t> sheet = captions.Pixels();
    for (int cell = kFirstStyle; cell <= kCompoundCell; ++cell)
        PlaceThumbnail(sheet, sheetWidth, cell, thumbs[static_cast<size_t>(cell - kFirstStyle)]);
    KitImage image;
    if (!image.SetPixels(sheetWidth, sheetHeight, std::move(sheet)) || !KitPng::WriteFile(image, path.c_str())) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

const char* GraphStyleListName(int graphStyle) { return GraphStyleTraits(graphStyle).name; }

COLORREF SeriesColor(int group) { return ColorCodeColor(group); }

const char* FillFixture(GVGraph& graph, int graphStyle)
{
    const Fixture& fixture = FixtureOf(graphStyle);
    for (int group = 0; group < kGroups; ++group) {
        for (int index = 0; index < kIndexes; ++index)
            graph.SetValue(index, group, FixtureValue(index, group), TRUE);
        char name[32];
        std::snprintf(name, sizeof name, "series %d", group + 1);
        graph.SetGroupText(group, name, TRUE);
    }
    static constexpr const char* kMonths[kIndexes] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int index = 0; index < kIndexes; ++index)
        graph.SetItemText(index, 0, kMonths[index]);
    for (const Cell& c : fixture.nulls)
        graph.GetDataCreate(c.index, c.group)->SetNull(TRUE);
    if (fixture.dress != nullptr)
        fixture.dress(graph);
    return fixture.name;
}

namespace {

// The chart's heading across the top 7 percent.
void AddHeading(GVGraph& graph, const char* text)
{
    graph.SetGraphAnnotation(text, 1);
    auto* title = new GVGraphTitle;
    title->SetUnits(GVUnits::kPercent);
    title->SetRect(-1, -1, -1, 7);
    title->SetFont(14, GVGraphTitle::kBold, "Arial");
    graph.AddComponent(title);
}

GVGraphLabel* AxisTitle(const char* text)
{
    auto* title = new GVGraphLabel;
    title->SetUnits(GVUnits::kPixels);
    title->SetFont(11, GVGraphTitle::kBold, "Arial");
    title->SetAnnotationText(text);
    return title;
}

// One side of the compound display: its scale in the gallery's font, tick marks on the
// outside, grid lines where asked, and a title.
void DressAxis(GVGAxisManager& axis, GVGDecimalScale* scale, bool outsideIsLeft, bool grid, const char* title)
{
    scale->SetFont(10, 0, "Arial");
    axis.SetScale(scale);
    axis.SetTickMarks(new GVGTickMarks);
    // Labels and ticks on the outside of the line, whichever way the line runs.
    scale->SetLabelSide(outsideIsLeft ? 0 : 1);
    axis.GetTickMarks()->SetInverted(outsideIsLeft ? 1 : 0);
    if (grid)
        axis.SetGridLines(new GVGGridLines);
    axis.SetAxisTitle(AxisTitle(title));
}

// Month labels upright on the line display's points, hanging from the line (by the middle of
// their top edge) below it or standing on it (by the middle of their bottom edge) above it.
void UprightOnPoints(GVGraphLabelBlock* scale, int anchor)
{
    auto* index = static_cast<GVGIndexScale*>(scale);
    index->SetPointAligned(TRUE);
    index->GetStyle()->SetFlag(GVScaleFlag::kFixedOrientation, true);
    index->GetStyle()->m_rotation = 0.0;
    index->m_anchor = anchor;
}

}  // namespace

std::unique_ptr<GVGraph> MakeCompoundChart()
{
    auto graph = std::make_unique<GVGraph>();
    FillFixture(*graph, GVGRAPH_STYLE_LINE);
    AddHeading(*graph, "Compound display: a line display on four axes, the right one at half the left");
    auto* compound = static_cast<GVGCompoundDisplay*>(graph->CreateComponent(
        GVGraphComponent::kCompoundDisplay, GVUnits::kPercent, nullptr, 0, 0, 0,
        GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE), GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC)));
    compound->SetRect(-1, 7, -1, -1);
    compound->GetAxis(GVGCompoundDisplay::kLeft)->GetDisplay()->SetFont(10, 0, "Arial");

    // The factory's bottom and left axes get titles; top and right are added.
    for (int k : {GVGCompoundDisplay::kBottom, GVGCompoundDisplay::kLeft}) {
        GVGAxisManager* axis = compound->GetAxis(k);
        static_cast<GVGDecimalScale*>(axis->GetScale())->SetFont(10, 0, "Arial");
        axis->SetAxisTitle(AxisTitle(k == GVGCompoundDisplay::kBottom ? "Month" : "Value"));
    }
    DressAxis(*compound->GetAxis(GVGCompoundDisplay::kTop), new GVGIndexScale, false, false, "Month (secondary)");
    DressAxis(*compound->GetAxis(GVGCompoundDisplay::kRight), new GVGDecimalScale, false, false,
              "Half value (secondary)");
    UprightOnPoints(compound->GetAxis(GVGCompoundDisplay::kBottom)->GetScale(), GVAnchor::kTopMiddle);
    UprightOnPoints(compound->GetAxis(GVGCompoundDisplay::kTop)->GetScale(), GVAnchor::kBottomMiddle);
    compound->SetSecondX(TRUE);
    compound->SetSecondY(TRUE);
    compound->SetSecondYFactor(0.5);

    // A limit line across the plot at 30 (mode 2: the mean, which stays below it).
    auto* watcher = new GVGDataWatcher;
    watcher->SetMode(2);
    watcher->SetHighLimit(30.0);
    watcher->SetMajorColor(0x0000C0);
    watcher->SetMajorWidth(2);
    compound->SetAxisWatcher(GVGCompoundDisplay::kLeft, watcher);

    graph->SetDoubleBuffering(FALSE);
    graph->m_useFixedRect = TRUE;
    graph->m_fixedRect = RECT{0, 0, kWidth, kHeight};
    return graph;
}

std::unique_ptr<GVGraph> MakeStyleChart(int graphStyle, const char** fixture)
{
    auto graph = std::make_unique<GVGraph>();
    *fixture = FillFixture(*graph, graphStyle);
    char heading[160];
    std::snprintf(heading, sizeof heading, "%d  %s%s%s%s", graphStyle, GraphStyleListName(graphStyle),
                  *fixture != nullptr ? "  (" : "", *fixture != nullptr ? *fixture : "",
                  *fixture != nullptr ? ")" : "");
    AddHeading(*graph, heading);

    auto* display = new GVGraphDisplay;
    display->SetGraphStyleCode(graphStyle);
    display->SetAxisStyleCode(GVGRAPH_AXIS_AUTOMATIC);
    display->SetUnits(GVUnits::kPercent);
    display->SetRect(-1, 7, -1, -1);
    display->SetFont(10, 0, "Arial");
    display->GetStyle()->SetFlag(GVGRAPH_FLAG_NONE_BITMAP, true);
    graph->AddComponent(display);

    graph->SetDoubleBuffering(FALSE);
    graph->m_useFixedRect = TRUE;
    graph->m_fixedRect = RECT{0, 0, kWidth, kHeight};
    return graph;
}

bool DrawPicture(GVGraph& graph, StylePicture picture, const std::function<void(const StylePicture&)>& use)
{
    ChartCanvas canvas;
    if (!canvas.Create(kWidth, kHeight))
        return false;
    graph.DrawGraph(canvas.GetDC(), nullptr);
    KitDib dib;
    if (!dib.Create(canvas.GetBitmap(), canvas.GetDC()))
        return false;
    if (GVGraphDisplay* display = DisplayOf(graph))
        picture.dataArea = display->GetDataArea();
    picture.image = &dib;
    if (use)
        use(picture);
    return true;
}

bool DrawStyle(int graphStyle, const std::function<void(const StylePicture&)>& use)
{
    StylePicture picture;
    picture.graphStyle = graphStyle;
    std::unique_ptr<GVGraph> graph = MakeStyleChart(graphStyle, &picture.fixture);
    return DrawPicture(*graph, picture, use);
}

bool DrawCompound(const std::function<void(const StylePicture&)>& use)
{
    StylePicture picture;
    picture.graphStyle = GVGRAPH_STYLE_LINE;
    picture.compound = true;
    std::unique_ptr<GVGraph> graph = MakeCompoundChart();
    return DrawPicture(*graph, picture, use);
}

bool WriteGallery(const std::string& dir, const std::function<void(const StylePicture&)>& inspect, std::string* error)
{
    std::vector<std::vector<std::uint32_t>> thumbs;
    std::vector<const char*> fixtures;
    for (int style = kFirstStyle; style <= kLastStyle; ++style) {
        char name[32];
        std::snprintf(name, sizeof name, "/style-%02d.png", style);
        const std::string path = dir + name;
        bool written = false;
        const bool drawn = DrawStyle(style, [&](const StylePicture& picture) {
            if (inspect)
                inspect(picture);
            written = KitPng::WriteFile(*picture.image, path.c_str()) != FALSE;
            thumbs.push_back(Shrink(*picture.image));
            fixtures.push_back(picture.fixture);
        });
        if (!drawn || !written) {
            *error = drawn ? "cannot write " + path : "cannot draw graph style " + std::to_string(style);
            return false;
        }
    }
    const std::string path = dir + "/compound.png";
    bool written = false;
    if (!DrawCompound([&](const StylePicture& picture) {
            if (inspect)
                inspect(picture);
            written = KitPng::WriteFile(*picture.image, path.c_str()) != FALSE;
            thumbs.push_back(Shrink(*picture.image));
        })) {
        *error = "cannot draw the compound display";
        return false;
    }
    if (!written) {
        *error = "cannot write " + path;
        return false;
    }
    return WriteSheet(dir + "/gallery.png", thumbs, fixtures, error);
}

}  // namespace netglass::gallery
