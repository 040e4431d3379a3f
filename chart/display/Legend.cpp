/*
 * Draws a chart legend as a grid of symbols and texts and reads and writes its settings as archive
 * records and template text. Draw runs DrawForeground twice, with m_layoutPass choosing the
 * branch. The first run links a display, resolves the data window, fills m_entries with texts and
 * gives the labels their positions; the second paints from those results. Both passes build their
 * entry list with ListEntries and pair it with the labels by position alone, so mode, window and
 * steps must not change between them. The layout rectangle, cell size and line height also pass
 * from the first run to the second through members.
 */
#include "chart/display/Legend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart/components/ClipGuard.h"
#include "chart/components/ComponentDraw.h"
#include "chart/components/DeviceResolution.h"
#include "chart/components/FeedbackOff.h"
#include "chart/components/ScopeExit.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphException.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/data/TemplateText.h"
#include "chart/display/DisplayBase.h"
#include "chart/text/TextState.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGraphLegend, GVGraphTitle, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kOutsideDrawSymbolWidth = 30;
constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr UINT kItemTextFormat = 21608;

constexpr int kLegendError = 11;

using netglass::ClampToInt;

// The items of a group; a group the chart does not have, or hides while it draws, has none.
int ItemCount(GVGraph& graph, int group)
{
    // A count of 0 makes the per-item walk add nothing for such a group, while a per-group entry
    // for it still appears and keeps the window's first index.
    if (group < 0 || group >= graph.GetGroupCount())
        return 0;
    return UnlessMissing([&] { return graph.GetItemCount(group, FALSE); });
}

// Layout measures widths and heights as right minus left and bottom minus top, so a rectangle
// given with its corners exchanged has to be put in order first.
RECT Normalised(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

}  // namespace

GVGraphLegend::GVGraphLegend()
{
    m_alignment = GVAlignment::kLeft;
    m_annotationId = 1;
    m_kindId = kLegend;
}

GVGraphLegend::~GVGraphLegend() = default;

void GVGraphLegend::Serialize(CArchive& ar)
{
    GVGraphTitle::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading branch takes the fields in this same order and with the same types; a change
        // to one side needs the same change to the other.
        ar << m_fitWidth << m_fitHeight << m_keepLeft << m_keepTop;
        ar << m_symbolSize;
        ar << m_entryWidth << m_entryLines;
        return;
    }
    ar >> m_fitWidth >> m_fitHeight >> m_keepLeft >> m_keepTop;
    ar >> m_symbolSize;
    // For an older record the two members keep the values they had before reading, which in a
    // newly constructed legend are 10 characters and 1 line.
    if (GetLoadedVersion(ar) >= 3)
        ar >> m_entryWidth >> m_entryLines;
}

void GVGraphLegend::SetLayoutFlags(int flags)
{
    // Each call replaces all four switches, so a bit left out is switched off. For example, 5 is
    // fit width plus keep left. The keep switches matter only together with their fit switch, as
    // they choose which edge stays when the rectangle shrinks.
    m_fitWidth = (flags & kFitWidth) ? 1 : 0;
    m_fitHeight = (flags & kFitHeight) ? 1 : 0;
    m_keepLeft = (flags & kKeepLeft) ? 1 : 0;
    m_keepTop = (flags & kKeepTop) ? 1 : 0;
}

int GVGraphLegend::ReadTemplateParameters(LPCSTR text)
{
    // A null text is read as an empty one.
    GVGTemplateFields fields(text != nullptr ? text : "");
    ReadTitlePart(fields);
    int layout = 0;
    double symbolSize = 0;
    int mode = 0;
    int symbolFlag = 0;
    int entryStyle = 0;
    // The four required fields are read into locals first, so a short text throws before any of
    // these legend settings change. The title part has already been taken over by then.
    if (!fields.Int(layout) || !fields.Real(symbolSize) || !fields.Int(mode) || !fields.Int(symbolFlag))
        ThrowGraphException(kLegendError);
    const bool fifth = fields.Int(entryStyle);
    SetLayoutFlags(layout);
    SetSymbolSize(symbolSize);
    m_style.SetLegendMode(static_cast<GVLegendMode>(mode));
    // The text holds the opposite of the flag: 0 means no line and any other number allows one.
    // WriteExtraParameters turns it round in the same way.
    m_style.SetFlag(GVLegendFlag::kNoLine, symbolFlag == 0);
    // A text without the fifth field gets the entry style that follows the linked display's graph
    // style. The numbers are cast without a range check, and an entry style that DrawEntrySymbol
    // does not name ends in DrawCustomEntry.
    m_style.SetLegendEntryStyle(fifth ? static_cast<GVLegendEntry>(entryStyle) : GVLegendEntry::kByGraphStyle);
    return static_cast<int>(fields.Consumed());
}

