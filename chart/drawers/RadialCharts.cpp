// The radial charts: web (radar) charts with one spoke per index, and polar charts of angle and
// radius pairs over sixteen spokes. Both stand on a disc in the middle of the data area:
// the data reaches out to 0.4 of the area's smaller side, the labels stand at 0.425 of it, and
// directions are screen angles, clockwise from straight up.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chart/components/ComponentDraw.h"
#include "chart/components/DCSelection.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/data/GraphDataList.h"
#include "chart/data/GraphException.h"
#include "chart/display/GraphDisplay.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/LogScale.h"
#include "core/Numeric.h"
#include "gdi/Angles.h"
#include "gdi/DC.h"

namespace {

using netglass::ClampToInt;
using netglass::kHalfPi;
using netglass::TruncToInt;

constexpr int kTooFewGroupsOrIndices = 21;
constexpr int kPolarSpokes = 16;
constexpr double kPolarSpokeStep = 0.392699075;  // 22.5 degrees
constexpr double kDataRadius = 0.4;
constexpr double kLabelRadius = 0.425;

// The disc of a radial chart inside the data area.
struct Disc {
    explicit Disc(const RECT& a)
        : cx(ClampToInt(a.left + (netglass::RectWidth(a)) / 2)), cy(ClampToInt(a.top + (netglass::RectHeight(a)) / 2)),
          size(static_cast<double>(std::min(netglass::RectHeight(a), netglass::RectWidth(a))))
    {
    }
    double Radius() const { return kDataRadius * size; }
    double LabelRadius() const { return kLabelRadius * size; }
    POINT Centre() const { return POINT{cx, cy}; }
    // The point at distance d in direction angle (radians), truncated.
    POINT At(double angle, double d) const
    {
        return POINT{TruncToInt(cx + std::cos(angle) * d), TruncToInt(cy + std::sin(angle) * d)};
    }
    // The same rounded, for data; empty when the distance cannot be placed.
    std::optional<POINT> Corner(double angle, double d) const
    {
        const double x = cx + std::cos(angle) * d;
        const double y = cy + std::sin(angle) * d;
        if (!std::isfinite(x) || !std::isfinite(y))
            return std::nullopt;
        return POINT{netglass::RoundToInt(x), netglass::RoundToInt(y)};
    }

    int cx;
    int cy;
    double size;
};

// Spoke k of a web of n spokes; the first points straight up.
double WebAngle(int k, int n) { return k * (netglass::kTwoPi / n) - kHalfPi; }
double PolarAngle(int k) { return k * kPolarSpokeStep - kHalfPi; }

// The angles of the first count spokes of a web of n spokes.
std::vector<double> WebAngles(int count, int n)
{
    std::vector<double> out;
    out.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k)
        out.push_back(WebAngle(k, n));
    return out;
}

