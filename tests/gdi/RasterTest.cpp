// The pixel rules of the raster device, pinned on tiny bitmaps: each row of a case draws and
// then compares the bitmap row by row ('.' white, '#' black, other letters by legend).
#include "Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

using netglass::test::Canvas;

// Draws through a CDC onto canvases a few pixels in size and checks what each call leaves there.
// Most tests are tables of GridCase: RunGrid makes a fresh Canvas, hands its device to the case's
// `draw`, then compares the whole picture, so settings made by one case do not reach the next.
// Other tests read single pixels, or compare with a second way to the same answer: CentreInside
// for polygon fills, figures drawn one by one for PolyPolyline. WithPen and WithBrush select an
// object just for one callback and put the old one back, and several drawings rely on the pen, mix
// mode or background mode a new device starts with.
struct GridCase {
    const char* name;
    int width;
    int height;
    std::function<void(CDC&)> draw;
    std::vector<std::string> expected;
};

// The colour that LTGRAY_BRUSH paints, so fills with that stock brush show as 'g' in the expected
// rows.
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);
// White and black need no entry: Rows() called without a legend already gives '.' and '#'. A case
// that draws in another colour needs its letter here before its rows can be written down.
const std::map<COLORREF, char> kLegend{{kGrey, 'g'}, {kRed, 'r'}};

// Builds the pen, runs `draw` once while it is selected, and selects the old pen again before the
// local pen is destroyed. As `draw` is finished on return, callers may capture their locals by
// reference.
void WithPen(CDC& dc, int style, int width, COLORREF color, const std::function<void()>& draw)
{
    CPen pen(style, width, color);
    CPen* old = dc.SelectObject(&pen);
    draw();
    dc.SelectObject(old);
}

// Unlike WithPen this borrows the brush: the caller builds it, often as a pattern or hatch, and
// keeps it alive for the length of the call.
void WithBrush(CDC& dc, CBrush& brush, const std::function<void()>& draw)
{
    CBrush* old = dc.SelectObject(&brush);
    draw();
    dc.SelectObject(old);
}

// A mismatch is recorded without ending the test, so the remaining cases of the table still run;
// the trace puts the case's name beside the failure.
void RunGrid(const GridCase& c)
{
    SCOPED_TRACE(c.name);
    Canvas canvas(c.width, c.height);
    c.draw(canvas.dc());
    // Every pixel is compared, so a stray one outside the shape fails the case too. `expected`
    // therefore needs exactly `height` strings of `width` letters.
    EXPECT_EQ(canvas.Rows(kLegend), c.expected);
}

