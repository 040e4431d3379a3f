#include "fuzz/FuzzDraw.h"

#include "chart/data/Graph.h"
#include "core/MessageBox.h"
#include "support/BitmapDevice.h"

namespace netglass::fuzz {

namespace {

int Quiet(LPCTSTR, UINT) { return IDOK; }

}  // namespace

void QuietReports()
{
    static const AfxMessageBoxHook previous = AfxSetMessageBoxHook(&Quiet);
    (void)previous;
}

void DrawOnDevice(GVGraph& graph)
{
    BitmapDevice device(kDrawWidth, kDrawHeight);
    if (!device.Ready())
        return;
    graph.m_useFixedRect = TRUE;
    graph.m_fixedRect = RECT{0, 0, kDrawWidth, kDrawHeight};
    graph.DrawGraph(device.Dc(), nullptr);
}

}  // namespace netglass::fuzz

// The address sanitizer holds up to 256 MB of freed memory back to catch late uses, and a
// process of the run draws input after input: drawn over and over, a chart that makes and
// frees thousands of scale labels (a display far taller than the device) took the process
// past the run's 512 MB by that hold alone, while the draw itself held some 40 MB. The limit
// is there for the engine's memory, so the hold is kept smaller; ASAN_OPTIONS can still set it.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }
