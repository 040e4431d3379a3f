// The dispatch tables of the display: which drawer, scale drawer, axis drawer and range
// computer each graph style and axis style reaches, one row per style.
#include "chart/display/GraphDisplay.h"

#include "chart/components/ComponentDraw.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/DataWatcher.h"
#include "core/Archive.h"

// VERSIONABLE_SCHEMA lets objects stored under another schema number be read, which leaves it to
// the serialization code to tell the layouts apart.
IMPLEMENT_SERIAL(GVGraphDisplay, GVGDisplayBase, VERSIONABLE_SCHEMA | 1)

namespace {

// A watcher that the display has draw its lines: its draw-lines switch and draw state are on
// for the display's drawing and off again afterwards, however that ends, so that its own draw
// only evaluates.
class DrivenWatcher {
public:
    // The draw state is made in the initializer list, so it is in place before the switch goes on.
    // The watcher, device context and window must outlive this object.
    DrivenWatcher(GVGDataWatcher& watcher, CDC* dc, CWnd* window)
        : m_watcher(watcher), m_draw(GVGComponentDraw::Measuring(watcher, dc, window))
    {
        m_watcher.SetDrawLines(1);
    }
    // The switch goes to 0 and not back to an earlier setting. The destructor body runs before the
    // members are destroyed, so the switch is off by the time m_draw ends the draw state.
    ~DrivenWatcher() { m_watcher.SetDrawLines(0); }
    // A copy would turn the switch off a second time, possibly while the first object is still
    // driving the watcher.
    DrivenWatcher(const DrivenWatcher&) = delete;
    DrivenWatcher& operator=(const DrivenWatcher&) = delete;

private:
    // Held by reference: the watcher belongs to the chart's component list, and this guard changes
    // its state without owning it.
    GVGDataWatcher& m_watcher;
    GVGComponentDraw m_draw;
};

}  // namespace

// --- the behaviour of each style ---------------------------------------------------------------
//
// One row per graph style, then one per axis style, beside the traits rows of
// data/GraphStyleTable.h and checked against them below. A null operation draws or computes
// nothing. Codes without a row reach the fallbacks (DrawOtherData, ComputeFallbackRange,
// DrawOtherScales, DrawOtherAxes), which subclasses fill.

struct GVGraphStyleBehaviour {
    using Op = void (GVGraphDisplay::*)();
    // Repeats the row's own index, which lets the check below prove that the table is in order.
    int code;
    Op draw;
    // The members from here on have defaults, so a row names only what differs from an upright
    // chart with classic axes. A plain line style gives just its code and its drawer. Designated
    // initializers must follow the order of these members.
    Op ranges = &GVGraphDisplay::ComputeDefaultRange;
    // The scale and axis drawers of the automatic axis style.
    Op automaticScales = &GVGraphDisplay::DrawClassicScales;
    // Null for styles that have no frame, such as the pies.
    Op automaticAxes = &GVGraphDisplay::DrawClassicAxes;
    // The scale drawers that stand in for the classic and the horizontal ones.
    Op uprightScales = &GVGraphDisplay::DrawClassicScales;
    // Separate from the upright one so that a grouped style replaces only the scales of its own
    // orientation: vertical strata groups under a horizontal axis style still get the ordinary
    // horizontal scales.
    Op sidewaysScales = &GVGraphDisplay::DrawHorizontalScales;

    static const GVGraphStyleBehaviour kRows[kGraphStyleCount];
    static const GVGraphStyleBehaviour kOther;
    // The lookup is a plain index, which is right only while each row stands at its code. A
    // negative code, or one past the end, gets the fallback row, so the caller always has a row to
    // run.
    static const GVGraphStyleBehaviour& Of(int code)
    {
        return code >= 0 && static_cast<std::size_t>(code) < kGraphStyleCount ? kRows[code] : kOther;
    }
};

// The counterpart for axis styles. Its rows are positional and without defaults, so each must give
// the code, then the scale drawer, then the axis drawer, with nullptr for what is not drawn.
struct GVAxisStyleBehaviour {
    using Op = void (GVGraphDisplay::*)();
    int code;
    Op scales;
    Op axes;

