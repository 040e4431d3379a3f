// The stock-price chart types. Hi-lo charts read one group per series, each item carrying its
// current value and, in its range record, the highest and lowest value it has held: boxes from
// the high down to the value and from the value down to the low (or, as area stock, two bands
// along the indices). Candle charts read four groups per series, high, low, open and close:
// a stem from high to low and a body (or ticks) between open and close, coloured by whether
// the price rose or fell.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "chart/components/DCSelection.h"
#include "chart/components/FeedbackOff.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphException.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

namespace {

using netglass::RoundToInt;
using netglass::TruncToInt;

constexpr int kCandleGroups = 4;  // high, low, open, close
constexpr int kNotCandleGroups = 21;

// Candle bodies by (first group + candle) modulo 8, 0x00BBGGRR.
constexpr COLORREF kRising[8] = {0xFF0000, 0x80FF00, 0xC0C0FF, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x8000FF, 0x00FF80};
constexpr COLORREF kFalling[8] = {0x800000, 0x008000, 0x0000FF, 0x008080, 0xFF8000, 0x800080, 0x000080, 0x0080FF};

// The highest and lowest value an item has held; its value when it has no range record.
double High(GVGraphData* item) { return item->GetRange().IsEmpty() ? item->GetValue(FALSE) : item->GetRange().m_max; }
double Low(GVGraphData* item) { return item->GetRange().IsEmpty() ? item->GetValue(FALSE) : item->GetRange().m_min; }

// Whether every one of the prices has a place on an axis (none is NaN or infinite).
bool Placeable(std::initializer_list<double> prices)
{
    return std::all_of(prices.begin(), prices.end(), [](double v) { return std::isfinite(v); });
}

// The automatic colour code of a series' box or band above its values (0) or below them (1):
// twice the series' offset in the window, worked out in 64 bits and narrowed modulo 2^32. A
// code is read by its low bits only (ColorCode.h), which the narrowing keeps, and a window
// from near the int range's start puts the offset near its end.
int PairColorCode(int offset, int below) { return static_cast<int>(2LL * offset + below); }

}  // namespace

// How the stock drawers place values (the frame of the Y values over the data area) and
// share the width of an index.
struct GVGraphDisplay::StockLayout {
    ValueFrame values;
    double width;   // one box or candle
    double slot;    // one index
    double offset;  // from the slot's left edge to its first box
    int firstItem;  // the window's indices that some group reaches: [firstItem, endItem)
    int endItem;

    int Y(double v) const { return RoundToInt(values.Position(v)); }
};

GVGraphDisplay::StockLayout GVGraphDisplay::LayOutStock(int perIndex)
{
    StockLayout L{};
    L.values = YFrame(m_dataArea);
    const double w = static_cast<double>(netglass::RectWidth(m_dataArea));
    const double share = w / (static_cast<double>(perIndex) * m_indexCount);
    L.width = HasFlag(GVGRAPH_FLAG_USER_SIZES) ? std::min(share, GetScaleX(m_dc) * m_style.m_sizeX)
                                               : ValueFrame::BarWidth(share);
    L.slot = w / m_indexCount;
    L.offset = L.slot * 0.5 - perIndex * L.width * 0.5;
    const WindowSpan indices = ExistingIndices();
    L.firstItem = indices.begin;
    L.endItem = indices.end;
    return L;
}

void GVGraphDisplay::DrawHiLo()
{
    if (DrawsNothing())
        return;
    const StockLayout L = LayOutStock(m_groupCount);
    GVGraphStyle scratch;
    scratch.SetKind(GVStyleKind::kData);
    m_colorIndex = 0;
    const bool bands = GetGraphStyleCode() == GVGRAPH_STYLE_AREA_STOCK;
    const WindowSpan groups = ExistingGroups();
    for (int j = groups.begin; j < groups.end; ++j) {
        const int n = WindowItems(VisibleItemCount(m_resolvedFirstGroup + j));
        if (n <= L.firstItem)
            continue;
        if (bands)
            DrawStockBands(L, scratch, j, n);
        else
            DrawHiLoBoxes(L, scratch, j, n);
    }
}

