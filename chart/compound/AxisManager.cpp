/*
 * Keeps the parts of an axis at fixed places of the inherited children list, with a flag per place
 * telling a real part from a placeholder. Setters hand a part to InstallPart, which swaps it into
 * the list; RemovePart swaps a placeholder back. In a draw, Layout runs before the children: it
 * gives the scale its line, steps and margin, creates the labels, and points tick marks and grid
 * lines at the scale's position list. Because of that shared list, a change at one of these three
 * places makes the followers drop it until the next Layout. Loading checks list and flags together
 * before the old parts are deleted.
 */
#include "chart/compound/AxisManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "chart/components/ComponentDraw.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabel.h"
#include "chart/text/GraphLabelBlock.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGAxisManager, GVGCompoundComponent, VERSIONABLE_SCHEMA | 1)

namespace {

// The scale's gap between its line and its labels, in tick lengths.
constexpr double kMarginPerTick = 1.25;

// A part inside an axis draws no border, shadow or fill of its own.
void ClearFrame(GVGraphStyle* style) { style->ClearFrame(); }

// The object must be a plain GVGraphComponent, not a subclass, because IsPlaceholder compares the
// exact run-time class when an archive is read.
std::unique_ptr<GVGraphComponent> NewPlaceholder()
{
    auto placeholder = std::make_unique<GVGraphComponent>();
    placeholder->SetRect(RECT{0, 0, 0, 0});
    ClearFrame(placeholder->GetStyle());
    return placeholder;
}

// An exact comparison, not an is-a test: a label or a display is also a GVGraphComponent, but must
// not pass for an empty place.
bool IsPlaceholder(const GVGraphComponent& c) { return c.GetRuntimeClass() == RUNTIME_CLASS(GVGraphComponent); }

// Whether a child may stand at a place whose part flag is set.
bool FitsPlace(int place, GVGraphComponent& c)
{
    switch (place) {
    case GVGAxisManager::kScalePlace: return dynamic_cast<GVGraphLabelBlock*>(&c) != nullptr;
    case GVGAxisManager::kTickMarksPlace: return dynamic_cast<GVGTickMarks*>(&c) != nullptr;
    case GVGAxisManager::kGridLinesPlace: return dynamic_cast<GVGGridLines*>(&c) != nullptr;
    case GVGAxisManager::kWatcherPlace: return dynamic_cast<GVGDataWatcher*>(&c) != nullptr;
    case GVGAxisManager::kDisplayPlace: return dynamic_cast<GVGraphDisplay*>(&c) != nullptr;
    case GVGAxisManager::kTitlePlace: return dynamic_cast<GVGraphLabel*>(&c) != nullptr;
    default: return false;
    }
}

}  // namespace

GVGAxisManager::GVGAxisManager()
{
    m_bTwoPass = 0;
    m_kindId = kAxisManager;
    // Filling all places at once lets GetChildAt and ReplaceChildAt find a list entry for each
    // place number from here on. A part is later exchanged in its entry, so the list keeps its
    // length and order.
    for (int place = 0; place < kPlaceCount; ++place) {
        std::unique_ptr<GVGraphComponent> placeholder = NewPlaceholder();
        // The list owns the placeholder once AddComponent returns TRUE; until then the unique_ptr
        // still deletes it.
        if (AddComponent(placeholder.get()))
            placeholder.release();
    }
}

// --- the places ----------------------------------------------------------------------------

int& GVGAxisManager::PartFlag(int place)
{
    // The default branch serves kTitlePlace, so a number outside the enum would also reach the
    // title's flag; callers pass valid places.
    switch (place) {
    case kScalePlace: return m_bHasScale;
    case kTickMarksPlace: return m_bHasTickMarks;
    case kGridLinesPlace: return m_bHasGridLines;
    case kWatcherPlace: return m_bHasWatcher;
    case kDisplayPlace: return m_bHasDisplay;
    default: return m_bHasTitle;
    }
}

GVGraphComponent* GVGAxisManager::PartAt(int place)
{
    // The list is open to callers: what stands at a place is checked to be the part's kind.
    GVGraphComponent* part = PartFlag(place) ? GetChildAt(place) : nullptr;
    return part != nullptr && FitsPlace(place, *part) ? part : nullptr;
}

void GVGAxisManager::ForgetPositions(GVGraphComponent* part)
{
    // A dynamic_cast of null gives null, so a null part falls through all three tests and nothing
    // happens. InstallPart relies on this when it replaces a mere placeholder.
    if (auto* scale = dynamic_cast<GVGraphLabelBlock*>(part))
        scale->SetPositionList(nullptr);
    else if (auto* ticks = dynamic_cast<GVGTickMarks*>(part))
        ticks->SetPositionList(nullptr);
    else if (auto* grid = dynamic_cast<GVGGridLines*>(part))
        grid->SetPositionList(nullptr);
}