    static const GVAxisStyleBehaviour kRows[kAxisStyleCount];
    static const GVAxisStyleBehaviour kOther;
    // Takes an axis style code. Passing a graph style code would compile as well and pick an
    // unrelated row.
    static const GVAxisStyleBehaviour& Of(int code)
    {
        return code >= 0 && static_cast<std::size_t>(code) < kAxisStyleCount ? kRows[code] : kOther;
    }
};

namespace {
using D = GVGraphDisplay;
}  // namespace

// clang-format off
constexpr GVGraphStyleBehaviour GVGraphStyleBehaviour::kRows[kGraphStyleCount] = {
    {.code = GVGRAPH_STYLE_NONE, .draw = &D::DrawNone, .ranges = nullptr, .automaticAxes = nullptr},
    {.code = GVGRAPH_STYLE_LINE, .draw = &D::DrawLine},
    {.code = GVGRAPH_STYLE_HBAR, .draw = &D::DrawHorizontalBars, .ranges = &D::ComputeBarRange,
     .automaticScales = &D::DrawHorizontalScales, .automaticAxes = &D::DrawHorizontalAxes},
    {.code = GVGRAPH_STYLE_VBAR, .draw = &D::DrawVerticalBars, .ranges = &D::ComputeBarRange},
    {.code = GVGRAPH_STYLE_PIE, .draw = &D::DrawPie, .automaticScales = &D::DrawPieLabels,
     .automaticAxes = nullptr},
    {.code = 5, .draw = &D::DrawOtherData},
    {.code = GVGRAPH_STYLE_AREA, .draw = &D::DrawArea},
    {.code = GVGRAPH_STYLE_HILO, .draw = &D::DrawHiLo, .ranges = &D::ComputeItemRange},
    {.code = 8, .draw = &D::DrawOtherData},
    {.code = GVGRAPH_STYLE_MANHATTAN, .draw = &D::DrawManhattan,
     .automaticScales = &D::DrawPlatformScales, .automaticAxes = &D::DrawPlatformAxes},
    {.code = GVGRAPH_STYLE_ROOFTOP, .draw = &D::DrawRooftop,
     .automaticScales = &D::DrawPlatformScales, .automaticAxes = &D::DrawPlatformAxes},
    {.code = GVGRAPH_STYLE_STACKED_VBAR, .draw = &D::DrawVerticalStackedBars, .ranges = &D::ComputeBarRange},
    {.code = GVGRAPH_STYLE_STACKED_HBAR, .draw = &D::DrawHorizontalStackedBars, .ranges = &D::ComputeBarRange,
     .automaticScales = &D::DrawHorizontalScales, .automaticAxes = &D::DrawHorizontalAxes},
    {.code = GVGRAPH_STYLE_PIE_3D, .draw = &D::DrawPie, .automaticScales = &D::DrawPieLabels,
     .automaticAxes = nullptr},
    {.code = GVGRAPH_STYLE_STRATA, .draw = &D::DrawStrata, .ranges = &D::ComputeStrataRange},
    {.code = GVGRAPH_STYLE_VBAR_3D, .draw = &D::DrawVerticalBars, .ranges = &D::Compute3DBarRange,
     .automaticAxes = &D::Draw3DClassicAxes},
    {.code = GVGRAPH_STYLE_HBAR_3D, .draw = &D::DrawHorizontalBars, .ranges = &D::Compute3DBarRange,
     .automaticScales = &D::DrawHorizontalScales, .automaticAxes = &D::Draw3DClassicAxes},
    {.code = GVGRAPH_STYLE_RIBBON, .draw = &D::DrawRooftop,
     .automaticScales = &D::DrawPlatformScales, .automaticAxes = &D::DrawPlatformAxes},
    {.code = GVGRAPH_STYLE_WEB, .draw = &D::DrawWeb, .automaticScales = &D::DrawWebScales, .automaticAxes = &D::DrawWebAxes},
    {.code = GVGRAPH_STYLE_SCATTER_ALTERNATE, .draw = &D::DrawScatter, .ranges = &D::ComputeScatterRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_SCATTER_INDEX, .draw = &D::DrawScatter, .ranges = &D::ComputeScatterRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_SCATTER_GROUP, .draw = &D::DrawScatter, .ranges = &D::ComputeScatterRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = 22, .draw = &D::DrawOtherData,
     .automaticScales = &D::DrawHorizontalScales, .automaticAxes = &D::DrawHorizontalAxes},
    {.code = GVGRAPH_STYLE_AREA_WEB, .draw = &D::DrawWeb, .automaticScales = &D::DrawWebScales,
     .automaticAxes = &D::DrawWebAxes},
    {.code = GVGRAPH_STYLE_AREA_STOCK, .draw = &D::DrawHiLo, .ranges = &D::ComputeItemRange},
    {.code = GVGRAPH_STYLE_FREESTYLE, .draw = &D::DrawFreestyle},
    {.code = GVGRAPH_STYLE_POLAR, .draw = &D::DrawPolar, .ranges = &D::ComputePolarRange,
     .automaticScales = &D::DrawPolarScales, .automaticAxes = &D::DrawPolarAxes},
    {.code = GVGRAPH_STYLE_POLAR_AREA, .draw = &D::DrawPolar, .ranges = &D::ComputePolarRange,
     .automaticScales = &D::DrawPolarScales, .automaticAxes = &D::DrawPolarAxes},
    {.code = GVGRAPH_STYLE_CANDLE, .draw = &D::DrawCandles},
    {.code = GVGRAPH_STYLE_HLOC, .draw = &D::DrawCandles},
    {.code = GVGRAPH_STYLE_GANTT, .draw = &D::DrawGantt, .automaticScales = &D::DrawGanttScales,
     .automaticAxes = &D::DrawHorizontalAxes},
    {.code = GVGRAPH_STYLE_LINE_ONLY, .draw = &D::DrawLine},
    {.code = GVGRAPH_STYLE_SCATTER_ALTERNATE_EX, .draw = &D::DrawScatter, .ranges = &D::ComputeScatterRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_SCATTER_INDEX_EX, .draw = &D::DrawScatter, .ranges = &D::ComputeScatterRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_SCATTER_GROUP_EX, .draw = &D::DrawScatter, .ranges = &D::ComputeScatterRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_STEP, .draw = &D::DrawStep},
    {.code = GVGRAPH_STYLE_STEP_LINE_ONLY, .draw = &D::DrawStep},
    {.code = GVGRAPH_STYLE_STRATA_VBAR, .draw = &D::DrawStrataVBars, .ranges = &D::ComputeStrataBarRange},
    {.code = GVGRAPH_STYLE_STRATA_HBAR, .draw = &D::DrawStrataHBars, .ranges = &D::ComputeStrataBarRange,
     .automaticScales = &D::DrawHorizontalScales, .automaticAxes = &D::DrawHorizontalAxes},
    {.code = GVGRAPH_STYLE_STRATA_VBAR_GROUP, .draw = &D::DrawStrataVBarGroups, .ranges = &D::ComputeStrataGroupRange,
     .automaticScales = &D::DrawVerticalGroupScales, .uprightScales = &D::DrawVerticalGroupScales},
    {.code = GVGRAPH_STYLE_STRATA_HBAR_GROUP, .draw = &D::DrawStrataHBarGroups, .ranges = &D::ComputeStrataGroupRange,
     .automaticScales = &D::DrawHorizontalGroupScales, .automaticAxes = &D::DrawHorizontalAxes,
     .sidewaysScales = &D::DrawHorizontalGroupScales},
    {.code = GVGRAPH_STYLE_BUBBLE_RADIUS, .draw = &D::DrawBubbles, .ranges = &D::ComputeBubbleRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_BUBBLE_AREA, .draw = &D::DrawBubbles, .ranges = &D::ComputeBubbleRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_VECTOR_END, .draw = &D::DrawVectors, .ranges = &D::ComputeVectorRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_VECTOR_CENTER, .draw = &D::DrawVectors, .ranges = &D::ComputeVectorRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_VECTOR_TWO_POINTS, .draw = &D::DrawVectors, .ranges = &D::ComputeVectorRange,
     .automaticScales = &D::DrawScatterScales, .automaticAxes = &D::DrawScatterAxes},
    {.code = GVGRAPH_STYLE_SHADED_CANDLE, .draw = &D::DrawCandles},
    {.code = GVGRAPH_STYLE_STRATA_VBAR_PERCENT, .draw = &D::DrawStrataVBars, .ranges = &D::ComputeStrataBarRange},
    {.code = GVGRAPH_STYLE_STRATA_HBAR_PERCENT, .draw = &D::DrawStrataHBars, .ranges = &D::ComputeStrataBarRange,
     .automaticScales = &D::DrawHorizontalScales, .automaticAxes = &D::DrawHorizontalAxes},
    {.code = GVGRAPH_STYLE_STRATA_VBAR_GROUP_PERCENT, .draw = &D::DrawStrataVBarGroups,
     .ranges = &D::ComputeStrataGroupRange, .automaticScales = &D::DrawVerticalGroupScales,
     .uprightScales = &D::DrawVerticalGroupScales},
    {.code = GVGRAPH_STYLE_STRATA_HBAR_GROUP_PERCENT, .draw = &D::DrawStrataHBarGroups,
     .ranges = &D::ComputeStrataGroupRange, .automaticScales = &D::DrawHorizontalGroupScales,
     .automaticAxes = &D::DrawHorizontalAxes, .sidewaysScales = &D::DrawHorizontalGroupScales},
};
// The code -1 matches no row. The scale members keep their defaults, so an unlisted graph style
// under the automatic axis style gets classic scales but no axis frame, unless it brings its own
// axis style.
constexpr GVGraphStyleBehaviour GVGraphStyleBehaviour::kOther{
    .code = -1, .draw = &D::DrawOtherData, .ranges = &D::ComputeFallbackRange, .automaticAxes = nullptr};

