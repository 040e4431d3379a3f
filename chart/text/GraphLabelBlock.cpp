#include "chart/text/GraphLabelBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "chart/components/ClipGuard.h"
#include "chart/components/ComponentDraw.h"
#include "chart/components/DCSelection.h"
#include "chart/data/ArchiveOwnership.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphException.h"
#include "chart/data/OwnedAppend.h"
#include "chart/data/TemplateText.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

IMPLEMENT_SERIAL(GVGraphLabelBlock, GVGraphLabel, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kLabelBlockKind = 53532;
constexpr int kMoveTries = 10;
constexpr int kMarkerPenWidth = 3;
constexpr int kMarkerRadius = 4;

void DeletePoints(CPtrList& list)
{
    while (!list.IsEmpty())
        delete static_cast<POINT*>(list.RemoveHead());
}

using netglass::SatAdd;

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A region holding nothing; null when the region could not be made.
bool MakeEmpty(CRgn& region) { return region.CreateRectRgn(0, 0, 0, 0) != FALSE; }

}  // namespace

GVGraphLabelBlock::GVGraphLabelBlock()
{
    m_kindId = kLabelBlockKind;
    SetLabelStyle(GVLabelStyle::kHideOverlapping);
    m_inBlock = FALSE;
    m_ownStyle = TRUE;
}

GVGraphLabelBlock::~GVGraphLabelBlock()
{
    DeleteAllLabels();
    if (m_ownPositionList != nullptr)
        DeletePoints(*m_ownPositionList);
}

void GVGraphLabelBlock::Serialize(CArchive& ar)
{
    GVGraphLabel::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_labels.GetCount()));
        for (POSITION pos = m_labels.GetHeadPosition(); pos != nullptr;)
            ar << m_labels.GetNext(pos);
        ar << m_reserved << m_avoidOverlap << m_storePositions;
        return;
    }
    ArchiveOwnership ownership(ar);
    DeleteAllLabels();
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
        GVGraphLabel* label = nullptr;
        ar >> label;  // only labels are accepted; anything else throws
        if (label == nullptr)
            continue;
        ownership.Adopt(label);
        AppendOwned(m_labels, std::unique_ptr<GVGraphLabel>(label));
        label->m_owner = this;
        label->m_pBlock = this;
    }
    ar >> m_reserved >> m_avoidOverlap >> m_storePositions;
}

void GVGraphLabelBlock::SetGraph(GVGraph* graph)
{
    GVGraphLabel::SetGraph(graph);
    for (POSITION pos = m_labels.GetHeadPosition(); pos != nullptr;) {
        auto* label = static_cast<GVGraphLabel*>(m_labels.GetNext(pos));
        label->SetGraph(graph);
        label->m_pBlock = this;
    }
}

// --- the labels ----------------------------------------------------------------------------

void GVGraphLabelBlock::ResetCursor()
{
    m_cursorNode = nullptr;
    m_cursorIndex = 0;
}

void GVGraphLabelBlock::DeleteLastLabel()
{
    if (m_labels.IsEmpty())
        return;
    ResetCursor();
    delete m_labels.RemoveTail();
}

void GVGraphLabelBlock::DeleteAllLabels()
{
    ResetCursor();
    while (!m_labels.IsEmpty())
        delete m_labels.RemoveHead();
}

GVGraphLabel* GVGraphLabelBlock::GetLabel(int index)
{
    const int count = GetLabelCount();
    if (count == 0)
        return nullptr;
    if (index == -1)
        return static_cast<GVGraphLabel*>(m_labels.GetHead());
    if (index == -2)
        return static_cast<GVGraphLabel*>(m_labels.GetTail());
    if (index < 0 || index >= count)
        return nullptr;
    if (m_cursorNode == nullptr || m_cursorIndex < 0 || m_cursorIndex >= count) {
        m_cursorNode = m_labels.GetHeadPosition();
        m_cursorIndex = 0;
    }
    POSITION node = m_cursorNode;
    int at = m_cursorIndex;
    if (index == 0) {
        node = m_labels.GetHeadPosition();
        at = 0;
    } else if (index > at && index - at >= count - at - 1) {
        node = m_labels.GetTailPosition();
        at = count - 1;
    } else if (index < at && at - index >= index) {
        node = m_labels.GetHeadPosition();
        at = 0;
    }
    // Walk from the nearer end or the cursor; neighbours of the cursor are one step away.
    while (at < index) {
        m_labels.GetNext(node);
        ++at;
    }
    while (at > index) {
        m_labels.GetPrev(node);
        --at;
    }
    m_cursorNode = node;
    m_cursorIndex = index;
    return static_cast<GVGraphLabel*>(m_labels.GetAt(node));
}

