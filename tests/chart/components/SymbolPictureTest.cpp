// A picture of the eight wigets, markers, line ends and a few fills, drawn double-buffered
// into a bitmap as the web extension draws its charts; it is kept beside the build for a look.
#include <gtest/gtest.h>

#include <string>

#include "chart/components/ColorCode.h"
#include "chart/components/GraphBackground.h"
#include "gdi/ShapeMemo.h"
#include "support/ActionChart.h"
#include "support/ChartPicture.h"

namespace {

constexpr GVFill kAuto = GVFill::kItemAutomatic;
constexpr GVLineKind kSeries = GVLineKind::kSeries;

void FillAndOutline(ActionComponent& c, RECT box, GVGraphStyle& style)
{
    POINT outline[5] = {{box.left, box.top},
                        {box.right, box.top},
                        {box.right, box.bottom},
                        {box.left, box.bottom},
                        {box.left, box.top}};
    c.FillPolygon(outline, 5, &style, GVFill::kOwn);
    c.OutlinePolygon(outline, 5, &style, GVOutline::kBlack);
}

TEST(SymbolPictureTest, WigetsMarkersLineEndsAndFills)
{
    GVGraph g;
    const COLORREF paper = RGB(250, 250, 245);
    const RECT whole{-1, -1, -1, -1};
    GVGraphComponent* background = g.CreateComponent(GVGraphComponent::kBackground, GVUnits::kPixels, &whole, 0, 0,
                                                     GVGraphStyle::FrameFillInPlace(GVFill::kFrameSolid), 0, 0);
    ASSERT_NE(background, nullptr);
    background->GetStyle()->m_fillColor = paper;

    auto* symbols = new ActionComponent;
    symbols->GetStyle()->ClearFrame();
    g.AddComponent(symbols);
    symbols->m_action = [](ActionComponent& c) {
        // The eight wigets by colour code, at their own size and fitted into 24 x 24 boxes.
        for (int i = 0; i < 8; ++i) {
            c.m_colorIndex = i | ((i + 1) << 3);
            GVGraphStyle own = ItemStyle(GVShape::kIndexWigets, kAuto, kSeries);
            c.DrawWiget(30 + 50 * i, 30, &own, nullptr);
            GVGraphStyle large = ItemStyle(GVShape::kIndexWigets, kAuto, kSeries);
            large.SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
            large.m_sizeX = large.m_sizeY = 2.4;
            c.DrawWiget(30 + 50 * i, 70, &large, nullptr);
        }
        // A data line with square, triangle and circle markers and an arrow at its end.
        c.m_colorIndex = 2;
        const POINT trace[] = {{20, 150}, {120, 110}, {220, 140}, {320, 100}, {410, 125}};
        const GVShape markers[] = {GVShape::kSquareMarker, GVShape::kTriangleMarker, GVShape::kCircleMarker,
                                   GVShape::kSquareMarker};
        for (int i = 0; i < 4; ++i) {
            GVGraphStyle m = ItemStyle(markers[i], kAuto, kSeries);
            c.DrawDataLine(trace[i].x, trace[i].y, trace[i + 1].x, trace[i + 1].y, &m, 1, nullptr);
        }
        GVGraphStyle arrow = ItemStyle(GVShape::kIndexWigets, kAuto, GVLineKind::kSolid, "TAILA|ARROWA");
        arrow.m_lineColor = RGB(0, 0, 160);
        c.DrawDataLine(420, 150, 470, 105, &arrow, 3, nullptr);

        // Fills: vertical, horizontal and angled gradients, the image placeholder, a hatch.
        GVGraphStyle fill(*c.GetStyle());
        fill.m_fillColor = RGB(0, 40, 120);
        fill.m_fillColor2 = RGB(180, 220, 255);
        fill.m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameVertical);
        FillAndOutline(c, RECT{20, 180, 100, 260}, fill);
        fill.m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameHorizontal);
        FillAndOutline(c, RECT{110, 180, 190, 260}, fill);
        fill.m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameAngled);
        fill.m_gradientAngle = 30;
        fill.m_fillColor = RGB(120, 0, 0);
        fill.m_fillColor2 = RGB(255, 230, 120);
        FillAndOutline(c, RECT{200, 180, 280, 260}, fill);
        fill.m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kNone, GVShadow::kNone, GVFill::kFrameFile);
        fill.m_imageName = "/nonexistent/netglass-picture.bmp";
        FillAndOutline(c, RECT{290, 180, 370, 260}, fill);
        GVGraphStyle hatch = ItemStyle(GVShape::kNone, kAuto, kSeries);
        c.m_colorIndex = 0x25;  // cross hatch in colour entry 5
        FillAndOutline(c, RECT{380, 180, 460, 260}, hatch);
        // A shaded 3D bar.
        c.GetStyle()->SetFlag(GVGRAPH_FLAG_SHADE_FACES, true);
        c.m_colorIndex = 4;
        GVGraphStyle bar = ItemStyle(GVShape::kBox3D, kAuto, kSeries);
        c.DrawShape(20, 290, 90, 350, 0, 0, &bar, 0, nullptr);
    };

    ChartPicture picture(g, 480, 370);
    ASSERT_TRUE(picture.Ready());
    CDC& dc = picture.Dc();

    const PixelProbe probes[] = {
        {"paper", 475, 5, paper},
        {"STAR filled in colour entry 1", 30, 30, ColorCodeColor(1)},
        {"SQUARE (third wiget) in entry 3", 130, 30, ColorCodeColor(3)},
        {"large CIRCLE in entry 4", 180, 70, ColorCodeColor(4)},
        {"vertical gradient starts with the first colour", 50, 181, RGB(0, 40, 120)},
        {"horizontal gradient starts with the first colour", 111, 220, RGB(0, 40, 120)},
        {"angled gradient starts with the first colour", 201, 181, RGB(120, 0, 0)},
        {"3D bar front in entry 4 (solid, code 4 has no hatch)", 50, 320, ColorCodeColor(4)},
    };
    picture.ExpectPixels(probes);
    // The gradients grow lighter away from their first colour.
    EXPECT_GT(GetBValue(dc.GetPixel(50, 255)), GetBValue(dc.GetPixel(50, 185)));
    EXPECT_GT(GetRValue(dc.GetPixel(185, 220)), GetRValue(dc.GetPixel(115, 220)));
    EXPECT_GT(GetGValue(dc.GetPixel(275, 255)), GetGValue(dc.GetPixel(205, 185)));
    // The placeholder shows its grey halves and its white crack somewhere in the box.
    bool crack = false;
    for (int x = 291; x < 355 && !crack; ++x)
        crack = dc.GetPixel(x, 190) == RGB(255, 255, 255);
    EXPECT_TRUE(crack);
    // The hatch draws lines in its colour and leaves white between them.
    int lines = 0;
    int gaps = 0;
    for (int x = 381; x < 460; ++x) {
        const COLORREF c = dc.GetPixel(x, 221);
        lines += c == ColorCodeColor(5);
        gaps += c == RGB(255, 255, 255);
    }
    EXPECT_GT(lines, 5);
    EXPECT_GT(gaps, 40);

    picture.WritePng("chart-symbols-and-fills.png");
}

