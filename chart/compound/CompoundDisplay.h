#pragma once
// GVGCompoundDisplay: a plot built out of parts instead of a display that draws its own axes.
// Its first four children are axes (axis managers): 0 bottom, 1 top, 2 left, 3 right; the
// horizontal ones carry X, the vertical ones Y (the other way round with the style's option
// GVCompoundOption::kSwapAxes). Each axis has its own scale, tick marks, grid lines, watcher,
// title and perhaps a data display. A draw runs two passes: the hidden one measures the axes
// and shrinks the area until their labels, ticks and titles fit around it; the shown one gives
// that area to the displays as their fixed data area, sets every axis's range, data window,
// steps and end points from the display it serves, and paints.
//
// Secondary axes: with m_bSecondY (m_bSecondX) the axis on the other side of a display's Y
// (X) axis shows the same range, times the factor when it is not 0, else passed through
// TransformSecondY (TransformSecondX), which subclasses override.
//
// Archive record: loading deletes the axes the constructor made; then the compound's record
//   (the axes with their parts), then m_bSecondYRight m_bSecondXTop m_bStandardCross
//   m_bSecondX m_bSecondY (4 bytes each), m_dSecondXFactor m_dSecondYFactor (8 bytes each).
//   Fewer than four children, or one of the first four that is not an axis, raises the
//   archive's badClass. The position lists are not stored.
//
// Template line: "compounddisplay", the common part, then the title part and the display part
//   of the display it serves (the left axis's, else the first axis's that has one), as a
//   "data" line carries them; nothing more without a display. These are what the factory
//   builds a compound display from, and the template reader builds it so: its axes' parts are
//   the factory's, the display on the left axis. A line without a display part reads back
//   without a display.
#include "chart/compound/CompoundComponent.h"
#include "core/PtrList.h"

class GVGAxisManager;
class GVGDataWatcher;
class GVGGridLines;
class GVGraphDisplay;
class GVGraphLabelBlock;
class GVGTickMarks;

class GVGCompoundDisplay : public GVGCompoundComponent {
    DECLARE_SERIAL(GVGCompoundDisplay)
public:
    enum Axis { kBottom, kTop, kLeft, kRight, kAxisCount };

    // Two-pass, with a frame, deferred parts drawn last, and four empty axes.
    GVGCompoundDisplay();
    // Frees the points of the position lists; the axes go with the compound.
    ~GVGCompoundDisplay() override;

    void Serialize(CArchive& ar) override;
    void WriteKeyword(CFile* file) override;
    // The title part and the display part of the display it serves; nothing without one.
    void WriteParameters(CFile* file) override;
    // The title part and the display part into the display it serves (a new one on the left
    // axis when it has none); an empty text removes every display. Chart exception 10 or 12
    // for a part that cannot be read.
    int ReadTemplateParameters(LPCSTR text) override;
    // Before each pass: position lists, titles, and around each display its axes' ranges,
    // windows, steps and end points; last the displays' and grid lines' area.
    void Layout() override;
    // Layout with the shrunk area, then every axis's watcher gets the area.
    void RefreshLayout() override;
    // After the hidden pass: shrinks the area by the room the axes need.
    void FinishLayout() override;

    // m_rcArea and whether it is fixed (GVGRAPH_FLAG_FIXED_DATA_AREA).
    virtual void SetDataArea(int left, int top, int right, int bottom, BOOL bFixed);
    // Hooks for a secondary axis without a factor; the identity here.
    virtual double TransformSecondY(double v) { return v; }
    virtual double TransformSecondX(double v) { return v; }
    virtual void SetSecondX(int second) { m_bSecondX = second; }
    virtual void SetSecondY(int second) { m_bSecondY = second; }
    virtual void SetSecondXTop(int top) { m_bSecondXTop = top; }
    virtual void SetSecondYRight(int right) { m_bSecondYRight = right; }
    virtual void SetSecondXFactor(double factor) { m_dSecondXFactor = factor; }
    virtual void SetSecondYFactor(double factor) { m_dSecondYFactor = factor; }
    virtual int GetSecondX() { return m_bSecondX; }
    virtual int GetSecondY() { return m_bSecondY; }
    virtual int GetSecondXTop() { return m_bSecondXTop; }
    virtual int GetSecondYRight() { return m_bSecondYRight; }
    virtual double GetSecondXFactor() { return m_dSecondXFactor; }
    virtual double GetSecondYFactor() { return m_dSecondYFactor; }
    // The axis's scale and tick marks record into and read from list; nothing for a null axis.
    virtual void SetPartPositionLists(GVGAxisManager* axis, CPtrList* list);
    virtual void SetAxisPositionList(int axis, CPtrList* list);
    // The axis at that place; null for a place outside 0-3 or a child that is not an axis.
    virtual GVGAxisManager* GetAxis(int axis);
    // Part setters: each installs its part on one axis, which owns it from then on; TRUE.
    // FALSE, the part staying with the caller, for an axis that does not exist and for a part
    // the axis refuses (null, or held by a list already).
    virtual BOOL SetAxisScale(int axis, GVGraphLabelBlock* scale);
    virtual BOOL SetAxisGridLines(int axis, GVGGridLines* grid);
    virtual BOOL SetAxisTickMarks(int axis, GVGTickMarks* ticks);
    virtual BOOL SetAxisDisplay(int axis, GVGraphDisplay* display);
    virtual BOOL SetAxisWatcher(int axis, GVGDataWatcher* watcher);
    virtual void SetStandardCross(int standard) { m_bStandardCross = standard; }
    virtual int GetStandardCross() { return m_bStandardCross; }

    // Whether a display of that axis style draws with depth.
    static bool Is3DAxisStyle(int axisStyle);

    int m_bSecondYRight = 1;
    int m_bSecondXTop = 1;
    int m_bStandardCross = 1;
    CPtrList m_positions[kAxisCount];
    int m_bSecondX = 0;
    int m_bSecondY = 0;
    double m_dSecondXFactor = 0.0;
    double m_dSecondYFactor = 0.0;

protected:
    bool FitsChildren(const ChildList& children) override;

private:
    // One pass's view of the area and the depth of 3D displays.
    struct Frame {
        RECT area;
        int dx;
        int dy;
        bool hidden;
        bool fixed;
    };
    void PlaceTitles(const Frame& f);
    // Steps 5-10 around one display on axis own.
    void SetUpAround(const Frame& f, int own, GVGraphDisplay& display);
    // The range that axis shows of the display (its display range, else its value range).
    CScale RangeOf(int axis, GVGraphDisplay& display);
    void SetUpAxis(const Frame& f, int axis, const CScale& range, GVGraphDisplay& display, bool primary, bool depth);
    template <class Part, class Install> BOOL InstallOn(int axis, Part* part, Install install);
    // The display whose parts the template line carries: the left axis's, else the first
    // axis's that has one; null without a display.
    GVGraphDisplay* TemplateDisplay();
    void FreePositions();
};