void GVGraphDisplay::DrawHiLoBoxes(const StockLayout& L, GVGraphStyle& scratch, int j, int n)
{
    const int group = m_resolvedFirstGroup + j;
    const GVGraphStyle& own = *m_graph->GetGroup(group, FALSE)->GetStyle();
    const bool solid = own.FillKind() == GVFill::kItemSolid;
    GVGSelection select(DrawingDC());
    select.Pen(GetPen(PS_SOLID, 1, own.m_lineColor));
    for (int i = L.firstItem; i < n; ++i) {
        const int index = m_resolvedFirstIndex + i;
        GVGraphData* item = m_graph->GetData(index, group);
        if (item->IsNull())
            continue;
        const double value = item->GetValue(FALSE);
        const double high = High(item);
        const double low = Low(item);
        if (!Placeable({value, high, low}))
            continue;
        const int x0 = TruncToInt(L.slot * i + j * L.width + m_dataArea.left + L.offset);
        const int x1 = TruncToInt(x0 + L.width);
        const int yValue = L.Y(value);
        const int yHigh = L.Y(high);
        const int yLow = L.Y(low);
        scratch.SetFillKind(solid ? GVFill::kItemSolid : GVFill::kItemAutomatic);
        // Only the automatic colours are chosen by the colour index; boxes in the group's own
        // colours leave it as it was (the group of the last symbol drawn).
        scratch.m_fillColor = own.m_fillColor;
        if (!solid)
            m_colorIndex = PairColorCode(j, 0);
        DrawShape(x0, std::min(yHigh, yValue), x1, std::max(yHigh, yValue), group, index, &scratch, 0, nullptr);
        scratch.m_fillColor = own.m_fillColor2;
        if (!solid)
            m_colorIndex = PairColorCode(j, 1);
        DrawShape(x0, std::min(yLow, yValue), x1, std::max(yLow, yValue), group, index, &scratch, 0, nullptr);
        scratch.SetFillKind(GVFill::kItemAutomatic);
        m_colorIndex = group;
        const int xm = TruncToInt(x0 + L.width * 0.5);
        const int ym = std::min(yLow, yValue);
        m_graph->AddFeedbackPoint(xm, ym, group, index);
        DrawWiget(xm, ym, &scratch, nullptr);
    }
}

void GVGraphDisplay::DrawStockBands(const StockLayout& L, GVGraphStyle& scratch, int j, int n)
{
    const RECT& a = m_dataArea;
    // One index has one column at the left edge, as the other charts along the indices draw it.
    const double dx = static_cast<double>(netglass::RectWidth(a)) / (m_indexCount > 1 ? m_indexCount - 1 : 1);
    const auto x = [&](int i) { return TruncToInt(a.left + i * dx); };
    const int group = m_resolvedFirstGroup + j;
    const GVGraphStyle& own = *m_graph->GetGroup(group, FALSE)->GetStyle();
    std::vector<POINT> upper;
    std::vector<POINT> lower;
    // Along the current values, then back along the highs (upper band) or lows (lower).
    for (int i = L.firstItem; i < n; ++i) {
        GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group);
        const double value = item->IsNull() ? NAN : item->GetValue(FALSE);
        if (!Placeable({value}))
            continue;
        const POINT p{x(i), L.Y(value)};
        upper.push_back(p);
        lower.push_back(p);
    }
    if (upper.empty())
        return;
    for (int i = n - 1; i >= L.firstItem; --i) {
        GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group);
        if (item->IsNull())
            continue;
        const double high = High(item);
        const double low = Low(item);
        if (!Placeable({high, low}))
            continue;
        upper.push_back(POINT{x(i), L.Y(high)});
        lower.push_back(POINT{x(i), L.Y(low)});
    }
    upper.push_back(upper.front());
    lower.push_back(lower.front());
    const auto paint = [&](std::vector<POINT>& band, COLORREF solid, const CString& image, int colorIndex) {
        switch (own.FillKind()) {
        case GVFill::kItemSolid:
            scratch.SetFillKind(GVFill::kItemSolid);
            scratch.m_fillColor = solid;
            break;
        case GVFill::kItemResource:
            scratch.SetFillKind(GVFill::kItemResource);
            scratch.SetImageName(image);
            break;
        default:
            scratch.SetFillKind(GVFill::kItemAutomatic);
            m_colorIndex = colorIndex;
            break;
        }
        const int count = static_cast<int>(band.size());
        FillPolygon(band.data(), count, &scratch, GVFill::kOwn);
        OutlinePolygon(band.data(), count, &scratch, GVOutline::kOwn);
    };
    paint(upper, own.m_fillColor, own.m_imageName, PairColorCode(j, 0));
    paint(lower, own.m_fillColor2, own.m_spareText, PairColorCode(j, 1));
}