// The ends of the spokes of a web of n spokes at distance radius that can cross the box the
// device shows, each end once: neighbouring spokes that end on the same pixel draw the same
// line, and the sector between them covers no pixel. A web of far more spokes than the device
// has pixels along its rim (a window of millions of indices) is drawn as those pixels can show
// it, by eight spokes to a pixel at the farthest point the device shows. When the centre lies
// outside the box, only the spokes whose direction passes through it are given (with one more
// on each side, so that the sectors between them cover the box): an archive's data area far
// larger than any device puts millions of spokes off it. whole says whether the ends go once
// round the rim, so that the last sector closes on the first.
std::vector<POINT> WebRim(const Disc& disc, int n, double radius, const RECT& shown, double margin, bool& whole)
{
    whole = true;
    std::vector<POINT> out;
    const double left = static_cast<double>(shown.left) - margin - disc.cx;
    const double right = static_cast<double>(shown.right) + margin - disc.cx;
    const double top = static_cast<double>(shown.top) - margin - disc.cy;
    const double bottom = static_cast<double>(shown.bottom) + margin - disc.cy;
    if (!(left < right && top < bottom))
        return out;
    const double reach = std::hypot(std::max(-left, right), std::max(-top, bottom));
    const double most = 8.0 * netglass::kTwoPi * std::clamp(std::min(radius, reach), 1.0, 1e9) + 8.0;
    if (n > most)
        n = static_cast<int>(most);
    if (n <= 0)
        return out;
    long long first = 0;
    long long last = n - 1;
    if (left > 0.0 || right < 0.0 || top > 0.0 || bottom < 0.0) {
        // The box seen from the centre spans less than half a turn: the directions of its
        // corners, each taken from the direction of its middle, bound the spokes through it.
        const double middle = std::atan2((top + bottom) / 2.0, (left + right) / 2.0);
        double low = 0.0;
        double high = 0.0;
        for (const double x : {left, right})
            for (const double y : {top, bottom}) {
                const double a = std::remainder(std::atan2(y, x) - middle, netglass::kTwoPi);
                low = std::min(low, a);
                high = std::max(high, a);
            }
        const double perSpoke = netglass::kTwoPi / n;
        const double from = (middle + low + kHalfPi) / perSpoke;
        const double to = (middle + high + kHalfPi) / perSpoke;
        if (to - from < n - 2) {
            first = static_cast<long long>(std::floor(from)) - 1;
            last = static_cast<long long>(std::ceil(to)) + 1;
            whole = false;
        }
    }
    for (long long k = first; k <= last; ++k) {
        const int spoke = static_cast<int>(((k % n) + n) % n);
        const POINT p = disc.At(WebAngle(spoke, n), radius);
        if (out.empty() || p.x != out.back().x || p.y != out.back().y)
            out.push_back(p);
    }
    if (whole && out.size() > 1 && out.back().x == out.front().x && out.back().y == out.front().y)
        out.pop_back();
    return out;
}

std::vector<double> PolarAngles()
{
    std::vector<double> out;
    for (int k = 0; k < kPolarSpokes; ++k)
        out.push_back(PolarAngle(k));
    return out;
}

std::vector<POINT> Rim(const Disc& disc, const std::vector<double>& angles, double radius)
{
    std::vector<POINT> out;
    out.reserve(angles.size());
    for (double a : angles)
        out.push_back(disc.At(a, radius));
    return out;
}

}  // namespace

// --- shared by the web and polar charts --------------------------------------------------------

void GVGraphDisplay::PrepareRadialScales()
{
    if (m_pXScale == nullptr)
        SetXScale(new GVGraphLabelBlock);
    if (m_pYScale == nullptr)
        SetYScale(HasFlag(GVGRAPH_FLAG_LOG) ? new GVGLogScale : new GVGDecimalScale);
    ShareDataWindow();
    for (GVGraphLabelBlock* scale : {m_pXScale.get(), m_pYScale.get()})
        scale->SetGraph(m_graph);
}

