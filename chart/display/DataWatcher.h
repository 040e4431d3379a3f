#pragma once
// GVGDataWatcher: watches a chart's values against a high and a low limit. Each time the chart
// draws it, it tests the values of its data window (or of the window of the display that
// follows it) by its alarm mode, highlights the offending items in the per-value modes and
// calls OnAlarm or OnNormal, hooks that a host overrides to act. It shows its limits as lines
// across the display's data area with the grid-line machinery it derives from: the display
// that follows an unbroken run of watchers in the component list draws their lines with its
// own ranges and inside its data area (the watcher's own draw only evaluates from then on).
//
// Modes (H high limit, L low limit, v an item's value; an item without a value is tested with
// the one it holds, its last or 0; cells the chart has no item for are not tested):
//   0 some value >= H     1 some value <= L     2 mean >= H       3 mean <= L
//   4 some L < v < H      5 some v <= L or >= H 6 L <= mean <= H  7 mean <= L or >= H
//   any other mode never alarms. A window without items has no mean: modes 2 and 6, which
//   alarm only on a mean they are shown, stay normal; modes 3 and 7, normal only on a mean
//   shown above the low limit (and below the high), alarm.
//
// Archive record: the grid lines' record, then m_bFollowDisplay (4 bytes), m_dHighLimit
//   m_dLowLimit (8 bytes each), m_nMode (4 bytes). The draw-lines switch and the limit
//   positions are not stored.
//
// Template line: the keyword "datawatcher" and the common part only; the limits and the mode
//   are the host's settings, not the chart's layout.
#include "chart/scales/GridLines.h"
#include "core/PtrList.h"

class GVGDataWatcher : public GVGGridLines {
    DECLARE_SERIAL(GVGDataWatcher)
public:
    GVGDataWatcher();
    // Frees the limit positions.
    ~GVGDataWatcher() override;

    void Serialize(CArchive& ar) override;
    void WriteKeyword(CFile* file) override;
    // Evaluates (when drawing is enabled) and, while the draw-lines switch is on, draws the
    // limit lines; no background, border, shadow or clip of its own.
    void Draw(CDC* dc, CWnd* window) override;
    // Places the limit lines that the mode shows inside the area by the Y value range (X for
    // vertical lines) and draws them; a limit outside the range places no line.
    void DrawForeground() override;

    // The first hook a watcher adds to those of the grid lines: reserved, it does nothing here;
    // a subclass may fill it.
    virtual void Reserved(int) {}
    // Clears the item's highlight code; nothing for an item that does not exist.
    virtual void UnmarkItem(int index, int group);
    // Hook called by MarkItem before it marks; empty here.
    virtual void OnMarkItem(int, int) {}
    virtual void SetMode(int mode) { m_nMode = mode; }
    virtual int GetMode() { return m_nMode; }
    virtual void SetFollowDisplay(int follow) { m_bFollowDisplay = follow; }
    virtual int GetFollowDisplay() { return m_bFollowDisplay; }
    virtual void SetHighLimit(double limit) { m_dHighLimit = limit; }
    virtual void SetLowLimit(double limit) { m_dLowLimit = limit; }
    virtual double GetHighLimit() { return m_dHighLimit; }
    virtual double GetLowLimit() { return m_dLowLimit; }
    virtual void SetDrawLines(int draw) { m_bDrawLines = draw; }
    virtual int GetDrawLines() { return m_bDrawLines; }
    // Hook for modes outside 0-7, called instead of placing limit lines; empty here.
    virtual void DrawOtherModeLines() {}
    // Resolves the watched window: the following display's (with its steps) when following
    // one, else the watcher's own; -1 bounds stand for the chart's first or last.
    virtual void PrepareWindow();
    // Sets the item's highlight code to GVHighlight::kMarked (after OnMarkItem); nothing for an item
    // that does not exist.
    virtual void MarkItem(int index, int group);
    // Hooks for a host; empty here.
    virtual void OnAlarm() {}
    virtual void OnNormal() {}
    // Runs the test of the mode and calls OnAlarm or OnNormal.
    virtual void Evaluate();
    // The tests of modes 0-7 and of any other mode: 1 normal, 0 alarm.
    virtual int TestAnyAboveHigh();
    virtual int TestAnyBelowLow();
    virtual int TestAverageAboveHigh();
    virtual int TestAverageBelowLow();
    virtual int TestAnyInside();
    virtual int TestAnyOutside();
    virtual int TestAverageInside();
    virtual int TestAverageOutside();
    virtual int TestOtherMode() { return 1; }

    int m_bDrawLines = 1;
    int m_bFollowDisplay = 0;
    double m_dHighLimit = 1e80;
    double m_dLowLimit = -1e80;
    int m_nMode = 0;

private:
    // Calls visit(index, group, item) for every item of the resolved window with the steps,
    // the items that the window's groups hold only (a short group's missing items, missing
    // groups and a group hidden while the chart draws are left out); nothing is created.
    template <class Visit> void Walk(Visit visit);
    // Per-value modes: marks the items whose value offends, unmarks the rest; 0 when any did.
    template <class Offends> int TestEach(Offends offends);
    // Average modes: 0 when the mean of the values offends; withoutValues when the walk
    // visited no item.
    template <class Offends> int TestMean(Offends offends, int withoutValues);
    // Appends the position of a line at value v, when it lies inside the area.
    void PlaceLine(double v);
    void FreePositions();

    CPtrList m_positions{10};
};
