#pragma once
// GVGAxisManager: one axis of a compound display. A compound component with exactly six
// children in fixed places, the parts of the axis:
//
//   place 0 scale (a label block; a decimal scale or one built on it takes the axis's line
//           and range)   1 tick marks   2 grid lines   3 data watcher   4 display   5 title
//
// A place holds either a real part (its flag set) or a placeholder, a plain component with an
// empty rectangle and no frame; getters return only real parts. The axis hands its end points
// to its scale, makes the tick marks and grid lines follow the positions at which the scale
// places its labels, forwards range, side and data window to its parts and reports how much
// room it needs beside the data area. It draws one pass, the one its parent's drawing switch
// selects.
//
// Archive record (no component record): the children list, the six part flags (4 bytes each,
//   in place order), m_ptEnd x y, m_ptStart x y (4 bytes each). A list of another length, a
//   part of the wrong class at a flagged place or anything but a placeholder at an unflagged
//   one raises the archive's badClass.
#include "chart/compound/CompoundComponent.h"

class GVGDataWatcher;
class GVGDecimalScale;
class GVGGridLines;
class GVGraphDisplay;
class GVGraphLabel;
class GVGraphLabelBlock;
class GVGTickMarks;

class GVGAxisManager : public GVGCompoundComponent {
    DECLARE_SERIAL(GVGAxisManager)
public:
    enum Place {
        kScalePlace,
        kTickMarksPlace,
        kGridLinesPlace,
        kWatcherPlace,
        kDisplayPlace,
        kTitlePlace,
        kPlaceCount
    };

    GVGAxisManager();
    ~GVGAxisManager() override = default;

    void Serialize(CArchive& ar) override;
    // Every child, placeholders included, takes the window; the axis keeps none of its own
    // and is not marked modified by it (its parts are).
    void SetDataWindow(int firstIndex, int lastIndex, int firstGroup, int lastGroup) override;
    // Prepares the scale for this pass: its line, steps and labels, with the tick marks and
    // grid lines on the scale's position list. Nothing without a scale.
    void Layout() override;
    void RefreshLayout() override { Layout(); }

    // Take a part out: the place gets a new placeholder and the part loses its managed mark;
    // with bDelete it is deleted (result null), else the caller owns it. Null when the place
    // holds no part.
    virtual GVGraphComponent* RemoveTickMarks(BOOL bDelete) { return RemovePart(kTickMarksPlace, bDelete); }
    virtual GVGraphComponent* RemoveGridLines(BOOL bDelete) { return RemovePart(kGridLinesPlace, bDelete); }
    virtual GVGraphComponent* RemoveWatcher(BOOL bDelete) { return RemovePart(kWatcherPlace, bDelete); }
    virtual GVGraphComponent* RemoveScale(BOOL bDelete) { return RemovePart(kScalePlace, bDelete); }
    virtual GVGraphComponent* RemoveDisplay(BOOL bDelete) { return RemovePart(kDisplayPlace, bDelete); }
    virtual GVGraphComponent* RemoveAxisTitle(BOOL bDelete) { return RemovePart(kTitlePlace, bDelete); }
    // The part at its place, or null: also when the flag is set but what stands at the place
    // (the children list is open to callers) is not of the part's kind.
    virtual GVGGridLines* GetGridLines();
    // Install a part: the axis owns it from now on and deletes the part it replaces (the
    // very part already in place is kept); TRUE. FALSE, the part staying with the caller and
    // unchanged, for null and for a part that a list holds already (another compound's, the
    // chart's, or this axis's at another place).
    virtual BOOL SetGridLines(GVGGridLines* grid);
    virtual void SetSpare(int spare) { m_nSpare = spare; }
    virtual int GetSpare() { return m_nSpare; }
    // Labels and ticks to one side of the line: the scale's label side, the ticks' inversion.
    virtual void SetSide(int side);
    // The scale's range, when the scale takes one.
    virtual void SetMinimum(double minimum);
    virtual void SetMaximum(double maximum);
    virtual GVGDataWatcher* GetWatcher();
    virtual GVGTickMarks* GetTickMarks();
    virtual GVGraphLabelBlock* GetScale();
    virtual GVGraphDisplay* GetDisplay();
    virtual GVGraphLabel* GetAxisTitle();
    // Room the axis needs across (width) or along (height) the data area: the scale's labels,
    // the tick length and the title's frame (its width taken 6/5 times).
    virtual int GetAxisWidth();
    virtual int GetAxisHeight();
    // Without its frame, label style, tick marks and grid lines of its own.
    virtual BOOL SetDisplay(GVGraphDisplay* display);
    virtual void SetStartPoint(int x, int y) { m_ptStart = POINT{x, y}; }
    virtual void SetEndPoint(int x, int y) { m_ptEnd = POINT{x, y}; }
    virtual POINT* GetStartPoint(POINT* out);
    virtual POINT* GetEndPoint(POINT* out);
    virtual BOOL SetTickMarks(GVGTickMarks* ticks);
    // Without a frame of its own.
    virtual BOOL SetScale(GVGraphLabelBlock* scale);
    virtual BOOL SetWatcher(GVGDataWatcher* watcher);
    // Without a frame of its own.
    virtual BOOL SetAxisTitle(GVGraphLabel* title);

    int m_nSpare = 0;
    int m_bHasScale = 0;
    int m_bHasTickMarks = 0;
    int m_bHasGridLines = 0;
    int m_bHasWatcher = 0;
    int m_bHasDisplay = 0;
    int m_bHasTitle = 0;
    POINT m_ptEnd{0, 0};
    POINT m_ptStart{0, 0};

protected:
    bool FitsChildren(const ChildList& children) override;

private:
    // The flag of a place.
    int& PartFlag(int place);
    // The part at place while its flag is set.
    GVGraphComponent* PartAt(int place);
    // Whether part may be installed at place: the part already there, or one nobody holds.
    bool CanInstall(int place, GVGraphComponent* part);
    BOOL InstallPart(int place, GVGraphComponent* part);
    GVGraphComponent* RemovePart(int place, BOOL bDelete);
    // After the part at place changed: gone (the part that left, or null) and the tick marks
    // and grid lines let go of the scale's position list.
    void PartChanged(int place, GVGraphComponent* gone);
    static void ForgetPositions(GVGraphComponent* part);
    // The scale as a scale that takes a line and a range; null for a plain label block.
    GVGDecimalScale* LineScale();
    // The span of the title's frame across x (or y), truncated; 0 without a title.
    int TitleSpan(bool across);
    // The span of the scale's bounding rectangle plus the tick length.
    int ScaleAndTicks(bool across);
};
