/*
 * Builds bitmap files byte by byte and checks how they are loaded, drawn, measured and turned into
 * palettes. A BmpSpec describes a file, MakeBmp turns it into bytes, and a case may then overwrite
 * single fields so that they contradict the rest. The bytes go either through a temporary file
 * into CDibImage::Load, or without their 14-byte file header straight to the functions that take a
 * packed DIB and its size. Loaded pictures are judged by their getters and by the corner pixels
 * they leave on a prefilled memory bitmap. Offsets in the edits count from the start of the file,
 * so the info header begins at byte 14.
 */
#include "about/DibImage.h"

#include "BmpFile.h"
#include "gdi/DC.h"
#include "gdi/Palette.h"
#include "support/NamedFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>

using netglass::test::BmpSpec;
using netglass::test::MakeBmp;
using netglass::test::PutDword;
using netglass::test::WriteTempFile;

namespace {

// The three components differ within each colour, so swapping red and blue shows up: kRed would
// come back as RGB(10, 20, 230), which is none of the four.
constexpr COLORREF kRed = RGB(230, 20, 10);
constexpr COLORREF kGreen = RGB(10, 200, 40);
constexpr COLORREF kBlue = RGB(20, 30, 220);
constexpr COLORREF kYellow = RGB(250, 240, 5);

// A table of n entries: kRed, kGreen, kBlue, kYellow at the given indices, grey elsewhere.
std::vector<COLORREF> Table(int n, int red, int green, int blue, int yellow)
{
    // Each index must be below n. The assignments run in order, so a later colour replaces an
    // earlier one given the same index.
    std::vector<COLORREF> t(n, RGB(128, 128, 128));
    t[red] = kRed;
    t[green] = kGreen;
    t[blue] = kBlue;
    t[yellow] = kYellow;
    return t;
}

// A picture in four quadrants: top left, top right, bottom left, bottom right.
std::function<std::uint32_t(int, int)> Quadrants(LONG width, LONG height, std::uint32_t tl, std::uint32_t tr,
                                                 std::uint32_t bl, std::uint32_t br)
{
    // Takes the row count without its sign, because y counts from the top of the picture for both
    // row orders. The returned function holds copies of its values and so may outlive this call.
    const LONG h = height < 0 ? -height : height;
    return [=](int x, int y) {
        // Rounding up gives the middle column and row of an odd size to the left and top
        // quadrants. In a 3 x 5 picture, columns 0 and 1 are left and column 2 is right, while
        // rows 0 to 2 are top and rows 3 and 4 bottom.
        const bool right = x >= (width + 1) / 2;
        const bool bottom = y >= (h + 1) / 2;
        return bottom ? (right ? br : bl) : (right ? tr : tl);
    };
}

// The number of table entries written and the header's colorsUsed are separate, so a test can
// leave the field 0 and still write the full table (256 entries for 8 bits), or state a short one
// such as 20 and 20.
BmpSpec Indexed(WORD bits, int entries, DWORD colorsUsed, bool core = false, LONG width = 2, LONG height = 2)
{
    BmpSpec s;
    s.core = core;
    s.bitCount = bits;
    s.width = width;
    s.height = height;
    s.colorsUsed = colorsUsed;
    // The top right quadrant uses the last index, so a table read too short loses its green
    // corner. With 20 entries that is index 19, with a full 4-bit table index 15.
    const int last = entries - 1;
    if (entries >= 3) {
        // Red, green, blue, yellow at 0, the last entry, 1 and 2.
        s.table = Table(entries, 0, last, 1, 2);
        s.pixel = Quadrants(width, height, 0, last, 1, 2);
    } else {
        // Red and green, in a checkerboard of quadrants.
        s.table = std::vector<COLORREF>{kRed, kGreen};
        // For a table of one entry this drops kGreen. The last index is then 0 as well, so the
        // whole picture is red.
        s.table.resize(entries);
        s.pixel = Quadrants(width, height, 0, last, 0, last);
    }
    return s;
}

// The 3 x 5 size is deliberately awkward for a reader: a row holds 9 bytes of pixels but takes 12
// in the file, so ignoring the padding to 4 bytes shifts the later rows.
BmpSpec TrueColour(bool core = false)
{
    BmpSpec s;
    s.core = core;
    s.bitCount = 24;
    s.width = 3;
    s.height = 5;
    s.pixel = Quadrants(3, 5, kRed, kGreen, kBlue, kYellow);
    return s;
}

struct Drawn {
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
};

// Draws the image stretched over a 40 x 30 memory bitmap and reads its four corners.
Drawn DrawCorners(CDibImage& image, int* rows)
{
    // Failures are reported with EXPECT here because the ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateBitmap(40, 30, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // The background is a colour that no test picture contains, so a corner that Draw left alone
    // can be told from a painted one.
    dc.FillSolidRect(0, 0, 40, 30, RGB(1, 2, 3));
    *rows = image.Draw(&dc, CRect(0, 0, 40, 30));
    // The target rectangle excludes its right and bottom edges, so 39 and 29 are the last column
    // and row that the image covers.
    Drawn d{dc.GetPixel(0, 0), dc.GetPixel(39, 0), dc.GetPixel(0, 29), dc.GetPixel(39, 29)};
    // The bitmap is destroyed before the device context, since locals go in reverse order, and so
    // it must be selected out first.
    dc.SelectObject(old);
    return d;
}

// The palette size is stated apart from the colours because the two can be independent: a 24-bit
// picture draws its own colours yet comes with a palette of 256 entries. If edit is set, it
// changes the finished bytes just before they are written.
struct GoodCase {
    const char* name;
    BmpSpec spec;
    int paletteEntries;
    Drawn expected;
    std::function<void(std::vector<std::uint8_t>&)> edit = nullptr;
};

TEST(DibImage, LoadsAndDrawsEveryKindItShows)
{
    // With ten bytes between table and rows, a reader that ignores the file header's offset would
    // take the gap for pixels.
    BmpSpec gapped = Indexed(8, 256, 0);
    gapped.gap = 10;
    BmpSpec noOffset = Indexed(4, 16, 0);
    noOffset.offsetGiven = false;
    // A 24-bit file may carry a table that its pixels do not use. The loader has to step over its
    // 8 bytes to find the rows, and the palette then has these 2 entries instead of 256.
    BmpSpec tableBefore24 = TrueColour();
    tableBefore24.colorsUsed = 2;
    tableBefore24.table = {RGB(9, 9, 9), RGB(8, 8, 8)};
    // Nine pixels at one bit each need two bytes, padded to four in the file. The right half
    // starts at column (9 + 1) / 2 = 5.
    BmpSpec wideMono = Indexed(1, 2, 0, false, 9, 3);
    auto longerHeader = [](std::size_t size) {
        BmpSpec s = Indexed(8, 256, 0);
        s.infoSize = size;
        return s;
    };
    // Run-length rows, bottom row first: blue, yellow; then red, green.
    auto runLength8 = [](DWORD imageSize) {
        BmpSpec s = Indexed(8, 256, 0);
        s.compression = BI_RLE8;
        // Each pair is a count and a colour index, and a count of 0 introduces a command: 0, 0
        // ends the row and 0, 1 ends the picture. The stream is 12 bytes long, which is the image
        // size one case states while the other leaves it 0.
        s.stream = {1, 1, 1, 2, 0, 0, 1, 0, 1, 255, 0, 1};
        s.imageSize = imageSize;
        return s;
    };
    BmpSpec runLength4 = Indexed(4, 16, 0);
    runLength4.compression = BI_RLE4;
    // In RLE4 the two halves of the second byte alternate along the run. A count of 2 with 0x12
    // gives indices 1 and 2, blue and yellow, and 2 with 0x0F gives 0 and 15, red and green.
    runLength4.stream = {2, 0x12, 0, 0, 2, 0x0F, 0, 1};
    runLength4.imageSize = 8;
    // An absolute run then a move up past the rest of the bottom row (9 x 4 picture).
    BmpSpec runLengthMoves = Indexed(8, 256, 0, false, 9, 4);
    runLengthMoves.compression = BI_RLE8;
    // The bottom row is an absolute run of five 1s, a pad byte that makes its length even, then
    // four 2s: 5 + 4 = 9 pixels. After the end of the row, the move 0, 2, 0, 2 goes from row 1 up
    // to row 3, the top one. There one red pixel is set, the move 0, 2, 3, 0 skips from column 1
    // to 4, and one red and four green pixels end at column 8.
    runLengthMoves.stream = {0, 5, 1, 1, 1, 1, 1, 0, 4, 2, 0, 0, 0, 2, 0, 2, 1, 0, 0, 2, 3, 0, 1, 0, 4, 255, 0, 1};
    BmpSpec fieldsWithTable;
    fieldsWithTable.bitCount = 16;
    fieldsWithTable.compression = BI_BITFIELDS;
    fieldsWithTable.masks = {0x7C00, 0x03E0, 0x001F};
    fieldsWithTable.colorsUsed = 2;
    fieldsWithTable.table = {kBlue, kRed};
    // With five bits a component, 0x7FE0 sets red and green fully and so is yellow. The table's
    // blue and red appear in no expected corner as such: they only give the palette its 2 entries.
    fieldsWithTable.pixel = Quadrants(2, 2, 0x7C00, 0x03E0, 0x001F, 0x7FE0);

    const Drawn rgby{kRed, kGreen, kBlue, kYellow};
    // Two-colour pictures repeat the top row's colours below, so they cannot show a vertical flip.
    // The four-colour cases do that.
    const Drawn mono{kRed, kGreen, kRed, kGreen};
    const GoodCase cases[] = {
        {"1 bit, full table", Indexed(1, 2, 0), 2, mono},
        {"1 bit, 9 wide (padded row)", wideMono, 2, mono},
        {"1 bit, table of one",
         [] {
             BmpSpec s = Indexed(1, 1, 1);
             s.pixel = [](int, int) { return 0u; };
             return s;
         }(),
         1,
         {kRed, kRed, kRed, kRed}},
        {"4 bits, full table", Indexed(4, 16, 0), 16, rgby},
        {"4 bits, short table", Indexed(4, 5, 5), 5, rgby},
        {"8 bits, full table", Indexed(8, 256, 0), 256, rgby},
        {"8 bits, twenty colours", Indexed(8, 20, 20), 20, rgby},
        {"24 bits", TrueColour(), 256, rgby},
        {"24 bits with a colour table before the rows", tableBefore24, 2, rgby},
        {"core header, 1 bit", Indexed(1, 2, 0, true), 2, mono},
        {"core header, 4 bits", Indexed(4, 16, 0, true), 16, rgby},
        {"core header, 8 bits", Indexed(8, 256, 0, true), 256, rgby},
        {"core header, 24 bits", TrueColour(true), 256, rgby},
        {"header size 52", longerHeader(52), 256, rgby},
        {"header size 56", longerHeader(56), 256, rgby},
        {"header size 108", longerHeader(108), 256, rgby},
        {"header size 124", longerHeader(124), 256, rgby},
        {"RLE8 rows with their image size", runLength8(12), 256, rgby},
        {"RLE8 rows without their image size", runLength8(0), 256, rgby},
        {"RLE4 rows", runLength4, 16, rgby},
        {"RLE8 absolute run, end of row and move", runLengthMoves, 256, rgby},
        // Drawn through the palette made from the table after the masks.
        {"16-bit bit fields with a colour table",
         fieldsWithTable,
         2,
         {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)}},
        {"rows at the offset after a gap", gapped, 256, rgby},
        {"offset 0: rows follow the table", noOffset, 16, rgby},
        {"offset beyond the file: rows follow the table", Indexed(8, 256, 0), 256, rgby,
         [](std::vector<std::uint8_t>& b) { PutDword(b, 10, static_cast<std::uint32_t>(b.size() + 100)); }},
        {"offset inside the header: rows follow the table", Indexed(8, 256, 0), 256, rgby,
         [](std::vector<std::uint8_t>& b) { PutDword(b, 10, 20); }},
    };
    // The expected width and height are the ones given to the spec, so a height reported with the
    // wrong sign or taken from another header field fails here.
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = MakeBmp(c.spec);
        if (c.edit)
            c.edit(bytes);
        const std::string path = WriteTempFile("good.bmp", bytes);
        CDibImage image;
        ASSERT_TRUE(image.Load(path.c_str()));
        const LONG height = c.spec.height;
        EXPECT_EQ(image.Width(), c.spec.width);
        EXPECT_EQ(image.Height(), height);
        EXPECT_EQ(CRect(image.SourceRect()), CRect(0, 0, c.spec.width, height));
        // Stops the test before the next line would use a null palette.
        ASSERT_NE(image.GetPalette(), nullptr);
        EXPECT_EQ(image.GetPalette()->GetEntryCount(), c.paletteEntries);
        int rows = 0;
        const Drawn d = DrawCorners(image, &rows);
        EXPECT_GT(rows, 0);
        EXPECT_EQ(d.topLeft, c.expected.topLeft);
        EXPECT_EQ(d.topRight, c.expected.topRight);
        EXPECT_EQ(d.bottomLeft, c.expected.bottomLeft);
        EXPECT_EQ(d.bottomRight, c.expected.bottomRight);
        // Free must let go of both the packed DIB and the palette. The getters return null
        // afterwards, as on an image that loaded nothing.
        image.Free();
        EXPECT_EQ(image.GetDib(), nullptr);
        EXPECT_EQ(image.GetPalette(), nullptr);
    }
}

