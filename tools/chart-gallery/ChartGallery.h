#pragma once
// The chart gallery: one picture of every graph style the engine knows (0 to 50, the reserved
// codes too), each drawn over the automatic axis style into a 1000 x 800 bitmap from one fixture
// of four groups, one picture of a compound display with four axes, and a contact sheet of
// them all. It shows at a glance which styles draw what,
// and its test holds every style with a drawer to painting its data.
//
// The fixture: 4 groups x 12 indexes of positive values, one of them an item without a value.
// Styles that read their groups in a fixed shape (pairs, triples, quadruples) read the same
// groups in that shape; a style that needs data of another shape names its own fixture in
// the table of ChartGallery.cpp, and the name is written under its picture.
#include <functional>
#include <memory>
#include <string>

#include "chart/data/DisplayCodes.h"
#include "core/WinTypes.h"
#include "gdi/GdiTypes.h"

class GVGraph;
class GVGraphDisplay;
class KitImage;

namespace netglass::gallery {

inline constexpr int kFirstStyle = 0;
inline constexpr int kLastStyle = GVGRAPH_STYLE_LAST;
inline constexpr int kWidth = 1000;
inline constexpr int kHeight = 800;
inline constexpr int kGroups = 4;
inline constexpr int kIndexes = 12;
// The compound display's place on the contact sheet: after the last graph style.
inline constexpr int kCompoundCell = kLastStyle + 1;

// The name of a graph style in the chart's editing lists, from the engine's table of graph
// styles ("Reserved (unused)" for 5, 8 and 22; a plain description for 47-50, which have no
// list entry); null past 50.
const char* GraphStyleListName(int graphStyle);

// The colour that a series of the fixture draws in: the colour code of its group.
COLORREF SeriesColor(int group);

// Fills an empty chart with the fixture of a graph style; returns the fixture's name when the
// style has its own, null for the common fixture.
const char* FillFixture(GVGraph& graph, int graphStyle);

// The chart of one style as the gallery draws it: a title naming the style (and its own
// fixture) over a display on the automatic axis style, fixed at kWidth x kHeight.
// *fixture receives FillFixture's answer.
std::unique_ptr<GVGraph> MakeStyleChart(int graphStyle, const char** fixture);

// One graph style drawn as the gallery shows it: the picture and where its data area lay.
struct StylePicture {
    int graphStyle = 0;
    // The compound display's picture (its display draws graphStyle).
    bool compound = false;
    const char* fixture = nullptr;
    RECT dataArea{0, 0, 0, 0};
    // The picture's pixels; empty when the devices could not be made.
    const KitImage* image = nullptr;
};

// Draws one graph style; calls use with the picture while it exists. FALSE when no device
// or bitmap could be made (use is not called).
bool DrawStyle(int graphStyle, const std::function<void(const StylePicture&)>& use);

// The compound display as the gallery shows it: the common fixture as a line display on the
// left axis, with a value scale, tick marks, grid lines, a limit watcher and a title on each
// side: months below and above, values on the left and the secondary value axis on the right
// at half the primary scale.
std::unique_ptr<GVGraph> MakeCompoundChart();

// Draws a chart of the gallery's size (one that MakeStyleChart made, or one built like it) and
// calls use with the picture; picture names its style and fixture and receives the image and
// data area. FALSE when no device or bitmap could be made.
bool DrawPicture(GVGraph& graph, StylePicture picture, const std::function<void(const StylePicture&)>& use);

// Draws the compound display's chart like DrawStyle.
bool DrawCompound(const std::function<void(const StylePicture&)>& use);

// Writes style-NN.png for every style, compound.png and the contact sheet gallery.png into dir
// (which must exist); inspect, when given, sees each picture first. FALSE, with the reason in
// *error, when a picture could not be drawn or a file could not be written.
bool WriteGallery(const std::string& dir, const std::function<void(const StylePicture&)>& inspect, std::string* error);

}  // namespace netglass::gallery
