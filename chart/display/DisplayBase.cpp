// The display base: members, scale ownership, the per-draw order and the small queries.
// The range computation and its rounding live in DisplayRanges.cpp.
#include "chart/display/DisplayBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/components/ClipGuard.h"
#include "chart/components/ScopeExit.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphException.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/data/TemplateText.h"
#include "chart/text/GraphLabelBlock.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "core/StringList.h"
#include "gdi/DC.h"

// Carries one draw of a data display from its style and window settings to the calls of the
// overridable drawers. DrawForeground drives it: Prepare turns the window settings into resolved
// bounds, counts and ranges, the scales then take their share of m_dataArea, and axes and data
// fill what is left. Two flags link calls made at different times: the style's m_changed, set by
// the setters and the template reader, makes the next draw drop the scales, and m_bPrepared lets a
// caller run Prepare early for one draw. The window helpers at the end read the resolved bounds,
// so Prepare must have run before them.
IMPLEMENT_DYNAMIC(GVGDisplayBase, GVGraphTitle)

namespace {

constexpr UINT kNoDataBitmap = 21560;
// GetTickStrings stops after this many texts: a step far smaller than the span would
// otherwise ask for more texts than any scale can show.
constexpr int kMaxTickStrings = 10000;

using netglass::SatAdd;

// Counts both ends, in 64 bits so that extreme bounds cannot overflow before the clamp. An empty
// chart gives 0 to -1 and so 0, but bounds the wrong way round go below zero: 5 to 2 gives -2.
// Users of the counts must therefore accept negative values, as WindowItems does.
int SatCount(int first, int last) { return netglass::ClampToInt(static_cast<long long>(last) - first + 1); }

constexpr int kDisplayError = 12;
// Template flags of a display line: bit 0 moves X labels, bit 1 moves Y labels, bit 2 keeps
// the scales' labels upright (the free-labels option clear).
constexpr int kTemplateMoveX = 0x1;
constexpr int kTemplateMoveY = 0x2;
constexpr int kTemplateUpright = 0x4;

}  // namespace

GVGDisplayBase::GVGDisplayBase() { m_kindId = kDisplay; }

GVGDisplayBase::~GVGDisplayBase()
{
    // A virtual call made in a destructor reaches this class's own FreeList, never an override in
    // a class derived from it, because that part of the object is already gone.
    FreeList(&m_xTicks);
    FreeList(&m_yTicks);
    FreeList(&m_zTicks);
    // The scales point at the tick lists; they go before the lists do.
    m_pXScale.reset();
    m_pYScale.reset();
    m_pLabelBlock.reset();
}

int GVGDisplayBase::ReadTemplateParameters(LPCSTR text)
{
    GVGTemplateFields fields(text != nullptr ? text : "");
    ReadTitlePart(fields);
    int axisStyle = 0;
    int graphStyle = 0;
    int flags = 0;
    int log = 0;
    // The fields are read in the order in which WriteExtraParameters writes them, axis style
    // before graph style. All four are read before any is applied, so a short line throws with
    // these style settings untouched, though the title part has been taken over by then.
    if (!fields.Int(axisStyle) || !fields.Int(graphStyle) || !fields.Int(flags) || !fields.Int(log))
        ThrowGraphException(kDisplayError);
    fields.SkipBlanks();
    m_style.SetGraphStyleCode(graphStyle);
    m_style.SetAxisStyleCode(axisStyle);
    // Set without comparing old and new codes, unlike in the setters, so the next draw makes the
    // scales anew even when the line holds the same styles.
    m_style.m_changed = TRUE;
    m_style.SetFlag(GVGRAPH_FLAG_MOVE_X_LABELS, (flags & kTemplateMoveX) != 0);
    m_style.SetFlag(GVGRAPH_FLAG_MOVE_Y_LABELS, (flags & kTemplateMoveY) != 0);
    m_style.SetOption(GVGRAPH_OPTION_FREE_LABELS, (flags & kTemplateUpright) == 0);
    m_style.SetLogFlag(log != 0);
    return static_cast<int>(fields.Consumed());
}

void GVGDisplayBase::WriteKeyword(CFile* file) { WriteTemplateText(file, "data "); }