// Load fails in each of these cases, but at one of two stages. When keepsDib is true the file was
// sound enough for its DIB to stay in the image although no palette was made, and drawing must
// still paint nothing.
struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool keepsDib;  // read, but refused by SetDib
};

// The edit is applied to the finished file, so only the overwritten field is false while sizes,
// table and rows still follow the spec. With an info header, the row offset is at byte 10, header
// size at 14, width at 18, height at 22, bit count at 28, compression at 30 and colours used at
// 46.
std::vector<std::uint8_t> Edited(BmpSpec spec, std::function<void(std::vector<std::uint8_t>&)> edit)
{
    auto b = MakeBmp(spec);
    edit(b);
    return b;
}

// The size must not exceed the current one for this to shorten the file, since resize would add
// zero bytes instead. The header fields keep describing the full length.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> b, std::size_t size)
{
    b.resize(size);
    return b;
}

std::vector<BadCase> BadCases()
{
    // This file has 14 + 40 bytes of headers, 256 x 4 bytes of table and two rows of 4 bytes, 1086
    // in all. The cuts below end inside one of these parts or just at its edge.
    const auto good8 = MakeBmp(Indexed(8, 256, 0));
    BmpSpec topDown = TrueColour();
    // The negative height is set in the spec rather than patched in, so the file is a well-formed
    // top-down bitmap. It is refused for its row order alone.
    topDown.height = -5;
    topDown.pixel = Quadrants(3, -5, kRed, kGreen, kBlue, kYellow);
    BmpSpec sixteen;
    sixteen.bitCount = 16;
    BmpSpec thirtyTwo;
    thirtyTwo.bitCount = 32;
    // Kept apart from runLength below because the top-down case needs the spec itself, to pass it
    // to Edited, and not the finished bytes.
    auto runLengthSpec = [](std::vector<std::uint8_t> stream, DWORD imageSize) {
        BmpSpec s = Indexed(8, 256, 0);
        s.compression = BI_RLE8;
        s.stream = std::move(stream);
        s.imageSize = imageSize;
        return s;
    };
    auto runLength = [&](std::vector<std::uint8_t> stream, DWORD imageSize) {
        return MakeBmp(runLengthSpec(std::move(stream), imageSize));
    };
    return {
        {"empty file", {}, false},
        {"shorter than the file header", Cut(good8, 13), false},
        {"letters MB instead of BM",
         Edited(Indexed(8, 256, 0),
                [](auto& b) {
                    b[0] = 'M';
                    b[1] = 'B';
                }),
         false},
        {"file header only", Cut(good8, 14), false},
        {"header size 0", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 14, 0); }), false},
        // A longer header kind than this reader knows, and a 108-byte one claimed by a file
        // whose table follows 40 bytes of header (the rows would lie beyond the file).
        {"header size 64", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 14, 64); }), false},
        {"header size 108 over a 40-byte header", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 14, 108); }),
         false},
        {"header size beyond the file", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 14, 0x7FFFFFF0); }),
         false},
        {"file ends inside the info header", Cut(good8, 14 + 20), false},
        {"file ends inside the core header", Cut(MakeBmp(Indexed(8, 256, 0, true)), 14 + 8), false},
        {"colour table cut short", Cut(good8, 14 + 40 + 100), false},
        {"rows one byte short", Cut(good8, good8.size() - 1), false},
        {"colours used 0xFFFFFFFF", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 46, 0xFFFFFFFF); }), false},
        {"width 0", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 18, 0); }), false},
        {"height 0", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 22, 0); }), false},
        {"negative width", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 18, 0xFFFFFFFE); }), false},
        {"width far beyond the rows", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 18, 0x7FFFFFFF); }), false},
        {"height far beyond the rows", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 22, 0x40000000); }), false},
        {"most negative height", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 22, 0x80000000); }), false},
        {"core height beyond the rows",
         Edited(Indexed(8, 256, 0, true),
                [](auto& b) {
                    // A core header has 16-bit width and height fields at bytes 18 and 20, so
                    // these two bytes claim 65535 rows over a file that holds two.
                    b[20] = 0xFF;
                    b[21] = 0xFF;
                }),
         false},
        {"bit count 0", Edited(Indexed(8, 256, 0), [](auto& b) { b[28] = 0; }), false},
        {"bit count 2", Edited(Indexed(8, 256, 0), [](auto& b) { b[28] = 2; }), false},
        {"bit count 7", Edited(Indexed(8, 256, 0), [](auto& b) { b[28] = 7; }), false},
        // Rows written plainly but marked RLE8: the second row reads as 255 pixels.
        {"plain rows marked run-length", Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 30, BI_RLE8); }), false},
        {"RLE8 run past the row", runLength({3, 1, 0, 1}, 0), false},
        {"RLE8 absolute run past the end of the file", runLength({0, 4, 1, 2}, 0), false},
        {"RLE8 rows without their end mark", runLength({2, 1, 0, 0}, 0), false},
        {"RLE8 image size beyond the file", runLength({2, 1, 0, 1}, 100), false},
        {"RLE8 move past the top", runLength({0, 2, 0, 3, 0, 1}, 0), false},
        {"RLE8 top-down", Edited(runLengthSpec({2, 1, 0, 1}, 0), [](auto& b) { PutDword(b, 22, 0xFFFFFFFE); }), false},
        {"rows at the offset run past the end",
         Edited(Indexed(8, 256, 0), [](auto& b) { PutDword(b, 10, static_cast<std::uint32_t>(b.size() - 2)); }), false},
        {"top-down rows", MakeBmp(topDown), true},
        {"16 bits", MakeBmp(sixteen), true},
        {"32 bits", MakeBmp(thirtyTwo), true},
    };
}

