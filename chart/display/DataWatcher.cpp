#include "chart/display/DataWatcher.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "chart/components/ComponentDraw.h"
#include "chart/components/ScopeExit.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphException.h"
#include "chart/data/OwnedAppend.h"
#include "chart/data/TemplateText.h"
#include "chart/display/DisplayBase.h"
#include "core/Archive.h"
#include "core/Numeric.h"

IMPLEMENT_SERIAL(GVGDataWatcher, GVGGridLines, VERSIONABLE_SCHEMA | 1)

namespace {

// What a mode test answers.
constexpr int kAlarm = 0;
constexpr int kNormal = 1;

}  // namespace

GVGDataWatcher::GVGDataWatcher()
{
    m_kindId = kDataWatcher;
    m_pPositions = &m_positions;
}

GVGDataWatcher::~GVGDataWatcher() { FreePositions(); }

void GVGDataWatcher::FreePositions()
{
    while (!m_positions.IsEmpty())
        delete static_cast<POINT*>(m_positions.RemoveHead());
}

void GVGDataWatcher::WriteKeyword(CFile* file) { WriteTemplateText(file, "datawatcher "); }

void GVGDataWatcher::Serialize(CArchive& ar)
{
    GVGGridLines::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_bFollowDisplay << m_dHighLimit << m_dLowLimit << m_nMode;
        return;
    }
    ar >> m_bFollowDisplay >> m_dHighLimit >> m_dLowLimit >> m_nMode;
    // The grid lines' record may point the position list elsewhere; the limits are the
    // watcher's own.
    m_pPositions = &m_positions;
}

void GVGDataWatcher::Draw(CDC* dc, CWnd* window)
{
    // The watcher draws through the clip the chart has selected.
    const GVGComponentDraw draw(*this, dc, window, GVGComponentDraw::Clip::kKeep);
    if (m_drawEnabled)
        Evaluate();
    if (GetDrawLines() != 0)
        DrawForeground();
}

// --- the watched window --------------------------------------------------------------------

void GVGDataWatcher::PrepareWindow()
{
    int first = m_firstIndex;
    int last = m_lastIndex;
    int firstGroup = m_firstGroup;
    int lastGroup = m_lastGroup;
    if (m_bFollowDisplay && m_graph != nullptr) {
        // The display that the run of watchers this one stands in serves. The watcher's own
        // place is looked up rather than taken from the chart's drawing cursor, which is
        // stale outside a draw and names the compound component inside one.
        CObList* list = m_graph->GetComponentList();
        POSITION pos = list->Find(this);
        while (pos != nullptr) {
            CObject* c = list->GetNext(pos);
            if (auto* display = dynamic_cast<GVGDisplayBase*>(c)) {
                display->GetDataWindow(&first, &last, &firstGroup, &lastGroup);
                SetIndexStep(display->GetIndexStep());
                SetGroupStep(display->GetGroupStep());
                break;
            }
            if (dynamic_cast<GVGDataWatcher*>(c) == nullptr)
                break;
        }
    }
    const int groups = m_graph != nullptr ? m_graph->GetGroupCount() : 0;
    const int items = m_graph != nullptr ? m_graph->GetMaxItemCount() : 0;
    m_resolvedFirstGroup = firstGroup == -1 ? 0 : firstGroup;
    m_resolvedLastGroup = lastGroup == -1 ? groups - 1 : lastGroup;
    m_resolvedFirstIndex = first == -1 ? 0 : first;
    m_resolvedLastIndex = last == -1 ? items - 1 : last;
    m_groupCount = netglass::ClampToInt(static_cast<long long>(m_resolvedLastGroup) - m_resolvedFirstGroup + 1);
    m_indexCount = netglass::ClampToInt(static_cast<long long>(m_resolvedLastIndex) - m_resolvedFirstIndex + 1);
}

template <class Visit> void GVGDataWatcher::Walk(Visit visit)
{
    PrepareWindow();
    if (m_graph == nullptr)
        return;
    // Steps read from an archive may be 0 or negative; every step moves on by at least one.
    const long long groupStep = std::max(GetGroupStep(), 1);
    const long long indexStep = std::max(GetIndexStep(), 1);
    // Only the window's groups that the chart has are visited, and in each only the items it
    // holds, at the steps the window is walked by from its start: a cell the chart has no item
    // for would come as the stand-by item and be tested as the 0 it holds.
    const WindowSpan groups = ExistingGroups();
    const long long firstItem = ExistingIndices().begin;
    const auto firstStep = [](long long begin, long long step) { return netglass::CeilDiv(begin, step) * step; };
    for (long long k = firstStep(groups.begin, groupStep); k < groups.end; k += groupStep) {
        const int group = netglass::ClampToInt(m_resolvedFirstGroup + k);
        // A group the chart hides while it draws is refused; it holds nothing to test then.
        const int count = UnlessMissing([&] { return m_graph->GetItemCount(group, FALSE); }, 0);
        const long long end = std::min<long long>(static_cast<long long>(count) - m_resolvedFirstIndex, m_indexCount);
        for (long long i = firstStep(firstItem, indexStep); i < end; i += indexStep) {
            const int index = netglass::ClampToInt(m_resolvedFirstIndex + i);
            visit(index, group, m_graph->GetData(index, group));
        }
    }
}

