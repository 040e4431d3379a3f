#pragma once
// GVGDecimalScale: an axis scale that labels a linear range of numbers. Its owner gives it a
// line in device units (start and end point) and a range; CreateLabels chooses a readable
// step (see DecimalSteps.h), formats one label per step with the one number format of every
// scale (ScaleFormat.h), places each label beside the line (shifted by the tick offset to the
// chosen side), turns the labels to suit the line's direction and records the points on the
// line where the ticks belong into the position list.
// The index, group, date and log scales are built on it.
//
// Label side: 0 puts the labels on the left of the line as seen from start to end (below a
// left-to-right line, left of a bottom-to-top one), 1 on the other side.
//
// Archive record: the label block's record, then
//   m_fromMinimum m_start.x m_start.y m_end.x m_end.y (4 bytes each) |
//   m_minimum m_maximum m_step (8 bytes each) | m_labelSide (4 bytes) | m_format
#include <algorithm>
#include <optional>

#include "chart/text/GraphLabelBlock.h"
#include "chart/text/TextState.h"
#include "core/CString.h"
#include "gdi/GdiObjectData.h"

class GVGDecimalScale : public GVGraphLabelBlock {
    DECLARE_SERIAL(GVGDecimalScale)
public:
    GVGDecimalScale();
    ~GVGDecimalScale() override;

    void Serialize(CArchive& ar) override;
    // Builds the labels for the range along the line; only while the scale is drawing. A
    // range of (nearly) no width or one that runs backwards, or a step that would give more
    // labels than the line has pixels, leaves the scale without labels; a line shorter than
    // one pixel leaves the labels as they were.
    void CreateLabels() override;
    // A scale makes its labels from its range on every draw: its template line is that of a
    // plain label, without the labels of the block.
    void WriteKeyword(CFile* file) override { GVGraphLabel::WriteKeyword(file); }
    void WriteExtraParameters(CFile* file) override { GVGraphLabel::WriteExtraParameters(file); }

    virtual POINT GetLabelDisplacement() { return POINT{0, 0}; }
    // From a point on the line to its label: the horizontal margin, at right angles to the
    // line, towards the label side.
    virtual POINT GetTickOffset();
    virtual void SetStart(int x, int y) { m_start = POINT{x, y}; }
    virtual void SetEnd(int x, int y) { m_end = POINT{x, y}; }
    // 0 or less: chosen to fit.
    virtual void SetStep(double step) { m_step = step; }
    virtual void SetMaximum(double maximum) { m_maximum = maximum; }
    virtual void SetMinimum(double minimum) { m_minimum = minimum; }
    // A printf format for one double; empty: chosen when the labels are built. A format that
    // does not take exactly one double is never handed to printf (the chosen one is used).
    virtual void SetFormat(LPCSTR format) { m_format = format != nullptr ? format : ""; }
    virtual void SetLabelSide(int side) { m_labelSide = side; }
    virtual void SetFromMinimum() { m_fromMinimum = TRUE; }
    virtual void SetFromMaximum() { m_fromMinimum = FALSE; }
    virtual POINT GetStart() { return m_start; }
    virtual POINT GetEnd() { return m_end; }
    virtual double GetStep() { return m_step; }
    virtual double GetMaximum() { return m_maximum; }
    virtual double GetMinimum() { return m_minimum; }
    virtual CString& GetFormat() { return m_format; }
    virtual int GetLabelSide() { return m_labelSide; }
    // Turns and anchors every label: reading along the line's normal (or, with the fixed
    // orientation bit, at the style's rotation and the scale's anchor), and sets the
    // direction in which overlap handling pushes a label away from the line.
    virtual void OrientLabels();
    // Writes a two-digit exponent without its plus sign and leading zero ("1e+05" -> "1e5").
    virtual void TidyExponent(CString& text);

    BOOL m_fromMinimum = TRUE;
    POINT m_start{0, 0};
    POINT m_end{0, 0};
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_step = 0.0;
    CString m_format;
    int m_labelSide = 0;

protected:
    // Ends of a range closer than this leave the scale without labels.
    static constexpr double kEqualRange = 2.220446e-14;
    // A label rotation that nothing reads: the scale drawers that turn labels to a fixed
    // angle set their own rotation first.
    static constexpr double kUnsetRotation = -500.0;

    // Leaves the scale without labels and without tick points.
    void ClearLabels();
    // Label index of the scale: the existing one, or a new label appended in the scale's style.
    GVGraphLabel* LabelAt(int index);
    // Deletes the labels from index count on, turns the rest and records the tick points.
    void FinishLabels(int count, POINT tickOffset);
    // The most labels the line can take: one per pixel, but no more than the largest device
    // could show. A display stretched far past any device (its rectangle read from a
    // template) would otherwise ask for a label at each of two billion pixels.
    static int MaxLabelCount(int lineLength) { return std::min(lineLength, netglass::gdi::kMaxBitmapSide) + 1; }
    // Places label beside the point that lies fraction of the way along the line (0 the start,
    // 1 exactly the end), tickOffset off it.
    void PlaceLabel(GVGraphLabel& label, double fraction, POINT tickOffset);
    // The line's length truncated to whole pixels.
    int LineLength();
    // The line length that labels of the range minimum..maximum can use, or 0 when no label is
    // to be built: outside a draw, on a flat range (whose labels are cleared) or on a line
    // shorter than a pixel.
    int LabelLineLength();
    // Re-creates the scale's font and selects it into the drawing device until font goes;
    // the device, or null when the scale has none.
    CDC* SelectScaleFont(std::optional<GVGTextState>& font);
    // Text of value in the scale's format (fallback when the format is unusable), with the
    // exponent tidied.
    CString FormatValue(double value, const char* fallback);
};
