// The shape memo of a device: what it keeps and finds, the ellipse check it relies on, and
// drawings made with it against the same drawings made by the general path (every shape
// scanned anew), pixel for pixel.
#include "Canvas.h"

#include "gdi/ShapeMemo.h"
#include "gdi/Spans.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using netglass::gdi::EllipseScanMovesExactly;
using netglass::gdi::ScanEllipse;
using netglass::gdi::ShapeMemo;
using netglass::gdi::ShapeSpans;
using netglass::gdi::SpanList;
using netglass::test::Canvas;
using Kind = ShapeMemo::Kind;

// The points are taken by value, so the shared triangle stays unchanged and the moved copy is
// returned.
std::vector<POINT> Moved(std::vector<POINT> points, int dx, int dy)
{
    for (POINT& p : points)
        p = {p.x + dx, p.y + dy};
    return points;
}

const std::vector<POINT> kTriangle{{10, 10}, {20, 10}, {10, 20}};

TEST(ShapeMemoTest, KeepsEachShapeOnceWhereverItIsDrawn)
{
    // kind, parameter and the points relative to the first one decide whether two calls mean the
    // same shape. The position of the first point does not count.
    struct Call {
        Kind kind;
        int parameter;
        std::vector<POINT> points;
        bool movable;  // what the scan answers
        bool scanned;  // expected: the scan ran
        bool found;    // expected: spans came back
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
    };
    // The middle point lies one past the largest size kept, so the width alone rules the shape
    // out.
    std::vector<POINT> large{{0, 0}, {ShapeMemo::kLargestShape + 1, 4}, {0, 8}};
    // The eight triangles differ in one corner, whose x runs from 20 to 27, so each one takes an
    // entry of its own.
    std::vector<Call> crowd;
    for (int i = 0; i < 8; ++i)
        crowd.push_back({Kind::Fill, 0, {{10, 10}, {20 + i, 10}, {10, 20}}, true, true, true});
    // This ninth shape finds the memo full and pushes out the triangle made with i = 0.
    crowd.push_back({Kind::Fill, 0, {{0, 0}, {5, 0}, {0, 5}}, true, true, true});
    // The triangle made with i = 0 is asked for again. It has to be scanned anew, which proves
    // that it was the one dropped.
    crowd.push_back({Kind::Fill, 0, {{10, 10}, {20, 10}, {10, 20}}, true, true, true});
    // The ninth shape must still be there: bringing back the first one replaced an older entry,
    // not the newest.
    crowd.push_back({Kind::Fill, 0, {{0, 0}, {5, 0}, {0, 5}}, true, false, true});
    const Case cases[] = {
        {"the same shape moved is scanned once",
         {{Kind::Fill, 0, kTriangle, true, true, true},
          {Kind::Fill, 0, Moved(kTriangle, 300, -40), true, false, true},
          {Kind::Fill, 0, Moved(kTriangle, -9, 1000), true, false, true}}},
        {"another kind, parameter or shape is scanned anew",
         {{Kind::Fill, 0, kTriangle, true, true, true},
          {Kind::Stroke, 0, kTriangle, true, true, true},
          {Kind::Fill, 1, kTriangle, true, true, true},
          {Kind::Fill, 0, {{10, 10}, {21, 10}, {10, 20}}, true, true, true},
          {Kind::Fill, 0, {{10, 10}, {20, 10}, {10, 20}, {10, 10}}, true, true, true},
          {Kind::Stroke, 0, Moved(kTriangle, 5, 5), true, false, true}}},
        // Wider than the memo keeps: the caller scans it itself.
        {"a shape larger than kept is neither scanned nor kept",
         {{Kind::Fill, 0, large, true, false, false}, {Kind::Fill, 0, large, true, false, false}}},
        {"a shape whose spans would not move is not used, nor scanned again",
         {{Kind::Ellipse, 1, {{0, 0}, {263, 264}}, false, true, false},
          {Kind::Ellipse, 1, {{50, 50}, {313, 314}}, false, false, false}}},
        // Eight shapes fill the memo: the ninth takes the place of the first.
        {"past the memo's entries the oldest shape goes", crowd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh memo for each case keeps shapes of one case, such as the triangle, from being
        // found by the next.
        ShapeMemo memo;
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i));
            const Call& call = c.calls[i];
            bool scanned = false;
            // Find runs the callback only when it has no answer for the shape yet. It returns null
            // when there are no spans to use, and the caller then has to draw the shape another
            // way.
            const ShapeSpans* found = memo.Find(call.kind, call.parameter, call.points,
                                                [&](const RECT&, std::span<const POINT> shape, ShapeSpans& out) {
                                                    scanned = true;
                                                    // The span of the shape's first point.
                                                    out.spans.push_back({shape[0].y, shape[0].x, shape[0].x + 1});
                                                    // The answer says whether the spans may be reused at
                                                    // another position. After false, Find returns null
                                                    // and remembers the refusal, so the second ellipse
                                                    // call is not scanned.
                                                    return call.movable;
                                                });
            EXPECT_EQ(scanned, call.scanned);
            // This must stop the test on a mismatch, as the spans are read below when found is not
            // null.
            ASSERT_EQ(found != nullptr, call.found);
            if (found) {
                ASSERT_EQ(found->spans.size(), 1u);
                EXPECT_EQ(found->spans[0].y, 0) << "spans are relative to the first point";
                EXPECT_EQ(found->spans[0].x0, 0);
            }
        }
    }
}