void GVGraphDisplay::DrawCandles()
{
    if (DrawsNothing())
        return;
    if (m_groupCount % kCandleGroups != 0)
        ThrowGraphException(kNotCandleGroups);
    const int candles = m_groupCount / kCandleGroups;
    const StockLayout L = LayOutStock(candles);
    const int graphStyle = GetGraphStyleCode();
    // The indices are those some group reaches. Each candle fetches its four groups as it
    // comes: the first the chart lacks fails the draw, the candles before it drawn.
    for (int i = L.firstItem; i < L.endItem; ++i) {
        const int index = m_resolvedFirstIndex + i;
        for (int c = 0; c < candles; ++c) {
            const int first = m_resolvedFirstGroup + kCandleGroups * c;
            for (int k = 0; k < kCandleGroups; ++k)
                RequireGroup(first + k);
            GVGraphData* high = m_graph->GetData(index, first);
            GVGraphData* low = m_graph->GetData(index, first + 1);
            GVGraphData* open = m_graph->GetData(index, first + 2);
            GVGraphData* close = m_graph->GetData(index, first + 3);
            // A candle is drawn from all four prices or not at all: a missing one is no price of 0.
            // A hidden group's items read as without value: its candles are left out, unreported.
            if (high->IsNull() || low->IsNull() || open->IsNull() || close->IsNull())
                continue;
            GVGraphStyle* style = ShapeStyle(high, first);
            const double o = open->GetValue(FALSE);
            const double cl = close->GetValue(FALSE);
            const double h = high->GetValue(FALSE);
            const double l = low->GetValue(FALSE);
            if (!Placeable({h, l, o, cl}))
                continue;
            m_colorIndex = m_resolvedFirstGroup + c;
            const int x0 = TruncToInt(c * L.width + i * L.slot + m_dataArea.left + L.offset);
            const int x1 = TruncToInt(x0 + L.width);
            const int xc = TruncToInt(L.width * 0.5 + x0);
            const int yH = L.Y(h);
            const int yL = L.Y(l);
            const int yO = L.Y(o);
            const int yC = L.Y(cl);
            m_graph->AddFeedbackPoint(xc, yH, first, index);
            m_graph->AddFeedbackPoint(xc, yO, first + 2, index);
            m_graph->AddFeedbackPoint(xc, yL, first + 1, index);
            m_graph->AddFeedbackPoint(xc, yC, first + 3, index);
            GVGFeedbackOff feedback(m_graph);
            DrawLineSegment(xc, yH, xc, yL, style, m_colorIndex, GVLineKind::kNone, nullptr);
            if (graphStyle == GVGRAPH_STYLE_HLOC) {
                DrawLineSegment(x0, yO, xc, yO, style, m_colorIndex, GVLineKind::kNone, nullptr);
                DrawLineSegment(xc, yC, x1, yC, style, m_colorIndex, GVLineKind::kNone, nullptr);
                continue;
            }
            // A body in the automatic colours is drawn with a style of its own, the defaults
            // with the rising or falling colour: the item's shape code, line colour, kind and
            // width draw its stem, not its body.
            GVGraphStyle body;
            if (style->FillKind() == GVFill::kItemAutomatic) {
                const int k = m_colorIndex % 8;
                const COLORREF rising = kRising[k < 0 ? k + 8 : k];
                const COLORREF falling = kFalling[k < 0 ? k + 8 : k];
                if (graphStyle == GVGRAPH_STYLE_SHADED_CANDLE && o != cl) {
                    body.SetFillKind(GVFill::kItemVertical);
                    body.m_fillColor = cl > o ? rising : falling;
                    body.m_fillColor2 = cl > o ? falling : rising;
                } else {
                    body.SetFillKind(GVFill::kItemSolid);
                    body.m_fillColor = graphStyle == GVGRAPH_STYLE_SHADED_CANDLE || cl <= o ? falling : rising;
                }
                style = &body;
            }
            DrawShape(x0, yO, x1, yC, m_colorIndex, index, style, 0, nullptr);
        }
    }
}
