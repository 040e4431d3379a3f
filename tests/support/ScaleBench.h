#pragma once
// A scale on the test chart's recording device: the scale gets the chart, a draw in
// progress, the 12-pixel test font, a line and a tick list that the bench owns. Texts come
// back by label, positions as the labels' device points, ticks as the recorded points.
#include <string>
#include <vector>

#include "chart/scales/DecimalScale.h"
#include "core/PtrList.h"
#include "support/TextChart.h"

struct ScaleBench {
    ScaleBench() = default;
    ~ScaleBench() { ClearTicks(); }
    ScaleBench(const ScaleBench&) = delete;
    ScaleBench& operator=(const ScaleBench&) = delete;

    // The scale draws on the bench's device along start-end, labels kMargin pixels off it.
    void Prepare(GVGDecimalScale& scale, POINT start, POINT end, int fontHeight = -12)
    {
        scale.SetGraph(&chart.graph);
        scale.BeginDraw(&chart.dc, nullptr);
        scale.SetFont(fontHeight, 0, kTestFace);
        scale.m_horzMargin = kMargin;
        scale.SetStorePositions(TRUE);
        scale.SetPositionList(&ticks);
        scale.SetStart(start.x, start.y);
        scale.SetEnd(end.x, end.y);
    }
    void ClearTicks()
    {
        while (!ticks.IsEmpty())
            delete static_cast<POINT*>(ticks.RemoveHead());
    }
    // The recorded tick points as x, y pairs.
    std::vector<int> Ticks() const
    {
        std::vector<int> out;
        for (POSITION pos = ticks.GetHeadPosition(); pos != nullptr;) {
            const auto* p = static_cast<const POINT*>(ticks.GetNext(pos));
            out.push_back(p->x);
            out.push_back(p->y);
        }
        return out;
    }

    static constexpr int kMargin = 8;
    TextChart chart;
    CPtrList ticks;
};

// The text each label shows, first to last.
inline std::vector<std::string> LabelTexts(GVGraphLabelBlock& block)
{
    std::vector<std::string> out;
    for (int i = 0; i < block.GetLabelCount(); ++i)
        out.push_back(block.GetLabel(i)->GetCurrentText().GetString());
    return out;
}

// The labels' device points as x, y pairs.
inline std::vector<int> LabelPoints(GVGraphLabelBlock& block)
{
    std::vector<int> out;
    for (int i = 0; i < block.GetLabelCount(); ++i) {
        const POINT p = block.GetLabel(i)->m_devicePos;
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}