void GVGraphLegend::WriteKeyword(CFile* file) { WriteTemplateText(file, "legend "); }

void GVGraphLegend::WriteExtraParameters(CFile* file)
{
    const int layout = (m_fitWidth ? kFitWidth : 0) | (m_fitHeight ? kFitHeight : 0) | (m_keepLeft ? kKeepLeft : 0) |
                       (m_keepTop ? kKeepTop : 0);
    CString text;
    // The fields stand in the order in which ReadTemplateParameters takes them after the title
    // part, with the entry style always written. The surrounding blanks keep them apart from
    // neighbouring text.
    text.Format(" %d %s %d %d %d ", layout, FormatTemplateNumber(m_symbolSize).c_str(),
                static_cast<int>(m_style.LegendMode()), m_style.HasFlag(GVLegendFlag::kNoLine) ? 0 : 1,
                static_cast<int>(m_style.LegendEntryStyle()));
    WriteTemplateText(file, text.Str());
}

void GVGraphLegend::SetDefaultSizes()
{
    GVGraphTitle::SetDefaultSizes();
    // The units are looked at after the title's defaults are set, so the size fits whatever units
    // the rectangle has then.
    switch (m_rect.GetUnits()) {
    case GVUnits::kMillimetres: m_symbolSize = 10.0; break;
    case GVUnits::kInches: m_symbolSize = 0.4; break;
    case GVUnits::kPercent: m_symbolSize = 5.0; break;
    default: m_symbolSize = 20.0; break;
    }
}

int GVGraphLegend::LinkedGraphStyle() const
{
    if (m_linkedDisplay == nullptr)
        return -1;
    return m_linkedDisplay->GetGraphStyleCode();
}

GVLegendMode GVGraphLegend::GetLegendMode()
{
    const GVLegendMode stored = m_style.LegendMode();
    if (stored != GVLegendMode::kAutomatic)
        return stored;
    // Without a linked display the style looked up here is -1. The result depends on
    // m_linkedDisplay, so within a draw it is settled only once LinkDisplay has run.
    switch (GraphStyleTraits(LinkedGraphStyle()).legend) {
    case GVLegendEntries::PerItem: return GVLegendMode::kPerItem;
    case GVLegendEntries::PerIndex: return GVLegendMode::kPerIndex;
    case GVLegendEntries::PerGroup: break;
    }
    return GVLegendMode::kPerGroup;
}

int GVGraphLegend::GetSymbolWidth()
{
    // Converting millimetres, inches or percent needs the device or the size of the drawing, so
    // outside a draw a fixed width is returned.
    if (!IsDrawing())
        return kOutsideDrawSymbolWidth;
    switch (m_rect.GetUnits()) {
    case GVUnits::kPixels: return netglass::TruncToInt(m_symbolSize);
    case GVUnits::kMillimetres:
        // Dots per inch times inches per millimetre gives pixels per millimetre: at 96 dots per
        // inch a size of 10 mm gives 37.8, rounded to 38.
        return netglass::RoundToInt(DeviceCaps(DrawingDC(), LOGPIXELSX) * kInchesPerMillimetre * m_symbolSize);
    case GVUnits::kInches: return netglass::RoundToInt(DeviceCaps(DrawingDC(), LOGPIXELSX) * m_symbolSize);
    case GVUnits::kPercent: {
        if (m_graph == nullptr)
            return kOutsideDrawSymbolWidth;
        SIZE size{0, 0};
        m_graph->GetDrawingSize(&size);
        // The percentage is taken of the drawing's width, not of the legend's: 5 percent of 800
        // pixels gives 40.
        return netglass::RoundToInt(size.cx * m_symbolSize * 0.01);
    }
    default: return kOutsideDrawSymbolWidth;
    }
}

