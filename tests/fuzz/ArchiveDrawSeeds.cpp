// archive-draw-seeds DIR: writes every chart of the gallery (each graph style and the compound
// display) as an input of the archive-draw target into DIR: the byte that picks the chart's
// class, then the chart's archive. The seeds in corpus/archive-draw were made by it; run it
// again when the gallery or the archive records change.
#include "fuzz/FuzzArchive.h"
#include "tools/chart-gallery/ChartGallery.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

bool WriteSeed(const std::string& path, GVGraph& graph)
{
    const std::uint8_t first = netglass::fuzz::FirstByteOf(graph.GetRuntimeClass());
    const std::vector<std::uint8_t> bytes = netglass::fuzz::Store(graph);
    std::ofstream out(path, std::ios::binary);
    out.put(static_cast<char>(first));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    namespace gallery = netglass::gallery;
    if (argc != 2) {
        std::fprintf(stderr, "usage: archive-draw-seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int style = gallery::kFirstStyle; style <= gallery::kLastStyle; ++style) {
        const char* fixture = nullptr;
        std::unique_ptr<GVGraph> graph = gallery::MakeStyleChart(style, &fixture);
        char name[64];
        std::snprintf(name, sizeof name, "/gallery-style-%02d", style);
        if (!WriteSeed(dir + name, *graph)) {
            std::fprintf(stderr, "archive-draw-seeds: cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
    }
    std::unique_ptr<GVGraph> compound = gallery::MakeCompoundChart();
    if (!WriteSeed(dir + "/gallery-compound", *compound)) {
        std::fprintf(stderr, "archive-draw-seeds: cannot write %s/gallery-compound\n", dir.c_str());
        return 1;
    }
    return 0;
}
