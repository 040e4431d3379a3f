// Tags beside data points: their texts, where they sit, and how the chart's tag mode hands
// them on (drawn at once, temporary components, one shared tag block).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/data/GraphData.h"
#include "chart/text/GraphLabel.h"
#include "chart/text/GraphLabelBlock.h"
#include "support/ActionChart.h"

namespace {

// Temporary tags and the shared block are ordinary components of the chart. The tests recognise
// them only by these style names, which have to match the names the chart code gives them.
constexpr const char* kTemporaryTag = "_XC_TEMPORARY_TAG_OBJECT_";
constexpr const char* kTagBlock = "_XC_TAG_BLOCK_";

void SetTagMode(GVGraph& graph, GVTagMode mode) { graph.GetGraphStyle()->SetTagMode(mode); }

// A tag item with a value, an annotation for id 1 and the text mode and anchor given.
struct TagItem {
    // The tests pass the address of the item to AddTagBlock or DrawShape, so a TagItem has to live
    // until the draw is over.
    TagItem(GVLabelStyle textMode, int anchor, double value = 12.5, const char* annotation = "North")
    {
        item.SetValue(value);
        item.AddAnnotation(1, annotation);
        GVGraphStyle* s = item.GetStyle();
        s->SetLabelStyle(textMode);
        s->SetAnchorCode(anchor);
    }
    GVGraphData item;
};

// Collects the temporary tags in the order of the component list. GetNextComponent moves pos
// forward, so the loop has no step of its own. A component with the right name that is not a label
// enters the list as a null pointer.
std::vector<GVGraphLabel*> TemporaryTags(GVGraph& graph)
{
    std::vector<GVGraphLabel*> out;
    for (POSITION pos = graph.GetFirstComponentPosition(-1); pos != nullptr;) {
        GVGraphComponent* c = graph.GetNextComponent(pos, -1);
        if (c->GetStyle()->m_name == kTemporaryTag)
            out.push_back(dynamic_cast<GVGraphLabel*>(c));
    }
    return out;
}

TEST(TagBlockTest, TextByTextMode)
{
    struct Case {
        const char* name;
        GVLabelStyle textMode;
        const char* annotation;
        const char* text;  // null: no tag
    };
    const Case cases[] = {
        {"the default flags' style shows nothing", GVLabelStyle::kDefault, "North", nullptr},
        {"no style shows nothing", GVLabelStyle::kNone, "North", nullptr},
        {"the value", GVLabelStyle::kValue, "North", "12.5"},
        {"the annotation", GVLabelStyle::kAnnotation, "North", "North"},
        {"the annotation and the value", GVLabelStyle::kAnnotationValue, "North", "North (12.5)"},
        {"the share prepares the label but shows nothing", GVLabelStyle::kShare, "North", nullptr},
        // An annotation is text, never a format: its directives stay as they are.
        {"an annotation with format directives", GVLabelStyle::kAnnotationValue, "50%s %n%d", "50%s %n%d (12.5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        SetTagMode(chart.graph, GVTagMode::kComponents);
        TagItem tag(c.textMode, 0, 12.5, c.annotation);
        // Tags are added from inside a draw, through the action that the chart's component runs.
        // Outside a draw AddTagBlock has no effect.
        chart.Draw([&](ActionComponent& comp) { comp.AddTagBlock(100, 80, &tag.item); });
        const auto tags = TemporaryTags(chart.graph);
        // Where no text is expected, not even an empty component may be added to the chart.
        if (c.text == nullptr) {
            EXPECT_TRUE(tags.empty());
            continue;
        }
        ASSERT_EQ(tags.size(), 1u);
        ASSERT_NE(tags[0], nullptr);
        EXPECT_EQ(tags[0]->GetCurrentText(), c.text);
    }
}

TEST(TagBlockTest, AnchorsPlaceTheTagAroundThePoint)
{
    struct Case {
        int anchor;
        int x;
        int y;
    };
    // The anchor moves the tag by 10 pixels in each direction it names, starting from the point
    // (100, 80). Anchor 1 goes left and up to (90, 70), anchor 5 right and down to (110, 90), and
    // anchor 8 stays on the point.
    const Case cases[] = {
        {0, 90, 80},  {1, 90, 70},  {2, 100, 70}, {3, 110, 70}, {4, 110, 80},
        {5, 110, 90}, {6, 100, 90}, {7, 90, 90},  {8, 100, 80}, {9, 90, 80},  // outside 0-8: as anchor 0
        {15, 90, 80},                                                         // outside 0-8: as anchor 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        ActionChart chart;
        SetTagMode(chart.graph, GVTagMode::kComponents);
        TagItem tag(GVLabelStyle::kValue, c.anchor);
        chart.Draw([&](ActionComponent& comp) { comp.AddTagBlock(100, 80, &tag.item); });
        const auto tags = TemporaryTags(chart.graph);
        ASSERT_EQ(tags.size(), 1u);
        // m_x and m_y hold the point the label hangs from, not the corner where its text starts.
        EXPECT_EQ(tags[0]->m_x, c.x);
        EXPECT_EQ(tags[0]->m_y, c.y);
    }
}

TEST(TagBlockTest, SharedBlockGathersTheTagsOfOneDraw)
{
    ActionChart chart;
    SetTagMode(chart.graph, GVTagMode::kSharedBlock);
    TagItem left(GVLabelStyle::kValue, 0);
    TagItem below(GVLabelStyle::kValue, 6);
    TagItem above(GVLabelStyle::kValue, 2);
    // The action adds three tags in a fixed order, and the labels in the block are expected in
    // that same order.
    auto action = [&](ActionComponent& comp) {
        comp.AddTagBlock(10, 10, &left.item);
        comp.AddTagBlock(20, 20, &below.item);
        comp.AddTagBlock(30, 30, &above.item);
    };
    // The second round draws the same chart again. If the block of the first draw were left over,
    // there would be two blocks, or one with six labels.
    for (int draw = 0; draw < 2; ++draw) {
        SCOPED_TRACE(draw);
        chart.Draw(action);
        int blocks = 0;
        GVGraphLabelBlock* block = nullptr;
        for (POSITION pos = chart.graph.GetFirstComponentPosition(-1); pos != nullptr;) {
            GVGraphComponent* c = chart.graph.GetNextComponent(pos, -1);
            if (c->GetStyle()->m_name == kTagBlock) {
                ++blocks;
                block = dynamic_cast<GVGraphLabelBlock*>(c);
            }
        }
        ASSERT_EQ(blocks, 1);  // each draw starts from no block
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->GetLabelCount(), 3);
        EXPECT_EQ(block->GetLabelStyle(), GVLabelStyle::kMoveOverlapping);
        // Index 1 is the tag with anchor 6, which lies below its point. Its direction is (0, 1),
        // since y grows downward on the device.
        GVGraphLabel* second = block->GetLabel(1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->m_dirCos, 0.0);
        EXPECT_EQ(second->m_dirSin, 1.0);
        // SetOffsetDirection with code 3 gives the same direction but sets this flag, so a label
        // in the shared block must have it cleared.
        EXPECT_FALSE(second->m_rightAngle);
        // The two modes exclude each other: tags gathered in the block must not appear as separate
        // components too.
        EXPECT_TRUE(TemporaryTags(chart.graph).empty());
    }
}

TEST(TagBlockTest, DrawnAtOnceWithOneReusedLabel)
{
    ActionChart chart;
    SetTagMode(chart.graph, GVTagMode::kAtOnce);
    TagItem first(GVLabelStyle::kAnnotation, 4, 1.0, "Alpha");
    TagItem second(GVLabelStyle::kAnnotation, 4, 2.0, "Beta");
    chart.Draw([&](ActionComponent& comp) {
        comp.AddTagBlock(40, 40, &first.item);
        comp.AddTagBlock(80, 40, &second.item);
    });
    std::vector<std::string> texts;
    // A record can hold several strings. Joining them all in drawing order shows that the reused
    // label drew each text once and kept nothing of the first tag for the second.
    for (const auto& r : chart.dc.GetLog().Records())
        for (const std::string& t : r.texts)
            texts.push_back(t);
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "Beta"}));
    // The one component is the one that runs the action.
    EXPECT_EQ(chart.graph.GetComponentList()->GetCount(), 1);  // nothing added to the chart
    EXPECT_NE(chart.component->m_tagLabel, nullptr);           // kept for the next tag

    // Outside a draw nothing happens.
    chart.component->AddTagBlock(10, 10, &first.item);
    EXPECT_EQ(chart.graph.GetComponentList()->GetCount(), 1);
}