TEST(Raster, ShapesFollowThePixelRules)
{
    const GridCase cases[] = {
        {"FillRect paints [l, r) x [t, b)",
         6,
         4,
         [](CDC& dc) {
             CBrush black(RGB(0, 0, 0));
             // Columns 1 to 3 and rows 1 to 2 are painted: right 4 and bottom 3 are the first
             // column and row left out.
             const CRect r(1, 1, 4, 3);
             dc.FillRect(&r, &black);
         },
         {"......", ".###..", ".###..", "......"}},
        {"FillRect of an inverted rectangle paints nothing",
         6,
         4,
         [](CDC& dc) {
             CBrush black(RGB(0, 0, 0));
             // No column satisfies 4 <= x < 1, so nothing is painted. FillRect does not swap the
             // edges, whereas Rectangle below does.
             const CRect r(4, 3, 1, 1);
             dc.FillRect(&r, &black);
         },
         {"......", "......", "......", "......"}},
        {"Rectangle with the null pen fills one pixel less right and bottom",
         6,
         4,
         [](CDC& dc) {
             dc.SelectStockObject(NULL_PEN);
             dc.SelectStockObject(BLACK_BRUSH);
             // The box is columns 1 to 4 and rows 1 to 3. Without an outline its last column and
             // row stay white, which leaves 3 x 2 black pixels. Later cases add one to right and
             // bottom to make up for this.
             dc.Rectangle(1, 1, 5, 4);
         },
         {"......", ".###..", ".###..", "......"}},
        {"Rectangle with a pen outlines the whole box and fills inside",
         6,
         5,
         [](CDC& dc) {
             // No pen is selected, so the outline comes from the black pen a new device starts
             // with. It takes columns 0 and 4 and rows 0 and 3; grey is left with columns 1 to 3
             // and rows 1 to 2.
             dc.SelectStockObject(LTGRAY_BRUSH);
             dc.Rectangle(0, 0, 5, 4);
         },
         {"#####.", "#ggg#.", "#ggg#.", "#####.", "......"}},
        {"Rectangle given right-to-left draws the same box",
         6,
         5,
         [](CDC& dc) {
             dc.SelectStockObject(LTGRAY_BRUSH);
             // The same corners as in the case above, swapped in both directions, and the same
             // rows expected.
             dc.Rectangle(5, 4, 0, 0);
         },
         {"#####.", "#ggg#.", "#ggg#.", "#####.", "......"}},
        {"LineTo leaves out the end pixel",
         7,
         3,
         [](CDC& dc) {
             dc.MoveTo(1, 1);
             // Columns 1 to 4 are drawn; column 5, the end point, stays white. This rule is what
             // lets joined segments share a corner without painting it twice.
             dc.LineTo(5, 1);
         },
         {".......", ".####..", "......."}},
        {"a zero-length line paints nothing",
         4,
         3,
         [](CDC& dc) {
             dc.MoveTo(2, 1);
             dc.LineTo(2, 1);
         },
         {"....", "....", "...."}},
        {"a diagonal line steps one pixel each way",
         5,
         5,
         [](CDC& dc) {
             dc.MoveTo(0, 0);
             dc.LineTo(4, 4);
         },
         {"#....", ".#...", "..#..", "...#.", "....."}},
        {"a shallow line rounds half steps forward",
         7,
         2,
         [](CDC& dc) {
             dc.MoveTo(0, 0);
             // The line's height at column x is x / 6. It reaches one half at x = 3, where the
             // half goes forward to row 1: columns 0 to 2 lie in row 0, columns 3 to 5 in row 1,
             // and end column 6 is left out.
             dc.LineTo(6, 1);
         },
         {"###....", "...###."}},
        {"Polyline joins segments without gaps or repeats",
         5,
         4,
         [](CDC& dc) {
             const POINT pts[] = {{0, 0}, {3, 0}, {3, 3}};
             // The first segment stops before the corner (3, 0) and the second begins with it, so
             // it is painted once. The last point (3, 3) is an end pixel and stays white.
             dc.Polyline(pts, 3);
         },
         {"####.", "...#.", "...#.", "....."}},
        {"Polygon fills the pixels whose centres are inside",
         7,
         6,
         [](CDC& dc) {
             dc.SelectStockObject(NULL_PEN);
             dc.SelectStockObject(BLACK_BRUSH);
             // A pixel (x, y) has its centre at (x + 0.5, y + 0.5), inside the slanted edge when x
             // + y + 1 < 6. Row 0 thus gets columns 0 to 4; the centre of (5, 0) lies exactly on
             // that edge and is not painted.
             const POINT pts[] = {{0, 0}, {6, 0}, {0, 6}};
             dc.Polygon(pts, 3);
         },
         {"#####..", "####...", "###....", "##.....", "#......", "......."}},
        {"Polygon outlines its closed figure over the fill",
         5,
         5,
         [](CDC& dc) {
             dc.SelectStockObject(LTGRAY_BRUSH);
             // The fourth side, from (0, 4) back to (0, 0), is not listed: Polygon closes the
             // figure itself. The outline includes column 4 and row 4, so the figure is 5 x 5
             // pixels.
             const POINT pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
             dc.Polygon(pts, 4);
         },
         {"#####", "#ggg#", "#ggg#", "#ggg#", "#####"}},
        {"Ellipse with the null pen fills inside the smaller box",
         7,
         6,
         [](CDC& dc) {
             dc.SelectStockObject(NULL_PEN);
             dc.SelectStockObject(BLACK_BRUSH);
             // With the null pen the box 0 to 6 shrinks by one, as for Rectangle, so the ellipse
             // fills 5 x 5 pixels.
             dc.Ellipse(0, 0, 6, 6);
         },
         {".###...", "#####..", "#####..", "#####..", ".###...", "......."}},
        {"Ellipse with a pen rings the pixel set and fills inside",
         6,
         6,
         [](CDC& dc) {
             dc.SelectStockObject(LTGRAY_BRUSH);
             // These are the same 21 pixels as in the null pen case, although the box given is one
             // smaller: with a pen nothing is taken off the right and bottom. The pixels on the
             // rim go to the pen, the rest to the brush.
             dc.Ellipse(0, 0, 5, 5);
         },
         {".###..", "#ggg#.", "#ggg#.", "#ggg#.", ".###..", "......"}},
        {"a dotted pen draws 3 on and 3 off; transparent gaps",
         14,
         1,
         [](CDC& dc) {
             dc.SetBkMode(TRANSPARENT);
             // Over 14 pixels the pattern gives black at 0 to 2, 6 to 8 and 12 to 13; the third
             // dash is cut off by the end of the line.
             WithPen(dc, PS_DOT, 1, 0, [&] {
                 dc.MoveTo(0, 0);
                 dc.LineTo(14, 0);
             });
         },
         {"###...###...##"}},
        {"opaque background paints the gaps of a dashed pen",
         14,
         1,
         [](CDC& dc) {
             // The background mode is not set here, so the case also pins that a new device starts
             // opaque. The gaps at 3 to 5 and 9 to 11 then take the background colour.
             dc.SetBkColor(kRed);
             WithPen(dc, PS_DOT, 1, 0, [&] {
                 dc.MoveTo(0, 0);
                 dc.LineTo(14, 0);
             });
         },
         {"###rrr###rrr##"}},
        {"the dash pattern runs on across a polyline's corners",
         6,
         4,
         [](CDC& dc) {
             dc.SetBkMode(TRANSPARENT);
             WithPen(dc, PS_DOT, 1, 0, [&] {
                 // Counted along the path, step 3 is still in row 0, the corner (4, 0) is step 4
                 // and (4, 1) is step 5, all in a gap. Steps 6 and 7 are black again at (4, 2) and
                 // (4, 3). A pattern restarted at the corner would blacken (4, 0).
                 const POINT pts[] = {{0, 0}, {4, 0}, {4, 4}};
                 dc.Polyline(pts, 3);
             });
         },
         {"###...", "......", "....#.", "....#."}},
        {"a dashed pen draws 18 on and 6 off",
         30,
         1,
         [](CDC& dc) {
             dc.SetBkMode(TRANSPARENT);
             // Pixels 0 to 17 are black, 18 to 23 a gap, and the last six, 24 to 29, begin the
             // second dash.
             WithPen(dc, PS_DASH, 1, 0, [&] {
                 dc.MoveTo(0, 0);
                 dc.LineTo(30, 0);
             });
         },
         {"##################......######"}},
        {"a pen 5 wide strokes 5 rows with round ends",
         11,
         9,
         [](CDC& dc) {
             // The centre line is row 4, so rows 2 to 6 are covered. The round ends reach two
             // pixels past both points, columns 0 to 10, and one pixel less in the outermost rows.
             // The end point is covered here, unlike with a one-pixel pen.
             WithPen(dc, PS_SOLID, 5, 0, [&] {
                 dc.MoveTo(2, 4);
                 dc.LineTo(8, 4);
             });
         },
         {"...........", "...........", ".#########.", "###########", "###########", "###########", ".#########.",
          "...........", "..........."}},
        {"a pen 2 wide covers 2 rows",
         8,
         5,
         [](CDC& dc) {
             // An even width has no middle row: a line at y = 2 covers rows 1 and 2, the extra row
             // lying above. In the same way the columns run from 1 to 5.
             WithPen(dc, PS_SOLID, 2, 0, [&] {
                 dc.MoveTo(2, 2);
                 dc.LineTo(5, 2);
             });
         },
         {"........", ".#####..", ".#####..", "........", "........"}},
        {"a wide dashed pen draws solid",
         9,
         3,
         [](CDC& dc) {
             // The dots are dropped for width 3: the stroke is an unbroken band from column 1 to
             // 7, with the ends reaching one pixel past both points.
             WithPen(dc, PS_DOT, 3, 0, [&] {
                 dc.MoveTo(2, 1);
                 dc.LineTo(6, 1);
             });
         },
         {".#######.", ".#######.", ".#######."}},
        {"the null pen draws no line",
         4,
         1,
         [](CDC& dc) {
             WithPen(dc, PS_NULL, 1, 0, [&] {
                 dc.MoveTo(0, 0);
                 dc.LineTo(4, 0);
             });
         },
         {"...."}},
        {"the viewport origin moves every primitive",
         6,
         3,
         [](CDC& dc) {
             // Logical (0, 0) becomes device (2, 1), so the three pixels land in columns 2 to 4 of
             // row 1.
             dc.SetViewportOrg(2, 1);
             dc.MoveTo(0, 0);
             dc.LineTo(3, 0);
         },
         {"......", "..###.", "......"}},
    };
    for (const GridCase& c : cases)
        RunGrid(c);
}