// The classic and horizontal frames ask the graph style for their scale drawer: the grouped
// strata bars put their group scales in place of the value scales of their own orientation.
constexpr GVAxisStyleBehaviour GVAxisStyleBehaviour::kRows[kAxisStyleCount] = {
    {GVGRAPH_AXIS_NONE,             nullptr,                     nullptr},
    {GVGRAPH_AXIS_AUTOMATIC,        &D::DrawAutomaticScales,     &D::DrawAutomaticAxes},
    {GVGRAPH_AXIS_CLASSIC,          &D::DrawUprightScales,       &D::DrawClassicAxes},
    {3,                             nullptr,                     nullptr},
    {GVGRAPH_AXIS_PLATFORM_SE,      &D::DrawPlatformScales,      &D::DrawPlatformAxes},
    {GVGRAPH_AXIS_PLATFORM_SW,      &D::DrawPlatformScales,      &D::DrawPlatformAxes},
    {GVGRAPH_AXIS_STAGE_SE,         &D::DrawPlatformScales,      &D::DrawPlatformAxes},
    {GVGRAPH_AXIS_STAGE_SW,         &D::DrawPlatformScales,      &D::DrawPlatformAxes},
    {8,                             nullptr,                     nullptr},
    {GVGRAPH_AXIS_PIE,              &D::DrawPieLabels,           nullptr},
    {GVGRAPH_AXIS_HORIZONTAL,       &D::DrawSidewaysScales,      &D::DrawHorizontalAxes},
    {GVGRAPH_AXIS_CLASSIC_3D,       &D::DrawUprightScales,       &D::Draw3DClassicAxes},
    {GVGRAPH_AXIS_CLASSIC_RIGHT,    &D::DrawUprightScales,       &D::DrawClassicAxes},
    {GVGRAPH_AXIS_CLASSIC_3D_RIGHT, &D::DrawUprightScales,       &D::Draw3DClassicAxes},
    {GVGRAPH_AXIS_WEB,              &D::DrawWebScales,           &D::DrawWebAxes},
    {GVGRAPH_AXIS_SCATTER,          &D::DrawScatterScales,       &D::DrawScatterAxes},
    {GVGRAPH_AXIS_CLASSIC_3D_YX,    &D::DrawSidewaysScales,      &D::Draw3DClassicAxes},
    {GVGRAPH_AXIS_POLAR,            &D::DrawPolarScales,         &D::DrawPolarAxes},
    {GVGRAPH_AXIS_DATE,             &D::DrawUprightScales,       &D::DrawClassicAxes},
    {GVGRAPH_AXIS_DATE_RIGHT,       &D::DrawUprightScales,       &D::DrawClassicAxes},
    {GVGRAPH_AXIS_DATE_3D,          &D::DrawUprightScales,       &D::Draw3DClassicAxes},
    {GVGRAPH_AXIS_DATE_3D_RIGHT,    &D::DrawUprightScales,       &D::Draw3DClassicAxes},
    {GVGRAPH_AXIS_DATE_3D_YX,       &D::DrawSidewaysScales,      &D::Draw3DClassicAxes},
    {GVGRAPH_AXIS_DATE_YX,          &D::DrawSidewaysScales,      &D::DrawHorizontalAxes},
    {GVGRAPH_AXIS_GANTT,            &D::DrawGanttScales,         &D::DrawClassicAxes},
    {GVGRAPH_AXIS_GANTT_DATE,       &D::DrawGanttScales,         &D::DrawClassicAxes},
    {GVGRAPH_AXIS_SCATTER_DATE_X,   &D::DrawScatterScales,       &D::DrawScatterAxes},
    {GVGRAPH_AXIS_SCATTER_DATE_Y,   &D::DrawScatterScales,       &D::DrawScatterAxes},
};
// Reached only by codes outside the table. The unnamed codes inside it, 3 and 8, have rows with
// null operations and draw nothing.
constexpr GVAxisStyleBehaviour GVAxisStyleBehaviour::kOther{-1, &D::DrawOtherScales, &D::DrawOtherAxes};
// clang-format on