TEST(TagBlockTest, ShapeTagsSitAtTheAnchorPointOfTheRectangle)
{
    struct Case {
        const char* name;
        int anchor;
        int x;  // label position: the rectangle's anchor point moved by the tag offset
        int y;
    };
    // The rectangle reaches from (10, 20) to (50, 40). For anchor 5 its bottom right corner (50,
    // 40) is moved by 10 both ways to (60, 50). Anchor 6 starts from the left middle (10, 30), not
    // from the middle of the bottom edge, and ends at (10, 40).
    const Case cases[] = {
        {"5: bottom right, then 10 right and below", 5, 60, 50},
        {"8: the centre", 8, 30, 30},
        {"6 sits at the left middle like 0, then 10 below", 6, 10, 40},
        {"0: left middle, then 10 left", 0, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionChart chart;
        SetTagMode(chart.graph, GVTagMode::kComponents);
        TagItem tag(GVLabelStyle::kValue, c.anchor);
        // This style describes only the shape. The tag's text mode and anchor come from the style
        // of the tag item.
        GVGraphStyle style;
        style.SetKind(GVStyleKind::kData);
        style.m_typeWord = GVGraphStyle::ItemTypeWord(GVShape::kIndexWigets, GVFill::kItemAutomatic,
                                                      GVLineKind::kSeries);
        // The first four numbers are two opposite corners, not a position and a size, which the
        // expected point for anchor 5 confirms.
        chart.Draw([&](ActionComponent& comp) { comp.DrawShape(10, 20, 50, 40, 0, 0, &style, 0, &tag.item); });
        const auto tags = TemporaryTags(chart.graph);
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tags[0]->m_x, c.x);
        EXPECT_EQ(tags[0]->m_y, c.y);
    }
}

}  // namespace
