/*
 * Lays out a plot whose axes are separate child components, and saves and loads it as an archive
 * record or a template line. Layout works on a copy of m_rcArea and pushes ranges, data windows
 * and end points from each display to the axes around it. In a hidden pass without a fixed area,
 * FinishLayout then reads the measured axes and shrinks m_rcArea itself, so the next Layout starts
 * from the smaller rectangle. GetAxis is the common way to an axis, and its null result makes the
 * callers skip that side.
 */
#include "chart/compound/CompoundDisplay.h"

#include <algorithm>
#include <memory>

#include "chart/compound/AxisManager.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/data/TemplateText.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabel.h"
#include "chart/text/GraphLabelBlock.h"
#include "core/Archive.h"
#include "core/Numeric.h"

IMPLEMENT_SERIAL(GVGCompoundDisplay, GVGCompoundComponent, VERSIONABLE_SCHEMA | 1)

namespace {

using netglass::ClampToInt;

bool IsHorizontal(int axis) { return axis == GVGCompoundDisplay::kBottom || axis == GVGCompoundDisplay::kTop; }

// The axis that crosses a display's own axis.
int CrossAxis(int own, bool standard)
{
    // The pairs are mutual: standard joins left with bottom and right with top, otherwise left
    // with top and right with bottom. A display on either axis of a pair therefore sets up the
    // same two axes.
    switch (own) {
    case GVGCompoundDisplay::kLeft: return standard ? GVGCompoundDisplay::kBottom : GVGCompoundDisplay::kTop;
    case GVGCompoundDisplay::kRight: return standard ? GVGCompoundDisplay::kTop : GVGCompoundDisplay::kBottom;
    case GVGCompoundDisplay::kBottom: return standard ? GVGCompoundDisplay::kLeft : GVGCompoundDisplay::kRight;
    default: return standard ? GVGCompoundDisplay::kRight : GVGCompoundDisplay::kLeft;
    }
}

// The display's graph and axis style go into the style of a part that serves it.
void TakeStyleBytes(GVGraphComponent& part, const GVGraphDisplay& display)
{
    part.GetStyle()->TakeStyleCodes(display.m_style);
    part.GetStyle()->m_changed = TRUE;
}

// A title's position in its x, y and device position at once, with its anchor and rotation.
void PlaceTitle(GVGraphLabel& title, int quadrant, int x, int y, int anchor)
{
    title.SetRotationQuadrant(quadrant);
    title.m_anchor = anchor;
    title.m_x = x;
    title.m_y = y;
    title.m_devicePos = POINT{x, y};
}

// The difference is taken in 64 bits because two int coordinates of opposite sign can be further
// apart than an int holds. Halving truncates towards a: Midway(10, 15) is 12, while Midway(15, 10)
// is 13.
int Midway(int a, int b) { return ClampToInt(a + (static_cast<long long>(b) - a) / 2); }

}  // namespace

GVGCompoundDisplay::GVGCompoundDisplay()
{
    m_bTwoPass = 1;
    m_bDrawFrame = 1;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        // Creation order gives each manager its child index, and GetAxis finds axes by that index,
        // so these must be added in the order of the Axis enum and before any other child.
        auto manager = std::make_unique<GVGAxisManager>();
        manager->SetTwoPass(0);
        // Ownership passes on only when the child list accepts the manager; a refused one is
        // deleted by the unique_ptr.
        if (AddComponent(manager.get()))
            manager.release();
    }
    m_bDrawDeferred = 1;
    m_kindId = kCompoundDisplay;
}

GVGCompoundDisplay::~GVGCompoundDisplay() { FreePositions(); }

void GVGCompoundDisplay::FreePositions()
{
    // The lists store untyped pointers, so each is cast back to POINT before deletion. Removing
    // while deleting leaves the lists empty and usable, which lets both Serialize and the
    // destructor call this.
    for (CPtrList& list : m_positions)
        while (!list.IsEmpty())
            delete static_cast<POINT*>(list.RemoveHead());
}

