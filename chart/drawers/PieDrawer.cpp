// The pie: one slice per item with a value, its angle in proportion to the value, laid end to
// end clockwise from 3 o'clock around an ellipse in the data area; tilted with a side wall for
// the 3D pie; and a label beside every slice.
//
// Geometry (device pixels, y down, so angles grow clockwise on the screen):
//   R  = 0.3 x the smaller side of the data area (horizontal semi-axis)
//   ry = sin(tilt) x R (vertical semi-axis; R for the flat pie)
//   th = cos(tilt) x depth (height of the side wall; 0 for the flat pie)
//   centre: the middle of the data area, raised by th / 2 so that pie and wall sit centred.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "chart/components/ClipGuard.h"
#include "chart/components/ComponentDraw.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"
#include "chart/text/GraphLabel.h"
#include "chart/text/GraphLabelBlock.h"
#include "core/Numeric.h"
#include "gdi/Angles.h"
#include "gdi/DC.h"
#include "gdi/Rgn.h"

namespace {

constexpr double kArcStep = 0.08726646111111111;  // 5 degrees
constexpr double kFlatEnough = 0.0001;
constexpr int kLabelClearance = 10;

using netglass::kDegreesToRadians;
using netglass::kRadiansToDegrees;
using netglass::TruncToInt;

// The explosion of a slice by its item's highlight code: how far (as a share of the radii)
// it moves out, and whether it is exploded at all (an unknown code is, by nothing).
struct Explosion {
    bool exploded;
    double share;
};

Explosion ExplosionOf(GVGraphData* item)
{
    using H = GVHighlight;
    switch (item->GetStyle()->HighlightCode()) {
    case H::kNone: return {false, 0.0};
    case H::kPulled:
    case H::kMarked: return {true, 0.1};
    case H::kNudged: return {true, 0.05};
    case H::kPulledFar: return {true, 0.2};
    default: return {true, 0.0};
    }
}

// How far a pie label stands out by its item's highlight code, as a share of the radii.
double LabelDistance(GVGraphData* item)
{
    using H = GVHighlight;
    switch (item->GetStyle()->HighlightCode()) {
    case H::kPulled:
    case H::kMarked: return 1.2;
    case H::kNudged: return 1.15;
    case H::kPulledFar: return 1.3;
    default: return 1.1;
    }
}

}  // namespace

// One slice: its item, where it stands and its angles.
struct GVGraphDisplay::PieSlice {
    int index;
    int group;
    GVGraphData* item;
    double start;
    double angle;
    double Middle() const { return start + angle * 0.5; }
};

struct GVGraphDisplay::PieFrame {
    double R = 0.0;
    double ry = 0.0;
    double th = 0.0;
    int cx = 0;
    int cy = 0;

    POINT At(double theta) const
    {
        return POINT{TruncToInt(cx + std::cos(theta) * R), TruncToInt(cy + std::sin(theta) * ry)};
    }
    POINT Lowered(POINT p) const { return POINT{p.x, TruncToInt(p.y + th)}; }
    bool Is3D() const { return R - ry >= kFlatEnough; }
    // The arc of a slice from its end back towards its start in 5-degree steps (the start
    // itself left out); with frontOnly, only the points on the front half of the ellipse.
    std::vector<POINT> Arc(double start, double angle, bool frontOnly) const
    {
        std::vector<POINT> points;
        points.reserve(static_cast<size_t>(angle / kArcStep) + 2);
        for (double remaining = angle; remaining > 0.0; remaining = remaining > kArcStep ? remaining - kArcStep : 0.0) {
            const double e = start + remaining;
            if (!frontOnly || std::sin(e) >= 0.0)
                points.push_back(At(e));
        }
        return points;
    }
};

GVGraphDisplay::PieFrame GVGraphDisplay::MakePieFrame()
{
    const RECT& a = m_dataArea;
    const long long width = netglass::RectWidth(a);
    const long long height = netglass::RectHeight(a);
    PieFrame f;
    f.R = 0.3 * static_cast<double>(std::min(width, height));
    f.ry = f.R;
    if (GetGraphStyleCode() == GVGRAPH_STYLE_PIE_3D) {
        const double tilt = m_style.m_viewAngle * kDegreesToRadians;
        f.ry = std::sin(tilt) * f.R;
        const double depth = HasFlag(GVGRAPH_FLAG_USER_SIZES) ? m_style.m_sizeY : f.ry * 0.5;
        // A side wall taller than the data area would push the pie out of it: the wall keeps
        // within the area's height (a user depth can be any number).
        const double most = static_cast<double>(std::max(height, 0LL));
        f.th = std::clamp(std::cos(tilt) * depth, -most, most);
    }
    f.cx = netglass::ClampToInt(a.left + width / 2);
    f.cy = TruncToInt(static_cast<double>(a.top + height / 2) - f.th * 0.5);
    return f;
}