namespace {

// Each behaviour row stands at its code, as the traits rows do.
constexpr bool BehaviourInCodeOrder()
{
    // Compares each row with the traits row at the same index. A row missing from the end of the
    // table would be filled with code 0 and so fail here too.
    for (std::size_t i = 0; i < kGraphStyleCount; ++i)
        if (GVGraphStyleBehaviour::kRows[i].code != GraphStyleTraits(static_cast<int>(i)).code)
            return false;
    // The axis table is checked in the same way, so a new axis style needs its traits row and its
    // behaviour row at the same place.
    for (std::size_t i = 0; i < kAxisStyleCount; ++i)
        if (GVAxisStyleBehaviour::kRows[i].code != AxisStyleTraits(static_cast<int>(i)).code)
            return false;
    return true;
}
// Evaluated during compilation. Without it, a row inserted at the wrong place would silently give
// every later style the drawers of its neighbour.
static_assert(BehaviourInCodeOrder(), "a behaviour row stands away from its traits row");

// Calls an operation of a row; a null one does nothing.
void Run(GVGraphDisplay& display, void (GVGraphDisplay::*op)())
{
    // A null member pointer must not be called, so this test is what allows the tables to leave
    // operations out. For a virtual operation, the call through the pointer still reaches the
    // override of a subclass.
    if (op != nullptr)
        (display.*op)();
}

}  // namespace

