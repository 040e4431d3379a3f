// The pairs of a scatter chart, read in one place for the range computer and the drawer, so
// that both see the same items and leave the same groups out.
//
//   layout        trace (colour code)        pairs, X item -> Y item
//   alternate     each group g               (j, g) -> (j + 1, g)     j = 0, 2, ... < g's items
//   indices       each index pair j / 2      (j, g) -> (j + 1, g)     each group g of the window
//   groups        each group pair g / 2      (i, g) -> (i, g + 1)     i < g's items
//
// Indices and groups count from the window's first; pairs start on even offsets of the
// window, also where the window starts below 0, and are stepped over in 64 bits, since a
// window from the int range's start ends its offsets at the range's end. A hidden group gives
// no pairs: in the alternate and groups layouts it has no items to read, in the indices layout
// it is stepped over, and in the groups layout a hidden Y group takes its X group out with it.
#include <cstddef>
#include <vector>

#include "chart/data/Graph.h"
#include "chart/data/GraphDataWalk.h"
#include "chart/display/GraphDisplay.h"
#include "core/Numeric.h"

void GVGraphDisplay::WalkScatterPairs(const std::function<void(int colorCode)>& startTrace,
                                      const std::function<void(const ScatterPair&)>& visit)
{
    if (m_graph == nullptr)
        return;
    const int first = m_resolvedFirstIndex;
    const WindowSpan groups = ExistingGroups();
    const WindowSpan indices = ExistingIndices();
    const int firstPair = indices.begin & ~1;
    switch (GetGraphStyleCode()) {
    case GVGRAPH_STYLE_SCATTER_ALTERNATE:
    case GVGRAPH_STYLE_SCATTER_ALTERNATE_EX:
        for (int g = groups.begin; g < groups.end; ++g) {
            const int group = m_resolvedFirstGroup + g;
            startTrace(group);
            GVGraphDataWalk items(*m_graph, group);
            const int n = WindowItems(VisibleItemCount(group));
            for (long long j = firstPair; j < n; j += 2) {
                const int x = netglass::ClampToInt(first + j);
                visit({items.At(x), items.At(netglass::SatAdd(x, 1)), x, group});
            }
        }
        break;
    case GVGRAPH_STYLE_SCATTER_INDEX:
    case GVGRAPH_STYLE_SCATTER_INDEX_EX: {
        // Past the longest group every pair is empty: nothing more to read.
        const int n = indices.end;
        std::vector<GVGraphDataWalk> walks;
        walks.reserve(static_cast<std::size_t>(groups.end - groups.begin));
        for (int g = groups.begin; g < groups.end; ++g)
            walks.emplace_back(*m_graph, m_resolvedFirstGroup + g);
        for (long long j = firstPair; j < n; j += 2) {
            const int x = netglass::ClampToInt(first + j);
            startTrace(netglass::ClampToInt(first + j / 2));
            for (int g = groups.begin; g < groups.end; ++g) {
                const int group = m_resolvedFirstGroup + g;
                GVGraphDataWalk& walk = walks[static_cast<std::size_t>(g - groups.begin)];
                if (!IsGroupHidden(group))
                    visit({walk.At(x), walk.At(netglass::SatAdd(x, 1)), x, group});
            }
        }
        break;
    }
    case GVGRAPH_STYLE_SCATTER_GROUP:
    case GVGRAPH_STYLE_SCATTER_GROUP_EX:
        // A pair is read while its X group exists: a missing Y group is an uneven pair.
        for (int g = groups.begin & ~1; g < groups.end && g + 1 < m_groupCount; g += 2) {
            const int xGroup = m_resolvedFirstGroup + g;
            startTrace(m_resolvedFirstGroup + g / 2);
            if (IsGroupHidden(xGroup + 1))
                continue;
            GVGraphDataWalk xItems(*m_graph, xGroup);
            GVGraphDataWalk yItems(*m_graph, xGroup + 1);
            const int n = WindowItems(VisibleItemCount(xGroup));
            for (int i = indices.begin; i < n; ++i)
                visit({xItems.At(first + i), yItems.At(first + i), first + i, xGroup});
        }
        break;
    default: break;
    }
}