// Taking (30, 40) from each point turns (24, 52) into (-6, 12) and (41, 45) into (11, 5). The
// limit then runs from the least coordinates, (-6, 0), to one past the greatest, (11 + 1, 12 + 1)
// = (12, 13).
TEST(ShapeMemoTest, AShapeIsScannedRelativeToItsFirstPointWithinItsBounds)
{
    ShapeMemo memo;
    // The points are copied out of the callback, so the checks below do not depend on the span
    // being valid after Find returns.
    std::vector<POINT> scannedPoints;
    RECT scannedLimit{};
    const std::vector<POINT> points{{30, 40}, {24, 52}, {41, 45}};
    memo.Find(Kind::Fill, 0, points, [&](const RECT& limit, std::span<const POINT> shape, ShapeSpans&) {
        scannedPoints.assign(shape.begin(), shape.end());
        scannedLimit = limit;
        return true;
    });
    ASSERT_EQ(scannedPoints.size(), 3u);
    EXPECT_EQ(scannedPoints[1].x, -6);
    EXPECT_EQ(scannedPoints[1].y, 12);
    EXPECT_EQ(scannedPoints[2].x, 11);
    // The right and bottom edges are one pixel past the points, so a line's end pixel fits.
    EXPECT_EQ(scannedLimit.left, -6);
    EXPECT_EQ(scannedLimit.top, 0);
    EXPECT_EQ(scannedLimit.right, 12);
    EXPECT_EQ(scannedLimit.bottom, 13);
}

TEST(ShapeMemoTest, NothingIsKeptWhileTheMemoIsOff)
{
    ShapeMemo memo;
    // The switch works through the lifetime of this object, so it needs a name: a temporary would
    // end at the semicolon. It is made after the memo and must still affect it.
    const netglass::gdi::ShapeMemoOff generalPath;
    int scans = 0;
    // The answer is true on any call, so a null result from Find cannot come from the scan
    // refusing the shape.
    const auto scan = [&](const RECT&, std::span<const POINT>, ShapeSpans&) { return ++scans > 0; };
    EXPECT_EQ(memo.Find(Kind::Fill, 0, kTriangle, scan), nullptr);
    EXPECT_EQ(memo.Find(Kind::Fill, 0, kTriangle, scan), nullptr);
    // With the memo off Find must not even run the scan, whose work would be lost as the caller
    // scans the shape itself.
    EXPECT_EQ(scans, 0);
}