void GVGraphDisplay::DrawRadialAxes(POINT centre, const std::vector<POINT>& rim, bool whole)
{
    CDC* dc = DrawingDC();
    if (dc == nullptr || rim.empty())
        return;
    const size_t n = rim.size();
    if (HasFlag(GVGRAPH_FLAG_FILL_DATA_AREA)) {
        CBrush fill;
        if (fill.CreateSolidBrush(m_style.m_fillColor)) {
            GVGSelection select(dc);
            select.Stock(NULL_PEN);
            select.Brush(&fill);
            for (size_t k = 0; k + (whole ? 0 : 1) < n; ++k) {
                POINT sector[4] = {centre, rim[k], rim[(k + 1) % n], centre};
                dc->Polygon(sector, 4);
            }
        }
    }
    const bool rings = !HasFlag(GVGRAPH_FLAG_NO_Y_GRID) && !m_yTicks.IsEmpty();
    const bool spokes = !HasFlag(GVGRAPH_FLAG_NO_X_GRID);
    if (!rings && !spokes)
        return;
    GVGSelection select(dc);
    select.Pen(GetPen(PS_SOLID, m_style.m_lineWidth, m_style.m_auxColor));
    if (rings) {
        select.Stock(NULL_BRUSH);
        for (POSITION pos = m_yTicks.GetHeadPosition(); pos != nullptr;) {
            const POINT& p = *static_cast<const POINT*>(m_yTicks.GetNext(pos));
            // The ring through the label: its radius is a distance, whichever side it lies.
            const long long radius = std::llabs(static_cast<long long>(p.y) - centre.y);
            dc->Ellipse(ClampToInt(centre.x - radius), ClampToInt(centre.y - radius), ClampToInt(centre.x + radius),
                        ClampToInt(centre.y + radius));
        }
    }
    if (!spokes)
        return;
    // The spokes go to the device in batches of one call each, so that a wide pen paints the
    // pixels a batch shares once; a batch is small beside the rim, which may hold millions.
    constexpr size_t kBatch = 65536;
    std::vector<POINT> ends;
    ends.reserve(2 * std::min(n, kBatch));
    const std::vector<int> counts(std::min(n, kBatch), 2);
    for (size_t first = 0; first < n; first += kBatch) {
        ends.clear();
        for (size_t k = first; k < std::min(n, first + kBatch); ++k) {
            ends.push_back(centre);
            ends.push_back(rim[k]);
        }
        dc->PolyPolyline(ends.data(), counts.data(), static_cast<int>(ends.size() / 2));
    }
}

void GVGraphDisplay::PlaceRimLabels(GVGraphLabelBlock& block, const std::vector<POINT>& rim,
                                    const std::vector<double>& angles)
{
    for (size_t i = 0; i < rim.size() && i < angles.size(); ++i) {
        GVGraphLabel* label = block.GetLabel(static_cast<int>(i));
        if (label == nullptr)
            continue;
        double a = angles[i];
        if (a < 0.0)
            a += netglass::kTwoPi;
        const double degrees = a * netglass::kRadiansToDegrees;
        // One anchor per octant, so each label stands clear of the rim on its own side.
        label->m_anchor = std::clamp(TruncToInt(degrees / 45.0), 0, 7);
        label->m_devicePos = rim[i];
        label->m_x = rim[i].x;
        label->m_y = rim[i].y;
        label->SetOffsetAngle(degrees);
    }
}

void GVGraphDisplay::DrawRadiusScale(GVGDecimalScale& scale, POINT centre, double radius, const CScale& range)
{
    SetScaleText(scale);
    scale.SetPositionList(&m_yTicks);
    scale.SetStorePositions(TRUE);
    scale.SetStart(centre.x, centre.y);
    scale.SetEnd(centre.x, ClampToInt(centre.y - static_cast<long long>(netglass::RoundToInt(radius))));
    scale.SetMaximum(range.m_max);
    scale.SetMinimum(range.m_min);
    scale.SetFromMinimum();
    scale.SetFormat(" %g ");
    const auto measuring = GVGComponentDraw::Measuring(scale, m_dc, m_window);
    // The labels stand that far left of the radius.
    scale.m_horzMargin = GetElementSize() * kScaleMargin;
    scale.ShowLabels(TRUE);
    scale.CreateLabels();
    scale.Draw(m_dc, m_window);
}

void GVGraphDisplay::FillRadialArea(POINT centre, const RadialCorners& corners, GVGraphStyle* style, bool outline)
{
    std::vector<POINT> points;
    const bool whole = std::all_of(corners.begin(), corners.end(), [](const auto& c) { return c.has_value(); });
    if (whole) {
        for (const auto& c : corners)
            points.push_back(*c);
        FillPolygon(points.data(), static_cast<int>(points.size()), style, GVFill::kOwn);
        if (outline)
            OutlinePolygon(points.data(), static_cast<int>(points.size()), style, GVOutline::kOwn);
        return;
    }
    // A corner without a value has no place on its spoke: the sectors beside it stay open,
    // and each run of neighbouring corners is its own area, closed through the centre.
    const auto flush = [&] {
        if (points.size() >= 2) {
            points.insert(points.begin(), centre);
            points.push_back(centre);
            FillPolygon(points.data(), static_cast<int>(points.size()), style, GVFill::kOwn);
            if (outline)
                OutlinePolygon(points.data(), static_cast<int>(points.size()), style, GVOutline::kOwn);
        }
        points.clear();
    };
    for (const auto& c : corners) {
        if (c.has_value())
            points.push_back(*c);
        else
            flush();
    }
    flush();
}

