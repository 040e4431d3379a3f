// Chart templates: any text read into a chart as a template. Whatever components it adds, the
// chart writes them back as a template that reads into a fresh chart without an error, holds
// as many components, and writes back the very same text. The chart is then given a little
// data and drawn into a small bitmap, as a host does with a template it has loaded.
#include "chart/data/Graph.h"
#include "chart/data/TemplateText.h"
#include "core/MessageBox.h"
#include "fuzz/FuzzExpect.h"
#include "support/BitmapDevice.h"

#include <cstdint>
#include <string_view>

using netglass::fuzz::Expect;

namespace {

// Keeps the reader's error reports to itself and counts them.
class TemplateGraph : public GVGraph {
public:
    void ShowTemplateError(LPCSTR) override { ++errors; }
    int errors = 0;
};

int Quiet(LPCTSTR, UINT) { return IDOK; }

void Draw(GVGraph& graph)
{
    for (int group = 0; group < 4; ++group)
        for (int index = 0; index < 5; ++index)
            graph.SetValue(index, group, 1.0 + group + index * (group % 2 == 0 ? 1.5 : -0.5), TRUE);
    graph.SetDoubleBuffering(FALSE);
    graph.m_useFixedRect = TRUE;
    graph.m_fixedRect = RECT{0, 0, 64, 48};
    BitmapDevice device(64, 48);
    if (!device.Ready())
        return;
    graph.DrawGraph(device.Dc(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const AfxMessageBoxHook previous = AfxSetMessageBoxHook(&Quiet);
    (void)previous;

    TemplateGraph graph;
    graph.LoadTemplateText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = ChartTemplateText(graph);

    TemplateGraph again;
    again.LoadTemplateText(written);
    Expect(again.errors == 0);
    Expect(again.GetComponentList()->GetCount() == graph.GetComponentList()->GetCount());
    Expect(ChartTemplateText(again) == written);

    Draw(graph);
    return 0;
}