bool GVGCompoundDisplay::Is3DAxisStyle(int axisStyle) { return HasClassicDepth(AxisStyleTraits(axisStyle)); }

void GVGCompoundDisplay::SetDataArea(int left, int top, int right, int bottom, BOOL bFixed)
{
    // FinishLayout shrinks this same rectangle in place unless the fixed flag is set, so a caller
    // that wants the full area back has to set it again.
    m_rcArea = RECT{left, top, right, bottom};
    m_style.SetFlag(GVGRAPH_FLAG_FIXED_DATA_AREA, bFixed != FALSE);
}

// --- axes and their parts ------------------------------------------------------------------

GVGAxisManager* GVGCompoundDisplay::GetAxis(int axis)
{
    if (axis < 0 || axis >= kAxisCount)
        return nullptr;
    // The cast also gives null when another kind of child stands at this index, so callers need a
    // single null test.
    return dynamic_cast<GVGAxisManager*>(GetChildAt(axis));
}

void GVGCompoundDisplay::SetPartPositionLists(GVGAxisManager* axis, CPtrList* list)
{
    if (axis == nullptr)
        return;
    // Scale and tick marks get the same list, which is how positions recorded by one can be read
    // by the other. Either part may be absent.
    if (GVGraphLabelBlock* scale = axis->GetScale())
        scale->SetPositionList(list);
    if (GVGTickMarks* ticks = axis->GetTickMarks())
        ticks->SetPositionList(list);
}

void GVGCompoundDisplay::SetAxisPositionList(int axis, CPtrList* list) { SetPartPositionLists(GetAxis(axis), list); }

template <class Part, class Install> BOOL GVGCompoundDisplay::InstallOn(int axis, Part* part, Install install)
{
    // The installer is a pointer to a GVGAxisManager member, so all five setters share one rule:
    // without an axis nothing is called and the caller still owns the part.
    GVGAxisManager* manager = GetAxis(axis);
    return manager != nullptr ? (manager->*install)(part) : FALSE;
}

BOOL GVGCompoundDisplay::SetAxisScale(int axis, GVGraphLabelBlock* scale)
{
    return InstallOn(axis, scale, &GVGAxisManager::SetScale);
}

BOOL GVGCompoundDisplay::SetAxisGridLines(int axis, GVGGridLines* grid)
{
    return InstallOn(axis, grid, &GVGAxisManager::SetGridLines);
}

BOOL GVGCompoundDisplay::SetAxisTickMarks(int axis, GVGTickMarks* ticks)
{
    return InstallOn(axis, ticks, &GVGAxisManager::SetTickMarks);
}

BOOL GVGCompoundDisplay::SetAxisDisplay(int axis, GVGraphDisplay* display)
{
    return InstallOn(axis, display, &GVGAxisManager::SetDisplay);
}

BOOL GVGCompoundDisplay::SetAxisWatcher(int axis, GVGDataWatcher* watcher)
{
    return InstallOn(axis, watcher, &GVGAxisManager::SetWatcher);
}

// --- layout --------------------------------------------------------------------------------

void GVGCompoundDisplay::Layout()
{
    // The area is copied, so the whole pass works from one rectangle. The depth stays 0 until it
    // is computed below; PlaceTitles does not read it.
    Frame f{m_rcArea, 0, 0, !m_drawEnabled, HasFixedArea()};
    // The lists are handed out at each layout, so a scale or tick marks installed since the last
    // one are connected too. The list index equals the axis number.
    SetAxisPositionList(kBottom, &m_positions[0]);
    SetAxisPositionList(kLeft, &m_positions[2]);
    SetAxisPositionList(kTop, &m_positions[1]);
    SetAxisPositionList(kRight, &m_positions[3]);
    PlaceTitles(f);

    const POINT depth = DepthOffset(DrawingDC(), m_rcArea);
    f.dx = depth.x;
    f.dy = depth.y;

    // The order matters when displays share axes, because the later one overwrites range, window
    // and end points. With a standard cross, displays on left and bottom both set up the left and
    // bottom axes, and the bottom display's values remain.
    static constexpr int kOrder[] = {kLeft, kRight, kBottom, kTop};
    for (int own : kOrder)
        if (GVGAxisManager* axis = GetAxis(own))
            if (GVGraphDisplay* display = axis->GetDisplay())
                SetUpAround(f, own, *display);

    const RECT& a = f.area;
    for (int k : kOrder) {
        GVGAxisManager* axis = GetAxis(k);
        if (axis == nullptr)
            continue;
        if (GVGraphDisplay* display = axis->GetDisplay())
            display->SetDataArea(a.left, a.top, a.right, a.bottom, TRUE);
        if (GVGGridLines* grid = axis->GetGridLines()) {
            grid->SetArea(a);
            // Grid lines run across their axis, so a horizontal axis has vertical ones.
            grid->SetVertical(IsHorizontal(k) ? TRUE : FALSE);
        }
    }
}