void GVGraphDisplay::TraceRadialCorners(const RadialCorners& corners, const std::vector<GVGraphStyle*>& styles)
{
    const size_t last = corners.size() - 1;  // the first corner again
    for (size_t s = 0; s < corners.size() && s < styles.size(); ++s) {
        GVGraphStyle* style = styles[s];
        if (style == nullptr || !corners[s].has_value())
            continue;
        const GVShape code = style->ShapeCode();
        if (code == GVShape::kNone)
            continue;
        const POINT p = *corners[s];
        if (code != GVShape::kTaggedLine && s < last)
            DrawWiget(p.x, p.y, style, nullptr);
        if (code != GVShape::kEndWiget && s > 0 && corners[s - 1].has_value()) {
            const POINT q = *corners[s - 1];
            DrawLineSegment(q.x, q.y, p.x, p.y, style, m_colorIndex, DataLineKind(style->LineKind()), nullptr);
        }
    }
}

GVGraphDisplay::RadialOutline::RadialOutline(int spokes, int begin, int end)
    : m_begin(std::clamp(begin, 0, std::max(spokes, 0))), m_end(std::clamp(end, m_begin, std::max(spokes, 0))),
      m_lead(m_begin > 0 ? 1 : 0)
{
    const size_t drawn = static_cast<size_t>(m_end - m_begin);
    const size_t size = static_cast<size_t>(m_lead) + drawn + (m_end < spokes ? 1 : 0) + 1;
    corners.resize(size);
    styles.resize(size);
}

void GVGraphDisplay::RadialOutline::Close()
{
    // The outline closes on the first spoke's corner, an empty one when it has no item.
    corners.back() = m_lead == 0 ? corners.front() : std::nullopt;
    styles.back() = m_lead == 0 ? styles.front() : nullptr;
}

// --- web chart ---------------------------------------------------------------------------------

void GVGraphDisplay::DrawWebAxes()
{
    const Disc disc(m_dataArea);
    if (disc.Radius() < 1.0 || m_indexCount < 3)
        return;
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    RECT shown{};
    dc->GetClipBox(&shown);
    bool whole = true;
    // A wide pen reaches past the box the spokes cross.
    const double margin = std::clamp(m_style.m_lineWidth, 0, 1 << 16) + 1.0;
    const std::vector<POINT> rim = WebRim(disc, m_indexCount, disc.Radius(), shown, margin, whole);
    DrawRadialAxes(disc.Centre(), rim, whole);
}

void GVGraphDisplay::DrawWebScales()
{
    const Disc disc(m_dataArea);
    if (!ValueFrame::HasWidth(m_yValueRange, IsYLog()) || !DrawsScales() || disc.LabelRadius() < 1.0)
        return;
    PrepareRadialScales();
    const auto rimLabels = GVGComponentDraw::Measuring(*m_pXScale, m_dc, m_window);
    const auto radiusScale = GVGComponentDraw::Measuring(*m_pYScale, m_dc, m_window);
    // A spoke past the chart's last index has an empty label, which the block leaves out: the
    // labels stop at the last index the chart has (and at one per pixel of the rim).
    const int n = std::min(ExistingIndices().end, RowLabelCount(m_indexCount));
    const std::vector<double> angles = WebAngles(n, m_indexCount);

    if (!HasFlag(GVGRAPH_FLAG_NO_X_SCALE)) {
        GVGraphLabelBlock& labels = *m_pXScale;
        labels.SetStorePositions(FALSE);
        SetScaleText(labels);
        labels.ShowLabels(TRUE);
        const int id = GetDefaultAnnotationId();
        for (int i = 0; i < n; ++i) {
            // A block made afresh has no labels yet: they are made from the data whatever
            // the modified mark says.
            if ((m_modified || labels.GetLabel(i) == nullptr) && m_graph != nullptr)
                labels.SetLabelText(m_graph->GetData(m_resolvedFirstIndex + i, 0)->GetAnnotation(id), i, id);
        }
        while (labels.GetLabelCount() > n)
            labels.DeleteLastLabel();
        PlaceRimLabels(labels, Rim(disc, angles, disc.LabelRadius()), angles);
        labels.Draw(m_dc, m_window);
    }
    GVGDecimalScale* values = AsScale(m_pYScale.get());
    if (!HasFlag(GVGRAPH_FLAG_NO_Y_SCALE) && values != nullptr)
        DrawRadiusScale(*values, disc.Centre(), disc.Radius(), m_yValueRange);
}

