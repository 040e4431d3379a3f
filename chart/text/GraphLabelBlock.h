#pragma once
// GVGraphLabelBlock: a label that owns an ordered row of labels and draws them as one
// component. It places them (evenly along a line, or wherever its owner puts them), sets
// angle, anchor and move direction on all of them at once, keeps them from overlapping one
// another (a label that would cover one drawn before it is left out, or pushed along its
// direction), records where each label stands into a position list, and reports the
// rectangle that the drawn labels cover. Every axis scale is built on it; the legend lays its
// entries out with one.
//
// The block style's label style: GVLabelStyle::kMoveOverlapping moves overlapping labels, any
// other style hides them. The style's option GVLabelBlockOption::kMarkers draws a marker from
// each label to the point it was moved from, in the style's m_lineColor.
//
// Archive record: the label's record, the label list (count, then each label with its
//   run-time class), then m_reserved, m_avoidOverlap, m_storePositions (4 bytes each).
#include <memory>

#include "chart/text/GraphLabel.h"
#include "core/ObList.h"
#include "core/PtrList.h"

class GVGraphLabelBlock : public GVGraphLabel {
    DECLARE_SERIAL(GVGraphLabelBlock)
public:
    GVGraphLabelBlock();
    // Deletes the labels, the keep-clear region and a position list the block made itself.
    ~GVGraphLabelBlock() override;

    // Reading replaces the labels; each label read gets its link back to the block when the
    // block gets its chart.
    void Serialize(CArchive& ar) override;
    // The chart of the block and of every label, and each label's link to the block.
    void SetGraph(GVGraph* graph) override;
    void DrawBackground() override {}
    void DrawBorder() override {}
    // Lays the labels out and draws them; see the class comment. A label that cannot be moved
    // clear of the others raises chart exception 17.
    void DrawForeground() override;
    void DrawShadow() override {}
    int GetFontHeight() override { return GetTextSize(); }
    // A block opens with "labelblock", and its labels follow on lines of their own up to an
    // "endblock" line, so that the block reads back with its labels.
    void WriteKeyword(CFile* file) override;
    void WriteExtraParameters(CFile* file) override;

    // With positions stored: one point per label (its device position plus (dx, dy)), drawn
    // or not, into the position list, which the block makes when it has none.
    virtual void StoreLabelPositions(int dx, int dy);
    virtual void RefreshLabelPositions() { StoreLabelPositions(0, 0); }
    // Each scale builds its labels here; the block has none to build.
    virtual void CreateLabels() {}
    virtual int GetLabelCount() { return static_cast<int>(m_labels.GetCount()); }
    // Nothing on an empty block.
    virtual void DeleteLastLabel();
    virtual void DeleteAllLabels();
    // Without shown labels a draw lays them out (overlap, bounding rectangle, moves) but paints
    // no text.
    virtual void ShowLabels(BOOL show) { m_drawEnabled = show; }
    virtual BOOL AreLabelsShown() { return m_drawEnabled; }
    // Label index gets text under id; past the last label, empty labels are appended up to
    // index and the text comes in a new label under the chart's current annotation id.
    virtual void SetLabelText(LPCSTR text, int index, int id);
    // The label at index from the block's cursor; -1 the first, -2 the last; null for other
    // negative indexes, past the last label and on an empty block.
    virtual GVGraphLabel* GetLabel(int index);
    // A new label of the block's style with the text under the chart's current annotation id.
    virtual POSITION AddLabelText(LPCSTR text);
    // The block takes label (and owns it from now on) and returns its place. Null, the block
    // itself and a label that a list holds already (this block's, another's, a compound's or
    // the chart's) are refused with a null place and stay with the caller; so does a label the
    // list had no memory for, as the exception passes.
    virtual POSITION AddLabel(GVGraphLabel* label, BOOL ownStyle);
    virtual void SetLabelAnchor(int code);
    // Turns every label: near a quarter turn to that quarter, else to the free angle.
    virtual void SetLabelAngle(double degrees);
    // Places the labels evenly from (x1, y1) to (x2, y2); a single label goes to (x2, y2).
    virtual void SpaceLabels(int x1, int y1, int x2, int y2);
    virtual void SetMoveFactors(double fx, double fy);
    virtual RECT GetBoundingRect() { return m_boundingRect; }
    // The block refills list from now on; list stays the caller's. A list the block made
    // itself stays the block's until the block goes, so nobody holding it is left dangling.
    virtual void SetPositionList(CPtrList* list);
    virtual void SetStorePositions(BOOL store) { m_storePositions = store; }
    virtual CPtrList* GetPositionList() { return m_positionList; }
    virtual void SetAvoidOverlap(BOOL avoid) { m_avoidOverlap = avoid; }
    virtual BOOL GetAvoidOverlap() { return m_avoidOverlap; }

    // Font flags without the auto-fit bit, which would re-create the font on every draw.
    void SetFontFlags(int flags) { m_fontFlags = flags & 0xEF; }
    // The block owns region from now on; no label may overlap it.
    void SetKeepClearRegion(std::unique_ptr<CRgn> region) { m_keepClearRegion = std::move(region); }
    CRgn* GetKeepClearRegion() { return m_keepClearRegion.get(); }
    // The label style of the block's own style.
    GVLabelStyle GetLabelStyle() { return m_style.LabelStyle(); }
    void SetLabelStyle(GVLabelStyle labelStyle) { m_style.SetLabelStyle(labelStyle); }

    BOOL m_ownsPositionList = FALSE;
    BOOL m_avoidOverlap = TRUE;
    RECT m_boundingRect{0, 0, 0, 0};
    CObList m_labels;
    BOOL m_storePositions = FALSE;
    CPtrList* m_positionList = nullptr;
    std::unique_ptr<CRgn> m_keepClearRegion;
    POSITION m_cursorNode = nullptr;
    int m_cursorIndex = 0;
    int m_reserved = 0;

private:
    void ResetCursor();
    // Takes a label into the block: link, flags and chart.
    void Adopt(GVGraphLabel* label, BOOL ownStyle);
    // Moves label's frame region clear of covered along its direction; false when it stays
    // covered in hide mode. Raises chart exception 17 when it cannot move. With a device, only
    // the part of the frame inside it counts: a label wholly beyond it is clear where it stands.
    bool PlaceClear(GVGraphLabel* label, CRgn& covered, bool move, const RECT* device);
    // Draws the line and circle from a moved label back to where it stood.
    void DrawMoveMarker(POINT from, POINT to);

    // The list that the block made itself; m_positionList points at it while in use.
    std::unique_ptr<CPtrList> m_ownPositionList;
};