void GVGCompoundDisplay::PlaceTitles(const Frame& f)
{
    const RECT& a = f.area;
    const int cx = Midway(a.left, a.right);
    const int cy = Midway(a.top, a.bottom);
    const auto scaleRect = [this](int k) {
        GVGAxisManager* axis = GetAxis(k);
        GVGraphLabelBlock* scale = axis != nullptr ? axis->GetScale() : nullptr;
        // An empty rectangle adds no width or height, so without a scale the title of a fixed area
        // lies directly on the area's edge.
        return scale != nullptr ? scale->GetBoundingRect() : RECT{0, 0, 0, 0};
    };
    for (int k = 0; k < kAxisCount; ++k) {
        GVGAxisManager* axis = GetAxis(k);
        GVGraphLabel* title = axis != nullptr ? axis->GetAxisTitle() : nullptr;
        if (title == nullptr)
            continue;
        if (!f.fixed && !f.hidden) {
            // The shown pass keeps the title beyond the labels and centres it on the shrunk side.
            IsHorizontal(k) ? title->SetX(cx) : title->SetY(cy);
            continue;
        }
        // With a fixed area the title moves outwards past the labels; in the hidden pass it sits
        // on the edge with the opposite anchor. For a bottom edge at 300 and labels 20 high, y is
        // 320 when fixed and 300 when measuring.
        const RECT s = scaleRect(k);
        const bool out = f.fixed;
        switch (k) {
        case kLeft:
            PlaceTitle(*title, 1, out ? ClampToInt(a.left - netglass::RectWidth(s)) : a.left, cy,
                       out ? GVAnchor::kBottomMiddle : GVAnchor::kTopMiddle);
            break;
        case kRight:
            PlaceTitle(*title, 3, out ? ClampToInt(a.right + netglass::RectWidth(s)) : a.right, cy,
                       out ? GVAnchor::kBottomMiddle : GVAnchor::kTopMiddle);
            break;
        case kBottom:
            PlaceTitle(*title, 0, cx, out ? ClampToInt(a.bottom + netglass::RectHeight(s)) : a.bottom,
                       out ? GVAnchor::kTopMiddle : GVAnchor::kBottomMiddle);
            break;
        default:
            PlaceTitle(*title, 0, cx, out ? ClampToInt(a.top - netglass::RectHeight(s)) : a.top,
                       out ? GVAnchor::kBottomMiddle : GVAnchor::kTopMiddle);
            break;
        }
    }
}

CScale GVGCompoundDisplay::RangeOf(int axis, GVGraphDisplay& display)
{
    const bool swap = m_style.HasOption(GVCompoundOption::kSwapAxes);
    // Comparing the two flags flips the choice when axes are swapped: a horizontal axis gives X
    // without the option and Y with it.
    const bool x = IsHorizontal(axis) != swap;
    const CScale shown = x ? display.GetXDisplayRange() : display.GetYDisplayRange();
    if (!shown.IsEmpty())
        return shown;
    return x ? display.m_xValueRange : display.m_yValueRange;
}