bool GVGraphDisplay::PieGivesWay() const { return m_yValueRange.m_min < 0.0; }

std::vector<GVGraphDisplay::PieSlice> GVGraphDisplay::CollectPieSlices(double* total)
{
    std::vector<PieSlice> slices;
    *total = 0.0;
    // A value below zero has no slice: under a fixed range the pie does not give way to bars,
    // and such a value would otherwise take its share out of the others' turn. A 0 keeps its
    // slice of no angle; a value that is not finite has no share at all.
    VisitWindowValues([&](int index, int group, GVGraphData* item) {
        const double v = item->GetValue(FALSE);
        if (!(v >= 0.0) || !std::isfinite(v))
            return;
        slices.push_back({index, group, item, 0.0, 0.0});
        *total += v;
    });
    if (!(*total > GVGRAPH_MIN_SPAN))
        return slices;
    double a0 = 0.0;
    for (PieSlice& s : slices) {
        // A slice never runs more than once around: values below zero kept by user limits
        // could otherwise make one slice many turns long.
        s.angle = std::clamp(s.item->GetValue(FALSE) * (netglass::kTwoPi / *total), 0.0, netglass::kTwoPi);
        s.start = a0;
        a0 += s.angle;
    }
    return slices;
}

void GVGraphDisplay::DrawPie()
{
    if (PieGivesWay()) {
        // A pie cannot show values below zero: from now on the display is a bar chart on
        // classic axes, its scales made anew on the next draw.
        FallBackToBars();
        return;
    }
    double total = 0.0;
    const std::vector<PieSlice> slices = CollectPieSlices(&total);
    if (!(total > GVGRAPH_MIN_SPAN)) {
        DrawNone();
        return;
    }
    const PieFrame f = MakePieFrame();
    if (f.Is3D()) {
        DrawPieWalls(f, slices);
        DrawPieRims(f, slices);
    }
    const bool single = static_cast<long long>(m_groupCount) * m_indexCount == 1;
    DrawPieFaces(f, slices, single);
}

POINT GVGraphDisplay::SliceShift(const PieFrame& f, const PieSlice& s)
{
    const Explosion e = ExplosionOf(s.item);
    if (!e.exploded)
        return POINT{0, 0};
    const double m = s.Middle();
    return POINT{TruncToInt(std::cos(m) * f.R * e.share), TruncToInt(std::sin(m) * f.ry * e.share)};
}

void GVGraphDisplay::DrawPieWalls(const PieFrame& f, const std::vector<PieSlice>& slices)
{
    // The radial walls, one at each slice's start, drawn from the back (top of the screen)
    // to the front; equal heights keep the slices' order.
    struct Wall {
        POINT at;
        int slice;
    };
    std::vector<Wall> walls;
    walls.reserve(slices.size());
    for (size_t k = 0; k < slices.size(); ++k)
        walls.push_back({f.At(slices[k].start), static_cast<int>(k)});
    std::stable_sort(walls.begin(), walls.end(), [](const Wall& a, const Wall& b) { return a.at.y < b.at.y; });

    const POINT centre{f.cx, f.cy};
    const POINT low = f.Lowered(centre);
    const int n = static_cast<int>(slices.size());
    for (const Wall& w : walls) {
        // A wall left of the centre shows the side of the slice that starts there, one right
        // of it the side of the slice that ends there.
        const int owner = w.at.x <= f.cx ? w.slice : (w.slice + n - 1) % n;
        const PieSlice& s = slices[static_cast<size_t>(owner)];
        m_colorIndex = owner;
        POINT polygon[5] = {centre, w.at, f.Lowered(w.at), low, centre};
        const POINT shift = SliceShift(f, s);
        OffsetPoints(polygon, 5, shift.x, shift.y);
        FillPolygon(polygon, 5, s.item->GetStyle(), GVFill::kOwn);
        OutlinePolygon(polygon, 5, s.item->GetStyle(), GVOutline::kOwn);
    }
}