void GVGAxisManager::PartChanged(int place, GVGraphComponent* gone)
{
    // Relies on the order of the enum: scale, tick marks and grid lines are places 0 to 2 and
    // share the position list, while watcher, display and title do not use it.
    if (place > kGridLinesPlace)
        return;
    // The tick marks and grid lines read the list that the scale records into: a scale that
    // goes may take that list with it, so they wait for the next layout to hand them one.
    ForgetPositions(gone);
    if (PartFlag(kTickMarksPlace))
        ForgetPositions(GetChildAt(kTickMarksPlace));
    if (PartFlag(kGridLinesPlace))
        ForgetPositions(GetChildAt(kGridLinesPlace));
}

bool GVGAxisManager::CanInstall(int place, GVGraphComponent* part)
{
    // The very part in place stays; any other must be nobody's yet.
    return part != nullptr && (GetChildAt(place) == part || CanAdopt(part));
}

BOOL GVGAxisManager::InstallPart(int place, GVGraphComponent* part)
{
    // Refusal comes before any change, so a rejected part stays with the caller as it was.
    if (!CanInstall(place, part))
        return FALSE;
    if (GetChildAt(place) == part)
        return TRUE;
    // Read before the flag is set below, since afterwards a replaced placeholder could not be told
    // from a replaced part.
    const bool hadPart = PartFlag(place) != 0;
    // The old child comes back without an owner and is deleted when this function returns, which
    // is after PartChanged has used it. A null result means the list has no such place, and the
    // new part is still the caller's.
    std::unique_ptr<GVGraphComponent> gone(ReplaceChildAt(place, part));
    if (gone == nullptr)
        return FALSE;
    PartFlag(place) = 1;
    PartChanged(place, hadPart ? gone.get() : nullptr);
    return TRUE;
}

GVGraphComponent* GVGAxisManager::RemovePart(int place, BOOL bDelete)
{
    if (!PartFlag(place))
        return nullptr;
    // Made before the flag or the list is touched, so that a failed allocation leaves the axis
    // with its part in place.
    std::unique_ptr<GVGraphComponent> placeholder = NewPlaceholder();
    PartFlag(place) = 0;
    GVGraphComponent* part = ReplaceChildAt(place, placeholder.get());
    if (part == nullptr)
        return nullptr;
    // The list holds the placeholder now, so the unique_ptr must let go of it or it would be
    // deleted twice.
    placeholder.release();
    // ReplaceChildAt clears the owner but not the managed mark, so it is cleared here before the
    // part is handed out.
    part->m_managed = 0;
    // Must come before the delete, because it still calls into the part. The flag at this place is
    // already 0, so a removed follower is reached through the gone argument and not through its
    // flag.
    PartChanged(place, part);
    if (bDelete) {
        delete part;
        return nullptr;
    }
    return part;
}

// In these getters the static_cast holds because PartAt has already tested the class with
// FitsPlace.
GVGraphLabelBlock* GVGAxisManager::GetScale() { return static_cast<GVGraphLabelBlock*>(PartAt(kScalePlace)); }
GVGTickMarks* GVGAxisManager::GetTickMarks() { return static_cast<GVGTickMarks*>(PartAt(kTickMarksPlace)); }
GVGGridLines* GVGAxisManager::GetGridLines() { return static_cast<GVGGridLines*>(PartAt(kGridLinesPlace)); }
GVGDataWatcher* GVGAxisManager::GetWatcher() { return static_cast<GVGDataWatcher*>(PartAt(kWatcherPlace)); }
GVGraphDisplay* GVGAxisManager::GetDisplay() { return static_cast<GVGraphDisplay*>(PartAt(kDisplayPlace)); }
GVGraphLabel* GVGAxisManager::GetAxisTitle() { return static_cast<GVGraphLabel*>(PartAt(kTitlePlace)); }

GVGDecimalScale* GVGAxisManager::LineScale() { return dynamic_cast<GVGDecimalScale*>(GetScale()); }

BOOL GVGAxisManager::SetScale(GVGraphLabelBlock* scale)
{
    // Tested here as well as in InstallPart: the style may be changed only once the part is sure
    // to be accepted, and a null scale must be turned away before GetStyle is called on it.
    if (!CanInstall(kScalePlace, scale))
        return FALSE;
    ClearFrame(scale->GetStyle());
    return InstallPart(kScalePlace, scale);
}