void GVGCompoundDisplay::SetUpAround(const Frame& f, int own, GVGraphDisplay& display)
{
    const bool depth = Is3DAxisStyle(display.GetAxisStyleCode());
    const RECT& a = f.area;
    // These end points last only if no later SetUpAxis call reaches the left axis, since that call
    // writes its own. With top 0, bottom 200 and f.dy 20, a right-scale style runs from 180 to 0,
    // the others from 200 to 20.
    if (IsHorizontal(own) && depth) {
        if (GVGAxisManager* left = GetAxis(kLeft)) {
            if (AxisStyleTraits(display.GetAxisStyleCode()).rightScale) {
                left->SetStartPoint(a.left, ClampToInt(1LL * a.bottom - f.dy));
                left->SetEndPoint(a.left, a.top);
            } else {
                left->SetStartPoint(a.left, a.bottom);
                left->SetEndPoint(a.left, ClampToInt(1LL * a.top + f.dy));
            }
        }
    }
    // This has to precede the RangeOf calls below, which read the display's ranges. The shown pass
    // skips it and uses what the display already holds.
    if (f.hidden) {
        // Ranges are computed anew for every draw, so a draw that failed half way leaves
        // nothing prepared behind.
        display.m_bPrepared = FALSE;
        display.SetXRangeAuto(FALSE);
        display.SetYRangeAuto(FALSE);
        display.Prepare();
    }
    // One of own and cross is horizontal and the other vertical, so they can be named as primary X
    // and primary Y. A display on top with a standard cross has primary X on top and primary Y on
    // the right.
    const int cross = CrossAxis(own, m_bStandardCross != 0);
    const int primaryY = IsHorizontal(own) ? cross : own;
    const int primaryX = IsHorizontal(own) ? own : cross;
    const int secondY = m_bSecondYRight ? kRight : kLeft;
    const int secondX = m_bSecondXTop ? kTop : kBottom;
    // Both ends are converted separately: 0 to 50 with factor 2 becomes 0 to 100. Copying the
    // range first keeps whatever else it carries, and the call through the member pointer still
    // reaches a subclass's override.
    const auto secondary = [this](const CScale& range, double factor, double (GVGCompoundDisplay::*transform)(double)) {
        CScale r = range;
        r.m_max = factor != 0.0 ? range.m_max * factor : (this->*transform)(range.m_max);
        r.m_min = factor != 0.0 ? range.m_min * factor : (this->*transform)(range.m_min);
        return r;
    };
    const auto setUpSecondY = [&] {
        // A secondary axis that falls on the primary one is skipped, as it would overwrite the
        // primary range. With the display above on top, a second Y on the right is such a case.
        if (m_bSecondY && secondY != primaryY)
            SetUpAxis(f, secondY,
                      secondary(RangeOf(primaryY, display), m_dSecondYFactor, &GVGCompoundDisplay::TransformSecondY),
                      display, false, depth);
    };
    const auto setUpSecondX = [&] {
        if (m_bSecondX && secondX != primaryX)
            SetUpAxis(f, secondX,
                      secondary(RangeOf(primaryX, display), m_dSecondXFactor, &GVGCompoundDisplay::TransformSecondX),
                      display, false, depth);
    };
    // Each secondary axis follows the primary axis of its own direction: a horizontal display does
    // X, second X, Y, second Y, a vertical one Y, second Y, X, second X.
    SetUpAxis(f, own, RangeOf(own, display), display, true, depth);
    IsHorizontal(own) ? setUpSecondX() : setUpSecondY();
    SetUpAxis(f, cross, RangeOf(cross, display), display, true, depth);
    IsHorizontal(own) ? setUpSecondY() : setUpSecondX();
}

