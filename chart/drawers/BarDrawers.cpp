// The bar drawers: vertical and horizontal bars side by side in each index slot, and layered
// (stacked) bars cut into bands, one drawer body for both orientations.
//
// Geometry of one orientation, R being the data area less the room a 3D bar's depth needs:
//
//   vertical:   slots run left to right from R.left, values up from R.bottom
//   horizontal: slots run bottom to top from R.bottom, values right from R.left
//
// A value v lies (v - base) * scale pixels from the value origin, as the frame of the Y values
// over R places it (ValueFrame).
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphStyleTable.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"

namespace {

bool IsVertical3DAxis(int axisStyle) { return AxisStyleTraits(axisStyle).depth == GVDepth::Vertical; }

bool IsHorizontal3DAxis(int axisStyle) { return AxisStyleTraits(axisStyle).depth == GVDepth::Horizontal; }

}  // namespace

// Where bars of one orientation go: slot positions along the index axis, value positions
// along the value axis (the frame of the Y values over R), both in device pixels.
struct GVGraphDisplay::BarFrame {
    ValueFrame values;
    WindowSpan groups;  // the window's groups the drawer walks
    int shape = 0;
    double slotLength = 0.0;  // the length of R along the slots
    double zero = 0.0;        // the bars' root, in value units above the base

    // A slot position d pixels from the slot origin, truncated.
    int Slot(double d) const
    {
        return netglass::TruncToInt(values.vertical ? values.area.left + d : values.area.bottom - d);
    }
    // The far side of a bar of that width from a slot position.
    int SlotEnd(int at, double width) const { return netglass::TruncToInt(values.vertical ? at + width : at - width); }
    // The position of a value v units above the base, rounded.
    int Value(double v) const { return netglass::RoundToInt(values.At(v)); }
    // The bar between two slot positions and two value positions.
    RECT Bar(int slot1, int slot2, int value1, int value2) const
    {
        return values.vertical ? RECT{slot1, value1, slot2, value2} : RECT{value2, slot2, value1, slot1};
    }
};

bool GVGraphDisplay::PrepareBars(bool vertical, bool depth, BarFrame* frame)
{
    if (DrawsNothing())
        return false;
    // The horizontal drawers fetch the window's groups as the chart has them and fail at the
    // first one it lacks (RequireGroup); the vertical ones would make such groups, which a
    // draw never does, so they walk only the groups the chart has.
    frame->groups = vertical ? ExistingGroups() : WindowSpan{0, m_groupCount};
    RECT r = m_dataArea;
    if (depth) {
        // The same depth as the 3D axes, so that the bars stand on their floor.
        r = ValueFrame::LessDepth(r, GetDepthOffset());
        frame->shape = GVGraphStyle::ShapeInPlace(GVShape::kBox3D);
    }
    frame->values = YFrame(r, vertical);
    frame->slotLength = static_cast<double>(vertical ? netglass::RectWidth(r) : netglass::RectHeight(r));
    const double minimum = m_yValueRange.m_min;
    const double maximum = m_yValueRange.m_max;
    frame->zero = 0.0;
    if (!frame->values.log) {
        if (minimum * maximum < 0.0)
            frame->zero = -minimum;
        else if (maximum <= 0.0)
            frame->zero = m_ySpan;  // an all-negative range hangs its bars from the far edge
    }
    return true;
}

void GVGraphDisplay::DrawBarsBesideEachOther(bool vertical, bool depth)
{
    BarFrame f;
    if (!PrepareBars(vertical, depth, &f))
        return;
    const double groups = m_groupCount;
    const double cell = f.slotLength / m_indexCount;
    const double share = f.slotLength / (groups * m_indexCount);
    double width = ValueFrame::BarWidth(share);
    if (HasFlag(GVGRAPH_FLAG_USER_SIZES)) {
        CDC* dc = DrawingDC();
        width = std::min(share, (vertical ? GetScaleX(dc) : GetScaleY(dc)) * m_style.m_sizeX);
    }
    const double offset = cell * 0.5 - groups * width * 0.5;
    const int root = f.Value(f.zero);
    const WindowSpan shownIndices = ExistingIndices();

    for (int i = shownIndices.begin; i < shownIndices.end; ++i) {
        const int index = m_resolvedFirstIndex + i;
        for (int g = f.groups.begin; g < f.groups.end; ++g) {
            const int group = m_resolvedFirstGroup + g;
            if (!vertical)
                RequireGroup(group);
            // A hidden group reads as items without values: it is left out, never reported as
            // a group the chart lacks.
            GVGraphData* item = m_graph->GetData(index, group);
            if (item->IsNull())
                continue;
            const double value = f.values.Above(item->GetValue(FALSE));
            if (std::isnan(value))
                continue;
            m_colorIndex = group;
            const int a = f.Slot(g * width + i * cell + offset);
            const RECT bar = f.Bar(a, f.SlotEnd(a, width), f.Value(value), root);
            DrawShape(bar.left, bar.top, bar.right, bar.bottom, group, index, ShapeStyle(item, group), f.shape, item);
        }
    }
}

