/*
 * Checks the binary form of charts, groups, items, styles, ranges and annotations. Two tests pin
 * the byte offsets of the style and item records; the round trips store one object, load it into
 * another and compare, often with old content in the target to show that a load replaces it.
 * Further tests feed damaged bytes to the loader and expect an archive exception and a chart that
 * can still be walked. MakeStyle and ExpectStoredFieldsEqual belong together: one fills the style
 * fields, the other compares those that are stored.
 */
#include "chart/data/Graph.h"

#include "chart/components/GraphBackground.h"
#include "chart/text/GraphLabel.h"
#include "chart/text/GraphTitle.h"
#include "support/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Gives a style with several fields that differ from one seed to the next, so that a style loaded
// into the wrong owner shows up. Seed 3, for instance, gives m_auxColor 0x98989B, m_lineWidth 6
// and m_rotation 267.0. The seed is also added to enum values before a cast, so it has to stay
// small enough to land on values the style can hold.
GVGraphStyle MakeStyle(int seed)
{
    GVGraphStyle s;
    s.m_changed = TRUE;
    // Every field set, and one of each word told apart by the seed.
    s.m_flags = 0;
    s.SetKind(GVStyleKind::kData);
    s.SetLabelStyle(GVLabelStyle::kDefault);
    s.SetLegendEntryStyle(GVLegendEntry::kByGraphStyle);
    s.SetTagMode(GVTagMode::kSharedBlock);
    s.SetRotationCode(seed);
    s.m_auxColor = 0x989898u + static_cast<COLORREF>(seed);
    s.SetOption(GVGRAPH_OPTION_EXTENT_RANGES, true);
    s.SetLegendMode(static_cast<GVLegendMode>(static_cast<int>(GVLegendMode::kAutomatic) + seed));
    s.m_sizeY = 0.7 + seed;
    s.m_sizeZ = 1.25 + seed;
    s.m_sizeX = 0.5 + seed;
    s.m_name = "CIRCLE";
    s.m_typeWord = GVGraphStyle::AxisStyleInPlace(GVGRAPH_AXIS_CLASSIC) |
                   GVGraphStyle::GraphStyleInPlace(GVGRAPH_STYLE_LINE) |
                   GVGraphStyle::ItemTypeWord(GVShape::kNamedWigets, GVFill::kItemSolid,
                                              static_cast<GVLineKind>(static_cast<int>(GVLineKind::kLineColor) + seed));
    s.m_flagWord = GVGRAPH_FLAG_USER_SIZES | seed;
    s.m_frameStyle = GVGraphStyle::FrameWord(GVBorder::kRaised, GVShadow::kMedium, GVFill::kFrameHorizontal, true);
    s.m_lineColor = 0x0000FFu + static_cast<COLORREF>(seed);
    s.m_spareText = "not stored";
    s.m_lineWidth = 3 + seed;
    s.m_fillColor = 0x00FF00u;
    s.m_fillColor2 = 0xFF0000u;
    s.m_gradientAngle = 12.5;
    s.m_imageName = "fill.bmp";
    s.m_viewAngle = 45.0;
    s.m_spareValue = -3.75;
    s.m_rotation = 270.0 - seed;
    return s;
}

// Leaves out m_changed and m_spareText, which a load does not bring back. Doubles are compared
// exactly, since the archive copies their bits and rounds nothing. A newly stored field needs a
// line here and in MakeStyle, and it changes the sizes or offsets in the record layout tests.
void ExpectStoredFieldsEqual(const GVGraphStyle& a, const GVGraphStyle& b)
{
    EXPECT_EQ(a.m_flags, b.m_flags);
    EXPECT_EQ(a.m_auxColor, b.m_auxColor);
    EXPECT_EQ(a.m_options, b.m_options);
    EXPECT_EQ(a.m_sizeY, b.m_sizeY);
    EXPECT_EQ(a.m_sizeZ, b.m_sizeZ);
    EXPECT_EQ(a.m_sizeX, b.m_sizeX);
    EXPECT_EQ(a.m_name, b.m_name);
    EXPECT_EQ(a.m_typeWord, b.m_typeWord);
    EXPECT_EQ(a.m_flagWord, b.m_flagWord);
    EXPECT_EQ(a.m_frameStyle, b.m_frameStyle);
    EXPECT_EQ(a.m_lineColor, b.m_lineColor);
    EXPECT_EQ(a.m_lineWidth, b.m_lineWidth);
    EXPECT_EQ(a.m_fillColor, b.m_fillColor);
    EXPECT_EQ(a.m_fillColor2, b.m_fillColor2);
    EXPECT_EQ(a.m_gradientAngle, b.m_gradientAngle);
    EXPECT_EQ(a.m_imageName, b.m_imageName);
    EXPECT_EQ(a.m_viewAngle, b.m_viewAngle);
    EXPECT_EQ(a.m_spareValue, b.m_spareValue);
    EXPECT_EQ(a.m_rotation, b.m_rotation);
}

