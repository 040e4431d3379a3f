#include <gtest/gtest.h>

#include <string>

#include "chart/components/GraphBackground.h"
#include "chart/components/GraphComponent.h"
#include "chart/data/Graph.h"
#include "support/ChartPicture.h"

namespace {

// A chart of a background and two framed panels, drawn double-buffered into a bitmap as the
// web extension draws its charts; the picture is kept beside the build for a look.
TEST(ChartPictureTest, BackgroundAndTwoFramedComponents)
{
    GVGraph g;
    const RECT none{-1, -1, -1, -1};
    GVGraphComponent* background = g.CreateComponent(GVGraphComponent::kBackground, GVUnits::kPixels, &none,
                                                     GVGraphStyle::BorderInPlace(GVBorder::kGrooveThick), 0,
                                                     GVGraphStyle::FrameFillInPlace(GVFill::kFrameSolid), 0, 0);
    ASSERT_NE(background, nullptr);
    background->GetStyle()->m_fillColor = RGB(230, 236, 245);

    auto* left = new GVGraphComponent;
    left->SetRect(20, 20, 150, 170);
    left->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaisedThick, GVShadow::kMedium,
                                                             GVFill::kFrameSolid);
    left->GetStyle()->m_fillColor = RGB(255, 250, 205);
    g.AddComponent(left);

    auto* right = new GVGraphComponent;
    right->SetRect(180, 30, 300, 150);
    right->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kLineColor, GVShadow::kMedium,
                                                              GVFill::kFrameSolid);
    right->GetStyle()->m_fillColor = RGB(200, 230, 200);
    right->GetStyle()->m_lineColor = RGB(0, 0, 160);
    g.AddComponent(right);

    ChartPicture picture(g, 320, 200);
    ASSERT_TRUE(picture.Ready());
    CDC& dc = picture.Dc();

    const PixelProbe probes[] = {
        {"background fill", 165, 185, RGB(230, 236, 245)},
        {"background groove, white ring", 0, 100, RGB(255, 255, 255)},
        {"background groove, black ring", 319, 100, RGB(0, 0, 0)},
        {"background groove, grey ring", 3, 100, RGB(192, 192, 192)},
        {"left panel fill", 80, 90, RGB(255, 250, 205)},
        {"left panel raised, white outer ring", 20, 90, RGB(255, 255, 255)},
        {"left panel raised, black inner ring", 148, 90, RGB(0, 0, 0)},
        {"right panel fill", 240, 90, RGB(200, 230, 200)},
        {"right panel border", 180, 90, RGB(0, 0, 160)},
    };
    picture.ExpectPixels(probes);
    // The shadow darkens every other pixel of its strip and leaves the rest as it was.
    const COLORREF a = dc.GetPixel(301, 40);
    const COLORREF b = dc.GetPixel(302, 40);
    EXPECT_TRUE((a == 0 && b == RGB(230, 236, 245)) || (b == 0 && a == RGB(230, 236, 245)))
        << std::hex << a << " " << b;
    EXPECT_EQ(dc.GetPixel(304, 40), RGB(230, 236, 245));  // past the strip
    picture.WritePng("chart-frames.png");
}

}  // namespace
