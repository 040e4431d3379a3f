#include "web/GraphletDisplay.h"

#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/scales/DecimalScale.h"
#include "chart/scales/IndexScale.h"
#include "gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// One chart with one display of the extension's class, drawn on a painting recording device
// with the test font, whose glyphs are solid boxes.
struct DrawnDisplay {
    GVGraph graph;
    CGraphletDisplay* display = nullptr;
    std::unique_ptr<CRecordingDC> dc;

    DrawnDisplay(const std::vector<double>& values, int maxValue, int extraFlags = 0, bool errorStyle = false,
                 const RECT* fixedArea = nullptr, int axisStyle = GVGRAPH_AXIS_CLASSIC,
                 std::pair<int, int> window = {-1, -1})
    {
        for (std::size_t x = 0; x < values.size(); ++x) {
            graph.SetValue(static_cast<int>(x), 0, values[x], FALSE);
            graph.GetData(static_cast<int>(x), 0)->SetAnnotation(("L" + std::to_string(x)).c_str(), FALSE, 1);
        }
        display = new CGraphletDisplay(maxValue);
        GVGraphStyle* style = display->GetStyle();
        style->SetAxisStyleCode(axisStyle);
        style->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
        style->m_changed = TRUE;
        style->SetFlag(GVGRAPH_FLAG_NO_X_GRID | GVGRAPH_FLAG_NO_Y_TICKS | extraFlags, true);
        if (errorStyle)
            style->SetLabelStyle(GVLabelStyle::kNone);
        display->SetRect(RECT{0, 0, kWidth, kHeight});
        display->SetFaceName("Netglass Test");
        display->m_fontHeight = 8;
        if (fixedArea != nullptr)
            display->SetDataArea(fixedArea->left, fixedArea->top, fixedArea->right, fixedArea->bottom, TRUE);
        display->SetDataWindow(window.first, window.second, -1, -1);
        graph.AddComponent(display);
        graph.SetDoubleBuffering(FALSE);
        graph.m_fixedRect = RECT{0, 0, kWidth, kHeight};
        graph.m_useFixedRect = TRUE;
        dc = std::make_unique<CRecordingDC>(kWidth, kHeight, true);
        graph.DrawGraph(dc.get(), nullptr);
    }
};

// The texts drawn by the display's scales, with the escapement of their font.
struct DrawnText {
    std::string text;
    int escapement;
};

std::vector<DrawnText> Texts(const CRecordingDC& dc)
{
    std::vector<DrawnText> out;
    for (const char* op : {"TextOut", "ExtTextOut"})
        for (const auto* r : dc.GetLog().Find(op))
            out.push_back({r->texts.empty() ? "" : r->texts[0], r->state.font.escapement});
    return out;
}

std::vector<std::string> LabelTexts(GVGraphLabelBlock* scale)
{
    std::vector<std::string> out;
    for (int i = 0; scale != nullptr && i < scale->GetLabelCount(); ++i)
        out.push_back(scale->GetLabel(i)->GetAnnotation(1).GetString());
    return out;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(GraphletDisplay, NoScalesOnTheErrorImage)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        bool errorStyle;
    };
    const Case cases[] = {
        // The chart builder clears the label style bits of the error image's display.
        {"the error image's display", {1, 5, 3}, true},
        {"the error image's display without data", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnDisplay d(c.values, 0, 0, c.errorStyle);
        EXPECT_EQ(d.display->GetXScale(), nullptr);
        EXPECT_EQ(d.display->GetYScale(), nullptr);
        EXPECT_TRUE(Texts(*d.dc).empty()) << d.dc->GetLog().Dump();
    }
}

