#pragma once
// GVGTickMarks: the tick marks of one axis: a major tick at each point of a position list
// (where the axis's scale placed its labels) and, between two neighbouring major ticks, a
// number of evenly spaced minor ticks. Ticks stand at right angles to the line from the
// list's first point to its last, on one side of it or, inverted, on the other. The list
// belongs to whoever records the positions; the component only reads it.
//
// Archive record: the component's record, then m_nMinorWidth m_nMajorWidth m_crMinorColor
//   m_crMajorColor m_bInverted m_nTickLength (4 bytes each) | m_dMinorRatio (8 bytes) |
//   m_nMinorCount (4 bytes). The position list is not stored.
#include "chart/components/GraphComponent.h"
#include "core/PtrList.h"

class GVGTickMarks : public GVGraphComponent {
    DECLARE_SERIAL(GVGTickMarks)
public:
    GVGTickMarks();
    ~GVGTickMarks() override = default;

    void Serialize(CArchive& ar) override;
    // Nothing unless drawing is enabled; otherwise the component frame, of which only the
    // foreground draws.
    void Draw(CDC* dc, CWnd* window) override;
    void DrawBackground() override {}
    void DrawShadow() override {}
    void DrawBorder() override {}
    // Every major tick and the minor ticks between them; nothing without points.
    void DrawForeground() override;

    // Moves both points of a line outward, to the side the ticks point to, by the longer of
    // the major and the minor tick length.
    virtual void OffsetLineByTicks(POINT* first, POINT* second);
    // The far end of a tick of length at (x, y) pointing at angle (radians).
    virtual POINT* GetTickEnd(POINT* out, int x, int y, int length, double angle);
    virtual void DrawTick(int x, int y, int length, double angle, int width, COLORREF color);
    virtual void SetMinorTickCount(int count) { m_nMinorCount = count; }
    virtual int GetMinorTickCount() { return m_nMinorCount; }
    virtual void SetMinorColor(COLORREF color) { m_crMinorColor = color; }
    virtual COLORREF GetMinorColor() { return m_crMinorColor; }
    virtual void SetMajorColor(COLORREF color) { m_crMajorColor = color; }
    virtual COLORREF GetMajorColor() { return m_crMajorColor; }
    virtual void SetMajorWidth(int width) { m_nMajorWidth = width; }
    virtual void SetMinorWidth(int width) { m_nMinorWidth = width; }
    virtual int GetMinorWidth() { return m_nMinorWidth; }
    virtual int GetMajorWidth() { return m_nMajorWidth; }
    virtual void SetPositionList(CPtrList* list) { m_pPositions = list; }
    virtual CPtrList* GetPositionList() { return m_pPositions; }
    virtual void SetInverted(int inverted) { m_bInverted = inverted; }
    virtual int IsInverted() { return m_bInverted; }
    virtual void SetTickLength(int length) { m_nTickLength = length; }
    virtual int GetTickLength() { return m_nTickLength; }
    virtual void SetMinorRatio(double ratio) { m_dMinorRatio = ratio; }
    virtual double GetMinorRatio() { return m_dMinorRatio; }

    int m_nMinorWidth = 1;
    int m_nMajorWidth = 1;
    COLORREF m_crMinorColor = 0;
    COLORREF m_crMajorColor = 0;
    int m_bInverted = 0;
    int m_nTickLength = 5;
    double m_dMinorRatio = 0.75;
    CPtrList* m_pPositions = nullptr;
    int m_nMinorCount = 0;
};