// The memo keeps an ellipse only when the check holds; where it holds, the scan moves exactly.
TEST(ShapeMemoTest, AnEllipseScanMovesExactlyWhereTheCheckSaysSo)
{
    // The limit reaches 2^29 each way, beyond the farthest shift of about 2^28, so it never cuts
    // an ellipse here and a difference can only come from the scan.
    const RECT everywhere{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};
    // Both lists are reused for every size and shift, so they are emptied first to keep spans of
    // the previous ellipse out.
    const auto scan = [&](int left, int top, int w, int h, SpanList& fill, SpanList& ring) {
        fill.clear();
        ring.clear();
        ScanEllipse(RECT{left, top, left + w, top + h}, everywhere, fill, &ring);
    };
    // The spans are taken by value because the ones scanned at the origin are needed again for the
    // next shift.
    const auto movedBy = [](SpanList spans, int dx, int dy) {
        for (auto& s : spans)
            s = {s.y + dy, s.x0 + dx, s.x1 + dx};
        return spans;
    };
    // The sizes are compared first, since std::equal with three iterators would read past the end
    // of a shorter b.
    const auto same = [](const SpanList& a, const SpanList& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) {
                   return p.y == q.y && p.x0 == q.x0 && p.x1 == q.x1;
               });
    };
    // The shifts go from one pixel to about 2^28, in both directions, because rounding in a scan
    // can depend on how large the coordinates are.
    const int shifts[][2] = {{1, 0}, {-7, 3}, {1000003, -2}, {(1 << 28) - 17, 5}, {-(1 << 27) - 3, -(1 << 27)}};
    SpanList fill0, ring0, fill, ring;
    for (int w = 1; w <= 48; ++w)
        for (int h = 1; h <= 48; ++h) {
            // The promise runs one way: where the check says yes the scan must move exactly. A
            // size it refuses is skipped here, not proved to move badly.
            if (!EllipseScanMovesExactly(w, h))
                continue;
            scan(0, 0, w, h, fill0, ring0);
            for (const auto& d : shifts) {
                scan(d[0], d[1], w, h, fill, ring);
                // Fill and ring are both compared, as either could differ by a pixel while the
                // other agrees.
                ASSERT_TRUE(same(fill, movedBy(fill0, d[0], d[1])) && same(ring, movedBy(ring0, d[0], d[1])))
                    << "{" << w << ", " << h << ", " << d[0] << ", " << d[1] << "}";
            }
        }
    // Two rows of this one end a pixel further out far from the origin.
    scan(0, 0, 263, 264, fill0, ring0);
    // 268435439 is (1 << 28) - 17, also used in the shifts above. Here the moved scan must differ
    // from the one at the origin, so the check has to refuse this size. The memo test above uses
    // the same 263 x 264 ellipse as its shape that would not move.
    scan(268435439, 0, 263, 264, fill, ring);
    EXPECT_FALSE(same(fill, movedBy(fill0, 268435439, 0)));
    EXPECT_FALSE(EllipseScanMovesExactly(263, 264));
}

// The two canvases hold the same pixels, and the first is not blank.
void ExpectSamePictureWithInk(const Canvas& a, const Canvas& b)
{
    // Differing pixels are counted instead of checked one by one, so that a bad drawing gives one
    // failure and not hundreds.
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            differing += a.Pixel(x, y) != b.Pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Two blank canvases would be equal as well, so this makes sure that the case tested
    // something.
    EXPECT_GT(a.InkInsideOutside(CRect(0, 0, a.Width(), a.Height())).first, 0) << "the case draws nothing";
}

// draw runs once for each canvas, so it has to make its own pens and brushes and set all the state
// it needs on the device it is given.
struct DrawCase {
    const char* name;
    std::function<void(CDC&)> draw;
};

// The web chart's circle wiget of 7 x 7 pixels around (x, y), filled without a pen, then
// outlined, as the chart's symbols draw it.
void Wiget(CDC& dc, int x, int y)
{
    // The last of the 13 points repeats the first, because Polyline does not close a figure by
    // itself.
    const POINT circle[] = {{x - 1, y - 3}, {x + 1, y - 3}, {x + 2, y - 2}, {x + 3, y - 1}, {x + 3, y + 1},
                            {x + 2, y + 2}, {x + 1, y + 3}, {x - 1, y + 3}, {x - 2, y + 2}, {x - 3, y + 1},
                            {x - 3, y - 1}, {x - 2, y - 2}, {x - 1, y - 3}};
    // The pen in use is set aside for the fill and put back, so the outline comes out in the
    // caller's pen.
    CGdiObject* pen = dc.SelectStockObject(NULL_PEN);
    dc.Polygon(circle, 13);
    dc.SelectObject(pen);
    dc.Polyline(circle, 13);
}