int GVGraphLegend::GetFontHeight()
{
    const std::int64_t height = static_cast<std::int64_t>(m_layoutRect.bottom) - m_layoutRect.top;
    // Dividing by -10 gives the negative sign and drops the fraction towards zero, so a height of
    // 95 gives -9.
    return ClampToInt(height / -10);
}

void GVGraphLegend::DrawCustomEntry(int, int, int, int, int, int, GVGraphStyle*) {}

// --- the entries ---------------------------------------------------------------------------

std::vector<GVGraphLegend::Entry> GVGraphLegend::ListEntries(GVLegendMode mode)
{
    std::vector<Entry> entries;
    if (m_graph == nullptr)
        return entries;
    // A step of 0 (or less) read from outside would never move on.
    const std::int64_t indexStep = std::max(1, m_indexStep);
    const std::int64_t groupStep = std::max(1, m_groupStep);
    // Positions are counted in 64 bits, because adding a step to an offset near the int limit
    // would overflow before the loop could end.
    const std::int64_t firstIndex = m_resolvedFirstIndex;
    const std::int64_t firstGroup = m_resolvedFirstGroup;
    const auto full = [&] { return entries.size() >= static_cast<std::size_t>(kMostEntries); };

    if (mode == GVLegendMode::kPerIndex || mode == GVLegendMode::kPerIndexToo) {
        // The colour code counts entries, not indices, so colours stay consecutive when a step
        // skips data. With first index 2 and step 3, the entries are indices 2, 5 and 8 with
        // colour codes 2, 3 and 4.
        for (std::int64_t i = 0; i < m_indexCount && !full(); i += indexStep)
            entries.push_back(
                {ClampToInt(firstIndex + i), ClampToInt(firstGroup), ClampToInt(firstIndex + i / indexStep)});
        return entries;
    }
    if (mode == GVLegendMode::kPerItem) {
        int running = 0;
        // Only groups the chart has hold items: a window set wider than the chart is walked
        // only over its groups, at the steps the window is walked by from its start.
        const WindowSpan groups = ExistingGroups();
        // The start is rounded up to a whole number of steps so that the walk hits the same groups
        // as one begun at offset 0. With a begin of 3 and a step of 2, it starts at 4.
        for (std::int64_t g = netglass::CeilDiv(groups.begin, groupStep) * groupStep; g < groups.end && !full();
             g += groupStep) {
            const int group = ClampToInt(firstGroup + g);
            // The walk ends at the group's last item or at the window's end, whichever comes
            // first. With a window from 2 to 9 and a group of 6 items, n is the smaller of 4 and
            // 8, so indices 2 to 5 are listed. The running colour code goes on across groups.
            const std::int64_t n = std::min<std::int64_t>(ItemCount(*m_graph, group) - firstIndex,
                                                          static_cast<std::int64_t>(m_resolvedLastIndex) - firstIndex +
                                                              1);
            for (std::int64_t i = 0; i < n && !full(); i += indexStep)
                entries.push_back({ClampToInt(firstIndex + i), group, running++});
        }
        return entries;
    }
    for (std::int64_t g = 0; g < m_groupCount && !full(); g += groupStep) {
        const int group = ClampToInt(firstGroup + g);
        // The series' style is that of its plotted items: the first item in the window that
        // has a value stands for the group (an empty first index keeps the default style).
        int index = ClampToInt(firstIndex);
        const std::int64_t items = ItemCount(*m_graph, group);
        // Indices below 0 hold no item: the search starts at the first step that can.
        const std::int64_t firstItem = std::max<std::int64_t>(-firstIndex, 0);
        // Rounding up keeps the search on the window's steps. With first index -5 and step 2,
        // firstItem is 5 and the search starts at offset 6, which is index 1, just as steps from
        // -5 would reach it.
        for (std::int64_t i = netglass::CeilDiv(firstItem, indexStep) * indexStep;
             i < m_indexCount && firstIndex + i < items; i += indexStep) {
            if (!m_graph->GetData(ClampToInt(firstIndex + i), group)->IsNull()) {
                index = ClampToInt(firstIndex + i);
                break;
            }
        }
        // The entry is added even when no item with a value was found, so a group in the window is
        // not dropped for being empty. The colour code again counts steps rather than groups.
        entries.push_back({index, group, ClampToInt(firstGroup + g / groupStep)});
    }
    return entries;
}