BOOL GVGAxisManager::SetTickMarks(GVGTickMarks* ticks) { return InstallPart(kTickMarksPlace, ticks); }
BOOL GVGAxisManager::SetGridLines(GVGGridLines* grid) { return InstallPart(kGridLinesPlace, grid); }
BOOL GVGAxisManager::SetWatcher(GVGDataWatcher* watcher) { return InstallPart(kWatcherPlace, watcher); }

BOOL GVGAxisManager::SetDisplay(GVGraphDisplay* display)
{
    // As in SetScale, the test comes first so that a refused display keeps its label style, flags
    // and frame.
    if (!CanInstall(kDisplayPlace, display))
        return FALSE;
    GVGraphStyle* style = display->GetStyle();
    ClearFrame(style);
    // A display inside an axis builds no scales of its own.
    style->SetLabelStyle(GVLabelStyle::kNone);
    style->SetFlag(GVGRAPH_FLAG_NO_Y_TICKS | GVGRAPH_FLAG_NO_X_TICKS | GVGRAPH_FLAG_NO_Y_GRID | GVGRAPH_FLAG_NO_X_GRID,
                   true);
    return InstallPart(kDisplayPlace, display);
}

BOOL GVGAxisManager::SetAxisTitle(GVGraphLabel* title)
{
    if (!CanInstall(kTitlePlace, title))
        return FALSE;
    ClearFrame(title->GetStyle());
    return InstallPart(kTitlePlace, title);
}

// --- forwarding ----------------------------------------------------------------------------

void GVGAxisManager::SetSide(int side)
{
    // The two parts are set independently: a plain label block has no label side to set, yet the
    // tick marks are still inverted.
    if (GVGDecimalScale* scale = LineScale())
        scale->SetLabelSide(side);
    if (GVGTickMarks* ticks = GetTickMarks())
        ticks->SetInverted(side);
}

void GVGAxisManager::SetMinimum(double minimum)
{
    if (GVGDecimalScale* scale = LineScale())
        scale->SetMinimum(minimum);
}

void GVGAxisManager::SetMaximum(double maximum)
{
    if (GVGDecimalScale* scale = LineScale())
        scale->SetMaximum(maximum);
}

void GVGAxisManager::SetDataWindow(int firstIndex, int lastIndex, int firstGroup, int lastGroup)
{
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        static_cast<GVGraphComponent*>(m_children.GetNext(pos))
            ->SetDataWindow(firstIndex, lastIndex, firstGroup, lastGroup);
}

POINT* GVGAxisManager::GetStartPoint(POINT* out)
{
    *out = m_ptStart;
    return out;
}

POINT* GVGAxisManager::GetEndPoint(POINT* out)
{
    *out = m_ptEnd;
    return out;
}

// --- measuring -----------------------------------------------------------------------------

int GVGAxisManager::TitleSpan(bool across)
{
    GVGraphLabel* title = GetAxisTitle();
    if (title == nullptr)
        return 0;
    const auto measuring = GVGComponentDraw::Measuring(*title, DrawingDC(), m_window);
    POINT frame[5] = {};
    title->GetFramePolygon(frame, 5);
    // Both bounds start from the first corner, so the result is the true extent whatever the order
    // of the corners. Corners at x 10, 60, 60, 10, 10 give a span of 50.
    int low = across ? frame[0].x : frame[0].y;
    int high = low;
    for (const POINT& p : frame) {
        low = std::min(low, across ? p.x : p.y);
        high = std::max(high, across ? p.x : p.y);
    }
    // Subtracted in 64 bits, since two far apart int coordinates can differ by more than an int
    // holds.
    return netglass::ClampToInt(static_cast<long long>(high) - low);
}

int GVGAxisManager::ScaleAndTicks(bool across)
{
    long long room = 0;
    if (GVGraphLabelBlock* scale = GetScale()) {
        const RECT r = scale->GetBoundingRect();
        room += across ? netglass::RectWidth(r) : netglass::RectHeight(r);
    }
    // The tick length is added whichever direction is asked for; across selects only which side of
    // the scale's rectangle counts.
    if (GVGTickMarks* ticks = GetTickMarks())
        room += ticks->GetTickLength();
    return netglass::ClampToInt(room);
}

int GVGAxisManager::GetAxisHeight()
{
    return netglass::ClampToInt(static_cast<long long>(ScaleAndTicks(false)) + TitleSpan(false));
}

int GVGAxisManager::GetAxisWidth()
{
    // The product is formed before the division, so only the final fraction is lost: with 40 for
    // scale and ticks and a title span of 33, 33 * 6 / 5 is 39 and the width is 79.
    return netglass::ClampToInt(static_cast<long long>(ScaleAndTicks(true)) + TitleSpan(true) * 6LL / 5);
}