TEST(Raster, StarFillsByAlternateAndWinding)
{
    // The order of the points joins every second tip, so the edges cross each other and go round
    // the centre twice. Two crossings count as outside for ALTERNATE, while a winding number of
    // two is not zero and counts as inside for WINDING.
    const POINT star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    struct Case {
        const char* name;
        int mode;
        bool centreInked;
    };
    const Case cases[] = {{"alternate leaves the centre pentagon empty", ALTERNATE, false},
                          {"winding fills the centre pentagon", WINDING, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(21, 21);
        canvas.dc().SelectStockObject(NULL_PEN);
        canvas.dc().SelectStockObject(BLACK_BRUSH);
        canvas.dc().SetPolyFillMode(c.mode);
        canvas.dc().Polygon(star, 5);
        // This is the one pixel that differs between the modes. The tips checked below are wound
        // round once and are black in both, and the notch between the feet is white in both.
        EXPECT_EQ(canvas.dc().GetPixel(10, 11) == RGB(0, 0, 0), c.centreInked);
        EXPECT_EQ(canvas.dc().GetPixel(10, 3), RGB(0, 0, 0));         // the top point
        EXPECT_EQ(canvas.dc().GetPixel(2, 7), RGB(0, 0, 0));          // the left point
        EXPECT_EQ(canvas.dc().GetPixel(10, 19), RGB(255, 255, 255));  // between the feet
    }
}

// Oracle for polygon fills: the crossing rule at the pixel centre, with integer arithmetic on
// doubled coordinates; centres that lie exactly on an edge are left out of the comparison.
bool CentreInside(const std::vector<POINT>& poly, int x, int y, bool& onEdge)
{
    // Doubling turns the centre (x + 0.5, y + 0.5) into whole numbers: pixel (4, 0) gives (9, 1).
    // Centres are then odd and corners even, so `cy` cannot equal a corner's y and a ray through a
    // corner needs no special case.
    const long long cx = 2LL * x + 1, cy = 2LL * y + 1;
    bool inside = false;
    onEdge = false;
    // `j` trails `i` by one and starts at the last point, so the closing edge is tested first.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const long long ax = 2LL * poly[j].x, ay = 2LL * poly[j].y, bx = 2LL * poly[i].x, by = 2LL * poly[i].y;
        const long long cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        // A zero cross product just says that the centre lies on the endless line through the
        // edge; the range checks narrow that to the edge itself.
        if (cross == 0 && std::min(ax, bx) <= cx && cx <= std::max(ax, bx) && std::min(ay, by) <= cy &&
            cy <= std::max(ay, by))
            onEdge = true;
        // True when the two ends lie on different sides of the centre's row. A horizontal edge has
        // both on one side and never counts.
        if ((ay > cy) != (by > cy)) {
            // x of the edge at cy compared with cx, without division.
            const long long lhs = (cx - ax) * (by - ay), rhs = (bx - ax) * (cy - ay);
            // Toggles for each edge that crosses the row to the right of the centre. Multiplying
            // by `by - ay` reverses the comparison when the edge runs upwards, hence the two
            // forms. For the edge (6, 0) to (0, 6) and pixel (4, 0), `lhs` is -3 * 12 = -36 and
            // `rhs` is -12 * 1 = -12, so the crossing is to the right.
            if ((by > ay) ? lhs < rhs : lhs > rhs)
                inside = !inside;
        }
    }
    return inside;
}

// Random polygons are held against CentreInside, which counts crossings alone. The fill mode is
// left as the device starts, and the match depends on that being the alternate rule, since random
// corners often make edges cross.
TEST(Raster, PolygonFillCoversExactlyTheCentresInside)
{
    std::mt19937 rng(20261216);
    // The range goes three past the 20 x 20 canvas on the low side and beyond it on the high side,
    // so fills cut off by the device's edges are tested as well. How a distribution maps the
    // engine's numbers is up to the library, so the polygons may differ between platforms; the
    // rule has to hold for whichever come out.
    std::uniform_int_distribution<int> coord(-3, 23);
    for (int round = 0; round < 60; ++round) {
        // Rounds cycle through 3 to 8 corners, ten rounds of each.
        std::vector<POINT> poly(static_cast<std::size_t>(3 + round % 6));
        for (POINT& p : poly)
            p = {coord(rng), coord(rng)};
        Canvas canvas(20, 20);
        canvas.dc().SelectStockObject(NULL_PEN);
        canvas.dc().SelectStockObject(BLACK_BRUSH);
        canvas.dc().Polygon(poly.data(), static_cast<int>(poly.size()));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                bool onEdge = false;
                const bool inside = CentreInside(poly, x, y, onEdge);
                if (onEdge)
                    continue;
                if ((canvas.dc().GetPixel(x, y) == RGB(0, 0, 0)) != inside) {
                    std::string row;
                    // The corners are written out in the form of an initializer, so a failing
                    // polygon can be pasted into a case of its own.
                    for (const POINT& p : poly)
                        row += "{" + std::to_string(p.x) + ", " + std::to_string(p.y) + "}, ";
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") of polygon {" << row << "}";
                    // Stops at the first wrong pixel; one faulty fill could otherwise report
                    // hundreds.
                    return;
                }
            }
    }
}