void GVGraphLabelBlock::Adopt(GVGraphLabel* label, BOOL ownStyle)
{
    label->m_owner = this;
    label->m_inBlock = TRUE;
    label->m_ownStyle = ownStyle;
    label->m_pBlock = this;
    label->SetGraph(m_graph);
}

POSITION GVGraphLabelBlock::AddLabelText(LPCSTR text)
{
    auto label = std::make_unique<GVGraphLabel>();
    GVGraphLabel* added = label.get();
    const POSITION pos = AppendOwned(m_labels, std::move(label));
    Adopt(added, FALSE);
    added->SetAnnotationText(text);
    return pos;
}

POSITION GVGraphLabelBlock::AddLabel(GVGraphLabel* label, BOOL ownStyle)
{
    // One owner per label, as for every component.
    if (label == nullptr || label == this || !label->IsFreeFor(this, m_labels))
        return nullptr;
    const POSITION pos = m_labels.AddTail(label);
    Adopt(label, ownStyle);
    return pos;
}

void GVGraphLabelBlock::SetLabelText(LPCSTR text, int index, int id)
{
    if (index < GetLabelCount()) {
        if (GVGraphLabel* label = GetLabel(index))
            label->AddAnnotation(id, text);
        return;
    }
    while (GetLabelCount() < index) {
        auto label = std::make_unique<GVGraphLabel>();
        if (AddLabel(label.get(), FALSE) != nullptr)
            label.release();
    }
    AddLabelText(text);
}

void GVGraphLabelBlock::SetLabelAnchor(int code)
{
    for (POSITION pos = m_labels.GetHeadPosition(); pos != nullptr;)
        static_cast<GVGraphLabel*>(m_labels.GetNext(pos))->m_anchor = code;
}

void GVGraphLabelBlock::SetLabelAngle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (!std::isfinite(a))
        a = 0.0;
    // A negative angle turns the other way: -90 is the quarter turn of 270.
    if (a < 0.0)
        a += 360.0;
    if (std::fabs(a - 360.0) < 0.2)
        a = 0.0;
    const bool free = std::fabs(std::fmod(a, 90.0)) >= 2.0;
    const int quadrant = std::clamp(netglass::TruncToInt((std::fabs(a) + 2.0) / 90.0), 0, 3);
    for (POSITION pos = m_labels.GetHeadPosition(); pos != nullptr;) {
        auto* label = static_cast<GVGraphLabel*>(m_labels.GetNext(pos));
        if (free) {
            label->GetStyle()->m_rotation = a;
            label->SetRotationQuadrant(4);
            label->m_fontChanged = TRUE;
        } else {
            label->SetRotationQuadrant(quadrant);
        }
    }
    m_fontChanged = TRUE;
}

void GVGraphLabelBlock::SpaceLabels(int x1, int y1, int x2, int y2)
{
    const int n = GetLabelCount();
    if (n == 0)
        return;
    const double divisor = n > 1 ? n - 1 : 1;
    const double stepX = (static_cast<double>(x2) - x1) / divisor;
    const double stepY = (static_cast<double>(y2) - y1) / divisor;
    int i = n > 1 ? 0 : 1;
    for (POSITION pos = m_labels.GetHeadPosition(); pos != nullptr; ++i) {
        auto* label = static_cast<GVGraphLabel*>(m_labels.GetNext(pos));
        const POINT p{SatAdd(x1, netglass::TruncToInt(i * stepX)), SatAdd(y1, netglass::TruncToInt(i * stepY))};
        label->m_devicePos = p;
        label->m_x = p.x;
        label->m_y = p.y;
    }
    RefreshLabelPositions();
}

void GVGraphLabelBlock::SetMoveFactors(double fx, double fy)
{
    for (POSITION pos = m_labels.GetHeadPosition(); pos != nullptr;) {
        auto* label = static_cast<GVGraphLabel*>(m_labels.GetNext(pos));
        label->m_dirCos = fx;
        label->m_dirSin = fy;
        label->m_rightAngle = FALSE;
    }
}