void GVGraphDisplay::DrawWeb()
{
    if (DrawsNothing())
        return;
    const Disc disc(m_dataArea);
    if (disc.Radius() < 1.0)
        return;
    const int spokes = m_indexCount;
    if (spokes < 3)
        ThrowGraphException(kTooFewGroupsOrIndices);
    const ValueFrame radii = ValueFrame::Along(disc.Radius(), m_yValueRange.m_min, m_ySpan, HasFlag(GVGRAPH_FLAG_LOG));
    const bool area = GetGraphStyleCode() == GVGRAPH_STYLE_AREA_WEB;
    const WindowSpan groups = ExistingGroups();
    const int firstItem = ExistingIndices().begin;

    for (int j = groups.begin; j < groups.end; ++j) {
        const int group = m_resolvedFirstGroup + j;
        const int n = WindowItems(VisibleItemCount(group));
        if (n == 0)
            continue;
        m_colorIndex = group;
        RadialOutline outline(spokes, firstItem, n);
        for (int s = outline.Begin(); s < outline.End(); ++s) {
            GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + s, group);
            outline.Style(s) = item->GetStyle();
            if (item->IsNull())
                continue;
            std::optional<POINT>& corner = outline.Corner(s);
            corner = disc.Corner(WebAngle(s, spokes), radii.Above(item->GetValue(FALSE)) * radii.scale);
            if (corner.has_value())
                m_graph->AddFeedbackPoint(corner->x, corner->y, group, m_resolvedFirstIndex + s);
        }
        outline.Close();
        if (area)
            FillRadialArea(disc.Centre(), outline.corners, m_graph->GetGroup(group, FALSE)->GetStyle(), true);
        else
            TraceRadialCorners(outline.corners, outline.styles);
    }
}

// --- polar chart -------------------------------------------------------------------------------

void GVGraphDisplay::ComputePolarRange()
{
    m_yValueRange = CScale();
    if (TakeFixedYRange() || m_graph == nullptr)
        return;
    const WindowSpan groups = ExistingGroups();
    const int firstItem = ExistingIndices().begin;
    for (int g = std::max(groups.begin, 1) | 1; g < groups.end; g += 2) {
        const int group = m_resolvedFirstGroup + g;
        const int n = WindowItems(VisibleItemCount(group));
        for (int i = firstItem; i < n; ++i) {
            GVGraphData* item = m_graph->GetData(m_resolvedFirstIndex + i, group);
            // A radius without a value draws no point, so the value it still holds (its last,
            // or 0) must not stretch the rings either.
            if (!item->IsNull())
                m_yValueRange.Update(item->GetValue(FALSE));
        }
    }
    if (HasFlag(GVGRAPH_FLAG_USER_LIMITS))
        ApplyUserLimits(&m_yValueRange, m_yMinimum, m_yMaximum);
}

void GVGraphDisplay::DrawPolarAxes()
{
    const Disc disc(m_dataArea);
    if (disc.Radius() < 1.0)
        return;
    DrawRadialAxes(disc.Centre(), Rim(disc, PolarAngles(), disc.Radius()));
}

