#include <gtest/gtest.h>

#include "chart/data/Graph.h"
#include "chart/text/TextPanel.h"
#include "support/ChartPicture.h"

namespace {

// Four text panels, one for each side of the heading band, drawn double-buffered into a bitmap
// as the web extension draws its charts; the picture is kept beside the build for a look.
TEST(TextPanelPictureTest, HeadingBandOnEachSide)
{
    const COLORREF paper = RGB(240, 244, 250);
    // Every line of a panel, heading and body alike, is drawn in its title's one text colour, so
    // the band is light enough for the dark text to read on it.
    const COLORREF band = RGB(176, 196, 222);
    const COLORREF body = RGB(255, 255, 224);
    GVGraph g;
    const RECT whole{-1, -1, -1, -1};
    GVGraphComponent* background = g.CreateComponent(GVGraphComponent::kBackground, GVUnits::kPixels, &whole, 0, 0,
                                                     GVGraphStyle::FrameFillInPlace(GVFill::kFrameSolid), 0, 0);
    ASSERT_NE(background, nullptr);
    background->GetStyle()->m_fillColor = paper;

    struct Panel {
        GVHeadingPosition position;
        RECT rect;
        const char* heading;
    };
    const Panel panels[] = {
        {GVHeadingPosition::kTop, {10, 10, 150, 110}, "Top"},
        {GVHeadingPosition::kLeft, {170, 10, 310, 110}, "Left"},
        {GVHeadingPosition::kRight, {330, 10, 470, 110}, "Right"},
        {GVHeadingPosition::kBottom, {10, 130, 150, 230}, "Bottom"},
    };
    for (const Panel& p : panels) {
        const RECT rect = p.rect;
        auto* panel = static_cast<GVGTextPanel*>(g.CreateComponent(
            GVGraphComponent::kTextPanel, GVUnits::kPixels, &rect, GVGraphStyle::BorderInPlace(GVBorder::kRaised),
            GVGraphStyle::ShadowInPlace(GVShadow::kSmall), GVGraphStyle::FrameFillInPlace(GVFill::kFrameSolid), 0, 0));
        ASSERT_NE(panel, nullptr);
        panel->GetStyle()->m_fillColor = body;
        panel->GetHeadingStyle()->m_fillColor = band;
        panel->SetHeadingPosition(p.position);
        panel->SetHeadingSize(11);
        panel->SetHeadingFlags(GVGraphTitle::kBold);
        panel->SetBodyColor(RGB(0, 0, 96));
        panel->SetTextColor(RGB(0, 0, 96));
        panel->SetBodySize(9);
        panel->SetBodyAlignment(GVAlignment::kCentre);
        panel->SetHeadingText(p.heading, 1);
        panel->SetBodyText("polled every\n5 minutes", 1);
    }
    ChartPicture picture(g, 480, 250);
    ASSERT_TRUE(picture.Ready());
    picture.WritePng("text-panels.png");
    const PixelProbe probes[] = {
        {"top band", 12, 12, band},     {"top body", 140, 100, body},    {"left band", 172, 100, band},
        {"left body", 300, 100, body},  {"right band", 467, 100, band},  {"right body", 334, 100, body},
        {"bottom band", 12, 227, band}, {"bottom body", 140, 135, body}, {"between the panels", 160, 60, paper},
    };
    picture.ExpectPixels(probes);
}

}  // namespace
