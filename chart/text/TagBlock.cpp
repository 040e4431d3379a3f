// Tags: small labels beside drawn data points showing the point's value, its annotation or
// both. A tag is drawn at once, left to the chart as a temporary component, or gathered in
// the chart's one shared tag block that keeps tags from overlapping, by the chart's tag mode.
//
// A tag item's style gives the tag's anchor (GVAnchor) and its text mode (the label style);
// the chart's own style the tag mode (GVTagMode).
#include "chart/components/ComponentDraw.h"
#include "chart/components/GraphComponent.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/text/GraphLabel.h"
#include "chart/text/GraphLabelBlock.h"
#include "core/Numeric.h"
#include "gdi/DC.h"

#include <memory>
#include <optional>

namespace {

constexpr const char* kTemporaryTagName = "_XC_TEMPORARY_TAG_OBJECT_";
constexpr const char* kTagBlockName = "_XC_TAG_BLOCK_";
constexpr int kTagOffset = 10;

struct Placement {
    int sx;  // offset direction in x: -1, 0 or 1 times dx
    int sy;
    double dirCos;
    double dirSin;
};

// Where the tag sits for each anchor code; codes without a name sit at the left.
Placement PlacementOf(int anchor)
{
    switch (anchor) {
    case GVAnchor::kTopLeft: return {-1, -1, -1, -1};
    case GVAnchor::kTopMiddle: return {0, -1, 0, -1};
    case GVAnchor::kTopRight: return {1, -1, 1, -1};
    case GVAnchor::kRightMiddle: return {1, 0, 1, 0};
    case GVAnchor::kBottomRight: return {1, 1, 1, 1};
    case GVAnchor::kBottomMiddle: return {0, 1, 0, 1};
    case GVAnchor::kBottomLeft: return {-1, 1, -1, 1};
    case GVAnchor::kCentre: return {0, 0, 1, -1};
    default: return {-1, 0, -1, 0};
    }
}

int Offset(int base, int sign, int amount)
{
    const long long v = static_cast<long long>(base) + static_cast<long long>(sign) * amount;
    return netglass::TruncToInt(static_cast<double>(v));
}

// The tag's text by its text mode, none for a mode that shows no text. The texts are
// arguments of fixed formats: nothing from the data is ever a format.
std::optional<CString> TagText(GVGraphData* tag, GVLabelStyle textMode, int annotationId)
{
    CString text;
    switch (textMode) {
    case GVLabelStyle::kValue: text.Format("%g", tag->GetValue(FALSE)); break;
    case GVLabelStyle::kAnnotation: text.Format("%s", static_cast<LPCSTR>(tag->GetAnnotation(annotationId))); break;
    case GVLabelStyle::kAnnotationValue:
        text.Format("%s (%g)", static_cast<LPCSTR>(tag->GetAnnotation(annotationId)), tag->GetValue(FALSE));
        break;
    default: return std::nullopt;
    }
    return text;
}

}  // namespace

void GVGraphComponent::TagLabelDeleter::operator()(GVGraphLabel* label) const { delete label; }

GVGraphLabel* GVGraphComponent::CreateLabel() { return new GVGraphLabel(); }

void GVGraphComponent::AddTagBlock(int x, int y, GVGraphData* tag)
{
    if (tag == nullptr || m_graph == nullptr || !IsDrawing())
        return;
    GVGraphStyle* tagStyle = tag->GetStyle();
    const GVLabelStyle textMode = tagStyle->LabelStyle();
    if (textMode == GVLabelStyle::kNone || textMode == GVLabelStyle::kDefault)
        return;
    if (m_tagLabel == nullptr)
        m_tagLabel.reset(CreateLabel());
    GVGraphLabel* label = m_tagLabel.get();
    int dx = kTagOffset;
    int dy = kTagOffset;
    if (m_dc != nullptr && m_dc->IsPrinting()) {
        dx = netglass::TruncToInt(GetScaleX(m_dc) * kTagOffset);
        dy = netglass::TruncToInt(GetScaleY(m_dc) * kTagOffset);
    }
    label->SetGraph(m_graph);
    // The label's draw state lasts for this tag only, wherever the label goes.
    const auto measuring = GVGComponentDraw::Measuring(*label, m_dc, m_window);
    label->SetFromItemStyle(tagStyle);

    const std::optional<CString> text = TagText(tag, textMode, GetGraphAnnotationId());
    if (!text)
        return;
    label->SetAnnotationText(*text);

    const Placement place = PlacementOf(tagStyle->AnchorCode());
    const int px = Offset(x, place.sx, dx);
    const int py = Offset(y, place.sy, dy);
    label->m_x = px;
    label->m_y = py;
    label->m_devicePos = POINT{px, py};
    label->CreateFont();

    const GVTagMode tagMode = m_graph->GetGraphStyle()->TagMode();
    if (tagMode == GVTagMode::kComponents) {
        label->GetStyle()->m_name = kTemporaryTagName;
        if (m_graph->AddComponent(label) != nullptr)
            m_tagLabel.release();
        return;
    }
    if (tagMode == GVTagMode::kSharedBlock) {
        GVGraphComponent* found = m_graph->FindComponent(kTagBlockName);
        auto* block = dynamic_cast<GVGraphLabelBlock*>(found);
        if (found == nullptr) {
            auto made = std::make_unique<GVGraphLabelBlock>();
            made->SetFromItemStyle(tagStyle);
            made->SetGraph(m_graph);
            made->GetStyle()->m_name = kTagBlockName;
            made->SetAvoidOverlap(TRUE);
            made->SetLabelStyle(GVLabelStyle::kMoveOverlapping);
            GVGraphStyle* blockStyle = made->GetStyle();
            blockStyle->SetOption(GVLabelBlockOption::kMarkers, m_style.HasOption(GVLabelBlockOption::kMarkers));
            if (m_graph->AddComponent(made.get()) != nullptr)
                block = made.release();
        }
        // A component that merely carries the block's name is no block: the tag is drawn at
        // once instead of being handed to it.
        if (block != nullptr) {
            label->m_dirCos = place.dirCos;
            label->m_dirSin = place.dirSin;
            label->m_rightAngle = FALSE;
            if (block->AddLabel(label, TRUE) != nullptr)
                m_tagLabel.release();
            return;
        }
    }
    label->m_drawEnabled = TRUE;
    label->Draw(m_dc, m_window);
}