TEST(ShapeMemoTest, ShapesPaintAsByTheGeneralPath)
{
    const DrawCase cases[] = {
        {"symbols partly outside the clip and the surface",
         [](CDC& dc) {
             CPen pen(PS_SOLID, 1, RGB(200, 0, 0));
             CBrush brush(RGB(0, 0, 200));
             dc.SelectObject(&pen);
             dc.SelectObject(&brush);
             dc.IntersectClipRect(6, 5, 40, 27);
             // The centres lie inside the clip, on its corners (6, 5) and (40, 27), and beyond it.
             // The one at (-10, 10) covers x from -13 to -7 and so misses the surface altogether.
             for (const POINT p : {POINT{20, 15}, POINT{6, 5}, POINT{40, 27}, POINT{3, 16}, POINT{39, 4}, POINT{1, 1},
                                   POINT{47, 31}, POINT{-10, 10}, POINT{24, 30}})
                 Wiget(dc, p.x, p.y);
         }},
        {"a series of another colour between",
         [](CDC& dc) {
             // The circle keeps its shape while the colours change with each series, so spans kept
             // from one series must come out in the colours of the next.
             for (int series = 0; series < 3; ++series) {
                 CPen pen(PS_SOLID, 1, RGB(80 * series, 0, 0));
                 CBrush brush(RGB(0, 90 * series, 255));
                 CPen* oldPen = dc.SelectObject(&pen);
                 CBrush* oldBrush = dc.SelectObject(&brush);
                 for (int i = 0; i < 6; ++i)
                     Wiget(dc, 4 + i * 8, 5 + series * 11 + i % 2);
                 // The old objects go back before pen and brush are destroyed at the end of this
                 // pass.
                 dc.SelectObject(oldPen);
                 dc.SelectObject(oldBrush);
             }
         }},
        {"ellipses of two sizes by turns, with a pen and without",
         [](CDC& dc) {
             dc.SelectStockObject(GRAY_BRUSH);
             for (int i = 0; i < 8; ++i) {
                 // The pen changes every two steps and the size every step, so four steps cover
                 // all pairs: 5 with pen, 6 with pen, 5 without, 6 without.
                 dc.SelectStockObject(i % 4 < 2 ? BLACK_PEN : NULL_PEN);
                 const int g = i % 2 == 0 ? 5 : 6;
                 const int x = 3 + i * 6, y = 8 + (i % 3) * 9;
                 dc.Ellipse(x - g, y - g, x + g, y + g);
             }
         }},
        {"self-crossing stars by both fill modes, hatched, in the XOR mix",
         [](CDC& dc) {
             CBrush hatch(HS_DIAGCROSS, RGB(0, 120, 0));
             dc.SelectObject(&hatch);
             // In the XOR mix a pixel painted twice returns to what it was, so a doubled span
             // shows up as clearly as a missing one.
             dc.SetROP2(R2_XORPEN);
             dc.SetBkMode(OPAQUE);
             dc.SetBkColor(RGB(250, 250, 0));
             for (int i = 0; i < 6; ++i) {
                 const int x = i * 7, y = 2 + (i % 2) * 9;
                 const POINT star[] = {{x + 6, y}, {x + 10, y + 14}, {x, y + 5}, {x + 13, y + 5}, {x + 2, y + 14}};
                 // Neighbouring stars have the same relative points but different fill modes.
                 // ALTERNATE leaves the middle open and WINDING fills it, so spans kept for one
                 // mode must not serve the other.
                 dc.SetPolyFillMode(i % 2 == 0 ? ALTERNATE : WINDING);
                 dc.Polygon(star, 5);
                 // Five points without a repeat of the first leave the edge from the last point
                 // back to the first undrawn, although the fill above closes it.
                 dc.Polyline(star, 5);
             }
         }},
        {"rectangles and triangles through a clip region with a hole, the origin moved",
         [](CDC& dc) {
             CRgn outer, hole, clip;
             ASSERT_TRUE(outer.CreateEllipticRgn(2, 2, 46, 30));
             ASSERT_TRUE(hole.CreateRectRgn(18, 12, 28, 20));
             ASSERT_TRUE(clip.CreateRectRgn(0, 0, 0, 0));
             // Taking the hole out of the ellipse gives a clip that can cut one span into separate
             // pieces, which a plain rectangle cannot do.
             clip.CombineRgn(&outer, &hole, RGN_DIFF);
             dc.SelectClipRgn(&clip);
             // A window origin of (-3, 2) shifts drawing by (+3, -2): the logical point (-2, 4)
             // lands on (1, 2). The clip region is in device units and stays where it is.
             dc.SetWindowOrg(-3, 2);
             dc.SelectStockObject(DKGRAY_BRUSH);
             for (int i = 0; i < 7; ++i) {
                 const int x = i * 7 - 2, y = 4 + (i % 3) * 8;
                 const POINT triangle[] = {{x + 4, y}, {x, y + 8}, {x + 8, y + 8}, {x + 4, y}};
                 dc.Polygon(triangle, 4);
                 dc.Rectangle(x, y + 3, x + 8, y + 9);
             }
         }},
        {"dashed and wide pens keep the general path beside kept shapes",
         [](CDC& dc) {
             CPen dash(PS_DOT, 1, RGB(0, 0, 0));
             CPen wide(PS_SOLID, 3, RGB(120, 0, 120));
             for (int i = 0; i < 5; ++i) {
                 // Dashed and wide pens take turns, so a kept shape must not be painted with what
                 // was set up for the other pen.
                 dc.SelectObject(i % 2 == 0 ? &dash : &wide);
                 const POINT zigzag[] = {{i * 9, 3}, {i * 9 + 6, 12}, {i * 9, 20}, {i * 9 + 7, 28}};
                 dc.Polyline(zigzag, 4);
                 dc.Ellipse(i * 9 + 1, 14, i * 9 + 8, 21);
             }
             // This takes the last pen off the device before dash and wide go out of scope.
             dc.SelectStockObject(BLACK_PEN);
         }},
    };
    constexpr int kWidth = 48, kHeight = 32;
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first canvas has to be drawn before the block below: with the switch alive both
        // would take the general path and the comparison would prove nothing.
        Canvas kept(kWidth, kHeight);
        c.draw(kept.dc());
        Canvas scanned(kWidth, kHeight);
        {
            const netglass::gdi::ShapeMemoOff generalPath;
            c.draw(scanned.dc());
        }
        ExpectSamePictureWithInk(kept, scanned);
    }
}

