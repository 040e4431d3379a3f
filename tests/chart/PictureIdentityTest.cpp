// What the engine draws, pinned: every gallery picture, a grid of every graph style over every
// axis style (linear and logarithmic), 3D depths, data with hidden and short groups and null
// items, hit-test records, the compound display, and charts after an archive and a template
// round trip are each reduced to a hash and held to tests/data/identity/pictures.txt, made from
// an earlier tree. A change meant to change no picture must leave every hash as it is; one meant
// to change pictures regenerates the file (see tests/support/IdentityHashes.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chart/components/GraphFeedback.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphDataList.h"
#include "chart/data/TemplateText.h"
#include "chart/display/GraphDisplay.h"
#include "core/Archive.h"
#include "core/MemFile.h"
#include "image/KitDib.h"
#include "support/IdentityHashes.h"
#include "tools/chart-gallery/ChartGallery.h"
#include "web/ChartCanvas.h"

namespace {

namespace gallery = netglass::gallery;
using netglass::identity::Hash;

constexpr int kLastAxisStyle = GVGRAPH_AXIS_SCATTER_DATE_Y;
// The grid's pictures are smaller than the gallery's: the layout's rules are the same at any
// size, and a smaller bitmap keeps the grid quick.
constexpr int kGridWidth = 400;
constexpr int kGridHeight = 300;

GVGraphDisplay* DisplayOf(GVGraph& graph)
{
    return dynamic_cast<GVGraphDisplay*>(graph.FindComponentByKind(0, GVGraphComponent::kDisplay));
}

void AddFeedback(GVGraph& graph, Hash& hash)
{
    CObList* records = graph.GetFeedbackList();
    hash.Add(records->GetCount());
    for (POSITION pos = records->GetHeadPosition(); pos != nullptr;) {
        const auto* record = static_cast<const GVGraphFeedback*>(records->GetNext(pos));
        RECT box{};
        POINT point{};
        record->GetRect(&box);
        record->GetPoint(&point);
        hash.Add(record->GetKind());
        hash.Add(record->GetGroup());
        hash.Add(record->GetIndex());
        hash.Add(record->GetRadius());
        hash.Add(box);
        hash.Add(point);
    }
}

// The hash of the chart drawn into a width x height bitmap (the chart's fixed rectangle is set
// to it): its size, its pixels, the display's data area and, when the chart keeps them, its
// hit-test records.
std::uint64_t DrawnHash(GVGraph& graph, int width, int height)
{
    graph.m_useFixedRect = TRUE;
    graph.m_fixedRect = RECT{0, 0, width, height};
    ChartCanvas canvas;
    if (!canvas.Create(width, height)) {
        ADD_FAILURE() << "no canvas";
        return 0;
    }
    graph.DrawGraph(canvas.GetDC(), nullptr);
    KitDib dib;
    if (!dib.Create(canvas.GetBitmap(), canvas.GetDC())) {
        ADD_FAILURE() << "no bitmap";
        return 0;
    }
    Hash hash;
    hash.Add(dib.Width());
    hash.Add(dib.Height());
    hash.AddAll(std::span<const std::uint32_t>(dib.Pixels()));
    if (GVGraphDisplay* display = DisplayOf(graph))
        hash.Add(display->GetDataArea());
    if (graph.GetFeedbackEnabled())
        AddFeedback(graph, hash);
    return hash.Value();
}

std::unique_ptr<GVGraph> StyleChart(int graphStyle)
{
    const char* fixture = nullptr;
    return gallery::MakeStyleChart(graphStyle, &fixture);
}

std::string StyleName(const char* prefix, int graphStyle)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s/style-%02d", prefix, graphStyle);
    return name;
}