GVGraphDisplay::GVGraphDisplay() { m_kindId = kDisplay; }

// The style code is read at each call and not stored. When a drawer switches the chart with
// FallBackToBars, the dispatchers that run afterwards see vertical bars and the classic axis
// style.
void GVGraphDisplay::DrawData() { Run(*this, GVGraphStyleBehaviour::Of(GetGraphStyleCode()).draw); }

// Leaves raw ranges, which AutoRange then rounds. For the style without a graph the operation is
// null and the ranges keep what they held.
void GVGraphDisplay::ComputeRanges() { Run(*this, GVGraphStyleBehaviour::Of(GetGraphStyleCode()).ranges); }

void GVGraphDisplay::ComputeBarRange()
{
    // Flat bar styles under an axis style with classic depth need the range of the 3D bars, so the
    // axis style decides here. The 3D bar styles name Compute3DBarRange in their rows and do not
    // pass through this choice.
    if (HasClassicDepth(AxisStyleTraits(GetAxisStyleCode())))
        Compute3DBarRange();
    else
        ComputeDefaultRange();
}

void GVGraphDisplay::ComputeItemRange()
{
    // Hi-lo items carry their extremes in their own range records.
    m_useItemRanges = TRUE;
    // The switch has to be on before this call, because the walk over the items reads it for each
    // one.
    ComputeDefaultRange();
}

// The first of up to two lookups. The axis style may name a drawer outright, or name a method that
// asks the graph style: with the automatic axis style, horizontal bars go through
// DrawAutomaticScales to DrawHorizontalScales.
void GVGraphDisplay::DrawScales() { Run(*this, GVAxisStyleBehaviour::Of(GetAxisStyleCode()).scales); }