// The circle wiget's points around (x, y).
std::vector<POINT> Circle(int x, int y)
{
    // The points are the same 13, in the same order, as in Wiget, with the first repeated at the
    // end so that the outline closes.
    return {{x - 1, y - 3}, {x + 1, y - 3}, {x + 2, y - 2}, {x + 3, y - 1}, {x + 3, y + 1},
            {x + 2, y + 2}, {x + 1, y + 3}, {x - 1, y + 3}, {x - 2, y + 2}, {x - 3, y + 1},
            {x - 3, y - 1}, {x - 2, y - 2}, {x - 1, y - 3}};
}

// A plain polygon painted from the device's kept spans against the same polygon through a
// selected solid brush with the null pen, then a solid pen: the same pixels, in every mix
// mode, clip and origin.
TEST(ShapeMemoTest, APlainPolygonPaintsAsThroughTheSelections)
{
    // setUp runs on both canvases before any shape is drawn, so the two ways of painting start
    // from the same mix mode, clip and origin.
    struct Case {
        const char* name;
        std::function<void(CDC&)> setUp;
        bool outlined;
        std::vector<std::vector<POINT>> shapes;
    };
    // The star is drawn twice in its XOR case and the second drawing cancels the first. The circle
    // after it leaves the ink that the blank check needs.
    const std::vector<POINT> star{{20, 2}, {26, 28}, {6, 11}, {34, 11}, {12, 28}};
    const Case cases[] = {
        {"circles, some across the surface's edges",
         [](CDC&) {},
         true,
         {Circle(20, 15), Circle(1, 1), Circle(46, 30), Circle(30, 16), Circle(-2, 12)}},
        {"without an outline", [](CDC&) {}, false, {Circle(20, 15), Circle(23, 16), Circle(47, 0)}},
        {"a self-crossing star by the alternate rule, in the XOR mix",
         [](CDC& dc) { dc.SetROP2(R2_XORPEN); },
         true,
         {star, star, Circle(21, 12)}},
        {"through a clip, the origin moved",
         [](CDC& dc) {
             // The clip is set while the origins are still zero, so its numbers are device pixels.
             // The two origins after it shift drawing by (+4, -3) in all, which puts the circle at
             // (20, 15) around (24, 12).
             dc.IntersectClipRect(6, 5, 40, 27);
             dc.SetWindowOrg(-3, 2);
             dc.SetViewportOrg(1, -1);
         },
         true,
         {Circle(20, 15), Circle(6, 5), Circle(40, 27), Circle(39, 4)}},
    };
    const COLORREF fill = RGB(0, 90, 200), line = RGB(200, 30, 0);
    constexpr int kWidth = 48, kHeight = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas kept(kWidth, kHeight);
        c.setUp(kept.dc());
        // The result must be true for each shape. False would mean that nothing was painted and
        // the caller had to draw it. A null line pointer asks for the fill without an outline.
        for (const auto& shape : c.shapes)
            EXPECT_TRUE(kept.dc().PaintSolidPolygon(shape.data(), static_cast<int>(shape.size()), fill,
                                                    c.outlined ? &line : nullptr));
        Canvas selected(kWidth, kHeight);
        {
            // The switch lives to the end of this block, so these polygons are scanned anew each
            // time, whatever the memo would keep.
            const netglass::gdi::ShapeMemoOff generalPath;
            CDC& dc = selected.dc();
            c.setUp(dc);
            CBrush brush(fill);
            CPen pen(PS_SOLID, 1, line);
            for (const auto& shape : c.shapes) {
                // With the null pen Polygon paints only the fill. The outline is then drawn over
                // it by Polyline, the order that PaintSolidPolygon has to match.
                dc.SelectStockObject(NULL_PEN);
                CBrush* oldBrush = dc.SelectObject(&brush);
                dc.Polygon(shape.data(), static_cast<int>(shape.size()));
                // The previous brush goes back after each shape, so brush is no longer selected
                // when it is destroyed at the end of the block. The same holds for the pen below.
                dc.SelectObject(oldBrush);
                if (c.outlined) {
                    CPen* oldPen = dc.SelectObject(&pen);
                    dc.Polyline(shape.data(), static_cast<int>(shape.size()));
                    dc.SelectObject(oldPen);
                }
            }
        }
        ExpectSamePictureWithInk(kept, selected);
    }
}