// Labels are overwritten in place from the front and surplus ones removed from the end, leaving
// one label per entry in ListEntries order. Called apart from a layout pass, it works on the
// window as last resolved.
void GVGraphLegend::UpdateText()
{
    m_entryCount = 0;
    if (m_graph == nullptr)
        return;
    const GVLegendMode mode = GetLegendMode();
    // The texts are kept under the id the drawing pass shows, so that a chart switched to
    // another annotation id still shows the texts just read.
    const int id = GetDefaultAnnotationId();
    for (const Entry& e : ListEntries(mode)) {
        CString text;
        if (mode == GVLegendMode::kPerIndex || mode == GVLegendMode::kPerIndexToo || mode == GVLegendMode::kPerItem) {
            text = m_graph->GetData(e.index, e.group)->GetAnnotation(id);
            // An item without an annotation is named by its group and index through a format from
            // the string resources. If that resource cannot be loaded, the text stays empty but
            // the label is still made, which keeps labels and entries in step.
            if (mode == GVLegendMode::kPerItem && text.IsEmpty()) {
                CString format;
                if (format.LoadString(kItemTextFormat))
                    text.Format(format, e.group, e.index);
            }
        } else {
            text = ShownGroupText(*m_graph, e.group, 1);
        }
        m_entries.SetLabelText(text, m_entryCount, id);
        ++m_entryCount;
    }
    // Labels left from an earlier, longer list would otherwise be counted by LayoutPass and take
    // up cells.
    while (m_entries.GetLabelCount() > m_entryCount)
        m_entries.DeleteLastLabel();
}

// --- drawing -------------------------------------------------------------------------------

void GVGraphLegend::Draw(CDC* dc, CWnd* window)
{
    const GVGComponentDraw draw(*this, dc, window);
    m_savedRect = m_rect;
    // The layout switch and the rectangle go back, also when a step throws.
    GVGScopeExit state([this] {
        // This guard is declared after the component draw object, so it is destroyed first and the
        // members are restored while the draw is still set up.
        m_layoutPass = FALSE;
        m_rect = m_savedRect;
    });
    // The entries are placed before anything is painted. The background, shadow and border follow,
    // and the entries come last so that the frame does not cover them.
    m_layoutPass = TRUE;
    DrawForeground();
    m_layoutPass = FALSE;
    DrawBackground();
    DrawShadow();
    DrawBorder();
    DrawForeground();
}

void GVGraphLegend::DrawForeground()
{
    // The stored mode is tested here, not the resolved one: GetLegendMode passes a stored "none"
    // through unchanged, while an automatic mode depends on the display that the layout pass has
    // yet to link.
    if (!m_drawEnabled || m_style.LegendMode() == GVLegendMode::kNone || m_graph == nullptr)
        return;
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    GVGFeedbackOff feedback(m_graph);
    const bool symbolFirst = m_style.HasFlag(GVLegendFlag::kSymbolFirst);
    const int symbolWidth = GetSymbolWidth();
    m_entries.SetGraph(m_graph);
    CreateFont();

    TEXTMETRIC tm{};
    {
        GVGTextState measure(dc);
        measure.Font(&m_font);
        dc->GetTextMetrics(&tm);
    }
    // An entry width or line count of 0 (or less) read from outside would leave no room for
    // an entry; one character and one line are the least an entry gets.
    const int entryWidth = netglass::TruncToInt(static_cast<double>(std::max(1, m_entryWidth)) * tm.tmAveCharWidth);
    // The extra 0.15 of a text height is spacing between rows: one line of a 16 pixel font gives
    // 18.4, cut to 18.
    const int lineHeight = std::max(1, netglass::TruncToInt((m_entryLines + 0.15) * tm.tmHeight));

    if (m_layoutPass)
        LayoutPass(symbolWidth, entryWidth, lineHeight, symbolFirst);
    else
        DrawingPass(symbolWidth, symbolFirst);
}