// Pen and brush go through the same table, as both have to combine with the destination in the
// same way.
TEST(Raster, MixModesCombinePenAndDestination)
{
    // F0 against AA holds all four pairings of a destination bit and a pen bit, as CC against 55
    // does. The sixteen modes therefore give sixteen different results, and no mode can pass for
    // another.
    constexpr COLORREF kDest = RGB(0xF0, 0xCC, 0x0F);
    constexpr COLORREF kPen = RGB(0xAA, 0x55, 0x0F);
    struct Case {
        const char* name;
        int mode;
        // Written as a raw COLORREF, with blue in the high byte and red in the low one: RGB(0xF0,
        // 0xCC, 0x0F) is 0x0FCCF0, the row for R2_NOP. For R2_MASKPEN, AA & F0 = A0, 55 & CC = 44
        // and 0F & 0F = 0F give 0x0F44A0.
        COLORREF expected;
    };
    const Case cases[] = {
        {"R2_BLACK", R2_BLACK, 0x000000},
        {"R2_NOTMERGEPEN", R2_NOTMERGEPEN, 0xF02205},
        {"R2_MASKNOTPEN", R2_MASKNOTPEN, 0x008850},
        {"R2_NOTCOPYPEN", R2_NOTCOPYPEN, 0xF0AA55},
        {"R2_MASKPENNOT", R2_MASKPENNOT, 0x00110A},
        {"R2_NOT", R2_NOT, 0xF0330F},
        {"R2_XORPEN", R2_XORPEN, 0x00995A},
        {"R2_NOTMASKPEN", R2_NOTMASKPEN, 0xF0BB5F},
        {"R2_MASKPEN", R2_MASKPEN, 0x0F44A0},
        {"R2_NOTXORPEN", R2_NOTXORPEN, 0xFF66A5},
        {"R2_NOP", R2_NOP, 0x0FCCF0},
        {"R2_MERGENOTPEN", R2_MERGENOTPEN, 0xFFEEF5},
        {"R2_COPYPEN", R2_COPYPEN, 0x0F55AA},
        {"R2_MERGEPENNOT", R2_MERGEPENNOT, 0xFF77AF},
        {"R2_MERGEPEN", R2_MERGEPEN, 0x0FDDFA},
        {"R2_WHITE", R2_WHITE, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(3, 2, kDest);
        CDC& dc = canvas.dc();
        // Set before either drawing: the pen takes row 0 and the brush row 1, so the two results
        // do not mix.
        dc.SetROP2(c.mode);
        WithPen(dc, PS_SOLID, 1, kPen, [&] {
            dc.MoveTo(0, 0);
            dc.LineTo(2, 0);
        });
        CBrush brush(kPen);
        dc.SelectStockObject(NULL_PEN);
        // With the null pen the rectangle loses its last column and row, which leaves the single
        // pixel (0, 1). Its neighbour (1, 1) must keep the destination colour.
        WithBrush(dc, brush, [&] { dc.Rectangle(0, 1, 2, 3); });
        EXPECT_EQ(dc.GetPixel(0, 0), c.expected) << "pen";
        EXPECT_EQ(dc.GetPixel(1, 0), c.expected) << "pen";
        EXPECT_EQ(dc.GetPixel(2, 0), kDest) << "end pixel";
        EXPECT_EQ(dc.GetPixel(0, 1), c.expected) << "brush";
        EXPECT_EQ(dc.GetPixel(1, 1), kDest) << "outside the fill";
    }
    // FillRect paints without the mix mode.
    Canvas canvas(2, 1, kDest);
    // If the mode did apply, the pixel would be 0x0F44A0, as in the R2_MASKPEN row, and not the
    // plain brush colour.
    canvas.dc().SetROP2(R2_MASKPEN);
    CBrush brush(kPen);
    const CRect r(0, 0, 2, 1);
    canvas.dc().FillRect(&r, &brush);
    EXPECT_EQ(canvas.dc().GetPixel(0, 0), kPen);
}

// The layout PolyPolyline takes: the points of all figures end to end, and for each figure how
// many of them are its own. The counts have to add up to the number of points; the spokes below
// have 13 points and counts 2, 2, 2, 2, 3, 2.
struct Figures {
    std::vector<POINT> points;
    std::vector<int> counts;
};

// Strokes of two points, each a few pixels long, scattered over a size x size device by a fixed
// seed (the generator's own numbers, which every library gives alike).
Figures ScatteredStrokes(int strokes, int size, unsigned seed)
{
    std::mt19937 rng(seed);
    // Takes the remainder of the raw number instead of using a standard distribution, whose
    // results may differ between libraries.
    auto pick = [&rng](int n) { return static_cast<LONG>(rng() % static_cast<unsigned>(n)); };
    Figures f;
    for (int i = 0; i < strokes; ++i) {
        // Braces evaluate from left to right, so x is drawn before y. Passing the two picks as
        // arguments of an ordinary call would leave their order open, and with it the picture.
        const POINT a{pick(size), pick(size)};
        f.points.push_back(a);
        // The second point lies at most 3 columns and 1 row from the first. It may fall just off
        // the device, or on the first point itself.
        f.points.push_back({a.x + pick(7) - 3, a.y + pick(3) - 1});
        f.counts.push_back(2);
    }
    return f;
}

TEST(Raster, PolyPolylinePaintsWhatEachPolylineInTurnPaints)
{
    // Spokes from a centre partly off the device, a bent line across them, and a figure wholly
    // beyond the device: together where a wide solid pen paints over what is there, in turn
    // otherwise, and the same pixels either way.
    const Figures spokes{{{20, 20},
                          {39, 3},
                          {20, 20},
                          {1, 30},
                          {20, 20},
                          {-30, -5},
                          {20, 20},
                          {40, 20},
                          {5, 5},
                          {35, 35},
                          {10, 38},
                          {90, 90},
                          {120, 95}},
                         {2, 2, 2, 2, 3, 2}};
    // So many short strokes that the painter together merges a row's runs while strokes are
    // still to come over it (a row holds 16 runs before its first merge), with gaps left
    // between them: its rows merged part way, then merged again at the end. Seen with a print,
    // since removed, of the merges before the end: 38 of the 40 rows merged part way (two of
    // them twice), none covered edge to edge, and each of the 38 held new runs beside its
    // merged ones at the end. Only this row fails when a merge part way sorts just the runs
    // added since the last one.
    const Figures scattered = ScatteredStrokes(400, 40, 20261218);
    // Three on, two off. The pen lambda in the table captures this array and the brush below by
    // reference, so both have to stay alive until the loop over the cases is done.
    DWORD dashes[] = {3, 2};
    const LOGBRUSH dashBrush{BS_SOLID, kRed, 0};
    struct Case {
        const char* name;
        // A reference, so the tables of points are not copied for every case; they must outlive
        // `cases`.
        const Figures& figures;
        // A function and not a pen, since each of the two canvases builds its own.
        std::function<CPen()> pen;
        int mode;
        bool clip;
    };
    const Case cases[] = {
        {"one pixel wide", spokes, [] { return CPen(PS_SOLID, 1, kRed); }, R2_COPYPEN, false},
        {"dotted, one pixel wide", spokes, [] { return CPen(PS_DOT, 1, kRed); }, R2_COPYPEN, false},
        {"five pixels wide", spokes, [] { return CPen(PS_SOLID, 5, kRed); }, R2_COPYPEN, false},
        {"six pixels wide, clipped", spokes, [] { return CPen(PS_SOLID, 6, kRed); }, R2_COPYPEN, true},
        {"wider than the device", spokes, [] { return CPen(PS_SOLID, 101, kRed); }, R2_COPYPEN, false},
        {"five pixels wide, dashed", spokes,
         [&] { return CPen(PS_GEOMETRIC | PS_USERSTYLE, 5, &dashBrush, 2, dashes); }, R2_COPYPEN, false},
        // A dash style that only a one-pixel pen draws: a wide pen of it strokes solid.
        {"five pixels wide, a one-pixel dash style", spokes, [] { return CPen(PS_DASH, 5, kRed); }, R2_COPYPEN, false},
        // Where strokes cross, the second inverts what the first did.
        {"five pixels wide, exclusive or", spokes, [] { return CPen(PS_SOLID, 5, kRed); }, R2_XORPEN, false},
        {"many short strokes, two pixels wide", scattered, [] { return CPen(PS_SOLID, 2, kRed); }, R2_COPYPEN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<POINT>& points = c.figures.points;
        const std::vector<int>& counts = c.figures.counts;
        Canvas together(40, 40), inTurn(40, 40);
        // Both canvases go through the same setup, clip, mix mode, pen and position, so a
        // difference can come from the drawing calls alone.
        for (Canvas* canvas : {&together, &inTurn}) {
            CDC& dc = canvas->dc();
            if (c.clip)
                dc.IntersectClipRect(8, 4, 33, 36);
            dc.SetROP2(c.mode);
            CPen pen = c.pen();
            CPen* old = dc.SelectObject(&pen);
            // An arbitrary position that no figure starts from: the check after drawing shows that
            // neither PolyPolyline nor Polyline moves it.
            dc.MoveTo(7, 9);
            if (canvas == &together) {
                EXPECT_TRUE(dc.PolyPolyline(points.data(), counts.data(), static_cast<int>(counts.size())));
            } else {
                std::size_t at = 0;
                for (const int count : counts) {
                    dc.Polyline(points.data() + at, count);
                    // `at` is the index of the next figure's first point: 0, 2, 4, 6, 8 and 11 for
                    // the spokes.
                    at += static_cast<std::size_t>(count);
                }
            }
            EXPECT_EQ(dc.GetCurrentPosition(), CPoint(7, 9));
            // The pen is local to this pass of the loop, so it is taken out of the device before
            // it is destroyed.
            dc.SelectObject(old);
        }
        // Two blank canvases would be equal as well, so this first makes sure that something was
        // drawn.
        EXPECT_NE(together.Rows(kLegend), std::vector<std::string>(40, std::string(40, '.')));
        EXPECT_EQ(together.Rows(kLegend), inTurn.Rows(kLegend));
    }
    // A figure of fewer than two points is refused, and nothing is drawn.
    Canvas canvas(4, 4);
    const POINT two[] = {{0, 0}, {3, 3}};
    const int refused[] = {2, 1};
    // The first figure is a valid line and the second has one point. The canvas must still be
    // blank, so the counts have to be checked before the first figure is painted.
    EXPECT_FALSE(canvas.dc().PolyPolyline(two, refused, 2));
    // A call with no figures at all is refused too.
    EXPECT_FALSE(canvas.dc().PolyPolyline(two, refused, 0));
    EXPECT_EQ(canvas.Rows(), std::vector<std::string>(4, "...."));
}

// The hatch repeats every 8 pixels from device (0, 0), which the expected rows show by where its
// lines fall inside shapes that start elsewhere.
TEST(Raster, HatchAndPatternBrushesAreAnchoredAtTheOrigin)
{
    const GridCase cases[] = {
        {"cross hatch over an opaque background",
         9,
         3,
         [](CDC& dc) {
             // An opaque background fills the gaps between the hatch lines: columns 0 and 8 and
             // row 0 are black, the rest red.
             dc.SetBkColor(kRed);
             CBrush hatch(HS_CROSS, RGB(0, 0, 0));
             const CRect r(0, 0, 9, 3);
             dc.FillRect(&r, &hatch);
         },
         {"#########", "#rrrrrrr#", "#rrrrrrr#"}},
        {"cross hatch over a transparent background",
         9,
         3,
         [](CDC& dc) {
             dc.SetBkMode(TRANSPARENT);
             CBrush hatch(HS_CROSS, RGB(0, 0, 0));
             const CRect r(0, 0, 9, 3);
             dc.FillRect(&r, &hatch);
         },
         {"#########", "#.......#", "#.......#"}},
        {"a horizontal hatch lies on device rows 0, 8, ... wherever the fill starts",
         12,
         10,
         [](CDC& dc) {
             dc.SetBkMode(TRANSPARENT);
             CBrush hatch(HS_HORIZONTAL, RGB(0, 0, 0));
             // The fill covers rows 3 to 9, and of the rows 0, 8, 16 that carry a line just row 8
             // falls inside. A hatch anchored to the rectangle would have drawn row 3.
             const CRect r(3, 3, 11, 10);
             dc.FillRect(&r, &hatch);
         },
         {"............", "............", "............", "............", "............", "............",
          "............", "............", "...########.", "............"}},
        {"diagonal hatches run down (F) and up (B) left to right",
         8,
         3,
         [](CDC& dc) {
             // Needed for the second fill: with an opaque background its gaps would be painted
             // over the first hatch.
             dc.SetBkMode(TRANSPARENT);
             CBrush f(HS_FDIAGONAL, RGB(0, 0, 0));
             CBrush b(HS_BDIAGONAL, kRed);
             const CRect r(0, 0, 8, 3);
             dc.FillRect(&r, &f);
             dc.FillRect(&r, &b);
         },
         {"#......r", ".#....r.", "..#..r.."}},
    };
    for (const GridCase& c : cases)
        RunGrid(c);

    // An 8 x 8 pattern repeats from the device origin, not from the filled shape.
    Canvas pattern(8, 8);
    pattern.dc().SetPixel(0, 0, RGB(0, 0, 0));
    pattern.dc().SetPixel(1, 1, RGB(0, 0, 0));
    CBitmap* bits = pattern.dc().GetCurrentBitmap();
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(bits));
    Canvas canvas(10, 10);
    canvas.dc().SelectStockObject(NULL_PEN);
    // The fill covers columns 1 to 9 and rows 0 to 9. The pattern's black pixel (0, 0) reappears
    // at (8, 0), (0, 8) and (8, 8), but column 0 is outside the fill. Anchored to the shape, it
    // would have shown at (1, 0).
    WithBrush(canvas.dc(), brush, [&] { canvas.dc().Rectangle(1, 0, 11, 11); });
    const std::vector<std::string> expected{"........#.", ".#.......#", "..........", "..........", "..........",
                                            "..........", "..........", "..........", "........#.", ".#.......#"};
    EXPECT_EQ(canvas.Rows(), expected);
}

TEST(Raster, MaskAndMergeShadeThroughAPattern)
{
    // The chart's shading: a checkerboard pattern in R2_MASKPEN darkens every other pixel of
    // what lies below, in R2_MERGEPEN it lightens them.
    Canvas checker(8, 8);
    // Pixels with an odd x + y become black; the even ones keep the canvas's white.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 1)
                checker.dc().SetPixel(x, y, RGB(0, 0, 0));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(checker.dc().GetCurrentBitmap()));
    struct Case {
        const char* name;
        int mode;
        COLORREF background;
        COLORREF even;
        COLORREF odd;
    };
    // Combining with AND, white keeps a pixel and black clears it. With OR, white turns it white
    // and black keeps it. So the two modes change opposite squares of the same checkerboard.
    const Case cases[] = {
        {"mask darkens under the black pixels", R2_MASKPEN, RGB(0, 128, 255), RGB(0, 128, 255), RGB(0, 0, 0)},
        {"merge lightens under the white pixels", R2_MERGEPEN, RGB(0, 128, 255), RGB(255, 255, 255), RGB(0, 128, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(4, 4, c.background);
        canvas.dc().SetROP2(c.mode);
        canvas.dc().SelectStockObject(NULL_PEN);
        // 5 by 5 with the null pen covers exactly the 4 x 4 canvas.
        WithBrush(canvas.dc(), brush, [&] { canvas.dc().Rectangle(0, 0, 5, 5); });
        EXPECT_EQ(canvas.dc().GetPixel(0, 0), c.even);
        EXPECT_EQ(canvas.dc().GetPixel(1, 0), c.odd);
        EXPECT_EQ(canvas.dc().GetPixel(1, 1), c.even);
    }
}

// The cases set a clip, then fill a rectangle as large as the canvas, so the picture shows the
// shape of the clip itself. The last two leave clipping aside and test what becomes of a path.
TEST(Raster, ClipsByRegionAndByPath)
{
    const GridCase cases[] = {
        {"a clip region keeps the fill inside it",
         8,
         4,
         [](CDC& dc) {
             CRgn clip;
             EXPECT_TRUE(clip.CreateRectRgn(2, 1, 5, 3));
             dc.SelectClipRgn(&clip);
             CBrush black(RGB(0, 0, 0));
             const CRect r(0, 0, 8, 4);
             dc.FillRect(&r, &black);
         },
         {"........", "..###...", "..###...", "........"}},
        {"selecting no clip region paints everywhere again",
         3,
         2,
         [](CDC& dc) {
             CRgn clip;
             EXPECT_TRUE(clip.CreateRectRgn(0, 0, 1, 1));
             dc.SelectClipRgn(&clip);
             // Passing null removes the clip. If the one-pixel region stayed in force, just the
             // first pixel would turn black.
             dc.SelectClipRgn(nullptr);
             CBrush black(RGB(0, 0, 0));
             const CRect r(0, 0, 3, 2);
             dc.FillRect(&r, &black);
         },
         {"###", "###"}},
        {"a closed path clips like the polygon fill",
         7,
         6,
         [](CDC& dc) {
             // Between BeginPath and EndPath the calls add to the path and do not paint. The
             // bracket has to be ended before SelectClipPath can take the path, and RGN_COPY makes
             // it the whole clip.
             dc.BeginPath();
             dc.MoveTo(0, 0);
             dc.LineTo(6, 0);
             dc.LineTo(0, 6);
             dc.CloseFigure();
             dc.EndPath();
             dc.SelectClipPath(RGN_COPY);
             CBrush black(RGB(0, 0, 0));
             const CRect r(0, 0, 7, 6);
             dc.FillRect(&r, &black);
         },
         {"#####..", "####...", "###....", "##.....", "#......", "......."}},
        {"a path clip intersected with a region",
         7,
         6,
         [](CDC& dc) {
             CRgn clip;
             EXPECT_TRUE(clip.CreateRectRgn(1, 0, 7, 6));
             dc.SelectClipRgn(&clip);
             dc.BeginPath();
             const POINT pts[] = {{0, 0}, {6, 0}, {0, 6}};
             // The polyline is left open, and the path still clips as the full triangle: its last
             // point is joined to its first when the area is worked out. RGN_AND then keeps what
             // also lies in the region, which removes column 0 and with it all of row 4.
             dc.Polyline(pts, 3);
             dc.EndPath();
             dc.SelectClipPath(RGN_AND);
             CBrush black(RGB(0, 0, 0));
             const CRect r(0, 0, 7, 6);
             dc.FillRect(&r, &black);
         },
         {".####..", ".###...", ".##....", ".#.....", ".......", "......."}},
        // Only the rows that a device can have are scanned: else a span for each of the
        // path's half a billion rows.
        {"a path far taller than any device",
         7,
         3,
         [](CDC& dc) {
             dc.BeginPath();
             // Left and right edges at 0 and 6 give six columns in each row, as for any polygon,
             // while the top and bottom lie far beyond the canvas on both sides.
             const POINT pts[] = {{0, -(1 << 29)}, {6, -(1 << 29)}, {6, 1 << 29}, {0, 1 << 29}};
             dc.Polygon(pts, 4);
             dc.EndPath();
             dc.SelectClipPath(RGN_COPY);
             CBrush black(RGB(0, 0, 0));
             const CRect r(0, 0, 7, 3);
             dc.FillRect(&r, &black);
         },
         {"######.", "######.", "######."}},
        {"a region joined to the clip by RGN_OR",
         6,
         1,
         [](CDC& dc) {
             CRgn left, right;
             EXPECT_TRUE(left.CreateRectRgn(0, 0, 2, 1));
             EXPECT_TRUE(right.CreateRectRgn(4, 0, 6, 1));
             dc.SelectClipRgn(&left);
             // The two rectangles do not touch, so their union cannot be a single one and the
             // result is reported as complex.
             EXPECT_EQ(dc.SelectClipRgn(&right, RGN_OR), COMPLEXREGION);
             CBrush black(RGB(0, 0, 0));
             const CRect r(0, 0, 6, 1);
             dc.FillRect(&r, &black);
         },
         {"##..##"}},
        {"RGN_DIFF without a clip takes the region from the whole device",
         6,
         1,
         [](CDC& dc) {
             CRgn middle;
             EXPECT_TRUE(middle.CreateRectRgn(2, 0, 4, 1));
             // With no clip selected the device itself is what gets cut: columns 0 to 5 without 2
             // and 3 leave two parts.
             EXPECT_EQ(dc.SelectClipRgn(&middle, RGN_DIFF), COMPLEXREGION);
             CBrush black(RGB(0, 0, 0));
             const CRect r(0, 0, 6, 1);
             dc.FillRect(&r, &black);
         },
         {"##..##"}},
        {"IntersectClipRect narrows the clip, ExcludeClipRect cuts from it",
         8,
         1,
         [](CDC& dc) {
             CRgn clip;
             EXPECT_TRUE(clip.CreateRectRgn(0, 0, 7, 1));
             dc.SelectClipRgn(&clip);
             // Columns 0 to 6 met with 1 to 7 give 1 to 6, still one rectangle. Cutting out 3 and
             // 4 next leaves 1 to 2 and 5 to 6, hence the change from simple to complex.
             EXPECT_EQ(dc.IntersectClipRect(1, 0, 8, 1), SIMPLEREGION);
             EXPECT_EQ(dc.ExcludeClipRect(3, 0, 5, 1), COMPLEXREGION);
             CBrush black(RGB(0, 0, 0));
             const CRect r(0, 0, 8, 1);
             dc.FillRect(&r, &black);
         },
         {".##..##."}},
        {"FillPath fills the closed path with the brush and uses it up",
         7,
         6,
         [](CDC& dc) {
             dc.BeginPath();
             const POINT pts[] = {{0, 0}, {6, 0}, {0, 6}};
             dc.Polygon(pts, 3);
             dc.EndPath();
             dc.SelectStockObject(BLACK_BRUSH);
             // The fill has no outline even though the starting black pen is still selected: the
             // rows equal those of the polygon filled with the null pen. The second call fails
             // because the first has used up the path.
             EXPECT_TRUE(dc.FillPath());
             EXPECT_FALSE(dc.FillPath());
         },
         {"#####..", "####...", "###....", "##.....", "#......", "......."}},
        {"drawing inside a path bracket paints nothing",
         4,
         1,
         [](CDC& dc) {
             dc.BeginPath();
             // The path is ended and then neither filled nor stroked, so the line it holds does
             // not reach the canvas.
             dc.MoveTo(0, 0);
             dc.LineTo(4, 0);
             dc.EndPath();
         },
         {"...."}},
    };
    for (const GridCase& c : cases)
        RunGrid(c);
}

TEST(Raster, ClipRegionSurvivesSaveAndRestore)
{
    Canvas canvas(4, 1);
    CDC& dc = canvas.dc();
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 1, 1));
    CRgn out;
    // GetClipRgn writes into a region that already exists, so `out` is created first; its
    // rectangle is just a placeholder.
    ASSERT_TRUE(out.CreateRectRgn(0, 0, 1, 1));
    // 0 means that the device has no clip region and 1 that it has one.
    EXPECT_EQ(GetClipRgn(dc, out), 0);
    {
        // Leaving this scope has to undo both the clip and the mix mode set inside it, as the
        // checks after the block confirm.
        CDCStateGuard guard(&dc);
        dc.SelectClipRgn(&region);
        EXPECT_EQ(GetClipRgn(dc, out), 1);
        dc.SetROP2(R2_MASKPEN);
    }
    EXPECT_EQ(GetClipRgn(dc, out), 0);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    const int level = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SaveDC();
    dc.SetBkMode(OPAQUE);
    // Two states are saved by now, and going back to `level` drops the inner one along with it.
    // Restoring the inner one alone would give TRANSPARENT, the mode in force when it was saved.
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_FALSE(dc.RestoreDC(1));  // nothing saved any more
}

