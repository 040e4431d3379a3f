#pragma once
// The parts of the component factory that the template reader builds with as well.
#include <memory>

class GVGCompoundDisplay;

// A compound display as the factory assembles it: the display (of the graph style and axis
// style that the two arguments carry in place, bits 16-23 and 24-31) on the left axis, an
// index scale below and a decimal scale on the left, each with tick marks and grid lines.
std::unique_ptr<GVGCompoundDisplay> NewCompoundDisplay(int graphStyle, int axisStyle);
