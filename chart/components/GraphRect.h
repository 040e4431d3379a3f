#pragma once
// GVGraphRect: where a component sits, as four doubles in one of four units. An edge of
// exactly -1 stands for that edge of the chart's drawing area in every unit.
//
//   units  GVUnits: pixels, millimetres, inches or percent of the drawing area
//
// Archive record: m_left m_top m_right m_bottom (8 bytes each), m_units (4 bytes).
#include "chart/data/StyleCodes.h"
#include "core/Object.h"
#include "core/WinTypes.h"

class CDC;
class CWnd;
class GVGraph;

class GVGraphRect : public CObject {
    DECLARE_SERIAL(GVGraphRect)
public:
    GVGraphRect() = default;
    GVGraphRect(const GVGraphRect& other) : CObject() { *this = other; }
    // Copies the sides, the units and the chart, not the last device rectangle.
    GVGraphRect& operator=(const GVGraphRect& other);
    ~GVGraphRect() override = default;

    void Serialize(CArchive& ar) override;
    virtual void SetGraph(GVGraph* graph) { m_graph = graph; }
    virtual GVUnits GetUnits() const { return static_cast<GVUnits>(m_units); }
    virtual void SetUnits(GVUnits units) { m_units = static_cast<int>(units); }
    virtual void SetRect(double left, double top, double right, double bottom);
    // The four ints as they are, in the current units.
    virtual void SetRect(const RECT& rect);
    // The rectangle in device pixels of dc (the screen when dc is null) within the chart's
    // drawing area of the current draw; offset by the fixed rectangle's origin when the chart
    // draws into one. Without a chart the drawing area counts as empty. `window` is not used.
    virtual RECT* GetDeviceRect(RECT* out, CDC* dc, CWnd* window);
    // Sets the sides from a device rectangle, converted into the current units. In percent a
    // reference side of 0 pixels leaves the two sides it measures unchanged.
    virtual void SetFromDeviceRect(const RECT* rect, CDC* dc, CWnd* window);

    GVGraph* GetGraph() const { return m_graph; }
    const RECT& GetLastDeviceRect() const { return m_deviceRect; }

    double m_left = -1.0;
    double m_top = -1.0;
    double m_right = -1.0;
    double m_bottom = -1.0;
    GVGraph* m_graph = nullptr;
    int m_units = static_cast<int>(GVUnits::kPixels);
    RECT m_deviceRect{0, 0, 0, 0};
};