void GVGraphLegend::LinkDisplay()
{
    // The old link is dropped first, so a legend that no longer follows a display does not keep
    // the earlier one. In that case the legend's own window members stay as they are.
    m_linkedDisplay = nullptr;
    CObList* list = m_graph->GetComponentList();
    GVGraphComponent* before = nullptr;
    bool found = false;
    // The loop remembers the component passed just before this one. A legend that stands first, or
    // is not in the list at all, gets no link.
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* c = static_cast<GVGraphComponent*>(list->GetNext(pos));
        if (c == this) {
            found = true;
            break;
        }
        before = c;
    }
    if (!found || before == nullptr)
        return;
    // The kind id alone comes from the record; only a real display is followed.
    const auto take = [this](GVGraphComponent* component) {
        auto* display = dynamic_cast<GVGDisplayBase*>(component);
        if (display == nullptr)
            return;
        m_linkedDisplay = display;
        m_firstIndex = display->m_firstIndex;
        m_lastIndex = display->m_lastIndex;
        m_firstGroup = display->m_firstGroup;
        m_lastGroup = display->m_lastGroup;
        m_modified = TRUE;
    };
    if (before->GetKindId() == kDisplay)
        take(before);
    // A compound component is searched for a display inside it. As this runs second, an inner
    // display replaces the link and window taken from the component itself.
    if (before->IsCompound()) {
        int counter = 0;
        if (GVGraphComponent* inner = before->FindComponent(0, kDisplay, &counter))
            take(inner);
    }
}

void GVGraphLegend::ResolveDataWindow()
{
    // A bound of -1 means open: the first becomes 0 and the last the chart's last group or index.
    // With first group 2, last -1 and 6 groups, the window is 2 to 5 with a count of 4. A reversed
    // window gives a count of 0 or less, for which the counted loops in ListEntries do not run.
    const std::int64_t firstGroup = m_firstGroup == -1 ? 0 : m_firstGroup;
    const std::int64_t lastGroup = m_lastGroup == -1 ? std::int64_t{m_graph->GetGroupCount()} - 1 : m_lastGroup;
    const std::int64_t firstIndex = m_firstIndex == -1 ? 0 : m_firstIndex;
    const std::int64_t lastIndex = m_lastIndex == -1 ? std::int64_t{m_graph->GetMaxItemCount()} - 1 : m_lastIndex;
    m_resolvedFirstGroup = ClampToInt(firstGroup);
    m_resolvedLastGroup = ClampToInt(lastGroup);
    m_resolvedFirstIndex = ClampToInt(firstIndex);
    m_resolvedLastIndex = ClampToInt(lastIndex);
    m_groupCount = ClampToInt(lastGroup - firstGroup + 1);
    m_indexCount = ClampToInt(lastIndex - firstIndex + 1);
}

