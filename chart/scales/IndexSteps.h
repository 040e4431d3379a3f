#pragma once
// Which points of a category axis get a label, and where they stand, apart from any drawing
// so that it can be checked directly. The index and group scales pass in their line, their
// point count and the height of their font.
#include <vector>

#include "core/WinTypes.h"

namespace netglass {

struct IndexLabelInput {
    int pointCount = 0;  // points on the axis (items or groups divided by the step), at least 1
    POINT start{0, 0};   // the scale line, device units
    POINT end{0, 0};
    bool pointAligned = false;  // labels on the points rather than centred in their slots
    int fontHeight = 0;         // the font's LOGFONT height (negative: character height)
    double userStep = 0.0;      // label every n-th point; 0 or less: chosen to fit
};

struct IndexLabelSlot {
    int point = 0;   // counted from the first point of the window
    double x = 0.0;  // where the label's point on the line is, device units
    double y = 0.0;
};

// Every how many points a label stands when the labels must fit: ceil(points / fit), then
// coarser (1-5 stay, then tens, hundreds, five hundreds: 6 -> 10, 10 -> 20, 101 -> 200).
int ThinIndexLabels(int pointCount, int fit);

// The labelled points and their places on the line. Point-aligned labels stand exactly where
// a line drawer puts its points (start + round(point × length / (points - 1))); centred
// labels stand in the middle of each point's slot. Empty when there would be more labels than
// the line has units.
std::vector<IndexLabelSlot> PlanIndexLabels(const IndexLabelInput& in);

}  // namespace netglass
