#pragma once
// Drawing for the targets that draw a chart as a host does: on a device of the size a host
// asks for, with the chart's reports kept quiet.
class GVGraph;

namespace netglass::fuzz {

inline constexpr int kDrawWidth = 400;
inline constexpr int kDrawHeight = 300;

// Keeps the chart's reports (message boxes) from the run's output; once per process is enough.
void QuietReports();

// Draws the chart on a kDrawWidth x kDrawHeight screen-compatible bitmap, the chart's fixed
// rectangle set to it, as a host draws; nothing when the device cannot be made.
void DrawOnDevice(GVGraph& graph);

}  // namespace netglass::fuzz