TEST(Raster, StretchBltScalesByNearestPixel)
{
    // Black on one diagonal, "#." above ".#", so that turning the picture left to right gives a
    // different one.
    Canvas source(2, 2);
    source.dc().SetPixel(0, 0, RGB(0, 0, 0));
    source.dc().SetPixel(1, 1, RGB(0, 0, 0));
    struct Case {
        const char* name;
        // The target; the source is the whole 2 x 2 canvas in each case. With a negative width, x
        // is the first column and the copy runs left from it: from 3 with width -4, source column
        // 0 lands in columns 3 and 2.
        int x, y, w, h;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"doubling", 0, 0, 4, 4, {"##..", "##..", "..##", "..##"}},
        {"widening only", 0, 0, 4, 2, {"##..", "..##", "....", "...."}},
        {"mirrored by a negative width", 3, 0, -4, 2, {"..##", "##..", "....", "...."}},
        {"placed and clipped at the edge", 2, 2, 4, 4, {"....", "....", "..##", "..##"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(4, 4);
        EXPECT_TRUE(canvas.dc().StretchBlt(c.x, c.y, c.w, c.h, &source.dc(), 0, 0, 2, 2, SRCCOPY));
        EXPECT_EQ(canvas.Rows(), c.expected);
    }
    Canvas canvas(3, 1);
    // Source row "#." goes to columns 1 and 2, and column 0 stays white.
    EXPECT_TRUE(canvas.dc().BitBlt(1, 0, 2, 1, &source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(canvas.Rows(), std::vector<std::string>{".#."});
    EXPECT_FALSE(canvas.dc().BitBlt(0, 0, 1, 1, &source.dc(), 0, 0, 0x00123456));  // unknown operation
}

TEST(Raster, BlockTransfersByOperation)
{
    // Source rows: "#.#." (and "..##" below it); the destination starts as "##.." in each row.
    Canvas source(4, 2);
    source.dc().SetPixel(0, 0, RGB(0, 0, 0));
    source.dc().SetPixel(2, 0, RGB(0, 0, 0));
    source.dc().SetPixel(2, 1, RGB(0, 0, 0));
    source.dc().SetPixel(3, 1, RGB(0, 0, 0));
    CDC& src = source.dc();
    // Makes the `draw` function of a table row. The inner lambda is stored and runs after this one
    // has returned, so it holds its own copy of `rop`, a parameter that is gone by then.
    const auto blit = [&src](DWORD rop) {
        return [&src, rop](CDC& dc) {
            const CRect left(0, 0, 2, 1);
            dc.FillSolidRect(&left, RGB(0, 0, 0));
            // The colours combine with white as all ones. SRCAND is black where either side is
            // black, SRCPAINT where both are. SRCINVERT is black where the two are equal, which
            // for "#.#." on "##.." means columns 0 and 3.
            EXPECT_TRUE(dc.BitBlt(0, 0, 4, 1, &src, 0, 0, rop));
        };
    };
    const GridCase cases[] = {
        {"SRCCOPY", 4, 1, blit(SRCCOPY), {"#.#."}},
        {"SRCAND", 4, 1, blit(SRCAND), {"###."}},
        {"SRCPAINT", 4, 1, blit(SRCPAINT), {"#..."}},
        {"SRCINVERT", 4, 1, blit(SRCINVERT), {"#..#"}},
        {"BLACKNESS", 4, 1, blit(BLACKNESS), {"####"}},
        {"WHITENESS", 4, 1, blit(WHITENESS), {"...."}},
        {"PATCOPY paints the brush",
         4,
         1,
         [](CDC& dc) {
             CBrush red(kRed);
             WithBrush(dc, red, [&] { EXPECT_TRUE(dc.PatBlt(1, 0, 2, 1, PATCOPY)); });
         },
         {".rr."}},
        {"PATCOPY of a hatch paints its gaps in the background colour",
         9,
         1,
         [](CDC& dc) {
             // The vertical hatch has its lines in columns 0 and 8. The seven pixels between them
             // take this colour, so a pattern copy writes the gaps too.
             dc.SetBkColor(kGrey);
             CBrush hatch(HS_VERTICAL, RGB(0, 0, 0));
             WithBrush(dc, hatch, [&] { EXPECT_TRUE(dc.PatBlt(0, 0, 9, 1, PATCOPY)); });
         },
         {"#ggggggg#"}},
        {"PATCOPY with the hollow brush leaves the pixels",
         4,
         1,
         [](CDC& dc) {
             const CRect left(0, 0, 2, 1);
             dc.FillSolidRect(&left, RGB(0, 0, 0));
             dc.SelectStockObject(NULL_BRUSH);
             EXPECT_TRUE(dc.PatBlt(0, 0, 4, 1, PATCOPY));
         },
         {"##.."}},
        {"a negative source width mirrors",
         4,
         1,
         [&src](CDC& dc) { EXPECT_TRUE(dc.StretchBlt(0, 0, 4, 1, &src, 3, 0, -4, 1, SRCCOPY)); },
         {".#.#"}},
        {"a negative height turns the rows over",
         4,
         2,
         [&src](CDC& dc) { EXPECT_TRUE(dc.StretchBlt(0, 1, 4, -2, &src, 0, 0, 4, 2, SRCCOPY)); },
         {"..##", "#.#."}},
        {"pixels that would come from outside the source are left",
         4,
         1,
         [&src](CDC& dc) {
             const CRect all(0, 0, 4, 1);
             dc.FillSolidRect(&all, kRed);
             // Two source columns spread over four: target columns 0 and 1 take source column 3,
             // which is white, while 2 and 3 would need column 4, outside the source, and keep
             // their red.
             EXPECT_TRUE(dc.StretchBlt(0, 0, 4, 1, &src, 3, 0, 2, 1, SRCCOPY));
         },
         {"..rr"}},
        {"a device copied onto itself reads its pixels before any is written",
         4,
         1,
         [](CDC& dc) {
             dc.SetPixel(0, 0, RGB(0, 0, 0));
             // Copying pixel by pixel from the left would read column 1 after it had been
             // blackened and carry the black on to the end, "####".
             EXPECT_TRUE(dc.BitBlt(1, 0, 3, 1, &dc, 0, 0, SRCCOPY));
         },
         {"##.."}},
        {"a clip of two parts lets through only its parts",
         6,
         1,
         [](CDC& dc) {
             CRgn clip, right;
             EXPECT_TRUE(clip.CreateRectRgn(0, 0, 2, 1));
             EXPECT_TRUE(right.CreateRectRgn(4, 0, 5, 1));
             // The region is both an operand and the result: afterwards it holds columns 0 to 1
             // and column 4.
             clip.CombineRgn(&clip, &right, RGN_OR);
             dc.SelectClipRgn(&clip);
             EXPECT_TRUE(dc.PatBlt(0, 0, 6, 1, BLACKNESS));
         },
         {"##..#."}},
    };
    for (const GridCase& c : cases)
        RunGrid(c);
    Canvas canvas(2, 1);
    EXPECT_FALSE(canvas.dc().PatBlt(0, 0, 2, 1, SRCCOPY));  // needs a source it is not given
    // An operation that reads a source is refused when there is none.
    EXPECT_FALSE(canvas.dc().StretchBlt(0, 0, 2, 1, nullptr, 0, 0, 2, 1, SRCCOPY));
    EXPECT_FALSE(canvas.dc().StretchBlt(0, 0, 0, 1, &src, 0, 0, 2, 1, SRCCOPY));  // an empty target
}

TEST(Raster, DevicesReportTheirCapabilities)
{
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CDC screen;
    ASSERT_TRUE(screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
    CDC printer;
    ASSERT_TRUE(printer.CreatePrinterDC(600, 4960, 7016));
    // Created from the printer, so that device has to exist first. It takes over the printer's
    // resolution and size, but does not count as printing.
    CDC printerMemory;
    ASSERT_TRUE(printerMemory.CreateCompatibleDC(&printer));
    struct Case {
        const char* name;
        CDC* dc;
        // The resolution is expected alike in both directions; `horz` and `vert` are the device's
        // size in pixels.
        int dpi, horz, vert;
        bool printing;
    };
    const Case cases[] = {
        {"memory", &memory, 96, 1024, 768, false},
        {"virtual screen", &screen, 96, 1024, 768, false},
        {"printer", &printer, 600, 4960, 7016, true},
        {"memory compatible with the printer", &printerMemory, 600, 4960, 7016, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.dc->GetDeviceCaps(LOGPIXELSX), c.dpi);
        EXPECT_EQ(c.dc->GetDeviceCaps(LOGPIXELSY), c.dpi);
        EXPECT_EQ(c.dc->GetDeviceCaps(HORZRES), c.horz);
        EXPECT_EQ(c.dc->GetDeviceCaps(VERTRES), c.vert);
        EXPECT_EQ(c.dc->GetDeviceCaps(PLANES), 1);
        EXPECT_EQ(c.dc->GetDeviceCaps(BITSPIXEL), 32);
        EXPECT_EQ(c.dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
        EXPECT_EQ(c.dc->IsPrinting() != FALSE, c.printing);
    }
    // CreateDC gives the virtual screen under the name used above, not a printer; the printer in
    // this test comes from CreatePrinterDC.
    EXPECT_FALSE(CDC().CreateDC("PRINTER", nullptr, nullptr, nullptr));
}

TEST(Raster, SelectObjectHandsBackThePreviousObject)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPen red(PS_SOLID, 1, kRed);
    // A new device already has a pen selected, so the first call returns an object, not null.
    CPen* first = dc.SelectObject(&red);
    ASSERT_NE(first, nullptr);
    LOGPEN lp{};
    first->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, RGB(0, 0, 0));  // the stock black pen
    // The very same CPen comes back, not another object for the same pen, so callers may compare
    // pointers.
    EXPECT_EQ(dc.SelectObject(first), &red);

    // A bitmap selected into one device cannot be selected into another.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);
    CDC other;
    ASSERT_TRUE(other.CreateCompatibleDC(nullptr));
    // Null is the refusal: the bitmap is still selected in `dc`. Once `dc` has its old bitmap
    // back, the same call succeeds.
    EXPECT_EQ(other.SelectObject(&bitmap), nullptr);
    dc.SelectObject(old);
    EXPECT_NE(other.SelectObject(&bitmap), nullptr);

    // Deleting a stock object is harmless; a pen deleted while selected stays usable.
    CGdiObject stock;
    ASSERT_TRUE(stock.CreateStockObject(BLACK_PEN));
    // The call reports success, yet the next line still gets the stock pen.
    EXPECT_TRUE(stock.DeleteObject());
    EXPECT_NE(GetStockObject(BLACK_PEN), nullptr);
    // On the heap so that its object can be destroyed while the device still has it selected. The
    // line drawn after that has to work with the pen as the device keeps it.
    auto* dashed = new CPen(PS_DASH, 1, kRed);
    CPen* before = dc.SelectObject(dashed);
    delete dashed;
    dc.MoveTo(0, 0);
    dc.LineTo(3, 0);
    // Checked for null alone: the pointer must not be used, as the CPen it stood for has been
    // deleted.
    EXPECT_NE(dc.SelectObject(before), nullptr);
}

TEST(Raster, BadSizesAreRefused)
{
    CBitmap bitmap;
    // In turn: no width at all, a size of ten thousand million pixels, more than a 32-bit count
    // holds, and a depth of 13 bits that no bitmap format has.
    EXPECT_FALSE(bitmap.CreateBitmap(0, 10, 1, 32, nullptr));
    EXPECT_FALSE(bitmap.CreateBitmap(100000, 100000, 1, 32, nullptr));
    EXPECT_FALSE(bitmap.CreateBitmap(10, 10, 1, 13, nullptr));
    CDC printer;
    // A resolution of zero is refused even though the size is valid.
    EXPECT_FALSE(printer.CreatePrinterDC(0, 100, 100));
    // Coordinates far outside the device are bounded by the device, not by the coordinates.
    Canvas canvas(4, 4);
    // The two ends are 4,000,000,000 apart, more than a signed 32-bit number holds, so differences
    // of such coordinates need wider arithmetic.
    canvas.dc().MoveTo(-2000000000, -2000000000);
    canvas.dc().LineTo(2000000000, 2000000000);
    canvas.dc().SelectStockObject(BLACK_BRUSH);
    const POINT huge[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
    canvas.dc().Polygon(huge, 3);
    // The pixel lies on the line's diagonal and inside the triangle, whose sides are about a
    // thousand million pixels away in that row.
    EXPECT_EQ(canvas.dc().GetPixel(1, 1), RGB(0, 0, 0));
}

}  // namespace

namespace {

TEST(Raster, StretchDIBitsDrawsAPackedDib)
{
    // An 8-bit 2 x 2 DIB, bottom-up: bottom row black, white; top row white, black.
    struct Packed {
        // Header, colour table and rows follow each other without a break, the layout in which a
        // BITMAPINFO pointer finds the colours right behind the header.
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
        BYTE rows[8];
    } dib{};
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = 2;
    // A positive height means that the first row stored is the bottom one.
    dib.header.biHeight = 2;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 8;
    // Has to be given: zero would stand for the full 256 colours of an 8-bit bitmap, more than
    // this struct has.
    dib.header.biClrUsed = 2;
    // Entry 0 stays all zero from the initializer, which is black.
    dib.colors[1] = {255, 255, 255, 0};
    // A row takes a multiple of four bytes, so two pixels are followed by two bytes of padding,
    // and the top row starts at index 4.
    const BYTE rows[8] = {0, 1, 0, 0, 1, 0, 0, 0};
    std::memcpy(dib.rows, rows, sizeof rows);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib);

    // Red at the start, so a pixel that was left unpainted cannot pass for a white or a black one.
    Canvas canvas(4, 4, RGB(255, 0, 0));
    CPalette palette;
    // A palette of one black entry. With DIB_RGB_COLORS the colours come from the DIB's own table,
    // so white must still appear in the result.
    LOGPALETTE lp{0x300, 1, {{0, 0, 0, 0}}};
    ASSERT_TRUE(palette.CreatePalette(&lp));
    CPalette* old = canvas.dc().SelectPalette(&palette, TRUE);
    ASSERT_NE(old, nullptr);  // the default palette
    canvas.dc().RealizePalette();
    canvas.dc().SetStretchBltMode(COLORONCOLOR);
    // The result counts the source rows used, 2, and not the 4 rows painted.
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 4, 0, 0, 2, 2, dib.rows, info, DIB_RGB_COLORS, SRCCOPY), 2);
    // `palette` is destroyed before `canvas`, so the device gets its old palette back first.
    canvas.dc().SelectPalette(old, TRUE);
    const std::vector<std::string> expected{"..##", "..##", "##..", "##.."};
    EXPECT_EQ(canvas.Rows(), expected);
    // A DIB that is not uncompressed RGB is refused.
    dib.header.biCompression = 1;
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 4, 0, 0, 2, 2, dib.rows, info, DIB_RGB_COLORS, SRCCOPY), 0);
}

}  // namespace