// Wigets of every fill and outline kind, overlapping, drawn as the devices paint plain
// polygons from kept spans and as every shape is scanned and drawn through the selections:
// the same pixels.
TEST(SymbolPictureTest, WigetsPaintAsByTheGeneralPath)
{
    struct Look {
        GVShape shape;
        GVFill fill;
        GVOutline outline;
        int colorIndex;
        int lineWidth;
    };
    constexpr GVShape kNamed = GVShape::kNamedWigets;
    constexpr GVFill kSolid = GVFill::kItemSolid;
    const Look looks[] = {
        // The web chart's circle: the style's fill and line colours.
        {kNamed, kSolid, GVOutline::kLineColor, 0x00, 1},
        {kNamed, kSolid, GVOutline::kLineColor, 0x00, 0},  // a pen of width 0 is one pixel wide too
        {kNamed, kSolid, GVOutline::kBlack, 0x00, 1},
        {kNamed, kSolid, GVOutline::kOwn, 0x00, 1},                  // no outline
        {kNamed, kAuto, GVOutline::kColorCode, 0x1A, 1},             // automatic fill and pen by colour code
        {kNamed, kAuto, GVOutline::kColorCode, 0x2B, 1},             // automatic fill of a hatched colour code
        {kNamed, kAuto, GVOutline::kColorCode, 0x09, 1},             // a dashed pen by colour code
        {kNamed, kSolid, GVOutline::kLineColor, 0x00, 2},            // a wide pen
        {kNamed, GVFill::kItemNone, GVOutline::kBlack, 0x00, 1},     // no fill
        {kNamed, kSolid, static_cast<GVOutline>(5), 0x00, 1},        // an outline kind without a pen of its own
        {GVShape::kIndexWigets, kAuto, GVOutline::kBlack, 0x1C, 1},  // an index wiget by colour code
    };
    GVGraph g;
    auto* symbols = new ActionComponent;
    symbols->GetStyle()->ClearFrame();
    g.AddComponent(symbols);
    symbols->m_action = [&looks](ActionComponent& c) {
        int row = 0;
        for (const Look& look : looks) {
            // An item's polygons are outlined by the kind of the number of its line kind.
            GVGraphStyle style = ItemStyle(look.shape, look.fill, static_cast<GVLineKind>(look.outline), "CIRCLE");
            style.SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
            style.m_sizeX = style.m_sizeY = 1.1;
            style.m_fillColor = RGB(20 * row, 160, 255 - 20 * row);
            style.m_lineColor = RGB(200, 10 * row, 0);
            style.m_lineWidth = look.lineWidth;
            c.m_colorIndex = look.colorIndex;
            for (int i = 0; i < 12; ++i)
                c.DrawWiget(8 + i * 7 + row % 2, 8 + row * 9 + i % 3, &style, nullptr);
            ++row;
        }
    };
    constexpr int kWidth = 100, kHeight = 110;
    ChartPicture kept(g, kWidth, kHeight);
    ASSERT_TRUE(kept.Ready());
    const netglass::gdi::ShapeMemoOff generalPath;
    ChartPicture scanned(g, kWidth, kHeight);
    ASSERT_TRUE(scanned.Ready());
    int differing = 0;
    int ink = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            differing += kept.Dc().GetPixel(x, y) != scanned.Dc().GetPixel(x, y);
            ink += kept.Dc().GetPixel(x, y) != RGB(255, 255, 255);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(ink, 500);
}

}  // namespace