std::vector<BYTE> Bytes(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    // The archive buffers what it writes, so the file length is complete only after Close.
    ar.Close();
    std::vector<BYTE> out(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

// Copies the bytes instead of casting the pointer, because fields behind a string can start at odd
// offsets such as 67. The offset plus the size of T must lie inside the bytes; the callers assert
// the record size first.
template <class T> T At(const std::vector<BYTE>& bytes, std::size_t offset)
{
    T v{};
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Each offset is the one before plus the size of that field: seven words fill 0 to 27, four
// doubles 28 to 59, the width 60 to 63. The strings then take 64 to 66, which puts m_flags at 67
// and the last double at 91, for 99 bytes in all. A one-letter name and an empty image name keep
// the string part short and its length known.
TEST(GraphArchiveTest, StyleRecordLayout)
{
    GVGraphStyle s = MakeStyle(0);
    s.m_name = "N";
    s.m_imageName = "";
    const std::vector<BYTE> b = Bytes(s);
    // 7 words, 4 doubles, the line width, two strings (1 + 0 and 1 + 1 bytes), 2 words, 3 doubles.
    ASSERT_EQ(b.size(), 7 * 4 + 4 * 8 + 4 + 1 + 2 + 2 * 4 + 3 * 8u);
    EXPECT_EQ(At<int>(b, 0), s.m_typeWord);
    EXPECT_EQ(At<int>(b, 4), s.m_flagWord);
    EXPECT_EQ(At<int>(b, 8), s.m_options);
    EXPECT_EQ(At<int>(b, 12), s.m_frameStyle);
    EXPECT_EQ(At<COLORREF>(b, 16), s.m_fillColor);
    EXPECT_EQ(At<COLORREF>(b, 20), s.m_fillColor2);
    EXPECT_EQ(At<COLORREF>(b, 24), s.m_lineColor);
    EXPECT_EQ(At<double>(b, 28), s.m_gradientAngle);
    EXPECT_EQ(At<double>(b, 36), s.m_sizeZ);
    EXPECT_EQ(At<double>(b, 44), s.m_sizeY);
    EXPECT_EQ(At<double>(b, 52), s.m_sizeX);
    EXPECT_EQ(At<int>(b, 60), s.m_lineWidth);
    EXPECT_EQ(b[64], 0);  // m_imageName, empty
    EXPECT_EQ(b[65], 1);  // m_name, one byte
    EXPECT_EQ(b[66], 'N');
    EXPECT_EQ(At<int>(b, 67), s.m_flags);
    EXPECT_EQ(At<COLORREF>(b, 71), s.m_auxColor);
    EXPECT_EQ(At<double>(b, 75), s.m_viewAngle);
    EXPECT_EQ(At<double>(b, 83), s.m_spareValue);
    EXPECT_EQ(At<double>(b, 91), s.m_rotation);
}

// With both strings empty the style takes 98 bytes, so the range starts at 100, the value at 120
// and the null flag at 128, for 132 bytes in all.
TEST(GraphArchiveTest, ItemRecordLayout)
{
    GVGraphData item;
    item.SetValue(2.5);
    const std::vector<BYTE> b = Bytes(item);
    // No annotations (a count of 0), the default style, the range, the value and the null flag.
    const std::size_t style = 7 * 4 + 4 * 8 + 4 + 1 + 1 + 2 * 4 + 3 * 8;
    ASSERT_EQ(b.size(), 2 + style + (8 + 8 + 4) + 8 + 4);
    EXPECT_EQ(At<WORD>(b, 0), 0);
    const std::size_t range = 2 + style;
    // One SetValue makes the value both ends of the range, and the flag behind them is FALSE now
    // that the range holds a value.
    EXPECT_EQ(At<double>(b, range), 2.5);
    EXPECT_EQ(At<double>(b, range + 8), 2.5);
    EXPECT_EQ(At<int>(b, range + 16), FALSE);
    EXPECT_EQ(At<double>(b, range + 20), 2.5);
    EXPECT_EQ(At<int>(b, range + 28), FALSE);
}

TEST(GraphArchiveTest, StyleRoundTripLeavesOutTheUnstoredFields)
{
    GVGraphStyle written = MakeStyle(3);
    GVGraphStyle read;
    ArchiveRoundTrip(written, read);
    ExpectStoredFieldsEqual(written, read);
    EXPECT_TRUE(read.m_spareText.IsEmpty());
    EXPECT_EQ(read.m_changed, FALSE);
}

TEST(GraphArchiveTest, ScaleAndAnnotationRoundTrips)
{
    CScale range;
    range.Update(-4.0);
    range.Update(9.5);
    CScale rangeRead;
    ArchiveRoundTrip(range, rangeRead);
    EXPECT_EQ(rangeRead.m_min, -4.0);
    EXPECT_EQ(rangeRead.m_max, 9.5);
    EXPECT_FALSE(rangeRead.IsEmpty());

    GVGraphAnnotationList list;
    list.SetText(3, "three");
    // One character of several bytes: a length counted in characters would cut it short.
    list.SetText(1, "一");
    GVGraphAnnotationList listRead;
    listRead.SetText(9, "replaced by the load");
    ArchiveRoundTrip(list, listRead);
    ASSERT_EQ(listRead.GetCount(), 2);
    // Id 3 was set first and still leads, so the load keeps the order of the list and does not
    // sort by id.
    EXPECT_EQ(static_cast<GVGraphAnnotation*>(listRead.GetHead())->GetId(), 3);
    EXPECT_EQ(listRead.GetText(3).Str(), "three");
    EXPECT_EQ(listRead.GetText(1).Str(), "一");
    EXPECT_TRUE(listRead.GetText(9).IsEmpty());
}

TEST(GraphArchiveTest, GroupRoundTrip)
{
    GVGraphDataList written;
    // Creating index 2 also creates 0 and 1. Item 1 gets neither a value nor a text, and it must
    // come back as null.
    written.GetItem(2, TRUE)->SetValue(3.0);
    written.GetItem(0, FALSE)->SetAnnotation("first", FALSE, 1);
    written.SetAnnotation("group", FALSE, 1);
    written.GetStyle()->Copy(MakeStyle(5));
    written.SetDynamic(TRUE);

    GVGraphDataList read;
    read.GetItem(6, TRUE);  // replaced by the load
    // Puts the cursor on an item the load is about to replace. The cursor must be null afterwards,
    // or the next indexed read could start from a node that is gone.
    read.GetItem(4, FALSE);
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.IsDynamic(), TRUE);
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.m_cursorNode, nullptr);
    EXPECT_EQ(read.GetItem(2, FALSE)->GetValue(FALSE), 3.0);
    EXPECT_TRUE(read.GetItem(1, FALSE)->IsNull());
    EXPECT_EQ(read.GetItem(0, FALSE)->GetAnnotation(1).Str(), "first");
    EXPECT_EQ(read.GetAnnotation(1).Str(), "group");
    ExpectStoredFieldsEqual(*written.GetStyle(), *read.GetStyle());
}

// The stand-by item stores the record of a plain empty item, so an archive has the same layout
// with either. Loading a filled record into it leaves it null, with value 0.0 and no text.
TEST(GraphArchiveTest, StandByItemWritesAnItemRecordAndReadsNothingIn)
{
    GVGraphDummyData dummy;
    GVGraphData plain;
    EXPECT_EQ(Bytes(dummy), Bytes(plain));
    GVGraphData item;
    item.SetValue(8.0);
    item.SetAnnotation("label", FALSE, 1);
    ArchiveRoundTrip(item, dummy);
    EXPECT_TRUE(dummy.IsNull());
    EXPECT_EQ(dummy.GetValue(FALSE), 0.0);
    EXPECT_TRUE(dummy.GetAnnotation(1).IsEmpty());
}

TEST(GraphArchiveTest, ChartRoundTrip)
{
    GVGraph written;
    written.SetValue(0, 0, 1.5, FALSE);
    // The second value widens the item's range to -2.0 to 1.5, so a loaded range can be told from
    // one rebuilt from a single value.
    written.SetValue(0, 0, -2.0, FALSE);
    written.SetValue(2, 0, 7.25, TRUE);
    written.SetValue(1, 1, 1e12, FALSE);
    written.GetData(1, 1)->GetStyle()->Copy(MakeStyle(1));
    written.SetItemText(2, 0, "2026/12/16\n 09:00:00");
    written.GetData(2, 0)->AddAnnotation(2, "second language");
    written.SetGroupText(0, "ifInOctets::7", TRUE);
    written.SetGroupText(2, "empty group", TRUE);
    written.GetGroup(1, FALSE)->GetStyle()->Copy(MakeStyle(2));
    written.GetGraphStyle()->Copy(MakeStyle(4));
    written.SetGraphAnnotation("title", 1);
    written.SetGraphAnnotation("subtitle", 5);
    written.m_doubleBuffer = FALSE;
    written.m_currentGroup = 2;
    written.SetAnnotationId(5);

    GVGraph read;
    // Gives the target more groups than the source has; three must be left after the load.
    read.SetValue(9, 9, 1.0, FALSE);  // replaced by the load
    read.SetGraphAnnotation("stale", 7);
    // Cleared first, so the TRUE below can only come from the load.
    read.m_modified = FALSE;
    ArchiveRoundTrip(written, read);

    EXPECT_EQ(read.m_modified, TRUE);
    EXPECT_EQ(read.m_doubleBuffer, FALSE);
    EXPECT_EQ(read.m_empty, FALSE);
    EXPECT_EQ(read.m_currentGroup, 2);
    EXPECT_EQ(read.GetAnnotationId(), 5);
    ExpectStoredFieldsEqual(*written.GetGraphStyle(), *read.GetGraphStyle());
    EXPECT_EQ(read.GetGraphAnnotation(1).Str(), "title");
    EXPECT_EQ(read.GetGraphAnnotation(5).Str(), "subtitle");
    EXPECT_TRUE(read.GetGraphAnnotation(7).IsEmpty());

    ASSERT_EQ(read.GetGroupCount(), 3);
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        ASSERT_EQ(read.GetItemCount(g, FALSE), written.GetItemCount(g, FALSE));
        ExpectStoredFieldsEqual(*written.GetGroup(g, FALSE)->GetStyle(), *read.GetGroup(g, FALSE)->GetStyle());
        EXPECT_EQ(read.GetGroupAnnotation(g, 1), written.GetGroupAnnotation(g, 1));
        for (int i = 0; i < read.GetItemCount(g, FALSE); ++i) {
            SCOPED_TRACE(i);
            GVGraphData* a = written.GetData(i, g);
            GVGraphData* b = read.GetData(i, g);
            EXPECT_EQ(a->IsNull(), b->IsNull());
            EXPECT_EQ(a->GetValue(FALSE), b->GetValue(FALSE));
            EXPECT_EQ(a->GetRange().m_min, b->GetRange().m_min);
            EXPECT_EQ(a->GetRange().m_max, b->GetRange().m_max);
            EXPECT_EQ(a->GetRange().IsEmpty(), b->GetRange().IsEmpty());
            ExpectStoredFieldsEqual(*a->GetStyle(), *b->GetStyle());
            EXPECT_EQ(a->GetAnnotationList()->GetCount(), b->GetAnnotationList()->GetCount());
            EXPECT_EQ(a->GetAnnotation(1), b->GetAnnotation(1));
            EXPECT_EQ(a->GetAnnotation(2), b->GetAnnotation(2));
        }
    }
    // -2.0 was set last, so a maximum of 1.5 shows that the range itself is stored.
    EXPECT_EQ(read.GetData(0, 0)->GetRange().m_max, 1.5);
    EXPECT_EQ(read.GetGroupTotal(-1), 0.0);  // the current group 2 has no items
    EXPECT_EQ(read.GetGrandTotal(), written.GetGrandTotal());
}