// Every bad file goes through the same checks: Load returns false, there is no palette, and a
// later Draw returns 0 and leaves the background. An image whose load failed therefore stays
// usable.
TEST(DibImage, RefusesMalformedFilesWithoutReadingBeyondThem)
{
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteTempFile("bad.bmp", c.bytes);
        CDibImage image;
        EXPECT_FALSE(image.Load(path.c_str()));
        EXPECT_EQ(image.GetDib() != nullptr, c.keepsDib);
        EXPECT_EQ(image.GetPalette(), nullptr);
        // Starts at a value that Draw is not expected to return, so the 0 checked below must have
        // come from the call.
        int rows = -1;
        const Drawn d = DrawCorners(image, &rows);
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(d.topLeft, RGB(1, 2, 3));  // nothing painted
    }
}

// The limit weighs the pixel count against the bytes of run-length data. Cases on either side of
// it show that a small picture passes whatever its stream, and that a larger one passes when
// enough data stands behind it.
TEST(DibImage, RefusesAPictureOutOfAllProportionToItsFile)
{
    // Run-length rows: `rows` rows of runs (255 pixels each, the rest in a last run) of
    // `width` pixels, then the end mark; rows not written stay colour 0.
    const auto picture = [](DWORD compression, LONG width, LONG height, int rows) {
        BmpSpec s = compression == BI_RLE4 ? Indexed(4, 16, 0, false, width, height)
                                           : Indexed(8, 256, 0, false, width, height);
        s.compression = compression;
        for (int row = 0; row < rows; ++row) {
            // A run's count is one byte, so a row is split at 255. A width of 8192 takes 32 full
            // runs and one of 32 pixels, 66 bytes, and with the end of the row 68. Seven such rows
            // and the end mark make 478 bytes.
            for (LONG left = width; left > 0; left -= 255)
                s.stream.insert(s.stream.end(), {static_cast<std::uint8_t>(left > 255 ? 255 : left), 1});
            s.stream.insert(s.stream.end(), {0, 0});
        }
        s.stream.insert(s.stream.end(), {0, 1});
        return MakeBmp(s);
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool shown;
    };
    // 2048 x 2048 is 4,194,304 pixels and passes with a two-byte stream, while one more column
    // does not. The 3000 x 3000 picture has 9,000,000 pixels, but 1500 rows of 26 bytes stand
    // behind them, about 230 pixels a byte. For 8192 x 8192 from 478 bytes it is about 140,000.
    const Case cases[] = {
        // Painting either would decode 64 Mi pixels from under half a KB of rows.
        {"RLE8: 8192 x 8192 from under half a KB", picture(BI_RLE8, 8192, 8192, 7), false},
        {"RLE4: 8192 x 8192 from under half a KB", picture(BI_RLE4, 8192, 8192, 7), false},
        {"RLE8: 2049 x 2048 from an end mark", picture(BI_RLE8, 2049, 2048, 0), false},
        // Small enough to be cheap whatever the file.
        {"RLE8: 2048 x 2048 from an end mark", picture(BI_RLE8, 2048, 2048, 0), true},
        // Large, but its rows are written out.
        {"RLE8: 3000 x 3000 with half its rows in runs", picture(BI_RLE8, 3000, 3000, 1500), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDibImage image;
        // Load returns a BOOL, which is an integer, so it is reduced to a bool before the
        // comparison.
        EXPECT_EQ(image.Load(WriteTempFile("large.bmp", c.bytes).c_str()) != FALSE, c.shown);
        EXPECT_EQ(image.GetPalette() != nullptr, c.shown);
    }
}

TEST(DibImage, RunLengthRowsCarryTheirLengthInThePackedDib)
{
    // A gap before the rows and bytes after the stream's end mark: the stream runs from the
    // file header's offset to the end of the file, and the packed DIB keeps exactly that.
    BmpSpec spec = Indexed(8, 256, 0);
    spec.compression = BI_RLE8;
    spec.gap = 6;
    // Twelve bytes of stream and two more after its end mark make the 14 expected in biSizeImage.
    // The spec leaves the field 0, so the value has to come from the loader.
    spec.stream = {1, 1, 1, 2, 0, 0, 1, 0, 1, 255, 0, 1, 0xEE, 0xEE};
    CDibImage image;
    ASSERT_TRUE(image.Load(WriteTempFile("rle.bmp", MakeBmp(spec)).c_str()));
    BITMAPINFOHEADER header;
    // Copied out rather than read through a cast pointer, which makes no demand on how the packed
    // DIB is aligned.
    std::memcpy(&header, image.GetDib(), sizeof header);
    EXPECT_EQ(header.biSizeImage, 14u);
    int rows = 0;
    const Drawn d = DrawCorners(image, &rows);
    // Draw returns the picture's two rows here, not the 30 rows of the target it was stretched
    // over.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(d.bottomRight, kYellow);
}

TEST(DibImage, RefusesTheMalformedFilesOnDisk)
{
    const std::filesystem::path dir = std::filesystem::path(NETGLASS_TEST_DATA) / "malformed" / "bmp";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        CDibImage image;
        EXPECT_FALSE(image.Load(entry.path().c_str()));
        // Counted because the loop would pass without checking anything if the folder were empty.
        ++files;
    }
    EXPECT_GT(files, 0) << "no files in " << dir;
}

