// Drawing what an archive holds: the input is the archive target's (the first byte picks the
// class, the rest is its archive); a chart or a dynamic chart that loads is drawn on a
// 400 x 300 device with hit-test records on, as a host draws a chart it has stored, and then
// hit-tested. Every field of every component comes from the bytes here, sizes, margins, fonts,
// pens, rectangles and windows alike: every draw must return (no exception leaves DrawGraph)
// within the run's time and memory limits. The files that inputs name (fill pictures, a
// polygon, a FIFO and a file of 900 MB) are made at start-up, so that a name leads to them.
#include "chart/data/Graph.h"
#include "fuzz/ArchiveDrawFiles.h"
#include "fuzz/FuzzArchive.h"
#include "fuzz/FuzzDraw.h"

#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!netglass::fuzz::MakeArchiveDrawFiles())
        std::fprintf(stderr,
                     "archive-draw: cannot make the files in %s; inputs that name them draw as for missing files\n",
                     netglass::fuzz::kArchiveDrawFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    netglass::fuzz::QuietReports();
    if (size < 1)
        return 0;
    const CRuntimeClass* cls = netglass::fuzz::PickedClass(data[0]);
    if (!cls->IsDerivedFrom(RUNTIME_CLASS(GVGraph)))
        return 0;
    std::unique_ptr<GVGraph> graph(static_cast<GVGraph*>(cls->CreateObject()));
    if (graph == nullptr || !netglass::fuzz::Load(*graph, {data + 1, size - 1}))
        return 0;
    graph->SetFeedbackEnabled(TRUE);
    netglass::fuzz::DrawOnDevice(*graph);
    (void)graph->HitTest(netglass::fuzz::kDrawWidth / 2, netglass::fuzz::kDrawHeight / 2);
    return 0;
}