void GVGraphLegend::LayoutPass(int symbolWidth, int entryWidth, int lineHeight, bool symbolFirst)
{
    // The order matters: linking copies the display's window, resolving turns it into real bounds,
    // and UpdateText needs both these bounds and the steps taken over below.
    LinkDisplay();
    ResolveDataWindow();
    m_layoutRect = GetInnerRect(Normalised(DeviceRect()));
    if (m_linkedDisplay != nullptr) {
        SetIndexStep(m_linkedDisplay->GetIndexStep());
        SetGroupStep(m_linkedDisplay->GetGroupStep());
    }
    UpdateText();
    const int n = m_entries.GetLabelCount();
    if (n == 0)
        return;

    // The narrowest cell is the symbol, a fifth of its width as gaps, and the text. A symbol of 20
    // and a text of 60 give 84, so a layout 300 wide holds 3 columns and 7 entries need 3 rows.
    // The lower limit of 1 keeps the division below from meeting zero.
    const double minCellWidth = std::max(1.0, symbolWidth * 1.2 + entryWidth);
    const bool fixedGrid = m_style.HasFlag(GVLegendFlag::kFixedGrid);
    const double layoutWidth = static_cast<double>(netglass::RectWidth(m_layoutRect));
    int columns = fixedGrid ? netglass::TruncToInt(m_style.m_sizeX)
                            : netglass::TruncToInt(std::floor(layoutWidth / minCellWidth));
    columns = std::max(columns, 1);
    int rows = fixedGrid ? netglass::TruncToInt(m_style.m_sizeY)
                         : netglass::TruncToInt(std::ceil(static_cast<double>(n) / columns));
    // A fixed grid of no rows has no cell height; it is taken as one row.
    rows = std::max(rows, 1);
    // A single row that is not full gets just as many columns as entries, so the entries share the
    // whole width instead of leaving empty cells at the end.
    if (rows == 1 && n < columns)
        columns = n;

    RECT& r = m_layoutRect;
    // Fitting only shrinks the rectangle; one already too narrow stays as it is. With three cells
    // of 84 a width of 300 becomes 252, and the right edge moves if keep left is set, otherwise
    // the left edge.
    if (m_fitWidth) {
        const std::int64_t w = netglass::TruncToInt(minCellWidth * columns);
        if (m_keepLeft) {
            if (r.left + w < r.right)
                r.right = ClampToInt(r.left + w);
        } else if (r.right - w > r.left) {
            r.left = ClampToInt(r.right - w);
        }
    }
    if (m_fitHeight) {
        const std::int64_t h = netglass::TruncToInt(static_cast<double>(lineHeight) * rows);
        if (m_keepTop) {
            if (r.top + h < r.bottom)
                r.bottom = ClampToInt(r.top + h);
        } else if (r.bottom - h > r.top) {
            r.top = ClampToInt(r.bottom - h);
        }
    }
    r = Normalised(r);

    // Cells grow to fill the rectangle but do not go below their least size. Five fixed columns in
    // a width of 300 would be 60 each; with a least width of 84 the row runs past the rectangle,
    // where the drawing pass clips it.
    m_cellWidth = std::max(minCellWidth, static_cast<double>(netglass::RectWidth(r)) / columns);
    m_cellHeight = std::max(static_cast<double>(lineHeight), static_cast<double>(netglass::RectHeight(r)) / rows);
    int k = 0;
    for (POSITION pos = m_entries.m_labels.GetHeadPosition(); pos != nullptr; ++k) {
        auto* label = static_cast<GVGraphLabel*>(m_entries.m_labels.GetNext(pos));
        // Entries fill a row from left to right before the next one starts: with 3 columns, k = 7
        // lands in row 2, column 1. Entries beyond a fixed grid go on in further rows below it.
        const int row = k / columns;
        const int column = k - row * columns;
        double across = column * m_cellWidth;
        // With the symbol in front, the label's position is moved past it, and DrawingPass counts
        // back from there to find the symbol box. Otherwise the position is the cell's left edge.
        if (symbolFirst)
            across += symbolWidth * 1.1;
        const int x = ClampToInt(std::int64_t{r.left} + netglass::TruncToInt(across));
        const int y = ClampToInt(std::int64_t{r.top} + netglass::TruncToInt(row * m_cellHeight));
        label->m_x = x;
        label->m_y = y;
        label->m_devicePos = POINT{x, y};
        label->m_anchor = symbolFirst ? GVAnchor::kTopLeft : GVAnchor::kTopRight;
    }
    m_lineHeight = lineHeight;
}