// Where the device cannot paint the polygon from kept spans it says so and paints nothing, so
// the caller draws it through the selections.
TEST(ShapeMemoTest, APlainPolygonTheDeviceDoesNotKeepIsLeftToTheCaller)
{
    const COLORREF fill = RGB(0, 0, 0), line = RGB(0, 0, 0);
    const std::vector<POINT> circle = Circle(10, 10);
    // The width is past the kept limit by 8, so the refusal comes from the shape and not from the
    // pen or the colour.
    const std::vector<POINT> large{{0, 0}, {ShapeMemo::kLargestShape + 8, 4}, {0, 8}};
    {
        SCOPED_TRACE("a shape larger than the device keeps");
        Canvas canvas(16, 16);
        EXPECT_FALSE(canvas.dc().PaintSolidPolygon(large.data(), 3, fill, &line));
        // A refusal must leave the surface untouched: the caller then draws the whole polygon, and
        // pixels painted twice would cancel in an XOR mix.
        EXPECT_EQ(canvas.InkInsideOutside(CRect(0, 0, 16, 16)).first, 0);
    }
    {
        SCOPED_TRACE("the memo switched off");
        Canvas canvas(16, 16);
        // The canvas exists before the switch, so the refusal must follow the switch at the time
        // of the call, not when the device was made.
        const netglass::gdi::ShapeMemoOff generalPath;
        EXPECT_FALSE(canvas.dc().PaintSolidPolygon(circle.data(), 13, fill, &line));
        EXPECT_EQ(canvas.InkInsideOutside(CRect(0, 0, 16, 16)).first, 0);
    }
    {
        SCOPED_TRACE("fewer than two points");
        Canvas canvas(16, 16);
        // The array holds 13 points, but the count passed is 1, and a single point has no edge to
        // fill or outline.
        EXPECT_FALSE(canvas.dc().PaintSolidPolygon(circle.data(), 1, fill, &line));
    }
    {
        SCOPED_TRACE("inside a path");
        Canvas canvas(16, 16);
        // Between BeginPath and EndPath the drawing calls add to the path instead of painting, so
        // painting from kept spans would put ink where none is due.
        ASSERT_TRUE(canvas.dc().BeginPath());
        EXPECT_FALSE(canvas.dc().PaintSolidPolygon(circle.data(), 13, fill, &line));
        // The open path is dropped so that the canvas does not end its life with one still being
        // recorded.
        canvas.dc().AbortPath();
    }
    {
        SCOPED_TRACE("a recording device logs the calls of the caller instead");
        CRecordingDC dc(16, 16);
        // The refusal makes the caller draw through the selections, and those calls are what the
        // log should show. A Polygon entry from here would make the shape appear twice.
        EXPECT_FALSE(dc.PaintSolidPolygon(circle.data(), 13, fill, &line));
        EXPECT_TRUE(dc.GetLog().Find("Polygon").empty());
    }
}

}  // namespace