void GVGraphDisplay::DrawPieRims(const PieFrame& f, const std::vector<PieSlice>& slices)
{
    struct Rim {
        POINT middle;
        int slice;
    };
    std::vector<Rim> rims;
    rims.reserve(slices.size());
    for (size_t k = 0; k < slices.size(); ++k)
        rims.push_back({f.At(slices[k].Middle()), static_cast<int>(k)});
    std::stable_sort(rims.begin(), rims.end(), [](const Rim& a, const Rim& b) { return a.middle.y < b.middle.y; });

    std::vector<POINT> polygon;
    for (const Rim& r : rims) {
        const PieSlice& s = slices[static_cast<size_t>(r.slice)];
        if (!(s.angle > 0.0))
            continue;
        std::vector<POINT> top = f.Arc(s.start, s.angle, true);
        if (top.empty())
            continue;
        top.push_back(f.At(s.start));
        polygon.assign(top.begin(), top.end());
        for (auto p = top.rbegin(); p != top.rend(); ++p)
            polygon.push_back(f.Lowered(*p));
        polygon.push_back(top.front());
        m_colorIndex = r.slice;
        GVGraphStyle* style = s.item->GetStyle();
        const POINT shift = SliceShift(f, s);
        const Explosion e = ExplosionOf(s.item);
        if (e.exploded) {
            // The cut face that the slice shows where it moved out of the pie.
            const double theta = shift.x > 0 ? s.start + s.angle : s.start;
            const POINT outer = f.At(theta);
            const POINT inner{TruncToInt(f.cx + std::cos(theta) * (f.R - f.R * e.share)),
                              TruncToInt(f.cy + std::sin(theta) * (f.ry - f.ry * e.share))};
            POINT gap[5] = {outer, inner, f.Lowered(inner), f.Lowered(outer), outer};
            OffsetPoints(gap, 5, shift.x, shift.y);
            m_graph->AddFeedbackPolygon(gap, 5, s.group, s.index);
            FillPolygon(gap, 5, style, GVFill::kOwn);
        }
        const int count = static_cast<int>(polygon.size());
        OffsetPoints(polygon.data(), count, shift.x, shift.y);
        FillPolygon(polygon.data(), count, style, GVFill::kOwn);
        OutlinePolygon(polygon.data(), count, style, GVOutline::kOwn);
        m_graph->AddFeedbackPolygon(polygon.data(), count, s.group, s.index);
    }
}

void GVGraphDisplay::DrawPieFaces(const PieFrame& f, const std::vector<PieSlice>& slices, bool single)
{
    const POINT centre{f.cx, f.cy};
    std::vector<POINT> polygon;
    for (size_t k = 0; k < slices.size(); ++k) {
        const PieSlice& s = slices[k];
        polygon.assign(1, centre);
        const std::vector<POINT> arc = f.Arc(s.start, s.angle, false);
        polygon.insert(polygon.end(), arc.begin(), arc.end());
        polygon.push_back(f.At(s.start));
        polygon.push_back(centre);
        if (single && !arc.empty()) {
            // A pie of one item is a whole ellipse, without a line from its centre.
            polygon.front() = arc.front();
            polygon.back() = arc.front();
        }
        m_colorIndex = static_cast<int>(k);
        const int count = static_cast<int>(polygon.size());
        const POINT shift = SliceShift(f, s);
        OffsetPoints(polygon.data(), count, shift.x, shift.y);
        m_graph->AddFeedbackPolygon(polygon.data(), count, s.group, s.index);
        FillPolygon(polygon.data(), count, s.item->GetStyle(), GVFill::kOwn);
        OutlinePolygon(polygon.data(), count, s.item->GetStyle(), GVOutline::kOwn);
    }
}

// --- the labels ----------------------------------------------------------------------------

namespace {

// The text of a slice's label by the label style of its item, as long as its annotation
// makes it.
CString SliceText(GVLabelStyle labelStyle, double v, double percent, const CString& annotation)
{
    using L = GVLabelStyle;
    const char* a = static_cast<LPCSTR>(annotation);
    CString text;
    switch (labelStyle) {
    case L::kNone: break;
    case L::kValue: text.Format("%f", v); break;
    case L::kShare: text.Format("%.2f%%", percent); break;
    case L::kAnnotation: text.Format("%s", a); break;
    case L::kAnnotationValue: text.Format("%s (%f)", a, v); break;
    case L::kAnnotationValueShare: text.Format("%s=%f (%.2f%%)", a, v, percent); break;
    case L::kAnnotationShare: text.Format("%s (%.2f%%)", a, percent); break;
    default: text.Format("%g (%.2f%%)", v, percent); break;
    }
    return text;
}

}  // namespace