TEST(GraphArchiveTest, ReadingReplacesTheComponents)
{
    // The chart that reads held a background already: it is replaced, not drawn twice.
    GVGraph written;
    auto* title = new GVGraphTitle;
    title->SetTextColor(RGB(1, 2, 3));
    written.AddComponent(title);
    written.AddComponent(new GVGraphLabel);
    GVGraph read;
    read.AddComponent(new GVGraphBackground);
    ArchiveRoundTrip(written, read);
    ASSERT_EQ(read.GetComponentList()->GetCount(), 2);
    // Finding the title at 0 and the label at 1 also checks the order of the components. The
    // loaded title is a new object made from its stored class name, so its link to a chart must
    // lead to the chart that read it.
    auto* first = dynamic_cast<GVGraphTitle*>(read.FindComponentByKind(0, -1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetKindId(), GVGraphComponent::kTitle);
    EXPECT_EQ(first->GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(first->GetGraph(), &read);
    EXPECT_NE(dynamic_cast<GVGraphLabel*>(read.FindComponentByKind(1, -1)), nullptr);
}

TEST(GraphArchiveTest, EmptyChartRoundTrip)
{
    GVGraph written;
    GVGraph read;
    ArchiveRoundTrip(written, read);
    EXPECT_EQ(read.GetGroupCount(), 0);
    EXPECT_EQ(read.m_empty, TRUE);
    EXPECT_EQ(read.m_doubleBuffer, TRUE);
    EXPECT_EQ(read.GetAnnotationId(), 1);
    EXPECT_EQ(read.GetGraphStyle()->GetKind(), GVStyleKind::kChart);
}

// Writes raw little-endian fields for hand-made archives.
struct Writer {
    std::vector<BYTE> bytes;
    void Word(WORD v) { Raw(&v, sizeof v); }
    void Int(int v) { Raw(&v, sizeof v); }
    void Double(double v) { Raw(&v, sizeof v); }
    // Appends the bytes as the machine holds them, one field after the other with no padding, so
    // the order is little-endian on a little-endian machine.
    void Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const BYTE*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void Append(const std::vector<BYTE>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
};

// What a load made of the bytes: the chart exception's cause, or -1 when it read cleanly.
int LoadCause(const std::vector<BYTE>& bytes, GVGraph& into)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return ArchiveLoadCause(file, into);
}

std::vector<BYTE> ChartBytes(GVGraph& chart) { return Bytes(chart); }

TEST(GraphArchiveTest, BadArchivesAreRefusedWithoutHarm)
{
    // This archive serves twice: cut short it is a bad case, and whole it is the control at the
    // end, which shows that the same loader accepts sound input.
    GVGraph one;
    one.SetValue(1, 0, 4.0, FALSE);
    one.SetItemText(1, 0, "label");
    const std::vector<BYTE> good = ChartBytes(one);

    GVGraphStyle plainStyle;
    const std::vector<BYTE> styleBytes = Bytes(plainStyle);
    GVGraphAnnotationList noAnnotations;
    const std::vector<BYTE> emptyList = Bytes(noAnnotations);

    // The chart's header up to the group count: no components, the style, no annotations,
    // then double buffer, empty and current group.
    auto header = [&](Writer& w) {
        w.Word(0);
        w.Append(Bytes(*GVGraph().GetGraphStyle()));
        w.Append(emptyList);
        w.Int(TRUE);
        w.Int(FALSE);
        w.Int(0);
    };

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    };
    std::vector<Case> cases;
    {
        std::vector<BYTE> cut(good.begin(), good.end() - 6);  // ends inside the last fields
        cases.push_back({"truncated", cut, CArchiveException::endOfFile});
    }
    {
        Writer w;
        header(w);
        w.Int(-1);  // a negative group count
        cases.push_back({"negative group count", w.bytes, CArchiveException::badIndex});
    }
    {
        Writer w;
        header(w);
        // A positive count passes a sign check, so the load has to stop when it finds no bytes for
        // a group.
        w.Int(2000000000);  // far more groups than bytes
        cases.push_back({"huge group count", w.bytes, CArchiveException::endOfFile});
    }
    {
        // A group whose item list holds a style where an item belongs.
        Writer w;
        header(w);
        w.Int(1);
        w.Word(1);
        // MFC's way to store an object of a class not met before in the archive: the tag 0xFFFF, a
        // schema number, the length of the class name and the name without its terminator, then
        // the object's own data. For GVGraphStyle the length is 12.
        w.Word(0xFFFF);
        w.Word(1);
        const char name[] = "GVGraphStyle";
        w.Word(static_cast<WORD>(sizeof name - 1));
        w.Raw(name, sizeof name - 1);
        w.Append(styleBytes);
        cases.push_back({"wrong class in a group", w.bytes, CArchiveException::badClass});
    }
    {
        // A group that names the same item twice: one owner each, never two.
        GVGraphData item;
        const std::vector<BYTE> itemBytes = Bytes(item);
        Writer w;
        header(w);
        w.Int(1);
        w.Word(2);
        w.Word(0xFFFF);
        w.Word(1);
        const char name[] = "GVGraphData";
        w.Word(static_cast<WORD>(sizeof name - 1));
        w.Raw(name, sizeof name - 1);
        w.Append(itemBytes);
        // Classes and objects are numbered in one sequence from 1, so GVGraphData took 1 and the
        // item 2. A plain 2 therefore refers back to the item and carries no data of its own.
        w.Word(2);  // the object numbered 2: the item just read
        w.Append(emptyList);
        w.Append(styleBytes);
        w.Int(FALSE);
        w.Int(1);
        cases.push_back({"item referenced twice", w.bytes, CArchiveException::badIndex});
    }
    {
        // A component list holding something that is no component.
        Writer w;
        // The component list opens the chart record, so this case needs no header.
        w.Word(1);
        w.Word(0xFFFF);
        w.Word(1);
        const char name[] = "GVGraphStyle";
        w.Word(static_cast<WORD>(sizeof name - 1));
        w.Raw(name, sizeof name - 1);
        w.Append(styleBytes);
        cases.push_back({"style in the component list", w.bytes, CArchiveException::badClass});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph chart;
        // Content from before the load, so a refusal also meets a chart that is not empty.
        chart.SetValue(0, 0, 1.0, FALSE);
        EXPECT_EQ(LoadCause(c.bytes, chart), c.cause);
        // Whatever was read stays consistent: the chart can be walked and destroyed.
        chart.GetGrandTotal();
        chart.GetMaxItemCount();
    }
    GVGraph chart;
    EXPECT_EQ(LoadCause(good, chart), -1);
    EXPECT_EQ(chart.GetData(1, 0)->GetValue(FALSE), 4.0);
    EXPECT_EQ(chart.GetItemAnnotation(0, 1, 1).Str(), "label");
}

// Chart archives from the data folder (inputs that once broke loading): each is refused with an
// archive exception and leaves a chart that can be walked and destroyed.
TEST(GraphArchiveTest, MalformedArchivesFromTheDataFolder)
{
    const std::filesystem::path dir = std::filesystem::path(NETGLASS_TEST_DATA) / "malformed" / "archive";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        GVGraph chart;
        // The cause may differ from file to file; what counts is that there is one.
        EXPECT_NE(LoadCause(bytes, chart), -1);
        chart.GetGrandTotal();
        ++files;
    }
    // Without this an empty folder would pass with nothing tested.
    EXPECT_GT(files, 0) << "no files in " << dir;
}

}  // namespace
