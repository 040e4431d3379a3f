// Bitmaps from the module's resources, as the chart's pattern fills load them.
#include "Canvas.h"

#include <gtest/gtest.h>

namespace {

using netglass::test::Canvas;

TEST(BitmapResource, LoadsByIdAndByName)
{
    struct Case {
        const char* name;
        bool byId;
        UINT id;
        const char* resource;
        bool loads;
    };
    const Case cases[] = {
        {"numeric id", true, 21561, nullptr, true},
        {"name, any case", false, 0, "checker", true},
        {"an id that is not there", true, 21562, nullptr, false},
        {"a name that is not there", false, 0, "NOPE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap bitmap;
        // The row's byId flag picks the overload, by number or by string. A row that expects
        // failure stops after the return value, as it has no bitmap to measure.
        const BOOL ok = c.byId ? bitmap.LoadBitmap(c.id) : bitmap.LoadBitmap(c.resource);
        EXPECT_EQ(ok != FALSE, c.loads);
        if (!c.loads)
            continue;
        BITMAP bm{};
        ASSERT_TRUE(bitmap.GetBitmap(&bm));
        EXPECT_EQ(bm.bmWidth, 8);
        EXPECT_EQ(bm.bmHeight, 8);
    }
}

TEST(BitmapResource, CheckerPatternMasksEveryOtherPixel)
{
    // The shadow of a component: the one-pixel checkerboard in R2_MASKPEN over a colour.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(21561));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&bitmap));
    Canvas canvas(4, 2, RGB(0, 128, 255));
    CDC& dc = canvas.dc();
    dc.SelectStockObject(NULL_PEN);
    CBrush* old = dc.SelectObject(&brush);
    // R2_MASKPEN ANDs brush and destination: white pattern pixels leave RGB(0, 128, 255) as it
    // was, which the legend shows as '.', and black ones give 0, shown as '#'.
    const int oldMode = dc.SetROP2(R2_MASKPEN);
    // Without an outline GDI fills a rectangle one pixel short at the right and bottom, so 5 by 3
    // covers the 4 by 2 canvas exactly.
    dc.Rectangle(0, 0, 5, 3);
    dc.SetROP2(oldMode);
    dc.SelectObject(old);
    const std::vector<std::string> expected{".#.#", "#.#."};
    EXPECT_EQ(canvas.Rows({{RGB(0, 128, 255), '.'}}), expected);
}

TEST(BitmapResource, GeometricPenWithUserDashes)
{
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    const DWORD dashes[] = {6, 6};
    CPen pen(PS_GEOMETRIC | PS_USERSTYLE, 3, &lb, 2, dashes);
    ASSERT_NE(pen.m_hObject, nullptr);
    Canvas canvas(22, 5);
    CDC& dc = canvas.dc();
    dc.SelectObject(&pen);
    dc.MoveTo(0, 2);
    dc.LineTo(18, 2);
    dc.SelectStockObject(BLACK_PEN);
    // Dashes [0, 6] and [12, 18] along the line, each with round ends of radius 1.5.
    const std::vector<std::string> expected{"......................", "########...#########..",
                                            "########...#########..", "########...#########..",
                                            "......................"};
    // The first dash inks up to 7.5, pixels 0 to 7, and the second from 10.5 to 19.5, pixels 11 to
    // 19, so the gap of 6 shrinks to 3 pixels. A width of 3 around y = 2 fills rows 1 to 3.
    EXPECT_EQ(canvas.Rows(), expected);
    CPen bad;
    EXPECT_FALSE(bad.CreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &lb, 0, nullptr));  // no dash lengths
}

}  // namespace