// --- positions -----------------------------------------------------------------------------

void GVGraphLabelBlock::SetPositionList(CPtrList* list)
{
    m_positionList = list;
    m_ownsPositionList = list != nullptr && list == m_ownPositionList.get();
}

void GVGraphLabelBlock::StoreLabelPositions(int dx, int dy)
{
    if (!m_storePositions)
        return;
    if (m_positionList == nullptr) {
        if (m_ownPositionList == nullptr)
            m_ownPositionList = std::make_unique<CPtrList>(10);
        m_positionList = m_ownPositionList.get();
        m_ownsPositionList = TRUE;
    }
    DeletePoints(*m_positionList);
    for (POSITION pos = m_labels.GetHeadPosition(); pos != nullptr;) {
        auto* label = static_cast<GVGraphLabel*>(m_labels.GetNext(pos));
        POINT p{0, 0};
        label->GetDevicePosition(&p);
        AppendOwned(*m_positionList, std::make_unique<POINT>(POINT{SatAdd(p.x, dx), SatAdd(p.y, dy)}));
    }
}

// --- drawing -------------------------------------------------------------------------------

bool GVGraphLabelBlock::PlaceClear(GVGraphLabel* label, CRgn& covered, bool move, const RECT* device)
{
    // The frame where it stands now, made afresh after each move: a region cut to the device
    // and then moved would lack the part that the move brings into the device.
    const auto frameRegion = [label, device](CRgn& region) {
        const int n = label->GetFramePointCount();
        const POINT* frame = label->GetFramePoints();
        return n > 0 && (device != nullptr ? region.CreatePolygonRgn(frame, n, ALTERNATE, *device)
                                           : region.CreatePolygonRgn(frame, n, ALTERNATE));
    };
    CRgn region;
    if (!frameRegion(region))
        return !move;  // a region that cannot be made counts as an overlap
    // Every move takes the frame at least one pixel further along its direction, so it is
    // clear of the covered area after at most that area's size plus its own in steps.
    RECT coveredBox{0, 0, 0, 0};
    RECT frameBox{0, 0, 0, 0};
    covered.GetRgnBox(&coveredBox);
    GetPointsBounds(&frameBox, label->GetFramePoints(), label->GetFramePointCount());
    const std::int64_t bound = static_cast<std::int64_t>(coveredBox.right) - coveredBox.left + coveredBox.bottom -
                               coveredBox.top + frameBox.right - frameBox.left + frameBox.bottom - frameBox.top + 2;
    for (std::int64_t step = 0;; ++step) {
        CRgn overlap;
        const int kind = MakeEmpty(overlap) ? overlap.CombineRgn(&region, &covered, RGN_AND) : ERROR;
        if (kind == NULLREGION) {
            covered.CombineRgn(&covered, &region, RGN_OR);
            return true;
        }
        if (!move)
            return false;
        RECT box{0, 0, 0, 0};
        if (kind != ERROR)
            overlap.GetRgnBox(&box);
        const double w = static_cast<double>(netglass::RectWidth(box));
        const double h = static_cast<double>(netglass::RectHeight(box));
        int dx = 0;
        int dy = 0;
        for (int k = 1; k <= kMoveTries && dx == 0 && dy == 0; ++k) {
            dx = netglass::TruncToInt(w * label->m_dirCos * k);
            dy = netglass::TruncToInt(h * label->m_dirSin * k);
        }
        if ((dx == 0 && dy == 0) || step > bound)
            ThrowGraphException(GVGraphException::kLabelsLeaveNoArea);
        label->OffsetFramePolygon(dx, dy);
        label->m_devicePos = POINT{SatAdd(label->m_devicePos.x, dx), SatAdd(label->m_devicePos.y, dy)};
        label->m_x = label->m_devicePos.x;
        label->m_y = label->m_devicePos.y;
        region.DeleteObject();
        if (!frameRegion(region))
            return false;
    }
}

void GVGraphLabelBlock::DrawMoveMarker(POINT from, POINT to)
{
    CDC* dc = DrawingDC();
    if (dc == nullptr)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, kMarkerPenWidth, m_style.m_lineColor))
        return;
    GVGSelection select(dc);
    select.Pen(&pen);
    select.Rop2(R2_COPYPEN);
    dc->MoveTo(from.x, from.y);
    dc->LineTo(to.x, to.y);
    dc->Ellipse(to.x - kMarkerRadius, to.y - kMarkerRadius, to.x + kMarkerRadius, to.y + kMarkerRadius);
}