void GVGraphDisplay::DrawPieLabels()
{
    // The pie gives way to bars in this draw: it has no slices to label.
    if (!DrawsScales() || PieGivesWay())
        return;
    double total = 0.0;
    const std::vector<PieSlice> slices = CollectPieSlices(&total);
    if (!(total > GVGRAPH_MIN_SPAN))
        return;
    GVGraphLabelBlock block;
    block.SetGraph(m_graph);
    block.m_drawEnabled = TRUE;
    const auto measuring = GVGComponentDraw::Measuring(block, m_dc, m_window);

    const PieFrame f = MakePieFrame();
    const bool tilted = GetGraphStyleCode() == GVGRAPH_STYLE_PIE_3D;
    auto clear = std::make_unique<CRgn>();
    const RECT around{TruncToInt(f.cx - f.R - kLabelClearance), TruncToInt(f.cy - f.ry - kLabelClearance),
                      TruncToInt(f.cx + f.R + kLabelClearance), TruncToInt(f.cy + f.ry + f.th + kLabelClearance)};
    // The labels are kept off the pie where they can be seen: on the device, which the block
    // draws on without a clip. A pie far larger than the device costs no more than the device.
    RECT device{0, 0, 0, 0};
    if (CDC* dc = DrawingDC()) {
        GVGClipGuard unclipped(m_graph);
        dc->SelectClipRgn(nullptr);
        dc->GetClipBox(&device);
    }
    // The clear zone reaches kLabelClearance past the rim, and a label stands a share of the
    // radius past it: on a small pie the zone covers the labels. Move mode moves them clear;
    // hide mode leaves out every label the zone covers, so a small pie in hide mode may show
    // none. The zone stays as it is for any size: the pie comes before its labels.
    if (clear->CreateEllipticRgnIndirect(&around, device))
        block.SetKeepClearRegion(std::move(clear));

    for (const PieSlice& s : slices) {
        const double v = s.item->GetValue(FALSE);
        const CString text = SliceText(s.item->GetStyle()->LabelStyle(), v, 100.0 / total * v,
                                       m_graph->GetItemAnnotation(s.group, s.index, 1));
        auto made = std::make_unique<GVGraphLabel>();
        GVGraphLabel* label = made.get();
        if (block.AddLabel(label, FALSE) == nullptr)
            continue;
        made.release();
        label->SetAnnotationText(text);
        const double distance = LabelDistance(s.item);
        const double m = s.Middle();
        int ly = TruncToInt(std::sin(m) * (distance * f.ry + 3.0) + f.cy);
        const int lx = TruncToInt(std::cos(m) * (distance * f.R + 3.0) + f.cx);
        // The labels of the front half stand below the pie's side wall.
        if (tilted && ly > f.cy)
            ly = TruncToInt(ly + f.th);
        label->SetX(lx);
        label->SetY(ly);
        label->m_devicePos = POINT{lx, ly};
        double degrees = m * kRadiansToDegrees;
        if (degrees < 0.0)
            degrees += 360.0;
        label->m_anchor = TruncToInt(degrees / 45.0) % 8;
        label->SetOffsetAngle(m * kRadiansToDegrees);
        label->m_fontFlags = m_fontFlags;
        label->m_alignment = m_alignment;
        label->SetFaceName(m_faceName);
        label->SetTextSize(GetTextHeight());
        label->SetTextColor(m_textColor);
    }
    // The labels share the block's style: it moves or hides the ones that would overlap.
    block.SetLabelStyle(HasFlag(GVGRAPH_FLAG_MOVE_X_LABELS) ? GVLabelStyle::kMoveOverlapping
                                                            : GVLabelStyle::kHideOverlapping);
    block.SetFontFlags(m_fontFlags);
    block.SetFaceName(m_faceName);
    block.SetTextSize(GetTextHeight());
    block.m_alignment = m_alignment;
    block.SetTextColor(m_textColor);
    block.m_drawEnabled = TRUE;
    block.Draw(m_dc, m_window);
}