TEST(GraphletDisplay, XLabelsStandTurnedOnTheDataPoints)
{
    struct Case {
        const char* name;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"two points", {1, 5}},
        {"five points", {1, 5, 3, 7, 2}},
        {"twenty points", {1, 5, 3, 7, 2, 4, 4, 6, 8, 1, 1, 2, 3, 5, 8, 13, 21, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnDisplay d(c.values, 21);
        auto* scale = dynamic_cast<GVGIndexScale*>(d.display->GetXScale());
        ASSERT_NE(scale, nullptr);
        const RECT area = d.display->m_dataArea;
        const int n = static_cast<int>(c.values.size());
        ASSERT_EQ(scale->GetLabelCount(), n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            GVGraphLabel* label = scale->GetLabel(i);
            EXPECT_STREQ(label->GetAnnotation(1).GetString(), ("L" + std::to_string(i)).c_str());
            // Index i of a line chart lies at i / (n - 1) of the data area's width.
            const double exact = area.left + static_cast<double>(i) * (area.right - area.left) / (n - 1);
            EXPECT_NEAR(label->m_devicePos.x, exact, 0.5);
            EXPECT_GT(label->m_devicePos.y, area.bottom);
            // The scale's own orientation turns the label and hangs it, centred, from the
            // point below the axis (the anchor in the middle of the text's end).
            EXPECT_EQ(label->m_anchor, 4);
            // Its ink: a column of glyph boxes of the test font, centred on the point
            // within the text's height (the descent leaves the last two columns clear).
            int left = kWidth;
            int right = -1;
            for (int y = label->m_devicePos.y; y < kHeight; ++y)
                for (int x = label->m_devicePos.x - 8; x <= label->m_devicePos.x + 8; ++x)
                    if (x >= 0 && x < kWidth && d.dc->GetPixel(x, y) != 0xFFFFFF) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            EXPECT_EQ(left, label->m_devicePos.x - 5);
            EXPECT_EQ(right, label->m_devicePos.x + 2);
        }
        int turned = 0;
        for (const DrawnText& t : Texts(*d.dc))
            turned += t.text[0] == 'L' && t.escapement == 900;
        EXPECT_EQ(turned, n);
        // The line runs through the points the labels stand on: its vertices, in order (the
        // grid lines, in the display's grid colour, are not part of it).
        std::vector<int> vertices;
        const COLORREF grid = d.display->GetStyle()->m_auxColor;
        for (const auto* r : d.dc->GetLog().Find("LineTo"))
            if (r->state.clipped && r->state.pen.color != grid && (vertices.empty() || vertices.back() != r->ints[0]))
                vertices.push_back(r->ints[0]);
        ASSERT_EQ(static_cast<int>(vertices.size()), n) << d.dc->GetLog().Dump();
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(scale->GetLabel(i)->m_devicePos.x, vertices[static_cast<std::size_t>(i)]) << i;
    }
}

TEST(GraphletDisplay, XLabelsFollowTheDataWindow)
{
    struct Case {
        const char* name;
        std::pair<int, int> window;
        int first;  // the index of the first point shown
        int count;  // the number of points shown
    };
    const Case cases[] = {
        {"the whole data", {-1, -1}, 0, 8},
        {"a window inside the data", {2, 5}, 2, 4},
        {"a window from an index to the end", {5, -1}, 5, 3},
    };
    const std::vector<double> values = {1, 5, 3, 7, 2, 4, 6, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnDisplay d(values, 8, 0, false, nullptr, GVGRAPH_AXIS_CLASSIC, c.window);
        std::vector<std::string> expected;
        for (int i = c.first; i < c.first + c.count; ++i)
            expected.push_back("L" + std::to_string(i));
        EXPECT_EQ(LabelTexts(d.display->GetXScale()), expected);
        // The first and last labels stand at the ends of the line the window's points span.
        std::vector<int> vertices;
        const COLORREF grid = d.display->GetStyle()->m_auxColor;
        for (const auto* r : d.dc->GetLog().Find("LineTo"))
            if (r->state.clipped && r->state.pen.color != grid && (vertices.empty() || vertices.back() != r->ints[0]))
                vertices.push_back(r->ints[0]);
        ASSERT_EQ(static_cast<int>(vertices.size()), c.count) << d.dc->GetLog().Dump();
        ASSERT_EQ(d.display->GetXScale()->GetLabelCount(), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(d.display->GetXScale()->GetLabel(i)->m_devicePos.x, vertices[static_cast<std::size_t>(i)]) << i;
    }
}

TEST(GraphletDisplay, YLabelsStandOnTheSideTheAxisStyleNames)
{
    struct Case {
        const char* name;
        int axisStyle;
        bool right;
    };
    const Case cases[] = {
        {"classic", GVGRAPH_AXIS_CLASSIC, false},
        {"classic on the right", GVGRAPH_AXIS_CLASSIC_RIGHT, true},
        // Its labels once stood on the left while the room for them was taken on the right.
        {"classic 3D on the right", GVGRAPH_AXIS_CLASSIC_3D_RIGHT, true},
        {"date", GVGRAPH_AXIS_DATE, false},
        // Its labels once stood on the right while the room for them was taken on the left.
        {"date on the right", GVGRAPH_AXIS_DATE_RIGHT, true},
    };
    const std::vector<double> values = {1, 5, 3, 7, 2};
    DrawnDisplay bare(values, 7, GVGRAPH_FLAG_NO_X_SCALE | GVGRAPH_FLAG_NO_Y_SCALE);
    const RECT all = bare.display->m_dataArea;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnDisplay d(values, 7, GVGRAPH_FLAG_NO_X_SCALE, false, nullptr, c.axisStyle);
        GVGraphLabelBlock* scale = d.display->GetYScale();
        ASSERT_NE(scale, nullptr);
        ASSERT_GE(scale->GetLabelCount(), 2);
        const RECT area = d.display->m_dataArea;
        const RECT labels = scale->GetBoundingRect();
        if (c.right) {
            EXPECT_EQ(area.left, all.left);
            EXPECT_LT(area.right, all.right);
            EXPECT_GT(labels.left, area.right);
            EXPECT_LE(labels.right, all.right);
        } else {
            EXPECT_GT(area.left, all.left);
            EXPECT_EQ(area.right, all.right);
            EXPECT_LT(labels.right, area.left);
            EXPECT_GE(labels.left, all.left);
        }
    }
}

TEST(GraphletDisplay, YLabelsAreWholeNumbers)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        int maxValue;
        std::vector<std::string> labels;  // empty: only checked to be whole numbers
    };
    const Case cases[] = {
        // All values below 10: steps of a whole number.
        {"below 10", {0.2, 3.4, 1.5, 2.7}, 3, {"0", "1", "2", "3"}},
        {"below 10, one to seven", {1, 5, 3, 7, 2}, 7, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {"large values", {0, 1250, 3400}, 3400, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnDisplay d(c.values, c.maxValue);
        const std::vector<std::string> labels = LabelTexts(d.display->GetYScale());
        ASSERT_GE(labels.size(), 2u);
        for (const std::string& text : labels) {
            char* end = nullptr;
            std::strtol(text.c_str(), &end, 10);
            EXPECT_TRUE(!text.empty() && *end == '\0') << text;
        }
        if (!c.labels.empty()) {
            EXPECT_EQ(labels, c.labels);
        }
    }
    // The same small values with a largest value of 10 or more: the scale chooses its step
    // itself, and "%.f" turns its fractional steps into repeated whole numbers.
    DrawnDisplay free({0.2, 3.4, 1.5, 2.7}, 12);
    EXPECT_NE(LabelTexts(free.display->GetYScale()), (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST(GraphletDisplay, YLabelsStandAtTheValuesTheyPrint)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        int maxValue;  // as the chart builder gives it: the largest value, truncated
    };
    const Case cases[] = {
        // A range rounded to halves would put "-4" at -3.5 and "-2" at -2.5.
        {"negative, below 10", {-3.2, 5, 1.5, -1}, 5},
        {"all negative, below 10", {-0.4, -6.3, -2}, 0},
        {"negative, rounded to tenths", {-1.2, 2, 1}, 2},
        {"negative, rounded to halves", {-0.3, 2.4, 1}, 2},
        {"negative, the top on a half", {-3.2, 3, 1}, 3},
        {"fractional, below 10", {0.2, 3.4, 1.5, 2.7}, 3},
        {"fractions below one", {0.05, 0.3, 0.12}, 0},
        {"zero to five", {0, 1, 5, 3}, 5},
        {"all zero", {0, 0, 0}, 0},
        {"one value below 10", {4.6, 4.6}, 4},
        {"just above ten", {0, 12.5, 3}, 12},
        {"just above ten, negative", {-2.3, 10.2, 3}, 10},
        {"ten and more", {0, 12.5, 40, 7}, 40},
        {"ten and more, negative", {-35, 12, 80}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnDisplay d(c.values, c.maxValue);
        GVGraphLabelBlock* scale = d.display->GetYScale();
        ASSERT_NE(scale, nullptr);
        ASSERT_GE(scale->GetLabelCount(), 2);
        const RECT area = d.display->m_dataArea;
        const double minimum = d.display->m_yValueRange.m_min;
        const double span = d.display->m_ySpan;
        ASSERT_GT(span, 0.0);
        const double height = static_cast<double>(area.bottom) - area.top;
        for (int i = 0; i < scale->GetLabelCount(); ++i) {
            GVGraphLabel* label = scale->GetLabel(i);
            const std::string text = label->GetAnnotation(1).GetString();
            SCOPED_TRACE(text);
            char* end = nullptr;
            const long printed = std::strtol(text.c_str(), &end, 10);
            ASSERT_TRUE(!text.empty() && *end == '\0');
            // Where the printed value lies on the data area, by the range the data is drawn to.
            const double exact = area.bottom - (static_cast<double>(printed) - minimum) * height / span;
            EXPECT_NEAR(label->m_devicePos.y, exact, 0.5);
        }
        // The line's vertices stand at their values by that same range, so a label beside a
        // point reads its value.
        std::vector<POINT> vertices;
        const COLORREF grid = d.display->GetStyle()->m_auxColor;
        for (const auto* r : d.dc->GetLog().Find("LineTo"))
            if (r->state.clipped && r->state.pen.color != grid && (vertices.empty() || vertices.back().x != r->ints[0]))
                vertices.push_back(POINT{r->ints[0], r->ints[1]});
        ASSERT_EQ(vertices.size(), c.values.size()) << d.dc->GetLog().Dump();
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_LE(minimum, c.values[i]);
            EXPECT_GE(minimum + span, c.values[i]);
            EXPECT_NEAR(vertices[i].y, area.bottom - (c.values[i] - minimum) * height / span, 0.5);
        }
    }
}

TEST(GraphletDisplay, ScalesMakeRoomUnlessTheDataAreaIsFixed)
{
    const std::vector<double> values = {1, 5, 3, 7, 2};
    DrawnDisplay bare(values, 7, GVGRAPH_FLAG_NO_X_SCALE | GVGRAPH_FLAG_NO_Y_SCALE);
    EXPECT_TRUE(Texts(*bare.dc).empty());
    // Free: the X labels raise the bottom, the Y labels push the left edge right, and the
    // last X label, centred on the right edge, pulls that edge in by its half height.
    DrawnDisplay free(values, 7);
    const RECT all = bare.display->m_dataArea;
    EXPECT_LT(free.display->m_dataArea.bottom, all.bottom - 10);
    EXPECT_GT(free.display->m_dataArea.left, all.left + 5);
    EXPECT_EQ(free.display->m_dataArea.top, all.top);
    EXPECT_LT(free.display->m_dataArea.right, all.right);
    EXPECT_GT(free.display->m_dataArea.right, all.right - 10);
    // Fixed: the scales are drawn along the area as it was set, and it stays so.
    const RECT area{40, 20, 360, 250};
    DrawnDisplay fixed(values, 7, 0, false, &area);
    EXPECT_TRUE(SameRect(fixed.display->m_dataArea, area));
    const std::vector<DrawnText> texts = Texts(*fixed.dc);
    EXPECT_EQ(texts.size(), free.dc->GetLog().Count("ExtTextOut") + free.dc->GetLog().Count("TextOut"));
    ASSERT_NE(fixed.display->GetXScale(), nullptr);
    EXPECT_EQ(fixed.display->GetXScale()->GetLabel(0)->m_devicePos.x, area.left);
    EXPECT_EQ(fixed.display->GetXScale()->GetLabel(4)->m_devicePos.x, area.right);
}

TEST(GraphletDisplay, TheScaleKindFollowsTheStyle)
{
    struct Case {
        const char* name;
        int axisStyle;
        int flags;
        const char* yKind;
    };
    const Case cases[] = {
        {"classic", GVGRAPH_AXIS_CLASSIC, 0, "GVGDecimalScale"},
        {"classic, logarithmic", GVGRAPH_AXIS_CLASSIC, GVGRAPH_FLAG_LOG, "GVGLogScale"},
        {"classic on the right", GVGRAPH_AXIS_CLASSIC_RIGHT, 0, "GVGDecimalScale"},
        {"date", GVGRAPH_AXIS_DATE, 0, "GVGDateScale"},
        {"date on the right", GVGRAPH_AXIS_DATE_RIGHT, 0, "GVGDateScale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        for (int x = 0; x < 4; ++x)
            graph.SetValue(x, 0, 40000.0 + x * 3, FALSE);
        auto* display = new CGraphletDisplay(40009);
        // Only the two codes: the rest of the type word is cleared.
        display->GetStyle()->m_typeWord = 0;
        display->GetStyle()->SetAxisStyleCode(c.axisStyle);
        display->GetStyle()->SetGraphStyleCode(GVGRAPH_STYLE_LINE);
        display->GetStyle()->SetFlag(c.flags, true);
        display->SetRect(RECT{0, 0, kWidth, kHeight});
        graph.AddComponent(display);
        graph.SetDoubleBuffering(FALSE);
        graph.m_fixedRect = RECT{0, 0, kWidth, kHeight};
        graph.m_useFixedRect = TRUE;
        CRecordingDC dc(kWidth, kHeight);
        graph.DrawGraph(&dc, nullptr);
        ASSERT_NE(display->GetYScale(), nullptr);
        EXPECT_STREQ(display->GetYScale()->GetRuntimeClass()->m_lpszClassName, c.yKind);
        EXPECT_STREQ(display->GetXScale()->GetRuntimeClass()->m_lpszClassName, "GVGIndexScale");
    }
}

TEST(GraphletDisplay, ReportsTheBaseClass)
{
    CGraphletDisplay display(0);
    EXPECT_STREQ(display.GetRuntimeClass()->m_lpszClassName, "GVGraphDisplay");
}

}  // namespace
