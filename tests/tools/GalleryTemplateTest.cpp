// Every chart of the gallery written as a template and read back into a fresh chart of the same
// data: written again it gives the same text, and it draws the same picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/data/TemplateText.h"
#include "chart/display/GraphDisplay.h"
#include "image/KitImage.h"
#include "tools/chart-gallery/ChartGallery.h"

namespace {

namespace gallery = netglass::gallery;

// The picture's pixels, or none when it could not be drawn.
std::vector<std::uint32_t> Pixels(GVGraph& graph, int graphStyle)
{
    std::vector<std::uint32_t> pixels;
    gallery::StylePicture picture;
    picture.graphStyle = graphStyle;
    gallery::DrawPicture(graph, picture, [&](const gallery::StylePicture& drawn) { pixels = drawn.image->Pixels(); });
    return pixels;
}

TEST(GalleryTemplate, EveryStyleReadsBackToTheSameTextAndPicture)
{
    for (int style = gallery::kFirstStyle; style <= gallery::kLastStyle; ++style) {
        SCOPED_TRACE(std::to_string(style) + " " + gallery::GraphStyleListName(style));
        const char* fixture = nullptr;
        std::unique_ptr<GVGraph> original = gallery::MakeStyleChart(style, &fixture);
        const std::string text = ChartTemplateText(*original);

        // The same data and headings, its components taken from the template alone.
        std::unique_ptr<GVGraph> readBack = gallery::MakeStyleChart(style, &fixture);
        readBack->RemoveAllComponents();
        readBack->LoadTemplateText(text);
        ASSERT_EQ(readBack->GetComponentList()->GetCount(), original->GetComponentList()->GetCount()) << text;
        auto* display = dynamic_cast<GVGraphDisplay*>(readBack->FindComponentByKind(0, GVGraphComponent::kDisplay));
        ASSERT_NE(display, nullptr) << text;
        EXPECT_EQ(display->GetGraphStyleCode(), style);
        // Whether an empty display shows the None bitmap is the host's choice, not the layout's.
        display->GetStyle()->SetFlag(GVGRAPH_FLAG_NONE_BITMAP, true);

        EXPECT_EQ(ChartTemplateText(*readBack), text);
        const std::vector<std::uint32_t> want = Pixels(*original, style);
        const std::vector<std::uint32_t> got = Pixels(*readBack, style);
        ASSERT_FALSE(want.empty());
        ASSERT_EQ(got.size(), want.size());
        int differing = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            differing += got[i] != want[i];
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
