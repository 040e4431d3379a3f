#pragma once
// GVGGridLines: the grid of one axis: a major line across an area at each point of a
// position list and evenly spaced minor lines between neighbouring major ones. Lines run
// vertically for a horizontal axis and horizontally for a vertical one; the axis style of
// the component's type word chooses a plain line, a line with a depth stroke for the 3D
// styles, or none. Pens come from the chart's pen cache unless the component holds a pen
// description or a dash pattern of its own. Pen descriptions, dash arrays and the position
// list belong to whoever set them.
//
// Archive record: the component's record (version 2), then m_nMajorStyle m_nMinorStyle
//   m_nMajorWidth m_nMinorWidth m_crMajorColor m_crMinorColor m_bVertical (4 bytes each) |
//   m_nMinorCount (4 bytes; read only from records of version 2 or more).
#include "chart/components/GraphComponent.h"
#include "core/PtrList.h"

class GVGGridLines : public GVGraphComponent {
    DECLARE_SERIAL(GVGGridLines)
public:
    static constexpr int kRecordVersion = 2;

    GVGGridLines();
    ~GVGGridLines() override = default;

    void Serialize(CArchive& ar) override;
    CScale GetVersionStamp() override;
    void DrawBackground() override {}
    void DrawShadow() override {}
    void DrawBorder() override {}
    // Every major line and the minor lines between them; nothing without points.
    void DrawForeground() override;

    virtual void SetMajorDashCount(int count) { m_nMajorDashCount = count; }
    virtual void SetMinorDashCount(int count) { m_nMinorDashCount = count; }
    virtual int GetMajorDashCount() { return m_nMajorDashCount; }
    virtual int GetMinorDashCount() { return m_nMinorDashCount; }
    virtual void SetMinorLineCount(int count) { m_nMinorCount = count; }
    virtual int GetMinorLineCount() { return m_nMinorCount; }
    virtual void SetMinorLogPen(LOGPEN* pen) { m_pMinorLogPen = pen; }
    virtual void SetMajorLogPen(LOGPEN* pen) { m_pMajorLogPen = pen; }
    virtual void SetMajorDashes(DWORD* dashes) { m_pMajorDashes = dashes; }
    virtual void SetMinorDashes(DWORD* dashes) { m_pMinorDashes = dashes; }
    virtual LOGPEN* GetMinorLogPen() { return m_pMinorLogPen; }
    virtual LOGPEN* GetMajorLogPen() { return m_pMajorLogPen; }
    virtual DWORD* GetMajorDashes() { return m_pMajorDashes; }
    virtual DWORD* GetMinorDashes() { return m_pMinorDashes; }
    virtual void SetArea(RECT area) { m_rcArea = area; }
    virtual RECT GetArea() { return m_rcArea; }
    virtual void SetVertical(int vertical) { m_bVertical = vertical; }
    virtual int IsVertical() { return m_bVertical; }
    virtual void SetPositionList(CPtrList* list) { m_pPositions = list; }
    virtual void SetMajorColor(COLORREF color) { m_crMajorColor = color; }
    virtual void SetMinorColor(COLORREF color) { m_crMinorColor = color; }
    virtual void SetMajorWidth(int width) { m_nMajorWidth = width; }
    virtual void SetMinorWidth(int width) { m_nMinorWidth = width; }
    virtual void SetMajorStyle(int style) { m_nMajorStyle = style; }
    virtual void SetMinorStyle(int style) { m_nMinorStyle = style; }
    virtual COLORREF GetMajorColor() { return m_crMajorColor; }
    virtual COLORREF GetMinorColor() { return m_crMinorColor; }
    virtual int GetMajorWidth() { return m_nMajorWidth; }
    virtual int GetMinorWidth() { return m_nMinorWidth; }
    virtual int GetMajorStyle() { return m_nMajorStyle; }
    virtual int GetMinorStyle() { return m_nMinorStyle; }
    // Hooks for axis styles that the line drawers do not know; empty here.
    virtual void DrawOtherHorizontalLine(int, int) {}
    virtual void DrawOtherVerticalLine(int, int) {}
    // One line through (x, y) across the area, in pen when it is not null.
    virtual void DrawHorizontalLine(int x, int y, CPen* pen);
    virtual void DrawVerticalLine(int x, int y, CPen* pen);

    int m_nMinorCount = 0;
    int m_nMajorStyle = 0;
    int m_nMinorStyle = 0;
    int m_nMajorWidth = 1;
    int m_nMinorWidth = 1;
    CPtrList* m_pPositions = nullptr;
    COLORREF m_crMajorColor = 0x808000;
    COLORREF m_crMinorColor = 0x808000;
    int m_bVertical = 0;
    RECT m_rcArea{0, 0, 0, 0};
    LOGPEN* m_pMinorLogPen = nullptr;
    LOGPEN* m_pMajorLogPen = nullptr;
    DWORD* m_pMajorDashes = nullptr;
    DWORD* m_pMinorDashes = nullptr;
    int m_nMajorDashCount = 0;
    int m_nMinorDashCount = 0;

private:
    enum class LineKind { None, Plain, Depth, DepthRight, Other };
    // The kind of line of the (resolved) axis style; resolves the automatic axis style once.
    LineKind ResolveLineKind(bool vertical);
    void DrawLine(int x, int y, CPen* pen, bool vertical);
};