TEST(DibImage, MissingFileAndNullPathFail)
{
    // One image takes all the failing loads in turn, so none of them may leave a DIB behind for
    // the next.
    CDibImage image;
    EXPECT_FALSE(image.Load("/nonexistent/splash.bmp"));
    EXPECT_FALSE(image.Load(""));
    EXPECT_FALSE(image.Load(nullptr));
    EXPECT_FALSE(image.Load(std::filesystem::temp_directory_path().c_str()));  // a folder
    EXPECT_EQ(image.GetDib(), nullptr);
}

// The headers and colour table of a bitmap file of width x height pixels whose rows (all zeros,
// colour 0) would follow them, and the size of the whole file.
struct LargeHead {
    std::vector<std::uint8_t> head;
    std::uint64_t fileSize;
};

// Starts from the small picture in the spec, keeps its headers and table, and overwrites only
// width and height. The row offset stays right because the head's length does not change. It
// relies on an info header, four bytes an entry and no masks or gap.
LargeHead LargePicture(BmpSpec spec, LONG width, LONG height)
{
    std::vector<std::uint8_t> bytes = MakeBmp(spec);
    const std::size_t headBytes = 14 + spec.infoSize + spec.table.size() * 4;
    bytes.resize(headBytes);
    PutDword(bytes, 18, static_cast<std::uint32_t>(width));
    PutDword(bytes, 22, static_cast<std::uint32_t>(height));
    // Rounds the row up to whole 32-bit units, in 64 bits so that large sizes cannot overflow. For
    // 4097 pixels of 24 bits, (98328 + 31) / 32 * 4 = 12292 bytes, one more than the 12291 the
    // pixels need.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * spec.bitCount + 31) / 32 * 4;
    return {bytes, headBytes + rowBytes * static_cast<std::uint64_t>(height)};
}