void GVGDisplayBase::WriteExtraParameters(CFile* file)
{
    // The third bit is inverted: it is written when the free-labels option is clear. A display
    // that moves its X labels and keeps labels upright writes 1 + 4 = 5, and
    // ReadTemplateParameters turns 5 back into the same settings.
    const int flags = (HasFlag(GVGRAPH_FLAG_MOVE_X_LABELS) ? kTemplateMoveX : 0) |
                      (HasFlag(GVGRAPH_FLAG_MOVE_Y_LABELS) ? kTemplateMoveY : 0) |
                      (!m_style.HasOption(GVGRAPH_OPTION_FREE_LABELS) ? kTemplateUpright : 0);
    CString text;
    text.Format("%d %d %d %d", GetAxisStyleCode(), GetGraphStyleCode(), flags, HasFlag(GVGRAPH_FLAG_LOG) ? 1 : 0);
    WriteTemplateText(file, text.Str());
}

void GVGDisplayBase::Serialize(CArchive& ar)
{
    GVGraphTitle::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_yMaximum << m_yMinimum << m_xMaximum << m_xMinimum;
        // The edges pass through int in both directions, which fixes each at four bytes in the
        // archive whatever type RECT uses. Order and width must stay the same in the storing and
        // the loading half.
        ar << static_cast<int>(m_dataArea.left) << static_cast<int>(m_dataArea.top)
           << static_cast<int>(m_dataArea.right) << static_cast<int>(m_dataArea.bottom);
        return;
    }
    ar >> m_yMaximum >> m_yMinimum >> m_xMaximum >> m_xMinimum;
    int left = 0, top = 0, right = 0, bottom = 0;
    ar >> left >> top >> right >> bottom;
    m_dataArea = RECT{left, top, right, bottom};
}

void GVGDisplayBase::SetGraphStyleCode(int code)
{
    const int before = GetGraphStyleCode();
    m_style.SetGraphStyleCode(code);
    // The code is read back after storing, so the comparison is between values the style really
    // holds. Setting the same code again keeps the existing scales and whatever a host has set on
    // them.
    if (GetGraphStyleCode() != before)
        m_style.m_changed = TRUE;
}

void GVGDisplayBase::SetAxisStyleCode(int code)
{
    const int before = GetAxisStyleCode();
    m_style.SetAxisStyleCode(code);
    if (GetAxisStyleCode() != before)
        m_style.m_changed = TRUE;
}

// --- the draw ------------------------------------------------------------------------------

void GVGDisplayBase::DrawForeground()
{
    if (!m_drawEnabled)
        return;
    // This comes before anything uses the scales, so that scales made for the former style never
    // take part in this draw.
    if (m_style.m_changed) {
        DeleteScales();
        m_style.m_changed = FALSE;
    }
    const bool fixedArea = HasFlag(GVGRAPH_FLAG_FIXED_DATA_AREA);
    if (!fixedArea)
        m_dataArea = DeviceRect();

    CDC* dc = DrawingDC();
    const BOOL printing = dc != nullptr && dc->IsPrinting();
    RefreshStaleFont(printing);

    // The display ranges that AutoRange fills are emptied when the draw ends, on every path, so
    // that a range filled for one draw never outlives it and reads as one the caller set.
    GVGScopeExit resetAutoRanges([this] {
        if (m_bXRangeAuto)
            m_xDisplayRange = CScale();
        if (m_bYRangeAuto)
            m_yDisplayRange = CScale();
    });
    // The auto flags are cleared only when Prepare runs here. If a caller has already prepared
    // this draw, they still tell which display ranges were filled automatically, and the scope
    // exit above needs them to empty those ranges.
    if (!m_bPrepared) {
        m_bXRangeAuto = FALSE;
        m_bYRangeAuto = FALSE;
        Prepare();
    }
    // The preparation serves one draw only. Left set, it would make the next draw reuse the window
    // and ranges of this one even after the data had changed.
    m_bPrepared = FALSE;

    if (!fixedArea)
        m_dataArea = GetInnerRect(m_dataArea);
    if (HasRoomToDraw()) {
        const bool axes = !HasFlag(GVGRAPH_FLAG_NO_AXES);
        if (axes)
            DrawScales();
        // Scales that took the whole area leave nothing to draw into; the drawn ranges keep
        // what the last complete draw showed.
        if (!KeepRoomForData())
            return;
        GVGClipGuard clip(m_graph);
        if (m_graph != nullptr) {
            // The clip is wider than the data area by half the line width and a little more, so
            // that thick lines along the edge are not cut. A line width of 3 gives w = 1: the clip
            // starts 2 units before the left and top edges and ends 3 units past the right and
            // bottom ones.
            const int w = m_style.m_lineWidth / 2;
            m_graph->ClipToRect(SatAdd(m_dataArea.left, -(static_cast<long long>(w) + 1)),
                                SatAdd(m_dataArea.top, -(static_cast<long long>(w) + 1)),
                                SatAdd(m_dataArea.right, static_cast<long long>(w) + 2),
                                SatAdd(m_dataArea.bottom, static_cast<long long>(w) + 2), RGN_COPY);
        }
        if (HasFlag(GVGRAPH_FLAG_DATA_FIRST)) {
            DrawData();
            if (axes)
                DrawAxes();
        } else {
            if (axes)
                DrawAxes();
            DrawData();
        }
    }
    // The ranges are copied here because the scope exit empties the automatic ones on return. An
    // area too small from the start also gets here, so its ranges are recorded although nothing
    // was drawn.
    SetDrawnYRange(m_yDisplayRange);
    SetDrawnXRange(m_xDisplayRange);
}