// --- marks ---------------------------------------------------------------------------------

void GVGDataWatcher::MarkItem(int index, int group)
{
    OnMarkItem(index, group);
    if (m_graph == nullptr)
        return;
    m_graph->GetData(index, group)->GetStyle()->SetHighlightCode(GVHighlight::kMarked);
}

void GVGDataWatcher::UnmarkItem(int index, int group)
{
    if (m_graph == nullptr)
        return;
    m_graph->GetData(index, group)->GetStyle()->SetHighlightCode(GVHighlight::kNone);
}

// --- the tests -----------------------------------------------------------------------------

template <class Offends> int GVGDataWatcher::TestEach(Offends offends)
{
    int result = kNormal;
    Walk([&](int index, int group, GVGraphData* item) {
        // An item without a value is tested with the value it holds: the last one it was given
        // before it was made null, 0 when it never had one.
        if (offends(item->GetValue(FALSE))) {
            MarkItem(index, group);
            result = kAlarm;
        } else {
            UnmarkItem(index, group);
        }
    });
    return result;
}

template <class Offends> int GVGDataWatcher::TestMean(Offends offends, int withoutValues)
{
    double sum = 0.0;
    long long count = 0;
    Walk([&](int, int, GVGraphData* item) {
        sum += item->GetValue(FALSE);
        ++count;
    });
    if (count == 0)
        return withoutValues;
    return offends(sum / static_cast<double>(count)) ? kAlarm : kNormal;
}

int GVGDataWatcher::TestAnyAboveHigh()
{
    return TestEach([this](double v) { return v >= m_dHighLimit; });
}

int GVGDataWatcher::TestAnyBelowLow()
{
    return TestEach([this](double v) { return v <= m_dLowLimit; });
}

int GVGDataWatcher::TestAverageAboveHigh()
{
    return TestMean([this](double m) { return m >= m_dHighLimit; }, kNormal);
}

int GVGDataWatcher::TestAverageBelowLow()
{
    return TestMean([this](double m) { return m <= m_dLowLimit; }, kAlarm);
}

int GVGDataWatcher::TestAnyInside()
{
    return TestEach([this](double v) { return m_dLowLimit < v && v < m_dHighLimit; });
}

int GVGDataWatcher::TestAnyOutside()
{
    return TestEach([this](double v) { return v <= m_dLowLimit || v >= m_dHighLimit; });
}

int GVGDataWatcher::TestAverageInside()
{
    return TestMean([this](double m) { return m_dLowLimit <= m && m <= m_dHighLimit; }, kNormal);
}

int GVGDataWatcher::TestAverageOutside()
{
    return TestMean([this](double m) { return m <= m_dLowLimit || m >= m_dHighLimit; }, kAlarm);
}

void GVGDataWatcher::Evaluate()
{
    int result = kNormal;
    switch (m_nMode) {
    case 0: result = TestAnyAboveHigh(); break;
    case 1: result = TestAnyBelowLow(); break;
    case 2: result = TestAverageAboveHigh(); break;
    case 3: result = TestAverageBelowLow(); break;
    case 4: result = TestAnyInside(); break;
    case 5: result = TestAnyOutside(); break;
    case 6: result = TestAverageInside(); break;
    case 7: result = TestAverageOutside(); break;
    default: result = TestOtherMode(); break;
    }
    if (result == kAlarm)
        OnAlarm();
    else
        OnNormal();
}

// --- the limit lines -----------------------------------------------------------------------

void GVGDataWatcher::PlaceLine(double v)
{
    const RECT& a = m_rcArea;
    const CScale& range = m_yValueRange;
    const double span = range.m_max - range.m_min;
    if (range.IsEmpty() || !(span > 0.0) || !std::isfinite(v))
        return;
    const bool vertical = m_bVertical != 0;
    const double length = static_cast<double>(vertical ? netglass::RectWidth(a) : netglass::RectHeight(a));
    const long long offset = netglass::RoundToInt(length / span * (v - range.m_min));
    if (vertical) {
        const long long x = a.left + offset;
        if (x >= a.left && x <= a.right)
            AppendOwned(m_positions, std::make_unique<POINT>(POINT{static_cast<int>(x), a.bottom}));
    } else {
        const long long y = a.bottom - offset;
        if (y >= a.top && y <= a.bottom)
            AppendOwned(m_positions, std::make_unique<POINT>(POINT{a.left, static_cast<int>(y)}));
    }
}

void GVGDataWatcher::DrawForeground()
{
    FreePositions();
    m_pPositions = &m_positions;
    if (m_nMode < 0 || m_nMode > 7) {
        DrawOtherModeLines();
    } else {
        if (m_nMode >= 4)
            PlaceLine(m_dLowLimit);
        PlaceLine(m_dHighLimit);
    }
    GVGGridLines::DrawForeground();
}