// Data the gallery's fixture does not reach: a hidden group, a group shorter than the others,
// a group of one item, and more items without a value (whole rows of a pair as well as single
// ones).
void DressUnevenData(GVGraph& graph)
{
    graph.GetGroup(1, TRUE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
    for (int index = 0; index < 7; ++index)
        graph.SetValue(index, gallery::kGroups, 5.0 + 3.0 * index, TRUE);
    graph.SetValue(0, gallery::kGroups + 1, 22.0, TRUE);
    struct Cell {
        int index;
        int group;
    };
    for (const Cell& c : {Cell{0, 0}, Cell{9, 0}, Cell{9, 1}, Cell{3, 3}, Cell{11, 3}})
        graph.GetDataCreate(c.index, c.group)->SetNull(TRUE);
}

std::vector<BYTE> ArchiveBytes(GVGraph& graph)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    graph.Serialize(ar);
    ar.Close();
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

std::unique_ptr<GVGraph> LoadArchive(std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    auto graph = std::make_unique<GVGraph>();
    graph->Serialize(ar);
    ar.Close();
    return graph;
}

class PictureIdentity : public testing::Test {
protected:
    void Record(const std::string& name, std::uint64_t hash) { m_table.emplace_back(name, hash); }

    // The gallery as it draws: every style and the compound display, at the gallery's size.
    void RecordGallery()
    {
        for (int style = gallery::kFirstStyle; style <= gallery::kLastStyle; ++style) {
            std::unique_ptr<GVGraph> graph = StyleChart(style);
            Record(StyleName("gallery", style), DrawnHash(*graph, gallery::kWidth, gallery::kHeight));
        }
        std::unique_ptr<GVGraph> compound = gallery::MakeCompoundChart();
        Record("gallery/compound", DrawnHash(*compound, gallery::kWidth, gallery::kHeight));
    }

    // Every graph style over every axis style, the reserved and the mismatched pairs too: each
    // pair takes its own path through the range computers, scales, axes and drawers.
    void RecordGrid()
    {
        struct Scale {
            const char* name;
            int flags;
            int options;
        };
        const Scale scales[] = {
            {"linear", 0, 0},
            {"log", GVGRAPH_FLAG_LOG, GVGRAPH_OPTION_LOG_X},
        };
        for (const Scale& scale : scales)
            for (int style = gallery::kFirstStyle; style <= gallery::kLastStyle; ++style)
                for (int axis = GVGRAPH_AXIS_NONE; axis <= kLastAxisStyle; ++axis) {
                    std::unique_ptr<GVGraph> graph = StyleChart(style);
                    GVGraphDisplay* display = DisplayOf(*graph);
                    display->SetAxisStyleCode(axis);
                    display->GetStyle()->SetFlag(scale.flags, true);
                    display->GetStyle()->SetOption(scale.options, true);
                    char name[64];
                    std::snprintf(name, sizeof name, "grid/%s/style-%02d/axis-%02d", scale.name, style, axis);
                    Record(name, DrawnHash(*graph, kGridWidth, kGridHeight));
                }
    }

    // The depth of the 3D styles and axes at no depth, the default and a deep one, with bars of
    // a set width.
    void RecordDepths()
    {
        const int styles[] = {GVGRAPH_STYLE_HBAR,    GVGRAPH_STYLE_VBAR,         GVGRAPH_STYLE_MANHATTAN,
                              GVGRAPH_STYLE_ROOFTOP, GVGRAPH_STYLE_STACKED_VBAR, GVGRAPH_STYLE_PIE_3D,
                              GVGRAPH_STYLE_VBAR_3D, GVGRAPH_STYLE_HBAR_3D,      GVGRAPH_STYLE_RIBBON};
        const int axes[] = {GVGRAPH_AXIS_AUTOMATIC,        GVGRAPH_AXIS_PLATFORM_SE,   GVGRAPH_AXIS_PLATFORM_SW,
                            GVGRAPH_AXIS_STAGE_SE,         GVGRAPH_AXIS_STAGE_SW,      GVGRAPH_AXIS_CLASSIC_3D,
                            GVGRAPH_AXIS_CLASSIC_3D_RIGHT, GVGRAPH_AXIS_CLASSIC_3D_YX, GVGRAPH_AXIS_DATE_3D};
        const double depths[] = {0.0, 10.0, 40.0};
        for (int style : styles)
            for (int axis : axes)
                for (double depth : depths) {
                    std::unique_ptr<GVGraph> graph = StyleChart(style);
                    GVGraphDisplay* display = DisplayOf(*graph);
                    display->SetAxisStyleCode(axis);
                    GVGraphStyle* s = display->GetStyle();
                    s->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
                    s->m_sizeZ = depth;
                    s->m_sizeX = 6.0;
                    char name[64];
                    std::snprintf(name, sizeof name, "depth/style-%02d/axis-%02d/z-%02d", style, axis,
                                  static_cast<int>(depth));
                    Record(name, DrawnHash(*graph, kGridWidth, kGridHeight));
                }
    }

    // Every style over uneven data, on linear and log axes, its hit-test records kept.
    void RecordUnevenDataAndFeedback()
    {
        for (bool log : {false, true})
            for (int style = gallery::kFirstStyle; style <= gallery::kLastStyle; ++style) {
                std::unique_ptr<GVGraph> graph = StyleChart(style);
                DressUnevenData(*graph);
                if (log)
                    DisplayOf(*graph)->GetStyle()->SetFlag(GVGRAPH_FLAG_LOG, true);
                graph->SetFeedbackEnabled(TRUE);
                Record(StyleName(log ? "uneven/log" : "uneven/linear", style),
                       DrawnHash(*graph, gallery::kWidth, gallery::kHeight));
            }
        std::unique_ptr<GVGraph> compound = gallery::MakeCompoundChart();
        DressUnevenData(*compound);
        compound->SetFeedbackEnabled(TRUE);
        Record("uneven/compound", DrawnHash(*compound, gallery::kWidth, gallery::kHeight));
    }

    // A chart stored, loaded into a fresh chart and stored again gives the same bytes; the
    // bytes and the loaded chart's picture are pinned.
    void RecordArchive(const std::string& name, GVGraph& original)
    {
        const std::vector<BYTE> bytes = ArchiveBytes(original);
        std::unique_ptr<GVGraph> loaded = LoadArchive(bytes);
        const std::vector<BYTE> again = ArchiveBytes(*loaded);
        EXPECT_TRUE(again == bytes) << name << ": the archive changed in a round trip";
        Hash hash;
        hash.AddAll(std::span<const BYTE>(again));
        Record("archive/" + name + "/bytes", hash.Value());
        Record("archive/" + name + "/picture", DrawnHash(*loaded, gallery::kWidth, gallery::kHeight));
    }

    // A chart's template read into a chart made the same way, less its components, writes the
    // same text again; the text and the read chart's picture are pinned.
    void RecordTemplate(const std::string& name, const std::function<std::unique_ptr<GVGraph>()>& make)
    {
        std::unique_ptr<GVGraph> original = make();
        const std::string text = ChartTemplateText(*original);
        std::unique_ptr<GVGraph> readBack = make();
        readBack->RemoveAllComponents();
        readBack->LoadTemplateText(text);
        // Whether an empty display shows the None bitmap is the host's choice, kept by no template.
        if (GVGraphDisplay* display = DisplayOf(*readBack))
            display->GetStyle()->SetFlag(GVGRAPH_FLAG_NONE_BITMAP, true);
        const std::string again = ChartTemplateText(*readBack);
        EXPECT_EQ(again, text) << name << ": the template changed in a round trip";
        Hash hash;
        hash.Bytes(again.data(), again.size());
        Record("template/" + name + "/text", hash.Value());
        Record("template/" + name + "/picture", DrawnHash(*readBack, gallery::kWidth, gallery::kHeight));
    }

    void RecordRoundTrips()
    {
        for (int style = gallery::kFirstStyle; style <= gallery::kLastStyle; ++style) {
            char name[32];
            std::snprintf(name, sizeof name, "style-%02d", style);
            std::unique_ptr<GVGraph> graph = StyleChart(style);
            RecordArchive(name, *graph);
            RecordTemplate(name, [style] { return StyleChart(style); });
        }
        std::unique_ptr<GVGraph> compound = gallery::MakeCompoundChart();
        RecordArchive("compound", *compound);
        // The template keeps what the factory builds a compound display from: the read chart
        // has the factory's axes, without the gallery's added axes, titles and watcher.
        RecordTemplate("compound", [] { return gallery::MakeCompoundChart(); });
    }

    netglass::identity::Table m_table;
};

TEST_F(PictureIdentity, TheEngineDrawsWhatItDrewBefore)
{
    RecordGallery();
    RecordGrid();
    RecordDepths();
    RecordUnevenDataAndFeedback();
    RecordRoundTrips();
    netglass::identity::ExpectTableMatchesFile(
        m_table, std::string(NETGLASS_TEST_DATA) + "/identity/pictures.txt",
        "# Hashes of what the chart engine draws, one case a line: tests/chart/PictureIdentityTest.cpp.\n"
        "# Made anew by running picture_identity_tests with NETGLASS_IDENTITY_REGENERATE=1.\n");
}

}  // namespace