void GVGraphLabelBlock::DrawForeground()
{
    if (m_labels.IsEmpty())
        return;
    CDC* dc = DrawingDC();
    const BOOL printing = dc != nullptr && dc->IsPrinting();
    RefreshStaleFont(printing);
    CRgn covered;
    if (!MakeEmpty(covered))
        return;
    if (m_keepClearRegion != nullptr && m_keepClearRegion->GetSafeHandle() != nullptr)
        covered.CopyRgn(m_keepClearRegion.get());
    GVGClipGuard clip(m_graph);
    // Overlaps count only where the device shows them: a departure from the block's rule, by
    // which a label that overlaps any label placed before it is hidden or moved. Here a label
    // is tested against the parts of the labels before it that lie on the device, so two
    // labels that meet only beyond the device are both kept, and a label whose overlap lies
    // beyond the device is kept where the rule would hide or move it; the bounding rectangle
    // and the positions still follow the whole frames. The rule in full costs work beyond what
    // any device shows: a scale along an area far larger than the device has thousands of
    // labels beyond it, each tested against all that came before, so that the test cost the
    // square of their count. The labels kept beyond the device are drawn, but cost no glyphs:
    // the device renders only those that can show.
    std::optional<RECT> device;
    if (dc != nullptr) {
        dc->SelectClipRgn(nullptr);
        device.emplace();
        dc->GetClipBox(&*device);
    }
    m_boundingRect = RECT{0, 0, 0, 0};
    const bool move = GetLabelStyle() == GVLabelStyle::kMoveOverlapping;

    for (POSITION pos = m_labels.GetHeadPosition(); pos != nullptr;) {
        auto* label = static_cast<GVGraphLabel*>(m_labels.GetNext(pos));
        label->m_fontFlags = m_fontFlags;
        // The label's draw state, until its own draw or a label left out ends it.
        const auto measuring = GVGComponentDraw::Measuring(*label, m_dc, m_window);
        if (label->GetCurrentText().IsEmpty())
            continue;
        POINT origin{0, 0};
        label->GetDevicePosition(&origin);
        label->GetFramePolygon(nullptr, 5);
        if (m_avoidOverlap && !PlaceClear(label, covered, move, device ? &*device : nullptr))
            continue;
        const int n = label->GetFramePointCount();
        if (n > 0) {
            const POINT* points = label->GetFramePoints();
            double minX = points[0].x;
            double maxX = minX;
            double minY = points[0].y;
            double maxY = minY;
            for (int i = 1; i < n; ++i) {
                minX = std::min<double>(minX, points[i].x);
                maxX = std::max<double>(maxX, points[i].x);
                minY = std::min<double>(minY, points[i].y);
                maxY = std::max<double>(maxY, points[i].y);
            }
            if (!IsEmptyRect(m_boundingRect)) {
                minX = std::min<double>(minX, m_boundingRect.left);
                minY = std::min<double>(minY, m_boundingRect.top);
                maxX = std::max<double>(maxX, m_boundingRect.right);
                maxY = std::max<double>(maxY, m_boundingRect.bottom);
            }
            m_boundingRect = RECT{netglass::TruncToInt(minX), netglass::TruncToInt(minY), netglass::TruncToInt(maxX),
                                  netglass::TruncToInt(maxY)};
        }
        label->m_drawEnabled = m_drawEnabled;
        if (m_style.HasOption(GVLabelBlockOption::kMarkers))
            DrawMoveMarker(label->m_devicePos, origin);
        label->Draw(m_dc, m_window);
    }
    m_modified = FALSE;
}

void GVGraphLabelBlock::WriteKeyword(CFile* file) { WriteTemplateText(file, "labelblock "); }

void GVGraphLabelBlock::WriteExtraParameters(CFile* file)
{
    GVGraphLabel::WriteExtraParameters(file);
    for (POSITION pos = m_labels.GetHeadPosition(); pos != nullptr;)
        static_cast<GVGraphLabel*>(m_labels.GetNext(pos))->WriteTemplate(file);
    WriteTemplateText(file, "endblock");
}
