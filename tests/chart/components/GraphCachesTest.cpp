/*
 * Exercises the drawing resources that a GVGraph hands out: fonts, pens, compiled polygons, a
 * palette and a stack of saved clips, with a plain object stack at the end. The cache tests share
 * one pattern: ask for an item, ask again with the same key and expect the same pointer or handle,
 * then vary one part of the key and expect another item or an error. Polygons come either from
 * built-in names or from text files, which the fixture writes into a scratch folder. Each test
 * builds its own graph, so nothing cached in one test can satisfy a request in another.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/data/Graph.h"
#include "chart/data/GraphException.h"
#include "chart/data/ObStack.h"
#include "chart/polygons/CompiledPolygon.h"
#include "chart/polygons/PolygonText.h"
#include "gdi/RecordingDC.h"
#include "support/GraphTestSupport.h"
#include "support/NamedFiles.h"
#include "support/TempFolder.h"

namespace {

// Stands in for POINT in comparisons, since POINT has no operator== and a vector of them could not
// be compared.
struct Pt {
    int x;
    int y;
};

// Copies n points into comparable form. The caller must know that p holds at least n, which is why
// the tests check the point count first.
std::vector<Pt> Points(const POINT* p, int n)
{
    std::vector<Pt> out;
    for (int i = 0; i < n; ++i)
        out.push_back({p[i].x, p[i].y});
    return out;
}

// Comparing two std::vector<Pt> finds this by argument-dependent lookup, so it has to stay in the
// same namespace as Pt.
bool operator==(const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y; }

// The text of a polygon of `count` points on a grid, as many as it counts (7 bytes a point at
// most, so that 134,086 of them fit in 1 MiB).
std::string GridPolygonText(std::size_t count)
{
    std::string text = std::to_string(count) + "\r\n";
    // Points run row by row in rows of 100: point 250 becomes "50 2". Both coordinates stay below
    // 100, which keeps a line to 2 + 1 + 2 digits and separators plus the line break. After 10,000
    // points the grid starts over, so large counts repeat points.
    for (std::size_t i = 0; i < count; ++i)
        text += std::to_string(i % 100) + " " + std::to_string(i / 100 % 100) + "\r\n";
    return text;
}

// A scratch folder for polygon files, removed at the end of the test.
class PolygonFiles : public testing::Test {
protected:
    std::string Write(const char* name, const std::string& text)
    {
        const auto path = m_dir / name;
        // Binary mode keeps "\r\n" and the byte count exactly as given, which the size limit cases
        // depend on. The temporary stream closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string Fifo(const char* name)
    {
        const std::string path = (m_dir / name).string();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a string.
        EXPECT_TRUE(netglass::test::MakeFifo(path));
        return path;
    }
    // Must be declared before m_dir: members are initialised in declaration order and m_dir is
    // taken from this one.
    const netglass::test::TempFolder m_folder{"chart-polygons"};
    const std::filesystem::path& m_dir = m_folder.Path();
};

TEST(GraphCachesTest, FontsAreMadeOncePerKey)
{
    GVGraph g;
    CRecordingDC dc(100, 100, false, 96);
    const HFONT bold = g.GetFont("Arial", 10, 1, 0, &dc, nullptr);
    ASSERT_NE(bold, nullptr);
    LOGFONT lf{};
    ASSERT_NE(CFont::FromHandle(bold)->GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -13);  // 10 points at 96 dpi
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(std::string(lf.lfFaceName), "Arial");
    EXPECT_EQ(g.GetFont("Arial", 10, 1, 0, &dc, nullptr), bold);

    struct Case {
        const char* name;
        const char* face;
        int height;
        int flags;
        int orientation;
    };
    // Each row changes one argument of the bold request above, so a key that ignored that argument
    // would hand back the bold font. The pixel height row is the exception and must share the
    // entry: 10 * 96 / 72 = 13.3, which becomes -13, the height it asks for directly.
    const Case different[] = {
        {"another face", "Courier New", 10, 1, 0},
        {"another height", "Arial", 12, 1, 0},
        {"pixel height", "Arial", -13, 1, 0},
        {"italic too", "Arial", 10, 3, 0},
        {"turned", "Arial", 10, 1, 90},
    };
    for (const Case& c : different) {
        SCOPED_TRACE(c.name);
        const HFONT f = g.GetFont(c.face, c.height, c.flags, c.orientation, &dc, nullptr);
        ASSERT_NE(f, nullptr);
        if (c.height == -13) {
            // The same pixel height as 10 points at 96 dpi: the same key.
            EXPECT_EQ(f, bold);
        } else {
            EXPECT_NE(f, bold);
        }
    }
    LOGFONT turned{};
    CFont::FromHandle(g.GetFont("Arial", 10, 1, 90, &dc, nullptr))->GetLogFont(&turned);
    // LOGFONT counts angles in tenths of a degree, so 90 degrees reads back as 900.
    EXPECT_EQ(turned.lfEscapement, 900);

    // Two custom descriptions that differ only in what the plain key leaves out.
    LOGFONT a{};
    a.lfHeight = -20;
    a.lfWeight = 400;
    std::snprintf(a.lfFaceName, sizeof a.lfFaceName, "Arial");
    LOGFONT b = a;
    b.lfWidth = 7;
    // Face, height, flags and orientation are equal in both calls, so only the description passed
    // last can tell the two fonts apart.
    const HFONT fa = g.GetFont("Arial", -20, 0, 0, &dc, &a);
    const HFONT fb = g.GetFont("Arial", -20, 0, 0, &dc, &b);
    ASSERT_NE(fa, nullptr);
    ASSERT_NE(fb, nullptr);
    EXPECT_NE(fa, fb);
    LOGFONT got{};
    CFont::FromHandle(fb)->GetLogFont(&got);
    EXPECT_EQ(got.lfWidth, 7);
}

TEST(GraphCachesTest, PensAreMadeOncePerStyleWidthAndColour)
{
    GVGraph g;
    CPen* red = g.GetPen(PS_SOLID, 1, 0x0000FF);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(g.GetPen(PS_SOLID, 1, 0x0000FF), red);
    struct Case {
        const char* name;
        int style;
        int width;
        COLORREF color;
    };
    // The low byte of 257 is 1 and that of 256 is 0, the value of PS_SOLID, so a key that kept one
    // byte of each would take both rows for the red pen. The swapped row asks for style 1 and
    // width 0, which a key that merely added the two would confuse with it.
    const Case others[] = {
        {"wider", PS_SOLID, 2, 0x0000FF},
        {"dashed", PS_DASH, 1, 0x0000FF},
        {"other colour", PS_SOLID, 1, 0x0000FE},
        // Style and width beyond one byte must not meet an existing entry.
        {"width 257", PS_SOLID, 257, 0x0000FF},
        {"style 256", 256, 1, 0x0000FF},
        {"style and width swapped", 1, PS_SOLID, 0x0000FF},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(g.GetPen(c.style, c.width, c.color), red);
    }
}

TEST(GraphCachesTest, StockShapesByName)
{
    struct Case {
        const char* name;
        const char* polygonName;
        int points;
    };
    const Case cases[] = {
        {"diamond", "_XC_STOCK_SHAPE_DIAMOND", 5},
        {"circle", "_XC_STOCK_SHAPE_CIRCLE", 19},
        {"flash", "_XC_STOCK_SHAPE_FLASH", 17},
        {"unknown suffix is a box", "_XC_STOCK_SHAPE_STAR", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        GVGCompiledPolygon* p = nullptr;
        ASSERT_TRUE(g.GetPolygon(c.polygonName, "POLYGON", &p, 0.0));
        ASSERT_NE(p, nullptr);
        // Holds for the fallback too: the box made for an unknown suffix keeps the name it was
        // asked by, not that of the box.
        EXPECT_EQ(std::string(p->GetName()), c.polygonName);
        EXPECT_EQ(p->GetPointCount(), c.points);
        // A second request gives the same polygon, turned by the new angle.
        GVGCompiledPolygon* again = nullptr;
        ASSERT_TRUE(g.GetPolygon(c.polygonName, "POLYGON", &again, 45.0));
        EXPECT_EQ(again, p);
        // Checked through the first pointer: the polygon is shared, so a later request changes the
        // angle for whoever still holds an earlier result.
        EXPECT_TRUE(p->IsRotated());
        EXPECT_EQ(p->GetAngle(), 45.0);
    }
}

TEST(GraphCachesTest, CachedPolygonIsHandedOutPlain)
{
    GVGraph g;
    GVGCompiledPolygon* p = nullptr;
    ASSERT_TRUE(g.GetPolygon("_XC_STOCK_SHAPE_BOX", "POLYGON", &p, 30.0));
    p->SetScaleX(10.0);  // a user that forgets to put it back
    p->SetScaleY(4.0);
    GVGCompiledPolygon* next = nullptr;
    // The request itself must reset the pose: it clears both scales and the 30 degree turn left
    // from the first use.
    ASSERT_TRUE(g.GetPolygon("_XC_STOCK_SHAPE_BOX", "POLYGON", &next, 0.0));
    EXPECT_EQ(next->GetScaleX(), 1.0);
    EXPECT_EQ(next->GetScaleY(), 1.0);
    EXPECT_FALSE(next->IsRotated());
}

TEST(GraphCachesTest, BuiltInSymbolsAndLineEnds)
{
    struct Case {
        const char* name;
        const char* type;
        const char* polygon;
        int count;
        double scale;
        double angle;
        std::vector<Pt> atPoint;  // compiled at (100, 100) or (50, 50) for line ends
    };
    // For the two arrows the first point is the pivot and stays at (50, 50). Without a turn the
    // other points lie at x 41 to 43; turned by 90 they lie at y 56 to 59, trailing towards larger
    // y. Rows with an empty point list are checked only for count, closure and fit.
    const Case cases[] = {
        {"circle symbol",
         "WIGETS",
         "CIRCLE",
         13,
         1.0,
         0.0,
         {{98, 93},
          {103, 93},
          {106, 95},
          {108, 98},
          {108, 103},
          {106, 106},
          {103, 108},
          {98, 108},
          {95, 106},
          {93, 103},
          {93, 98},
          {95, 95},
          {98, 93}}},
        {"square symbol", "WIGETS", "SQUARE", 5, 1.0, 0.0, {{95, 95}, {106, 95}, {106, 106}, {95, 106}, {95, 95}}},
        {"triangle doubled", "WIGETS", "TRIANGLE", 4, 2.0, 0.0, {{100, 89}, {116, 108}, {85, 108}, {100, 89}}},
        {"star", "WIGETS", "STAR", 11, 1.0, 0.0, {}},
        {"hex", "WIGETS", "HEX", 6, 1.0, 0.0, {}},
        {"diamond", "WIGETS", "DIAMOND", 5, 1.0, 0.0, {}},
        {"cross", "WIGETS", "CROSS", 13, 1.0, 0.0, {}},
        {"plus", "WIGETS", "PLUS", 13, 1.0, 0.0, {}},
        {"arrow pointing right",
         "LINE_ENDS",
         "ARROWA",
         7,
         10.0,
         0.0,
         {{50, 50}, {41, 60}, {43, 51}, {41, 50}, {43, 50}, {41, 41}, {50, 50}}},
        {"arrow pointing up",
         "LINE_ENDS",
         "ARROWA",
         7,
         10.0,
         90.0,
         {{50, 50}, {59, 59}, {50, 57}, {50, 58}, {50, 56}, {41, 58}, {50, 50}}},
        {"tail", "LINE_ENDS", "TAILA", 15, 10.0, 0.0, {}},
        {"blob", "LINE_ENDS", "ENDBLOB", 31, 10.0, 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        GVGCompiledPolygon* p = nullptr;
        ASSERT_TRUE(g.GetPolygon(c.polygon, c.type, &p, c.angle));
        ASSERT_EQ(p->GetPointCount(), c.count);
        // Every shipped outline is closed by repeating its first point.
        EXPECT_EQ(p->GetCoordinate(0)->GetX(), p->GetCoordinate(c.count - 1)->GetX());
        EXPECT_EQ(p->GetCoordinate(0)->GetY(), p->GetCoordinate(c.count - 1)->GetY());
        GVGPolygonPose pose(*p);
        p->SetScaleX(c.scale);
        p->SetScaleY(c.scale);
        const float at = std::string(c.type) == "WIGETS" ? 100.0f : 50.0f;
        p->CompileAt(at, at);
        if (!c.atPoint.empty()) {
            EXPECT_EQ(Points(p->GetPoints(), c.count), c.atPoint);
        }
        // Fitted into a rectangle, the outline spans it exactly.
        const RECT box{200, 300, 240, 320};
        // The scale and angle set above still apply here, yet the expected bounds are the same for
        // every row, so the fit must not depend on the scale. The far edges 240 and 320 have to be
        // reached, not missed by one.
        const POINT* fitted = p->CompileInRect(&box);
        ASSERT_NE(fitted, nullptr);
        int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
        for (int i = 0; i < c.count; ++i) {
            // The explicit <int> is needed because POINT holds LONG values, and std::min cannot
            // deduce one type from an int and a LONG.
            minX = std::min<int>(minX, fitted[i].x);
            maxX = std::max<int>(maxX, fitted[i].x);
            minY = std::min<int>(minY, fitted[i].y);
            maxY = std::max<int>(maxY, fitted[i].y);
        }
        EXPECT_EQ(minX, 200);
        EXPECT_EQ(maxX, 240);
        EXPECT_EQ(minY, 300);
        EXPECT_EQ(maxY, 320);
    }
}

TEST(GraphCachesTest, BuiltInShapeFittedIntoARectangleYUp)
{
    GVGraph g;
    GVGCompiledPolygon* p = nullptr;
    ASSERT_TRUE(g.GetPolygon("DIAMOND", "WIGETS", &p, 0.0));
    const RECT box{0, 0, 20, 20};
    // The first point lands at y 20, the rectangle's bottom edge, and the third at y 0, its top.
    EXPECT_EQ(Points(p->CompileInRect(&box), 5), (std::vector<Pt>{{10, 20}, {20, 10}, {10, 0}, {0, 10}, {10, 20}}));
}

TEST(GraphCachesTest, CacheKeyIncludesTheResourceType)
{
    GVGraph g;
    GVGCompiledPolygon* symbol = nullptr;
    ASSERT_TRUE(g.GetPolygon("DIAMOND", "WIGETS", &symbol, 0.0));
    // The same name asked as another type is not the symbol; here no such resource or file
    // exists, so the request fails instead of handing out the symbol.
    EXPECT_EQ(ChartExceptionCode([&] {
                  GVGCompiledPolygon* p = nullptr;
                  g.GetPolygon("DIAMOND", "LINE_ENDS", &p, 0.0);
              }),
              19);
    // The failed request must leave the cached symbol in place and still reachable under its own
    // type.
    GVGCompiledPolygon* again = nullptr;
    ASSERT_TRUE(g.GetPolygon("DIAMOND", "WIGETS", &again, 0.0));
    EXPECT_EQ(again, symbol);
}

TEST_F(PolygonFiles, LoadsAPolygonFileWhenNoResourceHasTheName)
{
    const std::string path = Write("triangle.txt", "4\r\n0 0\r\n10 0\r\n0 10\r\n0 0\r\n");
    GVGraph g;
    GVGCompiledPolygon* p = nullptr;
    ASSERT_TRUE(g.GetPolygon(path.c_str(), "POLYGON", &p, 0.0));
    ASSERT_EQ(p->GetPointCount(), 4);
    // Read without a compile call first: a freshly loaded polygon already gives the file's
    // coordinates unchanged.
    EXPECT_EQ(Points(p->GetPoints(), 4), (std::vector<Pt>{{0, 0}, {10, 0}, {0, 10}, {0, 0}}));
    GVGCompiledPolygon* again = nullptr;
    g.GetPolygon(path.c_str(), "POLYGON", &again, 0.0);
    EXPECT_EQ(again, p);
}

TEST_F(PolygonFiles, UnreadablePolygonsRaiseCode19)
{
    struct Case {
        const char* name;
        std::string path;
    };
    // One byte over 1 MiB. Nine characters replace nine, so the length stays the same, and the
    // text reads as one point at (1, 1) followed by blanks; only its size can get it refused.
    std::string big(1024 * 1024 + 1, ' ');
    big.replace(0, 9, "1 1 1    ");
    // The files are written while this list is built, before any load. "3 0 0 1 1" promises three
    // points, which takes six numbers, but gives four.
    const Case cases[] = {
        {"three counted, two given", Write("short.txt", "3 0 0 1 1")},
        {"no count", Write("empty.txt", "")},
        {"letters", Write("letters.txt", "two 1 2")},
        {"missing file", (m_dir / "nothing-here.txt").string()},
        {"a directory", m_dir.string()},
        // opened without waiting for a writer, and refused as no regular file
        {"a FIFO", Fifo("polygon.fifo")},
        // A valid text, but larger than any polygon file is allowed to be.
        {"over 1 MiB", Write("big.txt", big)},
        // Within 1 MiB, but more points than a polygon may have: each symbol that names it
        // would draw them all again.
        {"one point more than the most", Write("many.txt", GridPolygonText(kMostPolygonPoints + 1))},
        {"134086 points in 1 MiB", Write("huge.txt", GridPolygonText(134086))},
        {"empty name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph g;
        EXPECT_EQ(ChartExceptionCode([&] { g.LoadPolygon(c.path.c_str(), "POLYGON"); }), 19);
        // Runs on the graph where the direct load has just failed, so a failure must not leave an
        // entry that this lookup would hand out.
        EXPECT_EQ(ChartExceptionCode([&] {
                      GVGCompiledPolygon* p = nullptr;
                      g.GetPolygon(c.path.c_str(), "POLYGON", &p, 0.0);
                  }),
                  19);
    }
    GVGraph g;
    // A count of zero is accepted. The -1 stands for a call that raised nothing.
    EXPECT_EQ(ChartExceptionCode([&] { g.LoadPolygon(Write("zero.txt", "0").c_str(), "POLYGON"); }), -1);
    // The limit is inclusive: exactly kMostPolygonPoints loads, while one more is refused in the
    // cases above.
    GVGCompiledPolygon* most = nullptr;
    EXPECT_EQ(ChartExceptionCode([&] {
                  most = g.LoadPolygon(Write("most.txt", GridPolygonText(kMostPolygonPoints)).c_str(), "POLYGON");
              }),
              -1);
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(most->GetPointCount(), static_cast<int>(kMostPolygonPoints));
}

TEST(GraphCachesTest, DefaultPaletteIsAColourCube)
{
    GVGraph g;
    g.CreateDefaultPalette(g.GetPalette());
    ASSERT_EQ(g.GetPalette()->GetEntryCount(), 256);
    const HGDIOBJ handle = g.GetPalette()->GetSafeHandle();
    g.CreateDefaultPalette(g.GetPalette());  // made once
    EXPECT_EQ(g.GetPalette()->GetSafeHandle(), handle);
    struct Case {
        UINT index;
        int r, g, b;
    };
    // The index packs red in bits 0 to 2, green in bits 3 to 5 and blue in bits 6 and 7. Index 9
    // is red 1 and green 1, each 255 / 7 = 36; index 64 is blue 1, 255 / 3 = 85.
    const Case cases[] = {{0, 0, 0, 0}, {9, 36, 36, 0}, {7, 255, 0, 0}, {64, 0, 0, 85}, {255, 255, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        PALETTEENTRY e{};
        ASSERT_EQ(g.GetPalette()->GetPaletteEntries(c.index, 1, &e), 1u);
        EXPECT_EQ(e.peRed, c.r);
        EXPECT_EQ(e.peGreen, c.g);
        EXPECT_EQ(e.peBlue, c.b);
    }
}

TEST(GraphCachesTest, ClipStackSavesAndRestores)
{
    GVGraph g;
    CRecordingDC dc(100, 100, true);
    // The clip methods take no device context of their own, so this has to be set before the first
    // SaveClip.
    g.m_pDC = &dc;
    CRgn box;
    ASSERT_TRUE(box.CreateRectRgn(10, 10, 50, 50));
    dc.SelectClipRgn(&box);
    g.SaveClip();  // holds (10, 10, 50, 50)
    g.ClipToRect(20, 20, 30, 30, RGN_AND);
    RECT clip{};
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip.left, 20);
    EXPECT_EQ(clip.right, 30);
    g.RestoreClip();
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip.left, 10);
    EXPECT_EQ(clip.right, 50);

    dc.SelectClipRgn(nullptr);
    g.SaveClip();  // holds "no clip"
    // Reaches only to x 40, so a clip that was not undone would show below as a right edge under
    // 100.
    const POINT triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    g.ClipToPolyline(triangle, 3, RGN_AND);
    g.RestoreClip();
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip.right, 100);  // the whole page again

    dc.SelectClipRgn(&box);
    // Both saves have been used up by now. The extra restore drops the box clip set just above,
    // and the depth stays at 0 instead of going negative.
    g.RestoreClip();  // empty stack: the clip goes
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip.right, 100);
    EXPECT_EQ(g.GetClipDepth(), 0);
    // dc is declared after g and so is destroyed first; clearing the pointer keeps g from holding
    // a dead context while it is destroyed.
    g.m_pDC = nullptr;
}

TEST(GraphCachesTest, ObjectStack)
{
    CObStack stack;
    // Popping an empty stack gives null and is not an error.
    EXPECT_EQ(stack.Pop(), nullptr);
    auto* a = new CObStack;
    auto* b = new CObStack;
    stack.Push(a);
    stack.Push(b);
    EXPECT_EQ(stack.Pop(), b);
    // Popping hands ownership to the caller, so b is deleted here, while a stays on the stack and
    // belongs to it.
    delete b;
    stack.Push(new CObStack);  // left on the stack: deleted with it
}

}  // namespace
