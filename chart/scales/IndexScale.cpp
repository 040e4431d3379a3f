/*
 * Turns a window of chart data into a row of category labels. The window and step give a point
 * count, PlanIndexLabels picks the points and their places on the line, and each slot it returns
 * becomes one label with its text taken from the chart. Index and group labelling share this path
 * and differ in range, step and text source. The font has to be created before planning, because
 * its height decides how many labels fit.
 */
#include "chart/scales/IndexScale.h"

#include <algorithm>
#include <vector>

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/scales/IndexSteps.h"
#include "core/Archive.h"
#include "core/Numeric.h"
#include "gdi/Font.h"

IMPLEMENT_SERIAL(GVGIndexScale, GVGDecimalScale, VERSIONABLE_SCHEMA | 1)

using netglass::ClampToInt;

GVGIndexScale::GVGIndexScale()
{
    m_avoidOverlap = FALSE;
    // A step of 0 lets PlanIndexLabels choose the interval from the font height and line length.
    m_step = 0.0;
    m_style.m_rotation = kUnsetRotation;
    m_kindId = kIndexScale;
}

void GVGIndexScale::Serialize(CArchive& ar)
{
    GVGDecimalScale::Serialize(ar);
    if (ar.IsStoring())
        ar << m_pointAligned;
    else
        ar >> m_pointAligned;
}

void GVGIndexScale::CreateLabels() { BuildCategoryLabels(false); }

void GVGIndexScale::BuildCategoryLabels(bool overGroups)
{
    GVGraph* graph = GetGraph();
    if (graph == nullptr)
        return;
    const int firstIndex = m_firstIndex == -1 ? 0 : m_firstIndex;
    const int lastIndex = m_lastIndex == -1 ? graph->GetMaxItemCount() - 1 : m_lastIndex;
    const int firstGroup = m_firstGroup == -1 ? 0 : m_firstGroup;
    const int lastGroup = m_lastGroup == -1 ? graph->GetGroupCount() - 1 : m_lastGroup;
    // A data display groups several items into one point for some graph types; the scale
    // counts points the same way.
    if (GVGraphComponent* current = graph->GetCurrentComponent();
        current != nullptr && current->GetKindId() == kDisplay) {
        // The steps are stored in this scale, so they must be copied before the step is read
        // below.
        SetIndexStep(current->GetIndexStep());
        SetGroupStep(current->GetGroupStep());
    }
    const long long step = std::max(overGroups ? GetGroupStep() : GetIndexStep(), 1);
    const long long first = overGroups ? firstGroup : firstIndex;
    const long long last = overGroups ? lastGroup : lastIndex;
    // Only whole steps count: indices 0 to 9 with step 3 give 10 / 3 = 3 points, at 0, 3 and 6.
    const int points = ClampToInt(std::max((last - first + 1) / step, 1LL));

    CreateFont();
    LOGFONT lf{};
    if (m_font.GetSafeHandle() != nullptr)
        m_font.GetLogFont(&lf);

    netglass::IndexLabelInput in;
    in.pointCount = points;
    in.start = m_start;
    in.end = m_end;
    in.pointAligned = m_pointAligned != FALSE;
    in.fontHeight = lf.lfHeight;
    in.userStep = m_step;
    const std::vector<netglass::IndexLabelSlot> slots = netglass::PlanIndexLabels(in);

    const POINT off = GetTickOffset();
    const int id = graph->GetAnnotationId();
    int count = 0;
    for (const netglass::IndexLabelSlot& slot : slots) {
        GVGraphLabel* label = LabelAt(count);
        if (label == nullptr)
            break;
        // Slots count in steps from the window's start: first 4, step 3 and slot point 2 give item
        // 10.
        const int at = ClampToInt(first + slot.point * step);
        // The drawers leave a hidden group's slot empty, and so does its label.
        if (overGroups)
            label->SetAnnotationText(ShownGroupText(*graph, at, id));
        else
            label->SetAnnotationText(graph->GetData(at, firstGroup)->GetAnnotation(id));
        label->SetPosition(slot.x + off.x, slot.y + off.y);
        ++count;
    }
    FinishLabels(count, off);
}
