// Text-table import: any text (up to its first NUL) fills a chart. Rows become groups and
// cells items, so a chart never holds more groups than the text has rows, nor more items in a
// group than the text has cells; every value an item holds is finite; and importing the same
// text again into the chart it filled (which empties it first) gives the same chart, archive
// byte for byte. (The dynamic chart has no import of its own: it refuses every text.)
#include "chart/data/Graph.h"
#include "chart/data/GraphData.h"
#include "fuzz/FuzzArchive.h"
#include "fuzz/FuzzExpect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using netglass::fuzz::Expect;
using netglass::fuzz::Store;

namespace {

void CheckBounds(GVGraph& graph, const std::string& text)
{
    const auto count = [&](const char* set) {
        return static_cast<int>(
            std::count_if(text.begin(), text.end(), [&](char c) { return std::strchr(set, c) != nullptr; }));
    };
    const int rows = count("\r\n|") + 1;
    const int cells = count("\t,") + 1;
    Expect(graph.GetGroupCount() <= rows);
    for (int g = 0; g < graph.GetGroupCount(); ++g) {
        const int items = graph.GetItemCount(g, FALSE);
        Expect(items <= cells);
        for (int i = 0; i < items; ++i) {
            GVGraphData* item = graph.GetData(i, g);
            Expect(item->IsNull() || std::isfinite(item->GetValue(FALSE)));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string table = text.c_str();

    GVGraph graph;
    graph.ParseText(text.c_str());
    CheckBounds(graph, table);
    const std::vector<std::uint8_t> first = Store(graph);
    graph.ParseText(text.c_str());
    Expect(Store(graph) == first);
    return 0;
}