// --- layout --------------------------------------------------------------------------------

void GVGAxisManager::Layout()
{
    GVGraphLabelBlock* scale = GetScale();
    if (scale == nullptr)
        return;
    // In a hidden pass the switch is off, so the labels are created for their sizes and positions
    // without being shown.
    scale->ShowLabels(m_drawEnabled);
    // A plain label block takes no line, so it skips this step but still gets the steps and labels
    // below.
    if (GVGDecimalScale* line = LineScale()) {
        line->SetStart(m_ptStart.x, m_ptStart.y);
        line->SetEnd(m_ptEnd.x, m_ptEnd.y);
    }
    scale->SetIndexStep(GetIndexStep());
    scale->SetGroupStep(GetGroupStep());
    CDC* dc = DrawingDC();
    if (GVGTickMarks* ticks = GetTickMarks()) {
        double length = ticks->GetTickLength();
        if (dc != nullptr && dc->IsPrinting()) {
            // Ticks stand at right angles to the line, so a vertical axis takes the horizontal
            // scale factor and a horizontal one the vertical factor. Equal extents count as
            // horizontal. The differences are taken in 64 bits to avoid overflow.
            const bool vertical = std::llabs(static_cast<long long>(m_ptEnd.y) - m_ptStart.y) >
                                  std::llabs(static_cast<long long>(m_ptEnd.x) - m_ptStart.x);
            length *= vertical ? GetScaleX(dc) : GetScaleY(dc);
        }
        // Margin and position storing are set before CreateLabels so that they hold for the labels
        // it makes. A tick length of 8 gives a margin of 10; when printing with a factor of 4 it
        // becomes 8 * 4 * 1.25 = 40.
        scale->m_horzMargin = length * kMarginPerTick;
        scale->SetStorePositions(TRUE);
        ticks->SetPositionList(scale->GetPositionList());
    }
    {
        // The inner block ends the measuring state as soon as the labels exist, before the grid
        // lines are set up.
        const auto measuring = GVGComponentDraw::Measuring(*scale, dc, m_window);
        scale->CreateLabels();
    }
    if (GVGGridLines* grid = GetGridLines()) {
        scale->SetStorePositions(TRUE);
        grid->SetPositionList(scale->GetPositionList());
    }
}

// --- archive -------------------------------------------------------------------------------

bool GVGAxisManager::FitsChildren(const ChildList& children)
{
    // The test reads the part flags of this object, so the caller must have put the flags from the
    // archive in place first. The length is checked before the list is indexed by place.
    if (children.size() != kPlaceCount)
        return false;
    for (int place = 0; place < kPlaceCount; ++place) {
        GVGraphComponent& child = *children[static_cast<std::size_t>(place)];
        if (PartFlag(place) ? !FitsPlace(place, child) : !IsPlaceholder(child))
            return false;
    }
    return true;
}

void GVGAxisManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order written here is the record layout, with the end point before the start point;
        // the reading half below must follow it step by step.
        StoreChildren(ar);
        ar << m_bHasScale << m_bHasTickMarks << m_bHasGridLines << m_bHasWatcher << m_bHasDisplay << m_bHasTitle;
        ar << static_cast<int>(m_ptEnd.x) << static_cast<int>(m_ptEnd.y) << static_cast<int>(m_ptStart.x)
           << static_cast<int>(m_ptStart.y);
        return;
    }
    // Children, flags and points are read into locals, so an archive that ends early throws while
    // the axis still has its old state.
    ChildList children = LoadChildren(ar);
    int flags[kPlaceCount] = {};
    int points[4] = {};
    for (int& flag : flags)
        ar >> flag;
    for (int& v : points)
        ar >> v;
    // The flags decide what each place must hold; they count only together with the list.
    int held[kPlaceCount];
    // FitsChildren looks at the members, so the new flags go in for the test while the old ones
    // are held for a way back.
    for (int place = 0; place < kPlaceCount; ++place) {
        held[place] = PartFlag(place);
        PartFlag(place) = flags[place];
    }
    // On a mismatch the old flags return before the throw, so they again describe the old
    // children, which are still in the list.
    if (!FitsChildren(children)) {
        for (int place = 0; place < kPlaceCount; ++place)
            PartFlag(place) = held[place];
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    m_ptEnd = POINT{points[0], points[1]};
    m_ptStart = POINT{points[2], points[3]};
    // Last, because it deletes the old parts and cannot be undone.
    ReplaceChildren(std::move(children));
}
