// Drawing: a chart built from the bytes, every graph style over every axis style with any
// values, ranges, data window and sizes, drawn on a 400 x 300 device as a host draws it. Every
// draw must return (no exception leaves DrawGraph) within the run's time and memory limits,
// and a hit test must answer afterwards.
//
// The bytes, read in order (what is missing reads as 0):
//
//   0      chart    bit 0-1 what shows the data: 0 a display, 1 a watcher and a display,
//                           2 a compound display (display on its left axis, a watcher on
//                           that axis), 3 a display over a dynamic group (group 0)
//                   bit 2 feedback off   bit 3 double buffering   bit 4 draw twice
//                   bit 5 long texts (item and group texts of 2,000 characters)
//   1      graph style (modulo 51)       2  axis style (modulo 28)
//   3      flags    bit 0 log   1 fixed range   2 user limits   3 user sizes   4 zero free
//                   5 log X   6 data first   7 extent ranges
//   4      groups - 1 (modulo 8)         5  indices - 1 (modulo 16)
//   6-9    data window: first index, last index, first group, last group   (window codes)
//   10-13  Y minimum, Y maximum, X minimum, X maximum                        (value codes)
//   14-17  size X, size Y, size Z (the 3D depth), view angle                 (value codes)
//   18-21  display rectangle left, top, right, bottom in pixels; all 0: the device
//                                                                            (value codes)
//   22     watcher mode (modulo 10, 8 and 9 are no mode)   23-24 low, high limit (value codes)
//   25     dynamic group: bits 0-4 cells - 1, bit 5 wraps, bit 6 grows by 2, bit 7 HiLo
//   26...  for the dynamic group one value code per cell, pushed; then one per item, group
//          by group, index by index (no value: the item stays null, the cell unwritten)
//
// Value code, one byte:
//
//   0x00-0xDF  the byte - 100 (-100 .. 123)
//   0xE0       the next 8 bytes, a double (little-endian)
//   0xE1       no value (0 where a value is needed)
//   0xE2-0xFF  kSpecial[byte - 0xE2]: 0, the extremes, NaN and the infinities, ...
//
// Window code, one signed byte: -128 is 2,000,000,000, 127 is 3,000,000, any other the value
// itself (-1: the whole data).
#include "chart/compound/AxisManager.h"
#include "chart/compound/CompoundDisplay.h"
#include "chart/data/DisplayCodes.h"
#include "chart/data/Graph.h"
#include "chart/data/GraphDataList.h"
#include "chart/data/GraphDynamicData.h"
#include "chart/data/GraphException.h"
#include "chart/display/DataWatcher.h"
#include "chart/display/GraphDisplay.h"
#include "fuzz/FuzzDraw.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr double kSpecial[] = {
    0.0,   -0.0,  0.5,    -0.5,  1e-3,   1e-308,  DBL_MIN,  1e6,  -1e6, 1e7,   1e8,     1e9, 2e9,      -2e9,  1e12,
    -1e12, 1e300, -1e300, 1e308, -1e308, DBL_MAX, -DBL_MAX, kNaN, kInf, -kInf, 65535.0, 3e6, -32768.0, 360.0, 90.0,
};
static_assert(sizeof kSpecial / sizeof kSpecial[0] == 0x100 - 0xE2);

