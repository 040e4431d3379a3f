// The one walk of scatter pairs that the range computer and the drawer share: which items
// pair up in each layout, where the traces start, and how hidden and short groups are left out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "chart/display/GraphDisplay.h"

namespace {

// The walk as text: "|c" where a trace of colour code c starts, then "x:y" per pair, each
// item shown by its value (10 x group + index) or "-" for an item without one; the X item's
// cell follows in brackets when it is not the cell the X value names.
std::string Walk(GVGraphDisplay& display)
{
    std::string out;
    display.WalkScatterPairs([&](int code) { out += "|" + std::to_string(code); },
                             [&](const GVGraphDisplay::ScatterPair& p) {
                                 const auto text = [](GVGraphData* item) {
                                     return item->IsNull() ? std::string("-")
                                                           : std::to_string(static_cast<int>(item->GetValue(FALSE)));
                                 };
                                 out += " " + text(p.x) + ":" + text(p.y);
                                 if (p.x->IsNull() || static_cast<int>(p.x->GetValue(FALSE)) != 10 * p.group + p.index)
                                     out += "[" + std::to_string(p.index) + "," + std::to_string(p.group) + "]";
                             });
    return out;
}

TEST(ScatterPairs, LayoutsHiddenAndShortGroups)
{
    struct Case {
        const char* name;
        int graphStyle;
        std::vector<int> itemsPerGroup;
        int hiddenGroup;  // -1: none
        const char* expected;
    };
    const Case cases[] = {
        {"alternate: neighbours of a group, a trace per group",
         GVGRAPH_STYLE_SCATTER_ALTERNATE,
         {4, 4},
         -1,
         "|0 0:1 2:3|1 10:11 12:13"},
        {"alternate: a hidden group starts its trace but gives no pairs",
         GVGRAPH_STYLE_SCATTER_ALTERNATE_EX,
         {4, 4, 4},
         1,
         "|0 0:1 2:3|1|2 20:21 22:23"},
        {"indices: a trace per index pair across the groups",
         GVGRAPH_STYLE_SCATTER_INDEX,
         {4, 4},
         -1,
         "|0 0:1 10:11|1 2:3 12:13"},
        {"indices: a hidden group is stepped over",
         GVGRAPH_STYLE_SCATTER_INDEX_EX,
         {4, 4, 4},
         1,
         "|0 0:1 20:21|1 2:3 22:23"},
        // Past its last item a short group answers with items without values, so the drawer
        // can break a trace there; the range computer skips such pairs.
        {"indices: a short group is read to the longest",
         GVGRAPH_STYLE_SCATTER_INDEX,
         {4, 2},
         -1,
         "|0 0:1 10:11|1 2:3 -:-[2,1]"},
        {"groups: same index of a group and the next",
         GVGRAPH_STYLE_SCATTER_GROUP,
         {2, 2, 2, 2},
         -1,
         "|0 0:10 1:11|1 20:30 21:31"},
        {"groups: a hidden Y group takes its X group out",
         GVGRAPH_STYLE_SCATTER_GROUP_EX,
         {2, 2, 2, 2},
         1,
         "|0|1 20:30 21:31"},
        {"groups: a hidden X group has no items", GVGRAPH_STYLE_SCATTER_GROUP, {2, 2, 2, 2}, 2, "|0 0:10 1:11|1"},
        {"not a scatter style: no pairs", GVGRAPH_STYLE_LINE, {4, 4}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVGraph graph;
        auto* display = new GVGraphDisplay;
        display->SetGraphStyleCode(c.graphStyle);
        display->SetAxisStyleCode(GVGRAPH_AXIS_SCATTER);
        graph.AddComponent(display);
        for (int g = 0; g < static_cast<int>(c.itemsPerGroup.size()); ++g) {
            for (int i = 0; i < c.itemsPerGroup[static_cast<std::size_t>(g)]; ++i)
                graph.SetValue(i, g, 10.0 * g + i, FALSE);
        }
        if (c.hiddenGroup >= 0)
            graph.GetGroup(c.hiddenGroup, FALSE)->GetStyle()->SetFlag(GVGraph::kHiddenGroup, true);
        display->Prepare();
        EXPECT_EQ(Walk(*display), c.expected);
    }
}

}  // namespace