bool GVGDisplayBase::HasRoomToDraw() const
{
    return netglass::RectWidth(m_dataArea) >= 2 && netglass::RectHeight(m_dataArea) >= 2;
}

bool GVGDisplayBase::KeepRoomForData()
{
    m_dataArea = MeetCrossedEdges(m_dataArea);
    return HasRoomToDraw();
}

int GVGDisplayBase::GetFontHeight()
{
    const long long height = netglass::RectHeight(m_dataArea);
    // The division drops the remainder: a height of 310 gives -12, and an area less than 25 units
    // high gives 0.
    return static_cast<int>(-(height / 25));
}

void GVGDisplayBase::Prepare()
{
    if (m_bPrepared)
        return;
    const int groups = m_graph != nullptr ? m_graph->GetGroupCount() : 0;
    const int items = m_graph != nullptr ? m_graph->GetMaxItemCount() : 0;
    // A bound of -1 stands for the chart's first or last place; other values are taken as they
    // are, even beyond the data. Code that walks the window has to limit it to what exists.
    m_resolvedFirstGroup = m_firstGroup == -1 ? 0 : m_firstGroup;
    m_resolvedLastGroup = m_lastGroup == -1 ? groups - 1 : m_lastGroup;
    m_resolvedFirstIndex = m_firstIndex == -1 ? 0 : m_firstIndex;
    m_resolvedLastIndex = m_lastIndex == -1 ? items - 1 : m_lastIndex;
    m_groupCount = SatCount(m_resolvedFirstGroup, m_resolvedLastGroup);
    m_indexCount = SatCount(m_resolvedFirstIndex, m_resolvedLastIndex);

    const int graphStyle = GetGraphStyleCode();
    if (graphStyle > GVGRAPH_STYLE_LAST) {
        SetDefaultSteps();
    } else {
        const GVPointSteps steps = PointSteps(GraphStyleTraits(graphStyle).reading);
        SetIndexStep(steps.index);
        SetGroupStep(steps.group);
    }

    // Both ranges start empty, since extremes left from an earlier draw would otherwise keep the
    // new range too wide after the data shrank.
    m_yValueRange = CScale();
    m_xValueRange = CScale();
    ComputeRanges();
    for (CScale* range : {&m_yValueRange, &m_xValueRange}) {
        // A range without width cannot be mapped onto the area, where the span is the divisor, and
        // NiceRange would leave it as it is. It is widened before AutoRange: a range at 0 becomes
        // 0 to 1, one at 50 becomes 50 to 50.5, and one at -50 becomes -50.5 to -50.
        if (range->GetSpan() != 0.0)
            continue;
        if (range->m_min == 0.0) {
            range->Update(0.0);
            range->Update(1.0);
        } else {
            range->Update(range->m_max * 1.01);
        }
    }
    AutoRange();
    // Set last, so that an exception from the range computation leaves the display unprepared and
    // the next call starts over.
    m_bPrepared = TRUE;
}

// --- scales and tick lists ----------------------------------------------------------------

void GVGDisplayBase::SetXScale(GVGraphLabelBlock* scale)
{
    // Giving back the scale already held must change nothing: reset with the same pointer would
    // delete the object and keep its address.
    if (scale != m_pXScale.get())
        m_pXScale.reset(scale);
}

void GVGDisplayBase::SetYScale(GVGraphLabelBlock* scale)
{
    if (scale != m_pYScale.get())
        m_pYScale.reset(scale);
}

void GVGDisplayBase::SetLabelBlock(GVGraphLabelBlock* block)
{
    if (block != m_pLabelBlock.get())
        m_pLabelBlock.reset(block);
}

