#include <gtest/gtest.h>

#include <string>

#include "chart/components/GraphBackground.h"
#include "chart/data/Graph.h"
#include "chart/text/GraphLabelBlock.h"
#include "chart/text/GraphTitle.h"
#include "support/ChartPicture.h"

namespace {

// Whether any pixel of the box differs from the colour, that is, something was drawn there.
bool Inked(CDC& dc, RECT box, COLORREF background)
{
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (dc.GetPixel(x, y) != background)
                return true;
    return false;
}

// A chart of two framed titles, a row of turned labels in a block and three framed free labels,
// drawn double-buffered into a bitmap as the web extension draws its charts; the picture is
// kept beside the build for a look.
TEST(TextPictureTest, FramedTitlesAndTurnedLabels)
{
    const COLORREF paper = RGB(240, 244, 250);
    GVGraph g;
    const RECT whole{-1, -1, -1, -1};
    GVGraphComponent* background = g.CreateComponent(GVGraphComponent::kBackground, GVUnits::kPixels, &whole,
                                                     GVGraphStyle::BorderInPlace(GVBorder::kGrooveThick), 0,
                                                     GVGraphStyle::FrameFillInPlace(GVFill::kFrameSolid), 0, 0);
    ASSERT_NE(background, nullptr);
    background->GetStyle()->m_fillColor = paper;

    auto* heading = new GVGraphTitle;
    g.AddComponent(heading);
    heading->SetRect(20, 16, 460, 60);
    heading->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaisedThick, GVShadow::kMedium,
                                                                GVFill::kFrameSolid);
    heading->GetStyle()->m_fillColor = RGB(255, 250, 205);
    heading->SetFont(14, GVGraphTitle::kBold, "Arial");
    heading->SetTextColor(RGB(0, 0, 128));
    g.SetGraphAnnotation("Interface load, last 20 polls", 1);

    auto* note = new GVGraphTitle;
    g.AddComponent(note);
    note->SetRect(300, 230, 460, 300);
    note->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kSunkenThick, GVShadow::kNone,
                                                             GVFill::kFrameSolid);
    note->GetStyle()->m_fillColor = RGB(220, 235, 220);
    note->SetFont(9, GVGraphTitle::kEmbossed, "Arial");
    note->m_fixedText = TRUE;
    note->SetText("Polled every\n5 minutes", GVAlignment::kRight);

    auto* row = new GVGraphLabelBlock;
    g.AddComponent(row);
    row->SetFont(10, 0, "Arial");
    row->SetTextColor(RGB(60, 60, 60));
    for (const char* text : {"09:00", "09:05", "09:10", "09:15", "09:20", "09:25", "09:30", "09:35"})
        row->AddLabelText(text);
    row->SetLabelAnchor(GVAnchor::kRightMiddle);  // the text ends at its point
    row->SetLabelAngle(45);
    row->SpaceLabels(60, 200, 270, 200);

    struct Free {
        const char* text;
        double rotation;
        GVBorder border;
        GVShadow shadow;
        GVFrameShape shape;
        COLORREF fill;
        POINT at;
    };
    const Free frees[] = {
        {"level", 0, GVBorder::kRaised, GVShadow::kMedium, GVFrameShape::kBox, RGB(255, 255, 255), {60, 90}},
        {"turned 90", 90, GVBorder::kSunken, GVShadow::kNone, GVFrameShape::kBox, RGB(200, 220, 255), {200, 170}},
        {"circle", 30, GVBorder::kLineColor, GVShadow::kNone, GVFrameShape::kCircle, RGB(255, 220, 200), {330, 120}},
    };
    for (const Free& f : frees) {
        auto* label = new GVGraphLabel;
        g.AddComponent(label);
        label->SetFont(11, 0, "Arial");
        label->AddAnnotation(1, f.text);
        label->SetPosition(f.at.x, f.at.y);
        label->GetStyle()->m_rotation = f.rotation;
        label->GetStyle()->m_frameStyle = GVGraphStyle::FrameWord(f.border, f.shadow, GVFill::kFrameSolid);
        label->GetStyle()->SetFrameShape(f.shape);
        label->GetStyle()->m_fillColor = f.fill;
        label->GetStyle()->m_lineColor = RGB(200, 0, 0);
    }

    ChartPicture picture(g, 480, 320);
    ASSERT_TRUE(picture.Ready());
    CDC& dc = picture.Dc();

    const PixelProbe probes[] = {
        {"paper", 240, 310, paper},
        {"heading fill beside its text", 30, 38, RGB(255, 250, 205)},
        {"heading raised border, white ring", 20, 38, RGB(255, 255, 255)},
        {"note fill", 310, 240, RGB(220, 235, 220)},
        {"note sunken border, black ring", 300, 260, RGB(0, 0, 0)},
    };
    picture.ExpectPixels(probes);
    struct Ink {
        const char* name;
        RECT box;
        COLORREF background;
        bool inked;
    };
    const Ink inks[] = {
        {"heading text in the middle", {150, 28, 330, 50}, RGB(255, 250, 205), true},
        {"note text at the right", {390, 240, 450, 290}, RGB(220, 235, 220), true},
        {"note leaves its left side free", {312, 240, 330, 290}, RGB(220, 235, 220), false},
        // Labels anchored at their right-hand middle and turned 45 degrees read up to their
        // points on the row: they lie below and left of it.
        {"above the row nothing", {40, 178, 280, 190}, paper, false},
    };
    for (const Ink& i : inks) {
        SCOPED_TRACE(i.name);
        EXPECT_EQ(Inked(dc, i.box, i.background), i.inked);
    }
    // Turned, the labels keep clear of each other, so none of the eight was left out.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const int x = 60 + 30 * i;
        EXPECT_TRUE(Inked(dc, RECT{x - 20, 200, x, 220}, paper));
    }
    const RECT bounds = row->GetBoundingRect();
    EXPECT_LT(bounds.left, 60);
    EXPECT_LT(bounds.top, 200);
    EXPECT_GT(bounds.bottom, 215);
    // The heading's shadow darkens every other pixel beside it.
    EXPECT_NE(dc.GetPixel(461, 30), dc.GetPixel(462, 30));
    EXPECT_TRUE(dc.GetPixel(461, 30) == 0 || dc.GetPixel(462, 30) == 0);

    picture.WritePng("chart-texts.png");
}

}  // namespace
