// The factory that builds a component by its kind id, with a display's graph and axis style
// and a compound display's axes as a new one has them. It builds the chart's own kinds; a data
// watcher is not one of them: a host derives its own and adds it (the template reader makes
// its own too).
#include "chart/io/GraphFactory.h"

#include "chart/components/GraphBackground.h"
#include "chart/components/GraphComponent.h"
#include "chart/compound/AxisManager.h"
#include "chart/compound/CompoundDisplay.h"
#include "chart/data/Graph.h"
#include "chart/display/GraphDisplay.h"
#include "chart/display/Legend.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/GridLines.h"
#include "chart/scales/IndexScale.h"
#include "chart/scales/TickMarks.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/TextPanel.h"

namespace {

// Both arguments carry their code in place, as a display's type word holds it.
std::unique_ptr<GVGraphDisplay> NewDisplay(int graphStyle, int axisStyle)
{
    auto display = std::make_unique<GVGraphDisplay>();
    GVGraphStyle* style = display->GetStyle();
    style->SetGraphStyleCode(GVGraphStyle::GraphStyleOfInPlace(graphStyle));
    style->SetAxisStyleCode(GVGraphStyle::AxisStyleOfInPlace(axisStyle));
    display->GetStyle()->m_changed = TRUE;
    return display;
}

// Hands part to an axis of the compound display; a part the axis does not take goes with
// `part`.
template <class Part>
void Install(GVGCompoundDisplay& compound, BOOL (GVGCompoundDisplay::*set)(int, Part*), int axis,
             std::unique_ptr<Part> part)
{
    if ((compound.*set)(axis, part.get()))
        part.release();
}

}  // namespace

std::unique_ptr<GVGCompoundDisplay> NewCompoundDisplay(int graphStyle, int axisStyle)
{
    auto compound = std::make_unique<GVGCompoundDisplay>();
    Install(*compound, &GVGCompoundDisplay::SetAxisDisplay, GVGCompoundDisplay::kLeft,
            NewDisplay(graphStyle, axisStyle));
    auto index = std::make_unique<GVGIndexScale>();
    index->SetLabelSide(0);
    index->SetStep(0.0);
    index->m_anchor = GVAnchor::kTopMiddle;
    Install(*compound, &GVGCompoundDisplay::SetAxisScale, GVGCompoundDisplay::kBottom,
            std::unique_ptr<GVGraphLabelBlock>(std::move(index)));
    auto bottomTicks = std::make_unique<GVGTickMarks>();
    bottomTicks->SetInverted(0);
    Install(*compound, &GVGCompoundDisplay::SetAxisTickMarks, GVGCompoundDisplay::kBottom, std::move(bottomTicks));
    Install(*compound, &GVGCompoundDisplay::SetAxisGridLines, GVGCompoundDisplay::kBottom,
            std::make_unique<GVGGridLines>());
    auto values = std::make_unique<GVGDecimalScale>();
    values->SetStep(0.0);
    values->SetLabelSide(0);
    Install(*compound, &GVGCompoundDisplay::SetAxisScale, GVGCompoundDisplay::kLeft,
            std::unique_ptr<GVGraphLabelBlock>(std::move(values)));
    auto leftTicks = std::make_unique<GVGTickMarks>();
    leftTicks->SetInverted(1);
    Install(*compound, &GVGCompoundDisplay::SetAxisTickMarks, GVGCompoundDisplay::kLeft, std::move(leftTicks));
    Install(*compound, &GVGCompoundDisplay::SetAxisGridLines, GVGCompoundDisplay::kLeft,
            std::make_unique<GVGGridLines>());
    return compound;
}

GVGraphComponent* GVGraph::CreateComponent(int kindId, GVUnits units, const RECT* rect, int border, int shadow,
                                           int fill, int graphStyle, int axisStyle)
{
    std::unique_ptr<GVGraphComponent> c;
    switch (kindId) {
    case GVGraphComponent::kBackground: c = std::make_unique<GVGraphBackground>(); break;
    case GVGraphComponent::kTitle: c = std::make_unique<GVGraphTitle>(); break;
    case GVGraphComponent::kLegend: c = std::make_unique<GVGraphLegend>(); break;
    case GVGraphComponent::kLabel: c = std::make_unique<GVGraphLabel>(); break;
    case GVGraphComponent::kLabelBlock: c = std::make_unique<GVGraphLabelBlock>(); break;
    case GVGraphComponent::kTextPanel: c = std::make_unique<GVGTextPanel>(); break;
    case GVGraphComponent::kDisplay: c = NewDisplay(graphStyle, axisStyle); break;
    case GVGraphComponent::kCompoundDisplay: c = NewCompoundDisplay(graphStyle, axisStyle); break;
    default: return nullptr;
    }
    c->SetUnits(units);
    if (rect != nullptr)
        c->SetRect(*rect);
    c->GetStyle()->SetFrameInPlace(border, shadow, fill);
    if (AddComponent(c.get()) == nullptr)
        return nullptr;
    return c.release();
}