void GVGDisplayBase::DeleteScales()
{
    // The scales go first because they point at the tick lists emptied below.
    m_pXScale.reset();
    m_pYScale.reset();
    m_pLabelBlock.reset();
    FreeList(&m_xTicks);
    FreeList(&m_yTicks);
    FreeList(&m_zTicks);
    m_modified = TRUE;
}

void GVGDisplayBase::FreeList(CPtrList* list)
{
    if (list == nullptr)
        return;
    // Each entry must be a POINT allocated with new, and the list must be its only owner. The list
    // object itself stays usable.
    while (!list->IsEmpty())
        delete static_cast<POINT*>(list->RemoveHead());
}

void GVGDisplayBase::SetDataArea(int left, int top, int right, int bottom, BOOL bFixed)
{
    m_dataArea = RECT{left, top, right, bottom};
    m_style.SetFlag(GVGRAPH_FLAG_FIXED_DATA_AREA, bFixed != FALSE);
}

// --- graph style None ---------------------------------------------------------------------

void GVGDisplayBase::DrawNone()
{
    if (!HasFlag(GVGRAPH_FLAG_NONE_BITMAP))
        return;
    CDC* target = DrawingDC();
    if (target == nullptr)
        return;
    CBitmap picture;
    if (!picture.LoadBitmap(kNoDataBitmap))
        return;
    BITMAP bm{};
    if (picture.GetBitmap(&bm) == 0)
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(m_dc != nullptr ? m_dc : target))
        return;
    CBitmap* old = memory.SelectObject(&picture);
    // The picture is centred, not scaled: with left 10, width 101 and a bitmap 32 wide, the centre
    // is 60 and the bitmap starts at 44. One larger than the area reaches past its edges.
    const long long cx = (netglass::RectWidth(m_dataArea)) / 2 + m_dataArea.left;
    const long long cy = (netglass::RectHeight(m_dataArea)) / 2 + m_dataArea.top;
    target->BitBlt(netglass::ClampToInt(cx - bm.bmWidth / 2), netglass::ClampToInt(cy - bm.bmHeight / 2), bm.bmWidth,
                   bm.bmHeight, &memory, 0, 0, SRCCOPY);
    // The former bitmap goes back in before the locals are destroyed, as GDI does not delete a
    // bitmap that is still selected into a device context.
    memory.SelectObject(old);
}

// --- tick texts ----------------------------------------------------------------------------

void GVGDisplayBase::GetTickStrings(double step, CStringList* list)
{
    if (!IsDrawing())
        ThrowGraphException(GVGraphException::kOutsideDrawError);
    if (list == nullptr || !(step > 0.0) || !std::isfinite(step) || !std::isfinite(m_ySpan))
        return;
    char text[64];
    for (int i = 0; i < kMaxTickStrings; ++i) {
        // Each value is multiplied out rather than added up, so rounding errors do not build up
        // along the scale. A span of 5 with step 2 gives the texts 0, 2 and 4.
        const double v = i * step;
        if (v > m_ySpan)
            break;
        std::snprintf(text, sizeof text, "%g", v);
        list->AddTail(CString(text));
    }
}

double GVGDisplayBase::GetTickMagnitude()
{
    // A span of 250 is scaled down twice to 2.5 while m grows to 100, and the result is 10. The
    // limit of 400 rounds is beyond the decimal exponents a double can have, so it does not cut
    // short a finite span.
    double s = m_ySpan;
    double m = 1.0;
    if (s > 1.0) {
        // An infinite span has no power of ten; it keeps the magnitude of 1 to 10.
        for (int i = 0; i < 400 && std::isfinite(s) && s >= 10.0; ++i) {
            s *= 0.1;
            m *= 10.0;
        }
    } else {
        m = 0.1;
        // A span of 0 or less (or NaN) has no power of ten; it keeps the magnitude of 0.1.
        for (int i = 0; i < 400 && s > 0.0 && s < 1.0; ++i) {
            s *= 10.0;
            m *= 0.1;
        }
    }
    return m * 0.1;
}

// --- steps and groups ----------------------------------------------------------------------

void GVGDisplayBase::SetDefaultSteps()
{
    SetIndexStep(1);
    SetGroupStep(1);
}

void GVGDisplayBase::ComputeFallbackRange()
{
    // Replaces the steps that Prepare chose from the graph style, so whatever reads the steps
    // afterwards sees 1 for both.
    SetDefaultSteps();
    ComputeDefaultRange();
}