void GVGraphDisplay::DrawPolarScales()
{
    const Disc disc(m_dataArea);
    if (!ValueFrame::HasWidth(m_yDisplayRange, IsYLog()) || !DrawsScales() || disc.LabelRadius() < 1.0)
        return;
    PrepareRadialScales();
    const auto rimLabels = GVGComponentDraw::Measuring(*m_pXScale, m_dc, m_window);
    const auto radiusScale = GVGComponentDraw::Measuring(*m_pYScale, m_dc, m_window);
    GVGraphLabelBlock& labels = *m_pXScale;
    labels.SetStorePositions(FALSE);
    SetScaleText(labels);
    labels.ShowLabels(TRUE);
    if (!HasFlag(GVGRAPH_FLAG_NO_X_SCALE)) {
        for (int i = 0; i < kPolarSpokes; ++i) {
            // Texts are written when the display changed and kept otherwise; a block that
            // lacks a label (made afresh, or handed in short) gets it.
            if (m_modified || labels.GetLabel(i) == nullptr) {
                char text[32];
                std::snprintf(text, sizeof text, "%3.2f", i * 22.5);
                labels.SetLabelText(text, i, 1);
            }
        }
        const std::vector<double> angles = PolarAngles();
        PlaceRimLabels(labels, Rim(disc, angles, disc.LabelRadius()), angles);
        labels.Draw(m_dc, m_window);
    }
    GVGDecimalScale* values = AsScale(m_pYScale.get());
    if (!HasFlag(GVGRAPH_FLAG_NO_Y_SCALE) && values != nullptr)
        DrawRadiusScale(*values, disc.Centre(), disc.Radius(), m_yDisplayRange);
}

void GVGraphDisplay::DrawPolar()
{
    if (DrawsNothing(m_yDisplayRange))
        return;
    if (m_groupCount % 2 != 0)
        ThrowGraphException(kTooFewGroupsOrIndices);
    const Disc disc(m_dataArea);
    if (disc.Radius() < 1.0)
        return;
    const ValueFrame radii = ValueFrame::Along(disc.Radius(), m_yDisplayRange.m_min, m_ySpan,
                                               HasFlag(GVGRAPH_FLAG_LOG));
    const bool area = GetGraphStyleCode() == GVGRAPH_STYLE_POLAR_AREA;
    const int firstItem = ExistingIndices().begin;

    // The pairs are fetched in order: the first group the chart lacks fails the draw, the
    // curves before it drawn.
    for (int p = 0; p + 1 < m_groupCount; p += 2) {
        const int angleGroup = m_resolvedFirstGroup + p;
        const int radiusGroup = angleGroup + 1;
        RequireGroup(angleGroup);
        RequireGroup(radiusGroup);
        // A pair with a hidden group is left out, not reported as a group the chart lacks.
        const int n = WindowItems(VisibleItemCount(angleGroup));
        if (n == 0 || IsGroupHidden(radiusGroup))
            continue;
        m_colorIndex = p / 2;
        RadialOutline outline(m_indexCount, firstItem, n);
        for (int s = outline.Begin(); s < outline.End(); ++s) {
            const int index = m_resolvedFirstIndex + s;
            GVGraphData* angle = m_graph->GetData(index, angleGroup);
            GVGraphData* radius = m_graph->GetData(index, radiusGroup);
            outline.Style(s) = angle->GetStyle();
            if (angle->IsNull() || radius->IsNull())
                continue;
            const double t = angle->GetValue(FALSE) * netglass::kDegreesToRadians - kHalfPi;
            std::optional<POINT>& corner = outline.Corner(s);
            corner = disc.Corner(t, radii.Above(radius->GetValue(FALSE)) * radii.scale);
            if (corner.has_value())
                m_graph->AddFeedbackPoint(corner->x, corner->y, angleGroup, index);
        }
        outline.Close();
        if (area)
            FillRadialArea(disc.Centre(), outline.corners, m_graph->GetGroup(angleGroup, FALSE)->GetStyle(), false);
        TraceRadialCorners(outline.corners, outline.styles);
    }
}