void GVGCompoundDisplay::SetUpAxis(const Frame& f, int k, const CScale& range, GVGraphDisplay& display, bool primary,
                                   bool depth)
{
    GVGAxisManager* axis = GetAxis(k);
    if (axis == nullptr)
        return;
    axis->SetMaximum(range.m_max);
    axis->SetMinimum(range.m_min);
    int firstIndex = 0, lastIndex = 0, firstGroup = 0, lastGroup = 0;
    display.GetDataWindow(&firstIndex, &lastIndex, &firstGroup, &lastGroup);
    axis->SetDataWindow(firstIndex, lastIndex, firstGroup, lastGroup);
    axis->SetIndexStep(display.GetIndexStep());
    axis->SetGroupStep(display.GetGroupStep());

    const RECT& a = f.area;
    // Depth shortens each axis at one end, bottom and left at their far end, top and right at
    // their start. From left 0 to right 400 with dx 30, the bottom axis covers 0 to 370 and the
    // top axis 30 to 400. Vertical axes start at the bottom edge, the larger y.
    const int dx = depth ? f.dx : 0;
    const int dy = depth ? f.dy : 0;
    switch (k) {
    case kBottom:
        axis->SetStartPoint(a.left, a.bottom);
        axis->SetEndPoint(ClampToInt(1LL * a.right - dx), a.bottom);
        break;
    case kTop:
        axis->SetStartPoint(ClampToInt(1LL * a.left + dx), a.top);
        axis->SetEndPoint(a.right, a.top);
        break;
    case kLeft:
        axis->SetStartPoint(a.left, a.bottom);
        axis->SetEndPoint(a.left, ClampToInt(1LL * a.top + dy));
        break;
    default:
        axis->SetStartPoint(a.right, ClampToInt(1LL * a.bottom - dy));
        axis->SetEndPoint(a.right, a.top);
        break;
    }
    if (GVGGridLines* grid = axis->GetGridLines())
        TakeStyleBytes(*grid, display);
    // Secondary axes stop here: their grid lines take the display's style, but their watcher keeps
    // its style and range.
    if (!primary)
        return;
    if (GVGDataWatcher* watcher = axis->GetWatcher()) {
        TakeStyleBytes(*watcher, display);
        // The watcher takes the axis's range in its Y field even when the axis is horizontal.
        watcher->m_yValueRange = range;
    }
}

void GVGCompoundDisplay::RefreshLayout()
{
    Layout();
    // The walk covers the whole child list, so axes added beyond the first four are reached as
    // well. GetNext advances pos before the body runs, which makes the continue below harmless to
    // the loop.
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<GVGraphComponent*>(m_children.GetNext(pos));
        auto* axis = dynamic_cast<GVGAxisManager*>(child);
        // The kind id is tested besides the cast, so an object derived from GVGAxisManager that
        // reports another kind is passed over.
        if (axis == nullptr || child->GetKindId() != kAxisManager)
            continue;
        if (GVGDataWatcher* watcher = axis->GetWatcher())
            watcher->SetArea(m_rcArea);
    }
}

void GVGCompoundDisplay::FinishLayout()
{
    if (m_drawEnabled || HasFixedArea())
        return;
    // A reference, so the edges changed below are those of m_rcArea.
    RECT& a = m_rcArea;
    long long leftOver = 0;
    long long rightOver = 0;
    // The labels of horizontal axes can reach past the left and right edges, as a wide first or
    // last label does. The larger overhang of the two scales counts on each side.
    for (int k : {kBottom, kTop}) {
        GVGAxisManager* axis = GetAxis(k);
        GVGraphLabelBlock* scale = axis != nullptr ? axis->GetScale() : nullptr;
        if (scale == nullptr)
            continue;
        const RECT r = scale->GetBoundingRect();
        // A scale without a label has no extent and sticks out nowhere.
        if (r.left == r.right && r.top == r.bottom)
            continue;
        if (r.left < a.left)
            leftOver = std::max(leftOver, static_cast<long long>(a.left) - r.left);
        if (r.right > a.right)
            rightOver = std::max(rightOver, static_cast<long long>(r.right) - a.right);
    }
    const auto width = [this](int k) {
        GVGAxisManager* axis = GetAxis(k);
        return axis != nullptr ? axis->GetAxisWidth() : 0;
    };
    const auto height = [this](int k) {
        GVGAxisManager* axis = GetAxis(k);
        return axis != nullptr ? axis->GetAxisHeight() : 0;
    };
    // Overhang and vertical axis share the same strip, so the larger one is taken and not the sum.
    // With left at 50, a label starting at 38 and a left axis 30 wide, the edge moves by 30 to 80.
    a.left = ClampToInt(a.left + std::max<long long>(leftOver, width(kLeft)));
    a.right = ClampToInt(a.right - std::max<long long>(rightOver, width(kRight)));
    a.bottom = ClampToInt(1LL * a.bottom - height(kBottom));
    a.top = ClampToInt(1LL * a.top + height(kTop));
    // Axes can need more room than there is: in an area 100 wide, 60 on each side puts left at 60
    // and right at 40. Crossed edges are therefore dealt with last, once all four have moved.
    a = MeetCrossedEdges(a);
}