void GVGraphDisplay::DrawAutomaticScales()
{
    // The graph style has the whole say here, so the result need not be a value scale: a pie draws
    // its labels at this point.
    Run(*this, GVGraphStyleBehaviour::Of(GetGraphStyleCode()).automaticScales);
}

// Serves the classic, classic 3D and upright date axis styles. Most graph styles answer with
// DrawClassicScales; the vertical strata groups answer with their group scales.
void GVGraphDisplay::DrawUprightScales() { Run(*this, GVGraphStyleBehaviour::Of(GetGraphStyleCode()).uprightScales); }

// The same for axis styles with the values running across. The horizontal strata groups put in
// DrawHorizontalGroupScales, and the rest keep DrawHorizontalScales.
void GVGraphDisplay::DrawSidewaysScales() { Run(*this, GVGraphStyleBehaviour::Of(GetGraphStyleCode()).sidewaysScales); }

void GVGraphDisplay::DrawAxes()
{
    // Read once, so that the frame and the decision about the watchers rest on the same style even
    // if drawing the frame changes the code.
    const int axisStyle = GetAxisStyleCode();
    DrawAxisFrame(axisStyle);
    // The watchers come after the frame, so their lines lie on top of it.
    if (AxisStyleTraits(axisStyle).drivesWatchers)
        DriveWatchers();
}

// Takes the style as a parameter and does not read the current one, so a caller can have the frame
// of another axis style drawn without changing the display.
void GVGraphDisplay::DrawAxisFrame(int axisStyle) { Run(*this, GVAxisStyleBehaviour::Of(axisStyle).axes); }

// Reached through the row of the automatic axis style. Pies and the empty style have a null
// operation here, so no frame is drawn for them.
void GVGraphDisplay::DrawAutomaticAxes() { Run(*this, GVGraphStyleBehaviour::Of(GetGraphStyleCode()).automaticAxes); }

void GVGraphDisplay::DriveWatchers()
{
    if (m_graph == nullptr)
        return;
    // The run of watchers just before the display, nearest first. The display's own place is
    // looked up: inside a compound display it has none in the chart's list, and the
    // compound display drives its watchers itself.
    CObList* list = m_graph->GetComponentList();
    // Find returns null when the display is not in the list, and the return below then ends the
    // work before any step is taken from a null position.
    POSITION pos = list->Find(this);
    if (pos == nullptr)
        return;
    // GetPrev returns the element at the position and then moves the position back. This first
    // call returns the display itself, so its result is dropped and the position is left on the
    // component before it.
    list->GetPrev(pos);
    while (pos != nullptr) {
        // The position moves on before the watcher is used. In a list of title, watcher A, watcher
        // B, display, the loop drives B, then A, and stops at the title.
        auto* watcher = dynamic_cast<GVGDataWatcher*>(list->GetPrev(pos));
        // The first component of another kind ends the run. A watcher listed before that component
        // is not driven by this display, so the order of the list decides which display a watcher
        // belongs to.
        if (watcher == nullptr)
            break;
        // RGN_COPY replaces the clip region and does not intersect it with the current one. It is
        // set again for each watcher, so a clip left by the previous one has no effect on the
        // next.
        m_graph->ClipToRect(m_dataArea.left, m_dataArea.top, m_dataArea.right, m_dataArea.bottom, RGN_COPY);
        watcher->SetArea(m_dataArea);
        // Lives until the end of this pass of the loop, so each watcher is switched on, drawn and
        // switched off before the next begins, even if its drawing throws.
        DrivenWatcher driven(*watcher, m_dc, m_window);
        // The watcher gets the display's own ranges, so its lines are plotted on the same scales
        // as the data. Without them it would place its values by ranges of its own.
        watcher->m_xValueRange = m_xValueRange;
        watcher->m_yValueRange = m_yValueRange;
        // The graph and axis style codes come from the display, since they decide how values are
        // laid out across the data area.
        watcher->GetStyle()->TakeStyleCodes(m_style);
        watcher->GetStyle()->m_changed = TRUE;
        // Comes last, as it depends on the area, the ranges and the style codes set above and on
        // the draw state that the guard holds.
        watcher->DrawForeground();
    }
}