void GVGraphLegend::DrawingPass(int symbolWidth, bool symbolFirst)
{
    const int n = m_entries.GetLabelCount();
    if (n == 0)
        return;
    CDC* dc = DrawingDC();
    GVGClipGuard clip(m_graph);
    // Windows regions leave out their right and bottom edges, so 1 is added to keep the
    // rectangle's last pixel column and row. The sum is made in 64 bits because an edge may
    // already be at the int limit.
    m_graph->ClipToRect(m_layoutRect.left, m_layoutRect.top, ClampToInt(std::int64_t{m_layoutRect.right} + 1),
                        ClampToInt(std::int64_t{m_layoutRect.bottom} + 1), RGN_COPY);
    const GVLegendMode mode = GetLegendMode();
    const std::vector<Entry> entries = ListEntries(mode);

    // The gaps grow with the device scale but are held to a tenth of the line height or symbol
    // width, so they cannot use up a small entry.
    const int v = netglass::TruncToInt(std::min(2 * GetScaleY(m_dc), 0.1 * m_lineHeight));
    const int h = netglass::TruncToInt(std::min(3 * GetScaleX(m_dc), 0.1 * symbolWidth));
    GVGTextState text(dc);
    text.Font(&m_font);
    dc->SetTextColor(m_textColor);
    dc->SetBkMode(TRANSPARENT);

    std::size_t k = 0;
    for (POSITION pos = m_entries.m_labels.GetHeadPosition(); pos != nullptr && k < entries.size(); ++k) {
        auto* label = static_cast<GVGraphLabel*>(m_entries.m_labels.GetNext(pos));
        const Entry& e = entries[k];
        POINT at{0, 0};
        label->GetDevicePosition(&at);
        const int top = ClampToInt(std::int64_t{at.y} + v);
        // The entry's height is the line height, not the cell height, so in a stretched cell
        // symbol and text stay together at the top.
        const int bottom = ClampToInt(std::int64_t{at.y} + m_lineHeight - v);
        const double x = at.x;
        // For a cell at 100 that is 120 wide, with a symbol of 20 and h = 2, a leading symbol has
        // x = 122 and a box from 100 to 120. A trailing one has x = 100 and a box from 198 to 218,
        // with the text between 102 and 196.
        const double boxRight = symbolFirst ? x - h : x + m_cellWidth - h;
        DrawEntrySymbol(netglass::TruncToInt(boxRight - symbolWidth), top, netglass::TruncToInt(boxRight), bottom,
                        e.index, e.group, e.colorCode);
        const RECT textRect{ClampToInt(std::int64_t{at.x} + h), top,
                            ClampToInt(std::int64_t{at.x} + netglass::TruncToInt(m_cellWidth - symbolWidth - 2.0 * h)),
                            bottom};
        DrawTextInRect(label->GetAnnotation(label->GetDefaultAnnotationId()), &textRect);
    }
}

// The index comes before the group here, whereas DrawShape and DrawCustomEntry take the group
// first; callers and overrides have to keep the two apart.
void GVGraphLegend::DrawEntrySymbol(int left, int top, int right, int bottom, int index, int group, int colorCode)
{
    if (m_graph == nullptr)
        return;
    GVGraphStyle* s = m_graph->GetData(index, group)->GetStyle();
    m_colorIndex = colorCode;
    GVLegendEntry e = m_style.LegendEntryStyle();
    // The choice is handed to the data's own style once only. If that style says kOwn as well, the
    // switch finds no case for it and calls the custom hook.
    if (e == GVLegendEntry::kOwn)
        e = s->LegendEntryStyle();
    const int mid = ClampToInt((std::int64_t{top} + bottom) / 2);
    const int cx = ClampToInt((std::int64_t{left} + right) / 2);
    const GVLineKind penKind = DataLineKind(s->LineKind());
    const auto line = [&] { DrawLineSegment(left, mid, right, mid, s, colorCode, penKind, nullptr); };
    const auto shape = [&] {
        DrawShape(left, top, right, bottom, group, index, s, GVGraphStyle::ShapeInPlace(GVShape::kNone), nullptr);
    };
    // The no-line flag counts only when the entry style follows the graph style; an explicit kLine
    // entry draws its line regardless.
    const bool noLine = m_style.HasFlag(GVLegendFlag::kNoLine);
    switch (e) {
    case GVLegendEntry::kNone: return;
    case GVLegendEntry::kLine: line(); return;
    case GVLegendEntry::kShape: shape(); return;
    case GVLegendEntry::kWiget: DrawWiget(cx, mid, s, nullptr); return;
    case GVLegendEntry::kByGraphStyle: break;
    default: DrawCustomEntry(left, top, right, bottom, group, index, s); return;
    }
    const int graphStyle = LinkedGraphStyle();
    // With no display to follow, the flag alone decides between a shape and a line.
    if (graphStyle < 0) {
        if (noLine)
            shape();
        else
            line();
        return;
    }
    if (!GraphStyleTraits(graphStyle).lineEntry) {
        shape();
        return;
    }
    if (!noLine)
        line();
    // Line styles put a marker over the line, except for tagged lines and the line-only graph
    // style. If the no-line flag is set in one of these exceptions, the entry shows its text
    // without a symbol.
    if (s->ShapeCode() != GVShape::kTaggedLine && graphStyle != GVGRAPH_STYLE_LINE_ONLY)
        DrawWiget(cx, mid, s, nullptr);
}
