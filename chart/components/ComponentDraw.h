#pragma once
// The entry step of every component's Draw, and of every part that its owner sets up for a draw
// or a measure: the component takes the device and the window and sets its drawing flag; unless
// it keeps the clip the chart drew it with, the device's clip is pushed on the chart's clip stack
// and taken off for the draw. The guard gives back the drawing flag, the device, the window, the
// modified mark (unless the component keeps it) and the clip when the draw ends, however it
// ends: the component holds again what it held before the step, so that no part keeps the
// device of a draw that is over, and a part's own draw inside its owner's measure leaves it in
// that measure. A component's own state of one draw (a layout pass, a rectangle it lends out)
// has a guard of its own beside this one.
#include <optional>

#include "chart/components/ClipGuard.h"
#include "core/WinTypes.h"

class CDC;
class CWnd;
class GVGraphComponent;

class [[nodiscard]] GVGComponentDraw {
public:
    enum class Clip {
        kNone,  // drawn without a clip; the chart's clip comes back afterwards
        kKeep,  // drawn through the clip the chart has selected, which is left alone
    };
    enum class Mark {
        kClear,  // a draw leaves the component unmodified
        kKeep,   // the modified mark stays as it was (a label's, which its block reads)
    };

    GVGComponentDraw(GVGraphComponent& component, CDC* dc, CWnd* window, Clip clip = Clip::kNone,
                     Mark mark = Mark::kClear);
    // A part that its owner lays out or measures rather than draws: the device, the window and
    // the drawing flag only, the clip and the modified mark left alone.
    static GVGComponentDraw Measuring(GVGraphComponent& part, CDC* dc, CWnd* window)
    {
        return GVGComponentDraw(part, dc, window, Clip::kKeep, Mark::kKeep);
    }
    ~GVGComponentDraw();
    GVGComponentDraw(const GVGComponentDraw&) = delete;
    GVGComponentDraw& operator=(const GVGComponentDraw&) = delete;

private:
    GVGraphComponent& m_component;
    Mark m_mark;
    // What the component held before the step: nothing, or an outer step's draw.
    CDC* m_heldDC;
    CWnd* m_heldWindow;
    BOOL m_heldInDraw;
    std::optional<GVGClipGuard> m_clip;
};