// Two dangers are covered: a path whose open or read would never return, and a picture so large
// that reading it is costly. Each load therefore has a time limit and a limit on the bytes read.
TEST(DibImage, LoadsOnlyARegularFileAndNeverWaitsForOne)
{
    constexpr std::uint64_t kMiB = 1024 * 1024;
    const std::string good = WriteTempFile("regular.bmp", MakeBmp(TrueColour()));
    const std::filesystem::path folder = std::filesystem::path(good).parent_path();
    const std::string pipe = (folder / "splash-pipe.bmp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A bitmap waits in a second pipe, whose writer stays until the test ends.
    const std::string filled = (folder / "filled-pipe.bmp").string();
    ASSERT_EQ(::mkfifo(filled.c_str(), 0600), 0);
    // The reading end has to be opened first, because a non-blocking open for writing fails while
    // a pipe has no reader. Opened without blocking, this end does not wait for a writer either.
    const int filledReader = ::open(filled.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int filledWriter = ::open(filled.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(filledWriter, 0);
    const auto bytes = MakeBmp(Indexed(1, 2, 0));
    ASSERT_EQ(::write(filledWriter, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Sparse files of large pictures: their rows take no room on the disk, and a reader that
    // reads them shows in the bytes the process has read.
    const auto sparse = [&](const char* name, const LargeHead& picture) {
        // Only the head is given as content, so the file has its full stated length and is not
        // refused for missing rows.
        const std::string path = (folder / name).string();
        EXPECT_TRUE(netglass::test::MakeSparseFile(path, picture.fileSize, picture.head));
        return path;
    };
    // 16 MiB of 8-bit rows: the largest picture a fill picture may be.
    const std::string atCap = sparse("at-cap.bmp", LargePicture(Indexed(8, 256, 0), 4096, 4096));
    // One column more, 48 MiB of 24-bit rows, and 8192 x 8192 in 192 MiB of them: refused from
    // their headers.
    const std::string overCap = sparse("over-cap.bmp", LargePicture(TrueColour(), 4097, 4096));
    const std::string farOverCap = sparse("far-over-cap.bmp", LargePicture(TrueColour(), 8192, 8192));
    struct Case {
        const char* name;
        std::string path;
        BOOL loaded;
        std::uint64_t mostRead;  // bytes the load may read
    };
    // The picture at the cap is allowed 17 MiB because its file is 1,078 bytes longer than the 16
    // MiB of its rows. The two above it get 1 MiB, far less than their rows, so they pass only if
    // refused before the rows are read.
    const Case cases[] = {
        {"a named pipe that nothing writes", pipe, FALSE, kMiB},
        {"a named pipe with a bitmap in it", filled, FALSE, kMiB},
        {"a device", "/dev/zero", FALSE, kMiB},
        {"a folder", folder.string(), FALSE, kMiB},
        {"a missing file", (folder / "none.bmp").string(), FALSE, kMiB},
        {"a name below a file", good + "/splash.bmp", FALSE, kMiB},
        {"a regular file", good, TRUE, kMiB},
        {"a picture of 4,096 x 4,096 pixels", atCap, TRUE, 17 * kMiB},
        {"a picture of 4,097 x 4,096 pixels", overCap, FALSE, kMiB},
        {"a picture of 8,192 x 8,192 pixels", farOverCap, FALSE, kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDibImage image;
        const std::optional<long long> before = netglass::test::BytesRead();
        // Runs on a thread of its own so that the test can give up waiting. The future of
        // std::async also waits in its destructor, so a load that hangs must be released below
        // before the test can go on.
        auto load = std::async(std::launch::async, [&] { return image.Load(c.path.c_str()); });
        if (load.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // It waits for a writer: give it one, so that the test can end.
            ADD_FAILURE() << "the load waits";
            const int writer = ::open(c.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            load.wait();
            ::close(writer);
        }
        EXPECT_EQ(load.get(), c.loaded);
        const std::optional<long long> after = netglass::test::BytesRead();
        // Both counts are checked before they are dereferenced on the next line.
        ASSERT_TRUE(before && after) << "the system does not count the bytes read";
        EXPECT_LE(static_cast<std::uint64_t>(*after - *before), c.mostRead) << "bytes read";
        EXPECT_EQ(image.GetDib() != nullptr, c.loaded);
    }
    ::close(filledWriter);
    ::close(filledReader);
}

TEST(DibImage, BackslashesInAPathSeparateFolders)
{
    std::string path = WriteTempFile("slashed.bmp", MakeBmp(TrueColour()));
    // Every separator is changed, the leading one included. To a POSIX system a backslash is an
    // ordinary character in a name, so the file is found only if Load translates them.
    for (char& c : path)
        if (c == '/')
            c = '\\';
    CDibImage image;
    EXPECT_TRUE(image.Load(path.c_str()));
}

TEST(DibImage, LoadingAgainReplacesThePicture)
{
    // The two pictures differ in size and palette length, 3 x 5 with 256 entries and 2 x 2 with
    // 16, so anything left from the first would show.
    CDibImage image;
    ASSERT_TRUE(image.Load(WriteTempFile("first.bmp", MakeBmp(TrueColour())).c_str()));
    ASSERT_TRUE(image.Load(WriteTempFile("second.bmp", MakeBmp(Indexed(4, 16, 0))).c_str()));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.GetPalette()->GetEntryCount(), 16);
    // A refused SetDib does not keep the previous picture: both the DIB and the palette of the
    // successful load are gone.
    EXPECT_FALSE(image.SetDib({}));
    EXPECT_EQ(image.GetDib(), nullptr);
    EXPECT_EQ(image.GetPalette(), nullptr);
}

// A packed DIB (the file without its file header) in a block from malloc.
struct PackedDib {
    BYTE* data = nullptr;
    DWORD size = 0;
    explicit PackedDib(const std::vector<std::uint8_t>& file)
    {
        // The file must hold at least the 14 bytes of its file header, or the subtraction would
        // wrap. The block has exactly this size, so reading past it leaves the allocation.
        size = static_cast<DWORD>(file.size() - 14);
        data = static_cast<BYTE*>(std::malloc(size));
        std::memcpy(data, file.data() + 14, size);
    }
    ~PackedDib() { std::free(data); }
};

TEST(DibPalette, FollowsTheColourTableOrTheColourCube)
{
    struct Case {
        const char* name;
        BmpSpec spec;
        BOOL made;
        int entries;
        // Pairs of a palette index and the entry expected there, so a case can sample a large
        // palette instead of listing it.
        std::vector<std::pair<int, PALETTEENTRY>> checks;
    };
    BmpSpec sixteen;
    sixteen.bitCount = 16;
    BmpSpec thirtyTwo;
    thirtyTwo.bitCount = 32;
    BmpSpec sixteenWithTable = sixteen;
    sixteenWithTable.colorsUsed = 2;
    sixteenWithTable.table = {kBlue, kRed};
    // In the colour cube, the low three bits of an index give red in steps of 32, the next three
    // green in steps of 32 and the top two blue in steps of 64. Index 9 is 1 + 8 and so (32, 32,
    // 0), and 255 gives 7 x 32, 7 x 32 and 3 x 64, that is (224, 224, 192).
    const Case cases[] = {
        {"8 bits, full table in table order",
         Indexed(8, 256, 0),
         TRUE,
         256,
         {{0, {230, 20, 10, 0}},
          {1, {20, 30, 220, 0}},
          {2, {250, 240, 5, 0}},
          {100, {128, 128, 128, 0}},
          {255, {10, 200, 40, 0}}}},
        {"8 bits, twenty colours used", Indexed(8, 20, 20), TRUE, 20, {{19, {10, 200, 40, 0}}}},
        {"4 bits", Indexed(4, 16, 0), TRUE, 16, {{15, {10, 200, 40, 0}}}},
        {"1 bit", Indexed(1, 2, 0), TRUE, 2, {{0, {230, 20, 10, 0}}, {1, {10, 200, 40, 0}}}},
        {"core header's 3-byte entries",
         Indexed(4, 16, 0, true),
         TRUE,
         16,
         {{0, {230, 20, 10, 0}}, {1, {20, 30, 220, 0}}, {15, {10, 200, 40, 0}}}},
        {"24 bits: the colour cube",
         TrueColour(),
         TRUE,
         256,
         {{0, {0, 0, 0, 0}}, {7, {224, 0, 0, 0}}, {8, {0, 32, 0, 0}}, {64, {0, 0, 64, 0}}, {255, {224, 224, 192, 0}}}},
        {"core 24 bits: the colour cube", TrueColour(true), TRUE, 256, {{9, {32, 32, 0, 0}}}},
        {"16 bits: none", sixteen, FALSE, 0, {}},
        {"32 bits: none", thirtyTwo, FALSE, 0, {}},
        {"16 bits with a colour table", sixteenWithTable, TRUE, 2, {{0, {20, 30, 220, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackedDib dib(MakeBmp(c.spec));
        CPalette palette;
        ASSERT_EQ(CreateDibPalette(dib.data, dib.size, &palette), c.made);
        if (!c.made) {
            // A refused DIB must leave the palette object without a handle, not with an empty
            // palette.
            EXPECT_EQ(palette.GetSafeHandle(), nullptr);
            continue;
        }
        EXPECT_EQ(palette.GetEntryCount(), c.entries);
        for (const auto& [index, expected] : c.checks) {
            SCOPED_TRACE(index);
            PALETTEENTRY e{};
            ASSERT_EQ(palette.GetPaletteEntries(index, 1, &e), 1u);
            EXPECT_EQ(e.peRed, expected.peRed);
            EXPECT_EQ(e.peGreen, expected.peGreen);
            EXPECT_EQ(e.peBlue, expected.peBlue);
            EXPECT_EQ(e.peFlags, 0);
        }
    }
}

TEST(DibPalette, RefusesWhatDoesNotFitItsBytes)
{
    PackedDib dib(MakeBmp(Indexed(8, 256, 0)));
    CPalette palette;
    // The 256 entries of four bytes need 1024 bytes after the 40-byte header, so this size is one
    // byte short. The block itself is whole: the function has to go by the size it is given.
    EXPECT_FALSE(CreateDibPalette(dib.data, 40 + 1023, &palette));  // the table cut short
    EXPECT_FALSE(CreateDibPalette(nullptr, 0, &palette));
    EXPECT_FALSE(CreateDibPalette(dib.data, dib.size, nullptr));
    // The same palette object still works after the refusals, which shows that they left nothing
    // attached to it.
    EXPECT_TRUE(CreateDibPalette(dib.data, dib.size, &palette));
}

TEST(DibMeasures, SizeColoursAndTableByHeaderKind)
{
    struct Case {
        const char* name;
        BmpSpec spec;
        // The table's bytes are the colours times four for an info header and times three for a
        // core header: 16 colours take 64 or 48 bytes. For 24 bits both are 0, even though
        // CreateDibPalette makes 256 entries for such a picture.
        long width, height, colours, tableBytes;
    };
    BmpSpec wide = TrueColour();
    wide.width = 300;
    wide.height = 7;
    const Case cases[] = {
        {"info header, 1 bit", Indexed(1, 2, 0), 2, 2, 2, 8},
        {"info header, 4 bits", Indexed(4, 16, 0), 2, 2, 16, 64},
        {"info header, 8 bits", Indexed(8, 256, 0, false, 5, 3), 5, 3, 256, 1024},
        {"info header, 8 bits, twenty colours used", Indexed(8, 20, 20), 2, 2, 20, 80},
        {"info header, 24 bits: no table", wide, 300, 7, 0, 0},
        {"core header, 4 bits: three bytes an entry", Indexed(4, 16, 0, true), 2, 2, 16, 48},
        {"core header, 8 bits", Indexed(8, 256, 0, true, 6, 4), 6, 4, 256, 768},
        {"core header, 24 bits", TrueColour(true), 3, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackedDib dib(MakeBmp(c.spec));
        EXPECT_EQ(static_cast<long>(DibWidth(dib.data, dib.size)), c.width);
        EXPECT_EQ(static_cast<long>(DibHeight(dib.data, dib.size)), c.height);
        EXPECT_EQ(static_cast<long>(DibNumColors(dib.data, dib.size)), c.colours);
        EXPECT_EQ(static_cast<long>(PaletteSize(dib.data, dib.size)), c.tableBytes);
    }
    // A header cut short, or none, measures nothing.
    PackedDib dib(MakeBmp(Indexed(8, 256, 0)));
    // Eleven bytes are one short of a core header and 39 one short of the info header this DIB
    // has.
    for (const DWORD size : {DWORD{0}, DWORD{11}, DWORD{39}}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(static_cast<long>(DibWidth(dib.data, size)), 0);
        EXPECT_EQ(static_cast<long>(DibHeight(dib.data, size)), 0);
        EXPECT_EQ(static_cast<long>(DibNumColors(dib.data, size)), 0);
        EXPECT_EQ(static_cast<long>(PaletteSize(dib.data, size)), 0);
    }
    // A null pointer measures 0 even when the size passed with it would be enough for a header.
    EXPECT_EQ(static_cast<long>(DibWidth(nullptr, 40)), 0);
}

}  // namespace
