#pragma once
// Dialog units: a template's positions are quarters of the dialog font's average character
// width across and eighths of its height down, so a dialog keeps its proportions with
// whatever font it is shown in.
#include "core/Geometry.h"

#include <string>

namespace netglass::ui {

struct DialogBaseUnits {
    int cx = 0;  // average character width in pixels
    int cy = 0;  // character height in pixels
};

// The base units of a font whose 52 letters A-Z a-z measure alphabetWidth pixels together and
// whose height (ascent plus descent) is height pixels: the width is the average per letter,
// rounded as the platform does ((width / 26 + 1) / 2).
constexpr DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int height)
{
    return {(alphabetWidth / 26 + 1) / 2, height};
}

// A rectangle in dialog units (x, y, width, height) in pixels.
CRect MapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits units);

// Measures the base units of a face at a point size on the default screen (the toolkit must
// be running); a face the machine lacks is measured in the face that stands in for it.
DialogBaseUnits MeasureDialogBaseUnits(const std::string& faceName, int pointSize);

}  // namespace netglass::ui