// --- archive -------------------------------------------------------------------------------

bool GVGCompoundDisplay::FitsChildren(const ChildList& children)
{
    // The size is tested before any index is used. Further children are allowed and not examined
    // here.
    if (children.size() < kAxisCount)
        return false;
    for (int k = 0; k < kAxisCount; ++k)
        if (dynamic_cast<GVGAxisManager*>(children[static_cast<std::size_t>(k)].get()) == nullptr)
            return false;
    return true;
}

void GVGCompoundDisplay::Serialize(CArchive& ar)
{
    // The axes come back from the record; the constructor's are replaced once it has been read.
    GVGCompoundComponent::Serialize(ar);
    // The base record comes first in both directions, and the fields below must be read in exactly
    // the order they are written, or every later value in the archive is misread.
    if (ar.IsStoring()) {
        ar << m_bSecondYRight << m_bSecondXTop << m_bStandardCross << m_bSecondX << m_bSecondY;
        ar << m_dSecondXFactor << m_dSecondYFactor;
        return;
    }
    ar >> m_bSecondYRight >> m_bSecondXTop >> m_bStandardCross >> m_bSecondX >> m_bSecondY;
    ar >> m_dSecondXFactor >> m_dSecondYFactor;
    // The stored points were recorded for the axes before loading and are not part of the record,
    // so they are dropped.
    FreePositions();
}

// --- template line -------------------------------------------------------------------------

GVGraphDisplay* GVGCompoundDisplay::TemplateDisplay()
{
    // This search order differs from the axis numbers and from the layout order. Changing it
    // changes which display is written when several axes have one.
    for (int k : {kLeft, kBottom, kTop, kRight}) {
        GVGAxisManager* axis = GetAxis(k);
        if (GVGraphDisplay* display = axis != nullptr ? axis->GetDisplay() : nullptr)
            return display;
    }
    return nullptr;
}

void GVGCompoundDisplay::WriteKeyword(CFile* file) { WriteTemplateText(file, "compounddisplay "); }

void GVGCompoundDisplay::WriteParameters(CFile* file)
{
    // Without a display nothing is written, and ReadTemplateParameters takes that empty text as
    // the order to remove displays.
    if (GVGraphDisplay* display = TemplateDisplay()) {
        display->WriteParameters(file);
        display->WriteExtraParameters(file);
    }
}

int GVGCompoundDisplay::ReadTemplateParameters(LPCSTR text)
{
    // A null text counts as empty and so also removes the displays.
    GVGTemplateFields fields(text != nullptr ? text : "");
    fields.SkipBlanks();
    if (fields.Rest().empty()) {
        // Written without a display, it reads back without one.
        for (int k = 0; k < kAxisCount; ++k)
            if (GVGAxisManager* axis = GetAxis(k))
                axis->RemoveDisplay(TRUE);
        return static_cast<int>(fields.Consumed());
    }
    GVGraphDisplay* display = TemplateDisplay();
    if (display == nullptr) {
        auto made = std::make_unique<GVGraphDisplay>();
        // The unique_ptr keeps the new display until the axis has accepted it; on refusal it is
        // deleted and 0 is returned. Once accepted it stays on the left axis, even if reading its
        // parameters then raises an exception.
        if (!SetAxisDisplay(kLeft, made.get()))
            return 0;
        display = made.release();
    }
    // The display gets the original text, leading blanks included, not the remainder after
    // SkipBlanks. It cannot be null here, since that case has returned above.
    return display->ReadTemplateParameters(text);
}