bool GVGDisplayBase::IsXYStyle(int graphStyle)
{
    // A style not listed here counts as one that does not take its X values from the data, so a
    // new X-Y style has to be added to this list.
    switch (graphStyle) {
    case GVGRAPH_STYLE_SCATTER_ALTERNATE:
    case GVGRAPH_STYLE_SCATTER_INDEX:
    case GVGRAPH_STYLE_SCATTER_GROUP:
    case GVGRAPH_STYLE_POLAR:
    case GVGRAPH_STYLE_POLAR_AREA:
    case GVGRAPH_STYLE_SCATTER_ALTERNATE_EX:
    case GVGRAPH_STYLE_SCATTER_INDEX_EX:
    case GVGRAPH_STYLE_SCATTER_GROUP_EX:
    case GVGRAPH_STYLE_BUBBLE_RADIUS:
    case GVGRAPH_STYLE_BUBBLE_AREA:
    case GVGRAPH_STYLE_VECTOR_END:
    case GVGRAPH_STYLE_VECTOR_CENTER:
    case GVGRAPH_STYLE_VECTOR_TWO_POINTS: return true;
    default: return false;
    }
}

namespace {

// The group at that place through the chart's group cursor (cheap for groups taken in order)
// and whether it is hidden; null for a missing or hidden group.
GVGraphDataList* FindGroup(GVGraph* graph, int group, bool* hidden)
{
    *hidden = false;
    // Missing groups are sorted out before the chart is asked, which is what allows the handler
    // below to read an exception as a hidden group.
    if (graph == nullptr || group < 0 || group >= graph->GetGroupCount())
        return nullptr;
    GVGraphDataList* list = nullptr;
    try {
        list = graph->GetGroup(group, FALSE);
    } catch (GVGraphException* e) {
        // An existing group is refused only when it is hidden and the chart is drawing.
        CExceptionGuard guard(e);
        *hidden = true;
        return nullptr;
    }
    // Outside a draw the chart hands out hidden groups as well, so the flag is tested here to give
    // the same answer in both cases.
    if (list->GetStyle()->HasFlag(GVGraph::kHiddenGroup)) {
        *hidden = true;
        return nullptr;
    }
    return list;
}

}  // namespace

bool GVGDisplayBase::IsGroupHidden(int group)
{
    // A missing group gives false, just like a shown one, so false does not prove that the group
    // exists.
    bool hidden = false;
    FindGroup(m_graph, group, &hidden);
    return hidden;
}

GVGraphStyle* GVGDisplayBase::ShapeStyle(GVGraphData* item, int group)
{
    // The item is used without a null test, so callers pass one that exists.
    GVGraphStyle* own = item->GetStyle();
    if (own->HasOwnFillOrLine())
        return own;
    bool hidden = false;
    GVGraphDataList* list = FindGroup(m_graph, group, &hidden);
    return list != nullptr ? list->GetStyle() : own;
}

int GVGDisplayBase::VisibleItemCount(int group)
{
    bool hidden = false;
    GVGraphDataList* list = FindGroup(m_graph, group, &hidden);
    return list != nullptr ? list->GetItemCount() : 0;
}

void GVGDisplayBase::VisitWindowValues(const std::function<void(int index, int group, GVGraphData* item)>& visit)
{
    if (m_graph == nullptr)
        return;
    const WindowSpan groups = ExistingGroups();
    const int firstItem = ExistingIndices().begin;
    for (int g = groups.begin; g < groups.end; ++g) {
        const int group = m_resolvedFirstGroup + g;
        // The loops run over offsets from the window's first group and index, while visit receives
        // places in the chart. For a window of indices 2 to 5 and a group of 4 items, n is 2 and
        // the items at 2 and 3 are visited. The limit also keeps GetData to items the group has.
        // The steps of the graph style play no part.
        const int n = WindowItems(VisibleItemCount(group));
        for (int i = firstItem; i < n; ++i) {
            GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group);
            if (!item->IsNull())
                visit(m_resolvedFirstIndex + i, group, item);
        }
    }
}

int GVGDisplayBase::WindowItems(int groupItems) const
{
    // The result is an end for offsets from the window's first index. With a first index of -2, 4
    // items and a count of 10 it is 6, which includes two places before the first item; a caller
    // starts at offset 2, as VisitWindowValues does through ExistingIndices. The 64-bit
    // subtraction cannot overflow for any first index.
    const long long n = std::min(static_cast<long long>(groupItems) - m_resolvedFirstIndex,
                                 static_cast<long long>(m_indexCount));
    return n > 0 ? static_cast<int>(n) : 0;
}