// The bytes in order; past the end every read gives 0.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool AtEnd() const { return m_at >= m_size; }
    // A value code; no value (0xE1) gives nothing.
    std::optional<double> Item()
    {
        const std::uint8_t b = Byte();
        if (b < 0xE0)
            return static_cast<double>(b) - 100.0;
        if (b == 0xE1)
            return std::nullopt;
        if (b > 0xE1)
            return kSpecial[b - 0xE2];
        std::uint8_t raw[8] = {};
        for (std::uint8_t& r : raw)
            r = Byte();
        double v = 0.0;
        std::memcpy(&v, raw, sizeof v);
        return v;
    }
    // A value code where a value is needed: no value gives 0.
    double Value() { return Item().value_or(0.0); }
    int Window()
    {
        const auto b = static_cast<std::int8_t>(Byte());
        return b == -128 ? 2000000000 : b == 127 ? 3000000 : b;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// What the bytes ask of the display, read in the order of the layout.
struct DisplaySpec {
    int graphStyle = 0;
    int axisStyle = 0;
    int flags = 0;
    int window[4] = {-1, -1, -1, -1};
    double range[4] = {};
    double sizes[4] = {};
    double rect[4] = {};
};

void Apply(GVGraphDisplay& display, const DisplaySpec& s)
{
    GVGraphStyle* style = display.GetStyle();
    display.SetGraphStyleCode(s.graphStyle);
    display.SetAxisStyleCode(s.axisStyle);
    const int bits[] = {GVGRAPH_FLAG_LOG,         GVGRAPH_FLAG_FIXED_RANGE,
                        GVGRAPH_FLAG_USER_LIMITS, GVGRAPH_FLAG_USER_SIZES,
                        GVGRAPH_FLAG_ZERO_FREE,   0,
                        GVGRAPH_FLAG_DATA_FIRST,  0};
    for (int i = 0; i < 8; ++i)
        if ((s.flags >> i) & 1)
            style->SetFlag(bits[i], true);
    if (s.flags & 0x20)
        style->SetOption(GVGRAPH_OPTION_LOG_X, true);
    if (s.flags & 0x80)
        style->SetOption(GVGRAPH_OPTION_EXTENT_RANGES, true);
    display.SetDataWindow(s.window[0], s.window[1], s.window[2], s.window[3]);
    display.SetYMinimum(s.range[0]);
    display.SetYMaximum(s.range[1]);
    display.SetXMinimum(s.range[2]);
    display.SetXMaximum(s.range[3]);
    style->m_sizeX = s.sizes[0];
    style->m_sizeY = s.sizes[1];
    style->m_sizeZ = s.sizes[2];
    style->m_viewAngle = s.sizes[3];
    if (s.rect[0] != 0.0 || s.rect[1] != 0.0 || s.rect[2] != 0.0 || s.rect[3] != 0.0) {
        display.SetUnits(GVUnits::kPixels);
        display.SetRect(s.rect[0], s.rect[1], s.rect[2], s.rect[3]);
    }
}

std::unique_ptr<GVGDataWatcher> MakeWatcher(int mode, double low, double high)
{
    auto watcher = std::make_unique<GVGDataWatcher>();
    watcher->SetMode(mode);
    watcher->SetLowLimit(low);
    watcher->SetHighLimit(high);
    watcher->SetFollowDisplay(TRUE);
    return watcher;
}

// Group 0 as a dynamic group: a buffer of the cells the byte asks for, a push per cell (one
// the buffer refuses, NaN for one, is passed over as a host would).
void MakeDynamicGroup(GVGraph& graph, std::uint8_t spec, Reader& in)
{
    auto buffer = std::make_unique<GVGraphDynamicData>();
    const unsigned cells = (spec & 0x1F) + 1u;
    if (!buffer->EnableHiLo((spec & 0x80) != 0) || !buffer->Allocate(cells))
        return;
    buffer->SetWrap((spec & 0x20) != 0);
    buffer->SetGrowBy((spec & 0x40) != 0 ? 2 : 0);
    for (unsigned i = 0; i < cells && !in.AtEnd(); ++i) {
        const std::optional<double> v = in.Item();
        if (!v)
            continue;
        try {
            buffer->SetValue(*v);
        } catch (GVGraphException* e) {
            e->Delete();
        }
    }
    GVGraphDataList* group = graph.GetGroup(0, TRUE);
    if (group->SetItem(buffer.get(), 0) != nullptr)
        buffer.release();
    group->SetDynamic(TRUE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    netglass::fuzz::QuietReports();

    Reader in(data, size);
    const std::uint8_t chart = in.Byte();
    DisplaySpec spec;
    spec.graphStyle = in.Byte() % (GVGRAPH_STYLE_LAST + 1);
    spec.axisStyle = in.Byte() % (GVGRAPH_AXIS_SCATTER_DATE_Y + 1);
    spec.flags = in.Byte();
    const int groups = in.Byte() % 8 + 1;
    const int indices = in.Byte() % 16 + 1;
    for (int& w : spec.window)
        w = in.Window();
    for (double& r : spec.range)
        r = in.Value();
    for (double& s : spec.sizes)
        s = in.Value();
    for (double& r : spec.rect)
        r = in.Value();
    const int watcherMode = in.Byte() % 10;
    const double low = in.Value();
    const double high = in.Value();
    const std::uint8_t dynamic = in.Byte();

    const int holder = chart & 3;
    const bool longTexts = (chart & 0x20) != 0;
    GVGraph graph;
    graph.SetFeedbackEnabled((chart & 0x04) == 0);
    graph.SetDoubleBuffering((chart & 0x08) != 0);

    if (holder == 3)
        MakeDynamicGroup(graph, dynamic, in);
    for (int group = holder == 3 ? 1 : 0; group < groups; ++group) {
        for (int index = 0; index < indices; ++index) {
            if (in.AtEnd())
                break;
            if (const std::optional<double> v = in.Item())
                graph.SetValue(index, group, *v, FALSE);
        }
    }
    if (longTexts) {
        const std::string text(2000, 'W');
        for (int group = 0; group < groups; ++group) {
            graph.SetGroupText(group, text.c_str(), TRUE);
            if (group != 0 || holder != 3)
                graph.SetItemText(0, group, text.c_str());
        }
    }

    if (holder == 2) {
        const RECT all{0, 0, 100, 100};
        auto* compound = static_cast<GVGCompoundDisplay*>(graph.CreateComponent(
            GVGraphComponent::kCompoundDisplay, GVUnits::kPercent, &all, 0, 0, 0,
            GVGraphStyle::GraphStyleInPlace(spec.graphStyle), GVGraphStyle::AxisStyleInPlace(spec.axisStyle)));
        if (compound == nullptr)
            return 0;
        // The compound's own depth is the display's.
        compound->GetStyle()->m_sizeZ = spec.sizes[2];
        if (spec.flags & 0x08)
            compound->GetStyle()->SetFlag(GVGRAPH_FLAG_USER_SIZES, true);
        GVGAxisManager* left = compound->GetAxis(GVGCompoundDisplay::kLeft);
        if (GVGraphDisplay* display = left != nullptr ? left->GetDisplay() : nullptr)
            Apply(*display, spec);
        std::unique_ptr<GVGDataWatcher> watcher = MakeWatcher(watcherMode, low, high);
        if (compound->SetAxisWatcher(GVGCompoundDisplay::kLeft, watcher.get()))
            watcher.release();
    } else {
        if (holder == 1) {
            std::unique_ptr<GVGDataWatcher> watcher = MakeWatcher(watcherMode, low, high);
            if (graph.AddComponent(watcher.get()) != nullptr)
                watcher.release();
        }
        auto display = std::make_unique<GVGraphDisplay>();
        Apply(*display, spec);
        if (graph.AddComponent(display.get()) != nullptr)
            display.release();
    }

    netglass::fuzz::DrawOnDevice(graph);
    if (chart & 0x10)
        netglass::fuzz::DrawOnDevice(graph);
    (void)graph.HitTest(netglass::fuzz::kDrawWidth / 2, netglass::fuzz::kDrawHeight / 2);
    return 0;
}
