#pragma once
// CGraphletDisplay: the display of Graphlet's charts. It is the chart engine's display in all
// but its scales for the classic axis styles: the X axis carries one label per chart index
// (the poll times), turned upright; the Y axis whole numbers, with whole-number steps for a
// chart whose values stay below 10. It reports the base's run-time class, and is never made
// by name or read from an archive: only the chart builder makes one.
#include "chart/display/GraphDisplay.h"

class GVGDecimalScale;

class CGraphletDisplay : public GVGraphDisplay {
public:
    // nMaxValue: the largest plotted value, truncated toward zero (0 when none was above 0).
    explicit CGraphletDisplay(int nMaxValue);
    ~CGraphletDisplay() override;

    // Creates the missing scales and lays them out as the engine's classic scales, by the
    // extension's rules: turned index labels on the display's window, whole-number values.
    // Nothing for a chart without values (a Y value range of exactly 0 to 0) or a style whose
    // label style bits are all clear (the error image).
    void DrawClassicScales() override;

    int m_nMaxValue;

private:
    // The Y scale's whole-number labels ("%.f"), with the coarse step that makes a small
    // chart's steps whole numbers, and a vertical margin of the element size, at least 1.
    void PrepareWholeNumbers(GVGDecimalScale& scale);
    // The whole-number steps count from the Y value range's minimum: a minimum the range
    // rounding left at a fraction (-1.4, -0.5) would put "%.f" labels such as "-1" at -1.4, and
    // a span below one leaves no whole step at all. Lowers the minimum to a whole number and
    // stretches a span below one to one, before the scale is set up, so that the labels, the
    // grid lines at their positions and the data drawn over the range all agree. A range that
    // already starts at a whole number and spans one or more keeps its picture.
    void WidenToWholeNumbers();
};