void GVGraphDisplay::DrawLayeredBars(bool vertical, bool depth)
{
    BarFrame f;
    if (!PrepareBars(vertical, depth, &f))
        return;
    const double slot = f.slotLength / m_indexCount;
    double width = ValueFrame::BarWidth(slot);
    if (HasFlag(GVGRAPH_FLAG_USER_SIZES)) {
        CDC* dc = DrawingDC();
        width = std::min(slot, m_style.m_sizeX * (vertical ? GetScaleX(dc) : GetScaleY(dc)));
    }
    struct Entry {
        double value;
        int group;  // -1 for the zero marker
    };
    const WindowSpan indices = ExistingIndices();
    const WindowSpan existing = ExistingGroups();
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(existing.end - existing.begin) + 1);

    for (int i = indices.begin; i < indices.end; ++i) {
        const int index = m_resolvedFirstIndex + i;
        entries.clear();
        // Items without a value take no band: they are not drawn as if they held the range's
        // minimum. A hidden group's items read as such, so it is left out, not reported. A
        // group the chart lacks has no value either and owns no band: the horizontal drawer
        // meets it while it reads the index's groups, draws the bands of those before it, and
        // fails there.
        std::optional<int> lacking;
        for (int g = f.groups.begin; g < f.groups.end; ++g) {
            if (g < existing.begin || g >= existing.end) {
                lacking = m_resolvedFirstGroup + g;
                break;
            }
            GVGraphData* item = m_graph->GetData(index, m_resolvedFirstGroup + g);
            const double value = item->IsNull() ? NAN : f.values.Above(item->GetValue(FALSE));
            if (!std::isnan(value))
                entries.push_back({value, m_resolvedFirstGroup + g});
        }
        entries.push_back({f.zero, -1});
        // Equal values keep their group order, so a chart always draws the same way.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.value < b.value; });

        const int a = f.Slot(slot * i + slot * 0.5 - width * 0.5);
        const int b = f.SlotEnd(a, width);
        // A band below the zero line belongs to its lower end's group, one above it to its
        // upper end's: each group shows the part beyond the next value nearer to zero.
        bool aboveZero = entries.front().group < 0;
        for (size_t k = 0; k + 1 < entries.size(); ++k) {
            const Entry& owner = aboveZero ? entries[k + 1] : entries[k];
            if (entries[k + 1].group < 0)
                aboveZero = true;
            GVGraphData* item = m_graph->GetData(index, owner.group);
            m_colorIndex = owner.group;
            const RECT band = f.Bar(a, b, f.Value(entries[k].value), f.Value(entries[k + 1].value));
            DrawShape(band.left, band.top, band.right, band.bottom, owner.group, index, ShapeStyle(item, owner.group),
                      f.shape, item);
        }
        if (lacking)
            RequireGroup(*lacking);
    }
}

void GVGraphDisplay::DrawVerticalBars()
{
    const int axisStyle = GetAxisStyleCode();
    DrawBarsBesideEachOther(true, GetGraphStyleCode() == GVGRAPH_STYLE_VBAR_3D || IsVertical3DAxis(axisStyle));
}

void GVGraphDisplay::DrawHorizontalBars()
{
    const int axisStyle = GetAxisStyleCode();
    DrawBarsBesideEachOther(false, GetGraphStyleCode() == GVGRAPH_STYLE_HBAR_3D || IsHorizontal3DAxis(axisStyle));
}

void GVGraphDisplay::DrawVerticalStackedBars() { DrawLayeredBars(true, IsVertical3DAxis(GetAxisStyleCode())); }

void GVGraphDisplay::DrawHorizontalStackedBars() { DrawLayeredBars(false, IsHorizontal3DAxis(GetAxisStyleCode())); }
